#pragma once
// Command scripts: a technician's byte-by-byte talk with the recorder. A script is
// lines of Write, Read, Delay, File, Verify and Clear; File runs another script of
// the Scripts folder with parameters that the called lines use as %1, %2 ...
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class TComHost;
struct ScriptLine;

// Told every line of the script's log.
class IRecorderCommandListener {
 public:
  virtual ~IRecorderCommandListener() = default;
  virtual void AddLine(std::string_view AText) = 0;
};

// The script file extension and the most calls deep a script may go (a file that
// calls itself must end, not exhaust the program's stack).
inline constexpr std::string_view kScriptExtension = ".BM";
inline constexpr int kMaxScriptDepth = 16;

class TRecorderCommand {
 public:
  // `scripts` is the folder of the script files; File never leaves it.
  TRecorderCommand(TComHost& link, IRecorderCommandListener& listener, std::filesystem::path scripts);

  // Runs a script: 0 when every line succeeded, else the number (from 1) of the failing line.
  int ProcessText(std::string_view AText);

  bool Write(std::span<const std::uint8_t> bytes);
  // Fills `buffer` up to its length, cuts it to what arrived; true when it is complete.
  bool Read(std::vector<std::uint8_t>& buffer);
  void Delay(int AMSec);

  // Plain sleep by default; tests see the waits without spending them.
  std::function<void(int ms)> sleep;

  const std::filesystem::path& ScriptsFolder() const { return scripts_; }

 private:
  int run(std::string_view text, int depth);
  bool step(const ScriptLine& line, int number, int depth);
  bool runFile(const ScriptLine& line, int number, int depth);
  void log(std::string_view text);
  void logBytes(std::string text, std::span<const std::uint8_t> bytes);

  TComHost& link_;
  IRecorderCommandListener& listener_;
  std::filesystem::path scripts_;
  std::vector<std::string> parameters_;  // of the File line being run; [0] its name
  std::vector<std::uint8_t> readBuffer_;  // of the current run, shared with the files it calls
};

// The file a File line names: the name with the script extension inside `scripts`;
// empty when the name would reach outside it (a folder, a drive, "..") or is empty.
std::filesystem::path ScriptFilePath(const std::filesystem::path& scripts, std::string_view name);

}  // namespace velmora
