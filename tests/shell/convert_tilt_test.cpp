// The tilt and compass recorders converted by File > Reconvert Data against the simulated
// recorder, offscreen: the angles, the bursts and the magnetic files reach the files the user
// opens.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/global_variables.h"
#include "link/connect_state.h"
#include "link/retrieval_state.h"
#include "main_window_fixture.h"
#include "qt_app.h"
#include "shell/ui/main_window.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

class ConvertTiltTest : public ::testing::Test, protected test::ConnectingMainWindow {
 protected:
  void SetUp() override { SetUpWindow(Asked::Text); }
  void TearDown() override { TearDownWindow(); }

  // Connects the recorder `r` and reconverts the raw values `raw` as an earlier retrieval left
  // them; the message boxes shown, if any.
  std::string Reconvert(const test::RecorderSetup& r, std::initializer_list<int> raw) {
    RegisterImage rid = test::RidFor(r);
    const TRec& row = gTypeTable[r.type];
    SettingsCrcVariant v;
    v.recVersion = r.firmware;
    v.maxIndSize = row.MaxInd;
    StoreImageCrc(rid, SettingsImageCrc(rid, r.type, v), row.CRCA);
    std::vector<uint8_t> ram(gTypeTable[r.type].MaxRam, 0);
    ConnectingMainWindow::StartRecorder(r, rid, ram);
    window->mainForm()->typeIni.gAutoDataRetrieve = 1;
    window->action(MenuId::RecorderConnect)->trigger();
    if (!gConnected) return "not connected: " + ::testing::PrintToString(asked);
    fs::create_directories(SequenceFile(".DAD").parent_path());
    {
      std::ofstream dad(SequenceFile(".DAD"), std::ios::binary);
      for (int value : raw) dad << value << "\r\n";
    }
    boxes->Presented().clear();
    window->action(MenuId::FileReconvertCurrent)->trigger();
    std::string said;
    for (const auto& box : boxes->Presented()) said += box.caption + ": " + box.text + "\n";
    return said;
  }

  static std::vector<std::string> HeaderLines(const fs::path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
      if (line.empty() || line[0] != '#') break;
      if (line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
    return lines;
  }
};

// A Tarvik tilt: the first full record (temperature, pressure, Y, X, Z, low bytes first) and a
// single axes-only record of slot code 4 without bursts: the second row has no temperature and
// pressure, and both have their tilt rows.
TEST_F(ConvertTiltTest, ATarvikTiltReconversionConvertsFullAndAxesOnlyRecords) {
  const test::RecorderSetup r{.type = TarvikTiltNr, .firmware = 20, .serial = 350};
  const std::string said =
      Reconvert(r, {0x20, 0x4E, 0xDC, 0x05, 0xD0, 0x07, 0xD0, 0x07, 0xC4, 0x09, 0xD0, 0x07, 0xD0, 0x07, 0xC4, 0x09});
  const std::vector<std::string> dab = Values(SequenceFile(".DAB"));
  ASSERT_FALSE(dab.empty()) << said;
  EXPECT_EQ(dab.front(), "20000\t1500\t2000\t2000\t2500") << said;
  EXPECT_EQ(Values(SequenceFile(".TNR")).size(), dab.size());
  EXPECT_EQ(Values(SequenceFile(".ACC")).size(), dab.size());
  EXPECT_TRUE(fs::exists(SequenceFile(".A90")));
}

// A QBX tilt: a temperature-and-pressure record and an accelerometer record a measurement.
TEST_F(ConvertTiltTest, AQbxTiltReconversionConvertsItsAngles) {
  const test::RecorderSetup r{.type = QbxTiltNr, .firmware = 5, .serial = 140};
  const std::string said = Reconvert(r, {220, 232, 53, 208, 7, 208, 7, 196, 9, 230, 242, 53, 208, 7, 208, 7, 196, 9});
  EXPECT_EQ(Values(SequenceFile(".DAB")),
            (std::vector<std::string>{"1500\t1000\t2000\t2000\t2500", "1510\t1010\t2000\t2000\t2500"}))
      << said;
  EXPECT_EQ(Values(SequenceFile(".TNR")).size(), 2u);
  EXPECT_EQ(Values(SequenceFile(".ACT")).size(), 2u);
}

// A magnetic recorder of the newer layout writes its magnetic files with their headers; the
// offset files name the six channels they define.
TEST_F(ConvertTiltTest, AMagneticReconversionWritesTheMagneticFiles) {
  const test::RecorderSetup r{.type = QbxMagneticNr, .firmware = 8, .serial = 160};
  const std::string said = Reconvert(r, {220, 232, 53, 208, 7, 208, 7, 196, 9, 0x20, 0x4E, 0x20, 0x4E, 0x20, 0x4E});
  for (const char* extension : {".MNR", ".MHN", ".MAG"}) EXPECT_TRUE(fs::exists(SequenceFile(extension))) << said;
  EXPECT_EQ(Values(SequenceFile(".MNR")).size(), 1u) << said;
  for (const char* extension : {".BMD", ".BAD"}) {
    const std::vector<std::string> header = HeaderLines(SequenceFile(extension));
    ASSERT_GE(header.size(), 5u) << extension << "\n" << said;
    EXPECT_EQ(header[4], "#4\tChannels:\t6") << extension;
    EXPECT_EQ(header[3], "#3\tColumns:\t8") << extension;
  }
}

}  // namespace
}  // namespace velmora
