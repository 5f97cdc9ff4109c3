#include "core/battery_life.h"

#include "core/current_logger.h"
#include "core/global_variables.h"
#include "core/model_table.h"

namespace velmora {

int32_t GetBatteryLife(TLoggerType type, uint8_t recVersion, TApplicationType edition) {
  int32_t life;
  if (type == QBXWiskNr && recVersion < 9)
    life = 14080;
  else if (type == QbxVessaHRTnr && recVersion < 2)
    life = 46750;
  else if (type == QbxUlvoHrtActG2Nr && recVersion == 37)
    life = 425000;
  else
    life = gTypeTable[type].TLife;
  if (edition == atFennick && type == QBXVessaNr && recVersion >= 20) life = 42500;
  return life;
}

int32_t GetBatteryLife() {
  const TCurrentLogger& logger = CurrentLogger();
  return GetBatteryLife(logger.TypeNr(), logger.RecVersion(), gApplicationType);
}

}  // namespace velmora
