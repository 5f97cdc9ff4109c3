/*
 * Prepares a data set for one recorder and file type before its rows are filled in.
 * SetupRecorderData obtains a template text for the model, has its unit placeholders expanded, and
 * hands the pieces between backslashes to the data set as meta lines, which are then applied
 * together. The template comes from the caller's function or the built-in builder, with the
 * recorder-files setup as the fallback. Array size, recorder identity, file path and chart caption
 * follow.
 */
#include "data/setup_recorder_data.h"
#include "core/chart_meta_lines.h"
#include "core/recorder_families.h"

#include <array>

namespace velmora {
namespace {

// The search resumes behind the inserted text, so a replacement is never expanded again. `what`
// must not be empty, or the loop would not end.
void ReplaceAll(std::string& text, std::string_view what, std::string_view with) {
  size_t pos = 0;
  while ((pos = text.find(what, pos)) != std::string::npos) {
    text.replace(pos, what.size(), with);
    pos += with.size();
  }
}

template <size_t N>
std::string_view Pick(const std::array<std::string_view, N>& table, int index) {
  // An index outside the table falls back to the first entry, so a pressure unit of 7 reads as
  // "Bar" with the caption "Pressure".
  return index >= 0 && static_cast<size_t>(index) < N ? table[static_cast<size_t>(index)] : table[0];
}

}  // namespace

std::string ExpandUnitPlaceholders(std::string_view text, const UnitSettings& u, int model) {
  static constexpr std::array<std::string_view, 2> kTempUnits = {"°C", "°F"};
  static constexpr std::array<std::string_view, 4> kPressCaptions = {"Pressure", "Depth", "Depth", "Pressure"};
  static constexpr std::array<std::string_view, 4> kPressShort = {"Press", "Depth", "Depth", "Press"};
  static constexpr std::array<std::string_view, 4> kPressUnits = {"Bar", "m", "fthm", "psi"};
  static constexpr std::array<std::string_view, 2> kLightShort = {"lx", "lm/sqft"};
  static constexpr std::array<std::string_view, 2> kLightLong = {"Lux", "FootCandle"};
  static constexpr std::array<std::string_view, 2> kLoadUnits = {"kg", "lb"};
  static constexpr std::array<std::string_view, 3> kCompass = {"4p", "8p", "16p"};
  std::string s(text);
  // No placeholder is the beginning of another, so replacing "%Tu" leaves "%Tiu" and "%Tid" intact
  // for their own calls.
  ReplaceAll(s, "%Tu", Pick(kTempUnits, u.temperatureUnit));
  ReplaceAll(s, "%Td", std::to_string(u.temperatureDecimals));
  ReplaceAll(s, "%Pc", Pick(kPressCaptions, u.pressureUnit));
  ReplaceAll(s, "%Ps", Pick(kPressShort, u.pressureUnit));
  ReplaceAll(s, "%Pu", Pick(kPressUnits, u.pressureUnit));
  ReplaceAll(s, "%Pd", std::to_string(u.pressureDecimals));
  // True for exactly the two units that Pick captions as "Depth"; an index out of range gives
  // False, in line with its fallback to "Pressure".
  ReplaceAll(s, "%Pi", u.pressureUnit == 1 || u.pressureUnit == 2 ? "True" : "False");
  ReplaceAll(s, "%Sd", std::to_string(u.salinityDecimals));
  ReplaceAll(s, "%Cd", std::to_string(u.conductivityDecimals));
  ReplaceAll(s, "%Tiu", Pick(kTempUnits, u.innerTemperatureUnit));
  ReplaceAll(s, "%Tid", std::to_string(u.innerTemperatureDecimals));
  ReplaceAll(s, "%LuS", Pick(kLightShort, u.lightUnit));
  ReplaceAll(s, "%LuL", Pick(kLightLong, u.lightUnit));
  ReplaceAll(s, "%Ld", std::to_string(u.lightDecimals));
  ReplaceAll(s, "%Ad", std::to_string(u.angleDecimals));
  ReplaceAll(s, "%LCd", std::to_string(u.loadDecimals));
  ReplaceAll(s, "%LCu", Pick(kLoadUnits, u.loadUnit));
  ReplaceAll(s, "%Hd", std::to_string(u.angleDecimals));
  // A compass definition of 1 gives "8p", and "8p(°)" for model 39.
  ReplaceAll(s, "%Hu", std::string(Pick(kCompass, u.compassDefinition)) + (model == 39 ? "(°)" : ""));
  ReplaceAll(s, "%Vd", std::to_string(u.velocityDecimals));
  return s;
}

// The order of the checks decides: the tilt section wins over the rest, and "QBX Vessa PU" takes
// its shared section even when a temperature-only section is set. A model the environment does not
// know gives an empty name unless one of the other cases applies.
std::string RecorderFilesSection(const RecorderForData& r, std::string_view extension, const DataEnvironment& env) {
  const ModelIdentity* model = env.Model(r.model);
  const std::string name = model ? model->name : std::string();
  if (r.model == 39 && r.connected && extension == "ONB" && r.onlineFlag2) return "Tarvik tilt";
  if (name == "QBX Vessa PU") return "QBX Vessa";
  if (r.tempOnly && !r.tempOnlySection.empty()) return r.tempOnlySection;
  return name;
}

void SetupRecorderData(TData& data, const RecorderForData& r, std::string_view extension, std::string_view fileName,
                       const UnitSettings& units, const ProgramTemplate& programTemplate, const MemIniText& setup) {
  DataEnvironment& env = data.Environment();
  const std::string section = RecorderFilesSection(r, extension, env);
  std::string key(extension);
  // Only the lookup key changes, for example "DAT" to "CDAT"; `extension` stays as given for the
  // test below and for the file path.
  if (IsSatelliteTagModel(r.model) && r.satTagRunMode == 1 && (key == "DAT" || key == "DAB")) key = "C" + key;

  std::string text = programTemplate ? programTemplate(r.model, r.subTypeActive, key)
                                     : BuildAxisSeriesTemplate(r.model, SensorMask(r.model, r.subTypeActive), key);
  // For a PU type's "DAT" the setup entry replaces even a template that was found; if the setup
  // has no such entry, the text ends up empty.
  if (text.empty() || (r.isPuType && extension == "DAT")) text = setup.ReadString(section, key);
  // A text with this mark counts as no template at all, so no meta lines are added from it.
  if (text.find("<New>") != std::string::npos) text.clear();
  if (!text.empty())
    for (std::string& piece : SplitByChar(ExpandUnitPlaceholders(text, units, r.model), '\\'))
      data.AddMeta(std::move(piece));
  data.ApplyMeta(data);

  data.SetArrays(DataEnvironment::IsRowLimitedModel(r.model) ? 11000 : 1024);
  data.SetRecorder(r.sequence, r.model, r.serial);

  // The file path and the chart caption: the name with its extension replaced.
  const std::string name(fileName);
  const size_t slash = name.find_last_of('/');
  const size_t dot = name.find_last_of('.');
  // A dot counts only behind the last slash: "/a.b/run" has no extension and stays whole, while
  // "/a.b/run.DAT" is cut to "/a.b/run".
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  const std::string stem = hasExtension ? name.substr(0, dot) : name;
  data.SetFilePath(stem + "." + std::string(extension));
  const std::string base = stem.substr(slash == std::string::npos ? 0 : slash + 1);
  data.SetChart(base + std::string(extension), "");
}

}  // namespace velmora
