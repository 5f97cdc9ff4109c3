// The conversions of a QBX CTD retrieved from the Recorder menu and of a Tarvik Zell USB by
// File > Reconvert Data, against the simulated recorder, offscreen: the raw counts, the salinity
// and the conductivity bin file reach the data files the user opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <cctype>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "core/global_variables.h"
#include "core/model_table.h"
#include "core/recorder_families.h"
#include "link/connect_state.h"
#include "link/retrieval_state.h"
#include "main_window_fixture.h"
#include "qt_app.h"
#include "shell/ui/main_window.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

class RetrieveCtdTest : public ::testing::Test, protected test::ConnectingMainWindow {
 protected:
  void SetUp() override { SetUpWindow(Asked::Text); }
  void TearDown() override { TearDownWindow(); }

  // The recorder `r` holding `memory`, its calibration `calibrate` put into its register image.
  void StartRecorder(const test::RecorderSetup& r, std::vector<uint8_t> memory,
                     const std::function<void(RegisterImage&)>& calibrate) {
    RegisterImage rid = test::RidFor(r);
    calibrate(rid);
    test::SealSettings(rid, r);
    ConnectingMainWindow::StartRecorder(r, rid, RamWithUsedBytes(r.type, int64_t(memory.size())));
    FillRecorderMemory(r, std::move(memory));
  }

  static std::vector<uint8_t> RamWithUsedBytes(TLoggerType type, int64_t bytes) {
    std::vector<uint8_t> ram(gTypeTable[type].MaxRam + 1, 0);
    if (IsUsbLineModel(type)) {
      // The USB line counts its bytes in four registers, low byte first.
      for (int i = 0; i < 4; ++i) ram[48 + i] = uint8_t(bytes >> (8 * i));
    } else {
      const int64_t address = bytes + 1 + gTypeTable[type].MaxInd;  // bank 0 counts from the end of the registers
      ram[49] = uint8_t(address >> 8);
      ram[50] = uint8_t(address & 0xFF);
    }
    return {ram.begin() + 1, ram.end()};
  }

  void ConnectAndRetrieve() {
    window->mainForm()->typeIni.gAutoDataRetrieve = 1;  // no retrieval at once
    window->mainForm()->typeIni.gAfterDRView = false;
    window->action(MenuId::RecorderConnect)->trigger();
    ASSERT_TRUE(gConnected) << (asked.empty() ? std::string() : asked.back());
    asked.clear();
    window->action(MenuId::RecorderRetrieve)->trigger();
    std::string said;
    for (const std::string& a : asked) said += a + "\n";
    for (const auto& box : boxes->Presented()) said += box.caption + ": " + box.text + "\n";
    ASSERT_TRUE(gDataRetrieved) << said;
  }

  // Field `column` of a row of values, read with either decimal character.
  static double Number(const std::string& row, std::size_t column) {
    std::size_t from = 0;
    for (std::size_t i = 0; i < column; ++i) from = row.find('\t', from) + 1;
    std::string field = row.substr(from, row.find('\t', from) - from);
    std::replace(field.begin(), field.end(), ',', '.');
    return std::stod(field);
  }

  static void PutConstants(RegisterImage& rid, int reg, std::initializer_list<long double> values) {
    test::PutConstants(rid, reg, values);
  }

  // Two 12-bit bins in three registers from `reg`: Bin2's low byte, the high nibbles, Bin1's low byte.
  static void PutPackedRange(RegisterImage& rid, int reg, uint16_t bin1, uint16_t bin2) {
    rid[std::size_t(reg)] = uint8_t(bin2 & 0xFF);
    rid[std::size_t(reg + 1)] = uint8_t((bin1 >> 8) << 4 | (bin2 >> 8));
    rid[std::size_t(reg + 2)] = uint8_t(bin1 & 0xFF);
  }

