/*
 * Reads a recorder's constant sets and raw range bins from its register image into
 * session.gRidCalibration. CheckCalibrationConstants drives the general path: it takes registers
 * from the model's table row or from fixed numbers, reads a set, then calls the range loader that
 * evaluates that set, so a set has to be in place before its range. The shared loaders return a
 * ChannelRange, which the wrappers here split into limits and bins; tilt and magnetic bins are
 * worked further into spans and midpoints. SyncRangeStatus then copies the bins into the session's
 * own records. The satellite tag, inner-temperature-compensated and load cell models have loaders
 * of their own.
 */
#include "link/rid_calibration.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "core/calibration_model_rows.h"
#include "core/range_loaders.h"
#include "core/model_set.h"
#include "core/application_type.h"
#include "core/calibration_constants.h"
#include "core/calibration_ranges.h"
#include "core/conversion_checks.h"
#include "core/register_decoding.h"
#include "core/current_logger.h"
#include "core/global_variables.h"
#include "core/message_box.h"
#include "core/model_table.h"
#include "core/per_model_tables.h"
#include "core/recorder_families.h"
#include "core/conversion_model_rows.h"
#include "core/sensor_model_rows.h"

namespace velmora {

namespace {

int Model(const RecorderSession& session) { return CurrentLogger(session).TypeNr(); }

// `count` 10-byte extended values from `reg` on; an unreadable value reads as 0
// and makes the result false, as does a set that does not fit in the image.
bool ReadConstantSet(const RegisterImage& image, int reg, int count, CalibrationSet& set) {
  // Clearing first leaves zeros past `count`, so a set of four constants can still be evaluated at
  // degree 5: the missing terms add nothing.
  set.fill(0);
  try {
    return ReadExtendedConstants(image, reg, count, set);
  } catch (const std::out_of_range&) {
    // A set running past the image is turned into a plain false, so callers handle it the same way
    // as an unreadable value.
    return false;
  }
}

void CorruptCalibration(const std::string& text, const std::string& caption = "Error in RID") {
  ShowMessageBox(caption, text, MB_ICONERROR | MB_SETFOREGROUND);
}

// Reports a faulty set but does not stop the load: the caller goes on with zeros in place of the
// unreadable values.
void ReadSet(const RegisterImage& rid, int reg, int count, CalibrationSet& set, const std::string& text,
             const std::string& caption = "Error in RID") {
  if (!ReadConstantSet(rid, reg, count, set)) CorruptCalibration(text, caption);
}

// The separate flag tells the loaders whether a backup image exists, since a null `rbd` is passed
// on as an empty span.
RangeImages Images(const RegisterImage& rid, const RegisterImage* rbd, const RecorderSession& session) {
  const auto& l = CurrentLogger(session);
  return {rid.registers(), rbd ? rbd->registers() : std::span<const uint8_t>(), rbd != nullptr, Model(session),
          l.RecVersion()};
}

// Keeps a pointer to `set`, not a copy, so the set must outlive the curve. Degree 5 means six
// constants, c[0] included.
RangeCurve Curve(const CalibrationSet& set, int degree = 5) { return {&set, degree, {}}; }

RangeBins Bins(const ChannelRange& r) { return {r.Bin1, r.Bin2, r.Status}; }

// The sensor level goes with every word decoding of the USB line's pressure models.
void TakeSensorLevel(const RangeImages& images, RecorderSession& session) {
  // The table is looked up only for USB line models; for other models gCalMinVersion stays as it
  // was.
  if (IsUsbLineModel(images.typeNr) && gPressureTypes[images.typeNr])
    session.gRidCalibration.gCalMinVersion = PressureSensorLevel(images);
}

bool Edition3() { return gApplicationType == atQuorra; }

// Model 0's freeze variant, as register 1 of the recorder's own image says.
bool FreezeVariant(const RegisterImage& rid, const RecorderSession& session) {
  return HasFreezeVariant(Model(session)) && rid.at(1) == 16;
}

// Degree 11 goes with the twelve-constant conductivity set and degree 5 with the six-constant one.
int ConductivityDegree(const RecorderSession& session) {
  const int t = Model(session);
  const int fw = CurrentLogger(session).RecVersion();
  return HasElevenConductivityCoefficients(t, fw, session.gOldFwType5) ? 11 : 5;
}

// The conductivity temperature-reference ranges: the RID, else the backup
// image, else the defaults, each with its box.
void LoadReferenceRanges(const RegisterImage* rbd, RecorderSession& session) {
  auto& c = session.gRidCalibration;
  // The argument picks the image to try, and the returned value says where the ranges came from: 1
  // is the RID, which needs no message.
  c.gCalSource = DecodeCalibrationCountRanges(1, session);
  if (c.gCalSource == 1) return;
  if (rbd) {
    // The second try replaces gCalSource, so the message follows what was really used: 2 for the
    // backup image, otherwise the defaults.
    c.gCalSource = DecodeCalibrationCountRanges(2, session);
    CorruptCalibration(c.gCalSource == 2
                ? "Missing Conduct. Temp.Ref. Range Constants in RID\rUsing Range values from RBD-file"
                : "Missing Conduct. Temp.Ref. Range Constants in RID\rUsing Default Range values instead");
  } else {
    CorruptCalibration("Missing Conduct. Temp.Ref. Range Constants in RID and RBD\rUsing Default Range values instead");
  }
}

TRangeBins Record(const RangeBins& b) { return {b.Bin1, b.Bin2, uint8_t(b.Status), 0}; }

// Drops the status and keeps the two words. The session is not const because the decoding may also
// store the pressure sensor level.
WordPair Words(const RegisterImage& image, int reg, RecorderSession& session, const RegisterImage* rbd) {
  const RangeBins b = DecodeWordRangeBins(image, reg, Model(session), session, rbd);
  return {b.Bin1, b.Bin2};
}

// The difference is taken as a signed int, so the order of the ends does not matter: 100 and 300
// give 200, and so do 300 and 100.
uint16_t Span(uint16_t mn, uint16_t mx) { return uint16_t(std::abs(int(mx) - int(mn))); }

// One single-precision value at `offset` registers into the image; not finite
// reads as 0 and clears `ok`.
long double SingleAt(const RegisterImage& image, int reg, bool& ok) {
  // The lowest register holds the least significant byte. Shifting the bytes together keeps the
  // result independent of the host's byte order: 00 00 80 3F becomes 0x3F800000, which is 1.0.
  const uint32_t bits = uint32_t(image[std::size_t(reg)]) | uint32_t(image[std::size_t(reg + 1)]) << 8 |
                        uint32_t(image[std::size_t(reg + 2)]) << 16 | uint32_t(image[std::size_t(reg + 3)]) << 24;
  const float v = std::bit_cast<float>(bits);
  if (std::isfinite(v)) return v;
  ok = false;
  return 0;
}

// Yields a named set of `count` values even on failure, so a later lookup by name still finds it,
// with zeros and `ok` false.
SingleConstantSet ReadSingleSet(const RegisterImage& image, const char* name, int reg, int count) {
  SingleConstantSet set{name, std::vector<long double>(std::size_t(count), 0.0L), true};
  // Each value takes four registers, so two values from 425 end at 432. The last register is
  // tested before SingleAt indexes the image.
  if (reg < 1 || !image.contains(std::size_t(reg + 4 * count - 1))) {
    set.ok = false;
    return set;
  }
  // One bad value clears `ok` for the whole set, but the remaining values are still read.
  for (int i = 0; i < count; ++i) set.values[std::size_t(i)] = SingleAt(image, reg + 4 * i, set.ok);
  return set;
}

}  // namespace

// Builds each power from the one before. With c = {1, 2, 3}, degree 2 and x = 2 the sum goes 1, 5,
// 17. The bound of 12 keeps the index within coefficients 0 to 11, whatever degree is asked for.
long double CalibrationValue(const CalibrationSet& c, int degree, long double x) {
  long double sum = c[0], power = 1;
  for (int i = 1; i <= degree && i < 12; ++i) {
    power *= x;
    sum += c[i] * power;
  }
  return sum;
}

// Turns the shared decoder's false into an exception, so a caller gets either decoded bins or
// std::out_of_range.
RangeBins DecodePackedRangeBins(const RegisterImage& image, int reg) {
  ChannelRange r;
  if (!DecodePackedRangeBins(image.registers(), reg, r)) throw std::out_of_range("range bins past the register image");
  return Bins(r);
}

RangeBins DecodeWordRangeBins(const RegisterImage& image, int reg, int model, RecorderSession& session,
                              const RegisterImage* rbd) {
  RangeImages images = Images(image, rbd, session);
  // `model` replaces the session's own model before the sensor level is taken, so the level and
  // the word order follow the same model.
  images.typeNr = model;
  TakeSensorLevel(images, session);
  ChannelRange r;
  if (!DecodeWordRangeBins(images.rid, reg, model, r)) throw std::out_of_range("range words past the register image");
  return Bins(r);
}

// Wraps the two bins in a ChannelRange, with its other members zero, to reuse the shared check.
bool RangeBinsValid(const RangeBins& b, int lower, int upper) {
  return RangeBinsValid(ChannelRange{b.Bin1, b.Bin2, 0, 0, 0}, lower, upper);
}

// gCalTemp must already hold the recorder's constants, because the loader turns the bins into
// limits through it. `wide` selects the loader for 16-bit words, which also calls for the sensor
// level; out-of-range limits go to gOorDvTemp.
bool LoadTemperatureRange(const RegisterImage& rid, const RegisterImage* rbd, bool wide, RecorderSession& session) {
  auto& c = session.gRidCalibration;
  const RangeImages images = Images(rid, rbd, session);
  const bool freeze = FreezeVariant(rid, session);
  if (wide) TakeSensorLevel(images, session);
  const ChannelRange r = wide ? LoadTemperatureRangeEx(images, Curve(c.gCalTemp), c.gOorDvTemp, freeze, Edition3())
                              : LoadTemperatureRange(images, Curve(c.gCalTemp), c.gOorDvTemp, freeze, Edition3());
  // The casts drop any fraction toward zero, so a limit of -1.7 would be kept as -1.
  c.gTempRange = {int64_t(r.Low), int64_t(r.High)};
  c.gTempRangeBins = Bins(r);
  return r.Status != 0;
}

// Needs gCalPres to be loaded first. Besides the pressure limits it derives the depth limits from
// them.
bool LoadPressureRange(const RegisterImage& rid, const RegisterImage* rbd, bool wide, RecorderSession& session) {
  auto& c = session.gRidCalibration;
  const RangeImages images = Images(rid, rbd, session);
  if (wide) TakeSensorLevel(images, session);
  const ChannelRange r = wide ? LoadPressureRangeEx(images, Curve(c.gCalPres), c.gOorDvPress)
                              : LoadPressureRange(images, Curve(c.gCalPres), c.gOorDvPress);
  c.gPressRange = {r.Low, r.High};
  if (r.Status != 0) {
    // Depth is pressure times a fixed metres-per-bar factor, with no correction for the water's
    // actual density.
    c.gPressDepthMax = r.High * kMetersPerBarDefault;
    c.gPressDepthMin = r.Low * kMetersPerBarDefault;
  } else {
    // Status 0 means that neither image gave a range, so the depth limits fall back to 1 and 1000
    // instead of being derived.
    c.gPressDepthMax = 1000;
    c.gPressDepthMin = 1;
  }
  c.gPressRangeBins = Bins(r);
  return r.Status != 0;
}

// Evaluates gCalTi, so whichever register block the model uses for that set has to be read before
// this call.
bool LoadTiRange(const RegisterImage& rid, const RegisterImage* rbd, RecorderSession& session) {
  auto& c = session.gRidCalibration;
  const ChannelRange r = LoadTiRange(Images(rid, rbd, session), Curve(c.gCalTi), c.gOorDvTi);
  c.gTiRange = {int64_t(r.Low), int64_t(r.High)};
  c.gTiRangeBins = Bins(r);
  return r.Status != 0;
}

bool LoadLightRange(const RegisterImage& rid, const RegisterImage* rbd, RecorderSession& session) {
  auto& c = session.gRidCalibration;
  const ChannelRange r = LoadLightRange(Images(rid, rbd, session), Curve(c.gCalLight), c.gOorDvLight);
  c.gLightRange = {r.Low, r.High};
  c.gLightRangeBins = Bins(r);
  return r.Status != 0;
}

// The wide loader takes the twelve-constant polynomial outright, while the packed one picks its
// degree by model and firmware. gCalCond must be read first.
bool LoadCondRange(const RegisterImage& rid, const RegisterImage* rbd, bool wide, RecorderSession& session) {
  auto& c = session.gRidCalibration;
  const RangeImages images = Images(rid, rbd, session);
  if (wide) TakeSensorLevel(images, session);
  const ChannelRange r = wide ? LoadCondRangeEx(images, Curve(c.gCalCond, 11), c.gOorDvCond)
                              : LoadCondRange(images, Curve(c.gCalCond, ConductivityDegree(session)), c.gOorDvCond);
  c.gCondRange = {int64_t(r.Low), int64_t(r.High)};
  c.gCondRangeBins = Bins(r);
  return r.Status != 0;
}

// `axis` counts from 1: axis 1 fills gRangeBins5 and array slot 0, axis 2 fills gRangeBins6 and
// slot 1. The range itself is fixed at 0 to 180 and does not depend on the bins.
bool LoadAngleRange(const RegisterImage& rid, const RegisterImage* rbd, int axis, RecorderSession& session) {
  auto& c = session.gRidCalibration;
  const ChannelRange r = LoadAngleRange(Images(rid, rbd, session), axis, c.gOorDvAngle[axis - 1]);
  (axis == 1 ? c.gRangeBins5 : c.gRangeBins6) = Bins(r);
  c.gAngleRanges[axis - 1] = {0, 180};
  return r.Status != 0;
}

void LoadTiltRangeWords(const RegisterImage& rid, RecorderSession& session, const RegisterImage* rbd) {
  auto& c = session.gRidCalibration;
  const int t = Model(session);
  // `x` is the first register of the X axis. Each axis takes two words in four registers, so the
  // default layout has X at 326, Y at 330 and Z at 334. Satellite tags of firmware 5 sit two
  // registers higher, the same shift as LoadSatelliteTagCalibration applies.
  int x = 326;
  if (IsSatelliteTagModel(t))
    x = CurrentLogger(session).RecVersion() == 5 ? 635 : 633;
  else if (IsActivityModel(t))
    x = 201;
  else if (IsTarvikTiltModel(t))
    x = 450;
  for (auto& r : c.gAngleRanges) r = {-90, 90};
  c.gRangeBins5 = DecodeWordRangeBins(rid, x, t, session, rbd);
  c.gRangeBins6 = DecodeWordRangeBins(rid, x + 4, t, session, rbd);
  // Z is kept as a bare pair of words without status; ComputeTiltAxisSpans puts the pair in order.
  const WordPair z = Words(rid, x + 8, session, rbd);
  c.gTiltZRangeBins = z;
}

void LoadMagneticRangeWords(const RegisterImage& rid, RecorderSession& session, const RegisterImage* rbd) {
  // The three axes follow each other four registers apart, at 344, 348 and 352.
  for (int i = 0; i < 3; ++i) session.gRidCalibration.gMagRangeWords[i] = Words(rid, 344 + 4 * i, session, rbd);
}

// Derives minimum, maximum, midpoint and span of the X and Y axes from gRangeBins5 and
// gRangeBins6, so the tilt or angle bins must be loaded before.
void ComputeTiltXYSpans(RecorderSession& session) {
  auto& c = session.gRidCalibration;
  auto axis = [&](const RangeBins& b, uint16_t& mn, uint16_t& mx, uint16_t& mid, uint16_t& span, uint16_t newSpan,
                  uint16_t& tiltSpan) {
    // Only ascending bins are taken over; with equal or reversed bins the limits already in the
    // session stay, and the span is worked out from those.
    if (b.Bin1 < b.Bin2) {
      mn = b.Bin1;
      mx = b.Bin2;
    }
    span = Span(mn, mx);
    // For bins 1000 and 3000 the span is 2000 and the midpoint 1000 + 1000 = 2000.
    mid = uint16_t(mn + span / 2);
    tiltSpan = c.gTiltNewOrigo ? newSpan : span;
    // With a new origin set, the tilt span comes from that origin's own span instead of the
    // calibrated one. Either way zero is raised to 1, so the stored tilt span is at least 1.
    if (tiltSpan == 0) tiltSpan = 1;
  };
  axis(c.gRangeBins5, c.gCalXMin, c.gCalXMax, c.gCalXMid, c.gCalXSpan, c.gNXSpan, c.gTiltSpanX);
  axis(c.gRangeBins6, c.gCalYMin, c.gCalYMax, c.gCalYMid, c.gCalYSpan, c.gNYSpan, c.gTiltSpanY);
}

void ComputeTiltAxisSpans(RecorderSession& session) {
  auto& c = session.gRidCalibration;
  ComputeTiltXYSpans(session);
  // Z accepts its words in either order: 3000 and 1000 give minimum 1000, maximum 3000, span 2000
  // and midpoint 2000.
  c.gCalZMin = std::min(c.gTiltZRangeBins.First, c.gTiltZRangeBins.Second);
  c.gCalZMax = std::max(c.gTiltZRangeBins.First, c.gTiltZRangeBins.Second);
  c.gCalZSpan = uint16_t(c.gCalZMax - c.gCalZMin);
  c.gCalZMid = uint16_t(c.gCalZMin + c.gCalZSpan / 2);
  c.gTiltSpanZ = c.gTiltNewOrigo ? c.gNZSpan : c.gCalZSpan;
  if (c.gTiltSpanZ == 0) c.gTiltSpanZ = 1;
}

void ComputeMagneticSpans(RecorderSession& session) {
  auto& c = session.gRidCalibration;
  for (int i = 0; i < 3; ++i) {
    auto& m = c.gCalMagnetic[i];
    m.Min = c.gMagRangeWords[i].First;
    m.Max = c.gMagRangeWords[i].Second;
    // Min and Max keep the order of the words, so the half difference has to be signed: 3000 and
    // 1000 give 3000 + (-1000) = 2000, the same centre as the other way round.
    m.Center = uint16_t(int(m.Min) + (int(m.Max) - int(m.Min)) / 2);
    m.Span = Span(m.Min, m.Max);
  }
}

// Takes the conversion as a function in place of a stored set, hence the null set pointer; the
// degree beside it belongs to the set form. The freeze variant does not apply on this path.
bool LoadTemperatureRangeEx(const RegisterImage& rid, const RegisterImage* rbd, const RangeConverter& f,
                            RecorderSession& session) {
  auto& c = session.gRidCalibration;
  const ChannelRange r =
      LoadTemperatureRangeEx(Images(rid, rbd, session), {nullptr, 5, f}, c.gOorDvTemp, false, Edition3());
  c.gTempRange = {int64_t(r.Low), int64_t(r.High)};
  c.gTempRangeBins = Bins(r);
  return r.Status != 0;
}

bool LoadPressureRangeEx(const RegisterImage& rid, const RegisterImage* rbd, const RangeConverter& f,
                         RecorderSession& session) {
  auto& c = session.gRidCalibration;
  const ChannelRange r = LoadPressureRangeEx(Images(rid, rbd, session), {nullptr, 5, f}, c.gOorDvPress);
  c.gPressRange = {r.Low, r.High};
  // Same depth rule as in LoadPressureRange: derived limits when a range was found, otherwise 1 to
  // 1000.
  c.gPressDepthMax = r.Status != 0 ? r.High * kMetersPerBarDefault : 1000;
  c.gPressDepthMin = r.Status != 0 ? r.Low * kMetersPerBarDefault : 1;
  c.gPressRangeBins = Bins(r);
  return r.Status != 0;
}

bool LoadTiRangeEx(const RegisterImage& rid, const RegisterImage* rbd, const RangeConverter& f,
                   RecorderSession& session) {
  auto& c = session.gRidCalibration;
  const ChannelRange r = LoadTiRangeEx(Images(rid, rbd, session), {nullptr, 5, f}, c.gOorDvTi);
  c.gTiRange = {int64_t(r.Low), int64_t(r.High)};
  c.gTiRangeBins = Bins(r);
  return r.Status != 0;
}

bool LoadLightRangeEx(const RegisterImage& rid, const RegisterImage* rbd, const RangeConverter& f,
                      RecorderSession& session) {
  auto& c = session.gRidCalibration;
  const ChannelRange r = LoadLightRangeEx(Images(rid, rbd, session), {nullptr, 5, f}, c.gOorDvLight);
  c.gLightRange = {r.Low, r.High};
  c.gLightRangeBins = Bins(r);
  return r.Status != 0;
}

// Requires gCalTemp to be loaded, since the reference temperatures are converted through it.
// Returning false leaves the session untouched, because the length check comes before the first
// write.
bool LoadMagneticCompensation(const RegisterImage& rid, RecorderSession& session) {
  auto& c = session.gRidCalibration;
  const int t = Model(session);
  const struct {
    const char* name;
    CalibrationSet* set;
    int reg;
  } sets[] = {{"Utc", &c.gCalUtc, 360}, {"Vtc", &c.gCalVtc, 410}, {"Wtc", &c.gCalWtc, 460},
              {"Xtc", &c.gCalXtc, 540}, {"Ytc", &c.gCalYtc, 590}, {"Ztc", &c.gCalZtc, 640}};
  // The highest set ends at 640 + 50 - 1 = 689. The other test covers the second register of the
  // last reference word, 537 for geomagnetic models and 514 for the rest.
  if (!rid.contains(std::size_t(640 + 5 * 10 - 1)) || !rid.contains(IsGeomagneticModel(t) ? 538 : 515)) return false;
  for (const auto& s : sets) {
    // Every set lies inside the image: a value that is no usable number reads as 0 and the load
    // goes on, as the conversion takes the same image.
    CalibrationSet values{};
    (void)ReadConstantSet(rid, s.reg, 5, values);
    s.set->fill(0);
    // The five values become coefficients 1 to 5 and coefficient 0 stays 0, so these polynomials
    // have no constant term and give 0 at x = 0.
    for (int i = 1; i <= 5; ++i) (*s.set)[std::size_t(i)] = values[std::size_t(i - 1)];
  }
  c.gMagFieldCal = rid.wordAt(510);
  c.gCalRefTemp1 = CalibrationValue(c.gCalTemp, 5, rid.wordAt(514));
  // Models without a second reference word convert a count of 0, which leaves just the constant
  // term of gCalTemp.
  c.gCalRefTemp2 = CalibrationValue(c.gCalTemp, 5, IsGeomagneticModel(t) ? rid.wordAt(537) : 0);
  return true;
}

void LoadTiCorrectedCalibration(const RegisterImage& rid, const RegisterImage* rbd, RecorderSession& session) {
  auto& c = session.gRidCalibration;
  const int t = Model(session);
  const TRec& row = gTypeTable[t];
  const bool first = t == TarvikGTnr;
  // Read results are ignored here, so a faulty value becomes 0 without a message. At ten registers
  // a constant, the fixed blocks of the first layout join up: 90 to 139, 140 to 189, 190 to 249,
  // then pressure from 250 to 339.
  ReadConstantSet(rid, first ? 90 : row.TCA, 5, c.gCalTtic);
  ReadConstantSet(rid, first ? 140 : row.PCA, 5, c.gCalPtic);
  ReadConstantSet(rid, first ? 190 : row.PTCA, 6, c.gCalTi);
  ReadConstantSet(rid, 250, 9, c.gCalPres);
  ReadConstantSet(rid, 340, 4, c.gCalT2ohm);
  ReadConstantSet(rid, 380, 2, c.gCalP2volt);
  ReadConstantSet(rid, 400, 4, c.gCalTemp);
  const int serial = CurrentLogger(session).SerialNumber();
  // Only serial number 4 and those from 6 up of this model get the correction pair, two 8-byte
  // values in registers 455 to 470. For other recorders gCalPcor is left as it was.
  if (t == TarvikESnr && (serial == 4 || serial >= 6) && rid.contains(455 + 2 * 8 - 1)) {
    DoubleConstants pcor{};
    try {
      ReadDoubleConstants(rid, 455, 2, pcor);
    } catch (const std::out_of_range&) {
      // Both values are zeroed together, so a half-read pair is not used.
      pcor.fill(0);
    }
    c.gCalPcor = {pcor[0], pcor[1]};
  }
  // Comes last because it evaluates the gCalTi set read above.
  LoadTiRange(rid, rbd, session);
}

void LoadLoadCellCalibration(const RegisterImage& rid, RecorderSession& session) {
  // The model row's PCA column gives the place of the load cell's two constants; the rest of the
  // set is zero.
  ReadConstantSet(rid, gTypeTable[Model(session)].PCA, 2, session.gRidCalibration.gCalLoadCell);
}

// The power is raised after each term, so values[0] is the constant term. An empty list gives 0.
long double SinglePolynomial(const std::vector<long double>& values, long double x) {
  long double sum = 0, power = 1;
  for (long double v : values) {
    sum += v * power;
    power *= x;
  }
  return std::isfinite(sum) ? sum : 0;
}

void LoadSatelliteTagCalibration(const RegisterImage& rid, const RegisterImage* rbd, RecorderSession& session) {
  auto& c = session.gRidCalibration;
  // Firmware 5 has its sets two registers higher, so Temp5 starts at 403 instead of 401.
  const int shift = CurrentLogger(session).RecVersion() == 5 ? 2 : 0;
  static const struct {
    const char* name;
    int reg, count;
  } kSets[] = {{"Temp1", 425, 2},       {"Temp5", 401, 6},       {"TempTicor1", 393, 2}, {"TempTicor5", 369, 6},
               {"Press1", 525, 2},      {"Press5", 501, 6},      {"PressTcor1", 493, 2}, {"PressTcor5", 469, 6},
               {"PressTicor1", 461, 2}, {"PressTicor5", 437, 6}, {"Ti1", 353, 2},        {"Ti5", 329, 6},
               {"Light1", 625, 2},      {"Light5", 601, 6},      {"LightTcor1", 593, 2}, {"LightTcor5", 569, 6},
               {"LightTicor1", 561, 2}, {"LightTicor5", 537, 6}};
  // Without the clear, a second load would append behind the old sets, and SatelliteTagSet, which
  // returns the first match, would keep finding the old ones.
  c.gSatTagSets.clear();
  for (const auto& s : kSets) c.gSatTagSets.push_back(ReadSingleSet(rid, s.name, s.reg + shift, s.count));
  auto plain = [&](const char* name) {
    // The values are copied into the converter, so it does not depend on the session's vector. The
    // pointer can be used unchecked because the names asked for here are in kSets, and each entry
    // of that table was pushed above, readable or not.
    return [set = SatelliteTagSet(name, session)->values](long double x) { return SinglePolynomial(set, x); };
  };
  LoadTemperatureRangeEx(rid, rbd, plain("Temp5"), session);
  LoadPressureRangeEx(rid, rbd, plain("Press5"), session);
  LoadTiRangeEx(rid, rbd, plain("Ti5"), session);
  // The light sensor is logarithmic; the plain set follows it, as the conversion does.
  const std::vector<long double> light = SatelliteTagSet("Light5", session)->values;
  const auto lux = [&](long double x) {
    // The polynomial yields the base-10 exponent, so a result of 2 means 100. A power too large to
    // represent reads as 0.
    const long double value = std::pow(10.0L, SinglePolynomial(light, x));
    return std::isfinite(value) ? value : 0.0L;
  };
  LoadLightRangeEx(rid, rbd, lux, session);
  // Both calls write gLightRange and gLightRangeBins, so the order decides which limits stay:
  // those of the plain set.
  LoadLightRangeEx(rid, rbd, plain("Light5"), session);
  // This path does not go through CheckCalibrationConstants, so the bins are handed to the
  // session's records here.
  SyncRangeStatus(session);
}

// The pointer leads into the session's vector and is no longer valid once
// LoadSatelliteTagCalibration refills it.
const SingleConstantSet* SatelliteTagSet(const std::string& name, const RecorderSession& session) {
  for (const auto& s : session.gRidCalibration.gSatTagSets)
    if (s.name == name) return &s;
  return nullptr;
}

// Loads temperature first, then pressure where the model has it, then whatever the model's own
// case adds. A faulty set brings up a message, but the load carries on, so one run can show
// several boxes.
void CheckCalibrationConstants(const RegisterImage& rid, const RegisterImage* rbd, RecorderSession& session) {
  auto& c = session.gRidCalibration;
  const auto& l = CurrentLogger(session);
  const int t = Model(session);
  const TRec& row = gTypeTable[t];
  const std::string p = IsBirdModel(t) ? "The Ligth " : "The Pressure ";
  const std::string corrupted = "\rin the RID-file are corrupted";
  const std::string conversionError =
      "The calibration constants in the MID file are corrupted\rPlease use your RBD file to\rrestore the original "
      "constants";
  const std::string condText = "The Conductivity calibration constants" + corrupted;

  ReadSet(rid, row.TCA, 6, c.gCalTemp, "The Temperature calibration constants" + corrupted);
  // This test comes first, so the freeze variant reads three constants from 150 and skips both
  // temperature range loaders below.
  if (FreezeVariant(rid, session)) {
    ReadConstantSet(rid, 150, 3, c.gCalPres);
  } else if ((HasWideTemperatureFirmware(t) && session.gType0Fw22) || IsUsbLineModel(t) || session.gType3Fw30Mode1) {
    LoadTemperatureRange(rid, rbd, true, session);
  } else {
    LoadTemperatureRange(rid, rbd, false, session);
  }
  // The pressure part is passed over for models without a pressure sensor, for this application
  // type and while a subtype is active, leaving their pressure values as they were.
  if (gPressureTypes[t] && gApplicationType != atQuorra && !l.SubTypeActive(session)) {
    ReadSet(rid, row.PCA, 6, c.gCalPres, "The Pressure calibration constants" + corrupted);
    ReadSet(rid, row.PTCA, 6, c.gCalTempRef, p + "Temp. Ref. cal. constants" + corrupted);
    LoadPressureRange(rid, rbd, IsUsbLineModel(t), session);
  }
  switch (t) {
    case TarvikGTnr:
      ReadSet(rid, 270, 6, c.gCalTi, conversionError, "Conversion Error");
      LoadTiRange(rid, rbd, session);
      break;
    case QBXCTDNr:
    case QBXLogicCTDNr:
      // Old firmware keeps six constants in registers 320 to 379, later firmware twelve in 530 to
      // 649. The second reference set and the reference ranges are loaded for the later layout
      // only.
      ReadSet(rid, session.gOldFwType5 ? 320 : 530, session.gOldFwType5 ? 6 : 12, c.gCalCond, condText);
      ReadSet(rid, 380, 6, c.gCalCondTempRef, "The Conductivity Temp. Ref. calib. constants" + corrupted);
      if (!session.gOldFwType5) {
        ReadSet(rid, 460, 6, c.gCalCondTempRef1, "The Conductivity Temp. Ref. calib. constants" + corrupted);
        LoadReferenceRanges(rbd, session);
      }
      LoadCondRange(rid, rbd, false, session);
      break;
    case QBXPRNr:
    case QBXCompassNr:
    case QBXLogicPRNr:
      // Both axes must be loaded before the spans, which are computed from their bins. These
      // models have no Z axis here, so the X and Y form is enough.
      LoadAngleRange(rid, rbd, 1, session);
      LoadAngleRange(rid, rbd, 2, session);
      ComputeTiltXYSpans(session);
      break;
    case QbxTiltNr:
    case QbxCompTiltNr:
    case QbxMagneticNr:
    case QBXGeoMagNr:
      // Each compute step reads what the load step just before it stored, so the pairs must stay
      // in this order.
      LoadTiltRangeWords(rid, session, rbd);
      ComputeTiltAxisSpans(session);
      LoadMagneticRangeWords(rid, session, rbd);
      ComputeMagneticSpans(session);
      if (t == QBXGeoMagNr) {
        // The chain stops at the first set that fails, so a single message stands for U, V and W
        // together.
        const bool ok = ReadConstantSet(rid, 690, 6, c.gCalGeoMagU) && ReadConstantSet(rid, 750, 6, c.gCalGeoMagV) &&
                        ReadConstantSet(rid, 810, 6, c.gCalGeoMagW);
        if (!ok) CorruptCalibration("The GeoMag U,V or W calibration constants" + corrupted);
      }
      break;
    case QbxBirdNr:
      // For this model the row's PCA and PTCA columns point to the light constants, not to
      // pressure ones.
      ReadSet(rid, row.PCA, 6, c.gCalLight, "The Light calibration constants" + corrupted);
      ReadSet(rid, row.PTCA, 6, c.gCalLightTempRef, p + "Temp. Ref. cal. constants" + corrupted);
      LoadLightRange(rid, rbd, session);
      break;
    case TarvikCTDnr:
      ReadSet(rid, 700, 6, c.gCalTi, conversionError, "Conversion Error");
      LoadTiRange(rid, rbd, session);
      ReadSet(rid, 530, 12, c.gCalCond, condText);
      // Must follow the read of gCalCond. The wide form evaluates all twelve constants just read
      // from 530.
      LoadCondRange(rid, rbd, true, session);
      ReadSet(rid, 380, 6, c.gCalCondTempRef, p + "Temp. Ref. cal. constants" + corrupted);
      ReadSet(rid, 460, 6, c.gCalCondTempRef1, p + "Temp. Ref. cal. constants" + corrupted);
      LoadReferenceRanges(rbd, session);
      break;
    default:
      // Activity and Tarvik tilt models have tilt axes but take no magnetic words.
      if (IsActivityModel(t) || IsTarvikTiltModel(t)) {
        LoadTiltRangeWords(rid, session, rbd);
        ComputeTiltAxisSpans(session);
      }
      break;
  }
  // The records are copies, so they are filled once the loaders above have run; an earlier call
  // would miss bins loaded later.
  SyncRangeStatus(session);
  EvaluateCalibrationRangeStatus(session);
}

// Has to be called again after a later range load, since the records do not follow gRidCalibration
// by themselves. Inner-temperature, tilt and magnetic bins are not copied here.
void SyncRangeStatus(RecorderSession& session) {
  const auto& c = session.gRidCalibration;
  session.gTempRangeBins = Record(c.gTempRangeBins);
  session.gPressRangeBins = Record(c.gPressRangeBins);
  session.gCondRangeBins = Record(c.gCondRangeBins);
  session.gLightRangeBins = Record(c.gLightRangeBins);
}

}  // namespace velmora
