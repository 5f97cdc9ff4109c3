// Opening a QBX Vessa from its RID file: the memory its reports tell is the one of that
// recorder's firmware, whatever the program met before.
#include <gtest/gtest.h>

#include <QAction>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/global_variables.h"
#include "core/model_table.h"
#include "link/connect_fixture.h"
#include "main_window_fixture.h"
#include "read_file.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// The model's table row: 21738 measurements in 65214 bytes; a Vessa whose firmware is below 9
// (no encoded settings) and below the newer memory layout (16) holds 10816 in 32448.
const std::string kOldVessaMemory = "\tMemory capacity (Meas/Byte): 10816 / 32448\r\n";
const std::string kVessaMemory = "\tMemory capacity (Meas/Byte): 21738 / 65214\r\n";

class OpenedRecorderCapacityTest : public ::testing::Test, protected test::ConnectingMainWindow {
 protected:
  void SetUp() override { SetUpWindow(Asked::Text); }
  void TearDown() override { TearDownWindow(); }

  // The RID file of a Vessa with `firmware`, in a folder without its .RIT.
  fs::path WriteVessaRid(uint8_t firmware, uint16_t serial) {
    const test::RecorderSetup r{.type = QBXVessaNr, .firmware = firmware, .serial = serial, .pssm = 2};
    RegisterImage rid = test::RidFor(r);
    rid[2] = gTypeCodesNew[QBXVessaNr];  // as a RID file of this model holds it
    test::SealSettings(rid, r);
    const auto folder = dir / ("opened" + std::to_string(serial));
    fs::create_directories(folder);
    const auto file = folder / ("M" + std::to_string(serial) + ".RID");
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(rid.registers().data()), std::streamsize(rid.registers().size()));
    return file;
  }

  // File > Browse for the RID; the missing .RIT is made (the question is answered OK).
  std::string OpenedRit(const fs::path& rid) {
    BrowseRecorderFile(rid);
    return test::ReadAll(fs::path(rid).replace_extension(".RIT"));
  }
};

TEST_F(OpenedRecorderCapacityTest, AnOldVessaOpenedFromItsRidTellsTheMemoryOfItsFirmware) {
  window->TakeChosenRecorderType(QBXVessaNr);  // File > New Recorder Type
  const std::string rit = OpenedRit(WriteVessaRid(8, 998));
  EXPECT_NE(rit.find(kOldVessaMemory), std::string::npos) << rit;
}

TEST_F(OpenedRecorderCapacityTest, AVessaOpenedAfterConnectingAnOldOneTellsItsOwnMemory) {
  const test::RecorderSetup old{.type = QBXVessaNr, .firmware = 8, .serial = 1234, .pssm = 2};
  StartRecorder(old, test::RidFor(old), test::RamFor(old));
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected) << Said();
  const std::string connected =
      test::ReadAll(fs::path(window->mainForm()->RecorderFileName).replace_extension(".RIT"));
  ASSERT_NE(connected.find(kOldVessaMemory), std::string::npos) << connected;
  window->action(MenuId::RecorderDisconnect)->trigger();
  ASSERT_FALSE(ProgramSession().gConnected);

  const std::string rit = OpenedRit(WriteVessaRid(12, 999));
  EXPECT_NE(rit.find(kVessaMemory), std::string::npos) << rit;
}

}  // namespace
}  // namespace velmora
