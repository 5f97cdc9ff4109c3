// The satellite tag's buffer records: times, bit fields, scalings and the cut records
// at a buffer's end. Records are packed here from the record layouts, field by field.
#include <gtest/gtest.h>

#include <cmath>

#include "devices/sat_tag_buffer_reader.h"
#include "devices/sat_tag_records.h"
#include "devices/sat_tag_sections.h"

namespace velmora {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Packs fields least significant bit first, one after the other.
class Packer {
 public:
  // The zero fill matters: Put only sets bits and never clears them. Bits that no field reaches
  // stay 0.
  explicit Packer(std::size_t bytes) : bytes_(bytes, 0) {}
  // Takes the low `width` bits of value and drops the rest, so a field may start in the middle of
  // a byte and run into the next. After Put(5, 3), the next field's lowest bit lands in bit 3 of
  // byte 0. The order of the calls is therefore the record layout.
  Packer& Put(std::uint32_t value, int width) {
    for (int i = 0; i < width; ++i, ++bit_)
      if ((value >> i) & 1) bytes_[bit_ / 8] |= std::uint8_t(1u << (bit_ % 8));
    return *this;
  }
  Bytes bytes() const { return bytes_; }

 private:
  Bytes bytes_;
  std::size_t bit_ = 0;
};

// TDateTime counts days, so multiplying by this gives seconds and dividing seconds by it gives a
// TDateTime step.
constexpr double kDay = 86400.0;
const TDateTime kEpoch = EncodeDate(2014, 1, 1);
// 2015-01-01 01:00:00 is 365 days and one hour after the tag's epoch.
constexpr std::uint32_t kSeconds = 365 * 86400 + 3600;

// Compares in seconds with a tolerance of one millisecond, because most times of day have no exact
// value as a binary fraction of a day.
void ExpectTime(TDateTime got, TDateTime want) { EXPECT_NEAR(got * kDay, want * kDay, 1e-3); }

// The fields fill the record exactly: 3 + 29 + 10 * 9 + 10 * 11 = 232 bits, or 29 bytes.
Bytes BulkRecord(int headerId) {
  Packer p(29);
  p.Put(std::uint32_t(headerId), 3).Put(kSeconds, 29);
  for (int i = 0; i < 10; ++i) p.Put(std::uint32_t(30 + i), 9);    // 0.0, 0.1, ... °C
  for (int i = 0; i < 10; ++i) p.Put(std::uint32_t(100 + i), 11);  // 90, 91, ... m
  return p.bytes();
}

TEST(SatTagRecords, TimeIsTheFirstWordShiftedRightByThreeSinceTheTagsEpoch) {
  const Bytes record = BulkRecord(5);
  ExpectTime(DecodeTagTime(record), EncodeDateTime({2015, 1, 1}, {1, 0, 0, 0}));
  // The header ID shares byte 0 with the lowest five bits of the time, which is why the time has
  // to be shifted.
  EXPECT_EQ(record[0] & 7, 5);
  ExpectTime(TagSecondsToDateTime(0), kEpoch);
}

TEST(SatTagRecords, Scalings) {
  EXPECT_DOUBLE_EQ(TagTemperature(0), -3.0);
  EXPECT_DOUBLE_EQ(TagTemperature(511), 48.1);
  EXPECT_DOUBLE_EQ(TagDepth(0), -10.0);
  EXPECT_DOUBLE_EQ(TagDepth(2047), 2037.0);
  // Light is (count - 100) / 20, so counts below 100 come out negative.
  EXPECT_DOUBLE_EQ(TagLight(100), 0.0);
  EXPECT_DOUBLE_EQ(TagLight(0), -5.0);
}

TEST(SatTagRecords, ABulkBufferOfThirtyThreeBytesGivesOneRecordAndATailWithoutSamples) {
  Bytes buffer = BulkRecord(1);
  buffer.insert(buffer.end(), {0x08, 0x00, 0x00, 0x00});  // a time alone
  const auto rows = BulkRows(buffer, 6);
  ASSERT_EQ(rows.size(), 10u);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    ExpectTime(rows[i].time, EncodeDateTime({2015, 1, 1}, {1, 0, 0, 0}) + double(i) * 120 / kDay);
    ASSERT_EQ(rows[i].values.size(), 2u);
    EXPECT_NEAR(*rows[i].values[0], 0.1 * double(i), 1e-9);
    EXPECT_DOUBLE_EQ(*rows[i].values[1], 90.0 + double(i));
  }
}

