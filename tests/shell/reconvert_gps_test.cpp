// The GPS recorder converted again by File > Reconvert Data, offscreen: an earlier retrieval left
// the raw data and the measurement file beside them; the next connection reads that file, and the
// user's reconversion takes the intervals of the measurement file.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QRadioButton>
#include <QPushButton>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "calibration/ui/conversion_view_forms.h"
#include "calibration/ui/reconversion_form.h"
#include "core/current_logger.h"
#include "core/global_variables.h"
#include "gps_recorder_image.h"
#include "main_window_fixture.h"
#include "modal_answer.h"
#include "qt_app.h"
#include "shell/ui/main_window.h"

namespace velmora {
namespace {

using test::WhenShown;

namespace fs = std::filesystem;

RegisterImage ProgrammedImage(const test::RecorderSetup& r) { return test::GpsProgrammedImage(r); }
std::vector<int> Td(int t, int p) { return test::GpsTd(t, p); }
std::vector<int> RawData() { return test::GpsRawData(); }

class ReconvertGpsTest : public ::testing::Test, protected test::ConnectingMainWindow {
 protected:
  // This edition lists no GPS recorder: the program is started as an edition that lists it.
  void SetUp() override { SetUpWindow(Asked::Text, {QBXGPSNr}); }
  void TearDown() override { TearDownWindow(); }

  // The rows of a file after its heading line, without their dates and times.
  static std::vector<std::string> RowsWithoutTimes(const fs::path& path) {
    static const std::regex stamp(R"(\d\d\.\d\d\.\d{2,4} \d\d:\d\d:\d\d)");
    static const std::regex blankStamp(R"(\t {17}\t)");
    std::vector<std::string> rows;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      rows.push_back(std::regex_replace(std::regex_replace(line, stamp, ""), blankStamp, "\t\t"));
    }
    return rows;
  }
};

TEST_F(ReconvertGpsTest, TheRetrievedDataAreConvertedByTheMeasurementFilesPlan) {
  const test::RecorderSetup r{.type = QBXGPSNr, .firmware = 14, .serial = 1234, .pssm = 2};
  const RegisterImage image = ProgrammedImage(r);
  StartRecorder(r, image, std::vector<uint8_t>(gTypeTable[r.type].MaxRam, 0));
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected) << ::testing::PrintToString(asked) << Said();

  // What the earlier retrieval left in the recorder's folder: the raw data and the measurement
  // file of the recorder's registers. The program reads them at the next connection.
  fs::create_directories(SequenceFile(".DAD").parent_path());
  {
    std::ofstream dad(SequenceFile(".DAD"), std::ios::binary);
    for (int value : RawData()) dad << value << "\r\n";
    std::ofstream mid(SequenceFile(".MID"), std::ios::binary);
    const auto registers = image.registers().first(CurrentLogger().GetMaxIndSize());
    mid.write(reinterpret_cast<const char*>(registers.data()), std::streamsize(registers.size()));
  }
  window->action(MenuId::RecorderDisconnect)->trigger();
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected) << Said();

  // Edit > Reconvert Definitions > Data Definition: the intervals of the measurement file.
  WhenShown<TDRForm>([](TDRForm& form) {
    form.URIbtn->click();
    form.OKBtn->click();
  });
  window->action(MenuId::EditDataDefinition)->trigger();
  window->action(MenuId::FileReconvertCurrent)->trigger();

  // Counts: 80 and 1000, then 88 + 8n and 1000 + 37n.
  EXPECT_EQ(Values(SequenceFile(".DAB")), (std::vector<std::string>{"80\t1000", "88\t1037", "96\t1074", "104\t1111"}))
      << Said();
  // 0.25·80 = 20 °C and 0.25·104 = 26 °C (the data files' decimal comma and default decimals).
  const std::vector<std::string> dat = Values(SequenceFile(".DAT"));
  ASSERT_EQ(dat.size(), 4u) << Said();
  EXPECT_EQ(dat[0].substr(0, dat[0].find('\t')), "20,00");
  EXPECT_EQ(dat[3].substr(0, dat[3].find('\t')), "26,00");

  // The fix: latitude (0x95 >> 1)·128 + (0x41 >> 1) = 9504 of 16384 parts of 90° = 3132.422' from
  // the north, 52°12.422'; longitude (0x23 >> 1)·128 + (0x11 >> 1) = 2184 of 16384 parts of 180°
  // = 1439.648', 23°59.648' west. The measurement rows carry the pressure count corrected to
  // 10 °C and the correction: 1000 + 5 - 20/2 = 995 (-5); 1037 + 5 - 22/2 = 1031 (-6); 1067 (-7);
  // 1111 + 5 - 26/2 = 1103 (-8).
  EXPECT_EQ(RowsWithoutTimes(SequenceFile(".GPS")),
            (std::vector<std::string>{
                "1\t\t995\t-5",
                "    2\t    1\t\t 21\t 300\t  7\t 40\t149  65  35  17\t95 41 23 11\tN5212,422 W02359,648\t0",
                "     \t     \t\t  5",
                "2\t\t1031\t-6",
                "2\t\t1067\t-7",
                "    3\t    2\t\t  1",
                "3\t\t1103\t-8",
            }));
  // One high-gain fix, sound, no agreement; no low-gain fix.
  EXPECT_EQ(RowsWithoutTimes(SequenceFile(".POS")),
            (std::vector<std::string>{"    2\t    1\t\t 1\t 1\t 0\tN5212,422 W02359,648\t 0\t 0\t 0\t" +
                                      std::string(20, ' ')}));
}

