/*
 * Builds the heart filter tables at compile time and hands out their rows, buffer lengths and
 * sampling frequencies by filter number. MakeRow combines a frequency with the shared parameters,
 * and MakeTable does so for a whole table. The public functions count filters from 1 and pass the
 * number through CheckRow before they subtract one to index an array.
 */
#include "setup/heart_filter_tables.h"

#include <stdexcept>

namespace velmora {

namespace {

// Filter parameters (bytes 3..29) of the 80 Hz row of the newer firmware.
// The other rows of the newer tables repeat them with their own frequency
// and, for rows 1..5, their own third byte; the older table differs in the
// third byte only.
constexpr std::array<uint8_t, 27> kBaseParameters = {180, 0,   135, 75, 60,  34,  1,   8,  0,
                                                     1,   0,   3,   251, 8,  25,  32,  234, 43,
                                                     192, 220, 26,  64,  236, 58, 191, 1,   3};

// The frequency fills the first two bytes, low byte first: 502 gives 246 and 1. The third byte is
// replaced after the copy, since the copy writes it too; a negative thirdByte keeps the shared
// 180.
constexpr HeartFilterRow MakeRow(uint16_t frequency, int thirdByte) {
  HeartFilterRow row{};
  row[0] = uint8_t(frequency & 0xFF);
  row[1] = uint8_t(frequency >> 8);
  for (std::size_t j = 0; j < kBaseParameters.size(); ++j) row[j + 2] = kBaseParameters[j];
  if (thirdByte >= 0) row[2] = uint8_t(thirdByte);
  return row;
}

template <std::size_t N>
constexpr std::array<HeartFilterRow, N> MakeTable(const std::array<uint16_t, N>& frequencies,
                                                  const std::array<int, N>& thirdBytes) {
  std::array<HeartFilterRow, N> rows{};
  for (std::size_t r = 0; r < N; ++r) rows[r] = MakeRow(frequencies[r], thirdBytes[r]);
  return rows;
}

// -1 means "keep the shared byte" and has to be written out: an omitted element would be 0, which
// MakeRow takes as a real value.
constexpr std::array<int, 12> kNewThird = {180, 142, 111, 91, 65, -1, -1, -1, -1, -1, -1, -1};
constexpr std::array<int, 12> kOldThird = {146, 115, 90, 73, 52, -1, -1, -1, -1, -1, -1, -1};

// These frequencies differ slightly between tables for the same filter: filter 6 has 298, 301 and
// 304 here and in the next two, against the nominal 300 in kSamplingFrequency.
constexpr auto kNew = MakeTable<12>({80, 100, 125, 150, 201, 298, 398, 502, 600, 711, 783, 785}, kNewThird);
constexpr auto kAct = MakeTable<12>({80, 100, 125, 150, 201, 301, 404, 495, 590, 701, 807, 785}, kNewThird);
constexpr auto kOld = MakeTable<12>({80, 100, 125, 150, 201, 304, 402, 499, 593, 692, 778, 778}, kOldThird);
constexpr auto kEarly = MakeTable<10>({100, 125, 150, 200, 800, 800, 500, 600, 700, 800},
                                      {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1});

// Each length equals the nominal sampling frequency below divided by 25 and rounded down: 80 gives
// 3, 800 gives 32. Keep the two arrays in step.
constexpr std::array<uint8_t, 12> kBufferLength = {3, 4, 5, 6, 8, 12, 16, 20, 24, 28, 32, 32};
constexpr std::array<uint16_t, 12> kSamplingFrequency = {80, 100, 125, 150, 200, 300,
                                                         400, 500, 600, 700, 800, 800};

// Must run before the index is computed, because row 0 minus one would turn into a huge
// std::size_t.
void CheckRow(int row, int rows) {
  if (row < 1 || row > rows) throw std::out_of_range("Heart filter " + std::to_string(row) + " does not exist");
}

}  // namespace

// These counts must match the array sizes above, as they are the bound for indexing.
int HeartFilterTableRows(HeartFilterTable table) { return table == HeartFilterTable::Early ? 10 : 12; }

// The reference points into a constant table with static lifetime, so callers may keep it. An enum
// value outside the four passes the check as a 12-row table and ends in the logic_error.
const HeartFilterRow& HeartFilterTableRow(HeartFilterTable table, int row) {
  CheckRow(row, HeartFilterTableRows(table));
  switch (table) {
    case HeartFilterTable::New: return kNew[std::size_t(row - 1)];
    case HeartFilterTable::Act: return kAct[std::size_t(row - 1)];
    case HeartFilterTable::Old: return kOld[std::size_t(row - 1)];
    case HeartFilterTable::Early: return kEarly[std::size_t(row - 1)];
  }
  throw std::logic_error("Unknown heart filter table");
}

uint8_t HeartBufferLength(int filterNumber) {
  CheckRow(filterNumber, 12);
  return kBufferLength[std::size_t(filterNumber - 1)];
}

uint16_t HeartSamplingFrequency(int filterNumber) {
  CheckRow(filterNumber, 12);
  return kSamplingFrequency[std::size_t(filterNumber - 1)];
}

}  // namespace velmora
