// The second-generation heart-rate activity recorders (QBX Vessa-HRT ACT, QBX Ulvo-HRT ACT G2):
// each interval type's mode says what its measurements store (temperature with heart rate,
// activity or both, or temperature alone); heart rates may come with an ECG burst, activity with
// its accelerometer burst.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "conversion/decoders/activity_g2_decoding.h"
#include "conversion/decoders/slot_record_fields.h"
#include "conversion/decoders/decoder_makers.h"

namespace velmora {
namespace {

enum : uint8_t { kModeHeart = 3, kModeActivity = 5, kModeBoth = 7, kModeTemperature = 65 };

class HeartActivityG2Decoder : public RecordDecoder {
 public:
  bool PassConvertsTemperature() const override { return false; }
  bool WritesOwnEcho() const override { return true; }
  bool SelectsPrimarySecondary() const override { return true; }

  void Decode(PassIo& io) override {
    if (!filter_) filter_.emplace(io.job.heartRateFilter);
    ActivityG2Decoding d(io, tilt_, &*filter_);
    if (!DecodeRecord(io, d)) return;
    io.dac.WriteRawEcho(io.gMeasNr);
    io.RecordLast();
  }

 private:
  bool DecodeRecord(PassIo& io, ActivityG2Decoding& d) {
    if (io.gMeasNr == 0) return DecodeHeartActivityFirstRecord(d);
    const int slotNr = std::clamp(io.clock.gCurrentSlot, 1, 7);
    const TIntervalSlotSettings& slot = io.intervals.gIntervalSlots[static_cast<size_t>(slotNr - 1)];
    const bool saveBuffer = slot[kSlotSaveBuffer] != 0;
    const bool bigBuffer = slot[kSlotBigHrBuffer] != 0;
    switch (slot[kSlotMode]) {
      case kModeHeart: return saveBuffer ? DecodeHeartBufferTempRecord(d, bigBuffer) : DecodeHeartTempRecord(d);
      case kModeActivity:
        return d.IntervalSaveActBuffer() ? d.DecodeActivityBufferRecord(false) : d.DecodeActivityRecord(false);
      case kModeBoth:
        if (!saveBuffer)
          return d.IntervalSaveActBuffer() ? d.DecodeActivityBufferRecord(true) : d.DecodeActivityRecord(true);
        return d.IntervalSaveActBuffer() ? DecodeActivityBufferHeartBufferRecord(d, bigBuffer)
                                         : DecodeActivityHeartBufferRecord(d, bigBuffer);
      case kModeTemperature: return DecodeTempOnlyRecord(d);
      default:
        // Read the wrong way, the rest of the memory would turn into nonsense rows.
        io.reader.report.StopEarly(io.reader.gDadLineNr, io.gMeasNr,
                                   "measurement mode " + std::to_string(slot[kSlotMode]) + " of interval type " +
                                       std::to_string(slotNr) + " is none of 3, 5, 7 and 65");
        return false;
    }
  }

  // Reads `n` values; false when the input ended first.
  static bool Read(PassIo& io, std::vector<uint8_t>& record, std::size_t n) {
    record.assign(n, 0);
    return io.reader.ReadDadBytes(record, false) == static_cast<int>(n);
  }

  static uint16_t TemperatureOfHeartRecord(std::span<const uint8_t> r, std::size_t at) {
    return static_cast<uint16_t>(r[at] + 256 * (r[at + 2] & 0x0F));
  }
  static uint16_t HeartWordOfHeartRecord(std::span<const uint8_t> r, std::size_t at) {
    return static_cast<uint16_t>(r[at + 1] + 256 * (r[at + 2] >> 4));
  }

  using Measurement = ActivityG2Decoding::Measurement;

  // The measurement of a heart record at `at`: its temperature through the temperature step, its
  // heart word through the quality filter.
  static Measurement HeartMeasurement(ActivityG2Decoding& d, std::span<const uint8_t> record, std::size_t at) {
    Measurement m = d.Temperature(TemperatureOfHeartRecord(record, at));
    d.Heart(m, HeartWordOfHeartRecord(record, at));
    return m;
  }

  // The ECG burst and the measurement of the heart record after it; none when the input ended
  // inside either.
  static std::optional<Measurement> BurstAndHeartRecord(ActivityG2Decoding& d, bool bigBuffer) {
    PassIo& io = d.io();
    if (!io.heart->ecg->WriteEcgBurstBlock(bigBuffer, io.gMeasNr, io.clock)) return std::nullopt;
    std::vector<uint8_t> heart;
    if (!Read(io, heart, 3)) return std::nullopt;
    return HeartMeasurement(d, heart, 0);
  }

  // The activity summary at `at`, AvgEA and MaxEA corrected for bursts of `burstSize`.
  static ActivityBlock CorrectedBlockAt(ActivityG2Decoding& d, std::span<const uint8_t> record, std::size_t at,
                                        uint16_t burstSize) {
    ActivityBlock block = ActivityBlockAt(record, at);
    CorrectAverageAndMaximum(block, burstSize, d.io().job.gActivityFlag);
    return block;
  }

