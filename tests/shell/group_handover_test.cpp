// Hand-over of a group to a sibling application over its socket, with every result code.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <future>
#include <thread>

#include "platform/settings_store.h"
#include "platform/sibling_handover.h"
#include "platform/temp_folder.h"
#include "shell/group_handover.h"
#include "shell/recorder_group.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using testkit::ScopedEnv;
using testkit::TempFolder;

// Each test runs with the XDG runtime and configuration folders inside its own temporary folder,
// so its socket does not meet one of the user's session. The tests play Dulse in two ways: a
// TestReceiver listens on its socket, or RecordDulse names a program for the hand-over to start.
// The result code then tells how far the hand-over came.
class GroupHandoverTest : public ::testing::Test {
 protected:
  GroupHandoverTest()
      : runtime("XDG_RUNTIME_DIR", (dir / "run").c_str()), config("XDG_CONFIG_HOME", (dir / "config").c_str()) {}
  void SetUp() override {
    fs::create_directories(dir / "run");
    fs::permissions(dir / "run", fs::perms::owner_all);
    SetGroupsProgramDir(dir.path());
    group = TLoggerGroup::Create("Fjord", "", {}, atVelmora);
    // The callback runs between two looks for the sibling. It counts them, and through onRetry a
    // test can change the scene while the hand-over is still waiting.
    SetHandoverTiming({std::chrono::milliseconds(2000), [this] {
                         ++retries;
                         if (onRetry) onRetry();
                       }});
  }
  void TearDown() override {
    // The callback holds this fixture's address, so it has to be dropped before the fixture is
    // destroyed.
    SetHandoverTiming({});
    SetGroupsProgramDir({});
  }
  // Records a program as Dulse's in Dulse's settings file.
  fs::path RecordDulse(const std::string& name, const std::string& content, fs::perms perms) {
    const fs::path program = dir / name;
    // The temporary stream closes at the end of this statement, so the text is on disk and the
    // file no longer open for writing before anything tries to run it.
    std::ofstream(program) << content;
    fs::permissions(program, perms);
    platform::SettingsStore(ApplicationName(atDulse)).WriteString("General", "Directory", program.string());
    return program;
  }
  std::string GroupFileText() const { return (GroupsFolder() / "Fjord.GRP").string(); }

  // Declared before the two environment variables, because the constructor builds their values
  // from it and members are initialised in the order of declaration.
  TempFolder dir;
  ScopedEnv runtime, config;
  std::unique_ptr<TLoggerGroup> group;
  int retries = 0;
  std::function<void()> onRetry;
};

// A receiver on Dulse's socket that takes one message on its own thread.
struct TestReceiver {
  // The receiver exists before the thread is launched, so a send made right after construction
  // already finds the socket.
  explicit TestReceiver(bool take) : receiver(ApplicationName(atDulse)) {
    got = std::async(std::launch::async, [this, take] {
      return receiver.ReceiveOne(std::chrono::seconds(30), [take](const platform::HandoverMessage&) { return take; });
    });
  }
  platform::HandoverReceiver receiver;
  // Declared after the receiver, so it is destroyed first. The future of std::async waits for its
  // thread there, and the thread still uses the receiver.
  std::future<std::optional<platform::HandoverMessage>> got;
};

TEST_F(GroupHandoverTest, RunningSiblingGetsTheGroupPath) {
  TestReceiver dulse(true);
  struct stat s {};
  ASSERT_EQ(stat(dulse.receiver.path().c_str(), &s), 0);
  EXPECT_EQ(s.st_mode & 0777, 0600u);
  EXPECT_EQ(dulse.receiver.path().parent_path(), dir / "run");

  EXPECT_EQ(SendGroupToApplication(group.get(), atDulse), kGroupSent);
  const auto message = dulse.got.get();
  ASSERT_TRUE(message.has_value());
  EXPECT_EQ(message->tag, 51u);
  EXPECT_EQ(message->text, GroupFileText());
  EXPECT_EQ(SendGroupResultText(kGroupSent), "Group transfer OK");
}

