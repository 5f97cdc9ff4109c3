// The clock of a reconversion of a recorder of two alternating intervals (model 0): the
// sequence starts where the user's reconversion definition says, and the intervals are those of
// the new measurement definition when the user chose it over the MID file's. What the timing
// step decodes is left in the session the job is given; the program's session stays as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "calibration/reconversion_definition.h"
#include "conversion/conversion_entry.h"
#include "conversion/conversion_fixture.h"
#include "core/current_logger.h"
#include "core/measurement_definition.h"
#include "core/model_table.h"
#include "core/per_model_tables.h"
#include "core/program_reset.h"
#include "core/recorder_session.h"
#include "core/sequence_timing.h"
#include "shell/reconversion_settings.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

struct TimingCase {
  const char* name;
  TDateTime startDate, startTime;
  bool convNewData;  // the MID file's intervals, else the new definition's
  TMeasurementDefinition definition;
  std::vector<std::string> stamps;  // "number TAB date time" of each row
  int startMinute;                   // of the start the session holds
  int altCount1;                     // the first interval's count the session holds
};

TMeasurementDefinition TwoIntervals() {
  // 00:02:00 three times, then 01:00:30 twice.
  TMeasurementDefinition d;
  d.NmsMultiInterval = true;
  d.NmsMiH1 = 0, d.NmsMiM1 = 2, d.NmsMiS1 = 0, d.NmsMiN1 = 3;
  d.NmsMiH2 = 1, d.NmsMiM2 = 0, d.NmsMiS2 = 30, d.NmsMiN2 = 2;
  return d;
}

TMeasurementDefinition SingleIntervalDefinition() {
  TMeasurementDefinition d;
  d.NmsSiH = 0, d.NmsSiM = 5, d.NmsSiS = 10;
  return d;
}

// Worked out by hand: measurement 1 at the chosen start (its seconds dropped); with counts 3 and
// 2 the steps to measurements 2, 3, 4 are the first interval, to 5, 6 the second, to 7, 8, 9 the
// first again, and so on. A single interval steps alike throughout.
const TimingCase kCases[] = {
    {"TwoIntervalsOfTheNewDefinition",
     EncodeDate(2024, 5, 6),
     EncodeTime(7, 30, 45, 0),
     false,
     TwoIntervals(),
     {"1\t06.05.2024 07:30:00", "2\t06.05.2024 07:32:00", "3\t06.05.2024 07:34:00", "4\t06.05.2024 07:36:00",
      "5\t06.05.2024 08:36:30", "6\t06.05.2024 09:37:00", "7\t06.05.2024 09:39:00", "8\t06.05.2024 09:41:00",
      "9\t06.05.2024 09:43:00", "10\t06.05.2024 10:43:30", "11\t06.05.2024 11:44:00", "12\t06.05.2024 11:46:00"},
     30,
     3},
    {"SingleIntervalOfTheNewDefinitionIntoTheNewYear",
     EncodeDate(2024, 12, 31),
     EncodeTime(23, 50, 0, 0),
     false,
     SingleIntervalDefinition(),
     {"1\t31.12.2024 23:50:00", "2\t31.12.2024 23:55:10", "3\t01.01.2025 00:00:20", "4\t01.01.2025 00:05:30",
      "5\t01.01.2025 00:10:40", "6\t01.01.2025 00:15:50", "7\t01.01.2025 00:21:00", "8\t01.01.2025 00:26:10",
      "9\t01.01.2025 00:31:20", "10\t01.01.2025 00:36:30", "11\t01.01.2025 00:41:40", "12\t01.01.2025 00:46:50"},
     50,
     25700},
    // The MID file's minute stands however the new definition reads.
    {"TheMidFilesIntervalsWhenChosen",
     EncodeDate(2024, 5, 6),
     EncodeTime(7, 30, 0, 0),
     true,
     TwoIntervals(),
     {"1\t06.05.2024 07:30:00", "2\t06.05.2024 07:31:00", "3\t06.05.2024 07:32:00", "4\t06.05.2024 07:33:00",
      "5\t06.05.2024 07:34:00", "6\t06.05.2024 07:35:00", "7\t06.05.2024 07:36:00", "8\t06.05.2024 07:37:00",
      "9\t06.05.2024 07:38:00", "10\t06.05.2024 07:39:00", "11\t06.05.2024 07:40:00", "12\t06.05.2024 07:41:00"},
     30,
     0},
};

