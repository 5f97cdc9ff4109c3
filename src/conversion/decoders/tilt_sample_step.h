#pragma once
// The tilt of one accelerometer sample inside a pass, its line in the pass's 90° tilt file, and
// the rows every tilt sample gives.
#include <cstdint>
#include <memory>
#include <string_view>

#include "conversion/pass_io.h"
#include "conversion/tilt_a90_output.h"
#include "conversion/tilt_from_accelerometer.h"

namespace velmora {

// The conversion's tilt of a pass: the roll hold and the sample's axes and angles carry from
// sample to sample (and to the compass of the same measurement).
class TiltSampleStep {
 public:
  // `timeText`: the sample's date text, a blank and its time text, for the .A90 line.
  TTiltResult Convert(PassIo& io, uint16_t x, uint16_t y, uint16_t z, std::string_view timeText);
  const TTiltPassState& State() const { return state_; }

 private:
  TTiltPassState state_;
  std::unique_ptr<TiltA90Output> a90_;
};

// Seconds since the calendar epoch of the measurement in hand, for the gravity and field drifts.
long double MeasurementSeconds(const PassIo& io);

// The tilt rows of a sample: its lengths and axes (TNR) and its accelerations (ACC), written
// whenever the measurement lies in the user's range.
void WriteTiltRows(PassIo& io, const TTiltResult& r, const TTiltPassState& state, TDateTime when);

}  // namespace velmora
