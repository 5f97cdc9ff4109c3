/*
 * Lets the user set the inputs of the battery calculation: memory size, GPS count, deck time,
 * sensor options and temperature. Each showing reads the globals, prepares a view from them and
 * loads it into the controls; on OK the controls go back into the view, then into the globals,
 * then to settings and session. The view and the controls must agree while the dialog is open,
 * because the list of memory sizes is rebuilt from the view whenever a check box is clicked.
 */
#include "setup/ui/calc_parameters_form.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace velmora {

namespace {

// One window is reused; the QPointer turns null if its owner destroys it, so Execute can make
// another.
QPointer<TDefCalcForm>& TheCalcParametersForm() {
  static QPointer<TDefCalcForm> form;
  return form;
}

QSpinBox* Spin(QWidget* parent, int low, int high, int value, int step = 1) {
  auto* spin = new QSpinBox(parent);
  // The range goes first because QSpinBox limits a value to its current range: with the default
  // 0..99, a value of 100 would be cut to 99.
  spin->setRange(low, high);
  spin->setSingleStep(step);
  spin->setValue(value);
  return spin;
}

// Safe to call from a click handler of another control, as setChecked does not emit the clicked
// signal the boxes are connected to.
void LoadCheck(QCheckBox* box, const TCalcCheck& state) {
  box->setText(QString::fromStdString(state.caption));
  box->setVisible(state.shown);
  box->setEnabled(state.enabled);
  box->setChecked(state.checked);
}

}  // namespace

TDefCalcForm* TDefCalcForm::Instance() { return TheCalcParametersForm(); }

void TDefCalcForm::Execute(bool online, QWidget* owner, UserSettings& settings, RecorderSession& session) {
  if (!TheCalcParametersForm()) TheCalcParametersForm() = new TDefCalcForm(owner);
  TheCalcParametersForm()->ShowDialog(online, settings, session);
}

TDefCalcForm::TDefCalcForm(QWidget* parent) : TMasterForm(parent) {
  setObjectName(QStringLiteral("DefCalcForm"));
  setWindowTitle(QStringLiteral("Set NMS Batt. Calc.  parameters "));
  QWidget* c = content();

  rgPnl_ = new QWidget(c);
  rg_ = new QGroupBox(QStringLiteral("Memory size"), rgPnl_);
  rgLayout_ = new QVBoxLayout(rg_);
  // Holds the memory size buttons under their list index, so the checked id can be used as the
  // item index.
  itemGroup_ = new QButtonGroup(this);
  (new QVBoxLayout(rgPnl_))->addWidget(rg_);

  gbPnl_ = new QWidget(c);
  auto* gb = new QGroupBox(gbPnl_);
  lgps_ = new QLabel(QStringLiteral("Number of  GPS Measurements"), gb);
  // The numbers given to the spin boxes here are only starting values; LoadView replaces them
  // before each showing.
  ngps_ = Spin(gb, 0, 9999, 100, 10);
  llogic_ = new QLabel(QStringLiteral("Time on deck/land (0-100%)"), gb);
  nlogic_ = Spin(gb, 0, 100, 60);
  ct_ = new QCheckBox(QStringLiteral("CT Type"), gb);
  auto* gbLayout = new QVBoxLayout(gb);
  gbLayout->addWidget(lgps_);
  gbLayout->addWidget(ngps_);
  gbLayout->addWidget(llogic_);
  gbLayout->addWidget(nlogic_);
  gbLayout->addWidget(ct_);
  (new QVBoxLayout(gbPnl_))->addWidget(gb);

  tempOnlyPnl_ = new QWidget(c);
  tempOnlyChk_ = new QCheckBox(QStringLiteral("Temp. only"), tempOnlyPnl_);
  burstChk_ = new QCheckBox(QStringLiteral("Burst option"), tempOnlyPnl_);
  auto* tempLayout = new QVBoxLayout(tempOnlyPnl_);
  tempLayout->addWidget(tempOnlyChk_);
  tempLayout->addWidget(burstChk_);

  dremoPnl_ = new QWidget(c);
  dremoTemp_ = Spin(dremoPnl_, -50, 200, 25);
  auto* dremoLayout = new QHBoxLayout(dremoPnl_);
  dremoLayout->addWidget(new QLabel(QStringLiteral("Dremo temperature °C"), dremoPnl_));
  dremoLayout->addWidget(dremoTemp_);

  okBtn_ = new QPushButton(QStringLiteral("OK"), c);
  okBtn_->setDefault(true);
  cancelBtn_ = new QPushButton(QStringLiteral("Cancel"), c);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(okBtn_);
  buttons->addWidget(cancelBtn_);

  auto* layout = new QVBoxLayout(c);
  layout->addWidget(rgPnl_);
  layout->addWidget(gbPnl_);
  layout->addWidget(tempOnlyPnl_);
  layout->addWidget(dremoPnl_);
  layout->addStretch();
  PlaceButtons(buttons);

  // idClicked comes from user clicks only, so checking an item in FillMemoryItems does not run
  // RGClick.
  connect(itemGroup_, &QButtonGroup::idClicked, this, [this] { RGClick(); });
  // The current id is passed on so that the same position stays chosen in the rebuilt list.
  connect(tempOnlyChk_, &QCheckBox::clicked, this, [this] { FillMemoryItems(itemGroup_->checkedId()); });
  connect(burstChk_, &QCheckBox::clicked, this, [this] { FillMemoryItems(itemGroup_->checkedId()); });
  // The CT variant has the capacities of its own list too: the items follow it as they follow
  // the other two boxes.
  connect(ct_, &QCheckBox::clicked, this, [this] { FillMemoryItems(itemGroup_->checkedId()); });
  connect(okBtn_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancelBtn_, &QPushButton::clicked, this, &QDialog::reject);
}