TEST(SatTagRecords, ACutBulkRecordKeepsTheTemperaturesItHolds) {
  Bytes buffer = BulkRecord(1);
  // The 128 bits after the time hold 90 bits of temperatures and 38 bits of depths. Three depths
  // take 33 bits, and the 5 left over are too few for a fourth.
  buffer.resize(20);  // 16 bytes after the time: 10 temperatures, 3 depths
  const auto rows = BulkRows(buffer, 6);
  ASSERT_EQ(rows.size(), 10u);
  for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(rows[i].values[1].has_value(), i < 3) << i;
  EXPECT_DOUBLE_EQ(*rows[2].values[1], 92.0);
  EXPECT_NEAR(*rows[9].values[0], 0.9, 1e-9);
}

// The fields take 227 of the 232 bits. A factorField of n stands for a factor of n + 1, and the
// rows lie 80 s times that factor apart.
Bytes LightRecord(int headerId, int factorField) {
  Packer p(29);
  p.Put(std::uint32_t(headerId), 3).Put(kSeconds, 29).Put(std::uint32_t(factorField), 4);
  for (int i = 0; i < 20; ++i) p.Put(std::uint32_t(200 + i), 8);
  p.Put(280, 9).Put(15, 11).Put(410, 11);  // 25.0 °C, 5 m, 400 m
  return p.bytes();
}

TEST(SatTagRecords, LightRowsGoToTheSunriseOrTheSunsetColumn) {
  const auto sunrise = LightRows(LightRecord(1, 0));
  ASSERT_EQ(sunrise.size(), 20u);
  EXPECT_DOUBLE_EQ(*sunrise[0].values[0], 1.0);
  EXPECT_DOUBLE_EQ(*sunrise[0].values[1], 25.0);
  EXPECT_DOUBLE_EQ(*sunrise[0].values[2], 5.0);
  EXPECT_DOUBLE_EQ(*sunrise[0].values[3], 400.0);
  // The light column holds the raw count: 200 stays 200.0, where TagLight would give 5.0.
  EXPECT_DOUBLE_EQ(*sunrise[0].values[4], 200.0);
  EXPECT_FALSE(sunrise[0].values[5].has_value());
  EXPECT_FALSE(sunrise[1].values[1].has_value()) << "temperature and depths only in the first row";
  EXPECT_DOUBLE_EQ(*sunrise[19].values[4], 219.0);
  ExpectTime(sunrise[1].time, sunrise[0].time + 80 / kDay);

  const auto sunset = LightRows(LightRecord(2, 3));  // factor 4: 320 s apart
  EXPECT_FALSE(sunset[0].values[4].has_value());
  EXPECT_DOUBLE_EQ(*sunset[0].values[5], 200.0);
  ExpectTime(sunset[2].time, sunset[0].time + 640 / kDay);

  Bytes cut = LightRecord(1, 0);
  // The last depth ends in the 29th byte, so dropping that byte cuts a field. A bulk record cut
  // short still gives rows, but a light record gives none.
  cut.pop_back();
  EXPECT_TRUE(LightRows(cut).empty()) << "a light record needs all 29 bytes";
}

TEST(SatTagRecords, StatisticsInBothForms) {
  Packer first(29);
  first.Put(3, 3).Put(kSeconds, 29);
  // The 11-bit fields are depths and the 9-bit ones temperatures. With the 32 bits of header and
  // time they take 215 bits.
  const int widths[19] = {11, 9, 9, 11, 11, 9, 9, 9, 9, 9, 11, 9, 9, 11, 9, 9, 11, 9, 9};
  for (int i = 0; i < 19; ++i) first.Put(std::uint32_t(40 + i), widths[i]);
  Packer second(29);
  second.Put(4, 3).Put(kSeconds, 29);
  // Field e0 holds 1, e1 holds 2 and so on, so an expected value of n points to field e(n-1).
  for (int i = 0; i < 28; ++i) second.Put(std::uint32_t(i + 1), 7);
  Bytes buffer = first.bytes();
  const Bytes bins = second.bytes();
  buffer.insert(buffer.end(), bins.begin(), bins.end());

  // Both forms lie in one buffer, and each reader takes only the records with its own header ID: 3
  // here, 4 for StatBinRows.
  const auto stat = StatRows(buffer);
  ASSERT_EQ(stat.size(), 1u);
  ASSERT_EQ(stat[0].values.size(), 19u);
  EXPECT_DOUBLE_EQ(*stat[0].values[0], 30.0);  // Dmin 40 - 10
  EXPECT_DOUBLE_EQ(*stat[0].values[1], 1.1);   // DminTmin 41 / 10 - 3
  EXPECT_DOUBLE_EQ(*stat[0].values[4], 34.0);  // Dmax
  EXPECT_DOUBLE_EQ(*stat[0].values[18], 2.8);  // D3Tmax 58

  // One record gives two rows, six hours apart. Each row's seven D bins are packed before its T
  // bins, but the T bins come first in the values.
  const auto stb = StatBinRows(buffer);
  ASSERT_EQ(stb.size(), 2u);
  EXPECT_DOUBLE_EQ(*stb[0].values[0], 8.0);    // T1 = e7
  EXPECT_DOUBLE_EQ(*stb[0].values[7], 1.0);    // D1 = e0
  EXPECT_DOUBLE_EQ(*stb[1].values[0], 22.0);   // T1 = e21
  EXPECT_DOUBLE_EQ(*stb[1].values[13], 21.0);  // D7 = e20
  ExpectTime(stb[1].time, stb[0].time + 0.25);

  Bytes others = BulkRecord(5);
  others.insert(others.end(), others.begin(), others.end());
  EXPECT_TRUE(StatRows(others).empty());
  EXPECT_TRUE(StatBinRows(others).empty());
}

