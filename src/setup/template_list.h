#pragma once
// The template list: the INI file that names the saved measurement
// templates ("Count"/"Index", "Count"/"Number" and per entry n the keys
// n + " Name", " Desc", " IT", " PRT" of "Templates"), and the selection
// logic of the template dialogs.
#include <cstdint>
#include <filesystem>
#include <string>
#include <span>
#include <vector>

#include "core/date_time.h"
#include "setup/definition_ini.h"

namespace velmora {

struct TMeasurementDefinition;

struct TemplateListEntry {
  std::string Name;  // definition file name without folder and extension
  std::string Desc;
  std::string IT;   // "Single Interval" or "Multible Intervals"
  std::string PRT;  // model name of the recorder type
  friend bool operator==(const TemplateListEntry&, const TemplateListEntry&) = default;
};

// The list as the program holds it.
struct TTemplateListState {
  uint16_t NmsTemplateCount = 0;  // entries of the list file
  uint16_t NmsTemplateIndex = 0;  // the entry last chosen
  bool countLoaded = false;       // the count has been taken from the list file
};

// The list file's entries 0..Number-1 (later entries are never read); sets
// count and index of `state`. A missing file is an empty list and is not
// created; an "Index" or "Number" outside 0..65535 raises IniRangeError.
std::vector<TemplateListEntry> ReadTemplateList(const std::filesystem::path& listFile, TTemplateListState& state);

// Before a template is appended: takes the count from the list file when the
// list has not been read in this run, so the new entry goes after the
// existing ones instead of over entry 0.
void PrepareTemplateAppend(const std::filesystem::path& listFile, TTemplateListState& state);

// The list state of this program run: program-wide like the one template list file it
// describes (GetProgramDefinitionFiles), which the setup dialogs and the main form share.
extern TTemplateListState gTemplateListState;

// Appends the definition's template (NmsTemplateName, NmsDescription,
// NmsGenIM, NmsTemplateType) at index state.NmsTemplateCount, counts it and
// writes "Count"/"Index" and "Count"/"Number"; other keys stay. The count is
// taken from the file first when the list has not been read in this run.
void AppendTemplateToList(const std::filesystem::path& listFile, const TMeasurementDefinition& def,
                          TTemplateListState& state);

// A setup dialog's "save as template": writes the definition as template
// file NmsTemplateName (kind 0) with `start`, then appends it to the list.
void SaveDefinitionAsTemplate(TMeasurementDefinition& def, const TCurrentLogger& logger, TDateTime start,
                              const DefinitionFileContext& ctx, const std::filesystem::path& listFile,
                              TTemplateListState& state);

// Rewrites entries 0..n-1 from the selection's lists, with the count n and
// the index of `state`; entries above n stay in the file, unread.
void RewriteTemplateList(const std::filesystem::path& listFile, std::span<const TemplateListEntry> entries,
                         TTemplateListState& state);

// The description a new template gets: the text typed, or the index the
// entry will get followed by " - No description".
std::string NewTemplateDescription(const std::string& typed, uint16_t templateCount);

// The selection dialog's four parallel lists with one selected index.
class TemplateSelection {
 public:
  explicit TemplateSelection(std::vector<TemplateListEntry> entries, uint16_t selected = 0);

  const std::vector<TemplateListEntry>& Entries() const { return entries_; }
  int Selected() const { return selected_; }
  void Select(int index);

  // Removes the selected entry and selects the one before it (or the first);
  // does nothing while fewer than two templates are listed.
  void DeleteSelected();

  // Replaces the description of the selected entry; an empty text stores
  // the entry's index alone.
  void EditSelectedDescription(const std::string& typed);

 private:
  std::vector<TemplateListEntry> entries_;
  int selected_ = -1;
};

}  // namespace velmora
