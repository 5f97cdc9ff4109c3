/*
 * Unpacks the satellite tag's memory buffers into timed rows, with one function for each kind of
 * section. Apart from ConvertRows, which counts forward from a start it is given, each takes the
 * time from the first four bytes of a record, pulls the fields out and either scales the counts or
 * hands them on as they are. TagBits does the unpacking for all the bit-packed forms, so the bit
 * offsets in the callers are the record layouts. No state is kept between calls, and a tail too
 * short to decode yields no rows.
 */
#include "devices/sat_tag_records.h"

#include <algorithm>
#include <array>

namespace velmora {

namespace {

constexpr int kTempBits = 9, kDepthBits = 11, kLightBits = 8, kStatBinBits = 7;
constexpr double kSecondsPerDayD = 86400.0;
constexpr int kBulkSamples = 10;
constexpr int kLightSamples = 20;
constexpr std::uint32_t kSunriseId = 1;
constexpr std::uint32_t kStatId = 3, kStatBinId = 4;
constexpr int kSampleSeconds = 20;
constexpr int kLightSeconds = 80;
constexpr int kStatBinSecondHalfSeconds = 6 * 3600;

std::uint32_t Le32(std::span<const std::uint8_t> b) {
  return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24;
}

TDateTime Later(TDateTime t, double seconds) { return t + seconds / kSecondsPerDayD; }

// The three low bits of the time word, the same ones that DecodeTagTime shifts out.
std::uint32_t HeaderId(std::span<const std::uint8_t> record) { return record[0] & 0x07; }

// Complete 29-byte records in buffer order.
template <typename Each>
void ForEachRecord(std::span<const std::uint8_t> buffer, Each each) {
  // A cut record at the end is dropped, because the callers read fields as far as bit 227 of the
  // 232 without checking the length.
  for (std::size_t at = 0; at + kTagRecordBytes <= buffer.size(); at += kTagRecordBytes)
    each(buffer.subspan(at, kTagRecordBytes));
}

// The first statistics form: width and scaling of each of the 19 values.
enum class Scale { Depth, Temperature };
// StatRows adds up the widths in this order to find each value, so changing one entry moves all
// that follow it. Six depths of 11 bits and thirteen temperatures of 9 make 183 bits, which after
// the 32 of the time end at bit 215.
constexpr std::array<Scale, 19> kStatFields = {
    Scale::Depth,       Scale::Temperature, Scale::Temperature, Scale::Depth,       Scale::Depth,
    Scale::Temperature, Scale::Temperature, Scale::Temperature, Scale::Temperature, Scale::Temperature,
    Scale::Depth,       Scale::Temperature, Scale::Temperature, Scale::Depth,       Scale::Temperature,
    Scale::Temperature, Scale::Depth,       Scale::Temperature, Scale::Temperature};

}  // namespace

// Gathers the field bit by bit, so it may straddle bytes: bit 122, for instance, is bit 2 of byte
// 15. The length is not checked here; the caller must keep first + width within the bytes.
std::uint32_t TagBits(std::span<const std::uint8_t> bytes, std::size_t first, int width) {
  std::uint32_t v = 0;
  for (int i = 0; i < width; ++i) {
    const std::size_t bit = first + std::size_t(i);
    if ((bytes[bit / 8] >> (bit % 8)) & 1) v |= std::uint32_t(1) << i;
  }
  return v;
}

TDateTime TagSecondsToDateTime(std::uint32_t seconds) { return Later(EncodeDate(2014, 1, 1), double(seconds)); }

// After the shift 29 bits of seconds remain, enough for about 17 years.
TDateTime DecodeTagTime(std::span<const std::uint8_t> record) { return TagSecondsToDateTime(Le32(record) >> 3); }

// Nine bits span -3.0 to 48.1; a count of 250 gives 22.0.
double TagTemperature(std::uint32_t count) { return double(count) / 10.0 - 3.0; }
double TagDepth(std::uint32_t count) { return double(count) - 10.0; }
double TagLight(std::uint32_t count) { return (double(count) - 100.0) / 20.0; }

std::vector<TagRow> BulkRows(std::span<const std::uint8_t> buffer, int intervalFactor) {
  std::vector<TagRow> rows;
  // Four bytes, enough for the time, let a record in, so a last one cut short still gives the
  // samples it holds whole.
  for (std::size_t at = 0; at + 4 <= buffer.size(); at += kTagRecordBytes) {
    const auto record = buffer.subspan(at, std::min(kTagRecordBytes, buffer.size() - at));
    const TDateTime time = DecodeTagTime(record);
    // r bytes after the time: r / 1.125 temperatures and (r - 11.25) / 1.375 depths fit.
    const int r = int(record.size()) - 4;
    // A full record has r = 25: 200 / 9 is 22, capped at 10, and (200 - 90) / 11 is exactly 10
    // depths. With r = 14 there are still 10 temperatures but only 22 / 11 = 2 depths.
    const int temps = std::min(kBulkSamples, 8 * r / 9);
    const int depths = std::clamp(8 * r - 90 < 0 ? 0 : (8 * r - 90) / 11, 0, kBulkSamples);
    for (int i = 0; i < temps; ++i) {
      const double t = TagTemperature(TagBits(record, 32 + std::size_t(i) * kTempBits, kTempBits));
      // Depths start at bit 122, behind the time (32 bits) and the room for all ten temperatures
      // (90 bits), even in a cut record.
      const Cell d =
          i < depths ? Cell(TagDepth(TagBits(record, 122 + std::size_t(i) * kDepthBits, kDepthBits))) : Cell();
      rows.push_back({Later(time, double(i) * intervalFactor * kSampleSeconds), {t, d}});
    }
  }
  return rows;
}

std::vector<TagRow> LightRows(std::span<const std::uint8_t> buffer) {
  std::vector<TagRow> rows;
  ForEachRecord(buffer, [&](std::span<const std::uint8_t> record) {
    const std::uint32_t id = HeaderId(record);
    const TDateTime time = DecodeTagTime(record);
    // Stored less one: 0 to 15 mean 1 to 16, so the samples lie 80 to 1280 s apart.
    const int factor = int(TagBits(record, 32, 4)) + 1;
    const std::size_t lightColumn = id == kSunriseId ? 4 : 5;
    for (int i = 0; i < kLightSamples; ++i) {
      TagRow row{Later(time, double(i) * factor * kLightSeconds), std::vector<Cell>(6)};
      row.values[0] = double(id);
      // The record holds these three values once, behind the twenty light values that end at bit
      // 196; the later rows leave the cells empty.
      if (i == 0) {
        row.values[1] = TagTemperature(TagBits(record, 196, kTempBits));
        row.values[2] = TagDepth(TagBits(record, 205, kDepthBits));
        row.values[3] = TagDepth(TagBits(record, 216, kDepthBits));
      }
      row.values[lightColumn] = double(TagBits(record, 36 + std::size_t(i) * kLightBits, kLightBits));
      rows.push_back(std::move(row));
    }
  });
  return rows;
}

std::vector<TagRow> StatRows(std::span<const std::uint8_t> buffer) {
  std::vector<TagRow> rows;
  ForEachRecord(buffer, [&](std::span<const std::uint8_t> record) {
    if (HeaderId(record) != kStatId) return;
    TagRow row{DecodeTagTime(record), {}};
    std::size_t bit = 32;
    for (Scale s : kStatFields) {
      const int width = s == Scale::Depth ? kDepthBits : kTempBits;
      const std::uint32_t v = TagBits(record, bit, width);
      row.values.push_back(s == Scale::Depth ? TagDepth(v) : TagTemperature(v));
      bit += std::size_t(width);
    }
    rows.push_back(std::move(row));
  });
  return rows;
}

std::vector<TagRow> StatBinRows(std::span<const std::uint8_t> buffer) {
  std::vector<TagRow> rows;
  ForEachRecord(buffer, [&](std::span<const std::uint8_t> record) {
    if (HeaderId(record) != kStatBinId) return;
    auto e = [&](int i) { return Cell(double(TagBits(record, 32 + std::size_t(i) * kStatBinBits, kStatBinBits))); };
    const TDateTime time = DecodeTagTime(record);
    for (int half = 0; half < 2; ++half) {
      // Within each half the D values come first in the record, while the row wants T first, hence
      // the two loops.
      const int base = half * 14;  // e0..e13, then e14..e27
      TagRow row{Later(time, double(half) * kStatBinSecondHalfSeconds), {}};
      for (int i = 7; i < 14; ++i) row.values.push_back(e(base + i));  // T1..T7
      for (int i = 0; i < 7; ++i) row.values.push_back(e(base + i));   // D1..D7
      rows.push_back(std::move(row));
    }
  });
  return rows;
}

std::vector<TagRow> SurfaceRows(std::span<const std::uint8_t> buffer) {
  std::vector<TagRow> rows;
  for (std::size_t at = 0; at + kSurfaceRecordBytes <= buffer.size(); at += kSurfaceRecordBytes) {
    const auto r = buffer.subspan(at, kSurfaceRecordBytes);
    // The whole word is seconds here; there are no ID bits to shift out as in the 29-byte records.
    TagRow row{TagSecondsToDateTime(Le32(r)), {}};
    for (std::size_t i = 4; i < kSurfaceRecordBytes; i += 2) row.values.push_back(double(r[i] | r[i + 1] << 8));
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<TagRow> ConvertRows(std::span<const std::uint8_t> buffer, TDateTime start, bool counts) {
  std::vector<TagRow> rows;
  auto sample = [&](std::span<const std::uint8_t> block, std::size_t first) {
    const std::uint32_t d = TagBits(block, first, kDepthBits);
    const std::uint32_t t = TagBits(block, first + 11, kTempBits);
    const std::uint32_t l = TagBits(block, first + 20, kLightBits);
    // The rows made so far serve as the clock, so the 20 s step runs on across blocks: the third
    // sample, first of the second block, is stamped start + 40 s.
    TagRow row{Later(start, double(rows.size()) * kSampleSeconds), {}};
    if (counts)
      row.values = {double(t), double(d), double(l)};
    else
      row.values = {TagTemperature(t), TagDepth(d), TagLight(l)};
    rows.push_back(std::move(row));
  };
  for (std::size_t at = 0; at + 4 <= buffer.size(); at += kConvertBlockBytes) {
    const auto block = buffer.subspan(at, std::min(kConvertBlockBytes, buffer.size() - at));
    sample(block, 0);
    // Two samples of 28 bits fill the 7 bytes. A remainder of 4 to 6 bytes holds the first one
    // whole but not the second.
    if (block.size() >= kConvertBlockBytes) sample(block, 28);
  }
  return rows;
}

}  // namespace velmora
