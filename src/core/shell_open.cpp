/*
 * Hands a file to an external opener program and, when that fails with a known reason, tells the
 * user why and falls back to the file's folder. ShellOpenFile runs the opener through open, and
 * failureText turns the start error or the exit code into a message.
 */
#include "core/shell_open.h"

#include <cerrno>
#include <map>
#include <vector>

#include "core/message_box.h"
#include "core/startup.h"
#include "platform/process_spawn.h"

namespace velmora {
namespace {

// The opener's exit codes: 1 bad arguments, 2 no such file, 3 a tool it needs is missing,
// 4 the action failed (no program for the file among others).
const std::map<int, std::string>& failureTexts() {
  static const std::map<int, std::string> texts = {
      {1, "The file name association is incomplete or invalid."},
      {2, "The specified file was not found."},
      {3, "There is no application associated with the given file name extension."},
      {4, "There is no application associated with the given file name extension."},
  };
  return texts;
}

std::string failureText(const platform::ProgramResult& result) {
  // A program that did not start has no exit code to look up, so the errno value picks the text.
  if (!result.started)
    return result.error == ENOMEM ? "There was not enough memory to complete the operation."
                                  : "There is no application associated with the given file name extension.";
  const auto found = failureTexts().find(result.exitCode);
  // An exit code outside the table, such as 5, gives an empty text; ShellOpenFile then returns
  // with no message and no folder opened.
  return found != failureTexts().end() ? found->second : std::string();
}

platform::ProgramResult open(const std::string& opener, const std::filesystem::path& target) {
  const std::vector<std::string> argv = {opener, target.string()};
  return platform::RunProgram(argv);
}

}  // namespace

void ShellOpenFile(const std::filesystem::path& file, const std::string& opener) {
  const auto result = open(opener, file);
  if (result.started && result.exitCode == 0) return;
  std::string text = failureText(result);
  if (text.empty()) return;
  text += "\r" + file.string();  // which file could not be opened
  if (!result.started && result.error == ENOENT) {
    text += "\r" + opener + " was not found";
    if (opener == "xdg-open") text += " (it comes with the package xdg-utils)";
  }
  ShowMessageBox(applicationTitle(), text, MB_OK);
  // This overload of exists reports through the error code instead of throwing. The result of the
  // second open is ignored, so a failure there shows no further message.
  std::error_code error;
  const auto folder = file.parent_path();
  if (!folder.empty() && std::filesystem::exists(folder, error)) open(opener, folder);
}

}  // namespace velmora
