/*
 * Converts a GPS recorder's raw data into its data, raw-value, position and out-of-range files by
 * replaying the measurement sequence, since the plan and the records read so far decide what the
 * next bytes are. Run calibrates, opens the files and writes the headers; MainLoop converts the
 * first measurement and repeats Pass until the data end or the last wanted number is reached. Pass
 * reads GPS records and measurements in the order of the current step, and ConvertTd turns each
 * measurement into output lines. Step, counters, flags and clock are shared by these methods, so
 * one read too many or too few misplaces what follows.
 */
#include "conversion/gps/gps_converter.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <optional>
#include <utility>

#include "conversion/calibration_polynomial.h"
#include "conversion/calibration_ranges.h"
#include "conversion/gps/gps_calibration.h"
#include "conversion/gps/gps_clock.h"
#include "conversion/gps/gps_plan.h"
#include "conversion/gps/gps_raw_stream.h"
#include "conversion/gps/gps_record.h"
#include "conversion/oor_log.h"
#include "conversion/temperature_pressure.h"
#include "conversion/units.h"
#include "conversion/value_format.h"
#include "core/date_time_text.h"
#include "core/message_box.h"
#include "core/model_table.h"
#include "core/number_text.h"
#include "core/per_model_tables.h"
#include "core/range_loaders.h"
#include "platform/text_codec.h"

namespace velmora {
namespace {

// Calibration constants the check refused; its boxes have told the user.
struct ConstantsRejected {
  std::string caption, text;
};

// Expects one decimal number per line. Blank lines give no byte but still count, so
// firstCorruptLine is the line number in the file itself. Both "256" and "12x" become 255 and are
// counted as corrupt, which keeps the bytes behind them in place. A file that cannot be opened
// gives no bytes.
std::vector<uint8_t> ReadRawBytes(const std::filesystem::path& path, RawReadReport& report) {
  std::vector<uint8_t> bytes;
  std::ifstream in(path, std::ios::binary);
  int64_t lineNr = 0;
  for (std::string line; std::getline(in, line);) {
    ++lineNr;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (line.empty()) continue;
    int value = -1;
    const auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), value);
    if (ec != std::errc{} || end != line.data() + line.size() || value < 0 || value > 255) {
      // A value that is no byte reads as erased memory; the report tells where.
      if (report.corruptValues++ == 0) report.firstCorruptLine = lineNr;
      value = 255;
    }
    bytes.push_back(static_cast<uint8_t>(value));
  }
  return bytes;
}

// A reconversion by the user's new measurement-sequence definition takes its plan from it.
GpsPlan PlanOf(const ConversionJob& job) {
  if (job.isReconvert && !job.gConvNewData && job.gpsDefinition)
    return GpsPlanFromDefinition(job.recorder.mid, *job.gpsDefinition);
  return GpsPlanFromImage(job.recorder.mid);
}

class GpsConversion {
 public:
  GpsConversion(const ConversionJob& job, ConversionResult& result, OutputFileSet& files)
      : job_(job), result_(result), files_(files), plan_(PlanOf(job)) {}

  void Run();

 private:
  struct Td {
    std::array<uint8_t, 3> b{};
  };

  // Registers are numbered from 1, so register 60 is mid[59]; one outside the image reads as 0.
  uint8_t Reg(int r) const {
    const auto& mid = job_.recorder.mid;
    return r >= 1 && static_cast<size_t>(r) <= mid.size() ? mid[static_cast<size_t>(r - 1)] : 0;
  }
  // Types are numbered from 1 as well. SetType lets only 1 to 7 into type_, which is what keeps
  // this index valid.
  const GpsIntervalType& Type() const { return plan_.types[static_cast<size_t>(type_ - 1)]; }

  void Calibrate();
  void OpenFiles(const std::filesystem::path& input);
  void WriteHeaders();
  void MainLoop();
  void Pass();
  void ReadRecord();
  void ConvertTd(const Td& td, long long firstDelay = 0, bool thirty = false);
  Td ReadTd() { return {raw_->ReadTriple()}; }
  void LowGainAdjustment();
  void GoodCodeHandling();
  void Burst();
  void NextStep();
  void SetType(int step);
  void Finish();

  std::string DateTimeField(const std::string& date, const std::string& time) const {
    return job_.clock.text.separateColumns ? date + sep_ + time : date + " " + time;
  }

  const ConversionJob& job_;
  ConversionResult& result_;
  OutputFileSet& files_;
  GpsPlan plan_;
  FormulaContext ctx_;
  OorSettings oorSettings_;
  THC tempSet_{}, pressSet_{}, refSet_{};
  long double refTemperature_ = 0;

