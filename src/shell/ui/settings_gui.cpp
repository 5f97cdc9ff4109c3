/*
 * Shows stored options on four tabs and writes them back when the dialog is confirmed. ShowModal
 * drives it: it fills all pages, clears the change marks, runs the dialog and then stores. The
 * update and start-up pages go to the settings store, the conversion and NMS pages to the shared
 * TypeIniSettings, followed by the writeTypeIni callback. The showing_ flag separates the user's
 * changes from those made while the controls are filled.
 */
#include "shell/ui/settings_gui.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <stdexcept>

#include "core/recorder_families.h"
#include "core/current_logger.h"
#include "core/global_variables.h"
#include "core/per_model_tables.h"
#include "core/utc.h"
#include "platform/paths.h"
#include "platform/settings_store.h"
#include "shell/type_ini.h"

namespace velmora {

namespace {

// Today on the local calendar as the program's day number, as the update check stores it.
int Today() { return int(DatePart(Now())); }

// The tab's index is the order of the calls. The page owns the layout created here, and callers
// reach it through page->layout().
QWidget* AddPage(QTabWidget* tabs, const QString& name, const QString& title) {
  auto* page = new QWidget;
  page->setObjectName(name);
  new QVBoxLayout(page);
  tabs->addTab(page, title);
  return page;
}

}  // namespace

// The store, the INI settings and the session are kept as references, so they must outlive the
// dialog.
TSettingsGUI::TSettingsGUI(platform::SettingsStore& registry, TypeIniSettings& settings,
                           std::function<void()> writeTypeIni, const RecorderSession& session, QWidget* parent)
    : QDialog(parent),
      registry_(registry),
      settings_(settings),
      writeTypeIni_(std::move(writeTypeIni)),
      session_(session),
      PageControl1(new QTabWidget) {
  setObjectName(QStringLiteral("SettingsGUI"));
  setWindowTitle(QStringLiteral("Settings"));

  // The AddPage calls must follow the order of the Page enum, since its values are used as tab
  // indexes for hiding tabs and marking changes.
  QWidget* update = AddPage(PageControl1, "UpdateSht", "Update");
  UpdateLastLbl = new QLabel;
  auto* box = new QGroupBox(QStringLiteral("Check for updates"));
  auto* boxLayout = new QVBoxLayout(box);
  UpdateManuallyRdo = new QRadioButton(QStringLiteral("Manually"));
  UpdateEveryXRdo = new QRadioButton(QStringLiteral("Every"));
  UpdateEveryXSpn = new QSpinBox;
  // The range also limits what is loaded: a stored 365 is shown as 90, and OK then writes 90.
  UpdateEveryXSpn->setRange(1, 90);
  UpdateEveryXSpn->setValue(30);
  auto* every = new QHBoxLayout;
  every->addWidget(UpdateEveryXRdo);
  every->addWidget(UpdateEveryXSpn);
  every->addWidget(new QLabel(QStringLiteral("days")));
  every->addStretch();
  UpdateAlwaysRdo = new QRadioButton;
  UpdateAlwaysRdo->setChecked(true);
  boxLayout->addWidget(UpdateManuallyRdo);
  // Adding the nested row makes the group box the parent of its widgets too, so the three radio
  // buttons are siblings and exclude one another.
  boxLayout->addLayout(every);
  boxLayout->addWidget(UpdateAlwaysRdo);
  update->layout()->addWidget(UpdateLastLbl);
  update->layout()->addWidget(box);

  QWidget* startup = AddPage(PageControl1, "Startup", "Startup");
  Startup_RunSimpleWizard = new QCheckBox(QStringLiteral("Launch connection wizard"));
  // The third, partly checked state stands for "not decided yet"; see StartupShow and
  // StoreStartupPage.
  Startup_RunSimpleWizard->setTristate(true);
  startup->layout()->addWidget(Startup_RunSimpleWizard);

  QWidget* conversion = AddPage(PageControl1, "ConversionSht", "Conversion");
  ZeroPressureChk = new QCheckBox(QStringLiteral("Set pressure to zero if negative"));
  CopyReconChk = new QCheckBox(QStringLiteral("Copy reconverted files  to sequence folder"));
  ZeroConductivityChk = new QCheckBox(QStringLiteral("Set conductivity to zero if negative"));
  for (QCheckBox* c : {ZeroPressureChk, CopyReconChk, ZeroConductivityChk}) conversion->layout()->addWidget(c);

  QWidget* nms = AddPage(PageControl1, "NMSsht", "NMS-Calc.");
  Batt100Chk = new QCheckBox(QStringLiteral("When logger selected use 100% Batt. in NMS calc."));
  ShortPresentationChk = new QCheckBox(QStringLiteral("Use short presentation in NMS and RDT file"));
  nms->layout()->addWidget(Batt100Chk);
  nms->layout()->addWidget(ShortPresentationChk);
  for (QWidget* page : {update, startup, conversion, nms}) static_cast<QVBoxLayout*>(page->layout())->addStretch();

  // This catches an added or removed page, but not two pages in the wrong order.
  if (PageControl1->count() != kPageCount) throw std::logic_error("Incorrect number of settings pages");

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OKBtn"));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CancelBtn"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PageControl1);
  layout->addWidget(buttons);

