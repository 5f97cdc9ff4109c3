/*
 * Turns a data set into a new one holding rates of change. BuildRocData first carries over the
 * meta lines with their captions rewritten by RocCaption, applies them so that the new set knows
 * its series, and then walks the rows once, keeping for each series the last valid value and its
 * time. IsAngular reads the units from the source through a meta listener, so that angles can be
 * differenced across the wrap. MakeRocFromFile puts the reading of a file in front of this.
 */
#include "calibration/rate_of_change.h"

#include <cstdlib>
#include <filesystem>

#include "conversion/temperature_pressure.h"
#include "core/number_text.h"

namespace velmora {

namespace {

constexpr int kTimeFactors[] = {24, 1440, 86400, 1};
constexpr std::string_view kSuffixes[] = {"/hour", "/min", "/sec", ""};

// Splits at every tab, keeping empty fields at the end.
std::vector<std::string> Fields(const std::string& line) {
  // One field exists from the start, so an empty line yields one empty field and Join restores any
  // split line exactly.
  std::vector<std::string> fields(1);
  for (char ch : line) {
    if (ch == '\t')
      fields.emplace_back();
    else
      fields.back() += ch;
  }
  return fields;
}

std::string Join(const std::vector<std::string>& fields) {
  std::string line;
  for (size_t i = 0; i < fields.size(); ++i) line += (i ? "\t" : "") + fields[i];
  return line;
}

// Collects the angular flag of every series from the meta lines.
class AngularListener : public IMetaListener {
 public:
  std::vector<bool> flags;
  void Series(int id, const std::string& caption, TColor, int, const std::string&, int) override {
    if (id < 0) return;
    if (flags.size() < size_t(id) + 1) flags.resize(size_t(id) + 1, false);
    flags[size_t(id)] = SplitCaptionUnit(caption).unit == "°";
  }
  void Axis(int, const std::string&, TColor, bool) override {}
  void Chart(const std::string&, const std::string&) override {}
  void Recorder(int, int, uint16_t) override {}
  void HistogramSetting(int) override {}
  void PuSettings(const std::string&, const std::string&, const std::string&, const std::string&) override {}
};

// Rounding goes through the text form so that the stored number is the one shown with these
// decimals; a decimal comma is turned into a point because strtod may otherwise stop at it.
double RoundToDecimals(double value, int decimals, int decimalMode) {
  std::string text = FloatToStrWidth(0, decimals, decimalMode, value);
  for (char& ch : text)
    if (ch == ',') ch = '.';
  return std::strtod(text.c_str(), nullptr);
}

}  // namespace

// A unit of 4 or more counts as minutes, here and in RocUnitSuffix.
int RocTimeFactor(uint16_t unit) { return kTimeFactors[unit < 4 ? unit : 1]; }

std::string_view RocUnitSuffix(uint16_t unit) { return kSuffixes[unit < 4 ? unit : 1]; }

// With `milli` and unit 1, "Temp(°C)" becomes "Temp(m°C/min)" and "Count" becomes "Count(m/min)".
std::string RocCaption(std::string_view caption, const RocSettings& settings) {
  const std::string prefix = settings.milli ? "m" : "";
  const std::string suffix(RocUnitSuffix(settings.unit));
  if (caption.find('(') == std::string_view::npos) return std::string(caption) + "(" + prefix + suffix + ")";
  const CaptionUnit split = SplitCaptionUnit(caption);
  return split.name + "(" + prefix + split.unit + suffix + ")";
}

std::vector<bool> IsAngular(const TData& data) {
  AngularListener listener;
  data.ApplyMeta(listener);
  return listener.flags;
}

std::unique_ptr<TData> BuildRocData(const TData& source, const RocSettings& settings) {
  const int factor = RocTimeFactor(settings.unit);
  const int decimals = settings.milli ? 0 : settings.decimals;
  auto result = std::make_unique<TData>(source.Environment());
  for (int i = 0; i < source.MetaCount(); ++i) {
    std::vector<std::string> fields = Fields(source.GetMeta(i));
    if (fields.size() < 3) {
      result->AddMeta(source.GetMeta(i));
      continue;
    }
    // The source's chart line is left out because the result gets a chart line of its own below.
    if (fields[1] == "Chart" || fields[1] == "Data:") continue;
    if ((fields[1] == "Axis" || fields[1] == "Series") && fields.size() > 3)
      fields[3] = RocCaption(fields[3], settings);
    if (fields[1] == "Series" && fields.size() > 6) fields[6] = RocCaption(fields[6], settings);
    // The file shows the rates with the decimals they were rounded to, not with the measured
    // values' decimals, which would cut off or pad the digits the user asked for.
    if (fields[1] == "Series" && fields.size() > 7) fields[7] = std::to_string(decimals);
    result->AddMeta(Join(fields));
  }
  result->ApplyMeta(*result);
  result->ReserveRows(1024);
  const std::string stem = std::filesystem::path(source.FilePath()).stem().string();
  result->AddMeta_Chart(stem + "ROC",
                        "Rate Of Change:(Change in Unit Value)" + std::string(RocUnitSuffix(settings.unit)));
  result->SetChart(stem + "ROC", "Rate Of Change:(Change in Unit Value)" + std::string(RocUnitSuffix(settings.unit)));

  // A series without a "Series" meta line counts as not angular.
  std::vector<bool> angular = IsAngular(source);
  const int series = source.SeriesCount();
  angular.resize(std::max<size_t>(angular.size(), size_t(series)), false);
  const double k = settings.milli ? 1000.0 : 1.0;
  std::vector<Cell> previous(static_cast<size_t>(series));
  std::vector<TDateTime> previousTime(size_t(series), 0.0);
  std::vector<Cell> row(static_cast<size_t>(series));
  const auto times = source.XValue();
  for (int i = 0; i < source.DataCount(); ++i) {
    const TDateTime t = times[size_t(i)];
    for (int s = 0; s < series; ++s) {
      auto& cell = row[size_t(s)];
      // A gap leaves `previous` untouched, so the next rate spans it: 10, a gap, then 14 at
      // one-minute steps give 4 over 2 minutes, 2 per minute before scaling.
      if (source.IsNull(s, i) || source.YValue(s)[size_t(i)] > kMissingAbove) {
        cell.reset();
        continue;
      }
      const double value = source.YValue(s)[size_t(i)];
      auto& last = previous[size_t(s)];
      if (!last) {
        cell = 0.0;
      } else {
        double dt = factor == 1 ? 1.0 : (t - previousTime[size_t(s)]) * factor;
        // Two values at the same time would divide by zero; the huge divisor makes the rate
        // practically 0 instead, 5 / 1e8 for a change of 5.
        if (dt == 0) dt = 1e8;
        double d = value - *last;
        // Takes the short way round: from 10° to 350° the difference 340 becomes 520 mod 360 - 180
        // = -20.
        if (angular[size_t(s)]) d = FloatMod(d + 180, 360) - 180;
        cell = RoundToDecimals(k * d / dt, decimals, settings.decimalMode);
      }
      last = value;
      previousTime[size_t(s)] = t;
    }
    result->Add2Graph(double(source.MeasurementNumber(i)), t, row);
  }
  return result;
}

std::unique_ptr<TData> MakeRocFromFile(const std::string& path, const RocSettings& settings,
                                       std::string* readProblems) {
  const std::unique_ptr<TData> data = TData::CreateFromFile(path);
  if (readProblems) *readProblems = ReadProblemsMessage(*data, path);
  return BuildRocData(*data, settings);
}

}  // namespace velmora
