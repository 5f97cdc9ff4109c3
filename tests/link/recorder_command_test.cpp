// Command scripts on the simulated recorder: the log a technician reads, the bytes the
// recorder gets, and the number of the line that failed.
#include "link/recorder_command.h"
#include "link/script_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <filesystem>
#include <fstream>

#include "link_fixture.h"
#include "sim/wait_until.h"
#include "sim/sim_models.h"
#include "platform/temp_folder.h"

namespace velmora::test {
namespace {

// The simulated recorder and the model selected in the link both come from this number, so the two
// sides agree on the line rate.
constexpr int kType = 33;

// Keeps the log in order of arrival. The text is copied, since a view is only sure to be valid
// during the call.
struct LogLines : IRecorderCommandListener {
  void AddLine(std::string_view text) override { lines.emplace_back(text); }
  std::vector<std::string> lines;
};

// Runs scripts against a simulated recorder on an open port. The order of the members matters:
// command is built from log and from scripts(), which uses folder, so both must be declared before
// it.
class RecorderCommandTest : public LinkTest {
 protected:
  RecorderCommandTest() : LinkTest(sim::SimModelFor(TLoggerType(kType))) {
    link.SelectModel(kType);  // the line rate of the recorder's model
    std::filesystem::create_directories(scripts());
    // Replaces the real pause by a note of its milliseconds, so a Delay costs no time and can
    // still be checked.
    command.sleep = [this](int ms) { slept.push_back(ms); };
  }
  void SetUp() override { Open(); }

  std::filesystem::path scripts() const { return folder / "Scripts"; }
  // Writes name.BM to the scripts folder, or to `where` when given, which lets a test plant a
  // script that File must not reach. Binary mode keeps the line ends as the test spells them.
  void Script(const std::string& name, const std::string& text, const std::filesystem::path& where = {}) {
    std::ofstream(where.empty() ? scripts() / (name + ".BM") : where / (name + ".BM"), std::ios::binary) << text;
  }
  // The recorder's bytes once `n` have come; the bound only keeps a broken build from hanging.
  std::vector<uint8_t> Received(std::size_t n) const {
    sim::WaitUntil([&] { return recorder.ReceivedBytes().size() >= n; });
    return recorder.ReceivedBytes();
  }
  // Waits until the program's port holds `n` bytes.
  void Pending(std::size_t n) {
    // A timeout fails the test but returns only from this helper, not from the test that called
    // it.
    ASSERT_TRUE(sim::WaitUntil([&] { return link.Form2.ComPort.inputCount() >= n; }));
  }
  bool Logged(const std::string& line) const {
    return std::find(log.lines.begin(), log.lines.end(), line) != log.lines.end();
  }

  velmora::testkit::TempFolder folder;
  LogLines log;
  TRecorderCommand command{link.Form2, log, scripts()};
  std::vector<int> slept;
};

TEST_F(RecorderCommandTest, WriteReadVerifyClearAndDelayTalkToTheRecorder) {
  recorder.Stream({9, 9, 9});  // left over from an earlier exchange
  // Clear logs how many bytes it dropped, so all three must have arrived before the script starts.
  Pending(3);
  // The recorder answers the 0 with 0 and 85, which Read 2 collects and Verify compares. The empty
  // line and the Delay add nothing to the log, and a result of 0 means that no line failed.
  EXPECT_EQ(command.ProcessText("Clear\r\nWrite 0\r\n\r\nRead 2\r\nVerify 0, 85\r\nDelay 25\r\n"), 0);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"Cleared buffer 3 bytes were in buffer", "Write (1/1), 0",
                                                 "Read (2/2), 0, 85", "Verify OK"}));
  EXPECT_EQ(recorder.ReceivedBytes(), (std::vector<uint8_t>{0}));
  EXPECT_EQ(slept, (std::vector<int>{25}));
}

