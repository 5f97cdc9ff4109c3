#pragma once
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

namespace velmora::platform {

// The per-user settings in place of the registry key "Software\Brinmoor\" + application name:
// the INI-format file $XDG_CONFIG_HOME/Brinmoor/<application name>.conf, with the registry's
// sub-keys as sections and its values as keys. Values of the key itself sit in [General].
// Every write goes to disk at once, as a registry write does.
class SettingsStore {
 public:
  static constexpr std::string_view kRootSection = "General";

  explicit SettingsStore(std::string_view applicationName);
  static SettingsStore AtFile(std::filesystem::path fileName);

  const std::filesystem::path& FileName() const { return fileName_; }

  bool ValueExists(std::string_view section, std::string_view name) const;
  std::string ReadString(std::string_view section, std::string_view name, std::string_view def) const;
  int32_t ReadInteger(std::string_view section, std::string_view name, int32_t def) const;
  bool ReadBool(std::string_view section, std::string_view name, bool def) const;

  void WriteString(std::string_view section, std::string_view name, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view name, int64_t value);
  void WriteBool(std::string_view section, std::string_view name, bool value);
  void DeleteValue(std::string_view section, std::string_view name);

  SettingsStore(SettingsStore&& other) noexcept : fileName_(std::move(other.fileName_)) {}

 private:
  explicit SettingsStore(std::filesystem::path fileName, int);
  template <class Change>
  void change(Change&& apply);

  std::filesystem::path fileName_;
  mutable std::mutex mutex_;
};

// Records the program's full path as the value "Directory" of the key itself, so that sibling
// applications can find the program.
void AddApplicationPathToRegistry(SettingsStore& settings);

}  // namespace velmora::platform
