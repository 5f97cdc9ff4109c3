/*
 * Starts a program with the caller's environment and blocks until it ends, reporting start and
 * wait errors in the result rather than throwing.
 */
#include "platform/process_spawn.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <vector>

extern char** environ;

namespace velmora::platform {

ProgramResult RunProgram(std::span<const std::string> arguments) {
  ProgramResult result;
  if (arguments.empty()) {
    result.error = EINVAL;
    return result;
  }
  std::vector<char*> argv;
  // The pointers borrow the caller's strings, which must stay unchanged until the spawn returns.
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int error = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
  if (error != 0) {
    result.error = error;
    return result;
  }
  result.started = true;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    // A signal can interrupt the wait while the child still runs, so EINTR waits again.
    if (errno != EINTR) {
      result.error = errno;
      return result;
    }
  }
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  return result;
}

}  // namespace velmora::platform
