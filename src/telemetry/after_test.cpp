/*
 * Turns the data files of one folder into lines of a deviation report. RunAfterTest drives it:
 * GetFiles lists the files, ReadLines and RemoveHeaderData reduce a file to its data rows,
 * ValueAtReferenceTime looks up a channel's value, and the two cell functions turn it into text
 * that WriteLines appends. An AfterTestMember table supplies channels, labels and widths, so one
 * loop serves the three device lines. Nothing is carried from file to file except the report
 * itself, whose existence decides whether the header is written.
 */
#include "telemetry/after_test.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <stdexcept>

#include "core/date_time_text.h"
#include "core/number_text.h"
#include "core/string_split.h"
#include "platform/text_codec.h"
#include "telemetry/general_number_text.h"

namespace velmora {

namespace {

constexpr int kReferenceWidth = 7;
constexpr int kCellPrecision = 5;
constexpr int kFullScalePrecision = 1;
constexpr int kAfterTestPrecision = 15;

std::vector<std::string> ReadLines(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("Cannot open file " + file.string());
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> SplitFields(const std::string& line, char separator) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = line.find(separator, start);
    // Neighbouring separators yield empty fields instead of merging, so "1;;5" split at ';' gives
    // three fields and later indices do not shift.
    fields.push_back(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return fields;
    start = end + 1;
  }
}

std::string ReferenceText(const AfterTestMember& member, double value, char sep) {
  return GeneralNumberText(value, member.referencePrecision, 0, sep);
}

void WriteLines(const std::filesystem::path& file, const std::vector<std::string>& lines) {
  std::ofstream out(file, std::ios::binary | std::ios::app);
  if (!out) throw std::runtime_error("Cannot create file " + file.string());
  // The texts are UTF-8 until here. Padding has counted the two-byte degree sign as one character,
  // which matches its single Cp1252 byte, so the columns stay aligned.
  for (const std::string& line : lines) out << platform::Utf8ToCp1252(line) << "\r\n";
  // Closing before the test flushes the buffer, so a write that fails at the very end, for
  // instance on a full disk, is reported too.
  out.close();
  if (!out) throw std::runtime_error("Cannot write file " + file.string());
}

// Indexes reference.values by channel and relies on RunAfterTest having compared the two sizes. A
// Tilt temperature of 20 gives its label, "20" with five blanks up to the width of 7, then " taken
// at " and the time.
std::vector<std::string> ReportHeader(const AfterTestMember& member, const std::string& arcId,
                                      const AfterTestReference& reference, const std::filesystem::path& folder,
                                      const FormatSettings& fs) {
  std::vector<std::string> lines{"Filename: " + AfterTestReportPath(folder, arcId).string(), "",
                                 "Measurement referance values"};
  for (std::size_t i = 0; i < member.channels.size(); ++i) {
    const TRefValue& ref = reference.values[i];
    lines.push_back(std::string(member.channels[i].headerLabel) +
                    GetPadding(ReferenceText(member, ref.RefValue, fs.decimalSeparator), kReferenceWidth) +
                    " taken at " + DateTimeToStr(ref.RefTime, fs));
  }
  for (std::string_view line : member.blockBeforeColumns) lines.emplace_back(line);
  lines.emplace_back(member.columnHeader);
  lines.emplace_back(std::size_t(member.dashes), '-');
  return lines;
}

}  // namespace

// The widths must agree with the column header: 13 for the name, five cells of 11 and the 5
// characters of "Zd(°)" make the 73 dashes. cellWidths has one entry more than channels, for the
// "%FS" cell after the pressure. The last width of 0 leaves the line without trailing blanks.
const AfterTestMember& TiltAfterTestMember() {
  static const AfterTestMember member{"Tilt",
                                      {{"Temp", "Temp   (°C): ", 2, 1000, false},
                                       {"Press", "Press (Bar): ", 3, 1000, true},
                                       {"Pitch", "Pitch   (°): ", 4, 1, false},
                                       {"Roll", "Roll    (°): ", 5, 1, false},
                                       {"Tilt", "Tilt    (°): ", 6, 1, false}},
                                      true,
                                      5,
                                      4,
                                      {"", "Results:"},
                                      "Logger       Td(m°C)    Pd(mBar)   %FS        Xd(°)      Yd(°)      Zd(°)",
                                      73,
                                      13,
                                      {11, 11, 11, 11, 11, 0}};
  return member;
}

// Channels stand in report order, not file order: InnerTemp is read from field 4 but printed
// before Press from field 3. The name and seven cells take 16 + 7 × 11 = 93 characters, and the 5
// of "Zd(°)" make 98 dashes.
const AfterTestMember& SatelliteTagAfterTestMember() {
  static const AfterTestMember member{
      "PT Hessal",
      {{"Temp", "Temp      (°C): ", 2, 1000, false},
       {"InnerTemp", "InnerTemp (°C): ", 4, 1000, false},
       {"Press", "Press    (Bar): ", 3, 1000, true},
       {"Light", "Light    (Lux): ", 5, 1000, false},
       {"X", "Pitch      (°): ", 7, 1, false},
       {"Y", "Roll       (°): ", 8, 1, false},
       {"Z", "Tilt-Z     (°): ", 9, 1, false}},
      true,
      kAfterTestPrecision,
      1,
      {},
      "Logger          Td(m°C)    TId(m°C)   Pd(mBar)   %FS        Light(Lux) Xd(°)      Yd(°)      Zd(°)",
      98,
      16,
      {11, 11, 11, 11, 11, 11, 11, 11}};
  return member;
}

const AfterTestMember& TransmitterAfterTestMember() {
  static const AfterTestMember member{
      "Krest-Tx",
      {{"Temp", "Temp    (°C): ", 2, 1000, false}, {"Press", "Press  (Bar): ", 3, 1000, true}},
      false,
      kAfterTestPrecision,
      1,
      {},
      "Logger       Td(m°C)    Pd(mBar)    %FS",
      39,
      13,
      {11, 12, 11}};
  return member;
}

std::vector<std::string> RemoveHeaderData(std::vector<std::string> lines, const std::string& file) {
  const auto first =
      std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return !l.empty() && l[0] == '1'; });
  if (first == lines.end()) throw std::runtime_error("The data file " + file + " has no data row numbered 1");
  lines.erase(lines.begin(), first);
  return lines;
}

