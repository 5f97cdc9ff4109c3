#pragma once
// The production test of a heart-rate recorder's own calculation: raw heart-signal samples
// from a .HAT text file are fed to the recorder 600 at a time, the recorder computes heart rate
// and quality index for each block, and the answers go to a .CQI file beside the input.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <istream>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmora {

class LinkSession;

namespace hearttest {
inline constexpr std::uint8_t kWriteBlock = 21;
inline constexpr std::uint8_t kTestConnection = 0;
inline constexpr std::uint8_t kPcMode = 12;
inline constexpr std::uint8_t kCalculate = 40;
inline constexpr int kSamplesPerBlock = 600;
inline constexpr int kBlockBytes = 750;
inline constexpr int kMaxSample = 1023;  // 10 significant bits
}  // namespace hearttest

struct HeartSample {
  int record = 0;
  int value = 0;
};

// A .HAT file that cannot be tested as it stands; the text is the log line.
class HatFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The samples after the leading "#" lines: record number, an unused field and the value, tab
// separated. A value outside 0..1023 is refused: the recorder takes 10 bits and would get
// another value than the file holds.
std::vector<HeartSample> ReadHatSamples(std::istream& in);

// 150 groups of 5 bytes: the low bytes of d, c, b, a, then bits 8-9 of a, b, c, d.
std::array<std::uint8_t, hearttest::kBlockBytes> PackHeartBlock(
    std::span<const int, hearttest::kSamplesPerBlock> samples);

struct HeartAnswer {
  int heartRate = 0;
  int qualityIndex = 0;
};
HeartAnswer DecodeHeartAnswer(std::uint8_t first, std::uint8_t second);

// The blocks of `samples`: 600 values each and the record number of the last line in it. In a
// short last block every place of a group of four keeps the sample read into that place last.
struct HeartBlock {
  int record = 0;
  std::array<int, hearttest::kSamplesPerBlock> values{};
};
std::vector<HeartBlock> HeartBlocks(std::span<const HeartSample> samples);

// The result file's lines (without line ends).
std::vector<std::string> CqiHeader(char separator);
std::string CqiLine(int record, const HeartAnswer& answer, char separator);

// One run of the test over the link; every step is told through `log`.
class HeartRateTest {
 public:
  HeartRateTest(LinkSession& link, std::function<void(const std::string&)> log, std::function<bool()> stopRequested);
  // True when the recorder's last exchange succeeded (also after a stop); false on a file
  // problem or a failed block write or calculation.
  bool Run(const std::filesystem::path& hatFile, char separator);

 private:
  bool RunBlocks(std::span<const HeartBlock> blocks, std::ostream& out, char separator);
  void TestConnection();
  void SetPcMode();

  LinkSession& link_;
  std::function<void(const std::string&)> log_;
  std::function<bool()> stopRequested_;
};

}  // namespace velmora