TEST(SatTagRecords, SurfaceTestRecordsUseAllThirtyTwoBitsForTheTime) {
  // Twelve bytes make a record: a 32-bit time and four 16-bit words, low byte first. The trailing
  // 0xAA is too short for another and is ignored. Shifted like the other records' times, 0x10
  // would give 2 s instead of 16.
  const Bytes buffer{0x10, 0x00, 0x00, 0x00, 0x34, 0x12, 0x01, 0x00, 0x02, 0x00, 0xFF, 0xFF, 0xAA};
  const auto rows = SurfaceRows(buffer);
  ASSERT_EQ(rows.size(), 1u);
  ExpectTime(rows[0].time, kEpoch + 16 / kDay);
  EXPECT_EQ(rows[0].values, (std::vector<Cell>{0x1234, 1, 2, 0xFFFF}));
}

TEST(SatTagRecords, AConvertBufferOfElevenBytesHoldsThreeSamples) {
  // A sample takes 28 bits, so two fill 7 bytes and the third needs 28 of the 32 bits left.
  Packer p(11);
  p.Put(10, 11).Put(0, 9).Put(100, 8);      // 0 m, -3 °C, light 0
  p.Put(1010, 11).Put(330, 9).Put(300, 8);  // 1000 m, 30 °C, light count 300 & 0xFF
  p.Put(20, 11).Put(35, 9).Put(120, 8);     // third sample in the 4 bytes left
  const TDateTime start = EncodeDateTime({2026, 12, 14}, {10, 0, 0, 0});
  const auto eng = ConvertRows(p.bytes(), start, false);
  // With the last argument true the rows hold raw counts instead of converted values. Either way
  // the order is temperature, depth, light, although depth is packed first.
  const auto counts = ConvertRows(p.bytes(), start, true);
  ASSERT_EQ(eng.size(), 3u);
  ASSERT_EQ(counts.size(), 3u);
  EXPECT_EQ(eng[0].values, (std::vector<Cell>{-3.0, 0.0, 0.0}));
  EXPECT_EQ(counts[1].values, (std::vector<Cell>{330, 1010, 44}));
  EXPECT_EQ(eng[2].values, (std::vector<Cell>{0.5, 10.0, 1.0}));
  for (std::size_t k = 0; k < 3; ++k) {
    ExpectTime(eng[k].time, start + double(k) * 20 / kDay);
    ExpectTime(counts[k].time, start + double(k) * 20 / kDay);
  }
}

TEST(SatTagSections, ByteCountsFromTheRamHeader) {
  TagRamHeader h{};
  // 0x471C is 18,204, and at 36 bytes a record that is 655,344. One record more would make
  // 655,380, so the result stops at the cap of 655,360.
  h[0] = 0x1C, h[1] = 0x47;  // 18,204 log records
  EXPECT_EQ(TagLogByteCount(h), 655344);
  h[0] = 0x1D;  // 18,205
  EXPECT_EQ(TagLogByteCount(h), 655360);
  h[0] = 0xFF, h[1] = 0xFF;
  EXPECT_EQ(TagLogByteCount(h), 655360);
  h[0] = 3, h[1] = 0;
  EXPECT_EQ(TagLogByteCount(h), 108);

  h[14] = 0x00, h[15] = 0x10;  // bulk 4,096
  EXPECT_EQ(TagBufferByteCount(h, kTagBulkBuffer), 4096u);
  h[22] = 0xFF, h[23] = 0xFF, h[24] = 0xFF, h[25] = 0x00;  // light beyond its cap
  EXPECT_EQ(TagBufferByteCount(h, kTagLightBuffer), 0x20000u);
  // Bytes 6 to 9 are one number, low byte first: 0x01000001, which is above the cap. Without the
  // top byte the count would be 1.
  h[6] = 0x01, h[9] = 0x01;
  EXPECT_EQ(TagBufferByteCount(h, kTagConvertBuffer), 0x910000u);
  EXPECT_EQ(TagSectionExtension(TagSection::Statistics), "STT");
  EXPECT_EQ(TagSectionExtension(TagSection::Log), "LOG");
}

}  // namespace
}  // namespace velmora
