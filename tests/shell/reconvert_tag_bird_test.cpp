// The satellite tag and the bird recorder converted by File > Reconvert Data after a connection
// to the simulated recorder, offscreen: their records reach the data files the user opens, and
// a convert section retrieved from the tag earlier is decoded again and shown.
#include <gtest/gtest.h>

#include <QMdiArea>

#include <bit>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "calibration/ui/offset_frames.h"
#include "calibration/ui/sensor_definition_forms.h"
#include "calibration/sensor_definitions.h"
#include "calibration/pressure_definition.h"
#include "conversion/conversion_job.h"
#include "conversion/out_of_range.h"
#include "core/global_variables.h"
#include "file_lines.h"
#include "main_window_fixture.h"
#include "modal_answer.h"
#include "shell/program_retrieval_shell.h"
#include "qt_app.h"
#include "shell/ui/main_window.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// Singles from register `reg` on, as the tag keeps its constant sets.
void PutSingles(RegisterImage& image, int reg, std::initializer_list<float> values) {
  for (float v : values) {
    const auto bits = std::bit_cast<uint32_t>(v);
    for (int b = 0; b < 4; ++b) image[std::size_t(reg + b)] = uint8_t(bits >> (8 * b));
    reg += 4;
  }
}

class ReconvertTagBirdTest : public ::testing::Test, protected test::ConnectingMainWindow {
 protected:
  // This edition lists no bird recorder: the program is started as an edition that lists it
  // beside its own.
  void SetUp() override { SetUpWindow(Asked::Text, {QbxBirdNr}); }
  void TearDown() override {
    TearDownWindow();
    // The definitions last for the program run; the next test starts another.
    SensorDefinitionSettings() = SensorDefinitions{};
    PressureDefinitionSettings() = PressureSettings{};
  }

  // Connects to recorder `r` whose register image `prepare` completes and leaves `raw` as the
  // raw data of an earlier retrieval (and `files` beside it); nothing is reconverted yet.
  void Connect(const test::RecorderSetup& r, const std::function<void(RegisterImage&)>& prepare,
               const std::vector<int>& raw) {
    RegisterImage rid = test::RidFor(r);
    prepare(rid);
    const TRec& row = gTypeTable[r.type];
    test::SealSettings(rid, r);
    StartRecorder(r, rid, std::vector<uint8_t>(row.MaxRam, 0));
    window->mainForm()->typeIni.gAutoDataRetrieve = 1;
    window->action(MenuId::RecorderConnect)->trigger();
    ASSERT_TRUE(ProgramSession().gConnected) << ::testing::PrintToString(asked) << Said();
    fs::create_directories(SequenceFile(".DAD").parent_path());
    WriteValues(SequenceFile(".DAD"), raw);
  }

  // The bird recorder of the combined measurements below, its two records in its memory, is
  // connected; nothing is retrieved yet.
  void ConnectBirdHoldingTwoRecords(uint16_t serial) {
    ConnectBirdHolding(serial, {0xF4, 0x64, 0x01, 0x12, 0x34, 0x56, 0x78, 0xE4}, nullptr);
  }

  // A bird recorder, T = -5 + 0.01·count °C and light 0.5·count lux, holding `memory`, its
  // register image completed by `prepare`, is connected; nothing is retrieved yet.
  void ConnectBirdHolding(uint16_t serial, const std::vector<uint8_t>& memory,
                          const std::function<void(RegisterImage&)>& prepare) {
    const test::RecorderSetup r{.type = QbxBirdNr, .firmware = 10, .serial = serial};
    RegisterImage rid = test::RidFor(r);
    test::PutConstants(rid, 140, {-5.0L, 0.01L, 0, 0, 0, 0});
    test::PutConstants(rid, 200, {0, 0.5L, 0, 0, 0, 0});
    test::PutConstants(rid, 260, {0, 0, 0, 0, 0, 0});
    if (prepare) prepare(rid);
    test::SealSettings(rid, r);
    std::vector<uint8_t> ram(gTypeTable[r.type].MaxRam + 1, 0);
    const int64_t address = int64_t(memory.size()) + 1 + gTypeTable[r.type].MaxInd;  // the end of the data
    ram[49] = uint8_t(address >> 8);
    ram[50] = uint8_t(address & 0xFF);
    StartRecorder(r, rid, {ram.begin() + 1, ram.end()});
    FillRecorderMemory(r, memory);
    window->mainForm()->typeIni.gAutoDataRetrieve = 1;  // no retrieval at once
    window->mainForm()->typeIni.gAfterDRView = false;
    window->action(MenuId::RecorderConnect)->trigger();
    ASSERT_TRUE(ProgramSession().gConnected) << Said();
  }

