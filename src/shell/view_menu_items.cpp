/*
 * Decides which data items the View menu offers for a recorder. There are two independent sets,
 * trend and text, each with a table of captions and a table of rules linked by number. Apply finds
 * the rule for a number, evaluates it against the ViewKindContext and returns whether the item is
 * shown and whether it is enabled. Nothing is stored between calls, so a changed context needs a
 * new query.
 */
#include "shell/view_menu_items.h"

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include "core/conversion_model_rows.h"
#include "core/dialog_model_rows.h"
#include "core/model_set.h"
#include "core/recorder_families.h"
#include "core/shell_model_rows.h"
#include <stdexcept>

namespace velmora {

namespace {

// Models with acceleration and tilt channels beside the tilt and compass family.
bool MotionModel(const ViewKindContext& c) { return IsActivityModel(c.model); }
bool ActivityModel(const ViewKindContext& c) { return ShowsTiltActivity(c.model) || MotionModel(c); }
bool HeartModel(const ViewKindContext& c) { return IsHeartRateModel(c.model); }
bool InnerTemperatureModel(const ViewKindContext& c) { return IsTiCompensated(c.model, c.firmware); }
// Holds only for a pressure model running as its main type, and not for the models that write volt
// and ohm files.
bool BinPressure(const ViewKindContext& c) {
  return c.pressureModel && !c.subTypeActive && !WritesVoltOhmFiles(c.model);
}
bool SatTagCalibration(const ViewKindContext& c) { return c.satTagRunMode == 1; }

// Trend items: tilt, compass and the motion models including 35 and 39.
bool TrendMotion(const ViewKindContext& c) { return c.tiltCompType || MotionModel(c) || IsTarvikTiltModel(c.model); }
// For satellite tags the run mode alone decides and the motion test is not consulted; other models
// go by the motion test.
bool TrendAcceleration(const ViewKindContext& c) {
  return IsSatelliteTagModel(c.model) ? SatTagCalibration(c) : TrendMotion(c);
}

using Rule = bool (*)(const ViewKindContext&);

// One row of a rule table. With enablesToo false a hidden item still reports itself enabled; with
// true both answers are the same.
struct KindRule {
  int key;
  Rule visible;     // null: always shown
  bool enablesToo;  // disabled unless shown
};

constexpr Rule kAlways = nullptr;

// Rows are found by key, so their order is free, but a key of kTrendItems without a row here makes
// Apply throw. Key 53 has a rule that is never true, so its item stays hidden.
const KindRule kTrendRules[] = {
    {1, kAlways, false},
    {2, kAlways, false},
    {3, kAlways, false},
    {4, kAlways, false},
    {5, TrendAcceleration, false},
    {6, [](const ViewKindContext& c) { return IsMagnetometerModel(c.model); }, false},
    {7, [](const ViewKindContext& c) { return IsMagnetometerModel(c.model); }, false},
    {8, TrendAcceleration, false},
    {9, [](const ViewKindContext& c) { return IsMagneticFieldModel(c.model); }, false},
    {10, BinPressure, true},
    {53, [](const ViewKindContext&) { return false; }, false},
    {11, [](const ViewKindContext& c) { return IsConductivityModel(c.model); }, true},
    {12, TrendMotion, false},
    {13,
     [](const ViewKindContext& c) {
       // The layout flag matters only for the magnetometer models; geomagnetic models show the
       // item either way.
       return (IsMagnetometerModel(c.model) && c.magneticNewLayout) || IsGeomagneticModel(c.model);
     },
     true},
    {14, [](const ViewKindContext& c) { return TrendMotion(c) && !IsMagnetometerModel(c.model) && c.magneticLayout2; },
     true},
    {15, HeartModel, false},
    {16, kAlways, false},
    {17, InnerTemperatureModel, true},
    {52, [](const ViewKindContext& c) { return WritesVoltOhmFiles(c.model); }, false},
    {54, [](const ViewKindContext& c) { return WritesVoltOhmFiles(c.model); }, false},
    {55, [](const ViewKindContext& c) { return IsSatelliteTagModel(c.model); }, false},
    {56, [](const ViewKindContext& c) { return IsSatelliteTagModel(c.model); }, false},
    {60, [](const ViewKindContext& c) { return IsSatelliteTagModel(c.model); }, false},
    {61, ActivityModel, false},
    {62, [](const ViewKindContext& c) { return Has3DTiltDefinition(c.model); }, false},
};

// The numbers have gaps and are out of order, so an item must be looked up by its number, not by
// its position.
const DataTrendItem kTrendItems[] = {
    {1, "Data file (DAT)"},
    {2, "Time Synchronous Data (TSD)"},
    {3, "Rate Of Change (ROC)"},
    {4, "Decimal (Binary) data (DAB)"},
    {5, "Tilt Normalized-Real (TNR)"},
    {6, "Magnetic Normalized-Real (MNR)"},
    {7, "Magnetic Horizontal Normalized  (MHN)"},
    {8, "Acceleration (ACC)"},
    {9, "Magnetic (MAG)"},
    {10, "Pressure bin Temp. Corr. (BPD)"},
    {53, "Pressure bin Temp. Ti Corr. (BPI)"},
    {11, "Conductivity bin Temp. Corr. (BCD)"},
    {12, "Tilt 90\u00B0 (A90)"},
    {13, "Magnetic bin Temp.  Corr.  (BMD)"},
    {14, "Acceleration/Tilt bin Temp. Corr. (BAD)  "},
    {15, "ECG DATA (HAT)"},
    {16, "HRT Meas.Buffer in sec (HAS)"},
    {17, "Temp. bin Ti Corr. (BTD) "},
    {52, "Volt ohm (VOH)"},
    {54, "Unit bar correction (UPD)"},
    {55, "Convert Section (COT)"},
    {56, "Bulk Section (BUT)"},
    {60, "TPL (CBT)"},
    {61, "Activity (ACT)"},
    {62, "TD and 3D-tilt (DAX)"},
};

// Text items: the tilt and compass models 14..17 with the motion models.
bool TextMotion(const ViewKindContext& c) { return IsQbxTiltModel(c.model) || MotionModel(c); }
// The same split as TrendAcceleration, but with the narrower TextMotion, which leaves out the
// IsTarvikTiltModel models; rule 13 below adds those back for its own item.
bool TextAcceleration(const ViewKindContext& c) {
  return IsSatelliteTagModel(c.model) ? SatTagCalibration(c) : TextMotion(c);
}
bool Magnetic(const ViewKindContext& c) { return IsMagneticFieldModel(c.model); }

// These keys are numbered separately from the trend keys: BPD is 11 here and 10 there, so a number
// must not be passed to the other set's function.
const KindRule kTextRules[] = {
    {1, kAlways, false},
    {2, kAlways, false},
    {3, kAlways, false},
    {4, kAlways, false},
    {5, kAlways, false},
    {6, TextAcceleration, false},
    {7, Magnetic, false},
    {8, Magnetic, false},
    {9, TextAcceleration, false},
    {10, Magnetic, false},
    {11, BinPressure, true},
    {12, [](const ViewKindContext& c) { return IsQbxConductivityModel(c.model); }, true},
    {13, [](const ViewKindContext& c) { return TextMotion(c) || IsTarvikTiltModel(c.model); }, false},
    {14,
     [](const ViewKindContext& c) {
       // Needs both the model and the new layout, except for geomagnetic models, as in trend rule
       // 13, though the model test is a different one.
       return (HasNewLayoutMagneticView(c.model) && c.magneticNewLayout) || IsGeomagneticModel(c.model);
     },
     true},
    {15, [](const ViewKindContext& c) { return ActivityModel(c) && c.magneticLayout2; }, true},
    {16, HeartModel, false},
    {17, InnerTemperatureModel, true},
    {18, [](const ViewKindContext& c) { return WritesVoltOhmFiles(c.model); }, false},
    {19, ActivityModel, false},
    {20, kAlways, false},
    {21, [](const ViewKindContext& c) { return Has3DTiltDefinition(c.model); }, false},
};

// The rows must stay numbered 1, 2, 3 and so on without gaps, because MeasurementTextExtension
// uses the number less one as the array index. A new row also needs a rule in kTextRules.
const MeasurementTextItem kTextItems[] = {
    {1, "Conversion Information (CIT)", ".CIT"},
    {2, "Decimal (Binary) data (DAB)", ".DAB"},
    {3, "Data file (DAT)", ".DAT"},
    {4, "Time Synchronous Data (TSD)", ".TSD"},
    {5, "Rate Of Change (ROC)", ".ROC"},
    {6, "Tilt Normalized-Relative Data (TNR)", ".TNR"},
    {7, "Magnetic Normalized-Relative data (MNR)", ".MNR"},
    {8, "Magnetic Horizontal NR data (MHN)", ".MHN"},
    {9, "Acceleration (ACC)", ".ACC"},
    {10, "Magnetic (MAG)", ".MAG"},
    {11, "Pressure bin Temp. Corr. (BPD)", ".BPD"},
    {12, "Conductivity Correction (BCD)", ".BCD"},
    {13, "Tilt 90\u00B0 (A90)", ".A90"},
    {14, "Magnetic bin Temp. Corr (BMD) ", ".BMD"},
    {15, "Acc/Tilt bin Temp. Corr (BAD)", ".BAD"},
    {16, "ECG DATA (HAT)", ".HAT"},
    {17, "Temp. bin Ti Correction (BTD)", ".BTD"},
    {18, "Unit bar correction (UPD)", ".UPD"},
    {19, "Activity (ACT)", ".ACT"},
    {20, "HRT Meas.Buffer in sec (HAS)", ".HAS"},
    {21, "TD+3D-tilt (DAX)", ".DAX"},
};

ViewItemRule Apply(std::span<const KindRule> rules, int key, const ViewKindContext& context) {
  const auto rule = std::find_if(rules.begin(), rules.end(), [key](const KindRule& r) { return r.key == key; });
  // An unknown key is an error of the caller, not a hidden item, so it throws.
  if (rule == rules.end()) throw std::out_of_range("No View menu item for " + std::to_string(key));
  const bool shown = !rule->visible || rule->visible(context);
  // When BinPressure fails, trend key 10 gives false and false, while trend key 9 on a model
  // without a magnetic field gives false and true.
  return {shown, rule->enablesToo ? shown : true};
}

}  // namespace

// The span refers to a static table, so it stays valid for the whole run.
std::span<const DataTrendItem> DataTrendItems() { return kTrendItems; }

ViewItemRule DataTrendItemRule(int kind, const ViewKindContext& context) { return Apply(kTrendRules, kind, context); }

std::span<const MeasurementTextItem> MeasurementTextItems() { return kTextItems; }

ViewItemRule MeasurementTextItemRule(int index, const ViewKindContext& context) {
  return Apply(kTextRules, index, context);
}

std::string_view MeasurementTextExtension(int index) {
  // Accepts 1 up to the table's length, so 0 and negative numbers throw before the subtraction
  // below.
  if (index < 1 || index > int(std::size(kTextItems)))
    throw std::out_of_range("Measurement Data item " + std::to_string(index) + " is out of range");
  return kTextItems[index - 1].extension;
}

std::string FileWithExtension(std::string_view path, std::string_view extension) {
  // Only the last extension is replaced: "run.v2.DAT" with ".TSD" becomes "run.v2.TSD". A name
  // without an extension gets one appended.
  return std::filesystem::path(path).replace_extension(extension).string();
}

std::string CurrentDataTrendFile(const std::string& dataFileName, bool reconverted, bool reconvertedCopied,
                                 const std::string& reconvertedCopy) {
  // Both flags are needed: a reconversion that has not been copied still shows the original data
  // file.
  return reconverted && reconvertedCopied ? reconvertedCopy : dataFileName;
}

}  // namespace velmora
