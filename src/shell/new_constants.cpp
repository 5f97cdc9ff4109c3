/*
 * Reads eight numbers from text, packs them into a settings image and, separately, finds the
 * highest numbered sequence in a folder. Parsing checks each value before the packing sees it, and
 * InsertNewConstants relies on A and C lying within 0 to 4095. Malformed input leaves by
 * exception; a folder that cannot be opened just gives no result.
 */
#include "shell/new_constants.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "core/extended_float.h"
#include "core/model_table.h"

namespace velmora {

namespace fs = std::filesystem;

namespace {

std::string_view Trimmed(std::string_view s) {
  // '\r' counts as blank because lines are split at '\n' alone, so text with CRLF line ends parses
  // too.
  const auto blank = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\r'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

long double Number(std::string_view line, char decimalSeparator) {
  std::string text(line);
  // `from_chars` knows only '.', whatever the locale, so "1,5" with ',' as separator becomes "1.5"
  // first. The end check below refuses trailing text such as "1.5x".
  if (decimalSeparator != '.') std::replace(text.begin(), text.end(), decimalSeparator, '.');
  long double value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end)
    throw std::invalid_argument("'" + std::string(line) + "' is not a valid floating point value");
  return value;
}

int TwelveBits(std::string_view line) {
  int value = 0;
  const auto [ptr, ec] = std::from_chars(line.data(), line.data() + line.size(), value);
  if (line.empty() || ec != std::errc() || ptr != line.data() + line.size())
    throw std::invalid_argument("'" + std::string(line) + "' is not a valid integer value");
  if (value < 0 || value > 4095) throw std::range_error("Range check error: " + std::string(line) + " is beyond 4095");
  return value;
}

bool IsModelLetterCode(std::string_view code) {
  for (std::size_t type = 0; type < kLoggerTypeCount; ++type)
    if (gTypeTable[TLoggerType(type)].Letter == code) return true;
  return false;
}

// A recorder whose letter code ends with this recorder's ("UHL0521" beside "L0521") has
// sequence files whose names end with this recorder's name too: a sequence number, the rest
// of that code, then this name. They are that recorder's files, not a malformed number.
bool OtherRecordersSequenceFile(std::string_view prefix, std::string_view recorderName) {
  const std::size_t letters = prefix.find_first_not_of("0123456789");
  if (letters == 0 || letters == std::string_view::npos) return false;
  const std::string_view codeStart = prefix.substr(letters);
  const std::size_t ownLetters = recorderName.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  // For "3UHL0521" and recorder "L0521" the prefix is "3UH": "UH" plus the recorder's own letters
  // "L" gives "UHL", which is then looked up in the model table.
  const std::string code = std::string(codeStart) + std::string(recorderName.substr(0, ownLetters));
  return IsModelLetterCode(code);
}

}  // namespace

NewConstants ParseNewConstants(std::string_view text, char decimalSeparator) {
  std::array<std::string_view, 8> lines;
  // Missing lines keep this "0", and lines past the eighth are ignored. A blank line among the
  // values replaces it with an empty text and so throws.
  lines.fill("0");
  for (std::size_t i = 0; i < lines.size() && !text.empty(); ++i) {
    const std::size_t end = text.find('\n');
    lines[i] = Trimmed(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
  NewConstants values;
  for (std::size_t i = 0; i < 6; ++i) values.constants[i] = Number(lines[i], decimalSeparator);
  values.a = TwelveBits(lines[6]);
  values.c = TwelveBits(lines[7]);
  return values;
}

void InsertNewConstants(RegisterImage& image, const NewConstants& values, int year, int month, int day) {
  // Touches the last register the constants reach (90 + 10 * 5 + 9) ahead of any write, so a
  // failed access leaves the image unchanged.
  image.at(149);
  if (image[15] == 255)
    throw std::range_error("Range check error: the calibration count (register 15) is 255 and cannot be counted up");
  for (std::size_t i = 0; i < values.constants.size(); ++i) {
    const ExtendedBytes bytes = EncodeExtended(values.constants[i]);
    std::copy(bytes.begin(), bytes.end(), &image[90 + 10 * i]);
  }
  image[85] = uint8_t(values.a % 256);
  image[87] = uint8_t(values.c % 256);
  // Register 86 holds both high parts, A in the low four bits and C in the high four: A = 1000 and
  // C = 2000 put 232 in 85, 208 in 87 and 3 + 16 * 7 = 115 here.
  image[86] = uint8_t(values.a / 256 + 16 * (values.c / 256));
  ++image[15];
  image[12] = uint8_t(day);
  image[13] = uint8_t(month);
  image[14] = uint8_t(year - 2000);
}

std::optional<int> NewestSequenceWithRawData(const fs::path& folder, const std::string& recorderName) {
  std::optional<int> newest;
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
    const fs::path& file = entry.path();
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char ch) { return char(std::toupper(ch)); });
    const std::string stem = file.stem().string();
    if (ext != ".MID" || stem.size() <= recorderName.size() || !stem.ends_with(recorderName)) continue;
    fs::path raw = file;
    // This test comes before the number is parsed, so an oddly named MID file without raw data is
    // skipped rather than throwing.
    if (!fs::exists(raw.replace_extension(".DAD"))) continue;
    const std::string number = stem.substr(0, stem.size() - recorderName.size());
    if (OtherRecordersSequenceFile(number, recorderName)) continue;
    int n = 0;
    const auto [ptr, err] = std::from_chars(number.data(), number.data() + number.size(), n);
    if (err != std::errc() || ptr != number.data() + number.size())
      throw std::invalid_argument("'" + number + "' is not a valid integer value");
    // Compared as numbers, so 10 beats 9; the first hit is compared with itself.
    newest = std::max(newest.value_or(n), n);
  }
  return newest;
}

}  // namespace velmora