void TDefCalcForm::ShowDialog(bool online, UserSettings& settings, RecorderSession& session) {
  // Read afresh on every showing, so nothing from a cancelled one carries over.
  globals_ = ReadCalcParamsGlobals(settings, session);
  view_ = PrepareCalcParams(globals_, online);
  LoadView();
  // Must follow LoadView, since hidden panels do not count in the size hint.
  resize(sizeHint());  // the panels shown for this recorder, every one of them in view
  // On Cancel the function ends before WriteCalcParamsGlobals, the step that is given the settings
  // and the session.
  if (ShowModal() != QDialog::Accepted) return;
  // The order matters: ApplyCalcParams works on the view, so the controls must be read into it
  // first.
  ReadView();
  ApplyCalcParams(view_, globals_);
  WriteCalcParamsGlobals(globals_, settings, session);
}

void TDefCalcForm::LoadView() {
  const TCalcParamsView& v = view_;
  rgPnl_->setVisible(v.memoryPanel);
  gbPnl_->setVisible(v.usagePanel);
  lgps_->setVisible(v.gpsShown);
  ngps_->setVisible(v.gpsShown);
  ngps_->setValue(v.ngps);
  llogic_->setVisible(v.logicShown);
  nlogic_->setVisible(v.logicShown);
  nlogic_->setValue(v.nlogic);
  ct_->setVisible(v.ct.shown);
  ct_->setChecked(v.ct.checked);
  tempOnlyPnl_->setVisible(v.tempOnlyPanel);
  LoadCheck(tempOnlyChk_, v.tempOnly);
  LoadCheck(burstChk_, v.burst);
  dremoPnl_->setVisible(v.dremoShown);
  dremoTemp_->setValue(v.dremoTemperature);
  // Last on purpose: it copies the three check boxes back into view_, so they must already show
  // the loaded state.
  FillMemoryItems(v.itemIndex);
}

// The controls as the user left them.
void TDefCalcForm::ReadView() {
  TCalcParamsView& v = view_;
  v.ngps = ngps_->value();
  v.nlogic = nlogic_->value();
  v.ct.checked = ct_->isChecked();
  v.tempOnly.checked = tempOnlyChk_->isChecked();
  v.burst.checked = burstChk_->isChecked();
  v.dremoTemperature = dremoTemp_->value();
  // The id is -1 when no memory size is checked.
  v.itemIndex = itemGroup_->checkedId();
}

// The items follow the check boxes; item `selected` is chosen.
void TDefCalcForm::FillMemoryItems(int selected) {
  // CalcMemoryItems decides from the view, so the boxes are copied into it before the list is
  // built.
  view_.tempOnly.checked = tempOnlyChk_->isChecked();
  view_.burst.checked = burstChk_->isChecked();
  view_.ct.checked = ct_->isChecked();
  // Deleting a button also takes it out of its group and layout. The deletion is immediate, so
  // this function must not run from a click on one of these buttons; RGClick therefore leaves the
  // list alone.
  for (QRadioButton* item : items_) delete item;
  items_.clear();
  const std::vector<std::string> texts = CalcMemoryItems(view_, globals_.type);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    auto* item = new QRadioButton(QString::fromStdString(texts[i]), rg_);
    // The id is the position in the list, which is what itemIndex and `selected` count in.
    itemGroup_->addButton(item, int(i));
    rgLayout_->addWidget(item);
    items_.push_back(item);
  }
  // A choice past the end of a shorter list leaves nothing checked: with item 3 selected and two
  // items left, checkedId() returns -1.
  if (selected >= 0 && selected < int(items_.size())) items_[std::size_t(selected)]->setChecked(true);
}

void TDefCalcForm::RGClick() {
  view_.itemIndex = itemGroup_->checkedId();
  // Gets the view with the new index already in it. Of the controls, only the burst box is
  // reloaded afterwards.
  CalcMemoryItemClicked(view_, globals_);
  LoadCheck(burstChk_, view_.burst);
}

}  // namespace velmora
