#pragma once
// The production log of a recorder model (.LF9): one entry per test run on
// the production line, appended to a file that starts with its own header.
#include <cstdint>
#include <filesystem>
#include <string>

#include "core/date_time.h"
#include "core/format_settings.h"

namespace velmora {

// The failing steps of a test run.
enum ProductionTestFault : int {
  kProductionConnectFault = 1,
  kProductionRetrievalFault = 2,
  kProductionEraseFault = 3,
  kProductionSleepFault = 4,
};

struct ProductionLogEntry {
  std::string recorderName;
  TDateTime time = 0;
  bool success = false;
  int fault = 0;  // one of ProductionTestFault when not a success
  // The flash-erase counters a model-12 success names.
  bool withEraseCounters = false;
  std::uint16_t erasePage = 0, eraseSector = 0;
};

// The model's log in the program folder: its short file name with ".LF9".
std::filesystem::path ProductionLogPath(const std::filesystem::path& programDir, int type);

// The entry's line without its line end.
std::string ProductionLogLine(const ProductionLogEntry& entry, const FormatSettings& formats);

// Appends the entry and an empty line, writing the header first into a new
// file; false when the file cannot be opened or written (nothing is shown).
bool WriteProductionLog(const std::filesystem::path& file, const ProductionLogEntry& entry,
                        const FormatSettings& formats);

}  // namespace velmora
