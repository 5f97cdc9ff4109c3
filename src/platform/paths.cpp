/*
 * Works out the program's folders from environment variables, falling back to the user's home, and
 * adds or trims trailing separators on path text. Nothing is created or checked on disk, and an
 * empty variable counts the same as an unset one.
 */
#include "platform/paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace velmora::platform {
namespace {

constexpr char kSeparator = '/';

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

std::filesystem::path homeFolder() {
  if (auto home = environment("HOME"); !home.empty()) return home;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  // The entry's strings live in buffer, so the folder is copied into the returned path before
  // buffer goes.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found) return found->pw_dir;
  return "/";
}

// The XDG base folders count only when they are absolute paths.
std::filesystem::path xdgFolder(const char* variable, const char* fallbackUnderHome) {
  const std::filesystem::path value = environment(variable);
  if (!value.empty() && value.is_absolute()) return value;
  return homeFolder() / fallbackUnderHome;
}

}  // namespace

std::filesystem::path DataRoot() {
  // The override is used as it stands, with no "Velmora" added, unlike the XDG folder below.
  if (auto home = environment("VELMORA_HOME"); !home.empty()) return home;
  return xdgFolder("XDG_DATA_HOME", ".local/share") / "Velmora";
}

std::filesystem::path ConfigRoot() { return xdgFolder("XDG_CONFIG_HOME", ".config"); }

std::filesystem::path ExecutablePath() {
  std::error_code error;
  auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  // A link that cannot be read gives an empty path instead of an exception.
  return error ? std::filesystem::path() : path;
}

std::string AppendPathSeparator(std::string_view path) {
  std::string result(path);
  if (!result.empty() && result.back() != kSeparator) result += kSeparator;
  return result;
}

std::string FormatPath(std::string_view path, bool endWithSeparator) {
  if (path.empty()) return {};
  if (endWithSeparator) return AppendPathSeparator(path);
  std::string result(path);
  // Just one separator goes: "/data//" becomes "/data/".
  if (result.back() == kSeparator) result.pop_back();
  return result;
}

}  // namespace velmora::platform