// A recorder connected, with the raw data `raw` and the measurement file `mid` an earlier
// retrieval left beside its data file, read at the next connection.
class ReconvertGpsFilesTest : public ReconvertGpsTest {
 protected:
  static constexpr test::RecorderSetup kRecorder{.type = QBXGPSNr, .firmware = 14, .serial = 1234, .pssm = 2};

  void ConnectWithRetrieval(const std::vector<int>& raw, const RegisterImage& mid) {
    StartRecorder(kRecorder, ProgrammedImage(kRecorder), std::vector<uint8_t>(gTypeTable[kRecorder.type].MaxRam, 0));
    window->action(MenuId::RecorderConnect)->trigger();
    ASSERT_TRUE(ProgramSession().gConnected) << ::testing::PrintToString(asked) << Said();
    fs::create_directories(SequenceFile(".DAD").parent_path());
    WriteRaw(SequenceFile(".DAD"), raw);
    std::ofstream file(SequenceFile(".MID"), std::ios::binary);
    const auto registers = mid.registers().first(CurrentLogger().GetMaxIndSize());
    file.write(reinterpret_cast<const char*>(registers.data()), std::streamsize(registers.size()));
    file.close();
    window->action(MenuId::RecorderDisconnect)->trigger();
    window->action(MenuId::RecorderConnect)->trigger();
    ASSERT_TRUE(ProgramSession().gConnected) << Said();
  }

  static void WriteRaw(const fs::path& path, const std::vector<int>& raw) {
    std::ofstream dad(path, std::ios::binary);
    for (int value : raw) dad << value << "\r\n";
  }
};

// Constants the measurement file holds as not-a-number: one box, in the converter's own words,
// and no data file.
TEST_F(ReconvertGpsFilesTest, RejectedTemperatureConstantsAreToldOnceInTheConvertersWords) {
  RegisterImage mid = ProgrammedImage(kRecorder);
  for (int b = 0; b < 8; ++b) mid[std::size_t(200 + b)] = 0xFF;
  mid[208] = 0xFF, mid[209] = 0x7F;
  ConnectWithRetrieval(RawData(), mid);
  const std::size_t before = boxes->Presented().size();
  window->action(MenuId::FileReconvertCurrent)->trigger();
  const auto& presented = boxes->Presented();
  ASSERT_EQ(presented.size(), before + 1) << Said();
  EXPECT_EQ(presented.back().caption, "Conversion Error");
  EXPECT_EQ(presented.back().text, "The calibration constants in the MID file\rare erronous. Terminating conversion");
  EXPECT_FALSE(fs::exists(SequenceFile(".DAB")));
}

// File > Reconvert Data > Previous converts an earlier raw file of the measurement; its outputs
// are the data file's, the ones the window then shows.
TEST_F(ReconvertGpsFilesTest, APreviousRawFileIsConvertedIntoTheDataFilesOutputs) {
  ConnectWithRetrieval(Td(80, 1000), ProgrammedImage(kRecorder));
  const fs::path previous = SequenceFile(".DAD").parent_path() / ("1#" + SequenceFile(".DAD").filename().string());
  WriteRaw(previous, RawData());
  window->choosePrevious = [&](const std::string&, const std::string&) { return previous.string(); };
  QAction* action = window->findChild<QAction*>(QStringLiteral("Previous16"));
  ASSERT_NE(action, nullptr);
  action->trigger();
  EXPECT_EQ(Values(SequenceFile(".DAB")), (std::vector<std::string>{"80\t1000", "88\t1037", "96\t1074", "104\t1111"}))
      << Said();
  EXPECT_EQ(RowsWithoutTimes(SequenceFile(".GPS")).size(), 7u);
  for (const char* extension : {".DAB", ".DAT", ".GPS", ".POS"})
    EXPECT_FALSE(fs::exists(fs::path(previous).replace_extension(extension))) << extension;
}