  static void WriteValues(const fs::path& path, const std::vector<int>& values) {
    std::ofstream out(path, std::ios::binary);
    for (int value : values) out << value << "\r\n";
  }

  // The first `n` fields of each row.
  static std::vector<std::string> Fields(const std::vector<std::string>& rows, int n) {
    std::vector<std::string> out;
    for (const std::string& row : rows) {
      std::size_t at = 0;
      for (int i = 0; i < n && at != std::string::npos; ++i) at = row.find('\t', at + 1);
      out.push_back(row.substr(0, at));
    }
    return out;
  }
};

// The tag: T = -5 + count/128 °C, P = count/1024 bar corrected by half a count per °C from
// 15 °C (the reference count 2560), light 10 to the power x/16384 with x corrected by a
// quarter count per °C from 20 °C.
void TagConstants(RegisterImage& rid) {
  PutSingles(rid, 401, {-5.0f, 1.0f / 128, 0, 0, 0, 0});
  PutSingles(rid, 329, {-10.0f, 1.0f / 64, 0, 0, 0, 0});
  PutSingles(rid, 501, {0, 1.0f / 1024, 0, 0, 0, 0});
  PutSingles(rid, 469, {2560.0f, 0.5f, 0, 0, 0, 0});
  PutSingles(rid, 601, {0, 1.0f / 16384, 0, 0, 0, 0});
  PutSingles(rid, 569, {20.0f, 0.25f, 0, 0, 0, 0});
}

// Ti 1920, T 3205, P 2000, L 1000; then erased memory; then Ti 1001, T 0, P 1298, L 600.
const std::vector<int> kTagRecords{128, 7,   133, 12,  208, 7, 232, 3, 255, 255, 255, 255,
                                   255, 255, 255, 255, 233, 3, 0,   0, 18,  5,   88,  2};

TEST_F(ReconvertTagBirdTest, TheTagsRecordsAndTheValuesItTransmits) {
  const test::RecorderSetup r{.type = PTHessalNr, .firmware = 20, .serial = 1234};
  Connect(r, TagConstants, kTagRecords);
  window->session().gReconState = 1;  // the user's reconversion definition: the register image's calibration
  window->action(MenuId::FileReconvertCurrent)->trigger();
  EXPECT_EQ(Values(SequenceFile(".DAB")),
            (std::vector<std::string>{"3205\t2000\t1920\t1000", "65535\t65535\t65535\t65535", "0\t1298\t1001\t600"}))
      << Said();
  // Pressure counts corrected to 15 °C: 2000 - 2.52, 65535 - 246.0, 1298 + 10.
  EXPECT_EQ(Values(SequenceFile(".BPD")), (std::vector<std::string>{"1997\t-3", "65289\t-246", "1308\t10"}));
  // 20.039 °C and 1.951 bar (19.39 m): Tc 230, Pc 29; -5 °C and 1.277 bar (12.7 m): Tc 0, Pc 22.
  // Light: 10^(999.99/16384) and 10^(606.25/16384) give logarithms 0.061 and 0.037: Lc 101.
  // Erased memory has no compressed row.
  EXPECT_EQ(Fields(Values(SequenceFile(".CBT")), 3), (std::vector<std::string>{"230\t29\t101", "0\t22\t101"}));
  EXPECT_EQ(Values(SequenceFile(".DAT")).size(), 3u);
}

