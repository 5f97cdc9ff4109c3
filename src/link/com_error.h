#pragma once
#include <cstdint>
#include <string_view>

namespace velmora {

// Result codes of a recorder-link operation (gComError).
enum ComError : std::uint8_t {
  ceOk = 0,
  ceWrongCommandEcho = 1,
  ceTimeoutOnCommandEcho = 2,
  ceTimeoutOnData = 3,
  ceWrongData = 4,
  ceEscActivation = 5,
  ceFileCreation = 6,
  ceReceiveError = 7,
  ceDeviceError = 8,
  ceReceiveCrcErrors = 9,
  ceRecorderRefused = 10,
};

inline constexpr int kComErrorCount = 11;

// The name and the hint shown for a code in the "Communication Fault!" box;
// a code outside the table gives empty texts.
std::string_view ComErrorName(int code);
std::string_view ComErrorHint(int code);

}  // namespace velmora
