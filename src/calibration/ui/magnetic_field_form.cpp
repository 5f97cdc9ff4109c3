/*
 * Lets the user edit a magnetic field definition: date, time, latitude and field strength at
 * deployment and at retrieval, a user field reference and the correction switches. Execute hides
 * what the recorder type has no use for, Load copies the definition into the controls, and the
 * dialog then runs modally. After OK, Store writes both locations back and the drifts are
 * recomputed. Cancel leaves the definition as it was.
 */
#include "calibration/ui/magnetic_field_form.h"
#include "calibration/ui/range_spin.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cmath>

#include "core/calibration_model_rows.h"
#include "core/date_time.h"
#include "core/recorder_families.h"

namespace velmora {

namespace {

// Drops the time of day, which Load puts into the hour and minute fields separately.
QDate ToQDate(TDateTime t) {
  const DateParts d = DecodeDate(t);
  return QDate(d.year, d.month, d.day);
}

}  // namespace

// The initializers follow the member order of Location. Six of them are spin boxes of the same
// type, so two swapped ones would still compile. The widgets start without a parent and become
// children of the box when its grid takes them in.
TPosForm::Location TPosForm::MakeLocation(const QString& caption) {
  Location l{new QGroupBox(caption), new QDateEdit, RangeSpin(0, 23), RangeSpin(0, 59), RangeSpin(0, 90), RangeSpin(0, 60), RangeSpin(0, 59),
             RangeSpin(20000, 70000)};
  l.date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  auto* grid = new QGridLayout(l.box);
  grid->addWidget(new QLabel(QStringLiteral("Date:")), 0, 0);
  grid->addWidget(l.date, 0, 1);
  grid->addWidget(l.hour, 0, 2);
  grid->addWidget(new QLabel(QStringLiteral(" Hour")), 0, 3);
  grid->addWidget(l.minute, 0, 4);
  grid->addWidget(new QLabel(QStringLiteral("Min")), 0, 5);
  grid->addWidget(new QLabel(QStringLiteral("Latitude:")), 1, 0);
  grid->addWidget(l.latD, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("Deg")), 1, 2);
  grid->addWidget(l.latM, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("Min")), 1, 4);
  grid->addWidget(l.latS, 1, 5);
  grid->addWidget(new QLabel(QStringLiteral("Sec")), 1, 6);
  grid->addWidget(new QLabel(QStringLiteral("Magnetic field vector (nT):")), 2, 0, 1, 2);
  grid->addWidget(l.field, 2, 2, 1, 2);
  return l;
}

