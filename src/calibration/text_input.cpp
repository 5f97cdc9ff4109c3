/*
 * Opens text files, reads them by line or by word, and parses numbers strictly. ReadNumber and
 * ReadInteger both take a word through NextWord and hand a bad one to NotANumber, which adds the
 * file name to the error; ReadNumber leaves the parsing itself to ParseNumber.
 */
#include "calibration/text_input.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <stdexcept>

namespace velmora {
namespace {

[[noreturn]] void NotANumber(std::string_view word, const std::filesystem::path& file) {
  throw std::invalid_argument("'" + std::string(word) + "' is not a valid number in " + file.string());
}

std::string NextWord(std::istream& in, const std::filesystem::path& file) {
  std::string word;
  if (!(in >> word)) throw std::out_of_range("Read beyond end of file " + file.string());
  return word;
}

}  // namespace

std::ifstream OpenTextInput(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("Cannot open file " + file.string());
  return in;
}

bool ReadTextLine(std::istream& in, std::string& line) {
  if (!std::getline(in, line)) return false;
  // OpenTextInput opens in binary mode, so the \r of a CRLF line end is still there.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

long double ParseNumber(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  std::string_view digits = text;
  // from_chars accepts a leading minus sign but no plus sign.
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  long double value = 0;
  // from_chars reads the point whatever the user's locale says.
  const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Parsing must reach the end of the text, so 12.5x is refused rather than read as 12.5.
  if (digits.empty() || ec != std::errc() || ptr != digits.data() + digits.size())
    throw std::invalid_argument("'" + std::string(text) + "' is not a valid floating point value");
  return value;
}

long double ReadNumber(std::istream& in, const std::filesystem::path& file) {
  const std::string word = NextWord(in, file);
  try {
    return ParseNumber(word);
  } catch (const std::invalid_argument&) {
    NotANumber(word, file);
  }
}

long long ReadInteger(std::istream& in, const std::filesystem::path& file) {
  const std::string word = NextWord(in, file);
  if (word.find_first_not_of("+-0123456789") != std::string::npos) NotANumber(word, file);
  char* end = nullptr;
  // strtoll sets errno on overflow but never clears it; a leftover ERANGE would reject a good
  // word.
  errno = 0;
  const long long value = std::strtoll(word.c_str(), &end, 10);
  // Signs in the wrong place pass the character test but fail here: 12-3 stops at the second sign.
  if (end != word.c_str() + word.size() || errno == ERANGE) NotANumber(word, file);
  return value;
}

}  // namespace velmora
