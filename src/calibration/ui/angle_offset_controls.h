#pragma once
// The controls the tilt and pitch-and-roll definitions share: one axis's offset box, the offsets
// shown and read back as "Add"/"Subtract" with a size, and the check that no range's minimum
// lies above its maximum.
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QString>
#include <span>

#include "calibration/ui/radio_group.h"

namespace velmora {

// A group box of one axis: its "Add"/"Subtract" choice and the offset's size in degrees.
QGroupBox* AngleOffsetBox(const QString& caption, TRadioGroup*& ad, QDoubleSpinBox*& ov);

// Shows each offset as its sign's choice and its size (at most 90°).
void ShowAngleOffsets(std::span<TRadioGroup* const> ad, std::span<QDoubleSpinBox* const> ov,
                      std::span<const double> offsets);

// The offsets as the controls hold them: negative where "Subtract" is chosen.
void ReadAngleOffsets(std::span<TRadioGroup* const> ad, std::span<QDoubleSpinBox* const> ov, std::span<double> offsets);

// The range fields in min/max pairs: false, with the error shown, when a minimum lies above its
// maximum (the axis would turn round).
bool RangesInOrder(std::span<QSpinBox* const> fields, QLabel* error);

}  // namespace velmora
