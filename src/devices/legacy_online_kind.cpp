/*
 * Picks the older online window for a model and edition through a chain of tests in which the
 * first match wins.
 */
#include "devices/legacy_online_kind.h"

#include "core/logger_type.h"
#include "core/online_model_rows.h"
#include "core/recorder_families.h"

namespace velmora {

LegacyOnlineKind LegacyOnlineKindOf(int type, TApplicationType edition) {
  // This test comes first because type is used below as an index into kOnlineFrameModels.
  if (!IsLoggerTypeOrdinal(type)) return LegacyOnlineKind::None;
  if (IsBirdModel(type)) return LegacyOnlineKind::TemperatureLight;
  if (MeasuresTemperatureOnlyOnline(type)) return LegacyOnlineKind::Temperature;
  // The bird and temperature-only tests above take precedence over this table.
  if (kOnlineFrameModels[type]) return LegacyOnlineKind::None;
  return edition == atQuorra ? LegacyOnlineKind::Temperature : LegacyOnlineKind::TemperaturePressure;
}

}  // namespace velmora
