// The raw echo laid out on a thread of its own: what the decoding side hands over comes out in
// the same order, and an error of the layout side (a full disk) reaches the decoding side.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "conversion/echo_stage.h"

namespace velmora {
namespace {

// Enough entries for several hand-overs.
constexpr int kEchoes = 3 * static_cast<int>(EchoStage::kBlockEntries) * static_cast<int>(EchoStage::kBlocks) + 5;

TEST(EchoStageTest, EchoesAndTextKeepTheirOrder) {
  std::string laidOut, expected;
  EchoStage stage(
      [&](int nr, int read, std::string_view echo) {
        laidOut += std::to_string(nr) + "/" + std::to_string(read) + std::string(echo);
      },
      [&](std::string_view text) { laidOut += text; });
  // Runs of records alike, broken by an echo of another length, a longer record and a number
  // left out now and then.
  int read = 0;
  for (int i = 1; i <= kEchoes; ++i) {
    const std::string echo = " " + std::to_string(i % 256);
    read += i % 500 == 0 ? 5 : 3;
    const int nr = i + i / 700;
    stage.Echo(nr, read, echo);
    expected += std::to_string(nr) + "/" + std::to_string(read) + echo;
    if (i % 1000 == 0) {
      stage.Text("|");
      expected += "|";
    }
  }
  stage.Finish();
  EXPECT_EQ(laidOut, expected);
}

TEST(EchoStageTest, ALayoutErrorReachesTheDecodingSide) {
  EchoStage stage(
      [](int nr, int, std::string_view) {
        if (nr == 10) throw std::runtime_error("Write error on M1.DAC: No space left on device");
      },
      [](std::string_view) {});
  std::string message;
  try {
    for (int i = 1; i <= kEchoes; ++i) stage.Echo(i, 0, "x");
    stage.Finish();
  } catch (const std::runtime_error& e) {
    message = e.what();
  }
  EXPECT_EQ(message, "Write error on M1.DAC: No space left on device");
}

// A pass that fails elsewhere leaves the stage without Finish: its thread ends all the same.
TEST(EchoStageTest, AStageLeftWithoutFinishEndsItsThread) {
  int laidOut = 0;
  {
    EchoStage stage([&](int, int, std::string_view) { ++laidOut; }, [](std::string_view) {});
    for (int i = 1; i <= kEchoes; ++i) stage.Echo(i, 0, "x");
  }
  EXPECT_LE(laidOut, kEchoes);
}

}  // namespace
}  // namespace velmora
