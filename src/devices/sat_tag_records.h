#pragma once
// The satellite tag's bit-packed buffer records and how they become rows: the bulk
// section of depth and temperature samples, the light section, the two statistics
// forms, the surface test and the convert section. Fields follow each other least
// significant bit first; nothing is ever read beyond the buffer.
#include <cstdint>
#include <span>
#include <vector>

#include "core/date_time.h"
#include "data/data_set.h"

namespace velmora {

// One row of a data set: its time and its cells.
struct TagRow {
  TDateTime time = 0;
  std::vector<Cell> values;
};

inline constexpr std::size_t kTagRecordBytes = 29;
inline constexpr std::size_t kSurfaceRecordBytes = 12;
inline constexpr std::size_t kConvertBlockBytes = 7;

// Bits [first, first + width) of the bytes, least significant first; width up to 32.
std::uint32_t TagBits(std::span<const std::uint8_t> bytes, std::size_t first, int width);
// Seconds since 2014-01-01 00:00:00 as a date-time (the tag's own local time).
TDateTime TagSecondsToDateTime(std::uint32_t seconds);
// The time of a 29-byte record: its first four bytes little-endian, shifted right by 3.
TDateTime DecodeTagTime(std::span<const std::uint8_t> record);

// The scalings of the packed values.
double TagTemperature(std::uint32_t count);  // 9 bits: count / 10 - 3 (°C)
double TagDepth(std::uint32_t count);        // 11 bits: count - 10 (m)
double TagLight(std::uint32_t count);        // convert light: (count - 100) / 20

// Bulk section: (temperature, depth) rows, a depth left null where a cut record holds
// more temperatures; sample i of a record is stamped i × intervalFactor × 20 s later.
std::vector<TagRow> BulkRows(std::span<const std::uint8_t> buffer, int intervalFactor);
// Light section: (header ID, temperature, minimum depth, maximum depth, sunrise, sunset).
std::vector<TagRow> LightRows(std::span<const std::uint8_t> buffer);
// Statistics, first form (header ID 3): the 19 values in record order.
std::vector<TagRow> StatRows(std::span<const std::uint8_t> buffer);
// Statistics, second form (header ID 4): T1..T7 then D1..D7, two rows a record.
std::vector<TagRow> StatBinRows(std::span<const std::uint8_t> buffer);
// Surface test: conductivity, tilt X, tilt Y, tilt Z.
std::vector<TagRow> SurfaceRows(std::span<const std::uint8_t> buffer);
// Convert section: (temperature, depth, light) as engineering values, or as counts.
std::vector<TagRow> ConvertRows(std::span<const std::uint8_t> buffer, TDateTime start, bool counts);

}  // namespace velmora
