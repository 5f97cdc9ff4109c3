// The GPS recorder converted again by File > Reconvert Data, offscreen: an earlier retrieval left
// the raw data and the measurement file beside them; the next connection reads that file, and the
// user's reconversion takes the intervals of the measurement file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QRadioButton>
#include <QPushButton>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "calibration/ui/reconversion_form.h"
#include "core/global_variables.h"
#include "link/connect_state.h"
#include "main_window_fixture.h"
#include "modal_answer.h"
#include "qt_app.h"
#include "shell/ui/main_window.h"

namespace velmora {
namespace {

using test::WhenShown;

namespace fs = std::filesystem;

// The recorder's registers as it was programmed and as the retrieval saved them: codes north,
// west, 52° and 4°, the positions in the first fine format; one interval type in every step of
// the sequence, GPS first and due at every measurement, every 2 minutes, ten measurements; the
// weakest sound signal 30. Calibration T = 0.25·count °C, P = 0.001·count bar, the pressure
// sensor's temperature reference 10 °C at half a count per °C.
RegisterImage ProgrammedImage(const test::RecorderSetup& r) {
  RegisterImage image = test::RidFor(r);
  const auto set = [&image](std::initializer_list<std::pair<int, int>> regs) {
    for (auto [reg, value] : regs) image[std::size_t(reg)] = uint8_t(value);
  };
  set({{25, 1}, {26, 0}, {27, 52}, {28, 4}, {29, 1}, {60, 30}});
  set({{66, 0x08}, {67, 0}, {68, 1}, {69, 2}, {70, 0}, {71, 10}, {72, 0}});
  for (int step = 1; step <= 14; ++step) set({{114 + step, 1}});
  test::PutConstants(image, 200, {0, 0.25L, 0, 0, 0, 0});
  test::PutConstants(image, 260, {0, 0.001L, 0, 0, 0, 0});
  test::PutConstants(image, 320, {40, 0.5L, 0, 0, 0, 0});
  test::SealSettings(image, r);
  return image;
}

// Temperature and pressure counts in three bytes: both low bytes, then the high nibbles.
std::vector<int> Td(int t, int p) { return {t & 0xFF, p & 0xFF, ((p >> 8) << 4) | (t >> 8)}; }

// The first measurement; the second: a high-gain fix (sound 40 and 7, position bytes 95 41 23
// 11, signal 300), status 5 and its two measurements; the third: no sound, one measurement.
std::vector<int> RawData() {
  std::vector<int> raw = Td(80, 1000);
  for (int b : {21, 40, 7, 0x95, 0x41, 0x23, 0x11, 1, 44, 5}) raw.push_back(b);
  for (const auto& td : {Td(88, 1037), Td(96, 1074)}) raw.insert(raw.end(), td.begin(), td.end());
  raw.push_back(1);
  const auto last = Td(104, 1111);
  raw.insert(raw.end(), last.begin(), last.end());
  return raw;
}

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
  ASSERT_TRUE(gConnected) << ::testing::PrintToString(asked) << Said();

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
  ASSERT_TRUE(gConnected) << Said();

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

}  // namespace
}  // namespace velmora
