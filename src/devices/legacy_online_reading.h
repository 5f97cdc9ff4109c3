#pragma once
// One reading of the older online windows: the command on the wire, the counts of its reply
// and their engineering values.
#include <cstdint>
#include <optional>
#include <vector>

#include "devices/legacy_online_kind.h"
#include "devices/legacy_online_values.h"

namespace velmora {

class LinkSession;

inline constexpr uint8_t kCmdOnlineReading = 2;

// A reading that succeeded.
struct LegacyOnlineReading {
  uint16_t tCount = 0, secondCount = 0;  // the temperature count and the pressure or light count
  long double celsius = 0;               // the temperature in °C
  long double temperature = 0;           // as shown (°C or °F)
  long double second = 0;                // pressure (depth) or light in the user's unit
  std::vector<uint8_t> rawBytes;         // the .DAD lines of a temperature-and-pressure reading
};

// What the reading of a kind needs to know of the recorder.
struct LegacyOnlineRecorder {
  LegacyOnlineKind kind = LegacyOnlineKind::Temperature;
  bool oldProtocol = false;  // model 0 with an old serial number: no acknowledge before answers
};

// Sends command 2 and converts its reply; nothing when the command failed (the link's code is
// in gComError).
std::optional<LegacyOnlineReading> TakeLegacyOnlineReading(LinkSession& link, const LegacyOnlineRecorder& recorder,
                                                           const LegacyOnlineCalibration& cal);

// The three .DAD bytes of a temperature-and-pressure reply (bytes 1 to 4): T low, P low, and
// T's high nibble under P's high nibble.
std::vector<uint8_t> PackedRawBytes(uint8_t tLow, uint8_t tHigh, uint8_t pLow, uint8_t pHigh);

}  // namespace velmora
