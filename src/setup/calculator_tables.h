#pragma once
// What the battery and memory calculators know of a recorder model: the
// bytes of each stored value, the charges after the firmware and edition
// adjustments, the sleep share of an interval and the activity energy.
#include <array>
#include <cstdint>

#include "core/model_set.h"

namespace velmora {

struct TCalcRecorder;

// Bytes of a stored value: primary, secondary, and buffer/GPS/ECG record.
using TMeasurementBytes = std::array<double, 3>;
extern const PerModel<TMeasurementBytes> gMeasurementBytes;

// Sampling rates of heart-rate settings 1..12 of the older firmware.
inline constexpr std::array<uint16_t, 12> kOldHrSamplingFrequency = {80,  100, 125, 150, 201, 304,
                                                                     402, 499, 593, 692, 778, 778};

// Charges C0..C7 in µAh per event and sizes M0..M2 in bytes.
struct TCalcCharges {
  std::array<double, 8> C{};
  TMeasurementBytes M{};
};

// The table entries of the recorder's model with the adjustments for its
// firmware and edition; `hrFrequency` is the heart-rate sampling rate in Hz
// that scales the heart-rate charge of the heart types.
TCalcCharges CalcCharges(const TCalcRecorder& recorder, double hrFrequency);

// 800 / frequency; 800 for 0.
double HrFrequencyFactor(double frequency);

// Energy of one activity record of `samples` samples; 0 samples cost nothing.
double ActivityEnergy(double samples, double c1);

}  // namespace velmora

namespace velmora {

// The actual ECG sampling rate of heart-rate setting 1..12 for the recorder's
// model and firmware; a setting outside 1..12 counts as the nearest one.
uint16_t HrSamplingFrequency(const TCalcRecorder& recorder, int setting);

}  // namespace velmora