  for (QRadioButton* r : {UpdateManuallyRdo, UpdateEveryXRdo, UpdateAlwaysRdo})
    connect(r, &QRadioButton::clicked, this, [this] { Changed(kUpdatePage); });
  // Unlike clicked, valueChanged also fires when the program sets the value. Changed therefore
  // ignores calls made while showing_ is false.
  connect(UpdateEveryXSpn, &QSpinBox::valueChanged, this, [this] { Changed(kUpdatePage); });
  connect(Startup_RunSimpleWizard, &QCheckBox::clicked, this, [this] { Changed(kStartupPage); });
  for (QCheckBox* c : {ZeroPressureChk, CopyReconChk, ZeroConductivityChk})
    connect(c, &QCheckBox::clicked, this, [this] { Changed(kConversionPage); });
  for (QCheckBox* c : {Batt100Chk, ShortPresentationChk})
    connect(c, &QCheckBox::clicked, this, [this] { Changed(kNmsPage); });
  PageControl1->setCurrentIndex(kNmsPage);
}

void TSettingsGUI::Changed(int page) {
  if (showing_) gSettingsPageChanged[std::size_t(page)] = true;
}

// Returns the result of exec(); anything but Accepted leaves the store and the INI settings
// untouched.
int TSettingsGUI::ShowModal() {
  const TCurrentLogger& logger = CurrentLogger();
  const TLoggerType type = logger.TypeNr();
  CopyReconChk->setVisible(true);
  PageControl1->setTabVisible(kConversionPage, true);
  // The box needs a pressure model, no active subtype on a model that has them, and, in the Quorra
  // edition, a selected recorder. For a pressure model with an active subtype this is true &&
  // !(true && true), so the box is hidden.
  ZeroPressureChk->setVisible(gPressureTypes[type] && !(gHasSubType[type] && logger.SubTypeActive()) &&
                              !(gApplicationType == atQuorra && logger.RecorderNotSelected));
  ZeroConductivityChk->setVisible(IsConductivityModel(type));
  // Every page shows the stored values once, before the dialog opens: also those the user does
  // not open, since OK stores the update, start-up and conversion pages in any case, and not
  // again when the user turns to a page, which would undo what was changed there.
  for (int page = 0; page < kPageCount; ++page) ShowPage(page);
  // Drops the marks of an earlier run of the same dialog, which would otherwise store the NMS page
  // without a change.
  gSettingsPageChanged.fill(false);
  PageControl1->setCurrentIndex(kNmsPage);
  // Hiding the tab does not skip the page: it has been filled above, so storing it on OK writes
  // its values back unchanged.
  if (logger.SubTypeActive() && session_.gSensorMode == 2) PageControl1->setTabVisible(kConversionPage, false);

  showing_ = true;
  const int result = exec();
  showing_ = false;
  if (result != QDialog::Accepted) return result;
  // These three pages are stored on every OK, so the change marks decide only whether the NMS page
  // is stored.
  StoreUpdatePage();
  StoreStartupPage();
  StoreConversionPage();
  for (int page = 0; page < kPageCount; ++page)
    if (gSettingsPageChanged[std::size_t(page)]) StorePage(page);
  return result;
}

void TSettingsGUI::ShowPage(int page) {
  // The previous state is put back at the end, so a page filled while the dialog is open does not
  // stop later changes from being noticed.
  const bool wasShowing = showing_;
  showing_ = false;  // filling the controls is no change by the user
  switch (page) {
    case kUpdatePage: UpdateShtShow(); break;
    case kStartupPage: StartupShow(); break;
    case kConversionPage: ConversionShtShow(); break;
    case kNmsPage: NMSshtShow(); break;
    default: break;
  }
  showing_ = wasShowing;
}

