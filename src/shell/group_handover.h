#pragma once
// Hand-over of a group file to a sibling application (Dulse, Tessaro) and the
// opening of a data or group file in Tessaro.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "core/application_type.h"
#include "shell/recorder_group.h"

namespace velmora {

enum SendGroupResult : uint8_t {
  kGroupSent = 0,
  kNoActiveGroup = 1,
  kApplicationPathInvalid = 2,
  kLaunchFailed = 3,
  kNoCommunication = 4,
  kNoResponse = 5,
};

// The text the group viewer shows for a result code.
std::string SendGroupResultText(int code);

// What the hand-over waits on; tests shorten it.
struct HandoverTiming {
  std::chrono::milliseconds answerTimeout{2000};
  // Between the looks for a sibling that was just started (two more after the first).
  std::function<void()> waitBeforeRetry;
};
void SetHandoverTiming(HandoverTiming timing);

// Hands the group's file to the application: Tessaro opens it (OpenInTessaro), any other
// sibling gets its path over its socket, started first from the path in its settings when
// it is not running. A result code; nothing changes on failure.
uint8_t SendGroupToApplication(const TLoggerGroup* group, TApplicationType application);

// The executable that a sibling recorded in its settings ("Directory").
std::filesystem::path SiblingExecutable(TApplicationType application);

// Opens a data or group file in Tessaro: a running Tessaro gets the path, else Tessaro is
// started with it. When no valid Tessaro is recorded, `locate` asks the user for it (the
// "Buy Tessaro" form) and the choice is recorded; nothing happens when it gives none.
void OpenInTessaro(const std::filesystem::path& file, const std::function<std::filesystem::path()>& locate);
// Tessaro's executable is valid when it exists as an executable file named Tessaro
// (any case, with or without ".exe").
bool IsValidTessaroExecutable(const std::filesystem::path& file);
void RecordTessaroExecutable(const std::filesystem::path& file);

}  // namespace velmora
