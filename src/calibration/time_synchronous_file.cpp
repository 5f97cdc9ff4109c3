#include "calibration/time_synchronous_file.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace velmora {

namespace {

constexpr double kSteps[] = {1.0 / 24, 1.0 / 144, 1.0 / 288, 1.0 / 1440};
constexpr int kGridMinutes[] = {60, 10, 5, 1};

int64_t GridTicks(double t) { return std::llround(t * 1e8); }

// The grid times after an origin. Each is worked out from the origin and its number of steps:
// a step (1/144 day and the like) added up again and again drifts, within hours, far enough to
// take a grid time for one before the measurement that lies on it.
class GridClock {
 public:
  GridClock(TDateTime origin, double step) : origin_(origin), step_(step) {}
  TDateTime Time() const { return origin_ + double(steps_) * step_; }
  bool Before(TDateTime lineTime) const { return GridTicks(Time()) < GridTicks(lineTime); }
  void Advance() { ++steps_; }

 private:
  TDateTime origin_;
  double step_;
  int64_t steps_ = 1;  // the first grid time is one step after the origin
};

// The date and time of one data line, read from the fields after the measurement number.
struct DataLine {
  std::string number;  // the text before the first field separator
  TDateTime time = 0;  // date, hour and minute; seconds are ignored
  int hour = 0, minute = 0;
  // How the line writes its date and time, so that empty lines read the same way.
  char dateSeparator = '.', timeSeparator = ':';
  bool fourDigitYear = true;
};

std::vector<std::string> Numbers(const std::string& token, char& separator) {
  std::vector<std::string> parts(1);
  for (char ch : token) {
    if (std::isdigit(static_cast<unsigned char>(ch))) {
      parts.back() += ch;
    } else {
      if (parts.size() == 1) separator = ch;
      parts.emplace_back();
    }
  }
  return parts;
}

// Dates in data files are read by field rather than at fixed columns, so that files with a
// four-digit year (what this program writes) and older ones with two digits both work.
DataLine ReadDataLine(const std::string& line, const TsdLineFormat& format) {
  DataLine d;
  const size_t p = line.find(format.fieldSeparator);
  const auto bad = [&line] { return std::runtime_error("\"" + line + "\" is not a valid date and time"); };
  if (p == std::string::npos) throw bad();
  d.number = line.substr(0, p);
  const size_t dateEnd = line.find_first_of(" \t", p + 1);
  if (dateEnd == std::string::npos) throw bad();
  const std::string dateText = line.substr(p + 1, dateEnd - p - 1);
  const size_t timeEnd = line.find_first_of(" \t", dateEnd + 1);
  const std::string timeText =
      line.substr(dateEnd + 1, timeEnd == std::string::npos ? std::string::npos : timeEnd - dateEnd - 1);
  const auto date = Numbers(dateText, d.dateSeparator);
  const auto time = Numbers(timeText, d.timeSeparator);
  if (date.size() != 3 || time.size() < 2) throw bad();
  for (const auto& part : date)
    if (part.empty() || part.size() > 4) throw bad();
  if (time[0].size() != 2 || time[1].size() != 2) throw bad();
  const int first = std::stoi(date[0]), second = std::stoi(date[1]);
  int year = std::stoi(date[2]);
  d.fourDigitYear = date[2].size() > 2;
  if (!d.fourDigitYear) year += 2000;
  const int day = format.monthFirst ? second : first, month = format.monthFirst ? first : second;
  d.hour = std::stoi(time[0]);
  d.minute = std::stoi(time[1]);
  if (!IsValidDate(year, month, day) || d.hour > 23 || d.minute > 59) throw bad();
  d.time = EncodeDate(year, month, day) + EncodeTime(d.hour, d.minute, 0, 0);
  return d;
}

std::string Two(int value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", value);
  return text;
}

// An empty line for grid time t, written with the date and time layout of the data line.
std::string EmptyLine(const DataLine& current, double t, const TsdLineFormat& format) {
  DateParts d;
  TimeParts tp;
  DecodeDateTime(t, d, tp);  // decoding rounds to the millisecond: a sum of steps lands on its minute
  const std::string sep(1, current.dateSeparator);
  const std::string year = current.fourDigitYear ? std::to_string(d.year) : Two(d.year % 100);
  const std::string date =
      format.monthFirst ? Two(d.month) + sep + Two(d.day) + sep + year : Two(d.day) + sep + Two(d.month) + sep + year;
  const std::string ts(1, current.timeSeparator);
  const std::string time = Two(tp.hour) + ts + Two(tp.minute) + ts + "00";
  const char between = format.dateTimeTogether ? format.fieldSeparator : ' ';
  return current.number + format.fieldSeparator + date + between + time + format.fieldSeparator + format.nullText;
}

// A line on the grid is copied unless the line before it lies in the same minute. The whole
// date and time are compared, not the minute alone, so that hourly or daily data whose lines
// share their minute of the hour keep every line.
bool NewGridLine(const DataLine& line, const DataLine& previous, uint8_t interval) {
  return TsdMinuteOnGrid(line.minute, interval) && GridTicks(line.time) != GridTicks(previous.time);
}

}  // namespace

double TsdStep(uint8_t interval) { return kSteps[interval < 4 ? interval : 0]; }

bool TsdMinuteOnGrid(int minute, uint8_t interval) { return minute % kGridMinutes[interval < 4 ? interval : 0] == 0; }

std::string TsdMissingFileText(const std::filesystem::path& datFile) {
  return datFile.string() + " Not found\rTerminating DAT->TSD conversion!";
}

bool ConvertDatToTsd(const std::filesystem::path& name, const TsdSettings& settings, const TsdLineFormat& format) {
  std::filesystem::path dat = name, tsd = name;
  dat.replace_extension(".DAT");
  tsd.replace_extension(".TSD");
  std::ifstream in(dat, std::ios::binary);
  if (!in) return false;
  std::ofstream out(tsd, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("Cannot create " + tsd.string());
  const auto write = [&out](const std::string& text) { out << text << "\r\n"; };
  const auto next = [&in](std::string& line) {
    if (!std::getline(in, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
  };

  std::string line;
  bool more = next(line);
  if (more && line.find('#') != std::string::npos) {
    while (more && line.find('#') != std::string::npos) {
      write(line);
      more = next(line);
    }
  }
  if (!more) return true;

  DataLine previous = ReadDataLine(line, format);
  TDateTime origin = previous.time;
  if (TsdMinuteOnGrid(previous.minute, settings.interval)) {
    write(line);
  } else {
    // A first line off the grid: the grid starts at the grid time before it, and the line
    // itself is left out.
    const int gridMinute =
        previous.minute - previous.minute % kGridMinutes[settings.interval < 4 ? settings.interval : 0];
    origin = std::floor(previous.time) + EncodeTime(previous.hour, gridMinute, 0, 0);
  }
  GridClock grid(origin, TsdStep(settings.interval));
  while (next(line)) {
    if (line.empty()) continue;
    const DataLine current = ReadDataLine(line, format);
    while (grid.Before(current.time)) {
      if (settings.includeEmpty) write(EmptyLine(current, grid.Time(), format));
      grid.Advance();
    }
    if (NewGridLine(current, previous, settings.interval)) {
      write(line);
      grid.Advance();
    }
    previous = current;
  }
  return true;
}

}  // namespace velmora
