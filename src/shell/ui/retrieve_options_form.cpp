/*
 * Lets the user choose how much a retrieval reads: the last saved count, a typed number or the
 * whole memory, with an optional page address. Execute copies a view into the controls and runs
 * the dialog. The answers stay in the widgets and the view is not written back, so a caller reads
 * Choice, UserCount and Page after Execute returns true.
 */
#include "shell/ui/retrieve_options_form.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "shell/ui/ok_cancel_row.h"
#include "core/ui/open_window.h"

namespace velmora {

namespace {

// Limits both the count and the page. It fits an int, the type QSpinBox works in.
constexpr int kFieldMax = 99999999;


QSpinBox* NumberField() {
  auto* field = new QSpinBox;
  // The fields' own range; a typed value outside it is limited by the options.
  field->setRange(0, kFieldMax);
  field->setMinimumWidth(110);
  return field;
}

}  // namespace

TUplDefForm* TUplDefForm::Existing() { return OpenWindowOf<TUplDefForm>(); }

TUplDefForm::TUplDefForm(QWidget* parent)
    : TMasterForm(parent),
      MNB(new QLabel),
      MNM(new QLabel),
      Sbyte(new QLabel),
      Smeas(new QLabel),
      MNB2(new QLabel),
      LNDRbtn(new QRadioButton(QStringLiteral("Last saved number of byte: "))),
      UserRBtn(new QRadioButton(QStringLiteral("User defined number of byte"))),
      MaxRbtn(new QRadioButton(QStringLiteral("The whole recorder memory: "))),
      UND(NumberField()),
      PageNr(NumberField()),
      PageNrLbl(new QLabel(QStringLiteral("Page address"))),
      OKBtn(new QPushButton(QStringLiteral("OK"))),
      CancelBtn(new QPushButton(QStringLiteral("Cancel"))) {
  setObjectName(QStringLiteral("UplDefForm"));
  setWindowTitle(QStringLiteral("Retrieve Data Options"));

  auto* capacity = new QGridLayout;
  capacity->addWidget(new QLabel(QStringLiteral("Recorder capacity:     Byte")), 0, 0);
  capacity->addWidget(MNB, 0, 1);
  capacity->addWidget(new QLabel(QStringLiteral("Measurements:")), 1, 0);
  capacity->addWidget(MNM, 1, 1);

  auto* box = new QGroupBox(QStringLiteral("Retrieve number of data according to:"));
  auto* rows = new QGridLayout(box);
  rows->addWidget(LNDRbtn, 0, 0);
  rows->addWidget(Sbyte, 0, 1);
  rows->addWidget(new QLabel(QStringLiteral("Equivalent number of measurements")), 1, 0);
  rows->addWidget(Smeas, 1, 1);
  rows->addWidget(UserRBtn, 2, 0);
  rows->addWidget(UND, 2, 1);
  rows->addWidget(MaxRbtn, 3, 0);
  rows->addWidget(MNB2, 3, 1);

  auto* page = new QHBoxLayout;
  page->addWidget(PageNrLbl);
  page->addWidget(PageNr);
  page->addStretch();

  auto* layout = new QVBoxLayout(content());
  layout->addLayout(capacity);
  layout->addWidget(box);
  layout->addLayout(page);
  layout->addLayout(OkCancelRow(this, OKBtn, CancelBtn));

  // clicked comes from the user and not from setChecked, so Fill has to set the enabled state of
  // UND itself.
  connect(UserRBtn, &QRadioButton::clicked, UND, [this] { UND->setEnabled(true); });
  connect(LNDRbtn, &QRadioButton::clicked, UND, [this] { UND->setEnabled(false); });
  connect(MaxRbtn, &QRadioButton::clicked, UND, [this] { UND->setEnabled(false); });
}

void TUplDefForm::Fill(const RetrieveOptionsView& v) {
  // The clamp works on 64 bits before the cast: 200000000 becomes 99999999 and -5 becomes 0.
  // Casting first could wrap a large count to a small one.
  UND->setValue(int(std::clamp<int64_t>(v.userCount, 0, kFieldMax)));
  Sbyte->setText(QString::fromStdString(v.lastSavedBytes));
  Smeas->setText(QString::fromStdString(v.lastSavedMeasurements));
  // Any choice other than UserDefined opens with the last saved row selected.
  const bool user = v.choice == RetrieveCountChoice::UserDefined;
  (user ? UserRBtn : LNDRbtn)->setChecked(true);
  UND->setEnabled(user);
  MNM->setText(QString::number(v.capacityMeasurements));
  MNB->setText(QString::number(v.capacityBytes));
  MNB2->setText(QString::number(v.capacityBytes));
  PageNr->setVisible(v.showPage);
  PageNrLbl->setVisible(v.showPage);
  PageNr->setValue(int(std::clamp<int64_t>(v.page, 0, kFieldMax)));
}

bool TUplDefForm::Execute(const RetrieveOptionsView& view) {
  Fill(view);
  const bool confirmed = ShowModal() == QDialog::Accepted;
  return confirmed;
}

// LastSaved is also the answer when no button is checked, as before the first Fill.
RetrieveCountChoice TUplDefForm::Choice() const {
  if (UserRBtn->isChecked()) return RetrieveCountChoice::UserDefined;
  if (MaxRbtn->isChecked()) return RetrieveCountChoice::WholeMemory;
  return RetrieveCountChoice::LastSaved;
}

// UND keeps its number while disabled, so the count means something only when Choice() is
// UserDefined.
int64_t TUplDefForm::UserCount() const { return UND->value(); }
int64_t TUplDefForm::Page() const { return PageNr->value(); }
// isHidden reports what Fill set through setVisible. isVisible would be false for every control
// once the dialog has closed, which is when callers read the answers.
bool TUplDefForm::PageShown() const { return !PageNr->isHidden(); }

}  // namespace velmora
