/*
 * Gives the data tests their common ground: byte-exact file access, a progress recorder, format
 * and date helpers, and a fixture with a prepared environment. DataFixture builds env and dir anew
 * for each test and removes the folder afterwards, so files written through Path do not carry
 * over. The clock, year, sequence and serial number are pinned, which keeps captions and parsed
 * dates independent of the day of the run.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <unistd.h>

#include "core/date_time.h"
#include "core/format_settings.h"
#include "data/data_environment.h"
#include "data/data_set.h"
#include "data/wait_progress.h"
#include "model_identities.h"

namespace velmora::test {

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Binary mode keeps CR LF and bytes above 7F as given. The stream closes on return, so the file is
// complete when the next statement reads it.
inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

inline bool FileExistsAt(const std::string& path) { return std::filesystem::exists(path); }

// A wait window that keeps the line counts it is shown.
class RecordingProgress : public WaitProgress {
 public:
  void SetNumberOfMeasurements(int) override {}
  void ExecuteShowConMes(const std::string&) override {}
  void ExecuteCloseMes() override {}
  void ExecuteShowLoadMes() override {}
  void ExecuteUpdLine(int line) override { lines.push_back(line); }
  void ExecuteShowInitDBinMF() override {}
  void ExecuteClose() override {}
  std::vector<int> lines;
};

// The data file's number and date format: `decimal`, `dateSep` and `shortDate`, times hh:mm:ss.
inline FormatSettings DatFormat(char decimal, char dateSep, std::string shortDate) {
  FormatSettings s;
  s.decimalSeparator = decimal;
  s.dateSeparator = dateSep;
  s.timeSeparator = ':';
  s.shortDateFormat = std::move(shortDate);
  s.longTimeFormat = "hh:mm:ss";
  return s;
}

// A date is a count of days and a time a fraction of one, so the sum is the moment: 12:00 adds
// 0.5.
inline TDateTime At(int y, int mo, int d, int h, int mi, int s, int ms) {
  return EncodeDate(y, mo, d) + EncodeTime(h, mi, s, ms);
}

// The temperature and depth channels of the golden file, recorder 1234 of sequence 3.
inline void DescribeTemperatureDepth(TData& d) {
  d.AddAxis("Temperature(°C)", clRed, false);
  d.AddAxis("Depth(m)", clBlue, true);
  // The first argument is the axis number, in the order the axes were added above.
  d.AddSeries(0, "Temp(°C)", "Temp(°C)", clRed, 3);
  d.AddSeries(1, "Depth(m)", "Depth(m)", clBlue, 2);
  d.SetRecorder(3, 27, 1234);
  d.SetChart("D1234DAT", "");
  d.SetArrays(0);
}

inline std::string Golden(const std::string& name) { return std::string(VELMORA_TEST_DATA) + "/datafile/" + name; }

// A fresh environment with a fixed clock (2024-03-05 14:30:00), the models, and a temporary folder.
class DataFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    env.models = ModelIdentities();
    env.applicationName = "Velmora";
    env.versionText = "9.32";
    env.now = [] { return EncodeDate(2024, 3, 5) + EncodeTime(14, 30, 0, 0); };
    env.currentYearForTwoDigitYears = 2025;
    env.currentSequence = 3;
    env.currentSerial = 1234;
    // The process id and the test name keep runs side by side out of each other's folder.
    dir = std::filesystem::temp_directory_path() / ("velmora_data_" + std::to_string(::getpid()) + "_" +
                                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string Path(const std::string& name) const { return (dir / name).string(); }

  DataEnvironment env;
  std::filesystem::path dir;
};

}  // namespace velmora::test
