/*
 * Stores numbers, dates and times as INI text and reads them back through one shared helper. Each
 * reader passes its own parser to that helper, which settles when the default applies, and each
 * writer formats the value and stores it as a string. Reading needs the same format settings as
 * writing, or the text may fail to parse or give another value.
 */
#include "core/ini_values.h"

#include "core/date_time_text.h"
#include "core/number_text.h"

namespace velmora {
namespace {

// The parser must return an optional, whose value_or supplies the default for unreadable text. A
// missing key and an empty value leave earlier, so the parser never sees empty text. Dates and
// times pass through here as plain double values.
template <class Parse>
double readWith(const platform::IniFile& ini, std::string_view section, std::string_view key, double def, Parse parse) {
  const auto text = ini.Find(section, key);
  if (!text || text->empty()) return def;
  return parse(*text).value_or(def);
}

}  // namespace

double ReadFloat(const platform::IniFile& ini, std::string_view section, std::string_view key, double def,
                 const FormatSettings& fs) {
  return readWith(ini, section, key, def, [&](std::string_view t) { return TryStrToFloat(t, fs); });
}

TDateTime ReadDate(const platform::IniFile& ini, std::string_view section, std::string_view key, TDateTime def,
                   const FormatSettings& fs) {
  return readWith(ini, section, key, def, [&](std::string_view t) { return TryStrToDate(t, fs); });
}

TDateTime ReadTime(const platform::IniFile& ini, std::string_view section, std::string_view key, TDateTime def,
                   const FormatSettings& fs) {
  return readWith(ini, section, key, def, [&](std::string_view t) { return TryStrToTime(t, fs); });
}

TDateTime ReadDateTime(const platform::IniFile& ini, std::string_view section, std::string_view key, TDateTime def,
                       const FormatSettings& fs) {
  return readWith(ini, section, key, def, [&](std::string_view t) { return TryStrToDateTime(t, fs); });
}

void WriteFloat(platform::IniFile& ini, std::string_view section, std::string_view key, double value,
                const FormatSettings& fs) {
  ini.WriteString(section, key, FloatToStr(value, fs));
}

// Only the date part is written, so a time of day in `value` is lost on reading back.
void WriteDate(platform::IniFile& ini, std::string_view section, std::string_view key, TDateTime value,
               const FormatSettings& fs) {
  ini.WriteString(section, key, DateToStr(value, fs));
}

void WriteTime(platform::IniFile& ini, std::string_view section, std::string_view key, TDateTime value,
               const FormatSettings& fs) {
  ini.WriteString(section, key, TimeToStr(value, fs));
}

void WriteDateTime(platform::IniFile& ini, std::string_view section, std::string_view key, TDateTime value,
                   const FormatSettings& fs) {
  ini.WriteString(section, key, DateTimeToStr(value, fs));
}

}  // namespace velmora
