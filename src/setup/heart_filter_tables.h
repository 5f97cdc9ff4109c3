#pragma once
// The heart-rate filter rows the encoder writes into a settings image: row r
// (1-based, the heart filter number) holds 29 bytes, bytes 1..2 the ECG
// sampling frequency (low byte first), the rest filter parameters the
// recorder interprets.
#include <array>
#include <cstdint>

namespace velmora {

using HeartFilterRow = std::array<uint8_t, 29>;  // byte j at index j - 1

enum class HeartFilterTable { New, Act, Old, Early };

// Rows 1..12 (1..10 for Early); std::out_of_range for any other row.
const HeartFilterRow& HeartFilterTableRow(HeartFilterTable table, int row);
int HeartFilterTableRows(HeartFilterTable table);

// Buffer length and nominal sampling frequency by heart filter number 1..12.
uint8_t HeartBufferLength(int filterNumber);
uint16_t HeartSamplingFrequency(int filterNumber);

}  // namespace velmora
