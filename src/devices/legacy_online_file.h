#pragma once
// The .ONL text file of the older online windows: the numbered "#" header lines of the data-file
// format and one line per reading, written as the readings come.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/date_time.h"
#include "core/format_settings.h"
#include "devices/legacy_online_kind.h"
#include "devices/legacy_online_values.h"

namespace velmora {

// What the header lines say besides the units.
struct LegacyOnlineHeaderInputs {
  LegacyOnlineKind kind = LegacyOnlineKind::Temperature;
  TDateTime now = 0;
  FormatSettings systemFormat;  // the date and time of line "#0"
  std::string recorder;         // sequence number text and recorder name
  int channels = 1;             // the model's channel count
  uint8_t decimalPoint = 1, dateFormat = 0, dateSeparator = 0, timeSeparator = 0;
};

// The header lines, without line ends.
std::vector<std::string> LegacyOnlineHeader(const LegacyOnlineHeaderInputs& in, const LegacyOnlineCalibration& cal);

// One data line, without its line end: the reading number right-aligned in five characters
// (more when it needs them), the date and time, the temperature and the second channel.
std::string LegacyOnlineDataLine(LegacyOnlineKind kind, int64_t number, TDateTime time, const FormatSettings& dat,
                                 uint8_t decimalPoint, const LegacyOnlineCalibration& cal, long double temperature,
                                 long double second);

// The same line with the raw counts as integers in place of the values (the raw display).
std::string LegacyOnlineRawDataLine(LegacyOnlineKind kind, int64_t number, TDateTime time, const FormatSettings& dat,
                                    uint16_t temperatureCount, uint16_t secondCount);

// The column caption of the temperature and of the second channel for the current units.
std::string LegacyTemperatureCaption(LegacyOnlineKind kind, const LegacyOnlineCalibration& cal);
std::string LegacySecondCaption(LegacyOnlineKind kind, const LegacyOnlineCalibration& cal);

// A text file of the run, created afresh and closed by its destructor; each line goes to disk
// at once (CR LF ends, the data files' code page). Opening or writing failures throw
// std::runtime_error naming the file.
class LegacyOnlineText {
 public:
  explicit LegacyOnlineText(std::filesystem::path path);
  void WriteLine(const std::string& line);
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::ofstream out_;
};

}  // namespace velmora
