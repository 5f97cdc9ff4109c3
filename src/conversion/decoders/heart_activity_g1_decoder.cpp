// The first-generation heart-rate activity recorder (QBX Ulvo-HRT ACT): the raw accelerometer
// sample and the heart word of every primary measurement, with ECG bursts before the heart
// records and continuous ECG blocks; with primary and secondary measurements on, blocks of
// temperatures, samples or both lead up to the heart record.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "conversion/decoders/activity_g1_measurements.h"
#include "conversion/decoders/slot_record_fields.h"
#include "conversion/decoders/decoder_makers.h"

namespace velmora {
namespace {

// The mode byte of the alternating temperature and sample records.
constexpr uint8_t kModeAlternate = 0x41;

constexpr uint16_t kTemperatureFiller = 0xFFF;

class HeartActivityG1Decoder : public RecordDecoder {
 public:
  bool PassConvertsTemperature() const override { return false; }
  bool WritesOwnEcho() const override { return true; }
  bool SelectsPrimarySecondary() const override { return true; }

  void SetUp(PassIo& io) override { m_.SetUp(io); }
  OorSummaryChannels EndOfPass(PassIo& io) override {
    m_.EndOfPass(io);
    return {};
  }

  void Decode(PassIo& io) override {
    io.heart->gHrBurstRead = false;
    io.clock.DisarmOneSecondCorrection();
    if (Dispatch(io)) io.RecordLast();
  }

 private:
  bool Dispatch(PassIo& io) {
    if (io.gMeasNr == 0) {
      filter_.emplace(io.job.heartRateFilter);
      firstHeart_ = true;
      io.clock.ArmOneSecondCorrection();
      return DecodeHrActRecord(io, Slot(io));
    }
    const TIntervalSlotSettings& slot = Slot(io);
    if (slot[kSlotContinuous] != 0) {
      io.Next(true);
      io.heart->ecg->WriteEcgContinuousBlock(io.gMeasNr, io.clock);
      // The values of the block's unfinished last line follow its frame; the next record's
      // echo would replace them.
      io.dac.WriteRawEcho(io.gMeasNr);
      return true;
    }
    const int n = slot[kSlotCount];
    if (slot[kSlotMode] == kModeAlternate) return DecodeHrActAltRecord(io);
    if (slot[kSlotOn] == 0) {
      io.clock.ArmOneSecondCorrection();
      return DecodeHrActRecord(io, slot);
    }
    const bool temperatures = (slot[kSlotMode] & 0x01) != 0, samples = (slot[kSlotMode] & 0x04) != 0;
    if (temperatures && samples) return DecodeHrActFullBlock(io, slot, n);
    if (temperatures) return DecodeHrActTempBlock(io, slot, n);
    if (samples) return DecodeHrActAccBlock(io, slot, n);
    // Read the wrong way, the rest of the memory would turn into nonsense rows.
    io.reader.report.StopEarly(io.reader.gDadLineNr, io.gMeasNr,
                               "interval type " + std::to_string(SlotNr(io)) +
                                   " has secondary measurements of neither temperature nor acceleration");
    return false;
  }

  static int SlotNr(const PassIo& io) { return std::clamp(io.clock.gCurrentSlot, 1, 7); }
  static const TIntervalSlotSettings& Slot(const PassIo& io) {
    return io.intervals.gIntervalSlots[static_cast<size_t>(SlotNr(io) - 1)];
  }

  // The ECG burst before the heart record of the measurement just stepped, when the slot stores
  // bursts and this is not the first measurement; false when the input ended inside it.
  static bool BurstWhenDue(PassIo& io, const TIntervalSlotSettings& slot, bool first) {
    if (first || slot[kSlotSaveBuffer] == 0) return true;
    io.heart->gHrBurstRead = true;
    return io.heart->ecg->WriteEcgBurstBlock(slot[kSlotBigHrBuffer] != 0, io.gMeasNr, io.clock);
  }

  // The heart word through the quality filter: the pass's first heart word starts it.
  G1Heart Heart(PassIo& io, uint16_t word) {
    G1Heart h;
    h.word = word;
    const uint16_t rate = HeartRateOf(word), qi = QualityIndexOf(word);
    h.filtered =
        firstHeart_ ? filter_->First(io.job.isReconvert, rate, qi) : filter_->Other(io.job.isReconvert, rate, qi);
    firstHeart_ = false;
    // The quality list keeps the raw values of every heart word that came with a burst.
    if (io.InRange() && io.heart->gHrBurstRead) io.heart->RqiLine(io.gMeasNr, rate, qi, io.fieldSep);
    return h;
  }