class ReconversionTiming : public test::ConversionFolderTest, public ::testing::WithParamInterface<TimingCase> {
 protected:
  ReconversionTiming() : ConversionFolderTest("velmora_recon_timing_") {}
  void SetUp() override {
    ResetProgramSession();
    ConversionFolderTest::SetUp();
    ProgramSession().gCurrentLogger = std::make_unique<TCurrentLogger>(RArrayOfLoggerType{TarvikZellNr});
    own.gCurrentLogger = std::make_unique<TCurrentLogger>(RArrayOfLoggerType{TarvikZellNr});
  }
  void TearDown() override {
    ConversionFolderTest::TearDown();
    ResetProgramSession();
  }

  // Model 0 at firmware 21 after its retrieval: T = -5 + 0.01·count, the MID file's start and
  // intervals in the clock (a measurement a minute from 02.01.2024 12:00:00).
  ConversionJob RetrievedJob() {
    ConversionJob job;
    job.path = (dir / "T500.DAT").string();
    job.recorder.typeNr = TarvikZellNr;
    job.recorder.recVersion = 21;
    job.recorder.serialNumber = 500;
    job.recorder.sequenceNr = 2;
    job.recorder.recorderName = "T500";
    job.recorder.sequenceNrText = "2-";
    job.recorder.mid.assign(gTypeTable[TarvikZellNr].MaxInd, 0);
    test::PutExtended(job.recorder.mid, 90, {-5.0L, 0.01L, 0, 0, 0, 0});
    test::SetGoldenSettings(job, env, 3);
    job.clock.altEncoder = gAltEncoderTypes[TarvikZellNr];
    job.clock.altInterval1 = job.clock.altInterval2 = 60;
    job.clock.altInterval1Count = job.clock.altInterval2Count = 25700;
    job.isReconvert = true;
    job.range.isReconversion = true;
    job.session = &own;
    return job;
  }

  // "number TAB date time" of each data row.
  std::vector<std::string> Stamps() const {
    std::vector<std::string> stamps;
    std::ifstream in(dir / "T500.DAT", std::ios::binary);
    for (std::string line; std::getline(in, line);) {
      if (line.empty() || line[0] == '#') continue;
      stamps.push_back(line.substr(0, line.find('\t', line.find('\t') + 1)));
    }
    return stamps;
  }

  RecorderSession own;
};

TEST_P(ReconversionTiming, StartsWhereTheDefinitionSaysAtTheChosenIntervals) {
  const TimingCase& c = GetParam();
  ConversionJob job = RetrievedJob();
  ASSERT_TRUE(job.clock.altEncoder);
  ReconversionDefinition d;
  d.confirmed = true;
  d.gReconStartDate = c.startDate;
  d.gReconStartTime = c.startTime;
  d.gConvNewData = c.convNewData;
  ApplyReconversionDefinition(job, d, c.definition);
  fs::copy_file(fs::path(VELMORA_TEST_DATA) / "conversion/model0_fw21/T500.DAD", dir / "T500.DAD");
  const ConversionResult r = ConvertDad(job);
  ASSERT_TRUE(r.ok) << r.failureText;
  EXPECT_EQ(Stamps(), c.stamps);

  EXPECT_EQ(own.gStartDelay, 0);
  EXPECT_EQ(own.gStartDateTimeParts.Minute, c.startMinute);
  EXPECT_EQ(own.gStartDateTimeParts.Second, 0);
  EXPECT_EQ(own.gAltInterval1Count, c.altCount1);
  const RecorderSession fresh;
  // The program's session stays as it was.
  EXPECT_EQ(ProgramSession().gStartDateTimeParts.Year, fresh.gStartDateTimeParts.Year);
  EXPECT_EQ(ProgramSession().gStartDateTimeParts.Minute, fresh.gStartDateTimeParts.Minute);
  EXPECT_EQ(ProgramSession().gAltInterval1, fresh.gAltInterval1);
  EXPECT_EQ(ProgramSession().gAltInterval1Count, fresh.gAltInterval1Count);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReconversionTiming, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora
