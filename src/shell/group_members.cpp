/*
 * Finds or adds the group member that stands for a recorder's sequence, and copies the sequence's
 * files to it. The way back from a recorder to its group is the name in the recorder INI, which
 * the INI listener writes. The MDD, DAB and DAT copies report through DoLoggerUpdate only after
 * the copying step, so an exception there leaves the change unreported.
 */
#include "shell/group_members.h"

#include "core/current_logger.h"
#include "core/event_log.h"
#include "core/message_box.h"
#include "core/utc.h"
#include "platform/ini_file.h"
#include "shell/file_copy.h"
#include "shell/group_listeners.h"

namespace velmora {

namespace fs = std::filesystem;

namespace {

// The window that asks the group questions, set once at start-up.
GroupQuestions* gGroupQuestions = nullptr;

fs::path WithExtension(fs::path file, const char* extension) { return file.replace_extension(extension); }

}  // namespace

void SetGroupQuestions(GroupQuestions* questions) { gGroupQuestions = questions; }
GroupQuestions* TheGroupQuestions() { return gGroupQuestions; }

std::string RecorderFileBaseName(uint32_t sequence, TLoggerType type, uint16_t serial) {
  return std::to_string(sequence) + TCurrentLogger::GetRecorderLetterAndSerial(type, serial);
}

bool ApplyToGroupMember(uint32_t sequence, uint16_t serial, TLoggerType type,
                        const std::function<void(rLogger&)>& apply) {
  const platform::IniFile ini(TCurrentLogger::RecIniFileName(type, serial));
  const std::string name = ini.ReadString(SequenceSection(sequence), "Group", "");

  TLoggerGroup* group = ActiveGroup();
  std::unique_ptr<TLoggerGroup> loaded;
  // An empty name or the active group's own name keeps the active group. With "A" active and "B"
  // recorded, B is loaded from its file for this call.
  if (!name.empty() && !(group && name == group->GetName())) {
    group = nullptr;
    // The name was read from a file and is about to become part of a path, so it is checked first.
    if (!IsValidGroupName(name)) {
      RegisterEvent("Group name refused in " + ini.FileName().string() + ": " + name);
      return false;
    }
    const fs::path file = GroupFilePath(name);
    std::error_code ec;
    if (!fs::exists(file, ec)) return false;
    // Only the file listener is passed along. `loaded` owns the group and ends with this function,
    // so `apply` must not keep the member's reference.
    loaded = TLoggerGroup::LoadFromFile(file, {FileGroupListener()});
    group = loaded.get();
  }
  if (!group) return false;
  const std::optional<uint8_t> groupSequence = GroupSequence(sequence);
  // Merely casting to 8 bits would turn sequence 260 into 4 and could find another measurement's
  // member.
  if (!groupSequence) throw GroupSequenceRangeError(sequence);
  rLogger* member = group->Contains(*groupSequence, serial, type);
  if (!member) return false;
  apply(*member);
  return true;
}

pLogger AddSequenceToGroup(uint8_t reconvert, uint8_t sequence, uint16_t serial, TLoggerType type) {
  TLoggerGroup* group = ActiveGroup();
  if (!group) return nullptr;
  // A sequence already in the group is returned without a question, and `reconvert` has no effect
  // on it.
  if (rLogger* member = group->Contains(sequence, serial, type)) return member;
  if (!gGroupQuestions) return nullptr;
  const auto answer = gGroupQuestions->AskMember(RecorderFileBaseName(sequence, type, serial));
  if (!answer) return nullptr;
  return group->AddLogger(answer->alias, answer->description, reconvert, sequence, serial, type);
}

void CopyMddToGroupMember(rLogger& member, const std::string& mddFileBase) {
  member.FStarted = Now();
  CopyFileStream(mddFileBase + ".MDD", member.MemberFile(".MDD"));
  member.FGroup->DoLoggerUpdate(member, LF_Started);
  member.FGroup->DoLoggerUpdate(member, LF_Mdd);
}

void CopyDabToGroupMember(rLogger& member, const fs::path& dataFileName) {
  member.FRetrieved = Now();
  CopyFileStream(WithExtension(dataFileName, ".DAB"), member.MemberFile(".DAB"));
  member.FGroup->DoLoggerUpdate(member, LF_Retrieved);
  member.FGroup->DoLoggerUpdate(member, LF_Dab);
}

void CopyDatToGroupMember(rLogger& member, const fs::path& dataFileName) {
  const fs::path target = member.MemberFile(".DAT");
  std::error_code ec;
  // The question comes only when a DAT file is already there; a No keeps that file, and LF_Dat is
  // reported all the same.
  const bool copy = !fs::exists(target, ec) ||
                    ShowMessageBox("Override previous DAT file?", "Use this conversion as this measurement DAT file",
                                   MB_YESNO | MB_ICONQUESTION | MB_SETFOREGROUND) == IDYES;
  if (copy) CopyFileStream(WithExtension(dataFileName, ".DAT"), target);
  member.FGroup->DoLoggerUpdate(member, LF_Dat);
}

void CopyDerivedFilesToGroupMember(rLogger& member, const fs::path& dataFileName,
                                   std::span<const std::string_view> extensions) {
  for (const std::string_view extension : extensions) {
    // replace_extension changes the path it is called on, so each round starts from a fresh copy.
    const fs::path source = fs::path(dataFileName).replace_extension(extension);
    std::error_code ec;
    if (fs::exists(source, ec)) CopyFileStream(source, member.MemberFile(extension));
  }
}

}  // namespace velmora
