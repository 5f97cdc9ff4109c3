#pragma once
// The View menu's file items: the data kinds of "Data Trend and Table" and the
// text kinds of "Measurement Data", each with a "Current" and a "Previous" entry,
// and which of them a recorder model shows.
#include <span>
#include <string>
#include <string_view>

namespace velmora {

struct ViewKindContext {
  int model = 0;
  int firmware = 0;
  bool tiltCompType = false;   // IsTiltCompType
  bool pressureModel = false;  // the model's pressure settings apply
  bool subTypeActive = false;  // temperature- or pressure-only variant
  bool magneticNewLayout = false;
  bool magneticLayout2 = false;
  int satTagRunMode = 0;  // satellite tag: 1 calibration
};

struct ViewItemRule {
  bool visible = true;
  bool enabled = true;
};

// One "Data Trend and Table" item: its data-file kind (trend type number).
struct DataTrendItem {
  int kind;
  std::string_view caption;
};
std::span<const DataTrendItem> DataTrendItems();
ViewItemRule DataTrendItemRule(int kind, const ViewKindContext& context);

// One "Measurement Data" text item: its index 1..21 and the extension it shows.
struct MeasurementTextItem {
  int index;
  std::string_view caption;
  std::string_view extension;
};
std::span<const MeasurementTextItem> MeasurementTextItems();
ViewItemRule MeasurementTextItemRule(int index, const ViewKindContext& context);
// The extension of an index; std::out_of_range outside 1..21.
std::string_view MeasurementTextExtension(int index);

// The file name with another extension (".MIT"); the rest of the path as given.
std::string FileWithExtension(std::string_view path, std::string_view extension);
// The data file "Current" shows: the copy in the conversion folder after a
// reconversion whose results were copied, else the measurement's own file.
std::string CurrentDataTrendFile(const std::string& dataFileName, bool reconverted, bool reconvertedCopied,
                                 const std::string& reconvertedCopy);

}  // namespace velmora
