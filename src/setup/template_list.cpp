#include "setup/template_list.h"

#include "platform/ini_file.h"

namespace velmora {

using platform::IniFile;

std::vector<TemplateListEntry> ReadTemplateList(const std::filesystem::path& listFile, TTemplateListState& state) {
  const IniFile ini(listFile);
  state.NmsTemplateIndex = ini.ReadWord("Count", "Index", 0);
  state.NmsTemplateCount = ini.ReadWord("Count", "Number", 0);
  state.countLoaded = true;
  std::vector<TemplateListEntry> entries;
  entries.reserve(state.NmsTemplateCount);
  for (uint16_t n = 0; n < state.NmsTemplateCount; ++n) {
    const std::string key = std::to_string(n);
    entries.push_back({ini.ReadString("Templates", key + " Name", ""), ini.ReadString("Templates", key + " Desc", ""),
                       ini.ReadString("Templates", key + " IT", ""), ini.ReadString("Templates", key + " PRT", "")});
  }
  return entries;
}

void PrepareTemplateAppend(const std::filesystem::path& listFile, TTemplateListState& state) {
  if (state.countLoaded) return;
  const IniFile ini(listFile);
  state.NmsTemplateCount = ini.ReadWord("Count", "Number", 0);
  state.NmsTemplateIndex = ini.ReadWord("Count", "Index", 0);
  state.countLoaded = true;
}

std::string NewTemplateDescription(const std::string& typed, uint16_t templateCount) {
  return typed.empty() ? std::to_string(templateCount) + " - No description" : typed;
}

TemplateSelection::TemplateSelection(std::vector<TemplateListEntry> entries, uint16_t selected)
    : entries_(std::move(entries)) {
  Select(selected);
}

void TemplateSelection::Select(int index) {
  selected_ = (index >= 0 && index < int(entries_.size())) ? index : (entries_.empty() ? -1 : 0);
}

void TemplateSelection::DeleteSelected() {
  if (entries_.size() < 2 || selected_ < 0) return;
  entries_.erase(entries_.begin() + selected_);
  Select(selected_ - 1 < 0 ? 0 : selected_ - 1);
}

void TemplateSelection::EditSelectedDescription(const std::string& typed) {
  if (selected_ < 0) return;
  entries_[std::size_t(selected_)].Desc = typed.empty() ? std::to_string(selected_) : typed;
}

}  // namespace velmora
