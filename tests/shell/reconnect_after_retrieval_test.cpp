// A recorder of the later families connected again after Recorder > Retrieve: the program
// knows its data is retrieved and how much there was, against the simulated recorder, offscreen.
#include <gtest/gtest.h>

#include <QAction>

#include <cstdint>
#include <string>
#include <vector>

#include "core/global_variables.h"
#include "read_file.h"
#include "retrieving_main_window.h"
#include "shell/ui/main_window.h"

namespace velmora {
namespace {

struct ReconnectCase {
  TLoggerType type;
  uint8_t firmware;
};

const ReconnectCase kReconnectCases[] = {
    {TarvikTDNr, 13},
    {TarvikTiltNr, 20},
    {TarvikCompassNr, 20},
};

std::vector<uint8_t> ReconnectMemory(std::size_t n) {
  std::vector<uint8_t> m(n);
  for (std::size_t i = 0; i < n; ++i) m[i] = uint8_t((i * 7 + 3) & 0xFF);
  return m;
}

class ReconnectAfterRetrievalTest : public ::testing::Test, protected test::RetrievingMainWindow {
 protected:
  void SetUp() override { SetUpWindow(Asked::Text); }
  void TearDown() override { TearDownWindow(); }

  // Connect and retrieve the recorder of `c` holding `bytes`, then Recorder > Connect again.
  void RetrieveAndConnectAgain(const ReconnectCase& c, std::size_t bytes) {
    const test::RecorderSetup r{.type = c.type, .firmware = c.firmware, .serial = 331};
    StartRecorder(r, ReconnectMemory(bytes), [](RegisterImage&) {});
    ConnectAndRetrieve();
    ASSERT_EQ(recorder->Registers()[45 - 1], 2) << "the recorder keeps that its data is retrieved";
    asked.clear();
    window->action(MenuId::RecorderConnect)->trigger();  // "already on-line": OK connects again
    ASSERT_TRUE(ProgramSession().gConnected) << Told();
  }
};

// The second Recorder > Retrieve asks whether to read the retrieved data again, with the
// number of measurements the memory holds; it said there was nothing to retrieve.
TEST_F(ReconnectAfterRetrievalTest, RetrieveAgainTellsTheDataIsAlreadyRetrieved) {
  for (const ReconnectCase& c : kReconnectCases) {
    SCOPED_TRACE(int(c.type));
    TearDownWindow();
    SetUpWindow(Asked::Text);
    RetrieveAndConnectAgain(c, 1200);
    if (HasFailure()) return;
    EXPECT_TRUE(ProgramSession().gDataRetrieved);
    EXPECT_EQ(ProgramSession().gLastUplNrByte, 1200);
    const int64_t measurements = int64_t(1200 / window->session().gBytesPerMeasurement[c.type]);
    EXPECT_EQ(ProgramSession().gLastUplNrData, measurements);

    asked.clear();
    answer = IDCANCEL;  // the question is all this test needs
    window->action(MenuId::RecorderRetrieve)->trigger();
    ASSERT_FALSE(asked.empty()) << Told();
    EXPECT_EQ(asked.back().substr(0, asked.back().find('\r')), "Data is already retrieved") << Told();
  }
}

// The sequence's MID file gone (removed by hand), the connection takes the count it read from
// the recorder's memory, not the pointer the recorder's RID kept from its start.
TEST_F(ReconnectAfterRetrievalTest, WithoutTheSequencesImageTheCountIsTheMemorysOwn) {
  const test::RecorderSetup r{.type = TarvikTDNr, .firmware = 13, .serial = 333};
  StartRecorder(r, ReconnectMemory(1200), [](RegisterImage&) {});
  ConnectAndRetrieve();
  ASSERT_TRUE(std::filesystem::remove(SequenceFile(".MID")));
  asked.clear();
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected) << Told();
  EXPECT_EQ(ProgramSession().gLastUplNrByte, 1200);

  asked.clear();
  answer = IDCANCEL;
  window->action(MenuId::RecorderRetrieve)->trigger();
  ASSERT_FALSE(asked.empty()) << Told();
  EXPECT_EQ(asked.back().substr(0, asked.back().find('\r')), "Data is already retrieved") << Told();
}

// The measurement opened from File > Browse in the next program run: its image gives the bytes
// and measurements the retrieval read, and its reconversion reports them.
TEST_F(ReconnectAfterRetrievalTest, TheOpenedMeasurementCountsWhatItsRetrievalRead) {
  const test::RecorderSetup r{.type = TarvikTDNr, .firmware = 13, .serial = 332};
  // The recorder's image names its type, as a file opened later must.
  StartRecorder(r, ReconnectMemory(1200), [&](RegisterImage& image) { image[2] = gTypeCodesNew[r.type]; });
  ConnectAndRetrieve();
  const std::string rid = window->mainForm()->RecorderFileName;
  const std::string mid = window->mainForm()->DataFileName;
  TearDownWindow();  // the program ends; the next run works in the same folder
  SetUpWindow(Asked::Text);
  window->mainForm()->SelectRecorderType(r.type, false);

  BrowseRecorderFile(rid);
  window->chooseOpenFile = [&](const QString&, const QString&, const QString&, const QString&) { return mid; };
  window->action(MenuId::FileBrowseMid)->trigger();
  ASSERT_EQ(window->mainForm()->DataFileName, mid) << Told();
  EXPECT_EQ(ProgramSession().gLastUplNrByte, 1200);
  EXPECT_EQ(ProgramSession().gLastUplNrData, 300);  // 4 bytes a measurement

  window->action(MenuId::FileReconvertCurrent)->trigger();
  const std::filesystem::path cit = std::filesystem::path(mid).replace_extension(".CIT");
  EXPECT_TRUE(Contains(cit, "Number of measurements         : 300")) << test::ReadAll(cit);
}

// The recorder opened from its RID with File > Browse in the next program run: its estimate
// and its remade information report count the measurements its last connection found in its
// memory, not the pointer its RID kept from its start.
TEST_F(ReconnectAfterRetrievalTest, TheRecorderOpenedFromItsFileCountsWhatItsMemoryHeld) {
  for (const ReconnectCase& c : kReconnectCases) {
    SCOPED_TRACE(int(c.type));
    TearDownWindow();
    SetUpWindow(Asked::Text);
    const test::RecorderSetup r{.type = c.type, .firmware = c.firmware, .serial = 334};
    StartRecorder(r, ReconnectMemory(1200), [&](RegisterImage& image) { image[2] = gTypeCodesNew[r.type]; });
    ConnectAndRetrieve();
    if (HasFailure()) return;
    const std::string rid = window->mainForm()->RecorderFileName;
    const std::filesystem::path rit = std::filesystem::path(rid).replace_extension(".RIT");
    ASSERT_TRUE(std::filesystem::remove(rit));
    TearDownWindow();  // the program ends; the next run works in the same folder
    SetUpWindow(Asked::Text);
    window->mainForm()->SelectRecorderType(r.type, false);

    asked.clear();
    answer = IDOK;  // "Make a new RIT file"
    BrowseRecorderFile(rid);
    EXPECT_EQ(ProgramSession().gLastUplNrByte, 1200) << Told();
    EXPECT_EQ(ProgramSession().gLastUplNrData, int64_t(1200 / window->session().gBytesPerMeasurement[c.type]));
    EXPECT_EQ(ProgramSession().gConnectEstimate.Total_Byte, 1200);
    EXPECT_TRUE(Contains(rit, "Memory used Byte / (%)        : 1200  /  ")) << test::ReadAll(rit);
  }
}

}  // namespace
}  // namespace velmora
