/*
 * Turns dates and times into INI text and back. Writing uses one fixed set of format settings,
 * while parsing tries that set first and the caller's regional settings second. The Read functions
 * add the key lookup and the default on top of the Parse functions, so both accept the same texts.
 */
#include "shell/ini_date_time.h"

#include "core/date_time_text.h"
#include "platform/ini_file.h"

namespace velmora {

namespace {

// In these patterns "nn" is the minutes, because "mm" is the month. The separators are set along
// with the patterns so that none of them comes from the user's regional settings.
FormatSettings FixedForm() {
  FormatSettings fs;
  fs.dateSeparator = '-';
  fs.timeSeparator = ':';
  fs.shortDateFormat = "yyyy-mm-dd";
  fs.longTimeFormat = "hh:nn:ss";
  return fs;
}

template <class Parse>
std::optional<TDateTime> FixedThenRegional(std::string_view text, const FormatSettings& locale, Parse parse) {
  // The fixed form must go first: "2024-03-04" is then settled as 4 March before a regional order
  // of day and month can be applied to it.
  if (auto fixed = parse(text, FixedForm())) return fixed;
  return parse(text, locale);
}

template <class Parse>
TDateTime ReadWith(const platform::IniFile& ini, std::string_view section, std::string_view key, TDateTime def,
                   const FormatSettings& locale, Parse parse) {
  const auto text = ini.Find(section, key);
  // A missing key, an empty value and a text that fails both forms all end in the default, so the
  // caller cannot tell them apart.
  if (!text || text->empty()) return def;
  // The parser passed in here makes both attempts itself, unlike the one given to
  // FixedThenRegional, which is called once per form.
  return parse(*text, locale).value_or(def);
}

}  // namespace

std::string IniDateText(TDateTime value) { return FormatDateTime("yyyy-mm-dd", value, FixedForm()); }
std::string IniTimeText(TDateTime value) { return FormatDateTime("hh:nn:ss", value, FixedForm()); }
// Whole seconds are the finest step written, so a value read back can lack its fraction of a
// second.
std::string IniDateTimeText(TDateTime value) { return FormatDateTime("yyyy-mm-dd hh:nn:ss", value, FixedForm()); }

std::optional<TDateTime> ParseIniDate(std::string_view text, const FormatSettings& locale) {
  return FixedThenRegional(text, locale,
                           [](std::string_view t, const FormatSettings& fs) { return TryStrToDate(t, fs); });
}

std::optional<TDateTime> ParseIniTime(std::string_view text, const FormatSettings& locale) {
  return FixedThenRegional(text, locale,
                           [](std::string_view t, const FormatSettings& fs) { return TryStrToTime(t, fs); });
}

std::optional<TDateTime> ParseIniDateTime(std::string_view text, const FormatSettings& locale) {
  return FixedThenRegional(text, locale,
                           [](std::string_view t, const FormatSettings& fs) { return TryStrToDateTime(t, fs); });
}

TDateTime ReadIniDate(const platform::IniFile& ini, std::string_view section, std::string_view key, TDateTime def,
                      const FormatSettings& locale) {
  return ReadWith(ini, section, key, def, locale, ParseIniDate);
}

TDateTime ReadIniTime(const platform::IniFile& ini, std::string_view section, std::string_view key, TDateTime def,
                      const FormatSettings& locale) {
  return ReadWith(ini, section, key, def, locale, ParseIniTime);
}

TDateTime ReadIniDateTime(const platform::IniFile& ini, std::string_view section, std::string_view key, TDateTime def,
                          const FormatSettings& locale) {
  return ReadWith(ini, section, key, def, locale, ParseIniDateTime);
}

}  // namespace velmora
