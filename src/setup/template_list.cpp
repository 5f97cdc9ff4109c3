/*
 * Keeps a numbered list of templates in an INI file in step with a count held in memory, and edits
 * a copy of that list for a dialog. Appending makes sure the count has been taken from the file,
 * writes the entry and the new count in one update, and then changes the caller's state. Rewriting
 * the list keeps the same order of file first, state second. The selection class touches no file,
 * so its changes last only if its entries are handed to a rewrite.
 */
#include "setup/template_list.h"

#include <stdexcept>

#include "core/measurement_definition.h"
#include "platform/ini_file.h"

namespace velmora {

using platform::IniFile;

TTemplateListState gTemplateListState;

namespace {

void WriteEntry(IniFile& ini, std::size_t n, const TemplateListEntry& e) {
  const std::string key = std::to_string(n);
  ini.WriteString("Templates", key + " Name", e.Name);
  ini.WriteString("Templates", key + " Desc", e.Desc);
  ini.WriteString("Templates", key + " IT", e.IT);
  ini.WriteString("Templates", key + " PRT", e.PRT);
}

void WriteCount(IniFile& ini, const TTemplateListState& state) {
  ini.WriteInteger("Count", "Index", state.NmsTemplateIndex);
  ini.WriteInteger("Count", "Number", state.NmsTemplateCount);
}

}  // namespace

std::vector<TemplateListEntry> ReadTemplateList(const std::filesystem::path& listFile, TTemplateListState& state) {
  const IniFile ini(listFile);
  state.NmsTemplateIndex = ini.ReadWord("Count", "Index", 0);
  state.NmsTemplateCount = ini.ReadWord("Count", "Number", 0);
  // Set after both reads, so a range error in either leaves the flag as it was.
  state.countLoaded = true;
  std::vector<TemplateListEntry> entries;
  entries.reserve(state.NmsTemplateCount);
  for (uint16_t n = 0; n < state.NmsTemplateCount; ++n) {
    const std::string key = std::to_string(n);
    // A missing key gives an empty text but the entry is still added, so positions in the vector
    // match the numbers in the file.
    entries.push_back({ini.ReadString("Templates", key + " Name", ""), ini.ReadString("Templates", key + " Desc", ""),
                       ini.ReadString("Templates", key + " IT", ""), ini.ReadString("Templates", key + " PRT", "")});
  }
  return entries;
}

void PrepareTemplateAppend(const std::filesystem::path& listFile, TTemplateListState& state) {
  // Once loaded, the count in memory wins and the file is not asked again.
  if (state.countLoaded) return;
  const IniFile ini(listFile);
  state.NmsTemplateCount = ini.ReadWord("Count", "Number", 0);
  state.NmsTemplateIndex = ini.ReadWord("Count", "Index", 0);
  state.countLoaded = true;
}

void AppendTemplateToList(const std::filesystem::path& listFile, const TMeasurementDefinition& def,
                          TTemplateListState& state) {
  PrepareTemplateAppend(listFile, state);
  // One more entry would wrap the 16-bit count from 65535 to 0, so the append stops before
  // anything is written to the list.
  if (state.NmsTemplateCount == UINT16_MAX) throw std::length_error("The template list is full");
  const TemplateListEntry entry{def.NmsTemplateName, def.NmsDescription,
                                def.NmsGenIM != 0 ? "Multible Intervals" : "Single Interval", def.NmsTemplateType};
  // The count in memory moves on only once the file holds the entry.
  TTemplateListState next = state;
  ++next.NmsTemplateCount;
  platform::UpdateIniFile(listFile, [&](IniFile& ini) {
    // The old count is the new entry's number: with 3 entries (0..2) this writes entry 3, and the
    // count becomes 4.
    WriteEntry(ini, state.NmsTemplateCount, entry);
    WriteCount(ini, next);
  });
  state = next;
}

void SaveDefinitionAsTemplate(TMeasurementDefinition& def, const TCurrentLogger& logger, TDateTime start,
                              const DefinitionFileContext& ctx, const std::filesystem::path& listFile,
                              TTemplateListState& state) {
  // The definition file comes first; if writing it throws, the list gets no entry for it.
  WriteNmsIni(def, logger, nmsTemplate, start, ctx);
  AppendTemplateToList(listFile, def, state);
}

void RewriteTemplateList(const std::filesystem::path& listFile, std::span<const TemplateListEntry> entries,
                         TTemplateListState& state) {
  // Checked before the cast below, which would cut a larger size to 16 bits.
  if (entries.size() > UINT16_MAX) throw std::length_error("The template list is full");
  TTemplateListState next = state;
  next.NmsTemplateCount = uint16_t(entries.size());
  next.countLoaded = true;
  platform::UpdateIniFile(listFile, [&](IniFile& ini) {
    for (std::size_t n = 0; n < entries.size(); ++n) WriteEntry(ini, n, entries[n]);
    WriteCount(ini, next);
  });
  state = next;
}

std::string NewTemplateDescription(const std::string& typed, uint16_t templateCount) {
  return typed.empty() ? std::to_string(templateCount) + " - No description" : typed;
}

TemplateSelection::TemplateSelection(std::vector<TemplateListEntry> entries, uint16_t selected)
    : entries_(std::move(entries)) {
  // Select checks against the member list, as the parameter has already been moved from.
  Select(selected);
}

void TemplateSelection::Select(int index) {
  // An index outside the list falls back to the first entry; -1 stands for an empty list.
  selected_ = (index >= 0 && index < int(entries_.size())) ? index : (entries_.empty() ? -1 : 0);
}

void TemplateSelection::DeleteSelected() {
  if (entries_.size() < 2 || selected_ < 0) return;
  entries_.erase(entries_.begin() + selected_);
  // Deleting entry 2 selects entry 1; deleting entry 0 selects the entry that moved up into its
  // place.
  Select(selected_ - 1 < 0 ? 0 : selected_ - 1);
}

void TemplateSelection::EditSelectedDescription(const std::string& typed) {
  if (selected_ < 0) return;
  entries_[std::size_t(selected_)].Desc = typed.empty() ? std::to_string(selected_) : typed;
}

}  // namespace velmora