  // The record reader is built on *raw_; declared after it, it is destroyed first.
  std::unique_ptr<GpsRawStream> raw_;
  std::unique_ptr<GpsRecordReader> records_;
  OutputText *dat_ = nullptr, *dab_ = nullptr, *dac_ = nullptr, *gps_ = nullptr, *pos_ = nullptr, *agf_ = nullptr,
             *oor_ = nullptr;
  // The log writes its lines here. ConvertTd moves them to the .OOR file after each measurement
  // and empties the buffer.
  std::string oorBuffer_;
  std::unique_ptr<OorLog> oorLog_;
  std::string sep_ = "\t";

  GpsClock clock_;
  // The time of the last converted measurement, which Finish reports. It can differ from clock_,
  // which a burst may set back and which does not take the 30-second stamp.
  GpsClock lastClock_;
  int step_ = 1, type_ = 1;
  // mesNr_ is the number of the measurement in hand, countInInterval_ the passes done in the
  // current step. gCounter_ counts passes up to g_, the step's GPS spacing; a g_ of 0 switches
  // that counting off.
  int mesNr_ = 0, countInInterval_ = 0, gCounter_ = 0, g_ = 0;
  bool primary_ = false, gpsDue_ = false, gpsAfterTd_ = false, siPending_ = false, afterGoodDone_ = false,
       burstRan_ = false, burstRanNoRestore_ = false, stop_ = false;
  GpsRecordFlags flags_;
};

// Fills the formula context and the curves before any conversion. Run has to copy the job's limits
// into oorSettings_ first, since some of them are replaced here.
void GpsConversion::Calibrate() {
  const ConversionRecorder& rec = job_.recorder;
  ctx_.settings = job_.settings;
  ctx_.recorder.TypeNr = rec.typeNr;
  ctx_.recorder.RecVersion = rec.recVersion;
  ctx_.recorder.HasPressureChannel = true;
  const CheckModel model = CheckModelFor(rec.typeNr, rec.recVersion, rec.serialNumber, false, 0, false);
  const CalibrationSource source{rec.mid, rec.rid, rec.rbd, job_.calibrationImageSelector};
  if (const std::optional<GpsCalibrationRejection> rejected = ReadGpsCalibration(source, model, ctx_.cal)) {
    ShowMessageBox(rejected->caption, rejected->text, MB_ICONERROR | MB_SETFOREGROUND);
    // Told once: the caller only learns that the conversion ended.
    throw ConstantsRejected{rejected->caption, rejected->text};
  }
  tempSet_ = ctx_.cal.gCalTemp;
  pressSet_ = ctx_.cal.gCalPres;
  refSet_ = ctx_.cal.gCalTempRef;
  // Worked out once, since it depends on constants alone; ConvertTd passes it to the pressure
  // correction of each measurement.
  refTemperature_ = CalibrationPolynomial(tempSet_, 5, refSet_[0]);
  // The pressure correction's temperature is held to the recorder's temperature range.
  RangeLimits unused{};
  const RangeImages images{rec.rid, rec.rbd, job_.gUseRbd, rec.typeNr, rec.recVersion};
  const ChannelRange range =
      LoadTemperatureRange(images, RangeCurve{&tempSet_, 5, {}}, unused, false, job_.applicationType == 3);
  ctx_.cal.gTempRangeMin = range.Low;
  ctx_.cal.gTempRangeMax = range.High;
  // The raw tests take the backup and register limits the connect loaded: the recorder's counters
  // overlay those registers in the image read since.
  if (const std::optional<GpsRangeLimits>& ranges = job_.gpsRanges) {
    static constexpr std::array<size_t, 4> kBackupAndRegisterSets{1, 2, 5, 6};
    // Only positions 1, 2, 5 and 6 are replaced; the others keep the job's limits.
    for (size_t at : kBackupAndRegisterSets) {
      oorSettings_.gOorDvTemp[at] = ranges->temperature[at];
      oorSettings_.gOorDvPress[at] = ranges->pressure[at];
    }
    result_.ranges.temperature = ranges->temperatureSource;
    result_.ranges.pressure = ranges->pressureSource;
  }
}