TPosForm::TPosForm(QWidget* parent)
    : TMasterForm(parent),
      D(MakeLocation(QStringLiteral("Deployment"))),
      R(MakeLocation(QStringLiteral("Retrieval"))),
      DRB(new QGroupBox(QStringLiteral("Deployment and Retrieval Location"))),
      Magnetic(new QGroupBox(QStringLiteral("Magnetic filed"))),
      // The wording of the compass tilt recorder; the magnetic recorder says it its own way.
      UsePOS(new QCheckBox(QStringLiteral("Use Position to correct/improve Magnetic Field calculations"))),
      UserOn(new QCheckBox(QStringLiteral("Use the New Magnetic Field Vector Reference (nT) "))),
      TcorrMag(
          new QCheckBox(QStringLiteral("Use Temperature to correct Magnetic values, on all three axis U,V and W"))),
      recValLabel(new QLabel),
      MagReference(RangeSpin(20000, 65535)),
      OKBtn(new QPushButton(QStringLiteral("OK"))),
      CancelBtn(new QPushButton(QStringLiteral("Cancel"))) {
  setObjectName(QStringLiteral("PosForm"));
  setWindowTitle(QStringLiteral("Magnetic field definition"));
  OKBtn->setDefault(true);
  // Both location boxes sit inside DRB, so hiding DRB in Execute hides them together.
  auto* locations = new QVBoxLayout(DRB);
  locations->addWidget(D.box);
  locations->addWidget(R.box);
  auto* magnetic = new QGridLayout(Magnetic);
  magnetic->addWidget(recValLabel, 0, 0);
  magnetic->addWidget(new QLabel(QStringLiteral("Default value: 52379")), 1, 0);
  magnetic->addWidget(MagReference, 2, 0);
  magnetic->addWidget(UserOn, 2, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  auto* layout = new QVBoxLayout(content());
  layout->addWidget(DRB);
  layout->addWidget(UsePOS);
  layout->addWidget(Magnetic);
  layout->addWidget(TcorrMag);
  layout->addLayout(buttons);
  // The buttons only end the modal loop; Execute does the writing back, once it sees the result.
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// The controls hold whole units, so finer parts are lost on the way in: a field of 50123.6 shows
// as 50124, and seconds of the time have no control. A value outside a spin box's range is clamped
// to its nearest bound.
void TPosForm::Load(const Location& l, long double latitude, TDateTime time, long double field) {
  l.date->setDate(ToQDate(time));
  const TimeParts t = DecodeTime(time);
  l.hour->setValue(t.hour);
  l.minute->setValue(t.minute);
  const LatitudeDms dms = LatitudeToDms(latitude);
  l.latD->setValue(dms.degrees);
  l.latM->setValue(dms.minutes);
  l.latS->setValue(dms.seconds);
  l.field->setValue(int(std::lround(double(field))));
}

void TPosForm::Store(const Location& l, long double& latitude, TDateTime& time, long double& field) const {
  latitude = DmsToLatitude({l.latD->value(), l.latM->value(), l.latS->value()});
  const QDate d = l.date->date();
  // Day and time of day are added into one value with zero seconds, so a time loaded as 14:35:50
  // is stored as 14:35:00.
  time = EncodeDate(d.year(), d.month(), d.day()) + EncodeTime(l.hour->value(), l.minute->value(), 0, 0);
  field = l.field->value();
}

// False means either an unsuitable recorder type or Cancel; in both cases d is unchanged.
bool TPosForm::Execute(MagneticFieldDefinition& d, int type, uint16_t recorderField, bool newLayout) {
  if (!IsMagneticFieldModel(type)) return false;
  // Hidden locations are still loaded, and on OK stored again, by the same path as visible ones.
  DRB->setVisible(!IsGeomagneticModel(type));
  Magnetic->setVisible(ShowsMagnetometerField(type));
  if (const std::string_view text = UsePositionText(type); !text.empty())
    UsePOS->setText(QString::fromUtf8(text.data(), qsizetype(text.size())));
  Load(D, d.gMagDeployLatitude, d.gMagDeployTime, d.gMagDeployField);
  Load(R, d.gMagRetrieveLatitude, d.gMagRetrieveTime, d.gMagRetrieveField);
  UsePOS->setChecked(d.gMagFieldDefOn);
  // Decides both reading and writing of gMagCorrOn, so a recorder without this correction keeps
  // its flag untouched.
  const bool tempCorrection = HasMagneticTemperatureCorrection(type, newLayout);
  TcorrMag->setVisible(tempCorrection);
  TcorrMag->setEnabled(tempCorrection);
  if (tempCorrection) TcorrMag->setChecked(d.gMagCorrOn);
  recValLabel->setText(QStringLiteral("Recorder value:") + QString::number(recorderField));
  MagReference->setValue(d.gMagFieldUser);
  UserOn->setChecked(d.gMagFieldUseUser);
  adjustSize();
  if (ShowModal() != QDialog::Accepted) return false;
  Store(D, d.gMagDeployLatitude, d.gMagDeployTime, d.gMagDeployField);
  Store(R, d.gMagRetrieveLatitude, d.gMagRetrieveTime, d.gMagRetrieveField);
  d.gMagFieldDefOn = UsePOS->isChecked();
  // Works on d itself, so it has to follow both Store calls. The temperature and user-field
  // settings below are still the old ones at this point.
  ComputeMagneticFieldDrifts(d);
  if (tempCorrection) d.gMagCorrOn = TcorrMag->isChecked();
  d.gMagFieldUseUser = UserOn->isChecked();
  // Written only when the user reference is on. A stored 0 shows as 20000, the lowest entry, yet
  // stays 0 while the switch is off. The upper bound 65535 makes the cast lossless.
  if (d.gMagFieldUseUser) d.gMagFieldUser = uint16_t(MagReference->value());
  return true;
}

}  // namespace velmora
