/*
 * Checks the conversion info report (.CIT) that follows a conversion. The golden cases run
 * ConvertDad on a job, turn job and result into report inputs and compare the written file with a
 * stored one. The section case converts nothing and searches the text built in memory, and another
 * case makes the write fail. The last fixture fills the program session instead of a job and
 * checks what the fill functions take from it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "conversion/conversion_entry.h"
#include "conversion/conversion_report.h"
#include "conversion/model2_job.h"
#include "core/core_state.h"
#include "core/extended_float.h"
#include "core/global_variables.h"
#include "core/message_box.h"
#include "core/model_table.h"

using namespace velmora;
namespace fs = std::filesystem;

namespace {

using test::ReadFile;

// The model-2 recorder of the golden conversion (T = -5 + 0.01·count °C, P = 0.001·count bar),
// converted and then reported on. The expected reports were worked out by hand
// (tests/data/conversion/model2_cit_golden.py writes them).
class ConversionReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("velmora_cit_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears a folder left by an earlier run of the same name: copy_file without options fails
    // when its target exists.
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy_file(Data() / "M123.DAD", dir / "M123.DAD");
    test::SetGoldenEnvironment(env);
    SetMessageBoxService(std::make_shared<HeadlessMessageBox>());
  }
  void TearDown() override { fs::remove_all(dir); }

  static fs::path Data() { return fs::path(VELMORA_TEST_DATA) / "conversion/model2"; }

  ConversionJob Job() { return test::Model2Job(dir, env); }

  // Starts from what ReportInputsFor derives, then fixes names, times and recorder data so that
  // the text does not vary with the clock. Cases needing other values set them after this call.
  ConversionReportInputs Inputs(const ConversionJob& job, const ConversionResult& r) {
    ConversionReportInputs in = ReportInputsFor(job, r);
    in.applicationName = "Velmora";
    in.versionText = "9.32";
    in.initiationText = "02.01.2024 11:58:00";
    in.startText = "02.01.2024 12:00:00";
    in.conversionTimeText = "04.03.2024 10:20:30";
    in.recorder.typeName = "QBX Vessa";
    in.recorder.clockText = "10";
    in.recorder.baudRate = 4800;
    // 21738 measurements of three bytes make the 65214 data bytes of the next line.
    in.recorder.maxMeasurements = 21738;
    in.recorder.maxDataBytes = 65214;
    in.recorder.memorySize = 32768;
    in.limits.tempSource = 1;
    in.limits.pressSource = 1;
    in.extras.measurementCountText = "21738";
    return in;
  }

  // Puts this run's folder in place of the five-character mark @DIR@, since the folder differs
  // from run to run. The first mark alone is replaced; a text without one comes back unchanged.
  std::string Golden(const char* name) {
    std::string text = ReadFile(Data() / name);
    if (const size_t at = text.find("@DIR@"); at != std::string::npos) text.replace(at, 5, dir.string());
    return text;
  }

  fs::path dir;
  DataEnvironment env;
};

TEST_F(ConversionReportTest, UploadConversion) {
  const ConversionJob job = Job();
  ConversionResult r = ConvertDad(job);
  ASSERT_TRUE(r.ok) << r.failureText;
  ConversionReportInputs in = Inputs(job, r);
  ASSERT_TRUE(WriteConversionInfoFile(in, r.statistics));
  EXPECT_EQ(ReadFile(dir / "M123.CIT"), Golden("M123_upload.CIT"));
  // The memory use is kept with the statistics: 10 bytes of 32768.
  EXPECT_FLOAT_EQ(r.statistics.gStatMemUsed[1], 1000.0f / 32768);
}

TEST_F(ConversionReportTest, ReconversionOfAUserRange) {
  ConversionJob job = Job();
  // A first conversion leaves counters behind; the reconversion's report shows its own.
  ConvertDad(job);
  job.isReconvert = true;
  job.gConvNewData = true;
  job.calibrationImageSelector = 1;
  // The bounds 2 and 5 are given again in the clock fields below; keep the two in step.
  job.range = {true, false, 2, 5};
  job.clock.isReconversion = true;
  job.clock.gReconAllMeas = false;
  job.clock.gConvertFromNr = 2;
  job.clock.gConvertToNr = 5;
  job.offsetAdjustTemp = true;
  job.settings.gOffsetT.FValue = 1.0L;
  job.settings.gTocrClamp = true;
  // With set 3 chosen, the entries filled are 3 and 3 + 4 = 7; for pressure entry 7 alone is set
  // here.
  job.oor.gOorLimitSet = 3;
  job.oor.gOorDvTemp[3] = 100;
  job.oor.gOorDvTemp[7] = 4000;
  job.oor.gOorDvPress[7] = 4090;
  job.oor.gOorDvMode = kOorLastGood;
  job.oor.gOorUvMode = kOorViolatedLimit;
  ConversionResult r = ConvertDad(job);
  ASSERT_TRUE(r.ok) << r.failureText;

  ConversionReportInputs in = Inputs(job, r);
  // The writer empties this field, so a second report from the same inputs would need it set
  // again.
  in.reconComment = "Second look";
  in.recorder.seqReconNr = 1;
  in.recorder.encodeFlag = true;
  in.limits.useRbd = true;
  in.limits.tempSource = 2;
  in.extras.timeLinearOn = true;
  in.extras.timeLinearMinutes = 5;
  in.extras.timeLinearDays = 30;
  ASSERT_TRUE(WriteConversionInfoFile(in, r.statistics));
  EXPECT_EQ(ReadFile(dir / "M123.CIT"), Golden("M123_reconversion.CIT"));
  EXPECT_EQ(in.reconComment, "");  // printed once
}

// The inputs change step by step and earlier settings carry over, so the order of the blocks
// matters.
TEST_F(ConversionReportTest, SectionsFollowTheModel) {
  ConversionResult r;
  ConversionJob job = Job();
  ConversionReportInputs in = Inputs(job, r);
  TChannelStatistics stats;
  // Captures by reference and builds the report anew at every call, so it sees the latest changes
  // to the inputs.
  const auto has = [&](std::string_view line) { return ConversionInfoText(in, stats).find(line) != std::string::npos; };
  // A firmware below every threshold, and the 9600-baud example.
  in.recorder.clockText = "7";
  in.recorder.baudRate = 9600;
  EXPECT_TRUE(has("\tRecorder version               : 7  CRC8/9600\r\n"));
  // Temperature-only model: no pressure block even with clamping on.
  in.recorder.typeNr = 0;
  in.settings.gTocrClamp = true;
  // Searches the whole report, so the word in any heading or line would fail this.
  EXPECT_FALSE(has("Pressure"));
  EXPECT_FALSE(has("Limit Temp. used"));
  // Model 5 in its temperature-and-conductivity sub-type.
  in.recorder.typeNr = 5;
  in.recorder.subTypeOn = true;
  in.recorder.sensorMode = 3;
  EXPECT_TRUE(has("\tRecorder measures              : Temperature and Conductivity\r\n"));
  // The capacity shown is 65374, not the 65214 that Inputs put in maxDataBytes.
  EXPECT_TRUE(has("\tMemory capacity                : 65374\r\n"));
  EXPECT_TRUE(has("\tPressure Referance (m)         : "));
  EXPECT_FALSE(has("Pressure OORS"));
  EXPECT_TRUE(has("\tConductivity OORS\r\n"));
  // Depth units name their gravity and density.
  in.recorder = {};
  in.recorder.typeNr = 2;
  in.settings.gUnitsP.FType = eFthm;
  in.settings.gUseSWD = true;
  EXPECT_TRUE(has("\tGravitational Acceleration (g) : 9.807\r\n\tConversion = Seawater density  : 1,026\r\n"));
  // A limit set or method outside the tables names its number; no rows without columns.
  in.limits.appliedLimitSet = 7;
  in.limits.oor.gOorDvMode = 9;
  EXPECT_TRUE(has("\tDV OOR detection method: (7)\r\n\tDV correction method   : (9)\r\n"));
  // The statistics were never filled, so the text stops at its rule of 90 dashes.
  EXPECT_TRUE(ConversionInfoText(in, stats).ends_with(std::string(90, '-') + "\r\n"));
}

TEST_F(ConversionReportTest, UnwritableReportIsAFailure) {
  ConversionResult r;
  ConversionJob job = Job();
  ConversionReportInputs in = Inputs(job, r);
  in.fileName = (dir / "missing" / "M123.DAT").string();
  EXPECT_FALSE(WriteConversionInfoFile(in, r.statistics));
  // The writer must report the failure by its return value and must not create the folder itself.
  EXPECT_FALSE(fs::exists(dir / "missing"));
}

class ReportFromCore : public test::CoreStateTest {};

TEST_F(ReportFromCore, RecorderAndTimesOfTheCurrentRecorder) {
  ProgramSession().gCurrentLogger = std::make_unique<TCurrentLogger>(AnyModelLogger(QBXVessaNr, 10));
  // The image counts its registers from 1, the report's copy from 0: register 18, written below,
  // is read back as mid[17].
  ProgramSession().gMidImage.allocate(319);
  const auto put = [](int reg, std::initializer_list<uint8_t> bytes) {
    for (uint8_t b : bytes) ProgramSession().gMidImage.at(static_cast<size_t>(reg++)) = b;
  };
  put(18, {2, 1, 24, 0, 0, 12});  // programmed 2024-01-02 12:00:00
  put(62, {1, 0, 30, 0});         // to start 1 h 30 min later
  ConversionReportInputs in;
  FillReportRecorderFromCurrent(in.recorder);
  EXPECT_EQ(in.recorder.typeNr, 2);
  EXPECT_EQ(in.recorder.recVersion, 10);
  EXPECT_EQ(in.recorder.typeName, "QBX Vessa");
  EXPECT_EQ(in.recorder.mid.size(), 319u);
  EXPECT_EQ(in.recorder.mid[17], 2);
  FormatSettings fs;
  fs.dateSeparator = '.';
  // The slashes stand for the date separator, so 2 January 2024 prints as 02.01.2024.
  fs.shortDateFormat = "dd/mm/yyyy";
  // The conversion time is passed in rather than read from the clock. The start time is the
  // programmed time plus the delay: 12:00 + 1:30 = 13:30.
  FillReportTimes(in, fs, EncodeDate(2024, 3, 4) + EncodeTime(10, 20, 30, 0));
  EXPECT_EQ(in.initiationText, "02.01.2024 12:00:00");
  EXPECT_EQ(in.startText, "02.01.2024 13:30:00");
  EXPECT_EQ(in.conversionTimeText, "04.03.2024 10:20:30");
}

}  // namespace