// The tag keeps the pressure counts of its calibration range, 500 to 60000, at register 433
// (the larger count first). Reconverted with the register image's limits and the correction to
// the violated limit, a count inside that range passes as it is and one above it takes the
// range's end: the limits are the tag's own range, not the 12-bit ones of the other recorders.
TEST_F(ReconvertTagBirdTest, ThePressureLimitsOfTheRegisterImageAreTheTagsOwnRange) {
  const test::RecorderSetup r{.type = PTHessalNr, .firmware = 20, .serial = 1234};
  const auto withRange = [](RegisterImage& rid) {
    TagConstants(rid);
    for (const auto& [reg, count] : {std::pair{433, 60000}, std::pair{435, 500}}) {
      rid[std::size_t(reg)] = uint8_t(count & 0xFF);
      rid[std::size_t(reg + 1)] = uint8_t(count >> 8);
    }
  };
  // Ti 1920, T 3205, L 1000 both; P 20000, then 62000.
  Connect(r, withRange, {128, 7, 133, 12, 32, 78, 232, 3, 128, 7, 133, 12, 48, 242, 232, 3});
  window->session().gReconState = 1;
  window->mainForm()->recorderIni.gOorUor = 2;                     // "RID values"
  window->mainForm()->oorSettings.gOorDvMode = kOorViolatedLimit;  // "Max/Min DV-limits"
  window->action(MenuId::FileReconvertCurrent)->trigger();

  // T = -5 + 3205/128 = 20.0390625 °C moves each count by 0.5·(15 - T) = -2.51953125.
  EXPECT_EQ(Values(SequenceFile(".BPD")), (std::vector<std::string>{"19997\t-3", "61997\t-3"})) << Said();
  // The depths the user's units ask for, metres of sea water: 19997.48/1024 bar is 194.09 m;
  // the count above the range takes its end, 60000/1024 bar or 582.35 m.
  std::vector<std::string> depths;
  for (const auto& cells : test::DataCells(SequenceFile(".DAT"))) depths.push_back(cells.at(1));
  EXPECT_EQ(depths, (std::vector<std::string>{"194,09", "582,35"}));
  EXPECT_EQ(ProgramSession().gOorCountDV, 1);
}

// A convert section of two samples: depth 22, temperature 230, light 120; depth 15,
// temperature 30, light 255 (28 bits each, least significant bit first).
std::vector<int> ConvertSection() {
  const uint64_t bits = 22ull | 230ull << 11 | 120ull << 20 | 15ull << 28 | 30ull << 39 | 255ull << 48;
  std::vector<int> bytes;
  for (int i = 0; i < 7; ++i) bytes.push_back(int((bits >> (8 * i)) & 0xFF));
  return bytes;
}