TEST_F(RecorderCommandTest, ReadAndVerifyPassOnlyForExactlyTheBytesThatArrived) {
  recorder.Stream({85, 0, 1, 2});
  EXPECT_EQ(command.ProcessText("Read 4\nVerify 85, 0, 1, 2"), 0);
  recorder.Stream({85, 0, 1, 3});
  EXPECT_EQ(command.ProcessText("Read 4\nVerify 85, 0, 1, 2"), 2);
  EXPECT_EQ(log.lines.back(), "Command failed line 2");
  recorder.Stream({85, 0, 1, 2});
  EXPECT_EQ(command.ProcessText("Read 4\nVerify 85, 0, 1"), 2) << "a shorter list is no match";
}

// One script, the line number ProcessText must return, counted from 1, and the text that must
// stand last in the log.
struct FailingScript {
  const char* text;
  int line;
  const char* lastLog;
};

TEST_F(RecorderCommandTest, TheFailingLineIsReturnedAndLogged) {
  const FailingScript cases[] = {
      {"Write 1, 2, 300", 1, "Invalid byte list line 1"},
      {"Write 0\nwrite 0", 2, "Invalid command line 2"},
      {"Write", 1, "Invalid byte list line 1"},
      {"Write %1", 1, "Invalid byte list line 1"},  // no File line gives a first parameter
      {"Write 0\nRead 2\nVerify 0, 86", 3, "Command failed line 3"},
      {"\n\nWrite 0\r\nRead 2\rVerify 0,85\n Bogus 1", 6, "Invalid command line 6"},
      // No recorder sends more than the I/O buffer holds: nothing is read or allocated.
      {"Read 1048577", 1, "Invalid read count line 1"},
      {"Write 0\nRead 4000000000", 2, "Invalid read count line 2"},
      {"Read 9223372036854775807", 1, "Invalid read count line 1"},
  };
  for (const FailingScript& c : cases) {
    log.lines.clear();
    // A Write without a Read leaves its answer in the port, and the next case's Read would take it
    // for its own.
    link.Form2.ClearBuffer();
    recorder.ClearLog();
    EXPECT_EQ(command.ProcessText(c.text), c.line) << c.text;
    ASSERT_FALSE(log.lines.empty()) << c.text;
    EXPECT_EQ(log.lines.back(), c.lastLog) << c.text;
  }
  const std::vector<uint8_t> received = recorder.ReceivedBytes();
  EXPECT_EQ(std::count(received.begin(), received.end(), uint8_t(1)), 0) << "the bad list sent nothing";
}

TEST_F(RecorderCommandTest, AnInvalidByteSendsNothing) {
  // The list is checked as a whole before sending: 1 and 2 are valid bytes, yet the 300 holds them
  // back too.
  EXPECT_EQ(command.ProcessText("Write 1, 2, 300"), 1);
  EXPECT_TRUE(recorder.ReceivedBytes().empty());
}

TEST_F(RecorderCommandTest, ReadingShortReportsWhatCame) {
  // Only two bytes answer the 0, so Read 4 fails, but the log still shows 2 of 4 and the bytes
  // themselves.
  EXPECT_EQ(command.ProcessText("Write 0\nRead 4"), 2);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"Write (1/1), 0", "Read (2/4), 0, 85", "Command failed line 2"}));
}

TEST_F(RecorderCommandTest, FileRunsAScriptWithItsParameters) {
  Script("Test", "Write %1\r\nDelay %2\r\n");
  EXPECT_EQ(command.ProcessText("File Test, 7, 40"), 0);
  // No Read follows this Write, so the script may return before the recorder has noted the byte.
  EXPECT_EQ(Received(1), (std::vector<uint8_t>{7}));
  EXPECT_EQ(log.lines.front(), "File Test");
  EXPECT_TRUE(Logged("Write (1/1), 7"));
  EXPECT_EQ(slept, (std::vector<int>{40}));
}

TEST_F(RecorderCommandTest, CalledFilesPassParametersOnAndGetTheirsBack) {
  // Outer gets %1 = 0 and calls Inner with %1 = 0 and %2 = 85. Back in Outer, %1 must have its
  // value again for the last Write, so the recorder receives two zeros.
  Script("Outer", "File Inner, %1, 85\nWrite %1");
  Script("Inner", "Write %1\nRead 2\nVerify %1, %2");
  EXPECT_EQ(command.ProcessText("File Outer, 0"), 0);
  EXPECT_EQ(Received(2), (std::vector<uint8_t>{0, 0}));
}

