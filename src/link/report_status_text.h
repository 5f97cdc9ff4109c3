#pragma once
// The status register (register 47) and the power-saving mode as the
// information and retrieval reports word them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// The known statuses in words; empty for any other.
std::string_view ReportStatusText(uint8_t status);

// "\tStatus (N)" padded to `labelWidth` characters after the tab, ": " and the
// status in words; an unknown status gives an empty string.
std::string ReportStatusLine(uint8_t status, std::size_t labelWidth);

// The lines of the power-saving mode register: the sleep the recorder was put
// in at `initText`, or the mode it is in; labels padded as above.
std::vector<std::string> ReportModeLines(uint8_t pssm, const std::string& initText, std::size_t labelWidth);

}  // namespace velmora
