// The GPS recorder retrieved from the Recorder menu against the simulated recorder, offscreen:
// the fixes reach the position files in the receive code formats the connection read from the
// recorder, or in those the user chose in Edit > GPS Definition before retrieving.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "calibration/ui/conversion_view_forms.h"
#include "core/global_variables.h"
#include "gps_recorder_image.h"
#include "modal_answer.h"
#include "retrieving_main_window.h"
#include "shell/ui/main_window.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

class RetrieveGpsTest : public ::testing::Test, protected test::RetrievingMainWindow {
 protected:
  // This edition lists no GPS recorder: the program is started as an edition that lists it.
  void SetUp() override { SetUpWindow(Asked::Text, {QBXGPSNr}); }
  void TearDown() override { TearDownWindow(); }

  // The text after the fix's position bytes in each line of `path` that carries them.
  static std::vector<std::string> FixPositions(const fs::path& path) {
    const std::string bytes = "\t95 41 23 11\t";
    std::vector<std::string> positions;
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const std::size_t at = line.find(bytes);
      if (at != std::string::npos) positions.push_back(line.substr(at + bytes.size()));
    }
    return positions;
  }
};

// The fix of the raw data has the position bytes 95 41 23 11 (the data files' decimal comma).
// Global format: latitude ((0x95 AND 0x7E) SHR 1)·128 + (0x41 SHR 1) = 10·128 + 32 = 1312 of
// 8192 parts of 5400' = 864.844' = 14°24.844'; longitude ((0x23 AND 0x7E) SHR 1)·128 + (0x11 SHR
// 1) = 17·128 + 8 = 2184 of 8192 parts of 10800' = 2879.297' = 47°59.297'; hemispheres from the
// fix (bit 7 of 0x95 set: north; of 0x23 clear: west), or from the codes when "Use Hemisphere
// definition in conversion" is checked.
// Second fine format: latitude (0x95 SHR 1)·128 + (0x41 SHR 1) = 74·128 + 32 = 9504,
// 52·60 + 9504·600/16384 = 3468.047' = 57°48.047'; longitude 17·128 + 8 = 2184,
// 4·60 + 2184·600/16384 = 319.980' = 5°19.980'; hemispheres from the codes.
TEST_F(RetrieveGpsTest, TheFixesTakeTheReceiveCodesInForceAtTheRetrieval) {
  struct Chosen {
    int nsIndex, ewIndex, format;  // the dialog's items: 0 south / 1 north, 0 west / 1 east
    bool useHemispheres;
  };
  const struct {
    const char* name;
    uint16_t serial;  // a recorder, and so a folder, of its own
    test::GpsCodes codes;
    std::optional<Chosen> chosen;
    const char* position;
  } cases[] = {
      {"the recorder's second fine format, south and east", 1301, {0, 1, 52, 4, 2}, {}, "S5748,047 E00519,980"},
      {"the recorder's global format: the fix's hemispheres", 1302, {0, 1, 52, 4, 0}, {}, "N1424,844 W04759,297"},
      {"the user's global format with the chosen hemispheres", 1303, test::kNorthWestFps1, Chosen{0, 1, 0, true},
       "S1424,844 E04759,297"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDownWindow();
    SetUpWindow(Asked::Text, {QBXGPSNr});
    const test::RecorderSetup r{.type = QBXGPSNr, .firmware = 14, .serial = c.serial, .pssm = 2};
    std::vector<uint8_t> memory;
    for (int value : test::GpsRawData()) memory.push_back(uint8_t(value));
    ConnectingMainWindow::StartRecorder(r, test::GpsProgrammedImage(r, c.codes),
                                        RamWithUsedBytes(r.type, int64_t(memory.size())));
    FillRecorderMemory(r, std::move(memory));
    window->mainForm()->typeIni.gAutoDataRetrieve = 1;  // no retrieval at once
    window->mainForm()->typeIni.gAfterDRView = false;
    window->action(MenuId::RecorderConnect)->trigger();
    ASSERT_TRUE(ProgramSession().gConnected) << Told();
    if (c.chosen) {
      test::WhenShown<TDefRGpsCForm>([&c](TDefRGpsCForm& form) {
        form.NS->SetItemIndex(c.chosen->nsIndex);
        form.EW->SetItemIndex(c.chosen->ewIndex);
        form.Tmode->SetItemIndex(c.chosen->format);
        form.UseNSEW->setChecked(c.chosen->useHemispheres);
        form.OKBtn->click();
      });
      window->action(MenuId::EditGpsDefinition)->trigger();
    }
    asked.clear();
    window->action(MenuId::RecorderRetrieve)->trigger();
    ASSERT_TRUE(ProgramSession().gDataRetrieved) << Told();

    EXPECT_EQ(Values(SequenceFile(".DAB")), (std::vector<std::string>{"80\t1000", "88\t1037", "96\t1074", "104\t1111"}))
        << Told();
    const std::vector<std::string> gps = FixPositions(SequenceFile(".GPS"));
    ASSERT_EQ(gps.size(), 1u) << Told();
    EXPECT_EQ(gps[0], std::string(c.position) + "\t0");
  }
}

// A recorder whose registers hold its calibration ranges (temperature counts 90..4000, pressure
// counts 100..4000): the retrieval tests the raw counts against the register values. The
// temperature counts 80 and 88 of measurements 1 and 2 lie below 90 and are counted (a retrieval
// only counts); the report lists the register limits and names the two channels it sums up.
TEST_F(RetrieveGpsTest, TheRetrievalTestsTheRecordersCalibrationRangesAndReportsThem) {
  // Firmware 15: the ranges of a recorder of any calibration number are trusted.
  const test::RecorderSetup r{.type = QBXGPSNr, .firmware = 15, .serial = 1305, .pssm = 2};
  RegisterImage image = test::GpsProgrammedImage(r);
  PutPackedRange(image, gTypeTable[QBXGPSNr].TMMBVA, 90, 4000);
  PutPackedRange(image, gTypeTable[QBXGPSNr].PMMBVA, 100, 4000);
  test::SealSettings(image, r);
  std::vector<uint8_t> memory;
  for (int value : test::GpsRawData()) memory.push_back(uint8_t(value));
  ConnectingMainWindow::StartRecorder(r, image, RamWithUsedBytes(r.type, int64_t(memory.size())));
  FillRecorderMemory(r, std::move(memory));
  window->mainForm()->typeIni.gAutoDataRetrieve = 1;  // no retrieval at once
  window->mainForm()->typeIni.gAfterDRView = false;
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected) << Told();
  asked.clear();
  window->action(MenuId::RecorderRetrieve)->trigger();
  ASSERT_TRUE(ProgramSession().gDataRetrieved) << Told();

  // The violations of the log: measurement number, type, value, kind and no correction.
  std::vector<std::vector<std::string>> violations;
  {
    std::ifstream oor(SequenceFile(".OOR"), std::ios::binary);
    for (std::string line; std::getline(oor, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.find("\tDV-m") == std::string::npos && line.find("\tUV-m") == std::string::npos) continue;
      std::vector<std::string> f = Fields(line);
      ASSERT_EQ(f.size(), 7u) << line;
      violations.push_back({f[1], f[3], f[4], f[5], f[6]});
    }
  }
  EXPECT_EQ(violations, (std::vector<std::vector<std::string>>{{"1", "Temp", "80", "DV-min  ", ""},
                                                               {"2", "Temp", "88", "DV-min  ", ""}}));

  std::vector<std::string> report;
  {
    std::ifstream cit(SequenceFile(".CIT"), std::ios::binary);
    for (std::string line; std::getline(cit, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      report.push_back(line);
    }
  }
  const auto has = [&report](const std::string& line) {
    return std::find(report.begin(), report.end(), line) != report.end();
  };
  const auto after = [&report](const std::string& title) {
    const auto at = std::find(report.begin(), report.end(), title);
    return at == report.end() || at + 1 == report.end() ? std::string() : *(at + 1);
  };
  EXPECT_TRUE(has("\tRID: Temperature Calibration limits:   90 - 4000")) << ::testing::PrintToString(report);
  EXPECT_TRUE(has("\tRID: Pressure Calibration limits:  100 - 4000"));
  EXPECT_TRUE(has("\tDV OOR detection method: RID values"));
  EXPECT_EQ(after("\tTemperature OORS"), "\tDV-OORS detected :  2");
  // Each statistics row: the title padded to 20 characters, three blanks, the four measurements.
  const auto row = [&report](const std::string& title) {
    const std::string start = "\t" + title + std::string(20 - title.size(), ' ') + "   " + "      4   ";
    return std::count_if(report.begin(), report.end(),
                         [&start](const std::string& l) { return l.rfind(start, 0) == 0; });
  };
  EXPECT_EQ(row("Temperature(\xB0"
                "C)"),
            1);  // the degree sign is one character of the file
  EXPECT_EQ(row("Temp-bin"), 1);
  EXPECT_EQ(row("Press-bin"), 1);
}

}  // namespace
}  // namespace velmora