// Raw data of two bytes hold no whole measurement: the out-of-range log still opens with its
// header, the totals follow the dash line.
TEST_F(ReconvertGpsFilesTest, RawDataWithoutAMeasurementLeaveAWholeOutOfRangeLog) {
  ConnectWithRetrieval({80, 232}, ProgrammedImage(kRecorder));
  window->action(MenuId::FileReconvertCurrent)->trigger();
  std::ifstream in(SequenceFile(".OOR"), std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  ASSERT_EQ(lines.size(), 20u) << Said();
  EXPECT_EQ(lines[0], "\tFilename               : " + SequenceFile(".OOR").string());
  EXPECT_EQ(lines[1].rfind("\tTime of Conversion     : ", 0), 0u) << lines[1];
  EXPECT_EQ(lines[7], "\tMeas.Nr. Time&Date       Type    Value    OOR   CORR.-Value");
  EXPECT_EQ(lines[8], "\t" + std::string(60, '-'));
  EXPECT_EQ(lines[9], "\tTemperature OORS");
  EXPECT_EQ(lines[15], "\tPressure OORS");
  EXPECT_EQ(lines[19], "\tUV-OORS corrected:  0");
}

// With the reconversion definition's limit temperature chosen, a temperature at or beyond the
// calibration range (-2..45 °C without range bins in the image) corrects the pressure as the
// limit and is counted. The raw data of RawData() with the temperatures 50, 40, 60 and 30 °C:
// the pressure counts corrected to 10 °C at half a count per °C are 1000 + 5 - 45/2 = 982.5
// (982, -18), 1037 + 5 - 40/2 = 1022 (-15), 1074 + 5 - 45/2 = 1056.5 (1056, -18) and
// 1111 + 5 - 30/2 = 1101 (-10); two limit temperatures used.
TEST_F(ReconvertGpsFilesTest, ThePressureCorrectionTakesTheLimitTemperatureAndCountsIt) {
  std::vector<int> raw = RawData();
  // The measurements lie at bytes 0, 13, 16 and 20 of the raw data.
  for (const auto& [at, count] : {std::pair{0, 200}, {13, 160}, {16, 240}, {20, 120}}) {
    raw[std::size_t(at)] = count & 0xFF;
    raw[std::size_t(at) + 2] = (raw[std::size_t(at) + 2] & 0xF0) | count >> 8;
  }
  ConnectWithRetrieval(raw, ProgrammedImage(kRecorder));
  WhenShown<TDRForm>([](TDRForm& form) {
    form.URIbtn->click();
    form.TOCR_box->SetItemIndex(1);
    form.OKBtn->click();
  });
  window->action(MenuId::EditDataDefinition)->trigger();
  window->action(MenuId::FileReconvertCurrent)->trigger();
  EXPECT_EQ(Values(SequenceFile(".DAB")),
            (std::vector<std::string>{"200\t1000", "160\t1037", "240\t1074", "120\t1111"}))
      << Said();
  std::vector<std::string> measurements;
  for (const std::string& row : RowsWithoutTimes(SequenceFile(".GPS")))
    if (row.find_first_not_of(' ') == 0 && row.find("\t\t") != std::string::npos) measurements.push_back(row);
  EXPECT_EQ(measurements,
            (std::vector<std::string>{"1\t\t982\t-18", "2\t\t1022\t-15", "2\t\t1056\t-18", "3\t\t1101\t-10"}));
  std::ifstream cit(SequenceFile(".CIT"), std::ios::binary);
  const std::string report{std::istreambuf_iterator<char>(cit), {}};
  EXPECT_NE(report.find("Number of Limit Temp. Corrections: 2"), std::string::npos) << report;
}

// Edit > GPS Definition after the connection, then File > Reconvert Data > Current: the fix of
// RawData() (position bytes 95 41 23 11) is written in the format and hemispheres the user chose,
// not in those of the measurement file (first fine format, north, west). In the global format
// the latitude is ((0x95 AND 0x7E) SHR 1)·128 + (0x41 SHR 1) = 1312 of 8192 parts of 5400' =
// 864.844' = 14°24.844', the longitude 17·128 + 8 = 2184 of 8192 parts of 10800' = 2879.297' =
// 47°59.297'; its hemispheres come from the fix (bit 7 of 0x95 set: north; of 0x23 clear: west)
// unless "Use Hemisphere definition in conversion" is checked. The first fine format always
// takes the chosen hemispheres: 52°12.422', 23°59.648'.
TEST_F(ReconvertGpsFilesTest, TheGpsDefinitionsChoicesReachTheReconversion) {
  const struct {
    int format;
    bool useHemispheres;
    const char* position;
  } cases[] = {
      {1, false, "S5212,422 E02359,648"},
      {0, true, "S1424,844 E04759,297"},
      {0, false, "N1424,844 W04759,297"},
  };
  ConnectWithRetrieval(RawData(), ProgrammedImage(kRecorder));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.position);
    WhenShown<TDefRGpsCForm>([&c](TDefRGpsCForm& form) {
      form.NS->SetItemIndex(0);  // south
      form.EW->SetItemIndex(1);  // east
      form.Tmode->SetItemIndex(c.format);
      form.UseNSEW->setChecked(c.useHemispheres);
      form.OKBtn->click();
    });
    window->action(MenuId::EditGpsDefinition)->trigger();
    window->action(MenuId::FileReconvertCurrent)->trigger();
    std::vector<std::string> fixes;
    for (const std::string& row : RowsWithoutTimes(SequenceFile(".GPS")))
      if (row.find("\t95 41 23 11\t") != std::string::npos) fixes.push_back(row);
    ASSERT_EQ(fixes.size(), 1u) << Said();
    EXPECT_EQ(fixes[0].substr(fixes[0].find("\t95 41 23 11\t") + 13), std::string(c.position) + "\t0");
  }
}

}  // namespace
}  // namespace velmora