TEST_F(ReconvertTagBirdTest, AConvertSectionRetrievedEarlierIsDecodedAgainAndShown) {
  const test::RecorderSetup r{.type = PTHessalNr, .firmware = 20, .serial = 1234};
  Connect(r, TagConstants, kTagRecords);
  const fs::path section = SequenceFile(".COT").string() + ".DAD";
  WriteValues(section, ConvertSection());
  const int before = int(window->mdiArea()->subWindowList().size());
  window->action(MenuId::FileReconvertCurrent)->trigger();
  // Counts: temperature, depth, light.
  EXPECT_EQ(Values(SequenceFile(".COT").string() + ".DAB"), (std::vector<std::string>{"230\t22\t120", "30\t15\t255"}))
      << Said();
  // 230/10 - 3 = 20 °C, 22 - 10 = 12 m, (120 - 100)/20 = 1; 0 °C, 5 m, 7.75.
  // The data files' decimal comma, and their default decimals.
  EXPECT_EQ(Values(SequenceFile(".COT")), (std::vector<std::string>{"20,000\t12,00\t1", "0,000\t5,00\t8"}));
  // Sampled every 20 seconds from the programmed start (13.12.2026 00:00).
  std::ifstream in(SequenceFile(".COT"), std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(text.find("00:00:20"), std::string::npos) << text;
  EXPECT_GE(int(window->mdiArea()->subWindowList().size()), before + 2);
}

// The bird recorder: T = -5 + 0.01·count °C, light 0.5·count lux. Its first record holds
// temperature 500 and light 100; the next the samples 786, 564, 342 and 120, two combined
// measurements.
TEST_F(ReconvertTagBirdTest, TheBirdRecordersCombinedMeasurements) {
  const test::RecorderSetup r{.type = QbxBirdNr, .firmware = 10, .serial = 40};
  Connect(r,
          [](RegisterImage& rid) {
            test::PutConstants(rid, 140, {-5.0L, 0.01L, 0, 0, 0, 0});
            test::PutConstants(rid, 200, {0, 0.5L, 0, 0, 0, 0});
            test::PutConstants(rid, 260, {0, 0, 0, 0, 0, 0});
          },
          {0xF4, 0x64, 0x01, 0x12, 0x34, 0x56, 0x78, 0xE4});
  window->session().gReconState = 1;  // the user's reconversion definition: the register image's calibration
  window->action(MenuId::FileReconvertCurrent)->trigger();
  EXPECT_EQ(Values(SequenceFile(".DAB")), (std::vector<std::string>{"500\t100", "786\t564", "342\t120"})) << Said();
  // 0 °C and 50 lux; 2.86 °C and 282 lux; -1.58 °C and 60 lux (the data files' decimal comma).
  EXPECT_EQ(Values(SequenceFile(".DAT")), (std::vector<std::string>{"0,00\t50", "2,86\t282", "-1,58\t60"}));
}

// A bird recorder whose interval type 1 has primary and secondary measurements: the temperature
// is the secondary channel, and every sixth measurement of the step is the primary one. Recorder
// > Retrieve Data: after the first record, a record of four temperature measurements, then one
// of two temperature measurements and a combined one, and so on
// (tests/data/reconvert/bird_primary_secondary_golden.py gives the memory and the rows).
TEST_F(ReconvertTagBirdTest, TheBirdRecordersPrimaryAndSecondaryRecords) {
  const std::vector<uint8_t> memory{0xF4, 0x64, 0x01, 0xBC, 0xC6, 0xD0, 0xDA, 0xAA, 0xE4, 0xEE, 0xF8, 0x2C,
                                    0xA9, 0x20, 0x2A, 0x34, 0x3E, 0xFF, 0x48, 0x52, 0x5C, 0xF4, 0xFD};
  ASSERT_NO_FATAL_FAILURE(ConnectBirdHolding(43, memory, [](RegisterImage& rid) {
    rid[66] = 0x08;            // interval type 1: primary and secondary, the temperature secondary
    rid[67] = 1, rid[68] = 0;  // one minute
    rid[69] = 6;               // every sixth measurement primary
    rid[70] = 0;
    rid[71] = 1000 & 0xFF, rid[72] = 1000 >> 8;  // 1000 measurements
    for (std::size_t step = 115; step <= 128; ++step) rid[step] = 1;
  }));
  window->action(MenuId::RecorderRetrieve)->trigger();

  EXPECT_EQ(Values(SequenceFile(".DAB")),
            (std::vector<std::string>{"500\t100", "700\t____", "710\t____", "720\t____", "730\t____", "740\t____",
                                      "750\t____", "760\t300", "800\t____", "810\t____", "820\t____", "830\t____",
                                      "840\t____", "850\t____", "860\t500"}))
      << Said();
  EXPECT_EQ(Values(SequenceFile(".DAT")),
            (std::vector<std::string>{"0,00\t50", "2,00\t____", "2,10\t____", "2,20\t____", "2,30\t____", "2,40\t____",
                                      "2,50\t____", "2,60\t150", "3,00\t____", "3,10\t____", "3,20\t____", "3,30\t____",
                                      "3,40\t____", "3,50\t____", "3,60\t250"}));
}

// The bird recorder of the test above, its two records now in its memory: Edit > Reconvert
// Definitions > Light Definition chooses 10 lux subtracted and the linear estimation outside
// the calibration range, both "Use at next data retrieval for this recorder"; Recorder > Retrieve
// Data converts with both.
TEST_F(ReconvertTagBirdTest, TheLightChoicesForTheNextRetrievalReachItsConversion) {
  ASSERT_NO_FATAL_FAILURE(ConnectBirdHoldingTwoRecords(41));

  test::WhenShown<TDRLForm>([](TDRLForm& form) {
    form.OffSetFrame->AdRbt->click();
    form.OffSetFrame->ZA->setValue(10000);  // mLux
    form.OffSetFrame->PMSub->click();
    EXPECT_TRUE(form.OffSetFrame->CB2->isChecked());
    form.LinearEstimationFrame->COCR->setChecked(false);
    form.LinearEstimationFrame->UCOCRNt->setChecked(true);
    form.OKBtn->click();
  });
  window->action(MenuId::EditLightDefinition)->trigger();

  ConversionJob seen;
  window->prepareRetrieval = [&seen](ProgramRetrievalShell& shell) {
    shell.prepareJob = [&seen](ConversionJob& job) { seen = job; };
  };
  window->action(MenuId::RecorderRetrieve)->trigger();
  EXPECT_TRUE(seen.offsetAdjustLight);
  EXPECT_TRUE(seen.light.gLightOcrLinCalc) << "the linear estimation chosen for the retrieval";
  // 50, 282 and 60 lux less 10 lux.
  EXPECT_EQ(Values(SequenceFile(".DAT")), (std::vector<std::string>{"0,00\t40", "2,86\t272", "-1,58\t50"})) << Said();

  // At the next connection the estimate chosen for retrieval becomes the reconversions' one too.
  window->action(MenuId::RecorderDisconnect)->trigger();
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected) << Said();
  bool shown = false;
  test::WhenShown<TDRLForm>([&shown](TDRLForm& form) {
    shown = form.LinearEstimationFrame->COCR->isChecked();
    form.CancelBtn->click();
  });
  window->action(MenuId::EditLightDefinition)->trigger();
  EXPECT_TRUE(shown);
  ConversionJob reconverted;
  window->prepareReconversion = [&reconverted](ConversionJob& job) { reconverted = job; };
  window->action(MenuId::FileReconvertCurrent)->trigger();
  EXPECT_TRUE(reconverted.light.gLightOcrLinCalc);
}

