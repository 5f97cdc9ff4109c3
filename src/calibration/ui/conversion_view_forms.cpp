/*
 * Runs three small settings dialogs that share one pattern. Each constructor builds the controls
 * and wires OK and Cancel through a common helper; each Execute loads the caller's values, shows
 * the dialog modally and writes back only after OK. A false result therefore means that the
 * caller's values are unchanged. The dialogs differ in which button Enter presses.
 */
#include "calibration/ui/conversion_view_forms.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace velmora {

namespace {

// Joins the buttons to the dialog's accept and reject, which end ShowModal with the result Execute
// tests. The returned row has no parent yet; the caller must add it to a layout, which then takes
// it over.
QHBoxLayout* Buttons(QPushButton* ok, QPushButton* cancel, QDialog* dialog) {
  QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(ok);
  row->addWidget(cancel);
  return row;
}

// Cancel is the default button: Enter cancels.
void CancelByDefault(QPushButton* ok, QPushButton* cancel) {
  // An auto-default button takes Enter while it has the focus, so OK must give that up for Cancel
  // to remain the one Enter presses.
  ok->setAutoDefault(false);
  cancel->setDefault(true);
}

}  // namespace

TSetCovForm::TSetCovForm(QWidget* parent)
    : TMasterForm(parent),
      PUST(new QSpinBox),
      OkBut(new QPushButton(QStringLiteral("OK"))),
      CancelBut(new QPushButton(QStringLiteral("Cancel"))) {
  setObjectName(QStringLiteral("SetCovForm"));
  setWindowTitle(QStringLiteral("Pasteurisation Definition"));
  PUST->setRange(0, 99);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral("Pasteurisation Temperature Start Limit (°C)")));
  row->addWidget(PUST);
  auto* layout = new QVBoxLayout(content());
  layout->addLayout(row);
  layout->addLayout(Buttons(OkBut, CancelBut, this));
  CancelByDefault(OkBut, CancelBut);
}

bool TSetCovForm::Execute(uint16_t& puLimit) {
  // The spin box holds 0 to 99, so a larger stored limit is shown as 99 and would be stored as 99
  // on OK.
  PUST->setValue(puLimit);
  if (ShowModal() != QDialog::Accepted) return false;
  puLimit = uint16_t(PUST->value());
  return true;
}

TDefRGpsCForm::TDefRGpsCForm(QWidget* parent)
    : TMasterForm(parent),
      NS(new TRadioGroup(QStringLiteral("Latitude"), {QStringLiteral("S"), QStringLiteral("N")})),
      EW(new TRadioGroup(QStringLiteral("Longitude"), {QStringLiteral("W"), QStringLiteral("E")})),
      Tmode(new TRadioGroup(
          QStringLiteral("Receive Code Format"),
          {QStringLiteral("Global              "), QStringLiteral("FPS-1              (Known hemisphere)"),
           QStringLiteral("FPS-2              (Known hemisphere and )"), QStringLiteral("Fixed ID code  ")})),
      BK(new QSpinBox),
      LK(new QSpinBox),
      UseNSEW(new QCheckBox(QStringLiteral("Use Hemisphere definition in conversion"))),
      OKBtn(new QPushButton(QStringLiteral("OK"))),
      CancelBtn(new QPushButton(QStringLiteral("Cancel"))) {
  setObjectName(QStringLiteral("DefRGpsCForm"));
  setWindowTitle(QStringLiteral("Set Primary GPS Receive Code Formats"));
  NS->setToolTip(QStringLiteral("Latitude hemisfer"));
  EW->setToolTip(QStringLiteral("Longitude hemisphere"));
  // The limits are whole degrees from equator to pole and from the prime meridian to 180. The sign
  // is left to the hemisphere choices, so no negative values are needed.
  BK->setRange(0, 90);
  LK->setRange(0, 180);
  BK->setSingleStep(10);
  LK->setSingleStep(10);
  auto* position = new QGroupBox(QStringLiteral("Initial Posistion"));
  auto* grid = new QGridLayout(position);
  grid->addWidget(NS, 0, 0);
  grid->addWidget(EW, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Latitude degrees")), 1, 0);
  grid->addWidget(BK, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("Longitude degrees")), 2, 0);
  grid->addWidget(LK, 2, 1);
  auto* layout = new QVBoxLayout(content());
  layout->addWidget(position);
  layout->addWidget(Tmode);
  layout->addWidget(UseNSEW);
  layout->addLayout(Buttons(OKBtn, CancelBtn, this));
  CancelByDefault(OKBtn, CancelBtn);
}

