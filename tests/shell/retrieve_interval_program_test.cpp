// Retrievals from the Recorder menu against the simulated recorder, offscreen, whose interval
// program shapes the records: a Tarvik TD with null steps and a burst slot (time stamps worked
// out from the clock and burst rules in tests/data/conversion/model27_null_step), and a QBX
// Vessa that stores secondary pressures or temperatures between its temperature-and-pressure
// records.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <utility>
#include <string>
#include <vector>

#include "core/global_variables.h"
#include "core/recorder_families.h"
#include "qt_app.h"
#include "retrieving_main_window.h"
#include "shell/ui/main_window.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

class RetrieveIntervalProgramTest : public ::testing::Test, protected test::RetrievingMainWindow {
 protected:
  void SetUp() override { SetUpWindow(Asked::Text); }
  void TearDown() override { TearDownWindow(); }

  void StartRecorder(const test::RecorderSetup& r, const RegisterImage& rid, std::vector<uint8_t> memory) {
    ConnectingMainWindow::StartRecorder(r, rid, RamWithUsedBytes(r.type, int64_t(memory.size())));
    FillRecorderMemory(r, std::move(memory));
  }

  // Slot `k` (1..7) of the measurement's interval program: `value` seconds (or minutes with
  // `minutes`), `count` measurements, `itcv` the slot's option bits (bursts among them).
  static void PutSlot(RegisterImage& rid, int k, int value, bool minutes, int count, uint8_t itcv) {
    const int r = 66 + 7 * (k - 1);
    rid[r] = uint8_t(itcv | (minutes ? 0x02 : 0x00));
    rid.setWordAt(r + 1, uint16_t(value));
    rid.setWordAt(r + 5, uint16_t(count));
  }

