#pragma once
// The trace every start attempt leaves: one line in the model's start log
// (<program folder>/log/<type short name>.LOG) and three event-log lines,
// and for a failed attempt the failure report <sequence base>.MDT, copied to
// <recorder base>.RDT.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/date_time.h"
#include "core/format_settings.h"

namespace velmora {

// Where the erase steps were when they failed (printed by codes 19..23).
struct EraseProgressCounters {
  uint16_t page = 0, pageCount = 255;
  uint16_t sector = 0, sectorCount = 15;
  uint16_t block[2] = {0, 0}, blockCount[2] = {0, 0};
};

// The failure codes of a start.
enum StartFailure : uint8_t {
  sfNone = 0,
  sfUnnamed = 6,  // the report's frame without a cause line
  sfSettingsWrite = 7,
  sfClock = 8,
  sfRidRead = 9,
  sfRidCompare = 10,
  sfClearRam = 11,
  sfStartCommand = 12,
  sfStartTime = 13,
  sfStartDelay = 14,
  sfIdentity = 15,
  sfIdentityTest = 16,
  sfClockFault = 17,
  sfClockCompare = 18,
  sfPageErase = 19,
  sfSectorErase = 20,
  sfBlockErase1 = 21,
  sfTotalErase1 = 22,
  sfBlockErase2 = 23,
  sfTotalErase2 = 24,
  sfInterrupt = 25,
};

struct StartLogContext {
  std::filesystem::path programDir;  // the log folder "log" lies in it
  std::string typeFileName;          // the model's short name
  std::string recorderName;
  uint16_t sequenceNumber = 0;
  TDateTime now = 0;
  FormatSettings formats = FormatSettings::Invariant();
  std::string mddFileBase;       // data path + sequence number + recorder name
  std::string recorderFileBase;  // data path + recorder name
  EraseProgressCounters erase;
};

// The lines a failure code adds to the report (none for 0 and 6).
std::vector<std::string> FailureCodeLines(int code, const EraseProgressCounters& erase);
// The result text of the start-log line.
std::string StartLogResultText(int code);
// The start-log line for `code`, with its leading tab.
std::string StartLogLine(const StartLogContext& c, int code);

// Appends the start-log line and the three event-log lines; false when the
// log could not be opened (nothing is written then).
bool AppendStartLog(const StartLogContext& c, int code);

struct StartReportResult {
  bool reportWritten = false;
  std::string error;  // why the report or its copy could not be written, in the user's words
};

// Writes the failure report, appends the start-log line and copies the
// report to the .RDT. An old report that cannot be removed is left alone and
// named in `error`; the start-log line is written all the same.
StartReportResult WriteStartErrorReport(const StartLogContext& c, int code);

}  // namespace velmora