  // Lines of a golden file of kind `kind`, each split at its tabs (without the kind).
  static std::vector<std::vector<std::string>> Golden(const fs::path& file, const std::string& kind) {
    std::vector<std::vector<std::string>> rows;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
      std::vector<std::string> fields;
      for (std::size_t from = 0;;) {
        const std::size_t tab = line.find('\t', from);
        fields.push_back(line.substr(from, tab - from));
        if (tab == std::string::npos) break;
        from = tab + 1;
      }
      if (fields.front() == kind) rows.emplace_back(fields.begin() + 1, fields.end());
    }
    return rows;
  }

  // The event lines of an .OOR file: measurement, type, value and code (date and time left out).
  static std::vector<std::vector<std::string>> OorEvents(const fs::path& file) {
    std::vector<std::vector<std::string>> rows;
    std::ifstream in(file, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      std::vector<std::string> f;
      for (std::size_t from = 0;;) {
        const std::size_t tab = line.find('\t', from);
        f.push_back(line.substr(from, tab - from));
        if (tab == std::string::npos) break;
        from = tab + 1;
      }
      if (f.size() >= 6 && !f[1].empty() && std::isdigit(static_cast<unsigned char>(f[1][0])))
        rows.push_back({f[1], f[3], f[4], f[5]});
    }
    return rows;
  }

  static bool Contains(const fs::path& file, const std::string& text) {
    std::ifstream in(file, std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return all.find(text) != std::string::npos;
  }

  // A QBX CTD whose register image keeps valid temperature, pressure and conductivity ranges
  // (conductivity 120..3980) and whose memory holds the golden case's frames, counts outside that
  // range among them (tests/data/retrieve/model5_oor_golden.py).
  void StartCtdWithRanges(const fs::path& golden) {
    const test::RecorderSetup r{.type = QBXCTDNr, .firmware = 8, .serial = 502};
    std::vector<uint8_t> memory;
    {
      std::istringstream bytes(Golden(golden, "DAD").at(0).at(0));
      for (int v; bytes >> v;) memory.push_back(uint8_t(v));
    }
    StartRecorder(r, memory, [](RegisterImage& rid) {
      PutConstants(rid, 140, {-5.0L, 0.01L, 0, 0, 0, 0});
      PutConstants(rid, 200, {0, 0.001L, 0, 0, 0, 0});
      PutConstants(rid, 260, {0, 0, 0, 0, 0, 0});
      PutConstants(rid, 320, {0, 0.02L, 0, 0, 0, 0});
      PutConstants(rid, 380, {2500, 0, 0, 0, 0, 0});
      PutPackedRange(rid, gTypeTable[QBXCTDNr].TMMBVA, 200, 3900);
      PutPackedRange(rid, gTypeTable[QBXCTDNr].PMMBVA, 100, 4000);
      PutPackedRange(rid, 446, 120, 3980);
    });
  }

  // The data file's temperature, pressure, salinity and conductivity against the golden rows.
  void ExpectGoldenRows(const fs::path& golden, const std::string& context) {
    const auto want = Golden(golden, "DAT");
    const std::vector<std::string> got = Values(SequenceFile(".DAT"));
    ASSERT_EQ(got.size(), want.size()) << context;
    for (std::size_t row = 0; row < want.size(); ++row)
      for (std::size_t column = 0; column < 4; ++column)
        EXPECT_NEAR(Number(got[row], column), std::stod(want[row][column + 1]), 0.0051)
            << context << ": row " << row << ", column " << column;
  }
};

// Two CTD frames (temperature and pressure twice, then both conductivities) as the golden case
// model5_ctd holds them, with its calibration.
TEST_F(RetrieveCtdTest, AQbxCtdRetrievalConvertsItsFramesWithSalinity) {
  const test::RecorderSetup r{.type = QBXCTDNr, .firmware = 8, .serial = 500};
  const fs::path golden = fs::path(VELMORA_TEST_DATA) / "conversion" / "model5_ctd";
  std::vector<uint8_t> memory;
  {
    std::ifstream dad(golden / "S500.DAD");
    for (int v; memory.size() < 18 && dad >> v;) memory.push_back(uint8_t(v));
  }
  StartRecorder(r, memory, [](RegisterImage& rid) {
    PutConstants(rid, 140, {-5.0L, 0.01L, 0, 0, 0, 0});
    PutConstants(rid, 200, {0, 0.001L, 0, 0, 0, 0});
    PutConstants(rid, 260, {0, 0, 0, 0, 0, 0});
    PutConstants(rid, 320, {0, 0.02L, 0, 0, 0, 0});
    PutConstants(rid, 380, {0, 0, 0, 0, 0, 0});
  });
  ConnectAndRetrieve();

  EXPECT_EQ(Values(SequenceFile(".DAB")),
            (std::vector<std::string>{"1500\t1000\t2000", "1510\t1100\t2010", "1600\t2000\t2200", "1620\t2100\t2250"}));
  // The golden case's temperature, salinity and conductivity: the same counts and calibration,
  // in the user's units and decimals (the depth, and with it the sound speed, follows the
  // user's sea-water choice).
  const std::vector<std::string> want = Values(golden / "S500.DAT"), got = Values(SequenceFile(".DAT"));
  ASSERT_GE(want.size(), 4u);
  ASSERT_EQ(got.size(), 4u);
  for (std::size_t row = 0; row < 4; ++row)
    for (std::size_t column : {0u, 2u, 3u})
      EXPECT_NEAR(Number(got[row], column), Number(want[row], column), 0.0051)
          << "row " << row << ", column " << column;
  EXPECT_EQ(Values(SequenceFile(".BCD")), (std::vector<std::string>{"2000\t0", "2010\t0", "2200\t0", "2250\t0"}));
}