  // Measurement number and date-time of each row of a data file.
  static std::vector<std::string> NumbersAndTimes(const fs::path& path) {
    std::vector<std::string> rows;
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
      if (line.empty() || line[0] == '#') continue;
      if (line.back() == '\r') line.pop_back();
      rows.push_back(line.substr(0, line.find('\t', line.find('\t') + 1)));
    }
    return rows;
  }

  static std::vector<std::string> Lines(const fs::path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

// Firmware 13 knows null intervals: after the burst slot the twelve null steps are skipped and
// the sequence starts again with slot 1, so every time stamp follows the golden clock.
TEST_F(RetrieveIntervalProgramTest, ATarvikTdSkipsTheNullStepsOfItsSequence) {
  const test::RecorderSetup r{.type = TarvikTDNr, .firmware = 13, .serial = 271, .calibrated = true};
  RegisterImage rid = test::RidFor(r);
  PutSlot(rid, 1, 10, false, 3, 0x00);  // 10 s, three measurements
  PutSlot(rid, 2, 1, true, 2, 0x10);    // 1 min, two bursts of option 1
  for (int step = 1; step <= 14; ++step) rid[114 + step] = step == 1 ? 1 : step == 2 ? 2 : 0;
  std::vector<uint8_t> memory;
  for (int i = 0; i < 40; ++i) {
    const uint16_t t = uint16_t(20000 + 10 * i), p = uint16_t(5000 + 10 * i);
    memory.insert(memory.end(), {uint8_t(t & 0xFF), uint8_t(t >> 8), uint8_t(p & 0xFF), uint8_t(p >> 8)});
  }
  // The register image counts the memory's bytes too, low byte first.
  for (int i = 0; i < 4; ++i) rid[48 + i] = uint8_t(memory.size() >> (8 * i));
  test::SealSettings(rid, r);
  StartRecorder(r, rid, std::move(memory));
  ConnectAndRetrieve();

  const fs::path golden = fs::path(VELMORA_TEST_DATA) / "conversion" / "model27_null_step" / "expected.txt";
  EXPECT_EQ(NumbersAndTimes(SequenceFile(".DAT")), Lines(golden)) << Said();
}

// Temperature-depth recorders whose interval types store secondary measurements: a
// temperature-and-pressure record, then records of two secondary measurements of one channel,
// until the group of N measurements is complete. Worked out from the record layouts and the
// count of secondary measurements, by hand and by tests/data/conversion/secondary_records.py.
struct SecondaryCase {
  const char* name;
  TLoggerType type;
  uint8_t firmware;
  uint16_t serial;  // a recorder, and so a folder, of its own
  uint8_t itcv;     // on (0x08), secondary measurements on the second channel (0x10)
  uint8_t n;        // N: measurements of a group
  int count;        // measurements of each interval type; the sequence alternates types 1 and 2
  std::vector<std::pair<int, int>> records;  // the two 12-bit counts: byte 0 and low nibble, byte 1 and high nibble
  std::vector<std::pair<std::string, std::string>> rows;  // .DAB temperature and pressure ("": none)
};

const SecondaryCase kSecondaryCases[] = {
    // After the two secondary pressures the third measurement of the group is due.
    {"pressures",
     QBXVessaNr,
     20,
     602,
     0x18,
     3,
     1000,
     {{1000, 2000}, {2100, 2200}, {1010, 2300}, {2400, 2500}, {1020, 2600}, {2700, 2800}},
     {{"1000", "2000"}, {"", "2100"}, {"", "2200"}, {"1010", "2300"}, {"", "2400"}, {"", "2500"}, {"1020", "2600"},
      {"", "2700"}, {"", "2800"}}},
    // A record of two temperatures holds its first in byte 1 and the high nibble.
    {"temperatures",
     QBXVessaNr,
     20,
     603,
     0x08,
     3,
     1000,
     {{1000, 2000}, {1200, 1100}, {1010, 2300}, {1400, 1300}, {1020, 2600}, {1600, 1500}},
     {{"1000", "2000"}, {"1100", ""}, {"1200", ""}, {"1010", "2300"}, {"1300", ""}, {"1400", ""}, {"1020", "2600"},
      {"1500", ""}, {"1600", ""}}},
    // Firmware 7 of the QBX Ulvo counts a group across the change of interval type (every three
    // measurements): N = 4 gives a temperature-and-pressure record after every four pressures.
    {"group across interval types",
     QBXUlvoNr,
     7,
     604,
     0x18,
     4,
     3,
     {{1000, 2000}, {2100, 2200}, {2300, 2400}, {1010, 2500}, {2600, 2700}, {2800, 2900}, {1020, 3000}},
     {{"1000", "2000"}, {"", "2100"}, {"", "2200"}, {"", "2300"}, {"", "2400"}, {"1010", "2500"}, {"", "2600"},
      {"", "2700"}, {"", "2800"}, {"", "2900"}, {"1020", "3000"}}},
};

TEST_F(RetrieveIntervalProgramTest, SecondaryMeasurementsAlternateWithTemperatureAndPressureRecords) {
  for (const SecondaryCase& c : kSecondaryCases) {
    SCOPED_TRACE(c.name);
    TearDownWindow();
    SetUpWindow(Asked::Text);
    const test::RecorderSetup r{.type = c.type, .firmware = c.firmware, .serial = c.serial, .calibrated = true};
    RegisterImage rid = test::RidFor(r);
    // Interval types 1 and 2 alike: 1 min, N, `count` measurements.
    for (int reg : {66, 73}) {
      rid[reg] = c.itcv;
      rid[reg + 1] = 0, rid[reg + 2] = c.n, rid[reg + 3] = 1, rid[reg + 4] = 0;
      rid.setWordAt(reg + 5, uint16_t(c.count));
    }
    for (int step = 1; step <= 14; ++step) rid[114 + step] = uint8_t(step % 2 == 1 ? 1 : 2);
    test::SealSettings(rid, r);
    std::vector<uint8_t> memory;
    for (const auto& [a, b] : c.records)
      memory.insert(memory.end(), {uint8_t(a & 0xFF), uint8_t(b & 0xFF), uint8_t((a >> 8) | (b >> 8) << 4)});
    StartRecorder(r, rid, std::move(memory));
    ConnectAndRetrieve();

    std::vector<std::pair<std::string, std::string>> rows;
    for (const std::string& row : Values(SequenceFile(".DAB"))) {
      const std::size_t tab = row.find('\t');
      const auto cell = [](const std::string& v) {
        return v.find_first_of("0123456789") == std::string::npos ? std::string() : v;
      };
      rows.emplace_back(cell(row.substr(0, tab)), tab == std::string::npos ? "" : cell(row.substr(tab + 1)));
    }
    EXPECT_EQ(rows, c.rows) << Said();
  }
}

}  // namespace
}  // namespace velmora
