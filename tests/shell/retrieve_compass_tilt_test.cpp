// A QBX compass-tilt recorder retrieved from the Recorder menu against the simulated recorder,
// offscreen: its measurements of temperature and pressure alone reach the magnetic files as the
// combined ones do, without a heading line of their own.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/global_variables.h"
#include "modal_answer.h"
#include "retrieving_main_window.h"
#include "shell/ui/main_window.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

class RetrieveCompassTiltTest : public ::testing::Test, protected test::RetrievingMainWindow {
 protected:
  // The compass-tilt recorder is listed by the editions built for its line.
  void SetUp() override { SetUpWindow(Asked::Text, {QbxCompTiltNr}); }
  void TearDown() override { TearDownWindow(); }

  // The data lines of a text file: the measurement number, then its last `count` fields (those
  // after the date and time).
  struct Line {
    std::string number;
    std::vector<std::string> values;
  };
  static std::vector<Line> DataLines(const fs::path& path, std::size_t count) {
    std::vector<Line> lines;
    std::ifstream in(path, std::ios::binary);
    for (std::string text; std::getline(in, text);) {
      if (!text.empty() && text.back() == '\r') text.pop_back();
      if (text.empty() || text[0] == '#') continue;
      std::vector<std::string> fields = Fields(text);
      if (fields.size() < count + 2) continue;
      lines.push_back({fields[0], {fields.end() - std::ptrdiff_t(count), fields.end()}});
    }
    return lines;
  }
  static std::vector<std::string> Numbers(const std::vector<Line>& lines) {
    std::vector<std::string> numbers;
    for (const Line& line : lines) numbers.push_back(line.number);
    return numbers;
  }
};

// Temperature and pressure counts in three bytes: both low bytes, then the high nibbles.
void PutTp(std::vector<uint8_t>& memory, int t, int p) {
  memory.insert(memory.end(), {uint8_t(t & 0xFF), uint8_t(p & 0xFF), uint8_t((p >> 8) << 4 | t >> 8)});
}
void PutWords(std::vector<uint8_t>& memory, std::initializer_list<int> words) {
  for (int w : words) memory.insert(memory.end(), {uint8_t(w & 0xFF), uint8_t(w >> 8)});
}

