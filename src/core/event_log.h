#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "core/date_time.h"
#include "core/format_settings.h"

namespace velmora {

// The program's event log: one text file to which the GUI thread and workers append one
// time-stamped line per event ("[" + short date, blank, long time + "]" + text), and the
// diagnostic list debug.xls that only production mode fills.
class EventLog {
 public:
  struct Setup {
    std::filesystem::path logFolder;   // the log's folder, created on the first event
    std::string fileName;              // the log file's name, such as "Velmora.log"
    std::filesystem::path oldLogPath;  // where earlier versions kept the log; moved in once
    FormatSettings formatSettings;
    std::function<TDateTime()> clock;  // the local date and time now
  };

  explicit EventLog(Setup setup);

  // The program's log: <data root>/log/<application name>.log, the old log at the data root.
  static Setup ProgramSetup(std::string_view applicationName, const FormatSettings& fs);

  // Appends one line. Never raises: the log's own file errors must not break the operation
  // that logs. Returns false when the line could not be written (LastError says why).
  bool RegisterEvent(std::string_view event);
  std::string LastError() const;

  // "[" + FormatDateTime("ddddd tt", now) + "]".
  std::string EventTimeStamp() const;

  const std::filesystem::path& LogPath() const { return logPath_; }

  // In production mode appends the time stamp, a tab and the text to debug.xls; otherwise nothing.
  void SetProductionMode(bool on) { productionMode_ = on; }
  bool AppendDebugLine(std::string_view text);
  // Notes which data file the conversion prepares for which recorder.
  bool DebugAssignFile(std::string_view fileName, std::string_view context, std::string_view recorderName);

 private:
  bool appendLine(const std::filesystem::path& file, std::string_view line);
  void carryOverOldLog();

  Setup setup_;
  std::filesystem::path logPath_;
  bool productionMode_ = false;
  mutable std::mutex mutex_;
  std::string lastError_;
};

// The one event log of the program, set up at start; RegisterEvent is a no-op returning false
// until then.
void SetProgramEventLog(std::unique_ptr<EventLog> log);
bool RegisterEvent(std::string_view event);
// Whether the program runs in production mode, where its log keeps the diagnostic list too;
// kept for a log set up later.
void SetProgramProductionMode(bool on);
// The program log's note of a data file the conversion prepares (production mode only).
bool DebugAssignFile(std::string_view fileName, std::string_view context, std::string_view recorderName);

}  // namespace velmora
