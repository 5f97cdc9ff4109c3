/*
 * Takes one live reading per Execute call: a sample command goes out, words are picked from the
 * link's reply buffer, converted through the shared formula context and returned as raw counts,
 * unit values and bytes for the raw file. SetUp has to run before the first Execute, because it
 * builds the context from the sampler's own copy of the recorder. When the sample command fails,
 * Execute returns nothing and leaves the row count and any half-finished byte pair as they were.
 * MakeOnlineSampler picks the class for a family, and the compass needs its mode switch before
 * that.
 */
#include "devices/online_families.h"
#include "devices/reply_bytes.h"

#include <optional>

#include "conversion/calibration_polynomial.h"
#include "conversion/conductivity_salinity.h"
#include "conversion/temperature_pressure.h"
#include "conversion/tilt_from_accelerometer.h"
#include "core/logger_type.h"
#include "core/conversion_model_rows.h"
#include "core/online_model_rows.h"
#include "core/per_model_tables.h"
#include "devices/online_conversion.h"
#include "devices/online_files.h"
#include "link/link_session.h"
#include "link/recorder_commands.h"

namespace velmora {

namespace {

constexpr uint8_t kCmdSample = 1, kCmdSample2 = 2, kCmdTilt = 3;
constexpr uint8_t kCmdCompassMode = 52, kCmdCompassOrientation = 56, kCmdCompassRead = 59, kCompassReadSub = 4;

void Append(std::vector<uint8_t>& to, const std::array<uint8_t, 3>& bytes) {
  to.insert(to.end(), bytes.begin(), bytes.end());
}

// The conversions calculate in long double and a cell holds a double; an empty cell is written as
// std::nullopt instead.
Cell Value(long double v) { return static_cast<double>(v); }

// What every family shares: the recorder, its conversion context and the row count.
class FamilySampler : public OnlineSampler {
 public:
  FamilySampler(const OnlineRecorder& recorder, const ConversionSettings& settings, const OorSettings& oor)
      : recorder_(recorder), settings_(settings), oor_(oor) {}
  // The limits are added after the context is assigned, since that assignment replaces the whole
  // context. A derived SetUp calls this one first, because its reference temperatures are
  // calculated from the calibration loaded here.
  void SetUp(LinkSession&) override {
    ctx_ = OnlineFormulaContext(recorder_, settings_);
    ctx_.oor = oor_;
  }

 protected:
  // The first successful reading gets 1. Families whose conversion takes no row number call this
  // too, so the count stays in step with the readings.
  int NextLine() { return ++rows_; }  // the unit data set's row number plus 1
  bool SubType() const { return gHasSubType[static_cast<std::size_t>(recorder_.type)] && recorder_.subTypeActive; }
  const ConversionSettings& S() const { return ctx_.settings; }
  // The caller owns `oor` and so decides how long the out-of-range state lives: a local one starts
  // afresh with the reading, a member carries over to the next.
  long double Temperature(uint16_t raw, int line, TOOR& oor) {
    return TemperatureFromCounts(ctx_, true, nullptr, line, raw, false, oor, S().gOffsetT.FOn, false).Display;
  }
  // The pressure of the recorders that correct it with the temperature of the same reading.
  long double CorrectedPressure(uint16_t raw, long double reference, long double tref, bool tempOor, int line,
                                TOOR& oor) {
    // The reading's reference temperature passes through the freeze setting before it is compared
    // with `tref`. `tempOor` tells the correction that the temperature count was out of range.
    const long double measured = GetTemperatureReference(ctx_, reference, line, S().gUseFreeze);
    return TemperatureCorrectPressure(ctx_, raw, tref, measured, tempOor, ctx_.cal.gCalTempRef, ctx_.cal.gCalPres,
                                      false, S().gOffsetP.FOn, oor)
        .PressureUnit;
  }
  // Runs a reference constant through the recorder's own temperature polynomial. The result is the
  // same for the whole measurement, so the classes calculate it once in SetUp and keep it.
  long double ReferenceTemperature(long double constant) {
    return CalibrationPolynomial(ctx_.cal.gCalTemp, 5, constant);
  }
  // Gives the out-of-range state a count and a value to start from before there is an earlier
  // reading; Seed(1000, 15.0L) starts with count 1000 and value 15.
  static TOOR Seed(uint16_t raw, long double value) {
    TOOR o;
    o.DV.L = raw;
    o.UV.L = value;
    return o;
  }