// Interval type 1 in every step of the sequence: one minute, 1000 measurements, primary and
// secondary on with the secondaries on the first channel (temperature and pressure) and a cycle
// of N = 2. The first measurement is combined (nothing is selected before it); then the counter
// 0 gives 0 + 1 < 2, a secondary, which advances the counter to 1; 1 + 1 < 2 fails, so the third
// is combined again. Three measurements, so by hand:
//   1 combined: the temperature-and-pressure record, X Y Z, U V  -> .MNR, .MHN, .MAG
//   2 temperature and pressure only                             -> .MNR, .MHN (the last vector)
//   3 combined                                                  -> .MNR, .MHN, .MAG
// that is three .MNR and three .MHN lines (measurements 1, 2, 3) and two .MAG lines (1 and 3).
TEST_F(RetrieveCompassTiltTest, ATemperatureAndPressureOnlyMeasurementRepeatsTheVectorLinesWithoutAHeadingLine) {
  std::vector<uint8_t> memory;
  PutTp(memory, 1500, 1000);
  PutWords(memory, {2000, 2000, 2500, 2000, 2500});
  PutTp(memory, 1510, 1010);
  PutTp(memory, 1520, 1020);
  PutWords(memory, {2000, 2000, 2500, 2100, 2400});
  const test::RecorderSetup r{.type = QbxCompTiltNr, .firmware = 6, .serial = 151};
  StartRecorder(r, memory, [](RegisterImage& rid) {
    rid[66] = 0x08;  // primary/secondary on, the secondaries on the first channel
    rid[67] = 0, rid[68] = 2, rid[69] = 1, rid[70] = 0;
    rid.setWordAt(71, 1000);
    for (int step = 1; step <= 14; ++step) rid[114 + step] = 1;
  });
  ConnectAndRetrieve();

  const std::vector<std::string> dab = Values(SequenceFile(".DAB"));
  ASSERT_EQ(dab.size(), 3u) << Told();
  // Tr, Pr, X, Y, Z, U, V; the secondary Tr and Pr alone.
  EXPECT_TRUE(dab[0].starts_with("1500\t1000\t2000\t2000\t2500\t2000\t2500")) << dab[0];
  EXPECT_TRUE(dab[1].starts_with("1510\t1010\t")) << dab[1];
  EXPECT_TRUE(dab[2].starts_with("1520\t1020\t2000\t2000\t2500\t2100\t2400")) << dab[2];

  // .MNR: the vector, its raw length, three scaled axes, three counts; .MHN: the horizontal
  // vector and its two axes; .MAG: four field texts.
  const std::vector<Line> mnr = DataLines(SequenceFile(".MNR"), 8);
  const std::vector<Line> mhn = DataLines(SequenceFile(".MHN"), 3);
  const std::vector<Line> mag = DataLines(SequenceFile(".MAG"), 4);
  EXPECT_EQ(Numbers(mnr), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(Numbers(mhn), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(Numbers(mag), (std::vector<std::string>{"1", "3"}));
  // The secondary repeats the vector of the first measurement, not that of the third.
  if (mnr.size() == 3 && mhn.size() == 3) {
    EXPECT_EQ(mnr[1].values, mnr[0].values);
    EXPECT_EQ(mhn[1].values, mhn[0].values);
    EXPECT_NE(mnr[2].values, mnr[0].values);
  }
}

// One combined measurement worked out by hand. Accelerometer ranges 1000..3000 (the maximum
// first; midpoint 2000, gain 1/1000) and magnetometer ranges 19998..20002 (midpoint 20000,
// gain 1/2). X 2500, Y 2000, Z 2866 tilt the recorder by theta = atan2(-500, 866) = -30.0007 deg
// about X and not at all about Y; the Z angle is 60 deg. U 20002 and V 19998 give a = 1 and
// b = -1; without a W count the vertical component is c = sqrt(|1 - (a^2 + b^2)|) = 1, upwards
// as the Z angle is not below -15, so the raw W offset is c / (1/2) = 2 and D = sqrt(3).
// Tilt-corrected (on by default): H1 = a cos(theta) + c sin(theta) = 0.36601, H2 = b = -1; with
// c >= 0 the heading is -atan(H2 / H1) = 69.90 -> 70, compass point 90; the dip is
// acos(1.06488 / 1.73205) = 52.06 -> 52; the field texts are D, a, b, c times 52379.
TEST_F(RetrieveCompassTiltTest, ATiltedCompassTiltMeasurementIsWorkedOutByHand) {
  std::vector<uint8_t> memory;
  PutTp(memory, 1500, 1000);
  PutWords(memory, {2500, 2000, 2866, 20002, 19998});
  const test::RecorderSetup r{.type = QbxCompTiltNr, .firmware = 6, .serial = 152};
  StartRecorder(r, memory, [](RegisterImage& rid) {
    for (int axis = 0; axis < 3; ++axis) {
      rid.setWordAt(static_cast<std::size_t>(326 + 4 * axis), 3000);
      rid.setWordAt(static_cast<std::size_t>(328 + 4 * axis), 1000);
      rid.setWordAt(static_cast<std::size_t>(344 + 4 * axis), 19998);
      rid.setWordAt(static_cast<std::size_t>(346 + 4 * axis), 20002);
    }
  });
  ConnectAndRetrieve();

  // The heading and its compass point, then the inclination and field columns of the file.
  const std::vector<Line> dat = DataLines(SequenceFile(".DAT"), 4);
  ASSERT_EQ(dat.size(), 1u) << Told();
  EXPECT_EQ(std::vector<std::string>(dat[0].values.begin(), dat[0].values.begin() + 2),
            (std::vector<std::string>{"70", "90"}));
  const auto values = [](const std::vector<Line>& lines) {
    return lines.size() == 1 ? lines[0].values : std::vector<std::string>{};
  };
  // .MNR: D and a, b, c in thousandths, the raw length sqrt(12) = 3.46 and the offsets; .MHN: the
  // horizontal length, H1 and H2 in thousandths; .MAG: the field, then a, b, c, each times 52379.
  EXPECT_EQ(values(DataLines(SequenceFile(".MNR"), 8)),
            (std::vector<std::string>{"1732", "3", "1000", "-1000", "1000", "2", "-2", "2"}));
  EXPECT_EQ(values(DataLines(SequenceFile(".MHN"), 3)), (std::vector<std::string>{"1065", "366", "-1000"}));
  EXPECT_EQ(values(DataLines(SequenceFile(".MAG"), 4)),
            (std::vector<std::string>{"90723", "52379", "-52379", "52379"}));
}

}  // namespace
}  // namespace velmora
