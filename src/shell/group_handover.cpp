/*
 * Passes the path of a group or data file to a sibling program, and starts that program when it
 * cannot be reached. For most siblings the path goes over a connection, made again after a start;
 * Tessaro goes through OpenInTessaro, which gives the path as a start argument if the running
 * program does not take it. Executables are found through the "Directory" entry of the sibling's
 * own settings. The waiting times sit in one static record that SetHandoverTiming replaces for all
 * later calls.
 */
#include "shell/group_handover.h"

#include <algorithm>
#include <cctype>
#include <thread>

#include "platform/settings_store.h"
#include "platform/sibling_handover.h"
#include "shell/group_members.h"

namespace velmora {

namespace fs = std::filesystem;

namespace {

constexpr int kLooksAfterStart = 2;

HandoverTiming& Timing() {
  static HandoverTiming timing;
  return timing;
}

void WaitBeforeRetry() {
  if (Timing().waitBeforeRetry)
    Timing().waitBeforeRetry();
  else
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

std::string UpperName(std::string text) {
  // The unsigned char parameter is needed because toupper is undefined for the negative values a
  // plain char can hold.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
  return text;
}

// The group file as the sibling gets it: the group folder with ".GRP".
std::string GroupFileText(const TLoggerGroup& group) {
  fs::path file = group.GetDirectory();
  // Appends instead of replacing an extension, so a folder "Trial.2" gives "Trial.2.GRP" and keeps
  // its full name.
  file += ".GRP";
  return file.string();
}

}  // namespace

std::string SendGroupResultText(int code) {
  switch (code) {
    case kGroupSent: return "Group transfer OK";
    case kNoActiveGroup: return "No active group";
    case kApplicationPathInvalid: return "The application path is invalid";
    case kLaunchFailed: return "Failed to launch application";
    case kNoCommunication: return "Failed to establish communication\rwith the target application";
    case kNoResponse: return "Target application did not respond";
    default: return "Unknown error occured";
  }
}

void SetHandoverTiming(HandoverTiming timing) { Timing() = std::move(timing); }

fs::path SiblingExecutable(TApplicationType application) {
  const platform::SettingsStore settings(ApplicationName(application));
  return settings.ReadString(platform::SettingsStore::kRootSection, "Directory", "");
}

uint8_t SendGroupToApplication(const TLoggerGroup* group, TApplicationType application) {
  if (!group) return kNoActiveGroup;
  if (application == atTessaro) {
    OpenInTessaro(GroupFileText(*group), [] {
      GroupQuestions* questions = TheGroupQuestions();
      return questions ? questions->LocateTessaro() : fs::path();
    });
    // OpenInTessaro returns no result, so this code says only that the request was passed on, even
    // when the user located no Tessaro.
    return kGroupSent;
  }
  const std::string name(ApplicationName(application));
  UniqueFd connection = platform::ConnectToSibling(name);
  if (!connection) {
    // Only a file the user may run is started, never whatever else the setting names.
    const fs::path program = SiblingExecutable(application);
    if (!platform::IsExecutableFile(program)) return kApplicationPathInvalid;
    if (platform::StartDetached(program, {}) != 0) return kLaunchFailed;
    connection = platform::ConnectToSibling(name);
    // Together with the look just before, this makes up to three; with the default pause of 100 ms
    // the last comes after about 200 ms of waiting.
    for (int look = 0; !connection && look < kLooksAfterStart; ++look) {
      WaitBeforeRetry();
      connection = platform::ConnectToSibling(name);
    }
    if (!connection) return kNoCommunication;
  }
  const auto sent = platform::SendOverConnection(connection, platform::kHandoverFileTag, GroupFileText(*group),
                                                 Timing().answerTimeout);
  return sent == platform::HandoverResult::Delivered ? kGroupSent : kNoResponse;
}

bool IsValidTessaroExecutable(const fs::path& file) {
  const std::string name = UpperName(file.filename().string());
  return (name == "TESSARO" || name == "TESSARO.EXE") && platform::IsExecutableFile(file);
}

void RecordTessaroExecutable(const fs::path& file) {
  platform::SettingsStore settings(ApplicationName(atTessaro));
  settings.WriteString(platform::SettingsStore::kRootSection, "Directory", file.string());
}

void OpenInTessaro(const fs::path& file, const std::function<fs::path()>& locate) {
  fs::path program = SiblingExecutable(atTessaro);
  if (!IsValidTessaroExecutable(program)) {
    // Without a `locate`, or when it gives an empty path, the name check below fails and nothing
    // is recorded or started.
    program = locate ? locate() : fs::path();
    if (!IsValidTessaroExecutable(program)) return;
    RecordTessaroExecutable(program);
  }
  const std::string name(ApplicationName(atTessaro));
  if (platform::SendToSibling(name, platform::kHandoverFileTag, file.string(), Timing().answerTimeout) ==
      platform::HandoverResult::Delivered)
    return;
  const std::string argument = file.string();
  platform::StartDetached(program, {&argument, 1}, program.parent_path());
}

}  // namespace velmora
