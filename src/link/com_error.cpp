/*
 * Looks up the name and the hint of a link result code in one constant table.
 */
#include "link/com_error.h"

#include <array>

namespace velmora {
namespace {

struct ComErrorText {
  std::string_view name;
  std::string_view hint;
};

// The index is the code, so the rows must keep the order of ComError: row 3 is ceTimeoutOnData. A
// new code needs its row here and a higher kComErrorCount.
constexpr std::array<ComErrorText, kComErrorCount> kTexts{{
    {"OK", "Communication OK"},
    {"Wrong Command echo", "Check the recorder or type def."},
    {"Timeout on Command Echo", "Check the hardware/com-settings"},
    {"Timeout on Data", "Check the hardware/com-settings"},
    {"Wrong Data", "Check the hardware connections"},
    {"Esc activation", "Communication is terminated"},
    {"File creation error", "Check the path definition"},
    {"Receive error", "Check the hardware/com-settings"},
    {"Device error", "Unable to access the communication port"},
    {"Receive CRC-errors > 30", "Check the communication box/cable"},
    {"Recorder CLK init. error", "Check the com box/cable and recorder"},
}};

}  // namespace

// Negative codes are refused before the cast to an unsigned index. The view points at a literal
// and stays valid.
std::string_view ComErrorName(int code) {
  return code >= 0 && code < kComErrorCount ? kTexts[static_cast<std::size_t>(code)].name : std::string_view{};
}

std::string_view ComErrorHint(int code) {
  return code >= 0 && code < kComErrorCount ? kTexts[static_cast<std::size_t>(code)].hint : std::string_view{};
}

}  // namespace velmora
