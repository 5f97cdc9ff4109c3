// Opening a QBX magnetic recorder from its RID file: the register layout its conversion reads
// follows that recorder's own firmware and serial, not the program's start or an earlier file.
#include <gtest/gtest.h>

#include <QAction>

#include <filesystem>
#include <fstream>

#include "core/current_logger_class.h"
#include "core/global_variables.h"
#include "core/model_table.h"
#include "core/recorder_session.h"
#include "link/connect_fixture.h"
#include "main_window_fixture.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

struct LayoutCase {
  uint8_t firmware;
  uint16_t serial;
  bool newLayout, layout2;
};

// Firmware 5 and later: both layouts; firmware 4 above serial 534: the first only; else neither.
constexpr LayoutCase kCases[] = {
    {8, 700, true, true}, {3, 701, false, false}, {4, 600, true, false},
    {5, 702, true, true}, {4, 534, false, false},
};

class OpenedRecorderLayoutTest : public ::testing::Test, protected test::ConnectingMainWindow {
 protected:
  void SetUp() override { SetUpWindow(Asked::Text); }
  void TearDown() override { TearDownWindow(); }

  fs::path WriteRid(const LayoutCase& c) {
    const test::RecorderSetup r{.type = QbxMagneticNr, .firmware = c.firmware, .serial = c.serial};
    RegisterImage rid = test::RidFor(r);
    rid[2] = gTypeCodesNew[QbxMagneticNr];  // as a RID file of this model holds it
    test::SealSettings(rid, r);
    const auto folder = dir / "opened";
    fs::create_directories(folder);
    const auto file = folder / (TCurrentLogger::GetRecorderLetterAndSerial(QbxMagneticNr, c.serial) + ".RID");
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(rid.registers().data()), std::streamsize(rid.registers().size()));
    return file;
  }

};

TEST_F(OpenedRecorderLayoutTest, EachOpenedMagneticRecorderTakesTheLayoutOfItsOwnFirmware) {
  window->TakeChosenRecorderType(QbxMagneticNr);  // File > New Recorder Type
  for (const LayoutCase& c : kCases) {
    SCOPED_TRACE(::testing::Message() << "firmware " << int(c.firmware) << " serial " << c.serial);
    BrowseRecorderFile(WriteRid(c));
    EXPECT_EQ(ProgramSession().gMagneticNewLayout, c.newLayout);
    EXPECT_EQ(ProgramSession().gMagneticLayout2, c.layout2);
  }
}

}  // namespace
}  // namespace velmora
