#include "data/measurement_count.h"

#include <cstdint>
#include <cstdio>
#include <string_view>

namespace velmora {

namespace {

// The integer a whole field holds, optionally signed; 0 when it is anything else, a number
// beyond a 32-bit integer included (a measurement number of a file may reach 4294967295).
int FieldNumber(std::string_view field) {
  if (field.empty()) return 0;
  bool negative = false;
  size_t i = 0;
  if (field[0] == '-' || field[0] == '+') {
    negative = field[0] == '-';
    i = 1;
  }
  if (i >= field.size()) return 0;
  const int64_t limit = int64_t{INT32_MAX} + (negative ? 1 : 0);
  int64_t value = 0;
  for (; i < field.size(); ++i) {
    const char c = field[i];
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
    if (value > limit) return 0;
  }
  return static_cast<int>(negative ? -value : value);
}

std::string FileTail(const std::string& fileName, long bytes) {
  std::FILE* f = std::fopen(fileName.c_str(), "rb");
  if (!f) return {};
  std::string tail(static_cast<size_t>(bytes), '\0');
  long size = 0;
  if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
  std::fseek(f, size > bytes ? size - bytes : 0, SEEK_SET);
  tail.resize(std::fread(tail.data(), 1, tail.size(), f));
  std::fclose(f);
  return tail;
}

}  // namespace

int GetNumberOfMeasurements(const std::string& fileName) {
  const std::string tail = FileTail(fileName, 200);
  // Pieces between line feeds: the first may be a partial line.
  const size_t first = tail.find('\n');
  if (first == std::string::npos) return 0;
  std::string_view piece(tail);
  piece.remove_prefix(first + 1);
  piece = piece.substr(0, piece.find('\n'));
  return FieldNumber(piece.substr(0, piece.find('\t')));
}

}  // namespace velmora
