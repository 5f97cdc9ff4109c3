#pragma once
// The group utilities the recorder operations call: find the group member of
// a recorder's sequence, add a sequence to the open group, and copy a
// member's settings dump, binary data and data file into the group folder.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "shell/recorder_group.h"

namespace velmora {

// What the group utilities ask the user; the group viewer answers.
class GroupQuestions {
 public:
  virtual ~GroupQuestions() = default;
  // "New Group": true when a group was created and opened.
  virtual bool CreateNewGroup() = 0;
  struct Member {
    std::string alias, description;  // the description with "¬" for its line breaks
  };
  // "Add Sequence To Group" with the proposed alias; none on Cancel.
  virtual std::optional<Member> AskMember(const std::string& initialAlias) = 0;
  // Tessaro's executable chosen by the user; empty when cancelled.
  virtual std::filesystem::path LocateTessaro() { return {}; }
};
void SetGroupQuestions(GroupQuestions* questions);
GroupQuestions* TheGroupQuestions();

// The sequence number followed by the recorder name (as rLogger::RecorderString).
std::string RecorderFileBaseName(uint32_t sequence, TLoggerType type, uint16_t serial);

// Finds the member of a sequence (its recorder INI names the group; the open group when it
// names none) and calls `apply` with it; true when it was found. A group loaded for this is
// written by the file listener only and freed afterwards. A named group whose file is
// missing, or whose name would leave the Groups folder, holds nothing. A sequence no group
// can keep throws GroupSequenceRangeError when there is a group to look in.
bool ApplyToGroupMember(uint32_t sequence, uint16_t serial, TLoggerType type,
                        const std::function<void(rLogger&)>& apply);

// The member of the open group for the sequence; a sequence not yet in it is added after
// the user gave its alias. None without an open group or when the user cancelled.
pLogger AddSequenceToGroup(uint8_t reconvert, uint8_t sequence, uint16_t serial, TLoggerType type);

// The callbacks of a start, a retrieval and a conversion.
void CopyMddToGroupMember(rLogger& member, const std::string& mddFileBase);
void CopyDabToGroupMember(rLogger& member, const std::filesystem::path& dataFileName);
void CopyDatToGroupMember(rLogger& member, const std::filesystem::path& dataFileName);
// The files a reconversion made from its data file (`extensions`, such as ".TSD"), each that
// exists, beside the member's data file; earlier copies are replaced.
void CopyDerivedFilesToGroupMember(rLogger& member, const std::filesystem::path& dataFileName,
                                   std::span<const std::string_view> extensions);

}  // namespace velmora
