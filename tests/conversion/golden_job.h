#pragma once
// What the golden conversions share: the data environment and job settings the
// golden files were worked out for, and the tests' file and register helpers.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "conversion/conversion_job.h"
#include "core/date_time.h"
#include "core/extended_float.h"
#include "data/data_environment.h"
#include "platform/temp_folder.h"

namespace velmora::test {

// A file's bytes, as the golden comparisons read them.
inline std::string ReadFile(const std::filesystem::path& p) { return velmora::testkit::ReadBytes(p); }

// Writes `values` as 10-byte extended numbers, the first at `firstRegister`.
inline void PutExtended(std::vector<uint8_t>& image, int firstRegister, std::initializer_list<long double> values) {
  int r = firstRegister;
  for (long double v : values) {
    const ExtendedBytes b = EncodeExtended(v);
    std::copy(b.begin(), b.end(), image.begin() + r - 1);
    r += 10;
  }
}

// Every model, converted on 04.03.2024 at 10:20:30, with dates as dd.mm.yyyy
// and a decimal point.
inline void SetGoldenEnvironment(DataEnvironment& env) {
  env.models = ModelsFromTypeTable();
  env.now = [] { return EncodeDate(2024, 3, 4) + EncodeTime(10, 20, 30, 0); };
  env.datFormatSettings.decimalSeparator = '.';
  env.datFormatSettings.dateSeparator = '.';
  env.datFormatSettings.shortDateFormat = "dd/mm/yyyy";
  env.datFormatSettings.longTimeFormat = "hh:nn:ss";
}

// °C with three decimals and bar with `pressureDecimals`, a measurement a
// minute from 02.01.2024 12:00:00, written with the formats and clock of `env`.
inline void SetGoldenSettings(ConversionJob& job, DataEnvironment& env, int pressureDecimals) {
  job.settings.gUnitsT = {eCelsius, 3};
  job.settings.gUnitsP = {eBar, pressureDecimals};
  job.clock.start = {24, 1, 2, 12, 0, 0};
  job.clock.text = ClockTextFormat::FromChoices(0, 0, 0, 0, 0);
  job.intervals.gIntervalSeconds[0] = 60;
  job.intervals.gIntervalSequence[0] = 1;
  job.systemFormat = env.datFormatSettings;
  job.now = env.now;
  job.dataEnvironment = &env;
}

}  // namespace velmora::test