TEST_F(RecorderCommandTest, AFailureInACalledFileNamesBothLines) {
  Script("Inner", "Write 0\nRead 2\nVerify 1");
  EXPECT_EQ(command.ProcessText("Clear\nFile Inner\nWrite 0"), 2);
  EXPECT_EQ(log.lines.back(), "Command failed line 2 file line 3");
  EXPECT_EQ(recorder.ReceivedBytes(), (std::vector<uint8_t>{0})) << "the script stops at the failing line";

  log.lines.clear();
  Script("First", "Bogus");
  EXPECT_EQ(command.ProcessText("File First"), 1);
  EXPECT_EQ(log.lines.back(), "Command failed line 1 file line 1");
}

TEST_F(RecorderCommandTest, FileStaysInTheScriptsFolder) {
  Script("Evil", "Write 0", folder.path());
  std::filesystem::create_directories(scripts() / "sub");
  Script("Nested", "Write 0", scripts() / "sub");
  // ../Evil and sub/Nested name scripts that exist, so the refusal is due to the name and not to a
  // missing file.
  for (const char* name : {"../Evil", "..", "sub/Nested", "/tmp/Evil", "sub\\Nested", "C:Evil", ""}) {
    log.lines.clear();
    EXPECT_EQ(command.ProcessText(std::string("File ") + name), 1) << name;
    EXPECT_EQ(log.lines.back(), "Invalid file name line 1") << name;
  }
  EXPECT_TRUE(recorder.ReceivedBytes().empty());
  EXPECT_EQ(ScriptFilePath(scripts(), "Test"), scripts() / "Test.BM");
}

TEST_F(RecorderCommandTest, AMissingFileFailsItsLine) {
  // A well-formed name without a file is a failed command, not an invalid file name.
  EXPECT_EQ(command.ProcessText("Clear\nFile Missing"), 2);
  EXPECT_EQ(log.lines.back(), "Command failed line 2");
  EXPECT_TRUE(Logged("Unable to open Missing.BM"));
}

TEST_F(RecorderCommandTest, AScriptThatCallsItselfEndsWithAFailure) {
  Script("Loop", "Write 0\nFile Loop");
  EXPECT_EQ(command.ProcessText("File Loop"), 1);
  EXPECT_TRUE(Logged("Scripts nested too deep line 2"));
  EXPECT_EQ(Received(kMaxScriptDepth - 1).size(), std::size_t(kMaxScriptDepth - 1));
}

TEST(ScriptLineTest, KeywordItemsAndParameters) {
  const ScriptLine line = ParseScriptLine("  Verify 1 , %2,3  ");
  EXPECT_EQ(line.keyword, "Verify");
  EXPECT_EQ(line.items, (std::vector<std::string>{"1", "%2", "3"}));
  // The script's name holds index 0, so %1 is 7 and %2 is x. One item that is no byte empties the
  // whole list.
  const std::vector<std::string> parameters{"Name", "7", "x"};
  EXPECT_EQ(ScriptByteList(line.items, parameters), std::vector<uint8_t>{}) << "parameter 2 is no byte";
  EXPECT_EQ(ScriptByteList({"%1", " 255", "0"}, parameters), (std::vector<uint8_t>{7, 255, 0}));
  EXPECT_EQ(ScriptByteList({"-1"}, parameters), std::vector<uint8_t>{});
  EXPECT_EQ(ScriptInteger({"%2"}, parameters), 0) << "not an integer counts as 0";
  EXPECT_EQ(ScriptInteger({"%1"}, parameters), 7);
  EXPECT_EQ(ScriptInteger({}, parameters), 0);
  // The lines are a, b, c, an empty one and d: CR LF counts as one line end, and the empty line is
  // kept so that line numbers stay right.
  EXPECT_EQ(SplitScriptLines("a\r\nb\rc\n\nd").size(), 5u);
}

}  // namespace
}  // namespace velmora::test
