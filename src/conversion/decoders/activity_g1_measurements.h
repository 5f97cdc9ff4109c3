#pragma once
// The measurements of the first-generation activity recorders and their rows: a temperature, a
// raw accelerometer sample or both, with a heart word on the heart-rate variant. The external
// acceleration of each sample goes into its minute, whose variance and category land on the
// minute's last rows once the next minute opens.
#include <cstdint>
#include <optional>
#include <span>

#include "conversion/activity_accumulator.h"
#include "conversion/decoders/activity_records.h"
#include "conversion/decoders/activity_tilt.h"
#include "conversion/decoders/held_rows.h"
#include "conversion/heart_rate_filter.h"
#include "conversion/pass_io.h"

namespace velmora {

// A stored sample of this generation: Y, X, Z.
inline AxisCounts G1SampleAt(std::span<const uint8_t> r, std::size_t at) { return SampleAt(r, at, true); }

// The two temperatures of a three-byte pair at `at`: the first in the high nibble.
inline uint16_t G1FirstTemperature(std::span<const uint8_t> r, std::size_t at) {
  return static_cast<uint16_t>(r[at + 1] + 256 * (r[at + 2] >> 4));
}
inline uint16_t G1SecondTemperature(std::span<const uint8_t> r, std::size_t at) {
  return static_cast<uint16_t>(r[at] + 256 * (r[at + 2] & 0x0F));
}

// The heart word of a measurement and what the quality filter made of it.
struct G1Heart {
  uint16_t word = 0;
  FilteredHeartRate filtered;
};

class ActivityG1Measurements {
 public:
  // `heartColumns`: the heart-rate variant, whose raw and engineering rows carry the heart word,
  // the heart rate and its quality index.
  explicit ActivityG1Measurements(bool heartColumns) : heart_(heartColumns) {}

  void SetUp(PassIo& io) { minutes_.emplace(ActivityAccumulatorFor(io.job)); }

  // Reads `n` values (`continued`: the echo goes on from the last read); false when the input
  // ended first.
  static bool Read(PassIo& io, std::vector<uint8_t>& record, std::size_t n, bool continued = false);

  // The temperature step of the first or second temperature of a piece.
  static const TemperatureChannel& Temperature(PassIo& io, uint16_t count, bool second);

  // A new measurement of a temperature and a sample (`heart`: with its heart word).
  void Full(PassIo& io, const AxisCounts& s, uint16_t count, bool second, const G1Heart* heart = nullptr);
  // A new measurement of a sample alone.
  void AccelerationOnly(PassIo& io, const AxisCounts& s);
  // A new measurement of a temperature alone (`heart`: with its heart word, no sample).
  void TemperatureOnly(PassIo& io, uint16_t count, bool second, const G1Heart* heart = nullptr);
  // The rows of the measurement in hand: `temperature` already converted (none: acceleration
  // only), its sample through the tilt and into its minute.
  void SampleStep(PassIo& io, const AxisCounts& s, const TemperatureChannel* temperature,
                  const G1Heart* heart = nullptr);
  // The rows of the measurement in hand without a sample.
  void TemperatureRows(PassIo& io, const TemperatureChannel& t, const G1Heart* heart);

  // The rows of a data set so far, and a value written into one of them later: the last rows
  // of the raw, engineering and activity sets wait until the next measurement, which may close
  // their minute; a row whose temperature comes with the next block is kept until it came.
  int Count(PassIo& io, ConvFileKind kind) const { return held_.Count(io.rows, kind); }
  void SetValue(PassIo& io, ConvFileKind kind, int row, int column, double value) {
    held_.SetValue(io.rows, kind, row, column, value);
  }
  void KeepForTemperature(int row) {
    for (ConvFileKind kind : {ConvFileKind::DAB, ConvFileKind::DAT}) held_.Pin(kind, row);
  }
  void TemperatureCame(PassIo& io) {
    for (ConvFileKind kind : {ConvFileKind::DAB, ConvFileKind::DAT}) held_.Unpin(io.rows, kind);
  }
  // At the end of the pass: the rows still waiting go to their data sets.
  void EndOfPass(PassIo& io) { held_.Release(io.rows); }

 private:
  static void TemperatureOorAndStatistics(PassIo& io, const TemperatureChannel& t);

  bool heart_;
  std::optional<TActivityConvertion> minutes_;
  HeldRows held_{ConvFileKind::DAB, ConvFileKind::DAT, ConvFileKind::ACT};
  TiltSampleStep tilt_;
};

}  // namespace velmora
