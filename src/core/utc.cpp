/*
 * Converts date-times between local time and UTC through the C library and describes the system's
 * time zone as text. The conversions go from TDateTime to std::tm, on to time_t and back, with the
 * milliseconds carried beside them because std::tm has no field for them. GetText combines the
 * current offset with the zone name that CurrentZoneName finds.
 */
#include "core/utc.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "core/date_time_text.h"

namespace velmora {
namespace {

std::tm toTm(TDateTime value, int& millisecond) {
  DateParts d;
  TimeParts t;
  DecodeDateTime(value, d, t);
  millisecond = t.millisecond;
  std::tm tm{};
  // std::tm counts years from 1900 and months from 0, so March 2024 becomes 124 and 2; fromTm
  // reverses both.
  tm.tm_year = d.year - 1900;
  tm.tm_mon = d.month - 1;
  tm.tm_mday = d.day;
  tm.tm_hour = t.hour;
  tm.tm_min = t.minute;
  tm.tm_sec = t.second;
  tm.tm_isdst = -1;  // let the zone database decide for that date
  return tm;
}

TDateTime fromTm(const std::tm& tm, int millisecond) {
  return EncodeDateTime(DateParts{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday},
                        TimeParts{tm.tm_hour, tm.tm_min, tm.tm_sec, millisecond});
}

std::string stripZoneinfo(std::string name) {
  // The second marker catches a relative path that starts with the folder name. For example,
  // /usr/share/zoneinfo/Europe/Berlin becomes Europe/Berlin.
  for (std::string_view marker : {"/zoneinfo/", "zoneinfo/"})
    if (const size_t at = name.find(marker); at != std::string::npos) return name.substr(at + marker.size());
  return name;
}

}  // namespace

TDateTime Now() {
  const auto now = std::chrono::system_clock::now();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  const time_t seconds = static_cast<time_t>(ms / 1000);
  std::tm local{};
  localtime_r(&seconds, &local);
  return fromTm(local, static_cast<int>(ms % 1000));
}

TDateTime TUtc::LocalTimeToUtcTime(TDateTime localTime) {
  int millisecond = 0;
  std::tm tm = toTm(localTime, millisecond);
  tzset();
  // mktime reads the parts as local time, while timegm in the reverse conversion reads them as
  // UTC.
  const time_t seconds = mktime(&tm);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  return fromTm(utc, millisecond);
}

TDateTime TUtc::UtcTimeToLocalTime(TDateTime utcTime) {
  int millisecond = 0;
  std::tm tm = toTm(utcTime, millisecond);
  const time_t seconds = timegm(&tm);
  // localtime_r need not look at TZ itself, so the zone is loaded before it is called.
  tzset();
  std::tm local{};
  localtime_r(&seconds, &local);
  return fromTm(local, millisecond);
}

std::string TUtc::DateTimeToString(TDateTime time, int recorderTypeNr, const FormatSettings& fs) {
  // Only times of recorder types that Supported accepts are shifted to local time; others are
  // formatted as they stand.
  if (Supported(recorderTypeNr)) time = UtcTimeToLocalTime(time);
  return FormatDateTime("ddddd tt", time, fs);
}

std::string TUtc::OffsetText(int biasMinutes) {
  if (biasMinutes == 0) return {};
  const int minutes = biasMinutes < 0 ? -biasMinutes : biasMinutes;
  char text[16];
  // The bias is UTC minus local time, so its sign is turned round: -60 gives +01:00 and 210 gives
  // -03:30.
  std::snprintf(text, sizeof text, "%c%.2d:%.2d", biasMinutes < 0 ? '+' : '-', minutes / 60, minutes % 60);
  return text;
}

std::string TUtc::TimeZoneDisplayName(std::string_view zoneName) {
  static constexpr std::string_view kUtcAliases[] = {"UTC",       "Etc/UTC",       "UCT",  "Etc/UCT",
                                                     "Universal", "Etc/Universal", "Zulu", "Etc/Zulu"};
  for (auto alias : kUtcAliases)
    if (zoneName == alias) return std::string(kUtcZoneName);
  return std::string(zoneName);
}

// Tries the TZ variable, then /etc/timezone, then the target of the /etc/localtime link. The
// result is empty when none gives a name.
std::string TUtc::CurrentZoneName() {
  if (const char* tz = std::getenv("TZ"); tz && *tz) {
    // TZ may start with a colon, which is not part of the name.
    std::string name = tz[0] == ':' ? tz + 1 : tz;
    return stripZoneinfo(name);
  }
  if (std::ifstream file("/etc/timezone"); file) {
    std::string name;
    if (std::getline(file, name) && !name.empty()) return name;
  }
  std::error_code error;
  const auto target = std::filesystem::read_symlink("/etc/localtime", error);
  return error ? std::string() : stripZoneinfo(target.string());
}

std::string TUtc::GetText() {
  tzset();
  const time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_gmtoff is in seconds east of UTC: 3600 becomes a bias of -60, which OffsetText writes as
  // +01:00.
  const int bias = static_cast<int>(-local.tm_gmtoff / 60);
  return "(UTC" + OffsetText(bias) + ") " + TimeZoneDisplayName(CurrentZoneName());
}

}  // namespace velmora
