// Opening a recorder from its RID file: its calibration report prints the constants and
// ranges of that RID, whatever was loaded before.
#include <gtest/gtest.h>

#include <QAction>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/global_variables.h"
#include "core/model_table.h"
#include "link/connect_fixture.h"
#include "main_window_fixture.h"

namespace velmora {
namespace {

std::string FileText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class OpenedRecorderCalibrationTest : public ::testing::Test, protected test::ConnectingMainWindow {
 protected:
  void SetUp() override { SetUpWindow(Asked::Text); }
  void TearDown() override { TearDownWindow(); }

  // The RID file of a Vessa recorder whose temperature constants are 30 and -0.004 and
  // whose pressure constants are -2 and 0.004 (the bins as in the connect goldens).
  std::filesystem::path WriteOwnRid() {
    const test::RecorderSetup r{.type = QBXVessaNr, .firmware = 20, .serial = 999, .pssm = 2, .calibrated = true};
    RegisterImage rid = test::RidFor(r);
    test::PutConstants(rid, gTypeTable[QBXVessaNr].TCA, {30, -0.004L});
    test::PutConstants(rid, gTypeTable[QBXVessaNr].PCA, {-2, 0.004L});
    rid[2] = gTypeCodesNew[QBXVessaNr];  // as a RID file of this model holds it
    test::SealSettings(rid, r);
    const auto folder = dir / "opened";
    std::filesystem::create_directories(folder);
    const auto file = folder / "M999.RID";
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(rid.registers().data()), std::streamsize(rid.registers().size()));
    return file;
  }


  // Temperature range: f(3500) = 30 - 14 = 16 and f(500) = 30 - 2 = 28.
  static void ExpectOwnCalibration(const std::string& rci) {
    EXPECT_NE(rci.find("\tTemp.C0: 30\r\n\tTemp.C1: -0.004\r\n"), std::string::npos) << rci;
    EXPECT_NE(rci.find("\tPres.C0: -2\r\n\tPres.C1: 0.004\r\n"), std::string::npos) << rci;
    EXPECT_NE(rci.find("\t\tMin:\t3500       16 /"), std::string::npos) << rci;
    EXPECT_NE(rci.find("\t\tMax:\t 500       28 /"), std::string::npos) << rci;
  }
};

TEST_F(OpenedRecorderCalibrationTest, ARidOpenedBeforeAnyConnectionPrintsItsOwnCalibration) {
  window->TakeChosenRecorderType(QBXVessaNr);  // File > New Recorder Type
  const auto rid = WriteOwnRid();
  BrowseRecorderFile(rid);
  ExpectOwnCalibration(FileText(std::filesystem::path(rid).replace_extension(".RCI")));
}

TEST_F(OpenedRecorderCalibrationTest, ARidOpenedAfterConnectingAnotherRecorderPrintsItsOwnCalibration) {
  const test::RecorderSetup other{.type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 2, .calibrated = true};
  StartRecorder(other, test::RidFor(other), test::RamFor(other));
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected);
  const std::string connected = FileText(std::filesystem::path(window->mainForm()->RecorderFileName)
                                             .replace_extension(".RCI"));
  ASSERT_NE(connected.find("\tTemp.C0: 40\r\n"), std::string::npos) << connected;
  window->action(MenuId::RecorderDisconnect)->trigger();
  ASSERT_FALSE(ProgramSession().gConnected);

  const auto rid = WriteOwnRid();
  BrowseRecorderFile(rid);
  ExpectOwnCalibration(FileText(std::filesystem::path(rid).replace_extension(".RCI")));
}

}  // namespace
}  // namespace velmora
