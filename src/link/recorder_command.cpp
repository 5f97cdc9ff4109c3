/*
 * Runs command scripts against the link, line by line, and logs what happens. ProcessText clears
 * the state of the last run, run numbers the lines, step carries one out, and runFile goes back
 * into run one level deeper for a called script. Bytes read stay in readBuffer_ for a later
 * Verify, also across called files, while parameters_ is exchanged for each call and put back
 * afterwards. The first failing line stops the script, and its number passes up through the
 * callers.
 */
#include "link/recorder_command.h"

#include <array>
#include <cctype>
#include <chrono>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <sstream>
#include <thread>
#include <utility>

#include "link/com_host.h"
#include "link/link_session.h"
#include "link/script_line.h"

namespace velmora {

namespace {

std::string Numbered(std::string_view text, int number) { return std::string(text) + std::to_string(number); }

// An empty file gives an empty string; nullopt means only that the file could not be opened.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The script file of that path, or, when there is none, the one in its folder whose name differs
// only in case: scripts come from machines whose file names ignore case ("Test.bm" for "Test").
std::filesystem::path ExistingScriptFile(const std::filesystem::path& file) {
  std::error_code ec;
  if (std::filesystem::exists(file, ec)) return file;
  const auto lower = [](std::string text) {
    // tolower is undefined for negative values, which a plain char above 127 can have, hence the
    // cast to unsigned char.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
  };
  const std::string wanted = lower(file.filename().string());
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), ec))
    if (entry.is_regular_file(ec) && lower(entry.path().filename().string()) == wanted) return entry.path();
  // With no match the path goes back unchanged, so that the caller's open fails and its message
  // shows the name asked for.
  return file;
}

}  // namespace

std::filesystem::path ScriptFilePath(const std::filesystem::path& scripts, std::string_view name) {
  if (name.empty() || name == "." || name == "..") return {};
  for (const char c : name)
    if (c == '/' || c == '\\' || c == ':' || c == '\0') return {};
  return scripts / (std::string(name) + std::string(kScriptExtension));
}

// The link and the listener are held by reference and must outlive this object.
TRecorderCommand::TRecorderCommand(TComHost& link, IRecorderCommandListener& listener, std::filesystem::path scripts)
    : sleep([](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }),
      link_(link),
      listener_(listener),
      scripts_(std::move(scripts)) {}

void TRecorderCommand::log(std::string_view text) { listener_.AddLine(text); }

void TRecorderCommand::logBytes(std::string text, std::span<const std::uint8_t> bytes) {
  for (const std::uint8_t b : bytes) text += ", " + std::to_string(b);
  log(text);
}

bool TRecorderCommand::Write(std::span<const std::uint8_t> bytes) {
  const int written = link_.ComportWriteBuffer(bytes);
  // Logs all the bytes asked for, even after a partial write: "Write (3/5)" is followed by five
  // values.
  logBytes("Write (" + std::to_string(written) + "/" + std::to_string(bytes.size()) + ")", bytes);
  return written == static_cast<int>(bytes.size());
}

bool TRecorderCommand::Read(std::vector<std::uint8_t>& buffer) {
  const std::size_t wanted = buffer.size();
  const int got = link_.ComportReadBuffer(buffer);
  // An error or an empty answer leaves an empty buffer. With 4 bytes wanted and 2 received, the
  // buffer is cut to 2, the log shows "Read (2/4)" and the result is false.
  buffer.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  logBytes("Read (" + std::to_string(buffer.size()) + "/" + std::to_string(wanted) + ")", buffer);
  return buffer.size() == wanted;
}

void TRecorderCommand::Delay(int AMSec) {
  if (AMSec > 0) sleep(AMSec);
}

int TRecorderCommand::ProcessText(std::string_view AText) {
  // A Verify compares with what this run read, never with the bytes of an earlier run.
  readBuffer_.clear();
  parameters_.clear();
  return run(AText, 0);
}