// The conductivity counts outside the register image's range (63 and 53 below 120, 4022 above
// 3980) are tested against that range: DV lines with the count the test saw (the
// temperature-corrected one), conductivity and salinity from that rounded count.
TEST_F(RetrieveCtdTest, ConductivityCountsOutsideTheRecordersRangeAreTestedAgainstIt) {
  const fs::path golden = fs::path(VELMORA_TEST_DATA) / "retrieve" / "model5_oor" / "expected.txt";
  StartCtdWithRanges(golden);
  ConnectAndRetrieve();

  ExpectGoldenRows(golden, "retrieval");
  EXPECT_TRUE(Contains(SequenceFile(".OOR"), "\tDV OOR detection method: RID values\r\n"));
  // The raw-value lines: the engineering limits are the user's.
  std::vector<std::vector<std::string>> events, want;
  for (auto& e : OorEvents(SequenceFile(".OOR")))
    if (e[3].starts_with("DV-")) events.push_back(e);
  for (auto& w : Golden(golden, "OOR"))
    if (w[3].starts_with("DV-")) want.push_back(w);
  ASSERT_EQ(events.size(), want.size()) << ::testing::PrintToString(events);
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(events[i][0], want[i][0]) << i;
    EXPECT_EQ(events[i][1], want[i][1]) << i;
    std::string value = events[i][2];
    std::replace(value.begin(), value.end(), ',', '.');
    EXPECT_NEAR(std::stod(value), std::stod(want[i][2]), 0.0051) << i;
    EXPECT_EQ(events[i][3], want[i][3]) << i;
  }
}

// File > Reconvert Data > Current right after the retrieval converts the same raw data with the
// retrieval's limit set: the same values and the same detection method.
TEST_F(RetrieveCtdTest, AReconversionAfterTheRetrievalKeepsItsLimitSet) {
  const fs::path golden = fs::path(VELMORA_TEST_DATA) / "retrieve" / "model5_oor" / "expected.txt";
  StartCtdWithRanges(golden);
  ConnectAndRetrieve();
  const std::vector<std::string> retrieved = Values(SequenceFile(".DAT"));

  window->action(MenuId::FileReconvertCurrent)->trigger();
  ExpectGoldenRows(golden, "reconversion");
  EXPECT_EQ(Values(SequenceFile(".DAT")), retrieved);
  EXPECT_TRUE(Contains(SequenceFile(".OOR"), "\tDV OOR detection method: RID values\r\n"));
}

// File > Reconvert Data on the raw data of a Tarvik Zell USB: four temperatures, low bytes first,
// one row each in the data files.
TEST_F(RetrieveCtdTest, ATarvikZellUsbReconversionConvertsItsTemperatures) {
  const test::RecorderSetup r{.type = TarvikZellUsbNr, .firmware = 10, .serial = 420};
  StartRecorder(r, {}, [](RegisterImage&) {});
  window->mainForm()->typeIni.gAutoDataRetrieve = 1;
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(gConnected) << ::testing::PrintToString(asked);
  // The raw data an earlier retrieval left.
  {
    fs::create_directories(SequenceFile(".DAD").parent_path());
    std::ofstream dad(SequenceFile(".DAD"), std::ios::binary);
    for (int v : {0x10, 0x27, 0x20, 0x4E, 0x30, 0x75, 0x40, 0x9C}) dad << v << "\r\n";  // 10000 .. 40000
  }
  window->action(MenuId::FileReconvertCurrent)->trigger();
  std::string said;
  for (const auto& box : boxes->Presented()) said += box.caption + ": " + box.text + "\n";
  EXPECT_EQ(Values(SequenceFile(".DAB")), (std::vector<std::string>{"10000", "20000", "30000", "40000"})) << said;
  EXPECT_EQ(Values(SequenceFile(".DAT")).size(), 4u);
}

}  // namespace
}  // namespace velmora