void TSettingsGUI::UpdateShtShow() {
  const QString program = QString::fromStdString(platform::ExecutablePath().stem().string());
  UpdateAlwaysRdo->setText(QStringLiteral("Every time ") + program + QStringLiteral(" is run"));
  // Day number 0, also the default for a missing entry, means no check has been made. With 45000
  // stored and today being 45003, the label says 3 days.
  const int last = registry_.ReadInteger("Update", "Last", 0);
  UpdateLastLbl->setText(last == 0 ? QStringLiteral("Never checked for update")
                                   : QStringLiteral("Last check was %1 days ago").arg(Today() - last));
  // A missing entry reads as 2, and any unknown number is also shown as "every time".
  switch (registry_.ReadInteger("Update", "Check", 2)) {
    case 0: UpdateManuallyRdo->setChecked(true); break;
    case 1: UpdateEveryXRdo->setChecked(true); break;
    default: UpdateAlwaysRdo->setChecked(true); break;
  }
  UpdateEveryXSpn->setValue(registry_.ReadInteger("Update", "Days", 30));
}

void TSettingsGUI::StartupShow() {
  // Entries are shifted by one so that 0, or no entry, can mean undecided: 1 is unchecked, 2 is
  // checked, the rest partly checked.
  switch (registry_.ReadInteger("Connection Wizard", "Startup", 0)) {
    case 1: Startup_RunSimpleWizard->setCheckState(Qt::Unchecked); break;
    case 2: Startup_RunSimpleWizard->setCheckState(Qt::Checked); break;
    default: Startup_RunSimpleWizard->setCheckState(Qt::PartiallyChecked); break;
  }
}

void TSettingsGUI::ConversionShtShow() {
  ZeroPressureChk->setChecked(settings_.gZeroNegativePressure);
  CopyReconChk->setChecked(settings_.gReconvCopy);
  ZeroConductivityChk->setChecked(settings_.gZeroNegativeConductivity);
}

void TSettingsGUI::NMSshtShow() {
  Batt100Chk->setChecked(settings_.gBatt100);
  ShortPresentationChk->setChecked(settings_.NmsSimple);
}

void TSettingsGUI::StorePage(int page) {
  switch (page) {
    case kUpdatePage: StoreUpdatePage(); break;
    case kStartupPage: StoreStartupPage(); break;
    case kConversionPage: StoreConversionPage(); break;
    case kNmsPage: StoreNmsPage(); break;
    default: break;
  }
}

void TSettingsGUI::StoreUpdatePage() {
  // The numbers must match the cases in UpdateShtShow: 0 manually, 1 every so many days, 2 at each
  // run. The day count is stored whichever button is selected.
  registry_.WriteInteger("Update", "Check", UpdateManuallyRdo->isChecked() ? 0 : UpdateEveryXRdo->isChecked() ? 1 : 2);
  registry_.WriteInteger("Update", "Days", UpdateEveryXSpn->value());
}

void TSettingsGUI::StoreStartupPage() {
  switch (Startup_RunSimpleWizard->checkState()) {
    case Qt::Unchecked: registry_.WriteInteger("Connection Wizard", "Startup", 1); break;
    case Qt::Checked: registry_.WriteInteger("Connection Wizard", "Startup", 2); break;
    default: break;  // grayed: the question stays
  }
}

// Hidden check boxes are read as well. They hold what ConversionShtShow put there, so an option
// the current model does not offer keeps its value.
void TSettingsGUI::StoreConversionPage() {
  settings_.gZeroNegativePressure = ZeroPressureChk->isChecked();
  settings_.gReconvCopy = CopyReconChk->isChecked();
  settings_.gZeroNegativeConductivity = ZeroConductivityChk->isChecked();
  // An empty callback is allowed; the options then change in memory only.
  if (writeTypeIni_) writeTypeIni_();
}

// Runs only when a box on this page was clicked, so otherwise gBatt100 and NmsSimple are not
// touched.
void TSettingsGUI::StoreNmsPage() {
  settings_.gBatt100 = Batt100Chk->isChecked();
  settings_.NmsSimple = ShortPresentationChk->isChecked();
  if (writeTypeIni_) writeTypeIni_();
}

}  // namespace velmora