  // The context refers to the register image inside this copy, so the copy must not be replaced,
  // nor its images resized, once SetUp has run.
  OnlineRecorder recorder_;
  ConversionSettings settings_;
  OorSettings oor_;
  FormulaContext ctx_;
  int rows_ = 0;
};

// Model 27: temperature and pressure words, streamed.
class OnlineTarvikTD : public FamilySampler {
 public:
  using FamilySampler::FamilySampler;
  std::optional<OnlineSample> Execute(LinkSession& link) override {
    if (!link.SendCommand(kCmdSample, 4)) return std::nullopt;
    // The reply's data starts at index 1 of the buffer, so two-byte words lie at 1, 3, 5 and so
    // on. The four bytes go to the raw file unpacked.
    const uint16_t t = ReplyWord(link, 1), p = ReplyWord(link, 3);
    TOOR oorT, oorP;
    const auto s = ConvertTemperaturePressure(ctx_, t, p, false, true, nullptr, NextLine(), oorT, oorP,
                                              S().gOffsetT.FOn, S().gOffsetP.FOn, false, false);
    return OnlineSample{{t, p}, {Value(s.Temperature.Display), Value(s.Pressure.PressureUnit)}, ReplyBytes(link, 4)};
  }
};

// Model 42: one temperature word, streamed.
class OnlineTarvikZellUSB : public FamilySampler {
 public:
  using FamilySampler::FamilySampler;
  std::optional<OnlineSample> Execute(LinkSession& link) override {
    if (!link.SendCommand(kCmdSample, 2)) return std::nullopt;
    const uint16_t t = ReplyWord(link, 1);
    TOOR oor;
    return OnlineSample{{t}, {Value(Temperature(t, NextLine(), oor))}, ReplyBytes(link, 2)};
  }
};

// Models 35 and 39 measuring tilt: temperature, pressure and three accelerometer axes.
class OnlineTarvikTilt : public FamilySampler {
 public:
  using FamilySampler::FamilySampler;
  bool Add2Graph() const override { return true; }
  std::optional<OnlineSample> Execute(LinkSession& link) override {
    if (!link.SendCommand(kCmdSample, 10)) return std::nullopt;
    // The reply carries y before x: y is at 5 and x at 7. The raw counts are listed as x, y, z,
    // while the raw bytes are taken from the reply as it came.
    const uint16_t t = ReplyWord(link, 1), p = ReplyWord(link, 3), x = ReplyWord(link, 7), y = ReplyWord(link, 5), z = ReplyWord(link, 9);
    TOOR oorT, oorP;
    const auto s = ConvertTemperaturePressure(ctx_, t, p, false, true, nullptr, NextLine(), oorT, oorP,
                                              S().gOffsetT.FOn, S().gOffsetP.FOn, false, false);
    // A new state for this reading, so nothing from an earlier tilt calculation enters the angles.
    TTiltPassState state;
    const TTiltResult tilt = TiltFromAccelerometer(recorder_.tilt, recorder_.type, x, y, z, state);
    return OnlineSample{
        {t, p, x, y, z},
        {Value(s.Temperature.Display), Value(s.Pressure.PressureUnit), tilt.AngleX, tilt.AngleY, tilt.AngleZ},
        ReplyBytes(link, 10)};
  }
};

// Models 1 and 26: temperature, pressure and the inner temperature that corrects them.
class OnlineTarvikGTES : public FamilySampler {
 public:
  using FamilySampler::FamilySampler;
  std::optional<OnlineSample> Execute(LinkSession& link) override {
    if (!link.SendCommand(kCmdSample2, 6)) return std::nullopt;
    const uint16_t t = ReplyWord(link, 1), p = ReplyWord(link, 3), ti = ReplyWord(link, 5);
    NextLine();
    TOOR oorT, oorTi, oorP;
    // The conversion wants `ti` first although it is the last word of the reply, and the offset
    // switches follow in the order Ti, pressure, temperature. The words share one type, as do the
    // switches, so a swapped pair would still compile.
    const auto s = ConvertTiCorrectedSample(ctx_, ti, t, p, false, S().gOffsetTi.FOn, S().gOffsetP.FOn,
                                            S().gOffsetT.FOn, false, oorT, oorTi, oorP);
    return OnlineSample{{t, p, ti},
                        {Value(s.TemperatureDisplay), Value(s.Pressure.PressureUnit), Value(s.TiDisplay)},
                        ReplyBytes(link, 6)};
  }
};

// The temperature-only QBX recorders: samples packed in pairs.
class OnlineT : public FamilySampler {
 public:
  using FamilySampler::FamilySampler;
  // Setting FFirst again makes a new measurement begin with the first half of a pair.
  void SetUp(LinkSession& link) override {
    FamilySampler::SetUp(link);
    FOOR_T = Seed(1000, 15.0L);
    FFirst = true;
  }
  // Outside sixteen-bit mode the first reading of a pair returns its values but no raw bytes, and
  // the second returns three bytes that hold both. After an odd number of readings the last one
  // therefore has values and adds nothing to the raw bytes.
  std::optional<OnlineSample> Execute(LinkSession& link) override {
    if (!Send(link)) return std::nullopt;
    const uint16_t t = ReplyWord(link, 1);
    OnlineSample sample{{t}, {Value(Temperature(t, NextLine(), FOOR_T))}, {}};
    // Two sixteen-bit counts do not fit into three bytes, so in this mode both reply bytes are
    // passed on with their own reading and FD is not used.
    if (HasSixteenBitModeFirmware(recorder_.type) && recorder_.type3Fw30Mode1) {
      sample.dad = ReplyBytes(link, 2);
    } else if (FFirst) {
      FD[0] = link.gIoBuffer[1], FD[1] = link.gIoBuffer[2];
    } else {
      FD[2] = link.gIoBuffer[1], FD[3] = link.gIoBuffer[2];
      std::array<uint8_t, 3> packed{};
      Pack4To3(FD, packed);
      sample.dad.assign(packed.begin(), packed.end());
    }
    // Reached only after a successful command, so a failed one between two readings does not break
    // the pair: the next good reading still completes it.
    FFirst = !FFirst;
    return sample;
  }

