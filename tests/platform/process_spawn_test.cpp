/*
 * Runs real shell commands through RunProgram to check that arguments arrive untouched and that
 * exit codes and failed starts are told apart.
 */
#include "platform/process_spawn.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/temp_folder.h"

using namespace velmora::platform;
using velmora::testkit::ReadBytes;
using velmora::testkit::TempFolder;

TEST(ProcessSpawn, ArgumentsReachTheProgramUnchanged) {
  TempFolder dir;
  const std::string out = (dir / "args").string();
  const std::string tricky = "a b; touch \"" + (dir / "injected").string() + "\" $(id) `id` 'q'";
  // The second "sh" becomes $0, so the tricky text is $1 and the output path $2. Quoted, they are
  // not parsed again by this shell.
  const std::vector<std::string> argv = {"sh", "-c", "printf '%s' \"$1\" > \"$2\"", "sh", tricky, out};
  const auto result = RunProgram(argv);
  EXPECT_TRUE(result.started);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(ReadBytes(out), tricky);
  EXPECT_FALSE(std::filesystem::exists(dir / "injected"));
}

TEST(ProcessSpawn, ReportsExitCodesAndMissingPrograms) {
  const std::vector<std::string> failing = {"sh", "-c", "exit 3"};
  EXPECT_EQ(RunProgram(failing).exitCode, 3);
  const std::vector<std::string> missing = {"velmora-no-such-program"};
  // A program that cannot be found gives started as false and the errno value, not an exit code.
  const auto result = RunProgram(missing);
  EXPECT_FALSE(result.started);
  EXPECT_EQ(result.error, ENOENT);
}
