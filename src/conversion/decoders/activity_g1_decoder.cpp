// The first-generation activity recorder (QBX Ulvo-ACT): the raw accelerometer sample of every
// measurement with its temperature; the external acceleration of each minute gathered into a
// variance and an activity category. With primary and secondary measurements on, blocks carry
// measurements of a temperature or of a sample alone.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "conversion/decoders/activity_g1_measurements.h"
#include "conversion/decoders/slot_record_fields.h"
#include "conversion/decoders/decoder_makers.h"

namespace velmora {
namespace {

// Decode picks a block layout from the current slot's settings, and the layouts open measurements
// through m_, which builds the rows. Acceleration mode alternates two kinds of block, so state
// outlives a call: accBlockNext_ says which kind follows, and pendingTempRow_ names the row whose
// temperature is still to come.
class ActivityG1Decoder : public RecordDecoder {
 public:
  bool PassConvertsTemperature() const override { return false; }
  bool WritesOwnEcho() const override { return true; }
  // The blocks follow the slot's settings directly; no per-measurement selection.
  bool SelectsPrimarySecondary() const override { return true; }

  void SetUp(PassIo& io) override { m_.SetUp(io); }
  OorSummaryChannels EndOfPass(PassIo& io) override {
    m_.EndOfPass(io);
    return {};
  }

  void Decode(PassIo& io) override {
    // Dispatch returns false when the input ends inside a block or the interval type cannot be
    // decoded; RecordLast is then left out.
    if (Dispatch(io)) io.RecordLast();
  }

 private:
  bool Dispatch(PassIo& io) {
    if (io.gMeasNr == 0) return DecodeActFirstRecord(io);
    // Slots count from 1, so the clamp keeps the array index within 0 to 6.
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
    return ActivityG1Measurements::Read(io, record, n);
  }
  static const TemperatureChannel& Temperature(PassIo& io, uint16_t count, bool second) {
    return ActivityG1Measurements::Temperature(io, count, second);
  }
  static AxisCounts SampleOf(std::span<const uint8_t> r, std::size_t at) { return G1SampleAt(r, at); }
  static uint16_t FirstTemperature(std::span<const uint8_t> r, std::size_t at) { return G1FirstTemperature(r, at); }
  static uint16_t SecondTemperature(std::span<const uint8_t> r, std::size_t at) { return G1SecondTemperature(r, at); }
  void FullMeasurement(PassIo& io, const AxisCounts& s, uint16_t count, bool second) { m_.Full(io, s, count, second); }
  void AccelerationOnly(PassIo& io, const AxisCounts& s) { m_.AccelerationOnly(io, s); }
  void TemperatureOnly(PassIo& io, uint16_t count, bool second) { m_.TemperatureOnly(io, count, second); }
  void SampleStep(PassIo& io, const AxisCounts& s, const TemperatureChannel* t) { m_.SampleStep(io, s, t); }

  // Both carried members start afresh here, so nothing from an earlier pass reaches this one.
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

  // Two measurements in 15 bytes: samples at 0 and 6, then one temperature pair at 12 shared
  // between them.
  bool DecodeActFullPair(PassIo& io) {
    std::vector<uint8_t> rec;
    if (!Read(io, rec, 15)) return false;
    FullMeasurement(io, SampleOf(rec, 0), FirstTemperature(rec, 12), false);
    FullMeasurement(io, SampleOf(rec, 6), SecondTemperature(rec, 12), true);
    io.dac.WriteRawEcho(io.gMeasNr);
    return true;
  }

  // Pairs of temperatures alone, then a nine-byte record whose second temperature goes with its
  // sample. For n = 5, (5 - 1) / 2 = 2 pairs give four measurements and the closing record two
  // more, of which only the last has acceleration. For n = 0 the block is a single pair.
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
    // n = 4 reads four samples, while n = 0 and n = 1 both read one.
    const int samples = std::max(0, n - 1) + 1;
    for (int k = 0; k < samples; ++k) {
      if (!Read(io, rec, 6)) return false;
      const bool last = k == samples - 1;
      io.Next(true);
      // The temperature of the block's last measurement arrives with the next block.
      if (last) {
        // Count is taken before SampleStep adds the row, so it is the index that row will get: 12
        // when 12 rows exist. The same index serves DAT, whose rows are added in step with DAB.
        // Out of range no row is added, hence -1.
        pendingTempRow_ = io.InRange() ? m_.Count(io, ConvFileKind::DAB) : -1;
        if (pendingTempRow_ != -1) m_.KeepForTemperature(pendingTempRow_);
      }
      SampleStep(io, SampleOf(rec, 0), nullptr);
      io.dac.WriteRawEcho(io.gMeasNr);
    }
    // With n = 0 the flag stays set, so the next acceleration block is read here again.
    if (n != 0) accBlockNext_ = false;
    return true;
  }

  // n = 4 reads three samples alone, then a record with a sample and two temperatures: the first
  // for the row left pending, the second for its own sample. n = 1 goes straight to that record,
  // and n = 0 reads one sample and stops.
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
    // Opened before either conversion, since both are given gMeasNr; the late temperature is thus
    // converted under this measurement's number.
    io.Next(true);
    io.dac.WriteRawEcho(io.gMeasNr);
    const TemperatureChannel& first = Temperature(io, FirstTemperature(rec, 6), false);
    if (io.InRange() && pendingTempRow_ != -1) {
      m_.SetValue(io, ConvFileKind::DAB, pendingTempRow_, 0, double(first.raw));
      m_.SetValue(io, ConvFileKind::DAT, pendingTempRow_, 0, static_cast<double>(first.sample.Display));
    }
    // Released only after both values are written, and also when out of range, so that no row
    // stays pinned.
    m_.TemperatureCame(io);
    const TemperatureChannel& second = Temperature(io, SecondTemperature(rec, 6), true);
    SampleStep(io, SampleOf(rec, 0), &second);
    return true;
  }

  ActivityG1Measurements m_{false};
  bool accBlockNext_ = true;
  int pendingTempRow_ = -1;
};

}  // namespace

std::unique_ptr<RecordDecoder> MakeActivityG1Decoder() { return std::make_unique<ActivityG1Decoder>(); }

}  // namespace velmora