 private:
  // The G series is tested first, since its four-byte reply takes precedence over the model's
  // usual length. The size test guards rid[1]. Execute reads the word at index 1 whichever form
  // was sent.
  bool Send(LinkSession& link) {
    const TemperatureSampleReply reply = TemperatureSampleReplyOf(recorder_.type);
    if (reply.wideForGSeries && recorder_.rid.size() >= 2 && recorder_.rid[1] == 'G')
      return link.SendCommand(kCmdSample2, 4, 50, true);
    if (reply.waits) return link.SendCommand(kCmdSample2, reply.bytes, 50, true);
    return link.SendCommand(kCmdSample2, reply.bytes);
  }
  TOOR FOOR_T;
  std::array<uint8_t, 4> FD{};
  bool FFirst = true;
};

// The QBX temperature and depth recorders, and model 14 with its tilt axes.
class OnlineTD : public FamilySampler {
 public:
  using FamilySampler::FamilySampler;
  bool Add2Graph() const override { return true; }
  void SetUp(LinkSession& link) override {
    FamilySampler::SetUp(link);
    // The pressure correction measures the difference from this temperature, taken from the first
    // of the pressure's reference constants.
    FTref = ReferenceTemperature(ctx_.cal.gCalTempRef[0]);
    FOOR_T = Seed(1000, 15.0L);
    FOOR_P = Seed(1000, 10.0L);
  }
  std::optional<OnlineSample> Execute(LinkSession& link) override {
    const uint8_t cmd = UsesPlainSampleCommand(recorder_.type) ? kCmdSample : kCmdSample2;
    if (!link.SendCommand(cmd, 4)) return std::nullopt;
    const uint16_t t = ReplyWord(link, 1), p = ReplyWord(link, 3);
    const auto [temperature, pressure] = TemperaturePressure(t, p);
    OnlineSample sample{{t, p}, {Value(temperature), Value(pressure)}, {}};
    // One reading fills a whole three-byte group with its two counts, so nothing is held back for
    // the next reading as in OnlineT.
    Append(sample.dad, PackTwoCounts(t, p));
    return sample;
  }

