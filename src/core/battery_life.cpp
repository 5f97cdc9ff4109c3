/*
 * Finds a battery life constant by trying firmware-specific exceptions before the model table. The
 * session form takes model and firmware from the current logger.
 */
#include "core/battery_life.h"

#include "core/conversion_model_rows.h"
#include "core/core_model_rows.h"
#include "core/current_logger.h"
#include "core/global_variables.h"
#include "core/model_table.h"

namespace velmora {

int32_t GetBatteryLife(TLoggerType type, uint8_t recVersion, TApplicationType edition) {
  int32_t life;
  if (HasEarlyBatteryLife(type, recVersion))
    life = EarlyBatteryLife(type);
  else if (HasDremoFirmware(type) && recVersion == kDremoFirmwareVersion)
    life = kDremoBatteryLife;
  else
    life = gTypeTable[type].TLife;
  // Comes last because it replaces whichever value was found above, including an early or Dremo
  // one.
  if (edition == atFennick && HasFennickBatteryLife(type, recVersion)) life = kFennickBatteryLife;
  return life;
}

int32_t GetBatteryLife(const RecorderSession& session) {
  const TCurrentLogger& logger = CurrentLogger(session);
  return GetBatteryLife(logger.TypeNr(), logger.RecVersion(), gApplicationType);
}

}  // namespace velmora
