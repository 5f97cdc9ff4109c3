/*
 * Checks that WriteSettingsDump writes a register image as plain bytes, register 1 first, and how
 * it behaves on rewriting and on failure. The fixture gives each test an empty folder of its own
 * and removes it afterwards. The tests read the files back to compare bytes or sizes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "setup/settings_dump.h"
#include "setup_fixture.h"

namespace velmora::test {
namespace {

class SettingsDumpTest : public SetupTest {
 protected:
  void SetUp() override {
    SetupTest::SetUp();
    folder = std::filesystem::temp_directory_path() /
             ("velmora_dump_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an aborted run with the same name may have left.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }
  void TearDown() override {
    std::filesystem::remove_all(folder);
    SetupTest::TearDown();
  }
  static std::vector<uint8_t> Bytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  std::filesystem::path folder;
};

TEST_F(SettingsDumpTest, DumpHoldsRegistersInOrder) {
  RegisterImage image(319);
  // Seven is odd, so the low byte repeats only after 256 registers and a shifted dump can't match.
  for (std::size_t r = 1; r <= 319; ++r) image[r] = uint8_t(r * 7);
  for (const char* ext : {".RDD", ".MDD", ".RBN"}) {
    const auto file = folder / (std::string("M0123") + ext);
    ASSERT_TRUE(WriteSettingsDump(file, image, 319));
    const auto bytes = Bytes(file);
    ASSERT_EQ(bytes.size(), 319u);
    for (std::size_t k = 0; k < bytes.size(); ++k) ASSERT_EQ(bytes[k], image[k + 1]) << k;
  }
}

TEST_F(SettingsDumpTest, RecorderDumpIsReplacedSequenceDumpsStay) {
  RegisterImage image(231);
  // Both rounds use the same .RDD name, while the sequence number makes the .MDD names differ.
  for (uint16_t sequence : {7, 8}) {
    image.fill(uint8_t(sequence));
    WriteSettingsDump(folder / "M0123.RDD", image, 231);
    WriteSettingsDump(folder / (std::to_string(sequence) + "M0123.MDD"), image, 231);
  }
  EXPECT_EQ(Bytes(folder / "M0123.RDD"), std::vector<uint8_t>(231, 8));
  EXPECT_EQ(Bytes(folder / "7M0123.MDD"), std::vector<uint8_t>(231, 7));
  EXPECT_EQ(Bytes(folder / "8M0123.MDD"), std::vector<uint8_t>(231, 8));
}

TEST_F(SettingsDumpTest, TooManyRegistersLeaveAnEmptyFile) {
  RegisterImage image(1300);
  EXPECT_THROW(WriteSettingsDump(folder / "big.RDD", image, 1300), std::range_error);
  // The file is created before the count is refused, so it exists with no bytes.
  EXPECT_EQ(std::filesystem::file_size(folder / "big.RDD"), 0u);
  EXPECT_THROW(WriteSettingsDump(folder / "nofolder" / "x.RDD", image, 10), std::ios_base::failure);
}

}  // namespace
}  // namespace velmora::test
