/*
 * Builds the text of a test run's outcome and appends it to the log file. The entry's flag and
 * fault number select the result text, which the line builder sets behind padded recorder and time
 * columns. The writer adds the heading when the file is not there yet, converts the whole text to
 * code page 1252 and writes it in one go.
 */
#include "shell/production_log.h"

#include <array>
#include <fstream>

#include "core/date_time_text.h"
#include "core/model_table.h"
#include "core/text_pad.h"
#include "platform/text_codec.h"

namespace velmora {

namespace {

// Indexed by the fault number, so the order must follow ProductionTestFault; entry 0 is the
// success text.
constexpr std::array<const char*, 5> kFaultTexts = {"OK", "Error   F10 fault", "Error   Data Retrieval fault",
                                                    "Error   Flash memory erase", "Error   IND->Recorder+Sleep"};

std::string ResultText(const ProductionLogEntry& e) {
  if (e.success) {
    std::string text = kFaultTexts[0];
    if (e.withEraseCounters)
      text += " Erased P= " + std::to_string(e.erasePage) + " S= " + std::to_string(e.eraseSector);
    return text;
  }
  // The range test keeps the table index valid: fault 3 gives the erase text, while fault 7 gives
  // "Error   7".
  const bool known = e.fault >= kProductionConnectFault && e.fault <= kProductionSleepFault;
  return known ? kFaultTexts[std::size_t(e.fault)] : "Error   " + std::to_string(e.fault);
}

}  // namespace

std::filesystem::path ProductionLogPath(const std::filesystem::path& programDir, int type) {
  return programDir / (std::string(gTypeFileNames[type]) + ".LF9");
}

std::string ProductionLogLine(const ProductionLogEntry& e, const FormatSettings& formats) {
  // A connection that failed has no recorder to name.
  const bool noRecorder = !e.success && e.fault == kProductionConnectFault;
  const std::string recorder = noRecorder ? std::string(8, ' ') : PadLeftSpaces(8, e.recorderName);
  const std::string time = PadLeftSpaces(20, FormatDateTime("ddddd tt", e.time, formats));
  return "\t" + recorder + std::string(5, ' ') + time + std::string(7, ' ') + ResultText(e);
}

bool WriteProductionLog(const std::filesystem::path& file, const ProductionLogEntry& entry,
                        const FormatSettings& formats) {
  std::error_code error;
  // Asked before the stream opens, because opening for append creates the file and the heading
  // would then never be written.
  const bool exists = std::filesystem::exists(file, error);
  std::ofstream out(file, std::ios::binary | std::ios::app);
  if (!out) return false;
  std::string text;
  if (!exists) {
    text += "\tFilename: " + file.string() + "\r\n";
    text += "\r\n";
    text += "\tRecorder       Date    -&-   Time       Result   Description\r\n";
    text += "\t------------------------------------------------------------\r\n";
  }
  text += ProductionLogLine(entry, formats) + "\r\n\r\n";
  out << platform::Utf8ToCp1252(text);
  // Buffered output can fail as late as the flush, so the stream's state is read only after it.
  out.flush();
  return bool(out);
}

}  // namespace velmora
