#pragma once
// The records of the second-generation activity recorders, shared by the activity kinds and the
// heart-rate activity kind: the first record, the activity record with or without its burst of
// samples, and the secondary temperature record.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "conversion/decoders/activity_records.h"
#include "conversion/decoders/activity_tilt.h"
#include "conversion/heart_rate_filter.h"
#include "conversion/pass_io.h"

namespace velmora {

// The heart word of a record and what the quality filter made of it.
struct HeartValues {
  uint16_t word = 0;
  FilteredHeartRate filtered;
};

class ActivityG2Decoding {
 public:
  // `heartFilter`: the heart-rate activity kind's filter; null for the activity kinds, whose
  // rows have no heart-rate columns.
  ActivityG2Decoding(PassIo& io, TiltSampleStep& tilt, TQIFilter* heartFilter)
      : io_(io), tilt_(tilt), heartFilter_(heartFilter) {}

  // Each reads its record and returns false when the input ended first (nothing of the record
  // is then written).
  bool DecodeActivityFirstRecord();
  bool DecodeActivityRecord(bool heartInRecord);
  bool DecodeActivityBufferRecord(bool heartInRecord);
  bool DecodeActivitySecondaryRecord();

  // The current interval type's activity register, from the calibration image.
  uint8_t ActivityRegister() const;
  bool IntervalSaveActBuffer() const { return SavesActivityBuffer(ActivityRegister()); }
  uint16_t IntervalBurstSize() const;

  // Row writers of the heart-rate activity kind.
  struct Measurement {
    uint16_t t = 0;  // the temperature count as the temperature step leaves it
    double temp = 0;
    std::optional<ActivityBlock> activity;
    int category = 0;
    std::optional<HeartValues> heart;
  };
  // The temperature step of count `t`.
  Measurement Temperature(uint16_t t);
  // The heart word through the quality filter (Other), kept in `m`.
  void Heart(Measurement& m, uint16_t word);
  void Activity(Measurement& m, const ActivityBlock& block);
  // Rows of a measurement without samples: DAB, DAT and (when `actRow`) ACT.
  void AddMeasurementRows(const Measurement& m, bool actRow);
  // Rows of sample 0, which carries the measurement's values.
  void AddFirstSampleRows(const Measurement& m, const AxisCounts& s, const SampleRows& r);
  // Rows of a further sample at `when`.
  void AddFurtherSampleRows(const AxisCounts& s, const SampleRows& r, TDateTime when);
  // The further samples 1..n−1 of `record` (sample k at 6k) and, when `rows`, their rows.
  void FurtherSamples(std::span<const uint8_t> record, int n, bool firstRecord, bool rows);
  // The time of a sample's rows, `offsetMs` after the start of the measurement's minute.
  TDateTime SampleTime(int offsetMs) const;
  // Sample 0 of the measurement in hand, at the measurement's own time.
  SampleRows Tilt(const AxisCounts& s) {
    return ConvertActivitySample(io_, tilt_, s, io_.clock.gDateText + " " + io_.clock.gTimeText);
  }
  // The date and time text of further sample k: the measurement's hour and minute, then the
  // sample's seconds (and milliseconds above 60 samples a minute).
  std::string SampleTimeText(int k, int n, bool firstRecord) const;
  bool YFirst() const;
  void TemperatureOorAndStatistics(const Measurement& m);

  PassIo& io() { return io_; }
  bool isHeartKind() const { return heartFilter_ != nullptr; }

 private:
  // Reads `n` values into `buffer`; false when the input ended first.
  bool Read(std::span<uint8_t> buffer);
  // The empty-record test of the reader's setting: every byte 0xFF.
  bool HasData(std::span<const uint8_t> record) const;

  PassIo& io_;
  TiltSampleStep& tilt_;
  TQIFilter* heartFilter_;
};

}  // namespace velmora
