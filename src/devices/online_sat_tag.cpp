#include "devices/online_sat_tag.h"
#include "devices/reply_bytes.h"

#include <cmath>
#include <optional>

#include "conversion/calibration_check.h"
#include "conversion/units.h"
#include "link/link_session.h"

namespace velmora {

namespace {

constexpr uint8_t kCmdPrimary = 1, kCmdSecondary = 43, kCmdBurnWire = 34;
constexpr int kSensorBytes = 8, kBurnWireBytes = 2;

// The unit data set is headed by the user's units: the constant sets give °C, bar and lux.
double ShownTemperature(const TUnitsT& unit, double celsius) {
  return unit.FType == eFahrenheit ? double(CelsiusToFahrenheit(celsius)) : celsius;
}

double ShownPressure(const ConversionSettings& s, double bar) {
  long double meters = bar * gMetersPerBarDefault;
  if (s.gUseSWD) meters *= gSeawaterFactor;
  long double shown = bar;
  switch (s.gUnitsP.FType) {
    case eMeter: shown = meters; break;
    case eFthm: shown = meters / gMetersPerFathom; break;
    case eBar: break;
    case ePSI: shown = bar * gPsiPerBar; break;
  }
  if (s.gZeroNegativePressure && (std::isnan(shown) || shown < 0)) shown = 0;
  return double(shown);
}

double ShownLight(const TUnitsL& unit, double lux) {
  return unit.FType == eFootCandle ? double(lux * gFootCandlePerLux) : lux;
}

// Command 1: inner temperature, temperature, pressure and light words; the rows hold them in
// the order temperature, pressure, inner temperature, light.
class SatTagPrimary : public OnlineSampler {
 public:
  SatTagPrimary(const OnlineRecorder& recorder, const ConversionSettings& settings)
      : recorder_(recorder), settings_(settings) {}

  void SetUp(LinkSession&) override {
    const CheckModel model = CheckModelFor(recorder_.type, recorder_.recVersion, recorder_.serial, false,
                                           recorder_.sensorMode, recorder_.oldFwType5);
    CalibrationSets cal;
    // Corrupted sets are reported to the user by the load and read as zeros.
    CheckConstantsObjects(sets_, cal, model, recorder_.rid, "RID");
  }

  std::optional<OnlineSample> Execute(LinkSession& link) override {
    if (!link.SendCommand(kCmdPrimary, kSensorBytes)) return std::nullopt;
    const uint16_t ti = ReplyWord(link, 1), t = ReplyWord(link, 3), p = ReplyWord(link, 5), l = ReplyWord(link, 7);
    const ConversionSettings& s = settings_;
    return OnlineSample{
        {t, p, ti, l},
        {ShownTemperature(s.gUnitsT, sets_.gConstT5->Convert(t)), ShownPressure(s, sets_.gConstP5->Convert(p)),
         ShownTemperature(s.gUnitsTi, sets_.gConstTi5->Convert(ti)), ShownLight(s.gUnitsL, sets_.gConstL5->Convert(l))},
        ReplyBytes(link, kSensorBytes)};
  }

 private:
  OnlineRecorder recorder_;
  ConversionSettings settings_;
  SatelliteTagConstants sets_;
};

// Command 43: conductivity and the X, Y and Z tilt counts. Their conversion is not defined for
// the live reading, so the unit row holds zeros.
class SatTagSecondary : public OnlineSampler {
 public:
  std::optional<OnlineSample> Execute(LinkSession& link) override {
    if (!link.SendCommand(kCmdSecondary, kSensorBytes)) return std::nullopt;
    return OnlineSample{{ReplyWord(link, 1), ReplyWord(link, 3), ReplyWord(link, 5), ReplyWord(link, 7)},
                        {0.0, 0.0, 0.0, 0.0},
                        ReplyBytes(link, kSensorBytes)};
  }
};

// Command 34: the burn-wire count, with no converted value.
class SatTagBurnWire : public OnlineSampler {
 public:
  std::optional<OnlineSample> Execute(LinkSession& link) override {
    if (!link.SendCommand(kCmdBurnWire, kBurnWireBytes)) return std::nullopt;
    return OnlineSample{{ReplyWord(link, 1)}, {std::nullopt}, ReplyBytes(link, kBurnWireBytes)};
  }
};

}  // namespace

std::vector<std::string> SatTagOnlineExtensions(SatTagOnline kind) {
  switch (kind) {
    case SatTagOnline::Primary: break;
    case SatTagOnline::Secondary: return {"DAD2", "ONB2", "ONL2"};
    case SatTagOnline::BurnWire: return {"DADBW", "OBB", "OBD"};
  }
  return {"DAD", "ONB", "ONL"};
}

std::unique_ptr<OnlineSampler> MakeSatTagSampler(SatTagOnline kind, const OnlineRecorder& recorder,
                                                 const ConversionSettings& settings) {
  switch (kind) {
    case SatTagOnline::Primary: return std::make_unique<SatTagPrimary>(recorder, settings);
    case SatTagOnline::Secondary: return std::make_unique<SatTagSecondary>();
    case SatTagOnline::BurnWire: return std::make_unique<SatTagBurnWire>();
  }
  return nullptr;
}

}  // namespace velmora
