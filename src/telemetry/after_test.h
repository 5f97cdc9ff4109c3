#pragma once
// The after-tests of the production line: for every recorder of a batch whose
// data files lie in one folder, the measured value of each channel at a chosen
// reference time is compared with the reference value, and one line of
// deviations per recorder is appended to the batch report <Arc ID>.SPT.
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/date_time.h"
#include "core/format_settings.h"

namespace velmora {

// One channel's reference: the value in engineering units and the time stamp of the data row.
struct TRefValue {
  double RefValue = 0;
  TDateTime RefTime = 0;
};

struct AfterTestChannel {
  std::string_view name;
  std::string_view headerLabel;
  int field;      // data field of the value
  double scale;   // 1000 for temperatures, pressure and light; 1 for angles
  bool pressure;  // the "%FS" column follows it
};

// What differs between the after-tests of the device lines.
struct AfterTestMember {
  std::string_view name;
  std::vector<AfterTestChannel> channels;  // in report order
  bool checkBoxes;
  int referencePrecision;  // digits of the reference values in the header (15: plain)
  int fsExponentDigits;    // X of the "%FS" text
  std::vector<std::string_view> blockBeforeColumns;
  std::string_view columnHeader;
  int dashes;
  int nameWidth;
  std::vector<int> cellWidths;  // one per column, "%FS" included; 0 leaves the cell unpadded
};

const AfterTestMember& TiltAfterTestMember();
const AfterTestMember& SatelliteTagAfterTestMember();
const AfterTestMember& TransmitterAfterTestMember();

// How the program writes its data files, which the after-test reads back: the formats of
// dates, times and numbers, whether date and time stand in fields of their own (the
// channels then follow one field later), and the character between the fields.
struct DataFileReading {
  FormatSettings formats;
  bool dateAndTimeApart = false;
  char fieldSeparator = '\t';
};

// The reference record and the ticked channels, in the member's channel order.
struct AfterTestReference {
  std::vector<TRefValue> values;
  std::vector<bool> ticked;  // empty: every channel counts (members without check boxes)
  double MaxPressCal = 0;    // pressure full scale of the calibration, bar
};

// Lines from the top are dropped until one starts with the digit 1 (the data row numbered 1).
// Throws std::runtime_error naming `file` when there is none.
std::vector<std::string> RemoveHeaderData(std::vector<std::string> lines, const std::string& file);
// The value of `field` in the last row stamped exactly `refTime`; nothing when no row is.
// Throws std::runtime_error for a short line or an unreadable date-time or number.
std::optional<double> ValueAtReferenceTime(std::span<const std::string> rows, int field, TDateTime refTime,
                                           const DataFileReading& data);
// `value` followed by blanks up to `width` characters; a longer value whole.
std::string GetPadding(std::string_view value, int width);
// The data files of the folder ("*.DAT", any case of the extension), sorted by name; none
// when the folder is not there.
std::vector<std::filesystem::path> GetFiles(const std::filesystem::path& folder, std::string_view extension);

// The cell of a channel's deviation; `measured` empty when no row matched.
std::string DeviationCell(const AfterTestChannel& channel, const TRefValue& ref, std::optional<double> measured,
                          bool ticked, char sep);
// The "%FS" cell from the pressure channel.
std::string FullScaleCell(const TRefValue& press, std::optional<double> measured, bool ticked, double maxPressCal,
                          int exponentDigits, char sep);

// Runs an after-test over the data folder: one line per data file appended to
// <folder>/<arcId>.SPT, the header first when the report is new. The report's texts follow
// `fs`; the data rows are read as `data` says the program writes them. Returns the number of
// recorders written. Errors throw std::runtime_error with the reason; lines already written stay.
int RunAfterTest(const AfterTestMember& member, const std::string& arcId, const AfterTestReference& reference,
                 const std::filesystem::path& folder, const FormatSettings& fs, const DataFileReading& data);

std::filesystem::path AfterTestReportPath(const std::filesystem::path& folder, const std::string& arcId);
// The report is named by the Arc ID the user types: one that would name a file in another
// folder (a separator, "." or "..") gives the text that refuses it, a plain name none.
std::optional<std::string> ArcIdFault(std::string_view arcId);

// Reads a reference value or date-time as the dialogs do; throws std::runtime_error naming the text.
double ReadAfterTestNumber(std::string_view text, const FormatSettings& fs);
TDateTime ReadAfterTestDateTime(std::string_view text, const FormatSettings& fs);

}  // namespace velmora
