/*
 * Turns a start's result code into its traces on disk and in the event log. WriteStartErrorReport
 * writes the .MDT first, then has AppendStartLog add the log line, and copies the finished report
 * to the .RDT last. The file system calls take an error_code, so a failed operation comes back as
 * a false result or an error text and not as a file system exception.
 */
#include "setup/start_log.h"

#include <fstream>
#include <system_error>

#include "core/date_time_text.h"
#include "core/event_log.h"
#include "core/text_pad.h"

namespace velmora {
namespace {

const std::string kIndent = "\t   ";
const std::string kLogRule = "\t" + std::string(46, '-');
const std::string kCommFault = kIndent + "A communication error occured when";

// With comm set, the general communication-fault line goes in front of the cause. A null line
// marks a code without a cause text.
struct CodeText {
  bool comm;
  const char* line;
};

// Lines of codes 1..25 (index 0 unused); the erase codes get their location line below.
const CodeText kCodeTexts[26] = {
    {false, nullptr},
    {true, "connecting to the DSP unit"},
    {true, "transmitting FBs from the PC to the QBX."},
    {true, "transmitting FBs from the QBX to the DSP."},
    {true, "echoing FBs from the DSP to the QBX."},
    {true, "echoing FBs from the QBX to the PC"},
    {false, nullptr},
    {true, "transfering new settings to the recorder"},
    {true, "transfering new settings to the CLK"},
    {true, "retrieving the new RID from the recorder"},
    {false, "The RID comparison test failed !"},
    {true, "clearing the RAM in the recorder"},
    {true, "starting the recorder in a New Measurement Sequnce"},
    {false, "Invalid Start Time"},
    {false, "Start delay interrupted"},
    {true, "retrieving the ID from the recorder"},
    {false, "The ID comparison test failed"},
    {true, "testing the recorder CLK"},
    {false, "The CLK comparison test failed"},
    {false, "The Page Erase operation failed"},
    {false, "The Sector Erase operation failed"},
    {false, "The Flash-1 Block Erase operation failed"},
    {false, "The Flash-1 Total Erase operation failed"},
    {false, "The Flash-2 Block Erase operation failed"},
    {false, "The Flash-2 Total Erase operation failed"},
    {true, "testing the recorder Interrupt"},
};

std::string Of(unsigned done, unsigned total) { return std::to_string(done) + " / " + std::to_string(total); }

std::filesystem::path LogFolder(const StartLogContext& c) { return c.programDir / "log"; }

// Creates the log with its header, or moves one left in the program folder into the log folder.
bool PrepareLogFile(const StartLogContext& c, const std::filesystem::path& file) {
  std::error_code ec;
  if (std::filesystem::exists(file, ec)) return true;
  std::filesystem::create_directories(file.parent_path(), ec);
  const auto stray = c.programDir / file.filename();
  if (std::filesystem::exists(stray, ec)) {
    std::filesystem::rename(stray, file, ec);
    // After a failed move AppendStartLog gives up, so neither the log line nor the event-log lines
    // are written.
    return !ec;
  }
  // Binary mode keeps the written \r\n as it is; text mode on Windows would turn it into \r\r\n.
  std::ofstream out(file, std::ios::binary);
  out << "\tFilename: " << file.filename().string() << "\r\n"
      << "\r\n"
      << "\tRecorder  Seq.Nr.  Date  ---&---  Time  Result   Description\r\n"
      << "\t--------------------------------------------------------------------\r\n";
  return static_cast<bool>(out);
}

}  // namespace

// The range test must come before the lookup, because the table ends at index 25. Code 19 at page
// 3 of 255 gives two lines, the page erase text and "on page 3 / 255"; code 7 gives the
// communication line and its cause.
std::vector<std::string> FailureCodeLines(int code, const EraseProgressCounters& e) {
  if (code < 1 || code > 25 || kCodeTexts[code].line == nullptr) return {};
  std::vector<std::string> lines;
  if (kCodeTexts[code].comm) lines.push_back(kCommFault);
  lines.push_back(kIndent + kCodeTexts[code].line);
  switch (code) {
    case sfPageErase: lines.push_back(kIndent + "on page " + Of(e.page, e.pageCount)); break;
    case sfSectorErase: lines.push_back(kIndent + "on sector " + Of(e.sector, e.sectorCount)); break;
    // Codes 21 and 23 print the counters of their own chip. The total erases, 22 and 24, add no
    // location.
    case sfBlockErase1: lines.push_back(kIndent + "on Block " + Of(e.block[0], e.blockCount[0])); break;
    case sfBlockErase2: lines.push_back(kIndent + "on Block " + Of(e.block[1], e.blockCount[1])); break;
    default: break;
  }
  return lines;
}

// This column is coarser than the failure report: communication causes such as codes 7 and 11
// share one text here.
std::string StartLogResultText(int code) {
  switch (code) {
    case 0: return "OK";
    case 10: return "Error   RID Comparison test failed";
    case 13:
    case 14: return "Error   Invalid start time";
    case 16: return "Error   ID Comparison test failed";
    case 18: return "Error   CLK Comparison test failed";
    case 19: return "Error   Page Erase failed";
    case 20: return "Error   Sector Erase failed";
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 7:
    case 8:
    case 9:
    case 11:
    case 12:
    case 15:
    case 17: return "Error   Communication fault";
    default: return "";
  }
}

// The widths follow the log's header. 8 + 5 + 4 characters end the sequence number under the last
// character of "Seq.Nr.", and 2 + 19 more end the date and time under "Time", so a change here
// needs the same change in the header.
std::string StartLogLine(const StartLogContext& c, int code) {
  return "\t" + PadLeftSpaces(8, c.recorderName) + Spaces(5) + PadLeftSpaces(4, std::to_string(c.sequenceNumber)) +
         Spaces(2) + PadLeftSpaces(19, FormatDateTime("ddddd tt", c.now, c.formats)) + Spaces(3) +
         StartLogResultText(code);
}

bool AppendStartLog(const StartLogContext& c, int code) {
  const auto file = LogFolder(c) / (c.typeFileName + ".LOG");
  if (!PrepareLogFile(c, file)) return false;
  std::ofstream out(file, std::ios::binary | std::ios::app);
  if (!out) return false;
  const std::string line = StartLogLine(c, code);
  out << line << "\r\n";
  // The event log is written only after the log file has opened.
  RegisterEvent("Start New Measurement Sequence");
  RegisterEvent("Recorder  Seq.Nr.  Date  ---&---  Time  Result   Description");
  // StartLogLine puts a tab first, so there is always a character to drop here.
  RegisterEvent(line.substr(1));
  return static_cast<bool>(out);
}

// Each way out appends the start-log line exactly once. A new early return needs its own
// AppendStartLog call, or the attempt would be missing from the log.
StartReportResult WriteStartErrorReport(const StartLogContext& c, int code) {
  StartReportResult result;
  // Without a sequence file name there is no folder of the recorder to write into; an empty
  // base would put the report into whatever the current folder is.
  if (c.mddFileBase.empty()) {
    result.error = "The failure report has no sequence file name";
    AppendStartLog(c, code);
    return result;
  }
  // The ending is joined as text, so a dot in the recorder name stays; replacing the extension
  // would cut the name there.
  const std::filesystem::path report = c.mddFileBase + ".MDT";
  std::error_code ec;
  if (std::filesystem::exists(report, ec) && !std::filesystem::remove(report, ec)) {
    // The old report stays as it is; the attempt is still logged.
    result.error = "The old failure report " + report.string() + " could not be removed: " + ec.message();
    AppendStartLog(c, code);
    return result;
  }
  // The result is not tested here, because a folder that could not be made shows up below as a
  // stream that failed to open.
  std::filesystem::create_directories(report.parent_path(), ec);
  {
    std::ofstream out(report, std::ios::binary);
    const auto put = [&](const std::string& line) { out << line << "\r\n"; };
    put("\t");
    put(kLogRule);
    put("\tRecorder number             : " + c.recorderName);
    put("\tMeasurement sequence number : " + std::to_string(c.sequenceNumber));
    put("\tAttempted SNMS Date and Time: " + FormatDateTime("ddddd tt", c.now, c.formats));
    put(kLogRule);
    put("\t   There was an ERROR in the SNMS procedure");
    put(kLogRule);
    put("");
    for (const auto& line : FailureCodeLines(code, c.erase)) put(line);
    put(kLogRule);
    put("");
    put("\tPlease note that the recorder was NOT started !");
    put("\t            Please try again.");
    // Closing flushes the buffer, so a full disk shows in the stream state tested next, and the
    // file is complete before it is copied.
    out.close();
    if (!out) {
      result.error = "The failure report " + report.string() + " could not be written";
      AppendStartLog(c, code);
      return result;
    }
  }
  result.reportWritten = true;
  AppendStartLog(c, code);
  if (c.recorderFileBase.empty()) return result;
  const std::filesystem::path copy = c.recorderFileBase + ".RDT";
  std::filesystem::create_directories(copy.parent_path(), ec);
  // A failed copy sets the error text but leaves reportWritten true, since the .MDT itself is
  // complete.
  if (!std::filesystem::copy_file(report, copy, std::filesystem::copy_options::overwrite_existing, ec))
    result.error = "The failure report could not be copied to " + copy.string() + ": " + ec.message();
  return result;
}

}  // namespace velmora