int TRecorderCommand::run(std::string_view text, int depth) {
  int number = 0;
  for (const std::string_view raw : SplitScriptLines(text)) {
    // Counting starts at 1 because 0 is the result for success.
    ++number;
    // A fault of the link or the machine ends the script at its line, never the program.
    try {
      if (!step(ParseScriptLine(raw), number, depth)) return number;
    } catch (const std::exception& e) {
      log(e.what());
      // An exception skips the messages of step, so the line number is logged here.
      log(Numbered("Command failed line ", number));
      return number;
    }
  }
  return 0;
}

bool TRecorderCommand::step(const ScriptLine& line, int number, int depth) {
  const auto failed = [&] {
    log(Numbered("Command failed line ", number));
    return false;
  };
  if (line.keyword.empty()) return true;
  if (line.keyword == "Write") {
    const std::vector<std::uint8_t> bytes = ScriptByteList(line.items, parameters_);
    // A list emptied by a bad item sends nothing and is no success.
    if (bytes.empty()) {
      log(Numbered("Invalid byte list line ", number));
      return false;
    }
    return Write(bytes) || failed();
  }
  if (line.keyword == "Read") {
    const long long count = ScriptInteger(line.items, parameters_);
    // No recorder answer is longer than the I/O buffer; a larger count is a typing
    // error that must not cost the program its memory.
    if (count > static_cast<long long>(kIoBufferSize)) {
      log(Numbered("Invalid read count line ", number));
      return false;
    }
    // The old contents are replaced, so Verify sees only the latest Read. A negative count is
    // treated as 0.
    readBuffer_.assign(count > 0 ? static_cast<std::size_t>(count) : 0, 0);
    return Read(readBuffer_) || failed();
  }
  if (line.keyword == "Delay") {
    const long long ms = ScriptInteger(line.items, parameters_);
    // Limited before the cast: 3000000000 would otherwise turn negative and Delay would skip the
    // wait.
    Delay(ms > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(ms));
    return true;
  }
  if (line.keyword == "File") return runFile(line, number, depth);
  if (line.keyword == "Verify") {
    if (ScriptByteList(line.items, parameters_) != readBuffer_) return failed();
    log("Verify OK");
    return true;
  }
  if (line.keyword == "Clear") {
    // Empties the link's buffer, not readBuffer_: a Verify after Clear still compares with the
    // last Read.
    const int pending = link_.ClearBuffer();
    log("Cleared buffer " + std::to_string(pending) + " bytes were in buffer");
    return true;
  }
  log(Numbered("Invalid command line ", number));
  return false;
}

bool TRecorderCommand::runFile(const ScriptLine& line, int number, int depth) {
  std::vector<std::string> parameters;
  // Items are resolved with the caller's parameters, before the exchange below, so a called script
  // can hand its own %1 on. An item without a substitute is passed as written.
  for (const std::string& item : line.items) parameters.push_back(SubstituteItem(item, parameters_).value_or(item));
  const std::string name = parameters.empty() ? std::string() : parameters.front();
  log("File " + name);
  const std::filesystem::path file = ScriptFilePath(scripts_, name);
  if (file.empty()) {
    log(Numbered("Invalid file name line ", number));
    return false;
  }
  // The first script runs at depth 0, so depths 0 to 15 are allowed; a File line at depth 15 is
  // refused, as 15 + 1 reaches 16.
  if (depth + 1 >= kMaxScriptDepth) {
    log(Numbered("Scripts nested too deep line ", number));
    return false;
  }
  const std::optional<std::string> text = ReadWholeFile(ExistingScriptFile(file));
  if (!text) {
    log("Unable to open " + file.filename().string());
    log(Numbered("Command failed line ", number));
    return false;
  }
  // run turns a std::exception into a line number, so the caller's parameters are put back after a
  // failed script too.
  std::vector<std::string> caller = std::exchange(parameters_, std::move(parameters));
  const int failedLine = run(*text, depth + 1);
  parameters_ = std::move(caller);
  if (failedLine == 0) return true;
  log(Numbered("Command failed line ", number) + Numbered(" file line ", failedLine));
  return false;
}

}  // namespace velmora
