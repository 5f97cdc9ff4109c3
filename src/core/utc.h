#pragma once
#include <string>
#include <string_view>

#include "core/date_time.h"
#include "core/format_settings.h"

namespace velmora {

// The local date and time now.
TDateTime Now();

// Conversions between the PC's local time and UTC, the program's date-time text and the
// description of the PC's time zone. Most recorders keep local time; the satellite tag keeps UTC.
class TUtc {
 public:
  static constexpr int kUtcRecorderType = 28;
  static constexpr std::string_view kUtcZoneName = "Coordinated Universal Time";

  // True exactly for the recorder type that keeps its clock in UTC.
  static bool Supported(int recorderTypeNr) { return recorderTypeNr == kUtcRecorderType; }

  // Both use the offset of the time zone in force at the date converted (daylight-saving time
  // included), and keep milliseconds.
  static TDateTime LocalTimeToUtcTime(TDateTime localTime);
  static TDateTime UtcTimeToLocalTime(TDateTime utcTime);

  // "ddddd tt" of the time; for the recorder type that keeps UTC the time is shown in local time.
  static std::string DateTimeToString(TDateTime time, int recorderTypeNr, const FormatSettings& fs);

  // "(UTC" + offset now ("+01:00", "-05:00", nothing for 0) + ") " + the zone's name.
  static std::string GetText();

  // The offset text of a bias in minutes (UTC = local + bias): -60 gives "+01:00", 300 "-05:00".
  static std::string OffsetText(int biasMinutes);

  // The name shown for a zone: the zone database name, "Coordinated Universal Time" for UTC.
  static std::string TimeZoneDisplayName(std::string_view zoneName);

  // The name of the PC's zone: $TZ, /etc/timezone or the /etc/localtime link; empty when unknown.
  static std::string CurrentZoneName();
};

}  // namespace velmora