  // The heart record (three values, continuing the echo) of the measurement in hand: its
  // temperature through the temperature step and its heart word through the filter.
  std::optional<std::pair<const TemperatureChannel*, G1Heart>> HeartRecord(PassIo& io) {
    std::vector<uint8_t> rec;
    if (!ActivityG1Measurements::Read(io, rec, 3, true)) return std::nullopt;
    // The temperature count in the low nibble of byte 2, the heart word in its high nibble.
    const auto count = static_cast<uint16_t>(rec[0] + 256 * (rec[2] & 0x0F));
    const auto word = static_cast<uint16_t>(rec[1] + 256 * (rec[2] >> 4));
    const TemperatureChannel& t = ActivityG1Measurements::Temperature(io, count, false);
    return std::pair{&t, Heart(io, word)};
  }

  // A sample (starting the echo), the burst when due and the heart record: a full measurement
  // with its heart word.
  bool SampleAndHeart(PassIo& io, const TIntervalSlotSettings& slot) {
    const bool first = io.gMeasNr == 0;
    std::vector<uint8_t> sample;
    if (!ActivityG1Measurements::Read(io, sample, 6)) return false;
    io.Next(true);
    if (!BurstWhenDue(io, slot, first)) return false;
    const auto heart = HeartRecord(io);
    if (!heart) return false;
    m_.SampleStep(io, G1SampleAt(sample, 0), heart->first, &heart->second);
    io.dac.WriteRawEcho(io.gMeasNr);
    return true;
  }

  bool DecodeHrActRecord(PassIo& io, const TIntervalSlotSettings& slot) { return SampleAndHeart(io, slot); }

  bool DecodeHrActTempBlock(PassIo& io, const TIntervalSlotSettings& slot, int n) {
    std::vector<uint8_t> rec;
    const int pairs = n == 0 ? 1 : std::max(0, (n - 1) / 2);
    for (int k = 0; k < pairs; ++k) {
      if (!ActivityG1Measurements::Read(io, rec, 3, k > 0)) return false;
      m_.TemperatureOnly(io, G1FirstTemperature(rec, 0), false);
      const uint16_t second = G1SecondTemperature(rec, 0);
      if (second == kTemperatureFiller && io.reader.AtEnd()) {
        // The memory's filler: a measurement that was never taken.
        io.Next(true);
        ActivityG1Measurements::Temperature(io, second, true);
        return true;
      }
      m_.TemperatureOnly(io, second, true);
    }
    if (n != 0) {
      io.Next(true);
      if (!BurstWhenDue(io, slot, false)) return false;
      const auto heart = HeartRecord(io);
      if (!heart) return false;
      m_.TemperatureRows(io, *heart->first, &heart->second);
    }
    io.dac.WriteRawEcho(io.gMeasNr);
    return true;
  }

  bool DecodeHrActAccBlock(PassIo& io, const TIntervalSlotSettings& slot, int n) {
    std::vector<uint8_t> rec;
    if (n == 0) {
      if (!ActivityG1Measurements::Read(io, rec, 6)) return false;
      m_.AccelerationOnly(io, G1SampleAt(rec, 0));
      io.dac.WriteRawEcho(io.gMeasNr);
      return true;
    }
    for (int k = 0; k < n - 1; ++k) {
      if (!ActivityG1Measurements::Read(io, rec, 6)) return false;
      m_.AccelerationOnly(io, G1SampleAt(rec, 0));
    }
    io.clock.ArmOneSecondCorrection();
    return SampleAndHeart(io, slot);
  }

  bool DecodeHrActFullBlock(PassIo& io, const TIntervalSlotSettings& slot, int n) {
    std::vector<uint8_t> rec;
    for (int k = 0; k < std::max(0, (n - 1) / 2); ++k) {
      if (!ActivityG1Measurements::Read(io, rec, 15)) return false;
      m_.Full(io, G1SampleAt(rec, 0), G1FirstTemperature(rec, 12), false);
      m_.Full(io, G1SampleAt(rec, 6), G1SecondTemperature(rec, 12), true);
    }
    return SampleAndHeart(io, slot);
  }

  bool DecodeHrActAltRecord(PassIo& io) {
    std::vector<uint8_t> rec;
    if (!ActivityG1Measurements::Read(io, rec, 9)) return false;
    m_.TemperatureOnly(io, G1FirstTemperature(rec, 6), false);
    m_.Full(io, G1SampleAt(rec, 0), G1SecondTemperature(rec, 6), true);
    io.dac.WriteRawEcho(io.gMeasNr);
    return true;
  }

  ActivityG1Measurements m_{true};
  std::optional<TQIFilter> filter_;
  bool firstHeart_ = true;
};

}  // namespace

std::unique_ptr<RecordDecoder> MakeHeartActivityG1Decoder() { return std::make_unique<HeartActivityG1Decoder>(); }

}  // namespace velmora
