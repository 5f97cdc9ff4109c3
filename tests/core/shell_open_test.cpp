/*
 * Runs ShellOpenFile with a scripted opener that fails for everything but a folder, then checks
 * the calls it received and the message shown.
 */
#include "core/shell_open.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/message_box.h"
#include "platform/temp_folder.h"

using namespace velmora;
using velmora::testkit::ReadBytes;
using velmora::testkit::TempFolder;
using velmora::testkit::WriteBytes;

TEST(ShellOpenFile, FailureIsExplainedAndTheFolderOpenedInstead) {
  TempFolder dir;
  const auto opener = dir / "opener";
  // Records each argument it gets; fails like xdg-open does for a missing file.
  WriteBytes(opener,
             "#!/bin/sh\nprintf '%s|' \"$@\" >> \"" + (dir / "calls").string() + "\"\n[ -d \"$1\" ] || exit 2\n");
  // Without the execute permission the script could not be started and would record no call.
  chmod(opener.c_str(), 0755);
  auto box = std::make_shared<HeadlessMessageBox>();
  SetMessageBoxService(box);

  // A shell would split this name at the blanks and the semicolon and expand $(file); the recorded
  // calls show that it arrives as one argument.
  const auto missing = dir / "no such; $(file).DAT";
  ShellOpenFile(missing, opener.string());
  EXPECT_EQ(ReadBytes(dir / "calls"), missing.string() + "|" + dir.path().string() + "|");
  ASSERT_EQ(box->Presented().size(), 1u);
  EXPECT_EQ(box->Presented()[0].text, "The specified file was not found.\r" + missing.string());
  // The service is program-wide, so it is taken back before another test can meet this box.
  SetMessageBoxService(nullptr);
}
