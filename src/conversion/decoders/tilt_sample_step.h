#pragma once
// The tilt of one accelerometer sample inside a pass, and the rows every tilt sample gives.
#include <cstdint>

#include "conversion/pass_io.h"
#include "conversion/tilt_from_accelerometer.h"

namespace velmora {

// The conversion's tilt of a pass: the roll hold and the sample's axes and angles carry from
// sample to sample (and to the compass of the same measurement).
class TiltSampleStep {
 public:
  TTiltResult Convert(PassIo& io, uint16_t x, uint16_t y, uint16_t z);
  const TTiltPassState& State() const { return state_; }

 private:
  TTiltPassState state_;
};

// Seconds since the calendar epoch of the measurement in hand, for the gravity and field drifts.
long double MeasurementSeconds(const PassIo& io);

// The tilt rows of a sample: its lengths and axes (TNR) and its accelerations (ACC), written
// whenever the measurement lies in the user's range.
void WriteTiltRows(PassIo& io, const TTiltResult& r, const TTiltPassState& state, TDateTime when);

}  // namespace velmora
