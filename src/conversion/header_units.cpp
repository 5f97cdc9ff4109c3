/*
 * Copies the unit types and decimals of a conversion into one UnitSettings, field by field and
 * without converting or checking them.
 */
#include "conversion/header_units.h"

namespace velmora {

UnitSettings HeaderUnits(const ConversionSettings& s, const TUnitsLC& load, const TUnitsPR& compass) {
  UnitSettings u;
  u.temperatureUnit = s.gUnitsT.FType;
  u.temperatureDecimals = s.gUnitsT.FDecimals;
  u.innerTemperatureUnit = s.gUnitsTi.FType;
  u.innerTemperatureDecimals = s.gUnitsTi.FDecimals;
  u.pressureUnit = s.gUnitsP.FType;
  u.pressureDecimals = s.gUnitsP.FDecimals;
  u.salinityDecimals = s.gUnitsS.FSalDecimals;
  u.conductivityDecimals = s.gUnitsS.FConDecimals;
  u.lightUnit = s.gUnitsL.FType;
  u.lightDecimals = s.gUnitsL.FDecimals;
  // gUnitsV is itself the number of decimals, without a type beside it. Load and compass units
  // come from the caller, not from the settings.
  u.velocityDecimals = s.gUnitsV;
  u.loadUnit = load.FType;
  u.loadDecimals = load.FDecimals;
  u.compassDefinition = compass.FType;
  u.angleDecimals = compass.FDecimals;
  return u;
}

}  // namespace velmora
