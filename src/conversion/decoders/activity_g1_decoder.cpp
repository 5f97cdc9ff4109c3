// The first-generation activity recorder (QBX Ulvo-ACT): the raw accelerometer sample of every
// measurement with its temperature; the external acceleration of each minute gathered into a
// variance and an activity category. With primary and secondary measurements on, blocks carry
// measurements of a temperature or of a sample alone.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "conversion/activity_accumulator.h"
#include "conversion/decoders/activity_records.h"
#include "conversion/decoders/activity_tilt.h"
#include "conversion/decoders/decoder_makers.h"
#include "data/data_set.h"

namespace velmora {
namespace {

// Slot settings record fields.
constexpr size_t kSlotOn = 0, kSlotMode = 1, kSlotCount = 4;

// A stored sample of this generation: Y, X, Z.
AxisCounts SampleOf(std::span<const uint8_t> r, std::size_t at) { return SampleAt(r, at, true); }

// The two temperatures of a three-byte pair at `at`: the first in the high nibble.
uint16_t FirstTemperature(std::span<const uint8_t> r, std::size_t at) {
  return static_cast<uint16_t>(r[at + 1] + 256 * (r[at + 2] >> 4));
}
uint16_t SecondTemperature(std::span<const uint8_t> r, std::size_t at) {
  return static_cast<uint16_t>(r[at] + 256 * (r[at + 2] & 0x0F));
}

class ActivityG1Decoder : public RecordDecoder {
 public:
  bool PassConvertsTemperature() const override { return false; }
  bool WritesOwnEcho() const override { return true; }
  // The blocks follow the slot's settings directly; no per-measurement selection.
  bool SelectsPrimarySecondary() const override { return true; }

  void SetUp(PassIo& io) override { minutes_.emplace(ActivityAccumulatorFor(io.job)); }

  void Decode(PassIo& io) override {
    if (Dispatch(io)) io.RecordLast();
  }

 private:
  bool Dispatch(PassIo& io) {
    if (io.gMeasNr == 0) return DecodeActFirstRecord(io);
    const int slotNr = std::clamp(io.clock.gCurrentSlot, 1, 7);
    const TIntervalSlotSettings& slot = io.intervals.gIntervalSlots[static_cast<size_t>(slotNr - 1)];
    const int n = slot[kSlotCount];
    if (slot[kSlotOn] == 0) return DecodeActFullPair(io);
    if (slot[kSlotMode] & 0x01) return DecodeActTempBlock(io, n);
    if (slot[kSlotMode] & 0x04) return accBlockNext_ ? DecodeActAccBlock(io, n) : DecodeActAccTempBlock(io, n);
    // Read the wrong way, the rest of the memory would turn into nonsense rows.
    io.reader.report.StopEarly(io.reader.gDadLineNr, io.gMeasNr,
                               "interval type " + std::to_string(slotNr) +
                                   " has secondary measurements of neither temperature nor acceleration");
    return false;
  }

  static bool Read(PassIo& io, std::vector<uint8_t>& record, std::size_t n) {
    record.assign(n, 0);
    return io.reader.ReadDadBytes(record, false) == static_cast<int>(n);
  }

  // The temperature step of the first or second temperature of a piece: the count as the step
  // leaves it and the value.
  static const TemperatureChannel& Temperature(PassIo& io, uint16_t count, bool second) {
    TemperatureSteps& steps = io.steps;
    TemperatureChannel& ch = second ? steps.t2 : steps.t1;
    ch.raw = count;
    if (second)
      steps.ConvertTemperature2(io.gMeasNr);
    else
      steps.ConvertTemperature1(io.gMeasNr);
    return ch;
  }

  static void TemperatureOorAndStatistics(PassIo& io, const TemperatureChannel& t) {
    io.oorLog.WriteOorTempLines(io.Stamp(), t.dvCode, t.uvCode, io.oor.OOR_Temp.DV.TcSt, io.oor.OOR_Temp.UV.Ori, t.raw,
                                t.sample.Display);
    io.result.statistics.AddChannelStatistic(1, t.raw, t.sample.Display);
  }

  // The sample of the measurement in hand: its tilt, its external acceleration into the minute,
  // and, inside the user's range, its rows with `temperature` (none: acceleration only).
  void SampleStep(PassIo& io, const AxisCounts& s, const TemperatureChannel* temperature) {
    const SampleRows r = ConvertActivitySample(io, tilt_, s);
    const bool closed =
        minutes_->Add(io.gMeasNr - 1, io.rows.Count(ConvFileKind::ACT) - 1, io.clock.gMeasDateTime, r.deviation);
    if (!io.InRange()) return;
    const TDateTime when = io.clock.gMeasDateTime;
    const double tc = temperature ? double(temperature->raw) : kNullValue;
    const double t = temperature ? static_cast<double>(temperature->sample.Display) : kNullValue;
    if (temperature) TemperatureOorAndStatistics(io, *temperature);
    const double dab[] = {tc, double(s.x), double(s.y), double(s.z)};
    const double dat[] = {t, kNullValue, kNullValue, r.deviation};
    io.rows.Add(ConvFileKind::DAB, io.gMeasNr, dab, when);
    io.rows.Add(ConvFileKind::DAT, io.gMeasNr, dat, when);
    io.rows.Add(ConvFileKind::TNR, io.gMeasNr, r.tnr, when);
    io.rows.Add(ConvFileKind::ACC, io.gMeasNr, r.acc, when);
    std::vector<double> act{t, kNullValue, kNullValue};
    act.insert(act.end(), r.actTilt.begin(), r.actTilt.end());
    io.rows.Add(ConvFileKind::ACT, io.gMeasNr, act, when);
    if (closed) {
      // The closed minute's variance and category go to its last rows.
      const ActivityMinuteResult& m = minutes_->Result();
      for (const auto& [kind, row] : {std::pair{ConvFileKind::DAT, m.indexDAT}, {ConvFileKind::ACT, m.indexACT}}) {
        io.rows.SetValue(kind, row, 1, m.variance);
        io.rows.SetValue(kind, row, 2, static_cast<double>(m.category));
      }
    }
  }

