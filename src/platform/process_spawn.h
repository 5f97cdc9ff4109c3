#pragma once
#include <span>
#include <string>

namespace velmora::platform {

struct ProgramResult {
  bool started = false;
  int error = 0;      // errno when the program could not be started
  int exitCode = -1;  // the program's exit status; -1 when it ended by a signal
};

// Runs a program found on PATH with the given arguments and waits for it. No shell is involved:
// every argument reaches the program exactly as given, whatever characters it holds.
ProgramResult RunProgram(std::span<const std::string> arguments);

}  // namespace velmora::platform
