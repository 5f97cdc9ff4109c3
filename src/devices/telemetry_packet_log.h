#pragma once
// The packet logs of the telemetry echo measurements (.TXD for the transmitter, .RXD for the
// receiver): one line per packet, beside the current data file, grown over every measurement.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/date_time.h"
#include "core/format_settings.h"

namespace velmora {

// The log beside `dataFileName`: its extension replaced by `extension` (".TXD", ".RXD").
std::string PacketLogPath(const std::string& dataFileName, std::string_view extension);

// The date and time in `fs`'s date-time text, a tab, the six bytes in order as two upper-case
// hexadecimal digits each, and the line end.
std::string PacketLogLine(TDateTime time, std::span<const uint8_t, 6> packet, const FormatSettings& fs);

// Appends `line` to the log (created when missing), which is closed again at once. Raises
// OnlineError naming the file when it cannot be written.
void AppendPacketLog(const std::string& path, std::string_view line);

}  // namespace velmora
