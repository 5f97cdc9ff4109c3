/*
 * Turns the stored records of the activity recorders into data set rows. A decode method reads its
 * bytes, steps the measurement with Next, converts the temperature, then the activity block and
 * samples if there are any, and writes rows only when the measurement is in range. The temperature
 * step leaves its result in the shared io_.steps.t1, which the out-of-range log and the statistics
 * read afterwards, so no other conversion may come between. Samples pass through tilt_ in stored
 * order, because it carries state from one to the next.
 */
#include "conversion/decoders/activity_g2_decoding.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/conversion_model_rows.h"
#include "data/data_set.h"

namespace velmora {
namespace {

double ValueOrNull(const std::optional<uint16_t>& v) { return v ? static_cast<double>(*v) : kNullValue; }

}  // namespace

bool ActivityG2Decoding::Read(std::span<uint8_t> buffer) {
  TDadReader& r = io_.reader;
  r.gRecordCorrupt = false;
  return r.ReadDadBytes(buffer, false) == static_cast<int>(buffer.size());
}

// With gConvOption off every record counts as data, even one of 0xFF bytes only.
bool ActivityG2Decoding::HasData(std::span<const uint8_t> record) const {
  return !io_.reader.gConvOption || !IsEmptyRecord(record);
}

uint8_t ActivityG2Decoding::ActivityRegister() const {
  const ConversionRecorder& rec = io_.job.recorder;
  const std::vector<uint8_t>& image = io_.job.calibrationImageSelector == 1   ? rec.rid
                                      : io_.job.calibrationImageSelector == 2 ? rec.rbd
                                                                              : rec.mid;
  // Slots 1 to 7 have their registers at bytes 171 to 177, so slot 3 reads byte 173. An image that
  // is too short gives 0, which means no stored burst and the first entry of the burst list.
  const std::size_t index = static_cast<std::size_t>(170 + std::clamp(io_.clock.gCurrentSlot, 1, 7));
  return index < image.size() ? image[index] : 0;
}

uint16_t ActivityG2Decoding::IntervalBurstSize() const {
  return BurstSizeOf(ActivityRegister(), io_.job.recorder.burstCounts);
}

bool ActivityG2Decoding::YFirst() const {
  const ConversionRecorder& rec = io_.job.recorder;
  return StoresYBeforeX(rec.typeNr, rec.recVersion);
}

TDateTime ActivityG2Decoding::SampleTime(int offsetMs) const {
  // The samples lie within the minute that starts at the measurement's hour and minute.
  const TDateTime t = io_.clock.gMeasDateTime;
  const double day = std::floor(t);
  // Rounding to whole milliseconds first keeps a time stored a hair below a minute from falling
  // into the minute before. The integer division then drops the seconds: 10:15:30 is 36930000 ms,
  // becomes 36900000, and an offset of 15000 gives 10:15:15.
  const auto msOfDay = static_cast<int64_t>(std::llround((t - day) * kMsPerDay));
  return day + static_cast<double>(msOfDay / 60000 * 60000 + offsetMs) / kMsPerDay;
}

std::string ActivityG2Decoding::SampleTimeText(int k, int n, bool firstRecord) const {
  const int ms = SampleOffsetMs(k, n, firstRecord);
  // The first six characters are kept as hour, minute and separators, and the sample's seconds
  // follow. With 64 samples, k = 3 lies at 937 × 3 = 2811 ms, which gives 02 and the fraction 811.
  std::string text = io_.clock.gDateText + " " + io_.clock.gTimeText.substr(0, 6) + TwoDigitText(ms / 1000);
  if (!firstRecord && n > 60) {
    char fraction[8];
    std::snprintf(fraction, sizeof fraction, "%c%03d", io_.job.choices.decimalPoint == 1 ? '.' : ',', ms % 1000);
    text += fraction;
  }
  return text;
}

ActivityG2Decoding::Measurement ActivityG2Decoding::Temperature(uint16_t t) {
  TemperatureSteps& steps = io_.steps;
  steps.t1.raw = t;
  steps.ConvertTemperature1(io_.gMeasNr);
  Measurement m;
  m.t = steps.t1.raw;
  m.temp = static_cast<double>(steps.t1.sample.Display);
  return m;
}

// Needs a filter, so only the heart-rate kind may come here. The filter also sees records outside
// the range, because the decode methods run this before the range test. A word of 0x848 splits
// into rate 72 and quality index 2.
void ActivityG2Decoding::Heart(Measurement& m, uint16_t word) {
  HeartValues h;
  h.word = word;
  h.filtered = heartFilter_->Other(io_.job.isReconvert, HeartRateOf(word), QualityIndexOf(word));
  m.heart = h;
}

void ActivityG2Decoding::Activity(Measurement& m, const ActivityBlock& block) {
  m.activity = block;
  // Only var decides the category, so the correction of avgEA and maxEA cannot change it.
  m.category = ActivityCategoryOf(io_.job.activityLevels, static_cast<double>(block.var));
}

void ActivityG2Decoding::TemperatureOorAndStatistics(const Measurement& m) {
  const TemperatureChannel& t = io_.steps.t1;
  io_.oorLog.WriteOorTempLines(io_.Stamp(), t.dvCode, t.uvCode, io_.oor.OOR_Temp.DV.TcSt, io_.oor.OOR_Temp.UV.Ori,
                               t.raw, t.sample.Display);
  io_.result.statistics.AddChannelStatistic(1, m.t, t.sample.Display);
}

void ActivityG2Decoding::AddMeasurementRows(const Measurement& m, bool actRow) {
  const TDateTime when = io_.clock.gMeasDateTime;
  std::vector<double> dab{static_cast<double>(m.t)};
  std::vector<double> dat{m.temp};
  std::vector<double> act{m.temp};
  if (m.activity) {
    const ActivityBlock& b = *m.activity;
    dab.insert(dab.end(),
               {static_cast<double>(TruncatedSingle(b.var)), double(b.minEA), double(b.maxEA), double(b.avgEA),
                static_cast<double>(TruncatedSingle(b.skew)), static_cast<double>(TruncatedSingle(b.kurt))});
    dat.insert(dat.end(), {static_cast<double>(b.var), static_cast<double>(m.category), double(b.minEA),
                           double(b.maxEA), double(b.avgEA), static_cast<double>(b.skew), static_cast<double>(b.kurt)});
    act.insert(act.end(), {static_cast<double>(b.var), static_cast<double>(m.category)});
  }
  if (isHeartKind()) {
    // Seven values and three sample axes make ten DAB columns, and DAT has eight, so padding to
    // these widths puts the heart cells in the same columns as in rows with samples.
    dab.resize(10, kNullValue);
    dat.resize(8, kNullValue);
    dab.push_back(m.heart ? double(m.heart->word) : kNullValue);
    dat.push_back(m.heart ? ValueOrNull(m.heart->filtered.heartRate) : kNullValue);
    dat.push_back(m.heart ? ValueOrNull(m.heart->filtered.qualityIndex) : kNullValue);
  }
  io_.rows.Add(ConvFileKind::DAB, io_.gMeasNr, dab, when);
  io_.rows.Add(ConvFileKind::DAT, io_.gMeasNr, dat, when);
  if (actRow) io_.rows.Add(ConvFileKind::ACT, io_.gMeasNr, act, when);
}

void ActivityG2Decoding::AddFirstSampleRows(const Measurement& m, const AxisCounts& s, const SampleRows& r) {
  const TDateTime when = io_.clock.gMeasDateTime;
  const ActivityBlock b = m.activity.value_or(ActivityBlock{});
  std::vector<double> dab{static_cast<double>(m.t),
                          static_cast<double>(TruncatedSingle(b.var)),
                          double(b.minEA),
                          double(b.maxEA),
                          double(b.avgEA),
                          static_cast<double>(TruncatedSingle(b.skew)),
                          static_cast<double>(TruncatedSingle(b.kurt)),
                          double(s.x),
                          double(s.y),
                          double(s.z)};
  std::vector<double> dat{
      m.temp,          static_cast<double>(b.var),  static_cast<double>(m.category), double(b.minEA), double(b.maxEA),
      double(b.avgEA), static_cast<double>(b.skew), static_cast<double>(b.kurt)};
  if (isHeartKind()) {
    dab.push_back(m.heart ? double(m.heart->word) : kNullValue);
    dat.push_back(m.heart ? ValueOrNull(m.heart->filtered.heartRate) : kNullValue);
    dat.push_back(m.heart ? ValueOrNull(m.heart->filtered.qualityIndex) : kNullValue);
  }
  io_.rows.Add(ConvFileKind::DAB, io_.gMeasNr, dab, when);
  io_.rows.Add(ConvFileKind::DAT, io_.gMeasNr, dat, when);
  io_.rows.Add(ConvFileKind::TNR, io_.gMeasNr, r.tnr, when);
  io_.rows.Add(ConvFileKind::ACC, io_.gMeasNr, r.acc, when);
  std::vector<double> act{m.temp, static_cast<double>(b.var), static_cast<double>(m.category)};
  act.insert(act.end(), r.actTilt.begin(), r.actTilt.end());
  io_.rows.Add(ConvFileKind::ACT, io_.gMeasNr, act, when);
}

// A further sample shares the measurement number of sample 0 and differs by its time. It gets no
// DAT row, as that set holds no sample values.
void ActivityG2Decoding::AddFurtherSampleRows(const AxisCounts& s, const SampleRows& r, TDateTime when) {
  std::vector<double> dab(7, kNullValue);
  dab.insert(dab.end(), {double(s.x), double(s.y), double(s.z)});
  if (isHeartKind()) dab.push_back(kNullValue);
  io_.rows.Add(ConvFileKind::DAB, io_.gMeasNr, dab, when);
  io_.rows.Add(ConvFileKind::TNR, io_.gMeasNr, r.tnr, when);
  io_.rows.Add(ConvFileKind::ACC, io_.gMeasNr, r.acc, when);
  std::vector<double> act(3, kNullValue);
  act.insert(act.end(), r.actTilt.begin(), r.actTilt.end());
  io_.rows.Add(ConvFileKind::ACT, io_.gMeasNr, act, when);
}

// Converts the samples even when no rows are wanted, since the tilt step's state has to advance
// over each of them. The record must hold 6 × n bytes of samples; with n = 1 nothing is left to
// do.
void ActivityG2Decoding::FurtherSamples(std::span<const uint8_t> record, int n, bool firstRecord, bool rows) {
  for (int k = 1; k < n; ++k) {
    const int offsetMs = SampleOffsetMs(k, n, firstRecord);
    const AxisCounts s = SampleAt(record, static_cast<std::size_t>(6 * k), YFirst());
    const SampleRows r = ConvertActivitySample(io_, tilt_, s, SampleTimeText(k, n, firstRecord));
    if (rows) AddFurtherSampleRows(s, r, SampleTime(offsetMs));
  }
}

bool ActivityG2Decoding::DecodeActivityFirstRecord() {
  // Four samples fill bytes 0 to 23, the 18-byte activity block 24 to 41, and the temperature 42
  // and 43.
  std::vector<uint8_t> rec(44);
  if (!Read(rec)) return false;
  io_.Next(true);
  const uint16_t t = static_cast<uint16_t>(rec[42] + 256 * rec[43]);
  // An erased temperature word reads 65535, far above the 12-bit maximum of 4095, and so marks the
  // record as empty even when other bytes are not 0xFF.
  const bool hasData = HasData(rec) && (!io_.reader.gConvOption || t <= 4095);
  Measurement m = Temperature(t);
  // The first record is never corrected: its summary covers no complete burst.
  Activity(m, ActivityBlockAt(rec, 24));
  const AxisCounts s0 = SampleAt(rec, 0, YFirst());
  const SampleRows r0 = Tilt(s0);
  const bool rows = io_.InRange() && hasData;
  if (rows) {
    TemperatureOorAndStatistics(m);
    AddFirstSampleRows(m, s0, r0);
  }
  FurtherSamples(rec, 4, true, rows);
  return true;
}

bool ActivityG2Decoding::DecodeActivityRecord(bool heartInRecord) {
  const std::size_t length = heartInRecord ? 21 : 20;
  std::vector<uint8_t> rec(length);
  if (!Read(rec)) return false;
  io_.Next(true);
  Measurement m;
  bool hasData = HasData(rec);
  if (heartInRecord) {
    // The last byte lends its low half to the temperature and its high half to the heart word:
    // 0x34, 0x48, 0x82 give 0x234 = 564 and 0x848. Twelve bits cannot exceed 4095, so this branch
    // needs no erased-temperature test.
    const uint16_t t = static_cast<uint16_t>(rec[18] + 256 * (rec[20] & 0x0F));
    const uint16_t word = static_cast<uint16_t>(rec[19] + 256 * (rec[20] >> 4));
    // Replaces the whole measurement, so the heart values must be added afterwards.
    m = Temperature(t);
    Heart(m, word);
  } else {
    const uint16_t t = static_cast<uint16_t>(rec[18] + 256 * rec[19]);
    // An erased temperature marks an empty record under the empty-record test.
    if (hasData && io_.reader.gConvOption) hasData = t <= 4095;
    m = Temperature(t);
  }
  ActivityBlock block = ActivityBlockAt(rec, 0);
  CorrectAverageAndMaximum(block, IntervalBurstSize(), io_.job.gActivityFlag);
  Activity(m, block);
  if (io_.InRange() && hasData) {
    TemperatureOorAndStatistics(m);
    AddMeasurementRows(m, true);
  }
  return true;
}

bool ActivityG2Decoding::DecodeActivityBufferRecord(bool heartInRecord) {
  // Taken once, before Next steps the clock, so that the length, sample offsets, correction and
  // sample times all rest on the same size.
  const int n = IntervalBurstSize();
  // Without a burst size the record holds no samples: it is an activity record.
  if (n == 0) return DecodeActivityRecord(heartInRecord);
  const std::size_t tail = heartInRecord ? 21 : 20;
  // With 32 samples and no heart word this is 192 + 20 = 212 bytes. The temperature sits at the
  // very end, so it is addressed from the length.
  const std::size_t length = static_cast<std::size_t>(6 * n) + tail;
  std::vector<uint8_t> rec(length);
  if (!Read(rec)) return false;
  io_.Next(true);
  Measurement m;
  bool hasData = HasData(rec);
  if (heartInRecord) {
    const uint16_t t = static_cast<uint16_t>(rec[length - 3] + 256 * (rec[length - 1] & 0x0F));
    const uint16_t word = static_cast<uint16_t>(rec[length - 2] + 256 * (rec[length - 1] >> 4));
    m = Temperature(t);
    Heart(m, word);
  } else {
    const uint16_t t = static_cast<uint16_t>(rec[length - 2] + 256 * rec[length - 1]);
    if (hasData && io_.reader.gConvOption) hasData = t <= 4095;
    m = Temperature(t);
  }
  const AxisCounts s0 = SampleAt(rec, 0, YFirst());
  const SampleRows r0 = Tilt(s0);
  ActivityBlock block = ActivityBlockAt(rec, static_cast<std::size_t>(6 * n));
  CorrectAverageAndMaximum(block, static_cast<uint16_t>(n), io_.job.gActivityFlag);
  Activity(m, block);
  const bool rows = io_.InRange() && hasData;
  if (rows) {
    TemperatureOorAndStatistics(m);
    AddFirstSampleRows(m, s0, r0);
  }
  FurtherSamples(rec, n, false, rows);
  return true;
}

// The record holds a temperature only, so its rows have empty or absent activity and heart cells.
bool ActivityG2Decoding::DecodeActivitySecondaryRecord() {
  std::vector<uint8_t> rec(2);
  if (!Read(rec)) return false;
  io_.Next(true);
  const Measurement m = Temperature(static_cast<uint16_t>(rec[0] + 256 * rec[1]));
  if (io_.InRange()) {
    TemperatureOorAndStatistics(m);
    AddMeasurementRows(m, true);
  }
  return true;
}

}  // namespace velmora