 protected:
  // Temperature comes first because its reference value and its out-of-range flag feed the
  // pressure correction. NextLine is called once for both: a second call would give the pressure
  // another row and count the reading twice.
  std::pair<long double, long double> TemperaturePressure(uint16_t t, uint16_t p) {
    const int line = NextLine();
    const TTemperatureSample temp =
        TemperatureFromCounts(ctx_, true, nullptr, line, t, false, FOOR_T, S().gOffsetT.FOn, false);
    return {temp.Display, CorrectedPressure(p, temp.Reference, FTref, temp.DvOutOfRange, line, FOOR_P)};
  }
  // Kept as members so that the out-of-range state reaches from one reading to the next.
  TOOR FOOR_T, FOOR_P;
  long double FTref = 0;
};

// Model 14: temperature and depth, then the three tilt axes by a second command. Without an
// answer to the second, the reading has no tilt values: fixed stand-in angles (a level
// recorder) would read in the .ONL file and the chart like a real reading.
class OnlineQbxTilt : public OnlineTD {
 public:
  using OnlineTD::OnlineTD;
  std::optional<OnlineSample> Execute(LinkSession& link) override {
    if (!link.SendCommand(kCmdSample2, 4)) return std::nullopt;
    // Both words are taken out before the tilt command is sent, because its reply arrives in the
    // same buffer.
    const uint16_t t = ReplyWord(link, 1), p = ReplyWord(link, 3);
    // The record has ten bytes whether or not the tilt command is answered: 0 to 2 hold the packed
    // counts, 3 stays 0, and 4 to 9 hold the tilt reply or stay 0. Readers of the raw file can
    // thus count on a fixed length.
    std::array<uint8_t, 10> record{};
    const auto packed = PackTwoCounts(t, p);
    std::copy(packed.begin(), packed.end(), record.begin());
    const auto [temperature, pressure] = TemperaturePressure(t, p);
    // The three empty cells keep the number of columns the same when there is no tilt; a
    // successful second command replaces both lists.
    OnlineSample sample{{t, p, std::nullopt, std::nullopt, std::nullopt},
                        {Value(temperature), Value(pressure), std::nullopt, std::nullopt, std::nullopt},
                        {}};
    if (link.SendCommand(kCmdTilt, 6)) {
      const uint16_t x = ReplyWord(link, 1), y = ReplyWord(link, 3), z = ReplyWord(link, 5);
      for (int i = 0; i < 6; ++i) record[4 + i] = link.gIoBuffer[1 + i];
      TTiltPassState state;
      const TTiltResult tilt = TiltFromAccelerometer(recorder_.tilt, recorder_.type, x, y, z, state);
      sample.raw = {t, p, x, y, z};
      sample.unit = {Value(temperature), Value(pressure), tilt.AngleX, tilt.AngleY, tilt.AngleZ};
    }
    sample.dad.assign(record.begin(), record.end());
    return sample;
  }
};

// Model 31: the load cell.
class OnlineTarvikLC : public FamilySampler {
 public:
  using FamilySampler::FamilySampler;
  std::optional<OnlineSample> Execute(LinkSession& link) override {
    if (!link.SendCommand(kCmdSample, 2)) return std::nullopt;
    const uint16_t l = ReplyWord(link, 1);
    NextLine();
    // The polynomial's result is stored as it is, with no offset or unit change here. The byte
    // list stays empty, so this family adds nothing to the raw file.
    return OnlineSample{{l}, {Value(CalibrationPolynomial(ctx_.cal.gCalLoadCell, 5, l))}, {}};
  }
};

// Model 21: four raw words. The frame has no conversion of them, so the values stay empty
// rather than showing numbers the recorder never measured.
class OnlineTarvikCTD : public FamilySampler {
 public:
  using FamilySampler::FamilySampler;
  bool Add2Graph() const override { return true; }
  void SetUp(LinkSession& link) override {
    FamilySampler::SetUp(link);
    const auto type = static_cast<std::size_t>(recorder_.type);
    // The mode command is sent only when the first command was acknowledged. If either fails, the
    // exception ends the preparation; models outside both tests send nothing here.
    if (gPressureTypes[type] && PreparesWithRidToRam(recorder_.type) &&
        !(link.SendCommandAckStatus(kCmdIndToRam) && link.SendCommandNoAck(kCmdPcMode, 1)))
      throw OnlineError(kCouldNotSetupLogger);
  }
  std::optional<OnlineSample> Execute(LinkSession& link) override {
    if (!link.SendCommand(kCmdSample, 8)) return std::nullopt;
    NextLine();
    return OnlineSample{{ReplyWord(link, 1), ReplyWord(link, 3), ReplyWord(link, 5), ReplyWord(link, 7)},
                        {std::nullopt, std::nullopt, std::nullopt, std::nullopt},
                        ReplyBytes(link, 8)};
  }
};

// Model 39 measuring heading, pitch and roll: three signed tenths; no raw row, no raw bytes.
class OnlineTarvikCompass : public FamilySampler {
 public:
  using FamilySampler::FamilySampler;
  std::optional<OnlineSample> Execute(LinkSession& link) override {
    if (!link.SendCommandSub(kCmdCompassRead, 6, kCompassReadSub)) return std::nullopt;
    OnlineSample sample;
    // The cast to a signed word has to come before the division: 0xFF9C is 65436 unsigned but -100
    // signed, which gives -10.0.
    for (int i = 0; i < 3; ++i) sample.unit.push_back(static_cast<int16_t>(ReplyWord(link, 1 + 2 * i)) / 10.0);
    NextLine();
    return sample;
  }
};

// Model 5: temperature, depth and conductivity; also the temperature-and-conductivity variant.
class OnlineQBXCTD : public FamilySampler {
 public:
  using FamilySampler::FamilySampler;
  bool Add2Graph() const override { return true; }
  void SetUp(LinkSession& link) override {
    FamilySampler::SetUp(link);
    // Pressure and conductivity are corrected against separate reference temperatures, each from
    // its own calibration constant.
    FPTref = ReferenceTemperature(ctx_.cal.gCalTempRef[0]);
    FSTref = ReferenceTemperature(ctx_.cal.gCalCondTempRef[0]);
    FOOR_T = Seed(1000, 15.0L);
    FOOR_P = Seed(1000, 10.0L);
    FOOR_C = Seed(4000, 10.0L);
    first_ = true;
  }
  std::optional<OnlineSample> Execute(LinkSession& link) override {
    if (!link.SendCommand(kCmdSample2, 6)) return std::nullopt;
    const uint16_t t = ReplyWord(link, 1), p = ReplyWord(link, 3);
    uint16_t c = ReplyWord(link, 5);
    // This firmware's count runs the other way within twelve bits: 95 becomes 4000. It is turned
    // before it is used, so the conversion, the raw counts and the packed bytes agree.
    if (recorder_.type5Fw20) c = static_cast<uint16_t>(4095 - c);
    const int line = NextLine();
    const TTemperatureSample temp =
        TemperatureFromCounts(ctx_, true, nullptr, line, t, false, FOOR_T, S().gOffsetT.FOn, false);
    // The variant without pressure skips the calculation and leaves this as constructed; the
    // conductivity correction below still receives its Pd.
    TTemperatureCorrectPressure pressure;
    if (!SubType()) {
      const long double measured = GetTemperatureReference(ctx_, temp.Reference, line, S().gUseFreeze);
      pressure = TemperatureCorrectPressure(ctx_, p, FPTref, measured, temp.DvOutOfRange, ctx_.cal.gCalTempRef,
                                            ctx_.cal.gCalPres, false, S().gOffsetP.FOn, FOOR_P);
    }
    // The first setting switches the temperature correction off outright, the second only for a
    // reading whose temperature count is out of range.
    const bool noCorrection = S().gSalNoTempCorr || (S().gTocrOption2 && temp.DvOutOfRange);
    // Version 9 gives 11 and version 8 gives 5; the old firmware gives 5 whatever its version.
    const int degree = recorder_.recVersion > 8 && !recorder_.oldFwType5 ? 11 : 5;
    const TTemperatureCorrectConductivity cond = TemperatureCorrectConductivity(
        ctx_, FSTref, c, temp.Celsius, temp.Celsius, recorder_.oldFwType5, ctx_.cal.gLowOhmBinHigh,
        ctx_.cal.gHighOhmBinLow, noCorrection, ctx_.oor.gOorLimitSet, static_cast<uint8_t>(degree), line, pressure.Pd,
        S().gOffsetSal.FOn, FOOR_C, FOOR_Sal);
    OnlineSample sample;
    // Temperature and conductivity fill one three-byte group, so this variant returns before the
    // pairing below and leaves its state alone.
    if (SubType()) {
      sample.raw = {t, c};
      sample.unit = {Value(temp.Display), Value(cond.SE), Value(cond.CoE)};
      Append(sample.dad, PackTwoCounts(t, c));
      return sample;
    }
    sample.raw = {t, p, c};
    sample.unit = {Value(temp.Display), Value(pressure.PressureUnit), Value(cond.SE), Value(cond.CoE)};
    // Pairs of readings: (T1, P1), then (T2, P2) and (C1, C2).
    Append(sample.dad, PackTwoCounts(t, p));
    // Two readings hold six twelve-bit counts, nine bytes in all: the first adds three and keeps
    // its conductivity here, the second adds its own three and then three for both conductivities.
    if (first_)
      keptC_ = c;
    else
      Append(sample.dad, PackTwoCounts(keptC_, c));
    first_ = !first_;
    return sample;
  }

