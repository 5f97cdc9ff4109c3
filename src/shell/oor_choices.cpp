#include "shell/oor_choices.h"

namespace velmora {

namespace {

constexpr std::size_t kUserMin = 3, kUserMax = 7;  // limit set 3 among the minima, then the maxima

void SetUserRaw(DvLimits& limits, const UserLimits& user) {
  limits[kUserMin] = user.dvMin;
  limits[kUserMax] = user.dvMax;
}

UvLimits UnitLimits(const UserLimits& user) { return {user.uvMin, user.uvMax}; }

}  // namespace

void ApplyRecorderOorChoices(const RecorderIniSettings& ini, OorSettings& oor, RecorderSession& session) {
  SetUserRaw(oor.gOorDvTemp, ini.temperature);
  SetUserRaw(oor.gOorDvPress, ini.pressure);
  SetUserRaw(oor.gOorDvCond, ini.conductivity);
  SetUserRaw(oor.gOorDvAngle[0], ini.angleX);
  SetUserRaw(oor.gOorDvAngle[1], ini.angleY);
  oor.gOorUvTemp = UnitLimits(ini.temperature);
  oor.gOorUvPress = UnitLimits(ini.pressure);
  oor.gOorUvCond = UnitLimits(ini.conductivity);
  oor.gOorUvSal = {ini.salinityUvMin, ini.salinityUvMax};
  // Each axis's minimum goes with its own maximum, where its test reads them.
  oor.gOorUvAngle[0] = UnitLimits(ini.angleX);
  oor.gOorUvAngle[1] = UnitLimits(ini.angleY);
  session.gOorShow = ini.gOorShow;
}

}  // namespace velmora
