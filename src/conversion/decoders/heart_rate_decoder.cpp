// The heart-rate recorders: a temperature and a heart word (heart rate and quality index) in
// every three-value record; temperature-only records of two samples between the primary ones;
// ECG bursts beside the records and continuous ECG blocks. The older firmware of the first
// model (kind 13) reads its bursts after the record, the later ones (kind 14) before it.
#include <initializer_list>
#include <optional>
#include <string>

#include "conversion/decoders/decoder_makers.h"
#include "conversion/decoders/slot_record_fields.h"
#include "conversion/heart_rate_filter.h"
#include "data/data_set.h"

namespace velmora {
namespace {

struct HeartWord {
  uint16_t temperature, word;
  uint16_t heartRate() const { return word & 0x3FF; }
  uint16_t qualityIndex() const { return (word >> 10) & 3; }
};

HeartWord DecodeNormal(const TDadReader& r) {
  const auto& w = r.gRecordWords;
  return {static_cast<uint16_t>(w[1] + 256 * (w[3] & 0x0F)), static_cast<uint16_t>(w[2] + 256 * (w[3] >> 4))};
}

// The two temperature samples of a temperature-only record; the kinds take the nibbles in
// opposite order.
std::pair<uint16_t, uint16_t> DecodeSecondary(const TDadReader& r, bool lowFirst) {
  const auto& w = r.gRecordWords;
  const auto low = static_cast<uint16_t>(w[1] + 256 * (w[3] & 0x0F));
  const auto high = static_cast<uint16_t>(w[2] + 256 * (w[3] >> 4));
  return lowFirst ? std::pair{low, high} : std::pair{high, low};
}

double Cell(std::optional<uint16_t> v) { return v ? static_cast<double>(*v) : kNullValue; }

const TIntervalSlotSettings& CurrentSlot(const PassIo& io) {
  return io.intervals.gIntervalSlots[static_cast<size_t>(std::clamp(io.clock.gCurrentSlot, 1, 7) - 1)];
}

// A temperature-only record: the current slot has primary/secondary on and this is not the
// slot's primary measurement.
bool IsSecondaryRecord(PassIo& io) {
  if (!io.job.recorder.supportsPrimarySecondary || io.gMeasNr == 0) return false;
  const TPrimSecSettings s = PrimSecFromSlot(CurrentSlot(io));
  bool primary = false;
  SelectPrimarySecondaryHeart(s, io.gMeasNr, io.clock.gPrimSecCounter, primary);
  return s.On && !primary;
}

// One measurement's raw counts and values: rows of the model's data sets, lines of the text
// files where the model has none.
void Store(PassIo& io, std::initializer_list<double> dab, std::initializer_list<double> dat,
           std::initializer_list<std::string_view> dabText, std::initializer_list<std::string_view> datText) {
  const TDateTime when = io.clock.gMeasDateTime;
  if (io.rows.Has(ConvFileKind::DAB))
    io.rows.Add(ConvFileKind::DAB, io.gMeasNr, std::span<const double>(dab.begin(), dab.size()), when);
  else
    io.DabLine(dabText);
  if (io.rows.Has(ConvFileKind::DAT))
    io.rows.Add(ConvFileKind::DAT, io.gMeasNr, std::span<const double>(dat.begin(), dat.size()), when);
  else
    io.DatLine(datText);
}

void Statistics(PassIo& io, const TemperatureChannel& t, const HeartWord* heart) {
  TChannelStatistics& stats = io.result.statistics;
  stats.AddChannelStatistic(1, t.raw, t.sample.Display);
  if (!heart) return;
  stats.AddChannelStatistic(2, heart->word, heart->heartRate());
  stats.AddChannelStatistic(3, heart->qualityIndex(), heart->qualityIndex());
}

// One temperature sample of a temperature-only record, its heart-rate cells empty.
void StoreSample(PassIo& io, const TemperatureChannel& t, bool store) {
  if (store) {
    const std::string count = std::to_string(t.raw);
    const std::string value = io.formats.FormatTemperature(t.sample.Display);
    const std::string& null = io.pu.gNullText;
    Store(io, {static_cast<double>(t.raw), kNullValue}, {static_cast<double>(t.sample.Display), kNullValue, kNullValue},
          {count, null}, {value, null});
    Statistics(io, t, nullptr);
  }
}

// A normal record: temperature, raw heart word and the heart rate and QI the filter leaves.
void StoreNormal(PassIo& io, const TemperatureChannel& t, const HeartWord& h, const FilteredHeartRate& f) {
  const std::string null = io.pu.gNullText;
  const auto text = [&](std::optional<uint16_t> v) { return v ? std::to_string(*v) : null; };
  const std::string count = std::to_string(t.raw), word = std::to_string(h.word);
  const std::string value = io.formats.FormatTemperature(t.sample.Display);
  const std::string hr = text(f.heartRate), qi = text(f.qualityIndex);
  Store(io, {static_cast<double>(t.raw), static_cast<double>(h.word)},
        {static_cast<double>(t.sample.Display), Cell(f.heartRate), Cell(f.qualityIndex)}, {count, word},
        {value, hr, qi});
  Statistics(io, t, &h);
}

// The last sample of a record may be the filler of the memory's end.
bool IsEndFiller(PassIo& io, uint16_t sample) { return sample == 0xFFF && io.reader.AtEnd(); }

class HeartOldDecoder : public RecordDecoder {
 public:
  bool PassConvertsTemperature() const override { return false; }