void GpsConversion::OpenFiles(const std::filesystem::path& input) {
  dab_ = &files_.Create(".DAB");
  dat_ = &files_.Create(".DAT");
  dac_ = &files_.Create(".DAC");
  gps_ = &files_.Create(".GPS");
  pos_ = &files_.Create(".POS");
  agf_ = &files_.Create(".AGF");
  oor_ = &files_.Create(".OOR");
  const ConversionRecorder& rec = job_.recorder;
  // Recorders below the capacity version use the older page layout, with the end of the first page
  // taken from another table.
  const bool older = rec.recVersion < gCapacityMinVersion[static_cast<size_t>(rec.typeNr)];
  GpsPageLayout layout;
  if (older) {
    layout = GpsPageLayout::Older();
    layout.firstEnd = gTypeTable[static_cast<size_t>(rec.typeNr)].FEEnd;
  } else {
    layout.firstEnd = gTypeDataEnd[static_cast<size_t>(rec.typeNr)];
  }
  raw_ = std::make_unique<GpsRawStream>(ReadRawBytes(input, result_.rawRead), layout, *dac_);

  // The receive code formats in force, else those of the image the sequence was defined with.
  const std::vector<uint8_t>& image = job_.isReconvert || rec.rid.empty() ? rec.mid : rec.rid;
  // Register numbers start at 1 here too: at(25) is image[24], and a register past the end reads
  // as 0.
  const auto at = [&image](size_t r) { return r <= image.size() ? image[r - 1] : uint8_t{0}; };
  GpsPositionContext positions;
  // Three sources in rising priority: these defaults, then registers 25 to 29 for serial numbers
  // above 645 when register 29 is below 4, then the job's own codes.
  positions.codes = {1, 0, 60, 20, 0};
  if (rec.serialNumber > 645 && at(29) < 4) positions.codes = {at(25), at(26), at(27), at(28), at(29)};
  if (job_.gpsCodes) {
    positions.codes = job_.gpsCodes->codes;
    positions.useCodeFormats = job_.gpsCodes->useCodeFormats;
  }
  positions.decimalPoint = job_.choices.decimalPoint;
  records_ =
      std::make_unique<GpsRecordReader>(*raw_, GpsLineFiles{*gps_, *pos_, *agf_}, positions, Reg(60), result_.gps);
}

