/*
 * Runs the event log against real files in a temporary folder and compares the bytes it leaves
 * there. A shared setup with a fixed clock makes the time stamps predictable, except in the
 * threaded test, which takes the real clock and matches lines by pattern. Covered are the first
 * write, the takeover of an older log, a folder that cannot be made, parallel writers and the
 * debug list.
 */
#include "core/event_log.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <thread>
#include <vector>

#include "core/utc.h"
#include "platform/temp_folder.h"

using namespace velmora;
using velmora::testkit::ReadBytes;
using velmora::testkit::TempFolder;
using velmora::testkit::WriteBytes;

namespace {

// The initialiser goes by position, so the order must follow EventLog::Setup. The third entry is
// the old log's place, outside the "log" folder.
EventLog::Setup setupIn(const TempFolder& dir) {
  return EventLog::Setup{dir / "log", "Velmora.log", dir / "Velmora.log", FormatSettings::Invariant(),
                         [] { return EncodeDate(2024, 5, 6) + EncodeTime(7, 8, 9, 0); }};
}

}  // namespace

TEST(EventLog, FirstEventCreatesTheFolderAndOneLine) {
  TempFolder dir;
  EventLog log(setupIn(dir));
  EXPECT_TRUE(log.RegisterEvent("Start New Measurement Sequence"));
  // An empty text still produces a stamped line.
  EXPECT_TRUE(log.RegisterEvent(""));
  EXPECT_EQ(ReadBytes(dir / "log/Velmora.log"),
            "[2024-05-06 07:08:09]Start New Measurement Sequence\r\n[2024-05-06 07:08:09]\r\n");
}

TEST(EventLog, OldLogBesideTheProgramIsCarriedOver) {
  TempFolder dir;
  WriteBytes(dir / "Velmora.log", "[2020-01-01 00:00:00]old\r\n");
  EventLog log(setupIn(dir));
  // The degree sign goes in as two UTF-8 bytes, C2 B0, and is stored as the single byte B0.
  EXPECT_TRUE(log.RegisterEvent("new \xC2\xB0"));
  EXPECT_FALSE(std::filesystem::exists(dir / "Velmora.log"));
  EXPECT_EQ(ReadBytes(dir / "log/Velmora.log"), "[2020-01-01 00:00:00]old\r\n[2024-05-06 07:08:09]new \xB0\r\n");
}

TEST(EventLog, ItsOwnFileErrorsNeverBreakTheCaller) {
  TempFolder dir;
  // A plain file with the folder's name makes creating the folder fail.
  WriteBytes(dir / "log", "a file where the folder should be");
  EventLog log(setupIn(dir));
  // Starts as true so that the false below can only come from the call.
  bool result = true;
  EXPECT_NO_THROW(result = log.RegisterEvent("Failed to retrieve recorder data"));
  EXPECT_FALSE(result);
  EXPECT_NE(log.LastError().find("Velmora.log"), std::string::npos);
}

TEST(EventLog, ConcurrentAppendsKeepEveryLineWhole) {
  TempFolder dir;
  auto setup = setupIn(dir);
  setup.clock = Now;
  EventLog log(setup);
  constexpr int kThreads = 8, kLines = 200;
  const std::string padding(300, 'x');  // long lines make a torn write likely if there were one
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kLines; ++i)
        log.RegisterEvent("thread " + std::to_string(t) + " line " + std::to_string(i) + padding);
    });
  // Every writer must have finished before the file is read.
  for (auto& th : threads) th.join();

  std::istringstream content(ReadBytes(log.LogPath()));
  // The trailing \r is part of the pattern because getline removes just the \n. One digit is
  // enough for the thread number while kThreads stays at ten or below.
  const std::regex whole(R"(\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\]thread (\d) line (\d+)x{300}\r)");
  std::vector<std::vector<bool>> seen(kThreads, std::vector<bool>(kLines));
  std::string line;
  int count = 0;
  while (std::getline(content, line)) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(line, m, whole)) << line.substr(0, 80);
    seen[std::stoi(m[1])][std::stoi(m[2])] = true;
    ++count;
  }
  // The total of 1600 together with a mark for each thread and line pair rules out both lost and
  // doubled lines.
  EXPECT_EQ(count, kThreads * kLines);
  for (const auto& lines : seen)
    for (bool s : lines) EXPECT_TRUE(s);
}

TEST(EventLog, DebugListOnlyInProductionMode) {
  TempFolder dir;
  EventLog log(setupIn(dir));
  EXPECT_FALSE(log.DebugAssignFile("/data/x.DAT", "Conv.SetupDataFiles", "QBX1234"));
  EXPECT_FALSE(std::filesystem::exists(dir / "log/debug.xls"));
  log.SetProductionMode(true);
  EXPECT_TRUE(log.DebugAssignFile("/data/x.DAT", "Conv.SetupDataFiles", "QBX1234"));
  EXPECT_EQ(ReadBytes(dir / "log/debug.xls"), "[2024-05-06 07:08:09]\tConv.SetupDataFiles\t/data/x.DAT\tQBX1234\r\n");
}