bool TDefRGpsCForm::Execute(TGpsCodeFormats& f, bool& useHemisphere) {
  // The settings hold the positions of the choices in their lists: for NS 0 is S and 1 is N, for
  // EW 0 is W and 1 is E. Reordering the captions would change the meaning of stored values.
  NS->SetItemIndex(f.NS);
  EW->SetItemIndex(f.EW);
  Tmode->SetItemIndex(f.PRC);
  BK->setValue(f.BK);
  LK->setValue(f.LK);
  UseNSEW->setChecked(useHemisphere);
  if (ShowModal() != QDialog::Accepted) return false;
  // A negative index is raised to 0 before the cast; otherwise -1 would be stored as 255.
  f.NS = uint8_t(std::max(NS->ItemIndex(), 0));
  f.EW = uint8_t(std::max(EW->ItemIndex(), 0));
  f.PRC = uint8_t(std::max(Tmode->ItemIndex(), 0));
  f.BK = uint8_t(BK->value());
  // The field's maximum of 180 fits in a uint8_t, so the cast loses nothing.
  f.LK = uint8_t(LK->value());
  useHemisphere = UseNSEW->isChecked();
  return true;
}

TConvDefForm::TConvDefForm(QWidget* parent)
    : TMasterForm(parent),
      VDAT(new QCheckBox(QStringLiteral("View Data Trend  (*.DAT) after ReConversion"))),
      VTSD(new QCheckBox(QStringLiteral("View Time Synchrone Data  (*.TSD) after ReConversion"))),
      VROC(new QCheckBox(QStringLiteral("View Rate Of Change data  (*.ROC) after ReConversion"))),
      VDAS(new QCheckBox(QStringLiteral("View Data Trend  (*.DAT) after Measurement Sequence Selection"))),
      OnlBin(new QCheckBox(QStringLiteral("View Online data as BIN"))),
      VDT(new QCheckBox(QStringLiteral("View Data Trend  (*.DAT) after Conversion"))),
      OKBtn(new QPushButton(QStringLiteral("OK"))),
      CancelBtn(new QPushButton(QStringLiteral("Cancel"))) {
  setObjectName(QStringLiteral("ConvDefForm"));
  setWindowTitle(QStringLiteral("View Data Definition"));
  auto* layout = new QVBoxLayout(content());
  for (QCheckBox* box : {VDAT, VTSD, VROC, VDAS, OnlBin, VDT}) layout->addWidget(box);
  layout->addLayout(Buttons(OKBtn, CancelBtn, this));
  // Here Enter accepts, unlike in the two dialogs above.
  OKBtn->setDefault(true);
}

bool TConvDefForm::Execute(ViewDataDefinition& d) {
  VDAT->setChecked(d.afterReconViewDAT);
  VTSD->setChecked(d.afterReconViewTSD);
  VROC->setChecked(d.afterReconViewROC);
  VDAS->setChecked(d.afterSSView);
  VDT->setChecked(d.afterDRView);
  // Where the choice is not offered the box is hidden and unticked, whatever the stored flag says.
  OnlBin->setVisible(d.onlBinOffered);
  OnlBin->setEnabled(d.onlBinOffered);
  OnlBin->setChecked(d.onlBinOffered && d.onlBin);
  if (ShowModal() != QDialog::Accepted) return false;
  d.afterReconViewDAT = VDAT->isChecked();
  d.afterReconViewTSD = VTSD->isChecked();
  d.afterReconViewROC = VROC->isChecked();
  d.afterSSView = VDAS->isChecked();
  d.afterDRView = VDT->isChecked();
  // The unticked hidden box says nothing about the user's wish, so the stored flag is kept unless
  // the choice was offered.
  if (d.onlBinOffered) d.onlBin = OnlBin->isChecked();
  return true;
}

}  // namespace velmora