// Needs OpenFiles first, since it writes to the open outputs. It also creates the out-of-range
// log, which ConvertTd uses from the first measurement on.
void GpsConversion::WriteHeaders() {
  const DataFileChoices& c = job_.choices;
  const ConversionSettings& s = job_.settings;
  const TDateTime now = job_.now ? job_.now() : LocalNow();
  const std::string nowText = FormatDateTime("ddddd tt", now, job_.systemFormat);
  const bool together = c.dateTimeTogether == 1;
  // Lines #0 (or #B) to #8 are the same in the .DAT and .DAB files, so both headers start from
  // this.
  const auto common = [&](std::string first) {
    std::string h = first + nowText + "\r\n";
    h += "#1\tRecorder:\t" + job_.recorder.sequenceNrText + job_.recorder.recorderName + "\r\n";
    h += std::string("#2\tFile type:\t") + (together ? "0" : "1") + "\r\n";
    h += std::string("#3\tColumns:\t") + (together ? "5" : "4") + "\r\n";
    h += "#4\tChannels:\t" + std::to_string(gTypeTable[static_cast<size_t>(job_.recorder.typeNr)].NrCh) + "\r\n";
    h += "#5\tField separation:\t" + std::to_string(c.fieldSepChoice) + "\r\n";
    h += "#6\tDecimal point:\t" + std::to_string(c.decimalPoint) + "\r\n";
    h += "#7\tDate def.:\t" + std::to_string(c.dateFormat) + "\t" + std::to_string(c.dateSepChoice) + "\r\n";
    h += "#8\tTime def.:\t" + std::to_string(c.timeSepChoice) + "\r\n";
    return h;
  };
  const std::string reconvert = std::string("#11\tReconvertion:\t") + (job_.isReconvert ? "1" : "0") + "\r\n";
  const std::string tDec = std::to_string(s.gUnitsT.FDecimals), pDec = std::to_string(s.gUnitsP.FDecimals);

  std::string dat = common("#0\tDate-time:\t");
  const bool fahrenheit = s.gUnitsT.FType == eFahrenheit;
  const std::string tCaption = fahrenheit ? "Temperature(°F)" : "Temperature(°C)";
  dat += "#9\tChannel 1:\t" + tCaption + (fahrenheit ? "\tTemp(°F)\t" : "\tTemp(°C)\t") + tDec + "\t1\r\n";
  static constexpr std::array<std::pair<const char*, const char*>, 4> kPressure{{{"Pressure(bar)", "Press(bar)"},
                                                                                 {"Depth(m)", "Depth(m)"},
                                                                                 {"Depth(fthm)", "Depth(fthm)"},
                                                                                 {"Pressure(psi)", "Press(psi)"}}};
  // The rows must stay in the order of the pressure unit values; a value above 3 takes the psi
  // row.
  const auto& [pCaption, pColumn] = kPressure[static_cast<size_t>(std::min<int>(s.gUnitsP.FType, 3))];
  const char* axis = s.gUnitsP.FType == eMeter || s.gUnitsP.FType == eFthm ? "2" : "1";
  dat += std::string("#10\tChannel 2:\t") + pCaption + "\t" + pColumn + "\t" + pDec + "\t" + axis + "\r\n";
  // The report's statistics name the two channels as the data file does.
  result_.titles.gColumnTitles[1] = tCaption;
  result_.titles.gColumnTitles[2] = pCaption;
  result_.titles.gBinColumnTitles[1] = "Temp-bin";
  result_.titles.gBinColumnTitles[2] = "Press-bin";
  dat += reconvert;
  if (job_.isReconvert && s.gPressCurChk) dat += "#12\tNo Temperature correction:\t1\r\n";
  // The sign is turned because ConvertTd subtracts the offset: a stored 0.250 lowers each pressure
  // by 0.250 and is noted as -0.250.
  if (job_.offsetAdjustPress)
    dat += "#13\tPressure offset correction:\t1\t" +
           FloatToStrWidth(5, 3, c.decimalPoint, static_cast<double>(-s.gOffsetP.FValue)) + "\r\n";
  if (job_.offsetAdjustTemp)
    dat += "#21\tTemperature offset correction:\t1\t" +
           FloatToStrWidth(5, 3, c.decimalPoint, static_cast<double>(-s.gOffsetT.FValue)) + "\r\n";
  // The texts are built in UTF-8 and written as code page 1252, where the degree sign is a single
  // byte.
  dat_->Write(platform::Utf8ToCp1252(dat));

  std::string dab = common("#B\tDate-time:\t");
  dab += "#9\tChannel 1:\tTemperature\tTemp\t" + tDec + "\t1\r\n";
  dab += "#10\tChannel 2:\tPressure\tPress\t" + pDec + "\t1\r\n" + reconvert;
  dab_->Write(platform::Utf8ToCp1252(dab));

  const std::string d = together ? "  Date  " + sep_ + "  Time  " : "  Date    Time  ";
  const std::string head = "MesNr" + sep_ + "GPSNr" + sep_ + d + sep_;
  gps_->Line(head + "LC " + sep_ + "SApl" + sep_ + "HR1" + sep_ + "HRS" + sep_ + "    GPS-dec    " + sep_ +
             "  GPS-hex  " + sep_ + "      POSITION      " + sep_ + "EC");
  pos_->Line(head + "HT" + sep_ + "HP" + sep_ + "HE" + sep_ + "    HG-POSITION     " + sep_ + "LT" + sep_ + "LP" +
             sep_ + "LE" + sep_ + "    LG-POSITION     ");
  agf_->Line(head + "LC " + sep_ + "-Lati-GLOBAL-Long-" + sep_ + "-Lati- FPS1 -Long-" + sep_ + "-Lati- FPS2 -Long-" +
             sep_ + "-- ID --");

  oorLog_ = std::make_unique<OorLog>(oorBuffer_, oorSettings_, s, c.decimalPoint);
  oorLog_->WriteOorHeader(files_.FinalPath(".OOR").string(), now, job_.systemFormat);
  // The converter's own column line, with its own spacing.
  const std::string workerColumns = "\tMeas.Nr. Time&Date         Type    Value  OOR   CORR.-Value";
  if (const size_t at = oorBuffer_.find(workerColumns); at != std::string::npos)
    oorBuffer_.replace(at, workerColumns.size(), "\tMeas.Nr. Time&Date       Type    Value    OOR   CORR.-Value");
  // The header goes out now: raw data too short for a measurement still leave a whole log.
  oor_->Write(platform::Utf8ToCp1252(oorBuffer_));
  oorBuffer_.clear();
}

