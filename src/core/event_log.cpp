/*
 * Appends time-stamped lines to the program's log and, in production mode, to a separate debug
 * list. The free functions at the end forward to the one program log under gProgramLogMutex, and
 * the log then takes its own mutex_, so the locks are taken in that order. File failures become a
 * false result plus the text LastError returns.
 */
#include "core/event_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "core/date_time_text.h"
#include "core/utc.h"
#include "platform/paths.h"
#include "platform/text_codec.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// Closes the descriptor on every path out.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    // A failed open hands in -1, which leaves nothing to close.
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// The program's one event log for the whole run, written from any thread, and the
// production mode its lines are marked with (the log may be made after the mode is set).
std::mutex gProgramLogMutex;
std::unique_ptr<EventLog> gProgramLog;
bool gProgramProductionMode = false;

}  // namespace

// setup_ must stay declared before logPath_, because members initialise in declaration order and
// logPath_ reads setup_.
EventLog::EventLog(Setup setup) : setup_(std::move(setup)), logPath_(setup_.logFolder / setup_.fileName) {
  if (!setup_.clock) setup_.clock = Now;
}

EventLog::Setup EventLog::ProgramSetup(std::string_view applicationName, const FormatSettings& fs) {
  const fs::path root = platform::DataRoot();
  const std::string fileName = std::string(applicationName) + ".log";
  return Setup{root / "log", fileName, root / fileName, fs, Now};
}

std::string EventLog::EventTimeStamp() const {
  return "[" + FormatDateTime("ddddd tt", setup_.clock(), setup_.formatSettings) + "]";
}

void EventLog::carryOverOldLog() {
  std::error_code error;
  // An existing log ends the work here; going on would let the rename replace it with the old one.
  if (fs::exists(logPath_, error)) return;
  // The folder must exist before the rename, which creates no directories.
  fs::create_directories(setup_.logFolder, error);
  if (!setup_.oldLogPath.empty() && fs::exists(setup_.oldLogPath, error))
    fs::rename(setup_.oldLogPath, logPath_, error);
  // A failed move leaves the old log where it was; the append below then starts a new one.
}

// The whole line goes out in one append, so that lines never interleave even across processes.
bool EventLog::appendLine(const fs::path& file, std::string_view line) {
  const std::string bytes = platform::Utf8ToCp1252(line) + "\r\n";
  FileDescriptor fd(::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644));
  if (fd.get() < 0) {
    lastError_ = "Cannot open file \"" + file.string() + "\". " + std::strerror(errno);
    return false;
  }
  size_t written = 0;
  while (written < bytes.size()) {
    // A write may take only part of the line: after 60 of 100 bytes, the next call sends the
    // remaining 40 from offset 60.
    const ssize_t n = ::write(fd.get(), bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    // Zero counts as failure too, so the loop cannot spin without progress.
    if (n <= 0) {
      lastError_ = "Write error on file \"" + file.string() + "\". " + std::strerror(errno);
      return false;
    }
    written += static_cast<size_t>(n);
  }
  return true;
}

bool EventLog::RegisterEvent(std::string_view event) {
  try {
    std::lock_guard lock(mutex_);
    carryOverOldLog();
    return appendLine(logPath_, EventTimeStamp() + std::string(event));
  } catch (const std::exception& e) {
    // The first lock was released as the exception left the try block, so taking the non-recursive
    // mutex again does not deadlock.
    std::lock_guard lock(mutex_);
    lastError_ = e.what();
    return false;
  }
}

std::string EventLog::LastError() const {
  std::lock_guard lock(mutex_);
  // Success does not clear the text, so it describes the latest recorded failure, not necessarily
  // the latest call.
  return lastError_;
}

bool EventLog::AppendDebugLine(std::string_view text) {
  if (!productionMode_) return false;
  try {
    std::lock_guard lock(mutex_);
    std::error_code error;
    fs::create_directories(setup_.logFolder, error);
    return appendLine(setup_.logFolder / "debug.xls", EventTimeStamp() + "\t" + std::string(text));
  } catch (const std::exception& e) {
    std::lock_guard lock(mutex_);
    lastError_ = e.what();
    return false;
  }
}

bool EventLog::DebugAssignFile(std::string_view fileName, std::string_view context, std::string_view recorderName) {
  // The columns after the time stamp are context, file name and recorder name, which is not the
  // parameter order.
  return AppendDebugLine(std::string(context) + "\t" + std::string(fileName) + "\t" + std::string(recorderName));
}

void SetProgramEventLog(std::unique_ptr<EventLog> log) {
  std::lock_guard lock(gProgramLogMutex);
  // Replacing the log under the lock means no forwarded call is still using the one being
  // destroyed.
  gProgramLog = std::move(log);
  if (gProgramLog) gProgramLog->SetProductionMode(gProgramProductionMode);
}

void SetProgramProductionMode(bool on) {
  std::lock_guard lock(gProgramLogMutex);
  gProgramProductionMode = on;
  if (gProgramLog) gProgramLog->SetProductionMode(on);
}


bool RegisterEvent(std::string_view event) {
  std::lock_guard lock(gProgramLogMutex);
  return gProgramLog ? gProgramLog->RegisterEvent(event) : false;
}

bool DebugAssignFile(std::string_view fileName, std::string_view context, std::string_view recorderName) {
  std::lock_guard lock(gProgramLogMutex);
  return gProgramLog ? gProgramLog->DebugAssignFile(fileName, context, recorderName) : false;
}

}  // namespace velmora