 private:
  TOOR FOOR_T, FOOR_P, FOOR_C, FOOR_Sal;
  long double FPTref = 0, FSTref = 0;
  bool first_ = true;
  uint16_t keptC_ = 0;
};

}  // namespace

// There is room for twelve bits of each count. 0x123 and 0x456 give 0x23, 0x56 and 0x41, the last
// with the second count's high nibble on top.
std::array<uint8_t, 3> PackTwoCounts(uint16_t first, uint16_t second) {
  std::array<uint8_t, 3> out{};
  Pack4To3_2({uint8_t(first & 0xFF), uint8_t(first >> 8), uint8_t(second & 0xFF), uint8_t(second >> 8)}, out);
  return out;
}

// The position carries the meaning, since OnlineFiles finds a file by its index here; the compass
// differs in the name of its unit data set.
std::vector<std::string> OnlineExtensions(OnlineFamily family) {
  if (family == OnlineFamily::TarvikCompass) return {"DAD", "ONB", "MAG"};
  return {"DAD", "ONB", "ONL"};
}

std::unique_ptr<OnlineSampler> MakeOnlineSampler(OnlineFamily family, const OnlineRecorder& r,
                                                 const ConversionSettings& s, const OorSettings& o) {
  switch (family) {
    case OnlineFamily::TarvikTD: return std::make_unique<OnlineTarvikTD>(r, s, o);
    case OnlineFamily::QbxCtd: return std::make_unique<OnlineQBXCTD>(r, s, o);
    case OnlineFamily::TarvikZellUsb: return std::make_unique<OnlineTarvikZellUSB>(r, s, o);
    case OnlineFamily::TarvikTilt: return std::make_unique<OnlineTarvikTilt>(r, s, o);
    case OnlineFamily::TarvikGtEs: return std::make_unique<OnlineTarvikGTES>(r, s, o);
    case OnlineFamily::QbxT: return std::make_unique<OnlineT>(r, s, o);
    case OnlineFamily::QbxTD: return std::make_unique<OnlineTD>(r, s, o);
    case OnlineFamily::QbxTilt: return std::make_unique<OnlineQbxTilt>(r, s, o);
    case OnlineFamily::TarvikLC: return std::make_unique<OnlineTarvikLC>(r, s, o);
    case OnlineFamily::TarvikCtd: return std::make_unique<OnlineTarvikCTD>(r, s, o);
    case OnlineFamily::TarvikCompass: return std::make_unique<OnlineTarvikCompass>(r, s, o);
  }
  // Each enumerator returns above, so this is reached only by a value outside the enumeration.
  return nullptr;
}

void SwitchCompassToOrientation(LinkSession& link, bool horizontal) {
  const uint8_t letter = horizontal ? 'L' : 'F';
  // A step counts as done when the reply repeats the sub-command and then acknowledges it. The
  // pause follows the reply, so it has passed before the next step is sent.
  auto step = [&link](uint8_t cmd, uint8_t sub, uint16_t pauseMs) {
    if (!link.SendCommandSub(cmd, 2, sub) || link.gIoBuffer[1] != sub || link.gIoBuffer[2] != kAck)
      throw OnlineError(kCouldNotSetupLogger);
    link.gDelay.Delay(pauseMs);
  };
  // The mode command encloses the orientation: 'd' before it and 0 after it. A step that fails
  // throws at once, and the later ones are not sent.
  step(kCmdCompassMode, 'd', 600);
  step(kCmdCompassOrientation, letter, 5);
  step(kCmdCompassMode, 0, 10);
}

}  // namespace velmora