TEST_F(GroupHandoverTest, NoGroupGivesOne) {
  EXPECT_EQ(SendGroupToApplication(nullptr, atDulse), kNoActiveGroup);
  EXPECT_EQ(SendGroupResultText(kNoActiveGroup), "No active group");
}

// Only an executable file is started: a missing path, a folder or a plain file give 2.
TEST_F(GroupHandoverTest, InvalidApplicationPathGivesTwo) {
  // No program has been recorded for Dulse yet, so there is no path to start.
  EXPECT_EQ(SendGroupToApplication(group.get(), atDulse), kApplicationPathInvalid);
  RecordDulse("notes.txt", "#!/bin/sh\nexit 0\n", fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(SendGroupToApplication(group.get(), atDulse), kApplicationPathInvalid);
  // A folder usually carries execute permission too, so the permission bits alone would not rule
  // it out.
  platform::SettingsStore(ApplicationName(atDulse)).WriteString("General", "Directory", dir.path().string());
  EXPECT_EQ(SendGroupToApplication(group.get(), atDulse), kApplicationPathInvalid);
  EXPECT_EQ(SendGroupResultText(kApplicationPathInvalid), "The application path is invalid");
}

TEST_F(GroupHandoverTest, ProgramThatCannotStartGivesThree) {
  // The file is executable and passes the path check, but the system cannot run it because its
  // interpreter does not exist. That separates code 3 from code 2.
  RecordDulse("Dulse", "#!/nonexistent/interpreter\n", fs::perms::owner_all);
  EXPECT_EQ(SendGroupToApplication(group.get(), atDulse), kLaunchFailed);
  EXPECT_EQ(SendGroupResultText(kLaunchFailed), "Failed to launch application");
}

TEST_F(GroupHandoverTest, StartedSiblingThatNeverListensGivesFour) {
  // The script starts properly and exits at once without opening a socket, so the looks after the
  // launch find nobody.
  RecordDulse("Dulse", "#!/bin/sh\nexit 0\n", fs::perms::owner_all);
  EXPECT_EQ(SendGroupToApplication(group.get(), atDulse), kNoCommunication);
  EXPECT_EQ(retries, 2);
  EXPECT_EQ(SendGroupResultText(kNoCommunication), "Failed to establish communication\rwith the target application");
}

TEST_F(GroupHandoverTest, StartedSiblingFoundOnALaterLookGetsThePath) {
  RecordDulse("Dulse", "#!/bin/sh\nexit 0\n", fs::perms::owner_all);
  std::unique_ptr<TestReceiver> dulse;
  onRetry = [&] {
    // The guard matters if a further retry comes: a second receiver of the same name would throw
    // inside the callback.
    if (!dulse) dulse = std::make_unique<TestReceiver>(true);
  };
  EXPECT_EQ(SendGroupToApplication(group.get(), atDulse), kGroupSent);
  EXPECT_EQ(retries, 1);
  EXPECT_EQ(dulse->got.get()->text, GroupFileText());
}

TEST_F(GroupHandoverTest, SiblingThatRefusesOrNeverAnswersGivesFive) {
  {
    // The block ends this receiver before the silent one below takes the same name.
    TestReceiver dulse(false);
    EXPECT_EQ(SendGroupToApplication(group.get(), atDulse), kNoResponse);
  }
  // A listener that never reads: the send ends at its time-out.
  SetHandoverTiming({std::chrono::milliseconds(50), {}});
  // The socket exists, so the sibling counts as found, but ReceiveOne is never called and no
  // answer can come. The 50 ms keep the wait short.
  platform::HandoverReceiver silent(ApplicationName(atDulse));
  EXPECT_EQ(SendGroupToApplication(group.get(), atDulse), kNoResponse);
  EXPECT_EQ(SendGroupResultText(kNoResponse), "Target application did not respond");
  EXPECT_EQ(SendGroupResultText(9), "Unknown error occured");
}

TEST_F(GroupHandoverTest, SecondReceiverOfTheSameNameIsRefused) {
  platform::HandoverReceiver first(ApplicationName(atDulse));
  // The first receiver must still be alive here, since it is what holds the name.
  EXPECT_THROW(platform::HandoverReceiver second(ApplicationName(atDulse)), std::system_error);
}

}  // namespace
}  // namespace velmora
