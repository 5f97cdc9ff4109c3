#pragma once
// The golden conversions: recorders set up as tests/data/conversion/tp_golden.py worked their
// files out, a raw data file of that folder in and every output compared byte for byte.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "conversion/conversion_entry.h"
#include "conversion/conversion_fixture.h"
#include "conversion/golden_job.h"
#include "core/model_table.h"

namespace velmora::test {

class GoldenConversionTest : public ConversionFolderTest {
 protected:
  explicit GoldenConversionTest(std::string prefix = "velmora_gold_") : ConversionFolderTest(std::move(prefix)) {}

  // A recorder of the given model with one measurement a minute from 02.01.2024 12:00:00.
  ConversionJob Job(int type, int recVersion, uint16_t serial, const std::string& name) {
    ConversionJob job;
    job.path = (dir / (name + ".DAT")).string();
    job.recorder.typeNr = type;
    job.recorder.recVersion = recVersion;
    job.recorder.serialNumber = serial;
    job.recorder.sequenceNr = 2;
    job.recorder.recorderName = name;
    job.recorder.sequenceNrText = "2-";
    job.recorder.mid.assign(gTypeTable[static_cast<size_t>(type)].MaxInd, 0);
    SetGoldenSettings(job, env, 3);
    return job;
  }

  // Converts the golden case's raw file and compares every output with the golden files; the
  // outputs are exactly the golden files besides the input. Once on one processor and once on
  // many, where the formulas and the raw echo may go to threads of their own.
  void ExpectGolden(const ConversionJob& job, const std::string& folder, const std::string& name) {
    namespace fs = std::filesystem;
    const fs::path golden = fs::path(VELMORA_TEST_DATA) / "conversion" / folder;
    fs::copy_file(golden / (name + ".DAD"), dir / (name + ".DAD"));
    for (const unsigned processors : {1u, 8u}) {
      SCOPED_TRACE(std::to_string(processors) + " processors");
      ConversionJob on = job;
      on.processors = processors;
      const ConversionResult r = ConvertDad(on);
      ASSERT_TRUE(r.ok) << r.failureText;
      ExpectGoldenFiles(golden);
    }
    if (const char* keep = std::getenv("VELMORA_KEEP_GOLDEN_OUTPUT")) {
      fs::create_directories(fs::path(keep) / folder);
      for (const auto& e : fs::directory_iterator(dir))
        fs::copy_file(e.path(), fs::path(keep) / folder / e.path().filename(), fs::copy_options::overwrite_existing);
    }
    EXPECT_TRUE(boxes->Presented().empty());
  }

  // A raw data file of `values`, one a line.
  static void WriteDad(const std::filesystem::path& path, const std::vector<int>& values) {
    std::ofstream out(path, std::ios::binary);
    for (int v : values) out << v << "\r\n";
  }

  // The data rows of a data-set file: every line not starting with "#", without its CR.
  static std::vector<std::string> Rows(const std::filesystem::path& path) {
    std::vector<std::string> rows;
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);)
      if (!line.empty() && line[0] != '#') rows.push_back(line.substr(0, line.size() - 1));
    return rows;
  }
};

// Writes `values` as 8-byte doubles, the first at `firstRegister`.
inline void PutDouble(std::vector<uint8_t>& image, int firstRegister, std::initializer_list<double> values) {
  int r = firstRegister;
  for (double v : values) {
    std::memcpy(&image[static_cast<size_t>(r - 1)], &v, sizeof v);
    r += 8;
  }
}

// Model 3 with its sub-type active: in sensor mode 1 it records two temperatures per record,
// in sensor mode 2 two pressures. T = -5 + 0.01·count °C, P = 0.001·count bar.
inline ConversionJob Model3(ConversionJob job, uint8_t sensorMode) {
  job.recorder.subTypeActive = true;
  job.recorder.sensorMode = sensorMode;
  PutExtended(job.recorder.mid, 140, {-5.0L, 0.01L, 0, 0, 0, 0});
  PutExtended(job.recorder.mid, 200, {0, 0.001L, 0, 0, 0, 0});
  return job;
}

// Model 0: T = -5 + 0.01·count °C. Below firmware 22 two 12-bit counts a record, from
// firmware 22 one 16-bit count.
inline ConversionJob Model0(ConversionJob job) {
  PutExtended(job.recorder.mid, 90, {-5.0L, 0.01L, 0, 0, 0, 0});
  return job;
}

// Model 0 from firmware 22: the 16-bit counts span the whole word, T = -5 + 0.001·count °C.
inline ConversionJob Model0Firmware22(ConversionJob job) {
  PutExtended(job.recorder.mid, 90, {-5.0L, 0.001L, 0, 0, 0, 0});
  job.recorder.type0Fw22 = true;
  return job;
}

// Model 26: two inner-temperature-compensated samples in every three records; the sets of
// tp_golden.py, the unit-bar correction on.
inline ConversionJob Model26(ConversionJob job) {
  std::vector<uint8_t>& mid = job.recorder.mid;
  PutExtended(mid, 90, {0, 0.5L, 0, 0, 0});
  PutExtended(mid, 140, {0, 1.0L, 0, 0, 0});
  PutExtended(mid, 190, {-5.0L, 0.01L, 0, 0, 0, 0});
  PutExtended(mid, 250, {0, 0, 0, 0, 0, 100.0L, 0, 0.1L, 0});
  PutExtended(mid, 340, {900.0L, 0.1L, 0, 0});
  PutExtended(mid, 380, {0, 0.001L});
  PutExtended(mid, 400, {-250.0L, 0.25L, 0, 0});
  PutDouble(mid, 455, {0.01, 0.002});
  job.settings.gUnitsTi = {eCelsius, 3};
  job.settings.gUnitBarCorrection = true;
  return job;
}

// Model 1 with firmware 1: temperatures, pressures and inner temperatures in three records.
inline ConversionJob Model1Firmware1(ConversionJob job) {
  PutExtended(job.recorder.mid, 90, {-5.0L, 0.01L, 0, 0, 0, 0});
  PutExtended(job.recorder.mid, 150, {0, 0.001L, 0, 0, 0, 0});
  PutExtended(job.recorder.mid, 270, {-5.0L, 0.02L, 0, 0, 0, 0});
  job.settings.gUnitsTi = {eCelsius, 3};
  return job;
}

// Model 31, the load cell: load = 0.01·count kg, shown in kilograms or pounds.
inline ConversionJob Model31(ConversionJob job, TLoadCell unit) {
  PutExtended(job.recorder.mid, 140, {0, 0.01L});
  job.gUnitsLC = {unit, 3};
  return job;
}

// The temperature-depth recorders: T = -5 + 0.01·count °C, P = 0.001·count bar.
inline ConversionJob TemperatureDepth(ConversionJob job) {
  PutExtended(job.recorder.mid, 140, {-5.0L, 0.01L, 0, 0, 0, 0});
  PutExtended(job.recorder.mid, 200, {0, 0.001L, 0, 0, 0, 0});
  return job;
}

// Model 4 with a burst of four measurements in every step of slot 1 (burst option 1).
inline ConversionJob Model4Burst(ConversionJob job) {
  job = TemperatureDepth(std::move(job));
  job.intervals.gIntervalSlots[0][6] = 1;
  job.intervals.gIntervalSlots[0][7] = 1;
  job.recorder.burstCounts = {0, 4};
  return job;
}

}  // namespace velmora::test