// Edit > Reconvert Definitions > Light Definition: "Disable temperature correction in light
// calculation" and a linear adjustment of 1000 mLux over 2 days ("Positive slope correction").
// They last for the program run: Recorder > Retrieve Data converts with them, as File > Reconvert
// Data does.
TEST_F(ReconvertTagBirdTest, TheLightDefinitionOfTheProgramRunReachesTheRetrievalsConversion) {
  ASSERT_NO_FATAL_FAILURE(ConnectBirdHoldingTwoRecords(42));
  test::WhenShown<TDRLForm>([](TDRLForm& form) {
    form.TempcorCb->setChecked(true);
    form.drift.LdRbt->click();
    form.drift.LAV->setValue(1000);
    form.drift.LMAdd->click();
    form.drift.LAT->setValue(2);
    form.OKBtn->click();
  });
  window->action(MenuId::EditLightDefinition)->trigger();

  ConversionJob seen;
  window->prepareRetrieval = [&seen](ProgramRetrievalShell& shell) {
    shell.prepareJob = [&seen](ConversionJob& job) { seen = job; };
  };
  window->action(MenuId::RecorderRetrieve)->trigger();
  ASSERT_EQ(Values(SequenceFile(".DAT")).size(), 3u) << Said();
  EXPECT_TRUE(seen.light.gLightTempCorr);
  EXPECT_TRUE(seen.light.gLightCorrOn);
  EXPECT_DOUBLE_EQ(double(seen.light.gLightCorrValue), 1000.0 / 172800000.0) << "lux per second";
  ConversionJob reconverted;
  window->prepareReconversion = [&reconverted](ConversionJob& job) { reconverted = job; };
  window->action(MenuId::FileReconvertCurrent)->trigger();
  EXPECT_TRUE(reconverted.light.gLightTempCorr);
  EXPECT_DOUBLE_EQ(double(reconverted.light.gLightCorrValue), 1000.0 / 172800000.0);
}

}  // namespace
}  // namespace velmora