  void FullMeasurement(PassIo& io, const AxisCounts& s, uint16_t count, bool second) {
    io.Next(true);
    const TemperatureChannel& t = Temperature(io, count, second);
    SampleStep(io, s, &t);
  }

  void AccelerationOnly(PassIo& io, const AxisCounts& s) {
    io.Next(true);
    SampleStep(io, s, nullptr);
  }

  static void TemperatureOnly(PassIo& io, uint16_t count, bool second) {
    io.Next(true);
    const TemperatureChannel& t = Temperature(io, count, second);
    if (!io.InRange()) return;
    TemperatureOorAndStatistics(io, t);
    const TDateTime when = io.clock.gMeasDateTime;
    const double dab[] = {double(t.raw)};
    const double dat[] = {static_cast<double>(t.sample.Display)};
    io.rows.Add(ConvFileKind::DAB, io.gMeasNr, dab, when);
    io.rows.Add(ConvFileKind::DAT, io.gMeasNr, dat, when);
  }

  bool DecodeActFirstRecord(PassIo& io) {
    accBlockNext_ = true;
    pendingTempRow_ = -1;
    std::vector<uint8_t> rec;
    if (!Read(io, rec, 9)) return false;
    // The record's second temperature belongs to no measurement.
    FullMeasurement(io, SampleOf(rec, 0), FirstTemperature(rec, 6), false);
    io.dac.WriteRawEcho(io.gMeasNr);
    return true;
  }

  bool DecodeActFullPair(PassIo& io) {
    std::vector<uint8_t> rec;
    if (!Read(io, rec, 15)) return false;
    FullMeasurement(io, SampleOf(rec, 0), FirstTemperature(rec, 12), false);
    FullMeasurement(io, SampleOf(rec, 6), SecondTemperature(rec, 12), true);
    io.dac.WriteRawEcho(io.gMeasNr);
    return true;
  }

  bool DecodeActTempBlock(PassIo& io, int n) {
    std::vector<uint8_t> rec;
    if (n == 0) {
      if (!Read(io, rec, 3)) return false;
      TemperatureOnly(io, FirstTemperature(rec, 0), false);
      TemperatureOnly(io, SecondTemperature(rec, 0), true);
      return true;
    }
    for (int k = 0; k < std::max(0, (n - 1) / 2); ++k) {
      if (!Read(io, rec, 3)) return false;
      TemperatureOnly(io, FirstTemperature(rec, 0), false);
      TemperatureOnly(io, SecondTemperature(rec, 0), true);
    }
    if (!Read(io, rec, 9)) return false;
    TemperatureOnly(io, FirstTemperature(rec, 6), false);
    FullMeasurement(io, SampleOf(rec, 0), SecondTemperature(rec, 6), true);
    io.dac.WriteRawEcho(io.gMeasNr);
    return true;
  }

  bool DecodeActAccBlock(PassIo& io, int n) {
    std::vector<uint8_t> rec;
    const int samples = std::max(0, n - 1) + 1;
    for (int k = 0; k < samples; ++k) {
      if (!Read(io, rec, 6)) return false;
      const bool last = k == samples - 1;
      io.Next(true);
      // The temperature of the block's last measurement arrives with the next block.
      if (last) pendingTempRow_ = io.InRange() ? io.rows.Count(ConvFileKind::DAB) : -1;
      SampleStep(io, SampleOf(rec, 0), nullptr);
      io.dac.WriteRawEcho(io.gMeasNr);
    }
    if (n != 0) accBlockNext_ = false;
    return true;
  }

  bool DecodeActAccTempBlock(PassIo& io, int n) {
    accBlockNext_ = true;
    std::vector<uint8_t> rec;
    const int samples = n == 0 ? 1 : n == 1 ? 0 : n - 1;
    for (int k = 0; k < samples; ++k) {
      if (!Read(io, rec, 6)) return false;
      AccelerationOnly(io, SampleOf(rec, 0));
      io.dac.WriteRawEcho(io.gMeasNr);
    }
    if (n == 0) return true;
    if (!Read(io, rec, 9)) return false;
    io.Next(true);
    io.dac.WriteRawEcho(io.gMeasNr);
    const TemperatureChannel& first = Temperature(io, FirstTemperature(rec, 6), false);
    if (io.InRange() && pendingTempRow_ != -1) {
      io.rows.SetValue(ConvFileKind::DAB, pendingTempRow_, 0, double(first.raw));
      io.rows.SetValue(ConvFileKind::DAT, pendingTempRow_, 0, static_cast<double>(first.sample.Display));
    }
    const TemperatureChannel& second = Temperature(io, SecondTemperature(rec, 6), true);
    SampleStep(io, SampleOf(rec, 0), &second);
    return true;
  }

  std::optional<TActivityConvertion> minutes_;
  TTiltPassState tilt_;
  bool accBlockNext_ = true;
  int pendingTempRow_ = -1;
};

}  // namespace

std::unique_ptr<RecordDecoder> MakeActivityG1Decoder() { return std::make_unique<ActivityG1Decoder>(); }

}  // namespace velmora
