// The memory a recorder holds, as the program counts it from its register images: at a
// connection that finds its data retrieved, and when it is opened from its RID file later. The
// activity recorder of the second generation keeps its memory pointer in other RAM registers
// than the other models; a full Wisk of firmware 14 tells its full memory by its status.
#include <gtest/gtest.h>

#include <QAction>

#include <cstdint>
#include <filesystem>
#include <string>

#include "core/global_variables.h"
#include "core/model_table.h"
#include "core/recorder_rules.h"
#include "link/connect_fixture.h"
#include "main_window_fixture.h"
#include "read_file.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

constexpr uint32_t kActivityBytes = 0x012345;

class OpenedRecorderMemoryTest : public ::testing::Test, protected test::ConnectingMainWindow {
 protected:
  // The activity recorders belong to another line's edition: the program starts listing them.
  void SetUp() override { SetUpWindow(Asked::Text, {QbxUlvoHrtActG2Nr}); }
  void TearDown() override { TearDownWindow(); }
};

// Recorder > Connect to a recorder whose data was retrieved before, then File > Browse for its
// RID in the next program run, its .RIT made anew: both count the bytes its memory holds.
TEST_F(OpenedRecorderMemoryTest, AnActivityRecorderCountsItsMemoryFromItsImages) {
  const test::RecorderSetup r{.type = QbxUlvoHrtActG2Nr, .firmware = 20, .serial = 4101, .pssm = 2};
  RegisterImage rid = test::RidFor(r);
  rid[2] = gTypeCodesNew[r.type];  // as a RID file of this model holds it
  test::SealSettings(rid, r);
  std::vector<uint8_t> ram = test::RamFor(r);
  // The recorder's pointer: RAM registers 44 (highest), 43 and 42.
  ram[44 - 1] = uint8_t(kActivityBytes >> 16);
  ram[43 - 1] = uint8_t(kActivityBytes >> 8);
  ram[42 - 1] = uint8_t(kActivityBytes);
  StartRecorder(r, rid, ram);
  window->mainForm()->typeIni.gAutoDataRetrieve = 1;
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected) << window->connectLines().join(QChar(10)).toStdString() << Said();
  ASSERT_TRUE(ProgramSession().gDataRetrieved);
  EXPECT_EQ(ProgramSession().gLastUplNrByte, int32_t(kActivityBytes));
  EXPECT_EQ(ProgramSession().gLastUplNrData, int64_t(kActivityBytes / window->session().gBytesPerMeasurement[r.type]));

  const fs::path ridFile = window->mainForm()->RecorderFileName;
  const fs::path rit = fs::path(ridFile).replace_extension(".RIT");
  ASSERT_TRUE(fs::remove(rit));
  TearDownWindow();  // the program ends; the next run works in the same folder
  SetUp();
  window->TakeChosenRecorderType(r.type);  // File > New Recorder Type
  BrowseRecorderFile(ridFile);             // "Make a new RIT file": OK
  EXPECT_EQ(ProgramSession().gLastUplNrByte, int32_t(kActivityBytes));
  EXPECT_EQ(ProgramSession().gConnectEstimate.Total_Byte, int32_t(kActivityBytes));
  const std::string text = test::ReadAll(rit);
  EXPECT_NE(text.find("Memory used Byte / (%)        : " + std::to_string(kActivityBytes) + "  /  "), std::string::npos)
      << text;
}

// A Wisk of firmware 14 whose memory is full (status 2) counts its second bank as full whatever
// its address registers hold: 130750 bytes, 43583 measurements of 3 bytes. Opened from its RID
// file in the next program run, the report made anew tells the full memory, not a corrupt address.
TEST_F(OpenedRecorderMemoryTest, AFullWiskCountsItsFullMemoryFromItsRidFile) {
  TearDownWindow();
  SetUpWindow(Asked::Text, {QBXWiskNr});
  const test::RecorderSetup r{.type = QBXWiskNr, .firmware = 14, .serial = 4102, .pssm = 2, .status = 2};
  std::vector<uint8_t> ram = test::RamFor(r);
  // The pointer of the full memory: bank 1, address 1.
  ram[48 - 1] = 1, ram[49 - 1] = 0, ram[50 - 1] = 1;
  StartRecorder(r, test::RidFor(r), ram);
  window->mainForm()->typeIni.gAutoDataRetrieve = 1;
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected) << window->connectLines().join(QChar(10)).toStdString() << Said();
  ASSERT_TRUE(ProgramSession().gType3Fw14);

  const fs::path ridFile = window->mainForm()->RecorderFileName;
  const fs::path rit = fs::path(ridFile).replace_extension(".RIT");
  ASSERT_TRUE(fs::remove(rit));
  TearDownWindow();  // the program ends; the next run works in the same folder
  SetUpWindow(Asked::Text, {QBXWiskNr});
  window->TakeChosenRecorderType(r.type);  // File > New Recorder Type
  BrowseRecorderFile(ridFile);             // "Make a new RIT file": OK
  EXPECT_EQ(ProgramSession().gLastUplNrByte, 130750);
  EXPECT_EQ(ProgramSession().gLastUplNrData, 43583);
  const std::string text = test::ReadAll(rit);
  EXPECT_NE(text.find("\tMemory used Byte / (%)        : 130750  /  100\r\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("Memory address was corrupt"), std::string::npos) << text;
}

}  // namespace
}  // namespace velmora
