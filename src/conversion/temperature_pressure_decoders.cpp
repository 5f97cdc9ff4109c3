// The record decoders of the temperature and temperature-pressure recorders.
#include <cmath>

#include "conversion/conversion_pass.h"
#include "data/data_set.h"
#include "platform/text_codec.h"

namespace velmora {

namespace {

// The counts of a record of two 12-bit samples: the high count is the first sample.
void SamplePair(const std::array<uint16_t, 22>& w, uint16_t& first, uint16_t& second) {
  // Word 3 carries the top four bits of both samples, its upper nibble for the first and its lower
  // nibble for the second. With words 1, 2 and 3 holding 16, 32 and 0xA5, first is 32 + 256 * 10 =
  // 2592 and second is 16 + 256 * 5 = 1296.
  first = static_cast<uint16_t>(w[2] + 256 * ((w[3] >> 4) & 15));
  second = static_cast<uint16_t>(w[1] + 256 * (w[3] & 15));
}

}  // namespace

// Uses the number and clock texts as they stand at the call, so the decoders advance to a
// measurement before they stamp its lines.
OorLineStamp ConversionPass::Stamp() const { return {gMeasNr, clock_->gDateText, clock_->gTimeText}; }

bool ConversionPass::InRange() const {
  return InUserConvertRange(job_.range, gMeasNr, clock_->gMeasDateTime);
}

// gMeasNr, the joined date-time text and the fields, separated by the field separator.
void ConversionPass::DabLine(std::initializer_list<std::string_view> fields) {
  // The line is built directly in the writer's buffer, and the flush is asked for only after the
  // line end has been added.
  std::string& b = dabText_->buffer();
  b += std::to_string(gMeasNr);
  b += fieldSep_;
  b += clock_->gDateTimeText;
  for (std::string_view f : fields) {
    b += fieldSep_;
    b += f;
  }
  b += "\r\n";
  dabText_->FlushWhenFull();
}

// Same layout as DabLine, but tail follows the last field with no separator added here, so text
// passed in it has to bring its own. An empty tail leaves a plain row.
void ConversionPass::DatLine(std::initializer_list<std::string_view> fields, std::string_view tail) {
  std::string& b = datText_->buffer();
  b += std::to_string(gMeasNr);
  b += fieldSep_;
  b += clock_->gDateTimeText;
  for (std::string_view f : fields) {
    b += fieldSep_;
    b += f;
  }
  b += tail;
  b += "\r\n";
  datText_->FlushWhenFull();
}

// Called once at the end of a record, after its last measurement, so a record of two measurements
// reports the numbers of the second.
void ConversionPass::RecordLast() {
  result_.statistics.lastCountedMeas = clock_->gCountedMeas;
  result_.statistics.lastMeasNr = gMeasNr;
  result_.gMeasConvertedCount = clock_->gCountedMeas;
  result_.gMeasReadCount = gMeasNr;
}

// Callers evaluate this before the range test, so the calculation also runs for measurements that
// are not written. AddDatRow later takes the total and the CO2 from the same pu_, which is why the
// text has to be made before the row.
std::string ConversionPass::PuText(long double pressureBar, long double celsius, bool noCo2) {
  if (!pu_.applies) return {};
  // Slots count from 1 while the interval array counts from 0. The clamp keeps the index within 0
  // to 6: slot 0 reads entry 0 and slot 9 reads entry 6.
  const int slot = std::clamp(clock_->gCurrentSlot, 1, 7);
  return PasteurisationAndCo2(pu_, clock_->gDateText, clock_->gTimeText, noCo2,
                              intervals_.gIntervalSeconds[static_cast<size_t>(slot - 1)], pressureBar, celsius);
}

// The DAT row of a measurement; in the pasteurisation variant followed by the running PU total
// and, without the sub-type, the CO2 (a temperature alone leaves the pressure cell empty).
void ConversionPass::AddDatRow(std::initializer_list<double> values, TDateTime when) {
  // Six cells with no bounds check: without the sub-type the pasteurisation variant appends two
  // cells to a pair, so at most four values may come in then. The callers here pass one or two; a
  // lone 4.5 becomes 4.5, null, PU total, CO2, which keeps the total in the third column as for a
  // pair.
  std::array<double, 6> row{};
  size_t n = 0;
  for (double v : values) row[n++] = v;
  if (pu_.applies) {
    if (!pu_.subTypeActive && n == 1) row[n++] = kNullValue;
    row[n++] = static_cast<double>(pu_.puTotal);
    if (!pu_.subTypeActive) row[n++] = pu_.hasCo2 ? static_cast<double>(pu_.co2) : kNullValue;
  }
  rows_.Add(ConvFileKind::DAT, gMeasNr, std::span<const double>(row.data(), n), when);
}

// One temperature measurement of a temperature-only record: log lines, rows or lines, statistic.
void ConversionPass::WriteTemperature(const TemperatureChannel& ch, std::string_view puText) {
  // The range limits only the output. The statistic at the end also takes in measurements outside
  // it.
  if (InRange()) {
    oorLog_->WriteOorTempLines(Stamp(), ch.dvCode, ch.uvCode, oor_.OOR_Temp.DV.TcSt, oor_.OOR_Temp.UV.Ori, ch.raw,
                               ch.sample.Display);
    const TDateTime when = clock_->gMeasDateTime;
    // Each file kind goes either to the row store or to the text writer, and Has decides this
    // separately for DAB and DAT.
    if (rows_.Has(ConvFileKind::DAB)) {
      const double v[] = {static_cast<double>(ch.raw)};
      rows_.Add(ConvFileKind::DAB, gMeasNr, v, when);
    } else {
      DabLine({std::to_string(ch.raw)});
    }
    if (rows_.Has(ConvFileKind::DAT)) {
      AddDatRow({static_cast<double>(ch.sample.Display)}, when);
    } else {
      DatLine({formats_->FormatTemperature(ch.sample.Display)}, puText);
    }
  }
  result_.statistics.AddChannelStatistic(1, ch.raw, ch.sample.Display);
}

void ConversionPass::DecodeBasicRecord() {
  Next(true);
  WriteTemperature(steps_->t1, PuText(0, steps_->t1.sample.Celsius, true));
  // With this flag the record yields a single measurement, so the second count is neither
  // converted nor numbered.
  if (!job_.recorder.type3Fw30Mode1) {
    Next(true);
    steps_->t2.raw = counts_.TempCount2;
    // Converted after Next so that the second temperature is handled under its own measurement
    // number; t1 arrives here already converted.
    steps_->ConvertTemperature2(gMeasNr);
    WriteTemperature(steps_->t2, PuText(0, steps_->t2.sample.Celsius, true));
  }
  RecordLast();
}

void ConversionPass::DecodeTdEquivalentRecord() {
  Next(true);
  WriteTemperature(steps_->t1, {});
  RecordLast();
}

// The temperature column is kept but left empty, as a null in rows and as underscores in text, so
// that pressure stays in the second column. Files get PressureUnit, while the statistic of channel
// 2 gets PR.
void ConversionPass::WritePressure(uint16_t raw, const TTemperatureCorrectPressure& p, std::string_view puText) {
  if (InRange()) {
    oorLog_->WriteOorPressLines(Stamp(), p.POOR_DV, p.POOR_UV, oor_.OOR_Press.DV.TcSt, oor_.OOR_Press.UV.Ori, p.Ptc,
                                p.PressureUnit);
    const TDateTime when = clock_->gMeasDateTime;
    const double bpd[] = {static_cast<double>(p.Ptc), static_cast<double>(p.PCorDiff)};
    rows_.Add(ConvFileKind::BPD, gMeasNr, bpd, when);
    if (rows_.Has(ConvFileKind::DAB)) {
      const double v[] = {kNullValue, static_cast<double>(raw)};
      rows_.Add(ConvFileKind::DAB, gMeasNr, v, when);
    } else {
      DabLine({std::string_view("____"), std::to_string(raw)});
    }
    if (rows_.Has(ConvFileKind::DAT)) {
      AddDatRow({kNullValue, static_cast<double>(p.PressureUnit)}, when);
    } else {
      DatLine({std::string_view("____"), formats_->FormatPressure(p.PressureUnit)}, puText);
    }
  }
  result_.statistics.AddChannelStatistic(2, raw, p.PR);
}

void ConversionPass::DecodeSubType2Record() {
  const ConversionSettings& s = ctx_.settings;
  // No temperature is measured in this record, so the correction starts from a fixed one: the
  // user's reference if only that is to be used, otherwise the temperature of the pressure
  // calibration.
  const long double tcPc = s.gTempCorPonly ? s.gJustPTref : ctx_.cal.gPressCalTemp;
  for (uint16_t count : {counts_.PressCount, counts_.PressCount2}) {
    const long double ref = GetTemperatureReference(ctx_, tcPc, gMeasNr, s.gUseFreeze);
    const TTemperatureCorrectPressure p =
        TemperatureCorrectPressure(ctx_, count, ctx_.cal.gPressCalTemp, ref, false, ctx_.cal.gCalTempRef,
                                   ctx_.cal.gCalPres, job_.isReconvert, job_.offsetAdjustPress, oor_.OOR_Press);
    Next(true);
    if (InRange()) {
      oorLog_->WriteOorPressLines(Stamp(), p.POOR_DV, p.POOR_UV, oor_.OOR_Press.DV.TcSt, oor_.OOR_Press.UV.Ori, p.Ptc,
                                  p.PressureUnit);
      const double bpd[] = {static_cast<double>(p.Ptc), static_cast<double>(p.PCorDiff)};
      rows_.Add(ConvFileKind::BPD, gMeasNr, bpd, clock_->gMeasDateTime);
      // Pressure is the only channel here, so the lines have no placeholder for temperature and
      // the statistic goes to channel 1, unlike in WritePressure.
      DabLine({std::to_string(count)});
      DatLine({formats_->FormatPressure(p.PressureUnit)});
    }
    result_.statistics.AddChannelStatistic(1, count, p.PR);
  }
  RecordLast();
}

void ConversionPass::DecodeLoadCellRecord() {
  // The load counts are not assembled by the worker: the high count is the first measurement.
  uint16_t first = 0, second = 0;
  SamplePair(reader_->gRecordWords, first, second);
  for (uint16_t count : {first, second}) {
    Next(true);
    long double load = CalibrationPolynomial(ctx_.cal.gCalLoadCell, 1, count);
    // The offset is in kilograms and must come off before the unit change. A load of 10 with an
    // offset of 0.5 gives 9.5 kg, or about 20.94 lb; subtracting after the change would give about
    // 21.55.
    if (job_.offsetAdjustLoadCell) load -= job_.gOffsetLC.FValue;
    if (job_.gUnitsLC.FType == ePound) load = KilogramsToPounds(load);
    if (InRange()) {
      const TDateTime when = clock_->gMeasDateTime;
      const double raw[] = {static_cast<double>(count)};
      const double value[] = {static_cast<double>(load)};
      rows_.Add(ConvFileKind::DAB, gMeasNr, raw, when);
      rows_.Add(ConvFileKind::DAT, gMeasNr, value, when);
    }
    result_.statistics.AddChannelStatistic(1, count, load);
  }
  dac_->FinishDacFirstBlock();
  RecordLast();
}

// Three records: temperatures, pressures and inner temperatures of two compensated samples.
// The worker writes the echo of all three after the decoder, once.
void ConversionPass::DecodeTiCorrectedRecord() {
  TiCorrectedChannel first, second;
  // All three reads must succeed before anything is converted; a failed one drops both samples.
  // The counts are unpacked after each read because the next record arrives in the same
  // gRecordWords.
  if (!reader_->ReadRecord3(false)) return;
  SamplePair(reader_->gRecordWords, first.rawT, second.rawT);
  dac_->FinishDacFirstBlock();
  if (!reader_->ReadRecord3(true)) return;
  SamplePair(reader_->gRecordWords, first.rawP, second.rawP);
  dac_->FinishDacFirstBlock();
  if (!reader_->ReadRecord3(true)) return;
  SamplePair(reader_->gRecordWords, first.rawTi, second.rawTi);
  const TiCorrectedStore::SampleOptions options{job_.linearCorrectionTi, job_.offsetAdjustTi, job_.offsetAdjustPress,
                                                job_.offsetAdjustTemp, job_.isReconvert};
  tiStore_->ConvertTiCorrectedRecord(ctx_, gMeasNr, first, second, options);
  // The collected text is UTF-8 and the file is Windows-1252. Clearing the buffer after the write
  // keeps the next record from writing it again.
  if (!btdBuffer_.empty()) {
    btdText_->Write(platform::Utf8ToCp1252(btdBuffer_));
    btdBuffer_.clear();
  }
}

// The first of three records (two temperatures) is read and its first temperature converted
// by the worker; the decoder reads the pressures and the inner temperatures. Each pressure is
// corrected with the inner temperature of its sample.
void ConversionPass::DecodeTiVersion1Record() {
  dac_->FinishDacFirstBlock();
  if (!reader_->ReadRecord3(true)) return;
  uint16_t p1 = 0, p2 = 0, ti1 = 0, ti2 = 0;
  SamplePair(reader_->gRecordWords, p1, p2);
  dac_->FinishDacFirstBlock();
  if (!reader_->ReadRecord3(true)) return;
  SamplePair(reader_->gRecordWords, ti1, ti2);
  // The second temperature is converted only once both further records have been read, so a failed
  // read leaves it unconverted and stores neither sample.
  steps_->t2.raw = counts_.TempCount2;
  steps_->ConvertTemperature2(gMeasNr);
  StoreTiVersion1Sample(steps_->t1, steps_->gTempDvOor1, p1, ti1, false);
  StoreTiVersion1Sample(steps_->t2, steps_->gTempDvOor2, p2, ti2, true);
}

void ConversionPass::StoreTiVersion1Sample(const TemperatureChannel& t, bool tempDvOor, uint16_t rawP, uint16_t rawTi,
                                           bool second) {
  const ConversionSettings& s = ctx_.settings;
  TiCorrectedChannel ch;
  ch.rawT = t.raw;
  ch.rawP = rawP;
  ch.rawTi = rawTi;
  ch.temperatureDvCode = t.dvCode;
  TTiCorrectedSample& sample = ch.sample;
  const bool useReference = job_.isReconvert && ctx_.recorder.HasPressureChannel && s.gPressTcorOn;
  // Must run before the pressure correction, because it fills TiReference, from which the
  // temperature for that correction is taken.
  sample.TiDisplay = InnerTemperatureFromCounts(ctx_, rawTi, ctx_.cal.gCalTi, job_.linearCorrectionTi,
                                                job_.offsetAdjustTi, useReference, oor_.OOR_Ti, sample.TiDvCode,
                                                sample.TiUvCode, sample.TiReference);
  const long double ref = GetTemperatureReference(ctx_, sample.TiReference, gMeasNr, s.gUseFreeze);
  sample.Pressure = TemperatureCorrectPressure(ctx_, rawP, ctx_.cal.gPressCalTemp, ref, tempDvOor, ctx_.cal.gCalTempRef,
                                               ctx_.cal.gCalPres, job_.isReconvert, job_.offsetAdjustPress,
                                               oor_.OOR_Press);
  // The outer temperature was converted before this call and is only copied, so it is not tested
  // against its limits a second time here.
  sample.TemperatureDisplay = t.sample.Display;
  sample.TemperatureCelsius = t.sample.Celsius;
  sample.TemperatureUvCode = t.uvCode;
  if (second)
    tiStore_->StoreTiCorrectedSample2(gMeasNr, ch, true, false);
  else
    tiStore_->StoreTiCorrectedSample1(gMeasNr, ch, true, false);
}

// Temperature and pressure records of the default kind, with the burst cursor.
void ConversionPass::DecodeDefaultRecord() {
  // The single-channel layouts are taken only between bursts; a burst that has begun is finished
  // record by record on the path below.
  if (primSec_.firstChannelOnly && !inBurst_) return WriteDefaultTwoTemperatures();
  if (primSec_.secondChannelOnly && !inBurst_) return WriteDefaultTwoPressures();
  const int slot = std::clamp(clock_->gCurrentSlot, 1, 7);
  const TIntervalSlotSettings& settings = intervals_.gIntervalSlots[static_cast<size_t>(slot - 1)];
  int msOffset = 0;
  // Each call handles one record, so inBurst_ and burstPosition_ carry the burst from call to
  // call. A burst cannot start while gMeasNr is still 0.
  if (inBurst_ || (settings[6] != 0 && gMeasNr > 0)) {
    inBurst_ = true;
    // Only the first member moves the clock. The later ones advance the counters by hand and keep
    // its time, so they differ by the millisecond offset alone. The option is also read just once
    // and holds until the burst ends.
    if (burstPosition_ > 0) {
      ++gMeasNr;
      ++clock_->gCountedMeas;
    } else {
      burstOption_ = settings[7];
      clock_->NextMeasurement(gMeasNr, true, false);
    }
    const std::vector<uint8_t>& counts = job_.recorder.burstCounts;
    // An option beyond the table gives 0, which the next step raises to 1.
    burstCount_ = static_cast<size_t>(burstOption_) < counts.size() ? counts[static_cast<size_t>(burstOption_)] : 0;
    // A burst of no measurements is taken as one: no division by zero.
    if (burstCount_ < 1) burstCount_ = 1;
    // Spreads the members evenly over one second, rounded to the nearest millisecond: with three
    // members the offsets are 0, 333 and 667. The position stays below the count, and the count is
    // at most 255, so the result stays below 1000 and fits three digits.
    msOffset = static_cast<int>(std::trunc(burstPosition_ * 1000.0L / burstCount_ + 0.5L));
    rowTime_ = clock_->gTimeText;
    rowTime_ += job_.choices.decimalPoint == 1 ? '.' : ',';
    const char digits[3] = {static_cast<char>('0' + msOffset / 100), static_cast<char>('0' + msOffset / 10 % 10),
                            static_cast<char>('0' + msOffset % 10)};
    rowTime_.append(digits, 3);
    // With a count of 4, the offsets 0, 250, 500 and 750 are used and the fourth call resets the
    // cursor. A count of 1 starts and ends the burst in the same call.
    if (++burstPosition_ >= burstCount_) {
      inBurst_ = false;
      burstPosition_ = 0;
    }
  } else {
    clock_->NextMeasurement(gMeasNr, true, false);
    rowTime_ = clock_->gTimeText;
    inBurst_ = false;
    burstPosition_ = 0;
  }
  WriteDefaultTpRows(rowTime_, msOffset);
}

void ConversionPass::WriteDefaultTpRows(std::string_view rowTime, int msOffset) {
  const ConversionSettings& s = ctx_.settings;
  const TemperatureChannel& t = steps_->t1;
  const uint16_t pressCount = counts_.DefaultPressCount;
  const long double ref = GetTemperatureReference(ctx_, t.sample.Reference, gMeasNr, s.gUseFreeze);
  const TTemperatureCorrectPressure p =
      TemperatureCorrectPressure(ctx_, pressCount, ctx_.cal.gPressCalTemp, ref, steps_->gTempDvOor1,
                                 ctx_.cal.gCalTempRef, ctx_.cal.gCalPres, job_.isReconvert, job_.offsetAdjustPress,
                                 oor_.OOR_Press);
  // PECo2 is passed because it is in bar, whereas PressureUnit is already in the output unit.
  const std::string pu = PuText(p.PECo2, t.sample.Celsius);
  if (reader_->gRecordHasData && InRange()) {
    const OorLineStamp stamp = Stamp();
    oorLog_->WriteOorTempLines(stamp, t.dvCode, t.uvCode, oor_.OOR_Temp.DV.TcSt, oor_.OOR_Temp.UV.Ori, t.raw,
                               t.sample.Display);
    oorLog_->WriteOorPressLines(stamp, p.POOR_DV, p.POOR_UV, oor_.OOR_Press.DV.TcSt, oor_.OOR_Press.UV.Ori, p.Ptc,
                                p.PressureUnit);
    const TDateTime plain = clock_->gMeasDateTime;
    const double bpd[] = {static_cast<double>(p.Ptc), static_cast<double>(p.PCorDiff)};
    // The BPD row keeps the clock's plain time; the DAB and DAT rows below carry the burst offset.
    rows_.Add(ConvFileKind::BPD, gMeasNr, bpd, plain);
    // The row's joined text carries the burst time.
    std::string& joined = clock_->gDateTimeText;
    // This overwrites the clock's own joined text, since DabLine and DatLine read the time from
    // there. It has to happen before either is called.
    joined = clock_->gDateText;
    joined += job_.clock.text.separateColumns ? job_.clock.text.fieldSeparator : ' ';
    joined += rowTime;
    // Date-times count in days and a day has 86,400,000 ms, so an offset of 250 ms adds about
    // 0.0000029.
    const TDateTime when = plain + msOffset / 86400000.0;
    if (rows_.Has(ConvFileKind::DAB)) {
      const double v[] = {static_cast<double>(t.raw), static_cast<double>(pressCount)};
      rows_.Add(ConvFileKind::DAB, gMeasNr, v, when);
    } else {
      DabLine({std::to_string(t.raw), std::to_string(pressCount)});
    }
    if (rows_.Has(ConvFileKind::DAT)) {
      AddDatRow({static_cast<double>(t.sample.Display), static_cast<double>(p.PressureUnit)}, when);
    } else {
      DatLine({formats_->FormatTemperature(t.sample.Display), formats_->FormatPressure(p.PressureUnit)}, pu);
    }
    // On this path the statistics count only records that have data and lie in the user's range,
    // unlike in WriteTemperature and WritePressure.
    result_.statistics.AddChannelStatistic(1, t.raw, t.sample.Display);
    result_.statistics.AddChannelStatistic(2, pressCount, p.PR);
  }
  RecordLast();
  clock_->gPrimSecCounter = 0;
}

// Needs the slot flag saved at the first measurement, as well as the current one. A change at the
// first puts both measurements in the new slot, so they are counted together as 2; a change at the
// second adds nothing.
void ConversionPass::CountSecondMeasurement(bool changedAtFirst) {
  if (changedAtFirst) {
    clock_->gSlotMeasCount = 2;
    clock_->gPrimSecCounter += 2;
  } else if (!clock_->gSlotChanged) {
    ++clock_->gPrimSecCounter;
  }
}

void ConversionPass::WriteDefaultTwoTemperatures() {
  // The temperature-only record holds the first measurement in its second count.
  steps_->t1.raw = counts_.TempCount;
  Next(true);
  // Saved now because the second Next can change the flag. Without a change the counter rises by 1
  // here and by 1 in CountSecondMeasurement; with a change here it rises by 2 there.
  const bool changed = clock_->gSlotChanged;
  if (!changed) ++clock_->gPrimSecCounter;
  WriteTemperature(steps_->t1, PuText(0, steps_->t1.sample.Celsius, true));
  Next(true);
  steps_->t2.raw = counts_.TempCount2;
  steps_->ConvertTemperature2(gMeasNr);
  CountSecondMeasurement(changed);
  WriteTemperature(steps_->t2, PuText(0, steps_->t2.sample.Celsius, true));
  RecordLast();
}

void ConversionPass::WriteDefaultTwoPressures() {
  const ConversionSettings& s = ctx_.settings;
  bool changed = false;
  int i = 0;
  for (uint16_t count : {counts_.PressCount, counts_.PressCount2}) {
    Next(true);
    if (i == 0) changed = clock_->gSlotChanged;
    else CountSecondMeasurement(changed);
    // Both pressures are corrected from the same t1 reference, since this record brings no
    // temperature of its own; the PU text likewise uses t1 for both.
    const long double ref = GetTemperatureReference(ctx_, steps_->t1.sample.Reference, gMeasNr, s.gUseFreeze);
    const TTemperatureCorrectPressure p =
        TemperatureCorrectPressure(ctx_, count, ctx_.cal.gPressCalTemp, ref, steps_->gTempDvOor1,
                                   ctx_.cal.gCalTempRef, ctx_.cal.gCalPres, job_.isReconvert,
                                   job_.offsetAdjustPress, oor_.OOR_Press);
    WritePressure(count, p, PuText(p.PECo2, steps_->t1.sample.Celsius));
    ++i;
  }
  RecordLast();
}

}  // namespace velmora
