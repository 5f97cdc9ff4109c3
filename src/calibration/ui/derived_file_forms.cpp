/*
 * Edits the settings of the time-synchronous and rate-of-change files in two modal dialogs. Each
 * Execute copies the settings into the controls, waits for the dialog to close, and reads the
 * controls back only after OK. In the rate-of-change dialog the SI prefix and the number of
 * decimals depend on each other: while the prefix is on, the decimals are locked and count as 0.
 */
#include "calibration/ui/derived_file_forms.h"

#include <QHBoxLayout>
#include <algorithm>
#include <QVBoxLayout>

namespace velmora {

namespace {

// Only lays the buttons out; each constructor connects them itself.
QHBoxLayout* OkCancelRow(QPushButton* ok, QPushButton* cancel) {
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(ok);
  row->addWidget(cancel);
  return row;
}

}  // namespace

TTSDForm::TTSDForm(QWidget* parent)
    : TMasterForm(parent),
      MTSD(new QCheckBox(QStringLiteral("Make TSD file when converting DAD -> DAT"))),
      IES(new QCheckBox(QStringLiteral("Include empty cells"))),
      SIRbt(new TRadioGroup(QStringLiteral("Sample Interval"),
                            {QStringLiteral("   1 Hour"), QStringLiteral("10 Minutes"), QStringLiteral("  5 Minutes"),
                             QStringLiteral("  1 Minute")})),
      OKBtn(new QPushButton(QStringLiteral("OK"))),
      CancelBtn(new QPushButton(QStringLiteral("Cancel"))) {
  setObjectName(QStringLiteral("TSDForm"));
  setWindowTitle(QStringLiteral("Time Synchronous Data Settings"));
  IES->setToolTip(QStringLiteral("An empty cell is where no measurement was. taken"));
  CancelBtn->setDefault(true);
  auto* layout = new QVBoxLayout(content());
  layout->addWidget(MTSD);
  layout->addWidget(IES);
  layout->addWidget(SIRbt);
  layout->addLayout(OkCancelRow(OKBtn, CancelBtn));
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

bool TTSDForm::Execute(TsdSettings& settings) {
  MTSD->setChecked(settings.make);
  IES->setChecked(settings.includeEmpty);
  SIRbt->SetItemIndex(settings.interval);
  if (ShowModal() != QDialog::Accepted) return false;
  settings.make = MTSD->isChecked();
  settings.includeEmpty = IES->isChecked();
  // The interval is stored as its place in the list, so 0 is one hour and 3 is one minute. A
  // negative index becomes 0, as the cast would turn -1 into 255.
  settings.interval = uint8_t(std::max(0, SIRbt->ItemIndex()));
  return true;
}

TROCForm::TROCForm(QWidget* parent)
    : TMasterForm(parent),
      MROC(new QCheckBox(QStringLiteral("Make ROC file when converting DAD->DAT"))),
      Um(new QCheckBox(QStringLiteral("Units are expressed with the SI prefix m (E-3)"))),
      TIRbt(new TRadioGroup(QStringLiteral("Time Unit Selection"),
                            {QStringLiteral("hour"), QStringLiteral("minute"), QStringLiteral("sec"),
                             QStringLiteral("no unit (constant = 1)")})),
      ND(new QSpinBox),
      L1(new QLabel(QStringLiteral("Number of decimals (0-4)"))),
      OKBtn(new QPushButton(QStringLiteral("OK"))),
      CancelBtn(new QPushButton(QStringLiteral("Cancel"))) {
  setObjectName(QStringLiteral("ROCForm"));
  setWindowTitle(QStringLiteral("Rate Of Change Data Settings"));
  ND->setRange(0, 4);
  CancelBtn->setDefault(true);
  auto* decimals = new QHBoxLayout;
  decimals->addWidget(ND);
  decimals->addWidget(L1);
  decimals->addStretch();
  auto* layout = new QVBoxLayout(content());
  layout->addWidget(MROC);
  layout->addWidget(TIRbt);
  layout->addWidget(Um);
  layout->addLayout(decimals);
  layout->addLayout(OkCancelRow(OKBtn, CancelBtn));
  // The clicked signal comes from the user and not from setChecked, so Execute has to set the
  // enabled state itself when it loads the settings.
  connect(Um, &QCheckBox::clicked, this, [this] {
    ND->setEnabled(!Um->isChecked());
    L1->setEnabled(!Um->isChecked());
  });
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

bool TROCForm::Execute(RocSettings& settings) {
  MROC->setChecked(settings.make);
  TIRbt->SetItemIndex(settings.unit);
  Um->setChecked(settings.milli);
  // Done before the field is filled below, so that the locked field shows 0 and not an old number
  // of decimals.
  if (settings.milli) settings.decimals = 0;
  ND->setEnabled(!settings.milli);
  L1->setEnabled(!settings.milli);
  ND->setValue(settings.decimals);
  if (ShowModal() != QDialog::Accepted) return false;
  settings.make = MROC->isChecked();
  settings.unit = uint16_t(std::max(0, TIRbt->ItemIndex()));
  settings.milli = Um->isChecked();
  // Ticking the prefix only disables the field and leaves its number standing. With 3 still shown
  // and the prefix on, 0 is stored.
  settings.decimals = settings.milli ? 0 : uint8_t(ND->value());
  return true;
}

}  // namespace velmora
