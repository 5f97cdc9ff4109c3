/*
 * Ties the start, retrieval and conversion of a recorder to its member in a recorder group. The
 * step before a start can hold the start back, and answers through its result and the refusal
 * text. The steps after an operation find the member by sequence, serial number and type and hand
 * it to the matching copy function. They share one wrapper that turns an exception into a message
 * box, so their callers get no result to check.
 */
#include "shell/group_steps.h"

#include <exception>
#include <string_view>
#include <vector>

#include "core/current_logger.h"
#include "core/message_box.h"
#include "shell/group_members.h"
#include "shell/recorder_group.h"

namespace velmora {

namespace {

// The operation itself is done by now: a group that cannot follow says why and the
// operation's own result stands.
void ShowingFailure(const std::function<void()>& work) {
  try {
    work();
  } catch (const std::exception& e) {
    ShowMessageBox("Group", e.what(), MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
  }
}

}  // namespace

bool GroupStartStep(const TCurrentLogger& recorder, uint32_t lastUplMeasNr, std::string& refusal) {
  const bool mustBeInGroup = recorder.MustBeStartedInAGroup();
  // The number wraps at the top: 41 gives 42, while 65535 gives 1, so 0 is never looked up.
  const uint32_t next = NextSequenceNumber(lastUplMeasNr);
  // A sequence no group can keep joins none; after the start the user is told so when a group is open.
  const std::optional<uint8_t> sequence = GroupSequence(next);
  if (!sequence) {
    // The error object is built only for its text and is not thrown. The refusal is filled only on
    // the paths that return false.
    if (mustBeInGroup) refusal = GroupSequenceRangeError(next).what();
    return !mustBeInGroup;
  }
  GroupQuestions* questions = TheGroupQuestions();
  // A declined new group needs no branch of its own: with no group open the next call yields no
  // member, which ends in the refusal below.
  if (!ActiveGroup() && mustBeInGroup && questions) questions->CreateNewGroup();
  const pLogger member = AddSequenceToGroup(0, *sequence, uint16_t(recorder.SerialNumber()), recorder.TypeNr());
  // A recorder that may run outside a group passes here without a member, so cancelling the alias
  // question does not stop its start.
  if (!member && mustBeInGroup) {
    refusal = recorder.LoggerTypeName() + " must be started in a group";
    return false;
  }
  return true;
}

void GroupAfterStart(TLoggerType type, uint16_t serial, uint32_t sequenceNumber, const std::string& mddFileBase) {
  ShowingFailure([&] {
    ApplyToGroupMember(sequenceNumber, serial, type,
                       [&](rLogger& member) { CopyMddToGroupMember(member, mddFileBase); });
  });
}

void GroupAfterRetrieval(TLoggerType type, uint16_t serial, uint32_t sequenceNumber,
                         const std::filesystem::path& dataFileName) {
  ShowingFailure([&] {
    ApplyToGroupMember(sequenceNumber, serial, type,
                       [&](rLogger& member) { CopyDabToGroupMember(member, dataFileName); });
  });
}

void GroupAfterConversion(int sequenceNumber, uint16_t serial, int type, const std::string& datFile) {
  // Both values arrive as plain ints and are checked before the casts: a sequence of -1 would
  // otherwise become 4294967295.
  if (sequenceNumber < 0 || !IsLoggerTypeOrdinal(type)) return;
  ShowingFailure([&] {
    ApplyToGroupMember(uint32_t(sequenceNumber), serial, TLoggerType(type),
                       [&](rLogger& member) { CopyDatToGroupMember(member, datFile); });
  });
}

void GroupAfterDerivedFiles(int sequenceNumber, uint16_t serial, int type, const std::filesystem::path& dataFile,
                            bool tsd, bool roc) {
  if (sequenceNumber < 0 || !IsLoggerTypeOrdinal(type) || !(tsd || roc)) return;
  // The views point at string literals, so they stay valid for as long as the copy needs them.
  std::vector<std::string_view> extensions;
  if (tsd) extensions.push_back(".TSD");
  if (roc) extensions.push_back(".ROC");
  ShowingFailure([&] {
    ApplyToGroupMember(uint32_t(sequenceNumber), serial, TLoggerType(type),
                       [&](rLogger& member) { CopyDerivedFilesToGroupMember(member, dataFile, extensions); });
  });
}

}  // namespace velmora
