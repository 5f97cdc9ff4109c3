/*
 * Reads sets of calibration constants from a register image, records which sets are unusable, and
 * derives reference temperatures and count bounds from them. The model decides which sets are read
 * and at which registers; CheckModelFor gathers what that choice needs. The check and load
 * functions fill a shared CalibrationSets and show their own messages before returning, while the
 * text functions at the end recompute a reference temperature from sets filled earlier and write
 * it back. An image too short for a set is kept apart from bad values: the checks built on Read
 * throw, whereas LoadCalibrationConstants just returns a failed result.
 */
#include "conversion/calibration_check.h"

#include <array>
#include <cmath>
#include <memory>
#include <type_traits>

#include "conversion/value_format.h"
#include "core/conversion_model_rows.h"
#include "core/calibration_constants.h"
#include "core/float_text.h"
#include "core/message_box.h"
#include "core/model_table.h"
#include "core/per_model_tables.h"
#include "core/recorder_families.h"

namespace velmora {
namespace {

constexpr const char* kRestore = "\rPlease use your RBD file to\rrestore the original constants";

// Captions and texts of one check step for the MID, RID and RBD image.
struct StepMessages {
  // Both arrays are indexed by the source selector: 0 for MID, 1 for RID, 2 for RBD.
  std::array<const char*, 3> caption;
  std::array<std::string, 3> text;
};

std::string S(const char* a, const char* b = "") { return std::string(a) + b; }

// The step number indexes kSteps directly, so the order of that array has to match the Step enum:
// kStepTi is 5 and picks kTi, the sixth entry. A new step needs its place in both.
const StepMessages& Messages(int step) {
  static const StepMessages kTemperature{
      {"Conversion Error", "Conversion Error", "Conversion Error"},
      {S("The temperature calibration constants in the MID file are corrupted", kRestore),
       "The calibration constants in the RID file\rare erronous.",
       "The calibration constants in the RBD file\rare erronous."}};
  static const StepMessages kPressure{{"Error in MID", "Error in RID", "Conversion Error"},
                                      {S("The Pressure or Temp.Ref. calibration constants are corrupted", kRestore),
                                       S("The Pressure or Temp.Ref. calibration constants are corrupted", kRestore),
                                       "The Pressure calibration constants in the RBD file\rare erronous."}};
  static const StepMessages kLight{{"Error in MID", "Error in RID", "Conversion Error"},
                                   {S("The Light or Temp.Ref. calibration constants are corrupted", kRestore),
                                    S("The Light or Temp.Ref. calibration constants are corrupted", kRestore),
                                    "The Light calibration constants in the RBD file\rare erronous."}};
  static const StepMessages kSalinity{{"Error in MID", "Error in RID", "Conversion Error"},
                                      {S("The Salinity or temp.Ref. calibration constants are corrupted", kRestore),
                                       S("The Salinity or temp.Ref. calibration constants are corrupted", kRestore),
                                       "The calibration constants in the RBD file\rare erronous."}};
  static const StepMessages kSalinityRef{
      {"Error in MID", "Error in RID", "Error in RBD"},
      {S("The Salinity or Salinity-Temp.Ref. calibration constants are corrupted", kRestore),
       S("The Salinity or Salinity-Temp.Ref. calibration constants are corrupted", kRestore),
       S("The Salinity or Salinity-Temp.Ref. calibration constants are corrupted", kRestore)}};
  static const StepMessages kTi{{"Conversion Error", "Conversion Error", "Conversion Error"},
                                {S("The calibration constants in the MID file are corrupted", kRestore),
                                 S("The calibration constants in the RID file are corrupted", kRestore),
                                 "The calibration constants in the RBD file are corrupted"}};
  static const StepMessages kConductivity{
      {"Conversion Error", "Conversion Error", "Conversion Error"},
      {S("The Conductivity calibration constants in the MID file are corrupted", kRestore),
       S("The Conductivity calibration constants in the RID file are corrupted", kRestore),
       "The Conductivity calibration constants in the RBD file are corrupted"}};
  static const StepMessages kConductivityRef{
      {"Conversion Error", "Conversion Error", "Conversion Error"},
      {S("The Conductivity Temp. Ref. calib. constants in the MID file are corrupted", kRestore),
       S("The Conductivity Temp. Ref. calib. constants in the RID file are corrupted", kRestore),
       "The Conductivity Temp. Ref. calib. constants in the RBD file are corrupted"}};
  static const StepMessages kGeoMag{{"Conversion Error", "Conversion Error", "Conversion Error"},
                                    {S("The GeoMag calibration constants in the MID file are corrupted", kRestore),
                                     S("The GeoMag calibration constants in the RID file are corrupted", kRestore),
                                     "The GeoMag calibration constants in the RBD file are corrupted"}};
  static const StepMessages* const kSteps[] = {
      &kTemperature, &kPressure, &kLight, &kSalinity, &kSalinityRef, &kTi, &kConductivity, &kConductivityRef, &kGeoMag};
  return *kSteps[step];
}

enum Step {
  kStepTemperature,
  kStepPressure,
  kStepLight,
  kStepSalinity,
  kStepSalinityRef,
  kStepTi,
  kStepConductivity,
  kStepConductivityRef,
  kStepGeoMag
};

// Adds to the result instead of replacing it, so several steps can fail in one check and their
// messages keep the order of the steps. The selector must be 0 to 2, as it indexes the text arrays
// unchecked.
void Report(ConstantsCheckResult& result, Step step, uint8_t selector) {
  const StepMessages& m = Messages(step);
  result.ok = false;
  result.messages.push_back({m.caption[selector], m.text[selector]});
}

enum class ConstantsRead { Ok, Invalid, OutsideImage };

// A set beyond the end of its image is told apart from a set of unusable values.
template <typename Constants>
ConstantsRead ReadConstants(std::span<const uint8_t> image, uint16_t reg, int count, Constants& out) {
  // The readers signal a set past the end of the image with out_of_range, which becomes a return
  // value here so that each caller can choose between throwing and giving up quietly. Other
  // exceptions pass through.
  try {
    bool ok;
    // The type of the output picks the reader at compile time; anything but DoubleConstants goes
    // to the extended one.
    if constexpr (std::is_same_v<Constants, DoubleConstants>)
      ok = ReadDoubleConstants(image, reg, count, out);
    else
      ok = ReadExtendedConstants(image, reg, count, out);
    return ok ? ConstantsRead::Ok : ConstantsRead::Invalid;
  } catch (const std::out_of_range&) {
    return ConstantsRead::OutsideImage;
  }
}

// True when the set was read without fault; an image too short for the set is its own error.
bool Read(std::span<const uint8_t> image, uint16_t reg, int count, THC& out, std::string_view imageName = "register") {
  // Unusable values return false, so the caller can note the set and go on. An image that is too
  // short leaves the switch and throws, which ends the whole check; sets read before that stay in
  // place.
  switch (ReadConstants(image, reg, count, out)) {
    case ConstantsRead::Ok: return true;
    case ConstantsRead::Invalid: return false;
    case ConstantsRead::OutsideImage: break;
  }
  throw CalibrationImageError("Calibration constants at register " + std::to_string(reg) + " lie outside the " +
                              std::string(imageName) + " image");
}

// Both limits are accepted: with 0 to 50 and fallback 0, 50 stays 50 and 50.1 becomes 0. NaN needs
// its own test because it compares false with either limit and would otherwise be returned as a
// good value.
long double WithinOr(long double value, long double low, long double high, long double fallback) {
  return std::isnan(value) || value < low || value > high ? fallback : value;
}

// Keeps the two count ranges from overlapping: with a low range ending at 3000 and a high range
// starting at 2900, the high one is moved to 3001. A start already above the low range is left
// alone.
void KeepHighOhmAboveLowOhm(CalibrationSets& cal) {
  if (cal.gHighOhmBinLow <= cal.gLowOhmBinHigh) cal.gHighOhmBinLow = static_cast<uint16_t>(cal.gLowOhmBinHigh + 1);
}

// Without a decoder the source becomes 3 and both bounds are those of a default CountRanges. The
// bounds are copied as they come; KeepHighOhmAboveLowOhm puts them in order later.
void TakeCountRanges(CalibrationSets& cal, uint8_t selector, const DecodeCountRangesFn& decode) {
  CountRanges ranges;
  cal.gCalSource = decode ? decode(selector, ranges) : 3;
  cal.gLowOhmBinHigh = ranges.range1Max;
  cal.gHighOhmBinLow = ranges.range2Min;
}

// The list "Ttic, Ti, " of failed set names and its message.
ConstantsCheckResult NamedSetsResult(const std::string& failed, std::string_view imageName) {
  // An empty list means success and gives no message. Otherwise all failed sets share one message,
  // in which the list keeps its trailing comma: "The Ttic, Ti, calibration constants".
  ConstantsCheckResult result;
  if (failed.empty()) return result;
  result.ok = false;
  result.messages.push_back({"Conversion Error", "The " + failed + "calibration constants\rin the " +
                                                     std::string(imageName) + " file are corrupted"});
  return result;
}

}  // namespace

std::span<const uint8_t> CalibrationSource::Selected() const {
  // A selector above 2 yields an empty span, so callers that skip Valid() have to cope with an
  // image of size 0.
  switch (selector) {
    case 0: return mid;
    case 1: return rid;
    case 2: return rbd;
    default: return {};
  }
}

const char* CalibrationSource::Name() const {
  static constexpr const char* kNames[] = {"MID", "RID", "RBD"};
  return selector <= 2 ? kNames[selector] : "";
}

// Without an active subtype the pressure table alone decides pressureCondition and sensorMode is
// ignored. With one, sensor modes 0 and 2 keep the condition, while mode 1 and modes from 3 up
// switch it off.
CheckModel CheckModelFor(int typeNr, int recVersion, int serialNumber, bool subTypeActive, uint8_t sensorMode,
                         bool oldFwType5) {
  CheckModel m;
  m.typeNr = typeNr;
  m.recVersion = recVersion;
  m.serialNumber = serialNumber;
  const auto type = static_cast<size_t>(typeNr);
  // The pressure-only variant (sensor mode 2) has its pressure constants too; read literally,
  // the rule would leave it without them and every pressure would be 0.
  m.pressureCondition = gPressureTypes.at(type) && (!subTypeActive || (sensorMode < 3 && sensorMode != 1));
  m.oldFwType5 = oldFwType5;
  m.TCA = gTypeTable.at(type).TCA;
  m.PCA = gTypeTable.at(type).PCA;
  m.PTCA = gTypeTable.at(type).PTCA;
  return m;
}

// A failed step does not stop the later ones, so one call can report several sets. When the source
// is not valid no set is read and the result stays ok, but the derived values are still computed
// from what cal already holds.
ConstantsCheckResult CheckConstantsGeneral(CalibrationSets& cal, const CheckModel& m, const CalibrationSource& source,
                                           const DecodeCountRangesFn& decodeRanges) {
  ConstantsCheckResult result;
  const int type = m.typeNr;
  if (source.Valid()) {
    const std::span<const uint8_t> image = source.Selected();
    const std::string_view name = source.Name();
    const uint8_t sel = source.selector;
    if (!Read(image, m.TCA, 6, cal.gCalTemp, name)) Report(result, kStepTemperature, sel);
    if (m.pressureCondition) {
      // The second read is skipped when the first fails, so cal.gCalTempRef then keeps its earlier
      // contents; one message covers both sets.
      if (!(Read(image, m.PCA, 6, cal.gCalPres, name) && Read(image, m.PTCA, 6, cal.gCalTempRef, name)))
        Report(result, kStepPressure, sel);
    }
    if (IsBirdModel(type)) {
      // The light sets come from the same PCA and PTCA registers as the pressure sets above, but
      // are stored in members of their own.
      if (!(Read(image, m.PCA, 6, cal.gCalLight, name) && Read(image, m.PTCA, 6, cal.gCalLightTempRef, name)))
        Report(result, kStepLight, sel);
    }
    if (IsQbxConductivityModel(type)) {
      if (!(Read(image, 320, 6, cal.gCalCond, name) && Read(image, 380, 6, cal.gCalCondTempRef, name)))
        Report(result, kStepSalinity, sel);
      // The count ranges are taken for logic models whatever their firmware flag, and for the
      // others unless oldFwType5 is set. The same condition guards the ordering of the bounds
      // further down.
      if (IsLogicModel(type) || !m.oldFwType5) {
        TakeCountRanges(cal, sel, decodeRanges);
        if (m.recVersion > 8 || IsLogicModel(type)) {
          // The twelve values at 530 go into gCalCond, which was filled with six from 320 above,
          // so this read has to come second. If the set at 460 fails, 530 is not read and the
          // values from 320 remain.
          if (!(Read(image, 460, 6, cal.gCalCondTempRef1, name) && Read(image, 530, 12, cal.gCalCond, name)))
            Report(result, kStepSalinityRef, sel);
        }
      }
    }
    // Each set is tested on its own here, so a bad one does not keep the next from being read. The
    // sets at 380 and 460 report the same step; if both fail, the same message appears twice.
    if (IsConductivityModel(type) && IsUsbLineModel(type)) {
      if (!Read(image, 700, 6, cal.gCalTi, name)) Report(result, kStepTi, sel);
      if (!Read(image, 530, 12, cal.gCalCond, name)) Report(result, kStepConductivity, sel);
      if (!Read(image, 380, 6, cal.gCalCondTempRef, name)) Report(result, kStepConductivityRef, sel);
      if (!Read(image, 460, 6, cal.gCalCondTempRef1, name)) Report(result, kStepConductivityRef, sel);
      TakeCountRanges(cal, sel, decodeRanges);
    }
    // The layout test comes first, so register 270 is not touched for other models.
    if (HasFirstGtCalibrationLayout(type) && !Read(image, 270, 6, cal.gCalTi, name)) Report(result, kStepTi, sel);
    if (IsGeomagneticModel(type)) {
      // The three sets share one message, and the first bad one stops the reading of those after
      // it.
      if (!(Read(image, 690, 6, cal.gCalGeoMagU, name) && Read(image, 750, 6, cal.gCalGeoMagV, name) &&
            Read(image, 810, 6, cal.gCalGeoMagW, name)))
        Report(result, kStepGeoMag, sel);
    }
  }

  // Derived values, from whatever sets are held.
  if (m.pressureCondition) {
    // The reference temperature uses the Ti set for the first Gt layout and the temperature set
    // otherwise. Entry 0 of gCalTempRef is not a coefficient here but the input at which that
    // polynomial is evaluated. A result that is NaN or outside 0 to 50 is stored as 0.
    const THC& t = HasFirstGtCalibrationLayout(type) ? cal.gCalTi : cal.gCalTemp;
    cal.gPressCalTemp = WithinOr(CalibrationPolynomial(t, 5, cal.gCalTempRef[0]), 0, 50, 0);
  }
  if (IsBirdModel(type)) {
    // Replaces the value computed in the pressure step when a model takes both branches, so the
    // light reference wins.
    cal.gPressCalTemp = WithinOr(CalibrationPolynomial(cal.gCalTemp, 5, cal.gCalLightTempRef[0]), 0, 50, 0);
    // The conversion works on copies of the first six light values, so they are refreshed here
    // even when no image was read.
    for (size_t i = 0; i <= 5; ++i) {
      cal.gConvLightSet[i] = cal.gCalLight[i];
      cal.gConvLightTempSet[i] = cal.gCalLightTempRef[i];
    }
  }
  if (IsQbxConductivityModel(type)) {
    // An unusable conductivity reference falls back to 27 rather than 0, and the accepted range is
    // wider than for pressure: -5 to 100.
    cal.gCondRefTemp = WithinOr(CalibrationPolynomial(cal.gCalTemp, 5, cal.gCalCondTempRef[0]), -5, 100, 27);
    if (IsLogicModel(type) || !m.oldFwType5) KeepHighOhmAboveLowOhm(cal);
  }
  if (IsConductivityModel(type) && IsUsbLineModel(type)) {
    // The same limits and fallback as above, but evaluated with the Ti set, which this branch
    // reads from register 700.
    cal.gCondRefTemp = WithinOr(CalibrationPolynomial(cal.gCalTi, 5, cal.gCalCondTempRef[0]), -5, 100, 27);
    KeepHighOhmAboveLowOhm(cal);
  }
  // The messages are shown here, so a caller that passes the result to ShowConstantsMessages would
  // show them twice.
  ShowConstantsMessages(result);
  return result;
}

// Reads its sets from a table and collects the names of the bad ones, so the user gets one message
// for all of them. If a set lies outside the image, the exception leaves before any message is
// shown, even when earlier sets had failed.
ConstantsCheckResult CheckConstantsTiCorrected(CalibrationSets& cal, const CheckModel& m,
                                               std::span<const uint8_t> image, std::string_view imageName) {
  // The first Gt layout has its first three sets at fixed registers; other models take those from
  // TCA, PCA and PTCA. The remaining registers are the same for both.
  const bool firstGt = HasFirstGtCalibrationLayout(m.typeNr);
  struct Set {
    const char* name;
    THC* set;
    uint16_t reg;
    int count;
  } sets[] = {
      {"Ttic", &cal.gCalTtic, firstGt ? uint16_t{90} : m.TCA, 5},
      {"Ptic", &cal.gCalPtic, firstGt ? uint16_t{140} : m.PCA, 5},
      {"Ti", &cal.gCalTi, firstGt ? uint16_t{190} : m.PTCA, 6},
      {"Paine", &cal.gCalPres, 250, 9},
      {"T2ohm", &cal.gCalT2ohm, 340, 4},
      {"P2volt", &cal.gCalP2volt, 380, 2},
      {"Pt1000", &cal.gCalTemp, 400, 4},
  };
  std::string failed;
  for (const Set& s : sets)
    if (!Read(image, s.reg, s.count, *s.set, imageName)) failed += std::string(s.name) + ", ";
  // Whether this set exists depends on the serial number as well as the type, so it stays out of
  // the table. Its outcomes are treated as in Read: too short an image throws, bad values add a
  // name.
  if (HasPcorSetBySerial(m.typeNr, m.serialNumber)) {
    const ConstantsRead pcor = ReadConstants(image, 455, 2, cal.gCalPcor);
    if (pcor == ConstantsRead::OutsideImage)
      throw CalibrationImageError("Calibration constants at register 455 lie outside the image");
    if (pcor == ConstantsRead::Invalid) failed += "Pcor, ";
  }
  ConstantsCheckResult result = NamedSetsResult(failed, imageName);
  ShowConstantsMessages(result);
  return result;
}

ConstantsCheckResult CheckConstantsLoadCell(CalibrationSets& cal, const CheckModel& m, std::span<const uint8_t> image,
                                            std::string_view imageName) {
  // "ZeroBin" and "MMLC" follow in the name list but are not stored sets.
  const std::string failed = Read(image, m.PCA, 2, cal.gCalLoadCell, imageName) ? "" : "LCCC, ";
  ConstantsCheckResult result = NamedSetsResult(failed, imageName);
  ShowConstantsMessages(result);
  return result;
}

// Needs cal.gCalTemp filled beforehand, since both reference temperatures are computed from it and
// it is not read here. A source that is not valid or too short gives ok = false without a message;
// bad values give a message but leave ok true. Sets stored before an early return are kept.
ConstantsCheckResult LoadCalibrationConstants(CalibrationSets& cal, const CheckModel& m,
                                              const CalibrationSource& source) {
  ConstantsCheckResult result;
  struct Set {
    const char* name;
    THC* set;
    uint16_t reg;
  } sets[] = {{"Utc", &cal.gCalUtc, 360}, {"Vtc", &cal.gCalVtc, 410}, {"Wtc", &cal.gCalWtc, 460},
              {"Xtc", &cal.gCalXtc, 540}, {"Ytc", &cal.gCalYtc, 590}, {"Ztc", &cal.gCalZtc, 640}};
  const std::span<const uint8_t> image = source.Selected();
  std::string failed;
  for (const Set& s : sets) {
    // Five values for the powers 1..5; entry 0 stays 0.
    THC values{};
    const ConstantsRead read = source.Valid() ? ReadConstants(image, s.reg, 5, values) : ConstantsRead::OutsideImage;
    if (read == ConstantsRead::OutsideImage) {
      result.ok = false;
      return result;
    }
    // Clearing the whole set first also removes entries above 5 left from an earlier load. The
    // loop then moves the values up by one: values[0] goes to entry 1 and values[4] to entry 5.
    s.set->fill(0.0L);
    for (size_t i = 1; i <= 5; ++i) (*s.set)[i] = values[i - 1];
    if (read == ConstantsRead::Invalid) failed += std::string(s.name) + ", ";
  }
  // One more than the bytes required, hence the - 1 in the test. Reading word(514) touches
  // image[514] and needs 515 bytes; word(537), read for geomagnetic models, touches image[537] and
  // needs 538.
  const size_t needed = IsGeomagneticModel(m.typeNr) ? 539 : 516;
  if (image.size() < needed - 1) {
    result.ok = false;
    return result;
  }
  // Registers count from 1, so register 510 is image[509]. The low byte comes first: bytes 52 and
  // 18 give 52 + 256 * 18 = 4660.
  const auto word = [&](size_t reg) { return image[reg - 1] + 256 * image[reg]; };
  cal.gMagFieldCal = static_cast<uint16_t>(word(510));
  cal.gCalRefTemp1 = CalibrationPolynomial(cal.gCalTemp, 5, word(514));
  // Other models have no second count read here; their polynomial is evaluated at 0.
  cal.gCalRefTemp2 = CalibrationPolynomial(cal.gCalTemp, 5, IsGeomagneticModel(m.typeNr) ? word(537) : 0);
  // Unusable values read as 0 and the load goes on, but the user is told.
  if (!failed.empty())
    result.messages.push_back({"Conversion Error", "The " + failed + "calibration constants\rin the " +
                                                       std::string(source.Name()) + " file are corrupted"});
  ShowConstantsMessages(result);
  return result;
}

ConstantsCheckResult CheckConstantsObjects(SatelliteTagConstants& c, CalibrationSets& cal, const CheckModel& m,
                                           std::span<const uint8_t> image, std::string_view imageName) {
  // Record version 5 has all these sets two registers higher: T1 is then read at 427 instead of
  // 425.
  const uint16_t shift = m.recVersion == 5 ? 2 : 0;
  const auto single = [&](uint16_t reg, uint16_t count) {
    return std::make_shared<TConstantsSingle>(image, static_cast<uint16_t>(reg + shift), count);
  };
  struct Set {
    const char* name;  // empty: created but not tested
    IConstantsPtr* set;
    uint16_t reg, count;
  } sets[] = {
      {"T1", &c.gConstT1, 425, 2},           {"T5", &c.gConstT5, 401, 6},         {"T1TiCor", &c.gConstT1TiCor, 393, 2},
      {"T5TiCor", &c.gConstT5TiCor, 369, 6}, {"P1", &c.gConstP1, 525, 2},         {"P5", &c.gConstP5, 501, 6},
      {"P1TCor", &c.gConstP1TCor, 493, 2},   {"P5TCor", &c.gConstP5TCor, 469, 6}, {"P1TiCor", &c.gConstP1TiCor, 461, 2},
      {"P5TiCor", &c.gConstP5TiCor, 437, 6}, {"Ti1", &c.gConstTi1, 353, 2},       {"Ti5", &c.gConstTi5, 329, 6},
      {"L1", &c.gConstL1, 625, 2},           {"L5", &c.gConstL5, 601, 6},         {"", &c.gConstL5Alt, 601, 6},
      {"L1TCor", &c.gConstL1TCor, 593, 2},   {"L5TCor", &c.gConstL5TCor, 569, 6}, {"L1TiCor", &c.gConstL1TiCor, 561, 2},
      {"L5TiCor", &c.gConstL5TiCor, 537, 6},
  };
  std::string failed;
  for (const Set& s : sets) {
    // The entry is recognised by the address of its member, not by its name. L5 alone gets the
    // logarithmic form; gConstL5Alt is built from the same registers in the plain form.
    if (s.set == &c.gConstL5)
      *s.set = std::make_shared<TConstantsSingleLogarithm>(image, static_cast<uint16_t>(s.reg + shift), s.count);
    else
      *s.set = single(s.reg, s.count);
    // This step needs gConstT5 and gConstP5TCor, which stand earlier in the table and have been
    // created by now. Moving P5TiCor above either would use a pointer not yet set by this call.
    if (s.set == &c.gConstP5TiCor) {
      // The result is stored and passed on without the 0 to 50 limit that the text functions
      // apply.
      cal.gPressCalTemp = CalibrationPolynomial(c.gConstT5->GetHC(), 5, c.gConstP5TCor->GetHC()[0]);
      c.gConstP5TCor->SetTReference(static_cast<double>(cal.gPressCalTemp));
    }
  }
  // Testing starts once the objects are built and the reference is set, so a bad set does not
  // prevent the creation of later ones.
  for (const Set& s : sets)
    if (*s.name != '\0' && !(*s.set)->IsOK()) failed += std::string(s.name) + ", ";
  ConstantsCheckResult result = NamedSetsResult(failed, imageName);
  ShowConstantsMessages(result);
  return result;
}

// Needs gConstT5 and gConstP5TCor to exist, so CheckConstantsObjects has to run first. Besides
// returning the text it overwrites cal.gPressCalTemp, replacing the unlimited value stored there.
std::string PressureTrefTextFromConstants(const SatelliteTagConstants& c, CalibrationSets& cal, uint8_t decimalPoint) {
  cal.gPressCalTemp = CalibrationPolynomial(c.gConstT5->GetHC(), 5, c.gConstP5TCor->GetHC()[0]);
  // Exactly 0 and 50 still count as good. For anything else the stored temperature becomes 0 while
  // the text tells of the error, so later calculations do not use the bad value.
  if (std::isnan(cal.gPressCalTemp) || cal.gPressCalTemp < 0 || cal.gPressCalTemp > 50) {
    cal.gPressCalTemp = 0;
    return "Error: (Tref<0) or (Tref>50)";
  }
  return FixedText(5, 2, decimalPoint, cal.gPressCalTemp);
}

// Does the same from the plain sets: the temperature polynomial at entry 0 of gCalTempRef.
std::string PressureTrefText(CalibrationSets& cal, uint8_t decimalPoint) {
  cal.gPressCalTemp = CalibrationPolynomial(cal.gCalTemp, 5, cal.gCalTempRef[0]);
  if (std::isnan(cal.gPressCalTemp) || cal.gPressCalTemp < 0 || cal.gPressCalTemp > 50) {
    cal.gPressCalTemp = 0;
    return "Error: (Tref<0) or (Tref>50)";
  }
  return FixedText(5, 2, decimalPoint, cal.gPressCalTemp);
}

// For Ti-corrected models the input is entry 0 of gCalPtic and the polynomial is the Ti set, both
// filled by CheckConstantsTiCorrected.
std::string PressureTrefTextTi(CalibrationSets& cal, uint8_t decimalPoint) {
  cal.gPressCalTemp = CalibrationPolynomial(cal.gCalTi, 5, cal.gCalPtic[0]);
  if (std::isnan(cal.gPressCalTemp) || cal.gPressCalTemp < 0 || cal.gPressCalTemp > 50) {
    cal.gPressCalTemp = 0;
    return "Error: (Tref<0) or (Tref>50)";
  }
  return FixedText(5, 2, decimalPoint, cal.gPressCalTemp);
}

// Unlike the pressure texts this one has no error wording: a reference that is NaN or outside -5
// to 100 is stored and shown as 27, so the text alone does not reveal the fallback.
std::string ConductivityTrefText(CalibrationSets& cal, int typeNr, const FormatSettings& fs) {
  const bool ti = ReferencesTiCalibration(typeNr);
  cal.gCondRefTemp =
      WithinOr(CalibrationPolynomial(ti ? cal.gCalTi : cal.gCalTemp, 5, cal.gCalCondTempRef[0]), -5, 100, 27);
  std::string text;
  AppendFixed(text, static_cast<double>(cal.gCondRefTemp), 2, fs.decimalSeparator);
  return text;
}

// Shows one box per message in the order of the steps, and none for a result without messages. It
// looks at the list and not at ok, so warnings from a successful load are shown too.
void ShowConstantsMessages(const ConstantsCheckResult& result) {
  for (const ConstantsMessage& m : result.messages)
    ShowMessageBox(m.caption, m.text, MB_ICONERROR | MB_SETFOREGROUND, true);
}

}  // namespace velmora
