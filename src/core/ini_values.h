#pragma once
#include <string_view>

#include "core/date_time.h"
#include "core/format_settings.h"
#include "platform/ini_file.h"

namespace velmora {

// INI values written in the user's regional formats: floats with the decimal separator, dates
// in the short date format, times in the long time format. A value that does not read as its
// type (or is missing or empty) gives the default.
double ReadFloat(const platform::IniFile& ini, std::string_view section, std::string_view key, double def,
                 const FormatSettings& fs);
TDateTime ReadDate(const platform::IniFile& ini, std::string_view section, std::string_view key, TDateTime def,
                   const FormatSettings& fs);
TDateTime ReadTime(const platform::IniFile& ini, std::string_view section, std::string_view key, TDateTime def,
                   const FormatSettings& fs);
TDateTime ReadDateTime(const platform::IniFile& ini, std::string_view section, std::string_view key, TDateTime def,
                       const FormatSettings& fs);

void WriteFloat(platform::IniFile& ini, std::string_view section, std::string_view key, double value,
                const FormatSettings& fs);
void WriteDate(platform::IniFile& ini, std::string_view section, std::string_view key, TDateTime value,
               const FormatSettings& fs);
void WriteTime(platform::IniFile& ini, std::string_view section, std::string_view key, TDateTime value,
               const FormatSettings& fs);
void WriteDateTime(platform::IniFile& ini, std::string_view section, std::string_view key, TDateTime value,
                   const FormatSettings& fs);

}  // namespace velmora
