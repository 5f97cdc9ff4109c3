#pragma once
// The recorder's clock as read at a connection, with the PC time of that
// moment: the 24-byte .CLK files and their text reports (.CCT, .CCD).
#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "core/clock_record.h"
#include "core/date_time.h"
#include "core/format_settings.h"

namespace velmora {

// Reads the record of a clock file; true only when a whole record was read. A file
// cut short leaves `record` as it is and counts as absent.
bool ReadClockFile(const std::filesystem::path& file, TClockRecord& record);
// Reads the earlier record of a clock file; true only when a whole record was
// read, so a missing, unreadable or truncated file counts as absent.
bool ReadPrevClock(const std::filesystem::path& file, TClockRecord& record);
// Writes the record; with `keepExisting` an existing file is left alone and
// the result is false.
bool WriteClockFile(const std::filesystem::path& file, const TClockRecord& record, bool keepExisting);

// The clock report; `heading` names which connection ("RID" or "MID").
bool WriteClockReport(const std::filesystem::path& file, const TClockRecord& record, const std::string& heading,
                      TDateTime now, const FormatSettings& fs);
// The connection-time comparison: the earlier connection when `previous` is
// given, then the current one.
bool WriteClockDriftReport(const std::filesystem::path& file, const TClockRecord* previous, const TClockRecord& current,
                           TDateTime now, const FormatSettings& fs);

}  // namespace velmora