std::optional<double> ValueAtReferenceTime(std::span<const std::string> rows, int field, TDateTime refTime,
                                           const DataFileReading& data) {
  const std::size_t timeFields = data.dateAndTimeApart ? 2 : 1;
  // Field 0 is the row number and the time follows it. With one time field, channel field 2 is
  // index 2; with date and time apart it moves to 2 + 2 - 1 = 3.
  const std::size_t valueField = std::size_t(field) + timeFields - 1;
  std::optional<double> value;
  for (const std::string& row : rows) {
    if (row.empty()) continue;  // the file's last line end
    const std::vector<std::string> fields = SplitFields(row, data.fieldSeparator);
    if (fields.size() <= std::max(valueField, timeFields))
      throw std::runtime_error("The data line \"" + row + "\" has too few fields");
    const std::string stamp = data.dateAndTimeApart ? fields[1] + " " + fields[2] : fields[1];
    const std::optional<TDateTime> time = TryStrToDateTime(stamp, data.formats);
    if (!time) throw std::runtime_error("'" + stamp + "' is not a valid date and time");
    // The match is exact, with no tolerance, and the number is parsed just for matching rows. The
    // loop runs on after a match, so with duplicate stamps the last row wins and a malformed later
    // row still throws.
    if (*time != refTime) continue;
    const std::optional<double> number = TryStrToFloat(fields[valueField], data.formats);
    if (!number) throw std::runtime_error("'" + fields[valueField] + "' is not a valid floating point value");
    value = number;
  }
  return value;
}

std::string GetPadding(std::string_view value, int width) {
  std::string text(value);
  // Widths count characters, and the report's labels hold the degree sign.
  int length = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so "°C" is three bytes but
  // counts as 2.
  for (unsigned char c : text) length += (c & 0xC0) != 0x80;
  if (length < width) text.append(std::size_t(width - length), ' ');
  return text;
}

std::vector<std::filesystem::path> GetFiles(const std::filesystem::path& folder, std::string_view extension) {
  std::vector<std::filesystem::path> files;
  std::string wanted = "." + std::string(extension);
  std::transform(wanted.begin(), wanted.end(), wanted.begin(), [](unsigned char c) { return std::toupper(c); });
  // A data folder not made yet holds no data files.
  std::error_code ec;
  std::filesystem::directory_iterator listing(folder, ec);
  std::error_code unknown;
  // A missing folder gives an empty list, but an unreadable one throws. If even the existence test
  // fails, `unknown` is set and the error is reported instead of being taken for a missing folder.
  if (ec && !std::filesystem::exists(folder, unknown) && !unknown) return files;
  if (ec) throw std::runtime_error("Cannot read the folder " + folder.string());
  for (const auto& entry : listing) {
    if (!entry.is_regular_file()) continue;
    std::string ext = entry.path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::toupper(c); });
    if (ext == wanted) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// The order of the tests decides the cell: a missing row wins over an unticked box, and a zero
