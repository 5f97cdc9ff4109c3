/*
 * Checks the files that hold a recorder's registers and the rules by which register images are
 * compared. A MED or MRD save writes the file and has its listing made, and the first save does
 * the same for an x-prefixed copy that later saves leave alone. The tests see this through a
 * listing class that only notes the names it is given. The checksum tests work on images in
 * memory, where the checksum must be stored before it can be checked.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>

#include "core/checksum.h"
#include "core/current_logger.h"
#include "core/model_table.h"
#include "link/recorder_files.h"

using namespace velmora;
namespace fs = std::filesystem;

namespace {

// Notes the file names in the order of the calls and writes nothing. It reports success each time,
// so a failed save in these tests comes from the register file.
class RecordingListings : public TRegisterListings {
 public:
  bool WriteMedListing(const fs::path& f) override {
    med.push_back(f.filename().string());
    return true;
  }
  bool WriteMrdListing(const fs::path& f) override {
    mrd.push_back(f.filename().string());
    return true;
  }
  std::vector<std::string> med, mrd;
};

class RecorderFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("velmora_regfiles_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  // Counts up from the seed and wraps after 255, so two patterns whose seeds differ, as here,
  // differ in each place.
  static std::vector<uint8_t> Pattern(std::size_t n, uint8_t seed) {
    std::vector<uint8_t> v(n);
    std::iota(v.begin(), v.end(), seed);
    return v;
  }
  fs::path dir_;
};

}  // namespace

TEST_F(RecorderFilesTest, NamesOfRecorderAndSequenceFiles) {
  // A recorder file is named by the recorder alone. A sequence file has the number in front,
  // without padding or separator, and the x goes before the file name and not before the folder.
  EXPECT_EQ(WithExtension(RecorderFileBase(dir_, "M0042"), ".RID"), dir_ / "M0042.RID");
  EXPECT_EQ(WithExtension(SequenceFileBase(dir_, 7, "M0042"), ".MID"), dir_ / "7M0042.MID");
  EXPECT_EQ(WithExtension(SequenceFileBase(dir_, 65535, "M0042"), ".MED"), dir_ / "65535M0042.MED");
  EXPECT_EQ(XPrefixed(dir_ / "7M0042.MED"), dir_ / "x7M0042.MED");
}

TEST_F(RecorderFilesTest, RegisterFilesRoundTrip) {
  const auto rid = Pattern(319, 1), mid = Pattern(319, 9);
  const auto base = RecorderFileBase(dir_, "M0042");
  const auto seq = SequenceFileBase(dir_, 7, "M0042");
  ASSERT_TRUE(SaveRidFile(base, rid));
  ASSERT_TRUE(SaveMidFile(seq, mid));
  EXPECT_EQ(ReadRegisterFile(dir_ / "M0042.RID"), rid);
  EXPECT_EQ(ReadRegisterFile(dir_ / "7M0042.MID"), mid);
  // Saving reports a failure by its result, reading by an exception, so callers have to handle
  // both.
  EXPECT_FALSE(SaveRidFile(RecorderFileBase(dir_ / "missing", "M0042"), rid));
  EXPECT_THROW(ReadRegisterFile(dir_ / "none.RID"), std::runtime_error);
}

TEST_F(RecorderFilesTest, TheFirstMedAndMrdAreKeptOnce) {
  RecordingListings listings;
  const auto seq = SequenceFileBase(dir_, 7, "M0042");
  const auto first = Pattern(319, 1), second = Pattern(319, 50);
  const auto ram1 = Pattern(1024, 3), ram2 = Pattern(1024, 77);

  ASSERT_TRUE(SaveMedFile(seq, first, listings));
  ASSERT_TRUE(SaveMrdFile(seq, ram1, listings));
  EXPECT_EQ(listings.med, (std::vector<std::string>{"7M0042.MED", "x7M0042.MED"}));
  EXPECT_EQ(listings.mrd, (std::vector<std::string>{"7M0042.MRD", "x7M0042.MRD"}));

  // The second save replaces 7M0042.MED and 7M0042.MRD, while the x files must still hold the
  // first data.
  ASSERT_TRUE(SaveMedFile(seq, second, listings));
  ASSERT_TRUE(SaveMrdFile(seq, ram2, listings));
  EXPECT_EQ(ReadRegisterFile(dir_ / "7M0042.MED"), second);
  EXPECT_EQ(ReadRegisterFile(dir_ / "x7M0042.MED"), first);
  EXPECT_EQ(ReadRegisterFile(dir_ / "7M0042.MRD"), ram2);
  EXPECT_EQ(ReadRegisterFile(dir_ / "x7M0042.MRD"), ram1);
  // Two listings come from the first save and one from the second.
  EXPECT_EQ(listings.med.size(), 3u);  // the copy's listing is not rewritten
  EXPECT_EQ(listings.mrd.size(), 3u);

  // No listing when the register file itself could not be written.
  RecordingListings none;
  EXPECT_FALSE(SaveMedFile(SequenceFileBase(dir_ / "missing", 7, "M0042"), first, none));
  EXPECT_TRUE(none.med.empty());
}

TEST_F(RecorderFilesTest, StoredChecksumAndReadBackComparison) {
  std::vector<uint8_t> image(321, 0);  // registers 1..320
  image[30] = 0x34;
  image[31] = 0x12;
  // The low byte stands at the lower register: 0x34 in 30 and 0x12 in 31 make 0x1234.
  EXPECT_TRUE(StoredCrcEquals(image, 30, 0x1234));
  EXPECT_FALSE(StoredCrcEquals(image, 30, 0x3412));
  EXPECT_FALSE(StoredCrcEquals(image, 320, 0x0000));  // high byte outside the image

  RegisterImage settings(320);
  settings[30] = 0x34;
  auto other = settings;
  EXPECT_TRUE(SettingsMatchReadBack(settings, other, 320));
  // The count is also the last register compared, so a difference in 320 matters for 320 and not
  // for 319.
  other[320] = 1;
  EXPECT_FALSE(SettingsMatchReadBack(settings, other, 320));
  EXPECT_TRUE(SettingsMatchReadBack(settings, other, 319));
  other[320] = 0, other[1] = 1;  // the first register counts as every other
  EXPECT_FALSE(SettingsMatchReadBack(settings, other, 319));
  EXPECT_FALSE(SettingsMatchReadBack(settings, settings, 321)) << "past the image";
  EXPECT_TRUE(SettingsMatchReadBack({}, {}, 0));
}

TEST(RidCrc, ReadBackImageChecksum) {
  const TLoggerType type = QBXVessaNr;
  RegisterImage image(MaxIndSize(type));
  for (std::size_t r = 1; r <= image.highest(); ++r) image[r] = uint8_t(r * 13);
  const std::size_t crca = gTypeTable[type].CRCA;
  // The checksum is worked out first and then stored at CRCA. Working it out again below gives the
  // same value, so the two registers that hold it must stay outside the sum.
  StoreImageCrc(image, SettingsImageCrc(image, type), crca);
  EXPECT_TRUE(RidCrcOk(image, image.highest(), type));
  EXPECT_EQ(image[crca] | image[crca + 1] << 8, SettingsImageCrc(image, type));

  auto uncovered = image;
  uncovered[16] ^= 0xFF;  // outside the registers the checksum covers
  EXPECT_TRUE(RidCrcOk(uncovered, uncovered.highest(), type));
  auto covered = image;
  covered[61] ^= 0x01;
  EXPECT_FALSE(RidCrcOk(covered, covered.highest(), type));

  // Forty registers end before register 61, which the checksum covers, so the check has to fail
  // instead of reading past the image.
  RegisterImage tooShort(40);
  EXPECT_FALSE(RidCrcOk(tooShort, tooShort.highest(), type));
}