// Converts one three-byte measurement and writes its lines. The temperature comes first because
// the pressure correction needs it. firstDelay moves the clock before the stamp is made; thirty
// stamps the measurement at second 30 without moving the clock.
void GpsConversion::ConvertTd(const Td& td, long long firstDelay, bool thirty) {
  const ConversionSettings& s = job_.settings;
  ConversionOor& oor = result_.oor;
  // Two 12-bit counts share three bytes: the third holds the high four bits of temperature in its
  // low half and those of pressure in its high half. Bytes 0x34, 0x56, 0x21 give a temperature of
  // 1 * 256 + 52 = 308 and a pressure of 2 * 256 + 86 = 598.
  const uint16_t rawT = static_cast<uint16_t>((td.b[2] & 0x0F) * 256 + td.b[0]);
  const uint16_t rawP = static_cast<uint16_t>((td.b[2] >> 4) * 256 + td.b[1]);

  const uint8_t dvT = TestOORTemp(oorSettings_, rawT, oor.OOR_Temp.DV);
  // When the raw test reports a count, the curve takes the record's TC in its place, while rawT
  // stays as read for the .DAB file and the log.
  long double t = CalibrationPolynomial(tempSet_, 5, dvT ? oor.OOR_Temp.DV.TC : rawT);
  if (job_.offsetAdjustTemp) t -= s.gOffsetT.FValue;
  const uint8_t uvT = TestOORETemp(oorSettings_, t, oor.OOR_Temp.UV);
  // A reconversion may fix the temperature used for pressure. This is a copy, so neither that nor
  // the clamp below changes the temperature written out.
  long double tForPressure = job_.isReconvert && s.gPressTcorOn ? s.gPressTcorRef : t;
  ClampToLimits(ctx_, tForPressure);  // a clamped temperature becomes its limit, and is counted
  long double shown = s.gUnitsT.FType == eFahrenheit ? CelsiusToFahrenheit(t) : t;
  const std::string tText = FixedText(0, s.gUnitsT.FDecimals, job_.choices.decimalPoint, shown);

  long double corrected = TemperatureCorrectRawValue(refTemperature_, rawP, tForPressure, refSet_, 5);
  // With the correction switched off, or with a temperature count that failed its test, the
  // pressure count stays as read and diff becomes 0.
  if (s.gPressCurChk || dvT != 0) corrected = rawP;
  // A corrected count outside a word is held at the word's ends.
  const auto ptc = static_cast<uint16_t>(std::clamp<long double>(std::trunc(corrected), 0, 65535));
  // Signed, since the correction can go either way: 598 corrected to 595 is written as -3.
  const int diff = static_cast<int>(ptc) - rawP;
  const uint8_t dvP = TestOORPress(oorSettings_, ptc, oor.OOR_Press.DV);
  long double p = CalibrationPolynomial(pressSet_, 5, dvP ? oor.OOR_Press.DV.TC : ptc);
  if (job_.offsetAdjustPress) p -= s.gOffsetP.FValue;
  uint8_t uvP = 0;
  if (s.gUnitsP.FType == eMeter || s.gUnitsP.FType == eFthm) {
    const auto byFactor = [&](long double perBar) { return p * perBar * (s.gUseSWD ? gSeawaterFactor : 1.0L); };
    // The fixed factor for a reconversion goes before the latitude formula, and that before the
    // default factor. An upload takes the default whatever the other settings say.
    if (job_.isReconvert && s.gDepthByLatitude)
      p = byFactor(s.gMetersPerBar);
    else if (job_.isReconvert && s.gDepthLatitudeOn)
      p = DepthFromPressure(static_cast<double>(p), s.gLatitude);
    else
      p = byFactor(gMetersPerBarDefault);
    // Tested in metres, before the change to fathoms, so the limits do not depend on which depth
    // unit is shown. The other branch likewise tests before the change to psi.
    uvP = TestOOREPress(oorSettings_, p, oor.OOR_Press.UV);
    if (s.gUnitsP.FType == eFthm) p /= gMetersPerFathom;
  } else {
    uvP = TestOOREPressDepth(oorSettings_, p, oor.OOR_Press.UV);
    if (s.gUnitsP.FType == ePSI) p *= gPsiPerBar;
  }
  // Comes after the tests, so a negative pressure is still judged by its real value although 0 is
  // written.
  if (s.gZeroNegativePressure && p < 0) p = 0;
  const std::string pText = FixedText(0, s.gUnitsP.FDecimals, job_.choices.decimalPoint, p);

  clock_.Advance(firstDelay);
  const std::string date = clock_.DateText(job_.clock.text);
  std::string time = clock_.TimeText(job_.clock.text);
  // Works because the time text ends in two-digit seconds: 12:05:00 becomes 12:05:30.
  if (thirty) time.replace(time.size() - 2, 2, "30");
  lastClock_ = clock_;
  if (thirty) lastClock_.second = 30;

  const ConvertRange& range = job_.range;
  // Only the output is limited to the chosen numbers. Measurements outside them are still read,
  // tested and clocked, because later ones depend on the stream position and the time.
  if (!job_.isReconvert || range.gReconAllMeas || (range.gConvertFromNr <= mesNr_ && mesNr_ <= range.gConvertToNr)) {
    const OorLineStamp stamp{mesNr_, date, time};
    oorLog_->WriteOorTempLines(stamp, dvT, uvT, oor.OOR_Temp.DV.TcSt, oor.OOR_Temp.UV.Ori, rawT, shown);
    oorLog_->WriteOorPressLines(stamp, dvP, uvP, oor.OOR_Press.DV.TcSt, oor.OOR_Press.UV.Ori, rawP, p);
    const std::string head = std::to_string(mesNr_) + sep_ + DateTimeField(date, time) + sep_;
    dab_->Line(head + std::to_string(rawT) + sep_ + std::to_string(rawP));
    dat_->Line(head + tText + sep_ + pText);
    gps_->Line(head + std::to_string(ptc) + sep_ + std::to_string(diff));
    result_.statistics.AddChannelStatistic(1, rawT, shown);
    result_.statistics.AddChannelStatistic(2, rawP, p);
    ++result_.gMeasConvertedCount;
  }
  // Counts each measurement read, whereas gMeasConvertedCount above counts those written.
  ++result_.gps.tdMeasurements;
  if (!oorBuffer_.empty()) {
    oor_->Write(platform::Utf8ToCp1252(oorBuffer_));
    oorBuffer_.clear();
  }
}