  void Decode(PassIo& io) override {
    TDadReader& r = io.reader;
    const bool secondary = IsSecondaryRecord(io);
    if (!r.ReadRecord3(false)) return;
    TemperatureSteps& steps = io.steps;
    if (secondary) {
      const auto [first, second] = DecodeSecondary(r, true);
      io.Next(true);
      steps.t1.raw = first;
      steps.ConvertTemperature1(io.gMeasNr);
      StoreSample(io, steps.t1, true);
      io.Next(true);
      steps.t2.raw = second;
      steps.ConvertTemperature2(io.gMeasNr);
      if (!IsEndFiller(io, second)) StoreSample(io, steps.t2, true);
      io.RecordLast();
      return;
    }
    io.Next(true);
    const HeartWord h = DecodeNormal(r);
    steps.t1.raw = h.temperature;
    steps.ConvertTemperature1(io.gMeasNr);
    const FilteredHeartRate raw{h.heartRate(), h.qualityIndex()};
    StoreNormal(io, steps.t1, h, raw);
    io.RecordLast();
    // The bursts of this firmware follow their record, from the second measurement on; the
    // record's echo goes out before the burst's frame.
    if (io.gMeasNr > 1 && io.intervals.gIntervalSlots[0][kSlotSaveBuffer] != 0) {
      if (io.InRange()) io.heart->RqiLine(io.gMeasNr, h.heartRate(), h.qualityIndex(), io.fieldSep);
      io.dac.WriteRawEcho(io.gMeasNr);
      io.heart->ecg->WriteEcgBurstBlock(false, io.gMeasNr, io.clock);
    }
  }
};

class HeartDecoder : public RecordDecoder {
 public:
  bool PassConvertsTemperature() const override { return false; }

  void Decode(PassIo& io) override {
    HeartOutputs& heart = *io.heart;
    heart.gHrBurstRead = false;
    TDadReader& r = io.reader;
    TemperatureSteps& steps = io.steps;
    if (io.gMeasNr == 0) {
      if (!r.ReadRecord3(false)) return;
      const HeartWord h = DecodeNormal(r);
      io.Next(true);
      steps.t1.raw = h.temperature;
      steps.ConvertTemperature1(io.gMeasNr);
      filter_.emplace(io.job.heartRateFilter);
      const FilteredHeartRate f = filter_->First(io.job.isReconvert, h.heartRate(), h.qualityIndex());
      if (io.InRange() && r.gRecordHasData) StoreNormal(io, steps.t1, h, f);
      io.RecordLast();
      return;
    }
    // The primary/secondary choice is made before every record, a continuous block's too.
    const bool secondary = IsSecondaryRecord(io);
    const TIntervalSlotSettings& slot = CurrentSlot(io);
    if (slot[kSlotContinuous] != 0) {
      io.Next(true);
      heart.ecg->WriteEcgContinuousBlock(io.gMeasNr, io.clock);
      io.RecordLast();
      return;
    }
    if (!secondary) {
      io.Next(true);
      if (slot[kSlotSaveBuffer] != 0) {
        heart.gHrBurstRead = true;
        if (!heart.ecg->WriteEcgBurstBlock(slot[kSlotBigHrBuffer] != 0, io.gMeasNr, io.clock)) return;
      }
      if (!r.ReadRecord3(false)) return;
      const HeartWord h = DecodeNormal(r);
      steps.t1.raw = h.temperature;
      steps.ConvertTemperature1(io.gMeasNr);
      const FilteredHeartRate f = filter_->Other(io.job.isReconvert, h.heartRate(), h.qualityIndex());
      if (io.InRange() && r.gRecordHasData) {
        if (heart.gHrBurstRead) heart.RqiLine(io.gMeasNr, h.heartRate(), h.qualityIndex(), io.fieldSep);
        StoreNormal(io, steps.t1, h, f);
      }
      io.RecordLast();
      return;
    }
    if (!r.ReadRecord3(false)) return;
    const auto [first, second] = DecodeSecondary(r, false);
    io.Next(true);
    steps.t1.raw = first;
    steps.ConvertTemperature1(io.gMeasNr);
    StoreSample(io, steps.t1, io.InRange() && r.gRecordHasData);
    io.Next(true);
    steps.t2.raw = second;
    steps.ConvertTemperature2(io.gMeasNr);
    StoreSample(io, steps.t2, io.InRange() && r.gRecordHasData && !IsEndFiller(io, second));
    io.RecordLast();
  }

 private:
  std::optional<TQIFilter> filter_;
};

}  // namespace

std::unique_ptr<RecordDecoder> MakeHeartOldDecoder() { return std::make_unique<HeartOldDecoder>(); }
std::unique_ptr<RecordDecoder> MakeHeartDecoder() { return std::make_unique<HeartDecoder>(); }

}  // namespace velmora
