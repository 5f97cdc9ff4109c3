/*
 * Converts between signed decimal degrees and the degree, minute, second and hemisphere fields of
 * a position. Init splits each coordinate with PositionPartsOf and shows the parts; the getters
 * collect the fields again and pass them to PositionDegrees. The sign lives only in the hemisphere
 * box, as the number fields start at 0.
 */
#include "setup/ui/lat_long_frame.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

#include "setup/satellite_tag_rules.h"
#include "setup/ui/interval_widgets.h"

namespace velmora {

namespace {

QComboBox* Hemisphere(QWidget* parent, const char* name, const char* positive, const char* negative) {
  auto* box = new QComboBox(parent);
  box->setObjectName(QString::fromLatin1(name));
  // The order matters: Show and Typed take index 0 as positive and index 1 as negative.
  box->addItems({QString::fromLatin1(positive), QString::fromLatin1(negative)});
  return box;
}

void Show(const PositionParts& p, QSpinBox* d, QSpinBox* m, QSpinBox* s, QComboBox* h) {
  d->setValue(p.degrees);
  m->setValue(p.minutes);
  s->setValue(p.seconds);
  h->setCurrentIndex(p.negative ? 1 : 0);
}

PositionParts Typed(const QSpinBox* d, const QSpinBox* m, const QSpinBox* s, const QComboBox* h) {
  // The sign travels as a flag beside the numbers. With 0, 30, 0 and "S" the degrees are 0 and
  // could not carry a minus themselves.
  return {d->value(), m->value(), s->value(), h->currentIndex() == 1};
}

}  // namespace

TLatLongFrame::TLatLongFrame(QWidget* parent) : QWidget(parent) {
  latD_ = NamedSpin(this, "DLatD", 90);
  latM_ = NamedSpin(this, "DLatM", 59);
  latS_ = NamedSpin(this, "DLatS", 59);
  latH_ = Hemisphere(this, "DLatH", "N", "S");
  lonD_ = NamedSpin(this, "DLonD", 180);
  lonM_ = NamedSpin(this, "DLonM", 59);
  lonS_ = NamedSpin(this, "DLonS", 59);
  lonH_ = Hemisphere(this, "DLonH", "E", "W");
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QStringLiteral("Deg"), this), 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Min"), this), 0, 2);
  grid->addWidget(new QLabel(QStringLiteral("Sec"), this), 0, 3);
  grid->addWidget(new QLabel(QStringLiteral("Latitude:"), this), 1, 0);
  grid->addWidget(latD_, 1, 1);
  grid->addWidget(latM_, 1, 2);
  grid->addWidget(latS_, 1, 3);
  grid->addWidget(latH_, 1, 4);
  grid->addWidget(new QLabel(QStringLiteral("Longitude:"), this), 2, 0);
  grid->addWidget(lonD_, 2, 1);
  grid->addWidget(lonM_, 2, 2);
  grid->addWidget(lonS_, 2, 3);
  grid->addWidget(lonH_, 2, 4);
}

// The fields alone would allow 90 degrees 59 minutes, so the limit of 90 goes along with the
// parts.
double TLatLongFrame::GetLatitude() const { return PositionDegrees(Typed(latD_, latM_, latS_, latH_), 90); }

double TLatLongFrame::GetLongitude() const { return PositionDegrees(Typed(lonD_, lonM_, lonS_, lonH_), 180); }

void TLatLongFrame::Init(double latitude, double longitude) {
  Show(PositionPartsOf(latitude), latD_, latM_, latS_, latH_);
  Show(PositionPartsOf(longitude), lonD_, lonM_, lonS_, lonH_);
}

}  // namespace velmora
