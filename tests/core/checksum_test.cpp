/*
 * Checks the CRC-16 routines and the settings checksum of recorder images against a slow bitwise
 * reference and a hand-written table of covered registers. ReferenceCrc takes the polynomial as a
 * parameter, so one loop serves 0x8005 for the plain checks and 0x1021 for the settings image.
 * CoverageCases feeds two tests: one disturbs registers singly and asks Covered whether the
 * checksum should move, the other strings the covered registers together and compares the sums.
 * The fixture resets the program session around each test, because the checksum variant can depend
 * on the current recorder and the old-firmware flags.
 */
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "core/checksum.h"
#include "core/model_table.h"
#include "core_state.h"

namespace velmora {
namespace {

// Bit-by-bit references, independent of the table-driven code.
uint16_t ReferenceCrc(std::span<const uint8_t> data, uint16_t polynomial) {
  // With a start value of 0, leading zero bytes leave the sum at 0, so empty and all-zero input
  // both give 0.
  uint16_t crc = 0;
  for (uint8_t b : data) {
    crc ^= uint16_t(b << 8);
    // The top bit shifted out decides whether the polynomial is applied. The shift is done in int,
    // so the cast has to drop bit 16: 0x8000 with 0x1021 becomes 0x10000, then 0x11021, then
    // 0x1021.
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x8000) ? uint16_t((crc << 1) ^ polynomial) : uint16_t(crc << 1);
  }
  return crc;
}

std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

TEST(Crc16Augmented, CheckValues) {
  EXPECT_EQ(Crc16Augmented(Bytes("123456789")), 0xFEE8);
  EXPECT_EQ(Crc16Augmented(std::vector<uint8_t>(256, 0xFF)), 0x022A);
  EXPECT_EQ(Crc16Augmented(std::vector<uint8_t>{0x00, 0x00}), 0);
}

TEST(Crc16Augmented, EqualsThePlainCrcForEveryLength) {
  // The fixed seed makes a failure repeat with the same bytes.
  std::mt19937 random(7);
  // The lengths sit on and beside 8, 16 and 256, where code working in blocks would go wrong, and
  // include the empty input.
  for (std::size_t length : {0u, 1u, 2u, 3u, 7u, 8u, 9u, 15u, 16u, 17u, 255u, 256u, 257u, 259u, 1000u}) {
    std::vector<uint8_t> data(length);
    for (auto& b : data) b = uint8_t(random());
    EXPECT_EQ(Crc16Augmented(data), ReferenceCrc(data, 0x8005)) << length;
  }
}

TEST(Crc16Range, CoversTheGivenBytesOnly) {
  const auto data = Bytes("xx123456789yy");
  // The count comes before the start: 9 bytes from index 2 are the digits, without the x and y
  // padding. The text has 13 bytes, so 12 is the last start accepted, even for a count of 0.
  EXPECT_EQ(Crc16Range(data, 9, 2), 0xFEE8);
  EXPECT_EQ(Crc16Range(data, 0, 12), 0);
  EXPECT_THROW(Crc16Range(data, 0, 13), std::out_of_range);  // the start must lie inside
  EXPECT_THROW(Crc16Range(data, 1, 13), std::out_of_range);
  EXPECT_THROW(Crc16Range(data, 12, 2), std::out_of_range);  // would read past the end
}

// The registers each model's settings checksum must cover, written out from
// the recorder documentation rather than computed.
struct CoverageCase {
  TLoggerType type;
  SettingsCrcVariant variant;
  // Both ends of a range are covered registers, and the ranges stand in rising order, which the
  // stream built from them relies on.
  std::vector<RegisterRange> covered;
};

// TarvikGTnr appears twice because its last range ends at 397 for firmware 1 and at 475 for
// firmware 2.
std::vector<CoverageCase> CoverageCases() {
  return {
      {QBXVessaNr, {1, 319}, {{1, 15}, {61, 132}, {140, 319}}},
      {PTHessalNr, {35, 1024}, {{1, 15}, {66, 134}, {137, 142}, {321, 1024}}},
      {TarvikZellNr, {23, 209}, {{1, 15}, {54, 56}, {61, 80}, {90, 149}}},
      {TarvikGTnr, {1, 397}, {{1, 15}, {54, 56}, {61, 80}, {90, 397}}},
      {TarvikGTnr, {2, 475}, {{1, 15}, {54, 56}, {61, 80}, {90, 475}}},
      {QBXGPSNr, {17, 399}, {{1, 15}, {61, 160}, {165, 171}, {194, 399}}},
      {QBXWiskNr, {30, 319, true}, {{1, 15}, {61, 128}, {140, 319}}},
      {QBXCTDNr, {7, 475, false, true}, {{1, 15}, {61, 132}, {140, 475}}},
      {QbxWiskHRTNr, {6, 200}, {{1, 15}, {61, 128}, {140, 200}}},
      {TarvikTDNr, {25, 1156}, {{1, 15}, {61, 139}, {140, 1156}}},
      {QbxDremiNr, {6, 352}, {{1, 15}, {61, 143}, {161, 352}}},
      {KrestRxNr, {6, 352}, {{1, 15}, {61, 80}, {90, 149}}},
  };
}

// Both ends count as inside: with {1, 15}, register 15 is covered and 16 is not.
bool Covered(const std::vector<RegisterRange>& ranges, std::size_t reg) {
  for (const auto& r : ranges)
    if (reg >= r.first && reg <= r.last) return true;
  return false;
}

class SettingsImageCrcTest : public test::CoreStateTest {};

TEST_F(SettingsImageCrcTest, ChangesExactlyWithTheCoveredRegisters) {
  std::mt19937 random(11);
  for (const CoverageCase& c : CoverageCases()) {
    SCOPED_TRACE(testing::Message() << "model " << c.type);
    // 1200 lies beyond the highest covered register, 1156, so registers past the end of each
    // model's coverage are tried too.
    RegisterImage image(1200);
    for (auto& b : image.registers()) b = uint8_t(random());
    const uint16_t base = SettingsImageCrc(image, c.type, c.variant);
    for (std::size_t reg = 1; reg <= image.highest(); ++reg) {
      // Changing one byte always changes a 16-bit CRC that covers it, so an unchanged sum proves
      // that the register is not covered, whatever the random contents.
      image[reg] ^= 0x5A;
      const bool changed = SettingsImageCrc(image, c.type, c.variant) != base;
      // The second XOR restores the register, so base stays valid for the next one.
      image[reg] ^= 0x5A;
      ASSERT_EQ(changed, Covered(c.covered, reg)) << "register " << reg;
    }
  }
}

TEST_F(SettingsImageCrcTest, IsXmodemOverTheCoveredRegistersInOrder) {
  std::mt19937 random(3);
  RegisterImage image(1200);
  for (auto& b : image.registers()) b = uint8_t(random());
  for (const CoverageCase& c : CoverageCases()) {
    std::vector<uint8_t> stream;
    // The ranges form one stream: the sum runs on across the gaps and does not start again at each
    // range.
    for (const auto& r : c.covered)
      for (std::size_t reg = r.first; reg <= r.last; ++reg) stream.push_back(image[reg]);
    EXPECT_EQ(SettingsImageCrc(image, c.type, c.variant), ReferenceCrc(stream, 0x1021)) << c.type;
  }
  EXPECT_EQ(ReferenceCrc(Bytes("123456789"), 0x1021), 0x31C3);  // the reference itself
}

TEST_F(SettingsImageCrcTest, ZeroImageGivesZeroAndChecksumRegistersAreNotCovered) {
  for (int t = 0; t < int(kLoggerTypeCount); ++t) {
    const auto type = TLoggerType(t);
    const SettingsCrcVariant variant{1, MaxIndSize(type)};
    RegisterImage image(1200);
    EXPECT_EQ(SettingsImageCrc(image, type, variant), 0) << t;
    // The zero checksum above is still checked for this model; the skip comes before
    // ranges.back(), which needs at least one range.
    if (type == ltRimel) continue;  // an empty row
    const auto ranges = SettingsCrcRanges(type, variant);
    // The checksum fills two registers, CRCA and the one after it. If either were covered, storing
    // the sum would change the sum.
    const std::size_t crca = gTypeTable[type].CRCA;
    EXPECT_FALSE(Covered(ranges, crca) || Covered(ranges, crca + 1)) << t;
    EXPECT_LE(ranges.back().last, MaxIndSize(type)) << t;  // the model's own image is long enough
  }
}

TEST_F(SettingsImageCrcTest, StoredChecksumReadsBackAndLeavesTheChecksumUnchanged) {
  std::mt19937 random(5);
  for (TLoggerType type : VelmoraValidLoggerTypes()) {
    RegisterImage image(MaxIndSize(type));
    for (auto& b : image.registers()) b = uint8_t(random());
    const SettingsCrcVariant variant{gLatestFwVersion[type], MaxIndSize(type)};
    const uint16_t crc = SettingsImageCrc(image, type, variant);
    StoreImageCrc(image, crc, gTypeTable[type].CRCA);
    EXPECT_EQ(StoredImageCrc(image, gTypeTable[type].CRCA), crc) << type;
    EXPECT_EQ(SettingsImageCrc(image, type, variant), crc) << type;
  }
}

TEST_F(SettingsImageCrcTest, TooShortImageIsRefused) {
  // One register short of the 319 that the variant asks for.
  RegisterImage image(318);
  EXPECT_THROW(SettingsImageCrc(image, QBXVessaNr, {1, 319}), std::out_of_range);
}

TEST_F(SettingsImageCrcTest, CurrentVariantFollowsTheCurrentRecorder) {
  // The recorder is a TarvikZellNr while the variant is asked for TarvikGTnr: the firmware version
  // is taken from the current recorder, the model from the argument.
  MakeLogger(TarvikZellNr, 1);
  EXPECT_EQ(SettingsCrcRanges(TarvikGTnr, CurrentSettingsCrcVariant(TarvikGTnr)).back().last, 397);
  ProgramSession().gCurrentLogger->SetRecVersion(2);
  EXPECT_EQ(SettingsCrcRanges(TarvikGTnr, CurrentSettingsCrcVariant(TarvikGTnr)).back().last, 475);
  ProgramSession().gOldFwType19 = true;
  EXPECT_EQ(SettingsCrcRanges(QbxWiskHRTNr, CurrentSettingsCrcVariant(QbxWiskHRTNr)).back().last, 200);
  ProgramSession().gOldFwType16 = true;
  EXPECT_EQ(SettingsCrcRanges(QbxMagneticNr, CurrentSettingsCrcVariant(QbxMagneticNr)).back().last, 575);

  RegisterImage image(319);
  // A nonzero covered register keeps both sums from being 0, which would make them equal for any
  // choice of ranges.
  image[61] = 1;
  EXPECT_EQ(SettingsImageCrc(image, QBXVessaNr), SettingsImageCrc(image, QBXVessaNr, {1, 319}));
}

TEST(StoreImageCrc, LittleEndianAtThePosition) {
  RegisterImage image(319);
  StoreImageCrc(image, 0x1234, 30);
  EXPECT_EQ(image[30], 0x34);
  EXPECT_EQ(image[31], 0x12);
  // Register 319 could take the low byte, but the high byte would need register 320. Position 0 is
  // refused below because registers count from 1.
  EXPECT_THROW(StoreImageCrc(image, 0xABCD, 319), std::out_of_range);
  EXPECT_EQ(image[319], 0);  // nothing written when the high byte does not fit
  EXPECT_THROW(StoreImageCrc(image, 0xABCD, 0), std::out_of_range);
}

}  // namespace
}  // namespace velmora
