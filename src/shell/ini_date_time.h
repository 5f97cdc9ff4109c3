#pragma once
// Dates and times in the INI files. They are written in one fixed form
// ("yyyy-mm-dd", "hh:nn:ss"), so a file stays readable when the user's regional
// settings change; on reading, the fixed form and the regional one are both
// accepted, so files written with regional dates keep their values.
#include <optional>
#include <string>
#include <string_view>

#include "core/date_time.h"
#include "core/format_settings.h"

namespace velmora {

namespace platform {
class IniFile;
}

std::string IniDateText(TDateTime value);
std::string IniTimeText(TDateTime value);
std::string IniDateTimeText(TDateTime value);

// No value when the text is neither in the fixed nor in the regional form.
std::optional<TDateTime> ParseIniDate(std::string_view text, const FormatSettings& locale);
std::optional<TDateTime> ParseIniTime(std::string_view text, const FormatSettings& locale);
std::optional<TDateTime> ParseIniDateTime(std::string_view text, const FormatSettings& locale);

// Key access with a default for a missing or unreadable value.
TDateTime ReadIniDate(const platform::IniFile& ini, std::string_view section, std::string_view key, TDateTime def,
                      const FormatSettings& locale);
TDateTime ReadIniTime(const platform::IniFile& ini, std::string_view section, std::string_view key, TDateTime def,
                      const FormatSettings& locale);
TDateTime ReadIniDateTime(const platform::IniFile& ini, std::string_view section, std::string_view key, TDateTime def,
                          const FormatSettings& locale);

}  // namespace velmora