// The interval type of a sequence step; a damaged measurement plan names one that does not exist.
void GpsConversion::SetType(int step) {
  step_ = step;
  // Steps run from 1 to 14. The type is checked before type_ changes, since Type() indexes with it
  // unchecked.
  const int type = plan_.sequence[static_cast<size_t>(step - 1)];
  if (type < 1 || type > 7)
    throw OutputFailure{"Conversion Error",
                        "Step " + std::to_string(step) + " of the measurement sequence names interval type " +
                            std::to_string(type) + "; only types 1 to 7 exist.\r" + "Terminating conversion!"};
  type_ = type;
  // Loaded afresh for each step because GoodCodeHandling changes these working copies, not the
  // plan.
  primary_ = Type().primary;
  siPending_ = Type().special;
  g_ = Type().gpsEvery;
}

// Reads one GPS record, stamped with the present number and time. The flags are replaced as a
// whole, so what an earlier record left in them is gone.
void GpsConversion::ReadRecord() {
  const uint8_t c0 = raw_->ReadByte();
  GpsLineStamp stamp;
  stamp.measNr = mesNr_;
  stamp.dateTimeField = DateTimeField(clock_.DateText(job_.clock.text), clock_.TimeText(job_.clock.text));
  stamp.twoFields = job_.clock.text.separateColumns;
  stamp.sep = sep_[0];
  flags_ = records_->Read(c0, stamp);
}

// In a 60-second type, entering low gain uses up a further minute, so count and clock move
// together. Other types are left alone.
void GpsConversion::LowGainAdjustment() {
  if (!flags_.lowGainEntered || Type().seconds != 60) return;
  ++countInInterval_;
  clock_.AddMinute();
}

// Acts on a record with a good code. An afterGood of 1 swaps the reading order once per step; 2
// puts measurements first and ends the GPS counting for the rest of the step. A pending special
// interval then runs its burst.
void GpsConversion::GoodCodeHandling() {
  if (!flags_.goodCode) return;
  flags_.goodCode = false;
  if (Type().afterGood == 1 && !afterGoodDone_) {
    afterGoodDone_ = true;
    primary_ = !primary_;
  } else if (Type().afterGood == 2) {
    primary_ = false;
    g_ = 0;
  }
  if (siPending_) {
    // Has to be cleared before Burst, which looks at siPending_ to decide whether the clock goes
    // back.
    if (Type().specialOnce) siPending_ = false;
    Burst();
  } else {
    burstRan_ = false;
  }
}

// Converts a run of measurements spaced by specialSeconds, at least one even when the plan's count
// is 0. With 3 measurements 5 seconds apart the clock moves 15 seconds; it is then set back if
// more bursts may follow, and keeps the 15 seconds after a once-only burst.
void GpsConversion::Burst() {
  const GpsClock kept = clock_;
  for (int converted = 0; !raw_->AtEnd();) {
    ++mesNr_;
    const Td td = ReadTd();
    clock_.Advance(plan_.specialSeconds);
    ConvertTd(td);
    if (++converted >= std::max(plan_.specialCount, 1)) break;
  }
  if (siPending_)
    clock_ = kept;
  else
    burstRanNoRestore_ = true;
  burstRan_ = true;
}

