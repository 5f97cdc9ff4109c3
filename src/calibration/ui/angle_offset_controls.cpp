/*
 * Turns signed angle offsets into an Add/Subtract choice with a size for editing, joins them again
 * on reading, and checks min/max field pairs before a dialog accepts them.
 */
#include "calibration/ui/angle_offset_controls.h"

#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace velmora {

QGroupBox* AngleOffsetBox(const QString& caption, TRadioGroup*& ad, QDoubleSpinBox*& ov) {
  auto* box = new QGroupBox(caption);
  auto* v = new QVBoxLayout(box);
  v->addWidget(new QLabel(QStringLiteral("Offset adjustment (°)")));
  ad = new TRadioGroup({}, {QStringLiteral("Add"), QStringLiteral("Subtract")});
  ov = new QDoubleSpinBox;
  // An offset keeps its fraction: a stored -2.7 shows as 2.7 subtracted, not 2.
  ov->setRange(0, 90);
  ov->setDecimals(2);
  v->addWidget(ad);
  v->addWidget(ov);
  return box;
}

void ShowAngleOffsets(std::span<TRadioGroup* const> ad, std::span<QDoubleSpinBox* const> ov,
                      std::span<const double> offsets) {
  // The offsets set the count, so both control spans must be at least as long.
  for (size_t i = 0; i < offsets.size(); ++i) {
    ad[i]->SetItemIndex(offsets[i] < 0 ? 1 : 0);
    ov[i]->setValue(std::min(90.0, std::fabs(offsets[i])));
  }
}

void ReadAngleOffsets(std::span<TRadioGroup* const> ad, std::span<QDoubleSpinBox* const> ov,
                      std::span<double> offsets) {
  // A stored -2.7 was shown as Subtract with 2.70 and comes back as -2.7.
  for (size_t i = 0; i < offsets.size(); ++i) offsets[i] = ad[i]->ItemIndex() == 1 ? -ov[i]->value() : ov[i]->value();
}

bool RangesInOrder(std::span<QSpinBox* const> fields, QLabel* error) {
  // Pairs are 0/1, 2/3 and so on; an unpaired last field is skipped and equal bounds pass.
  for (size_t i = 0; i + 1 < fields.size(); i += 2)
    if (fields[i]->value() > fields[i + 1]->value()) {
      error->setText(QStringLiteral("The minimum is above the maximum"));
      error->show();
      return false;
    }
  return true;
}

}  // namespace velmora
