/*
 * Keeps settings in an INI file by building a new IniFile for each access instead of holding the
 * values in memory. Reads ask that object directly, while writes and deletions pass a small
 * function to one shared routine that loads, changes and saves. A mutex in each store lets one
 * thread at a time through the whole access.
 */
#include "platform/settings_store.h"

#include "platform/ini_file.h"
#include "platform/paths.h"

namespace velmora::platform {

// The ending is appended as text, so a name with a dot keeps it: a.b becomes a.b.conf.
SettingsStore::SettingsStore(std::string_view applicationName)
    : fileName_(ConfigRoot() / "Brinmoor" / (std::string(applicationName) + ".conf")) {}

// The unused int only tells this constructor apart from the one that takes an application name.
SettingsStore::SettingsStore(std::filesystem::path fileName, int) : fileName_(std::move(fileName)) {}

SettingsStore SettingsStore::AtFile(std::filesystem::path fileName) { return SettingsStore(std::move(fileName), 0); }

// The file is read anew for every access, so that sibling applications' writes are seen.
bool SettingsStore::ValueExists(std::string_view section, std::string_view name) const {
  std::lock_guard lock(mutex_);
  return IniFile(fileName_).ValueExists(section, name);
}

std::string SettingsStore::ReadString(std::string_view section, std::string_view name, std::string_view def) const {
  std::lock_guard lock(mutex_);
  return IniFile(fileName_).ReadString(section, name, def);
}

int32_t SettingsStore::ReadInteger(std::string_view section, std::string_view name, int32_t def) const {
  std::lock_guard lock(mutex_);
  return IniFile(fileName_).ReadInteger(section, name, def);
}

bool SettingsStore::ReadBool(std::string_view section, std::string_view name, bool def) const {
  std::lock_guard lock(mutex_);
  return IniFile(fileName_).ReadBool(section, name, def);
}

// The lock is held from load to save; otherwise two threads could load the same state and the
// later save would drop the other's change. The folder is made first, since it may not exist
// before the first write.
template <class Change>
void SettingsStore::change(Change&& apply) {
  std::lock_guard lock(mutex_);
  std::filesystem::create_directories(fileName_.parent_path());
  IniFile ini(fileName_);
  apply(ini);
  ini.UpdateFile();
}

void SettingsStore::WriteString(std::string_view section, std::string_view name, std::string_view value) {
  change([&](IniFile& ini) { ini.WriteString(section, name, value); });
}

void SettingsStore::WriteInteger(std::string_view section, std::string_view name, int64_t value) {
  change([&](IniFile& ini) { ini.WriteInteger(section, name, value); });
}

void SettingsStore::WriteBool(std::string_view section, std::string_view name, bool value) {
  change([&](IniFile& ini) { ini.WriteBool(section, name, value); });
}

void SettingsStore::DeleteValue(std::string_view section, std::string_view name) {
  change([&](IniFile& ini) { ini.DeleteKey(section, name); });
}

// Goes through the normal write path, so the file has been updated when this returns.
void AddApplicationPathToRegistry(SettingsStore& settings) {
  settings.WriteString(SettingsStore::kRootSection, "Directory", ExecutablePath().string());
}

}  // namespace velmora::platform