// Closes a pass: takes the next measurement number and, when the step has had its count of passes,
// moves on to the next step with its counters and flags reset.
void GpsConversion::NextStep() {
  ++mesNr_;
  if (++countInInterval_ < Type().count) return;
  countInInterval_ = 0;
  // Step 13 leads to 14, and 14 to 1, since 14 % 14 + 1 = 1.
  SetType(step_ % 14 + 1);
  gCounter_ = 0;
  gpsDue_ = gpsAfterTd_ = false;
  // After a burst the new step starts with part of its count used up and the clock corrected. Both
  // flags are asked because a later good code without a burst clears burstRan_ but not
  // burstRanNoRestore_.
  if (burstRan_ || burstRanNoRestore_) {
    countInInterval_ = Type().correctionCount;
    clock_.Advance(Type().correctionSeconds);
  }
  // Called after SetType, so the 60-second test applies to the new step; the flag is cleared only
  // afterwards.
  LowGainAdjustment();
  afterGoodDone_ = burstRan_ = burstRanNoRestore_ = false;
  flags_.lowGainEntered = false;
}

// Plays one interval of the current step. With primary_ set the GPS record is read first and
// measurements follow if the record or the counter calls for them; otherwise the measurement is
// read first and a record may follow.
void GpsConversion::Pass() {
  clock_.Advance(Type().seconds);
  if (primary_) {
    ReadRecord();
    // With g_ at 3 the counter goes 1, 2, 3: the third pass makes a measurement due and counting
    // starts again.
    if (g_ != 0 && ++gCounter_ >= g_) {
      gCounter_ = 0;
      gpsDue_ = true;
      gpsAfterTd_ = false;
    }
    if (flags_.positionRead) {
      flags_.positionRead = false;
      // Recorder versions above 13 have a measurement behind each position. One that is due comes
      // on top of it and is read second, stamped at second 30.
      if (job_.recorder.recVersion > 13) ConvertTd(ReadTd());
      if (gpsDue_) {
        gpsDue_ = false;
        ConvertTd(ReadTd(), 0, true);
      }
      LowGainAdjustment();
      GoodCodeHandling();
    } else if (gpsDue_) {
      gpsDue_ = false;
      // No position was read here, so the page check is made explicitly before the measurement
      // bytes are taken.
      raw_->PageCheck();
      ConvertTd(ReadTd());
    }
  } else {
    // The measurement stands before the record in the data, so it has to be read first. With g_ at
    // 2 the first record is read after the second measurement.
    ConvertTd(ReadTd());
    if (g_ != 0 && ++gCounter_ >= g_) {
      gCounter_ = 0;
      gpsDue_ = false;
      gpsAfterTd_ = true;
    }
    if (gpsAfterTd_) {
      ReadRecord();
      LowGainAdjustment();
      if (flags_.positionRead) {
        flags_.positionRead = false;
        GoodCodeHandling();
      }
    }
  }
  // Asked before NextStep raises the number, so the last wanted measurement has been converted
  // when the loop ends.
  if (job_.isReconvert && !job_.range.gReconAllMeas && mesNr_ >= job_.range.gConvertToNr) stop_ = true;
  NextStep();
}

// The first measurement stands outside the sequence: it is stamped at the start time plus the
// start delay and does not count towards the passes of step 1. Pass therefore begins with number
// 2.
void GpsConversion::MainLoop() {
  SetType(1);
  mesNr_ = 1;
  const Td first = ReadTd();
  clock_ = GpsClock::From(job_.clock.start);
  ConvertTd(first, static_cast<long long>(job_.clock.startDelay), false);
  burstRan_ = burstRanNoRestore_ = false;
  mesNr_ = 2;
  while (!stop_ && !raw_->AtEnd()) Pass();
}

// Puts the two-digit year in 2000 to 2099. The limits on month and day let a clock with zeros
// there count as January or the 1st.
TDateTime ClockDateTime(const GpsClock& c) {
  return EncodeDate(2000 + c.year, std::clamp(c.month, 1, 12), std::max(c.day, 1)) +
         EncodeTime(c.hour, c.minute, c.second, 0);
}