// reference is printed before the tick is looked at. A temperature of 20.015 against 20 with scale
// 1000 gives "15".
std::string DeviationCell(const AfterTestChannel& channel, const TRefValue& ref, std::optional<double> measured,
                          bool ticked, char sep) {
  if (!measured) return "---";  // no row at the reference time
  const double d = std::fabs(*measured - ref.RefValue) * channel.scale;
  if (ref.RefValue == 0) return PlainNumberText(d, sep);
  if (!ticked) return "***";
  return GeneralNumberText(d, kCellPrecision, 0, sep);
}

std::string FullScaleCell(const TRefValue& press, std::optional<double> measured, bool ticked, double maxPressCal,
                          int exponentDigits, char sep) {
  if (press.RefValue == 0) return "0";
  if (!measured) return "---";
  if (!ticked) return "***";
  if (maxPressCal == 0) return "---";  // no full scale to relate the deviation to
  const double d = std::fabs(*measured - press.RefValue) * 1000;
  return GeneralNumberText(d / 1000 / maxPressCal * 100, kFullScalePrecision, exponentDigits, sep);
}

std::filesystem::path AfterTestReportPath(const std::filesystem::path& folder, const std::string& arcId) {
  return folder / (arcId + ".SPT");
}

std::optional<std::string> ArcIdFault(std::string_view arcId) {
  // The explicit length 3 keeps the NUL in the search set; without it the view would end before
  // that character.
  const bool plain =
      arcId.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos && arcId != "." && arcId != "..";
  if (plain) return std::nullopt;
  return "The Arc ID \"" + std::string(arcId) +
         "\" is not a file name: the after test report is saved in the data folder under the Arc ID";
}

int RunAfterTest(const AfterTestMember& member, const std::string& arcId, const AfterTestReference& reference,
                 const std::filesystem::path& folder, const FormatSettings& fs, const DataFileReading& data) {
  // Checked before any file is opened, because the channel loops index values without a bounds
  // check. A non-empty `ticked` likewise needs one entry per channel.
  if (reference.values.size() != member.channels.size())
    throw std::invalid_argument("After test: one reference value per channel");
  const std::filesystem::path report = AfterTestReportPath(folder, arcId);
  int written = 0;
  for (const std::filesystem::path& file : GetFiles(folder, "DAT")) {
    const std::vector<std::string> rows = RemoveHeaderData(ReadLines(file), file.filename().string());
    std::vector<std::string> cells;
    // The cells of a recorder are complete before anything is written for it, so a bad row leaves
    // no partial line.
    for (std::size_t i = 0; i < member.channels.size(); ++i) {
      const AfterTestChannel& channel = member.channels[i];
      const bool ticked = reference.ticked.empty() || reference.ticked[i];
      const std::optional<double> value = ValueAtReferenceTime(rows, channel.field, reference.values[i].RefTime, data);
      cells.push_back(DeviationCell(channel, reference.values[i], value, ticked, fs.decimalSeparator));
      if (channel.pressure)
        cells.push_back(FullScaleCell(reference.values[i], value, ticked, reference.MaxPressCal,
                                      member.fsExponentDigits, fs.decimalSeparator));
    }
    std::string line = GetPadding(file.stem().string(), member.nameWidth);
    for (std::size_t c = 0; c < cells.size(); ++c) line += GetPadding(cells[c], member.cellWidths[c]);
    std::vector<std::string> lines;
    std::error_code ec;
    // Tested per file: the first recorder creates the report with its header, later ones find it
    // there. A second run under the same Arc ID therefore adds its lines below the old header.
    if (!std::filesystem::exists(report, ec)) lines = ReportHeader(member, arcId, reference, folder, fs);
    lines.push_back(line);
    WriteLines(report, lines);
    ++written;
  }
  return written;
}

double ReadAfterTestNumber(std::string_view text, const FormatSettings& fs) {
  const std::optional<double> value = TryStrToFloat(text, fs);
  if (!value) throw std::runtime_error("'" + std::string(text) + "' is not a valid floating point value");
  return *value;
}

TDateTime ReadAfterTestDateTime(std::string_view text, const FormatSettings& fs) {
  const std::optional<TDateTime> value = TryStrToDateTime(text, fs);
  if (!value) throw std::runtime_error("'" + std::string(text) + "' is not a valid date and time");
  return *value;
}

}  // namespace velmora