  // The heart word's raw rate and quality index, as the quality list keeps them.
  static void RqiLine(PassIo& io, uint16_t word) {
    io.heart->RqiLine(io.gMeasNr, HeartRateOf(word), QualityIndexOf(word), io.fieldSep);
  }

  // Inside the user's range: the quality-list line of a heart word that came with a burst
  // (`withBurst`), the temperature's checks and the rows of a measurement without samples.
  static void MeasurementRows(ActivityG2Decoding& d, const Measurement& m, bool withBurst) {
    PassIo& io = d.io();
    if (!io.InRange()) return;
    if (withBurst) RqiLine(io, m.heart->word);
    d.TemperatureOorAndStatistics(m);
    d.AddMeasurementRows(m, false);
  }

  bool DecodeHeartActivityFirstRecord(ActivityG2Decoding& d) {
    PassIo& io = d.io();
    std::vector<uint8_t> rec;
    if (!Read(io, rec, 45)) return false;
    io.Next(true);
    Measurement m = d.Temperature(TemperatureOfHeartRecord(rec, 42));
    const uint16_t word = HeartWordOfHeartRecord(rec, 42);
    m.heart = HeartValues{word, filter_->First(io.job.isReconvert, HeartRateOf(word), QualityIndexOf(word))};
    d.Activity(m, ActivityBlockAt(rec, 24));
    const AxisCounts s0 = SampleAt(rec, 0);
    const SampleRows r0 = d.Tilt(s0);
    const bool rows = io.InRange();
    if (rows) {
      d.TemperatureOorAndStatistics(m);
      d.AddFirstSampleRows(m, s0, r0);
    }
    d.FurtherSamples(rec, 4, true, rows);
    return true;
  }

  static bool DecodeHeartTempRecord(ActivityG2Decoding& d) {
    PassIo& io = d.io();
    std::vector<uint8_t> rec;
    if (!Read(io, rec, 3)) return false;
    io.Next(true);
    MeasurementRows(d, HeartMeasurement(d, rec, 0), false);
    return true;
  }

  static bool DecodeTempOnlyRecord(ActivityG2Decoding& d) {
    PassIo& io = d.io();
    std::vector<uint8_t> rec;
    if (!Read(io, rec, 2)) return false;
    io.Next(true);
    MeasurementRows(d, d.Temperature(static_cast<uint16_t>(rec[0] + 256 * rec[1])), false);
    return true;
  }

  static bool DecodeHeartBufferTempRecord(ActivityG2Decoding& d, bool bigBuffer) {
    PassIo& io = d.io();
    // The burst belongs to this measurement: it is stepped before anything is read.
    io.Next(true);
    const std::optional<Measurement> m = BurstAndHeartRecord(d, bigBuffer);
    if (!m) return false;
    MeasurementRows(d, *m, true);
    return true;
  }

  static bool DecodeActivityHeartBufferRecord(ActivityG2Decoding& d, bool bigBuffer) {
    PassIo& io = d.io();
    std::vector<uint8_t> rec;
    if (!Read(io, rec, 18)) return false;
    const ActivityBlock block = CorrectedBlockAt(d, rec, 0, d.IntervalBurstSize());
    io.Next(true);
    std::optional<Measurement> m = BurstAndHeartRecord(d, bigBuffer);
    if (!m) return false;
    d.Activity(*m, block);
    MeasurementRows(d, *m, true);
    return true;
  }

  static bool DecodeActivityBufferHeartBufferRecord(ActivityG2Decoding& d, bool bigBuffer) {
    PassIo& io = d.io();
    const int n = d.IntervalBurstSize();
    std::vector<uint8_t> rec;
    if (!Read(io, rec, static_cast<std::size_t>(6 * n) + 18)) return false;
    const ActivityBlock block = CorrectedBlockAt(d, rec, static_cast<std::size_t>(6 * n), static_cast<uint16_t>(n));
    io.Next(true);
    const std::optional<AxisCounts> s0 = n > 0 ? std::optional(SampleAt(rec, 0)) : std::nullopt;
    const std::optional<SampleRows> r0 = s0 ? std::optional(d.Tilt(*s0)) : std::nullopt;
    std::optional<Measurement> m = BurstAndHeartRecord(d, bigBuffer);
    if (!m) return false;
    d.Activity(*m, block);
    const bool rows = io.InRange();
    // Without a burst size the record has no samples: the activity rows alone.
    if (!s0) {
      MeasurementRows(d, *m, true);
    } else if (rows) {
      RqiLine(io, m->heart->word);
      d.TemperatureOorAndStatistics(*m);
      d.AddFirstSampleRows(*m, *s0, *r0);
    }
    d.FurtherSamples(rec, n, false, rows);
    return true;
  }

  TiltSampleStep tilt_;
  std::optional<TQIFilter> filter_;
};

}  // namespace

std::unique_ptr<RecordDecoder> MakeHeartActivityG2Decoder() { return std::make_unique<HeartActivityG2Decoder>(); }

}  // namespace velmora
