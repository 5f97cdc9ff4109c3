#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

// The appearance of a data chart without its data: what a chart template keeps so that every
// chart of one recorder type and channel count can be given the same look.
struct AxisLook {
  std::string title;
  uint32_t color = 0;  // 0xRRGGBB
  bool inverted = false;
  bool grid = false;
  bool automatic = true;
  bool autoMin = true, autoMax = true;
  double min = 0, max = 1;
};

struct SeriesLook {
  std::string title;
  uint32_t color = 0;
  double width = 1;
  int style = 1;  // pen style: 1 solid, 2 dash, 3 dot, 4 dash-dot, 5 dash-dot-dot
  bool visible = true;
  int axis = 0;  // index of the value axis the series stands on
};

struct ChartLook {
  uint32_t background = 0xFFFFFF;
  std::string titleFont;  // the title's font as the chart window writes it
  uint32_t titleColor = 0;
  bool bottomGrid = true;
  AxisLook bottom;
  std::vector<AxisLook> axes;
  std::vector<SeriesLook> series;
};

// The template file: a versioned text of our own; a file of another kind is refused by its
// first line (DataFileError).
void WriteChartTemplate(const std::filesystem::path& file, const ChartLook& look);
ChartLook ReadChartTemplate(const std::filesystem::path& file);

// Template names: type ordinal + 1, "_", series count, "-", number.
std::string TemplateBaseName(int typeOrdinal, int seriesCount, int number);
// The smallest number from 1 up whose template file does not exist in `folder`.
int NextTemplateNumber(const std::filesystem::path& folder, int typeOrdinal, int seriesCount);
// The names (with ".sct", without folder) of the templates in `folder` that fit the chart, in
// the order the folder lists them.
std::vector<std::string> TemplatesFitting(const std::filesystem::path& folder, int typeOrdinal, int seriesCount);

// The description file: the description, then the time-axis title prefix (ANSI, CR LF).
struct TemplateDescription {
  std::string description;
  std::optional<std::string> bottomPrefix;  // absent when the file is missing
};
TemplateDescription ReadTemplateDescription(const std::filesystem::path& file);
void WriteTemplateDescription(const std::filesystem::path& file, const std::string& description,
                              const std::string& bottomPrefix);

// Where the templates are kept: the program folder's Templates/GMT.
void SetTemplateProgramFolder(const std::filesystem::path& folder);
std::filesystem::path TemplateFolder();

}  // namespace velmora