// Runs after a normal end and after data that break off, so both leave totals, statistics and
// closed files.
void GpsConversion::Finish() {
  raw_->Finish();
  result_.gLastMeasTime = ClockDateTime(lastClock_);
  // Moves a copy on by one interval of the current type, as the next Pass would, and leaves clock_
  // as it is.
  GpsClock next = clock_;
  next.Advance(Type().seconds);
  result_.gNextMeasTime = ClockDateTime(next);
  const ConversionOor& oor = result_.oor;
  std::string totals;
  for (const auto& [title, o] : {std::pair{"Temperature OORS", &oor.OOR_Temp}, {"Pressure OORS", &oor.OOR_Press}}) {
    if (!totals.empty()) totals += "\r\n";
    totals += std::string("\t") + title + "\r\n";
    totals += "\tDV-OORS detected :  " + std::to_string(o->DV.Sum) + "\r\n";
    totals += "\tDV-OORS corrected:  " + std::to_string(o->DV.CorrSum) + "\r\n";
    totals += "\tUV-OORS detected :  " + std::to_string(o->UV.Sum) + "\r\n";
    totals += "\tUV-OORS corrected:  " + std::to_string(o->UV.CorrSum) + "\r\n";
  }
  oor_->Write(platform::Utf8ToCp1252(totals));
  files_.CloseAll();
  result_.gOorCountDV = oor.OOR_Temp.DV.Sum + oor.OOR_Press.DV.Sum;
  result_.gOorCountUV = oor.OOR_Temp.UV.Sum + oor.OOR_Press.UV.Sum;
  result_.gMeasNr = mesNr_;
  result_.gMeasReadCount = static_cast<int>(result_.gps.tdMeasurements);
  result_.statistics.gConvSeriesCount = 2;
  result_.statistics.FinishChannelStatistics();
  result_.titles.gConvSeriesCount = 2;
  result_.counters = ctx_.counters;
}

// The order is fixed: limits before Calibrate, which replaces some of them; calibration before any
// output is opened, so rejected constants create no files; headers before the first measurement.
void GpsConversion::Run() {
  result_.oor.StartConversion();
  result_.oor.OOR_Temp.DV.L = 1000;
  result_.oor.OOR_Temp.UV.L = 15.0L;
  result_.oor.OOR_Press.DV.L = 1000;
  result_.oor.OOR_Press.UV.L = 10.0L;
  oorSettings_ = job_.oor;
  if (!job_.isReconvert) oorSettings_.gOorLimitSet = UploadLimitSet(job_);
  result_.gOorLimitSet = oorSettings_.gOorLimitSet;
  // Opened to the full number of columns for the reset; Finish narrows it to the two channels in
  // use.
  result_.statistics.gConvSeriesCount = TChannelStatistics::kColumns;
  result_.statistics.ResetChannelStatistics();
  sep_ = job_.choices.fieldSepChoice == 1 ? " " : "\t";

  Calibrate();
  result_.appliedOor = oorSettings_;
  const std::filesystem::path input =
      job_.testFile.empty() ? files_.FinalPath(".DAD") : std::filesystem::path(job_.testFile);
  CheckConversionInput(input, "DAD");
  OpenFiles(input);
  WriteHeaders();
  try {
    // Only the end of the data is caught here. An OutputFailure, such as a damaged plan, goes past
    // Finish to ConvertGpsDad, so nothing is committed.
    MainLoop();
  } catch (const GpsEndOfData&) {
    // The data end inside a measurement or record: what was whole is converted.
  }
  Finish();
}

}  // namespace

// Turns the outcome of a run into a result. The two failures caught here come back with ok false
// and their message, not as exceptions.
ConversionResult ConvertGpsDad(const ConversionJob& job) {
  ConversionResult result;
  // The outputs take the data file's name, whatever raw file is converted: the window shows
  // the data file's report and position files.
  OutputFileSet files{std::filesystem::path(job.path), DebugListObserver(job.recorder.recorderName)};
  try {
    GpsConversion conversion(job, result, files);
    conversion.Run();
    // Reached only when Run returns. The copy to the groups comes after it, since that is given
    // the final path of the .DAT file.
    files.Commit();
    result.ok = true;
    result.passes = 1;
    if (job.copyDatToGroups)
      job.copyDatToGroups(job.recorder.sequenceNr, job.recorder.serialNumber, job.recorder.typeNr,
                          files.FinalPath(".DAT").string());
  } catch (const ConstantsRejected& rejected) {
    // No message box here, as Calibrate has already shown it; the OutputFailure below is shown for
    // the first time.
    result.ok = false;
    result.failureCaption = rejected.caption;
    result.failureText = rejected.text;
  } catch (const OutputFailure& failure) {
    result.ok = false;
    result.failureCaption = failure.caption;
    result.failureText = failure.text;
    ShowMessageBox(failure.caption, failure.text, MB_ICONERROR | MB_SETFOREGROUND);
  }
  return result;
}

}  // namespace velmora
