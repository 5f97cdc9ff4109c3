/*
 * Feeds recorded heart-signal samples to a recorder block by block and writes the heart rate and
 * quality index it answers to a result file. Run reads and cuts up the whole input first, then
 * creates the output and leaves the exchange to RunBlocks. For each block that method packs the
 * values, sends them, tests the connection, sets PC mode, asks for the calculation and decodes the
 * reply. Outgoing data and replies share the link's gIoBuffer, so an answer has to be taken out
 * before the next block is copied in.
 */
#include "devices/heart_rate_test.h"

#include <charconv>
#include <algorithm>
#include <fstream>
#include <optional>
#include <string_view>

#include "core/text_pad.h"
#include "link/link_session.h"

namespace velmora {

using namespace hearttest;

namespace {

// The pauses go to the link's Delay, whereas kPcModeExtraWait and kCalculationWait are handed to
// SendCommand along with the command itself.
constexpr std::uint16_t kConnectionPause = 1000;
constexpr std::uint16_t kBeforePcMode = 100;
constexpr std::uint16_t kPcModeExtraWait = 10;
constexpr std::uint16_t kAfterPcMode = 500;
constexpr std::uint16_t kCalculationWait = 4000;
constexpr int kGroupSize = 4;

// Succeeds only when from_chars uses up the whole text. An empty field, a leading blank or '+',
// trailing characters and a number too large for int all give nullopt; a leading '-' is accepted.
std::optional<int> Integer(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The record number and the value of one sample line.
HeartSample SampleOf(std::string_view line, int lineNumber) {
  const auto bad = [lineNumber](const char* what) {
    return HatFileError("- Error: line " + std::to_string(lineNumber) + " of the HAT file " + what + " --");
  };
  const std::size_t first = line.find('\t');
  // Without a first tab, second becomes npos as well, so the one test below covers both missing
  // tabs.
  const std::size_t second = first == std::string_view::npos ? first : line.find('\t', first + 1);
  if (second == std::string_view::npos) throw bad("is no sample");
  std::string_view valueText = line.substr(second + 1);
  // A further tab ends the value and the rest of the line is ignored: "12", "x", "512", "y"
  // between tabs gives record 12 and value 512. Without that tab find returns npos and substr
  // keeps everything.
  valueText = valueText.substr(0, valueText.find('\t'));
  const auto record = Integer(line.substr(0, first));
  const auto value = Integer(valueText);
  if (!record || !value) throw bad("is no sample");
  if (*value < 0 || *value > kMaxSample) throw bad("holds a sample value outside 0 to 1023");
  return {*record, *value};
}

}  // namespace

std::vector<HeartSample> ReadHatSamples(std::istream& in) {
  std::vector<HeartSample> samples;
  bool inHeader = true;
  int lineNumber = 0;
  for (std::string line; std::getline(in, line);) {
    ++lineNumber;
    // getline removes only the LF, and Run opens the file in binary mode, so the CR of a CR LF
    // line end is still there and would spoil the number.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The first line without '#', even an empty one, ends the header. A '#' line after that goes
    // to SampleOf and is refused as no sample.
    if (inHeader && line.starts_with('#')) continue;
    inHeader = false;
    if (line.empty()) continue;
    samples.push_back(SampleOf(line, lineNumber));
  }
  return samples;
}

std::array<std::uint8_t, kBlockBytes> PackHeartBlock(std::span<const int, kSamplesPerBlock> samples) {
  std::array<std::uint8_t, kBlockBytes> block{};
  // 600 samples make 150 groups, and 150 * 5 bytes fill the 750 of the block exactly.
  for (std::size_t g = 0; g < kSamplesPerBlock / kGroupSize; ++g) {
    const int* s = &samples[g * kGroupSize];  // a, b, c, d
    std::uint8_t* out = &block[g * 5];
    std::uint8_t high = 0;
    for (int i = 0; i < kGroupSize; ++i) {
      out[kGroupSize - 1 - i] = std::uint8_t(s[i] & 0xFF);
      // Sample i puts its bits 8-9 at bits 2i and 2i + 1. For a = 1023, b = 256, c = 0, d = 512
      // the low bytes are 0, 0, 0, 255 in output order and this byte is 3 + 4 + 0 + 128 = 135.
      high |= std::uint8_t(((s[i] >> 8) & 3) << (2 * i));
    }
    out[kGroupSize] = high;
  }
  return block;
}

HeartAnswer DecodeHeartAnswer(std::uint8_t first, std::uint8_t second) {
  // The low two bits of the second byte extend the heart rate to 10 bits, and its upper six are
  // the quality index: bytes 44 and 41 give 1 * 256 + 44 = 300 and 41 >> 2 = 10.
  return {(second & 3) * 256 + first, second >> 2};
}

std::vector<HeartBlock> HeartBlocks(std::span<const HeartSample> samples) {
  std::vector<HeartBlock> blocks;
  if (samples.empty()) return blocks;
  // Each place of a group (a, b, c, d) keeps the value read into it last, so past the end of
  // the file the last group read repeats; a place never read holds the first sample.
  std::array<int, kGroupSize> place;
  // front() needs at least one sample, which the early return above ensures.
  place.fill(samples.front().value);
  for (std::size_t start = 0; start < samples.size(); start += kSamplesPerBlock) {
    HeartBlock block;
    const std::size_t end = std::min(samples.size(), start + kSamplesPerBlock);
    for (std::size_t i = 0; i < kSamplesPerBlock; ++i) {
      // place outlives the single block, so values carry over. With 602 samples the second block
      // reads samples 600 and 601 into a and b, while c and d go on repeating samples 598 and 599
      // of the first block.
      if (start + i < end) place[i % kGroupSize] = samples[start + i].value;
      block.values[i] = place[i % kGroupSize];
    }
    // The loop condition keeps start below the sample count, so end - 1 is a valid index even for
    // a block of one sample.
    block.record = samples[end - 1].record;
    blocks.push_back(block);
  }
  return blocks;
}

std::vector<std::string> CqiHeader(char separator) {
  return {std::string("Rnr") + separator + "HR" + separator + "QI", std::string(33, '-')};
}

std::string CqiLine(int record, const HeartAnswer& answer, char separator) {
  return PadLeftSpaces(5, std::to_string(record)) + separator + PadLeftSpaces(4, std::to_string(answer.heartRate)) +
         separator + PadLeftSpaces(4, std::to_string(answer.qualityIndex));
}

// The session is held by reference and must outlive this object. Both callbacks are called without
// a test, so an empty one would throw std::bad_function_call.
HeartRateTest::HeartRateTest(LinkSession& link, std::function<void(const std::string&)> log,
                             std::function<bool()> stopRequested)
    : link_(link), log_(std::move(log)), stopRequested_(std::move(stopRequested)) {}

bool HeartRateTest::Run(const std::filesystem::path& hatFile, char separator) {
  log_("Opening HAT file");
  if (!std::filesystem::exists(hatFile)) {
    log_("- Error: HAT file not found --");
    return false;
  }
  std::ifstream in(hatFile, std::ios::binary);
  if (!in) {
    log_("- Error Opening HAT file --");
    return false;
  }
  std::vector<HeartBlock> blocks;
  try {
    // The input is read and checked completely before the old result file is removed, so a bad HAT
    // file leaves earlier results in place.
    blocks = HeartBlocks(ReadHatSamples(in));
  } catch (const HatFileError& e) {
    log_(e.what());
    return false;
  }
  log_("Creating CQI file");
  std::filesystem::path cqi = hatFile;
  cqi.replace_extension(".CQI");
  std::error_code error;
  // Removing a file that does not exist sets no error; error is set only when an existing file
  // cannot be deleted.
  std::filesystem::remove(cqi, error);
  std::ofstream out(cqi, std::ios::binary | std::ios::trunc);
  if (error || !out) {
    log_("- Error Creating CQI file --");
    return false;
  }
  for (const std::string& line : CqiHeader(separator)) out << line << "\r\n";
  const bool ok = RunBlocks(blocks, out, separator);
  // Closing before the test brings out a write failure that shows only when the last buffered
  // bytes are written.
  out.close();
  if (!out) {
    log_("- Error Creating CQI file --");
    return false;
  }
  return ok;
}

bool HeartRateTest::RunBlocks(std::span<const HeartBlock> blocks, std::ostream& out, char separator) {
  for (const HeartBlock& block : blocks) {
    // The stop request is polled only between blocks, so a block once begun is carried through. A
    // stop counts as success and keeps the lines already written.
    if (stopRequested_()) {
      log_("- Exiting !!!! --");
      return true;
    }
    const std::string number = std::to_string(block.record);
    const auto bytes = PackHeartBlock(block.values);
    std::copy(bytes.begin(), bytes.end(), link_.gIoBuffer.begin() + 1);
    log_("Record " + PadLeftSpaces(5, number) + " -> Qbx");
    if (!link_.SendCommandAckedData(kWriteBlock, kBlockBytes, 1)) {
      log_("- Error Writing record " + number + " to Qbx");
      return false;
    }
    log_("OK");
    // The outcome of these two steps is only logged. A "Fault" does not end the run; the
    // calculation command below decides.
    TestConnection();
    SetPcMode();
    log_("QBX Calculating HR(" + number + ")");
    if (!link_.SendCommand(kCalculate, 2, kCalculationWait)) {
      log_("- Error calculating record " + number);
      return false;
    }
    const HeartAnswer answer = DecodeHeartAnswer(link_.gIoBuffer[1], link_.gIoBuffer[2]);
    out << CqiLine(block.record, answer, separator) << "\r\n";
    // Flushing after each block keeps the finished results in the file if a later block fails.
    out.flush();
    log_("HR= " + PadLeftSpaces(4, std::to_string(answer.heartRate)) +
         " QI= " + PadLeftSpaces(4, std::to_string(answer.qualityIndex)));
    log_("");
  }
  return true;
}

void HeartRateTest::TestConnection() {
  log_("Test connection");
  link_.gDelay.Delay(kConnectionPause);
  // A failed first try is repeated once, after another pause.
  bool ok = link_.SendCommand(kTestConnection, 1);
  if (!ok) {
    log_("Test connection again");
    link_.gDelay.Delay(kConnectionPause);
    ok = link_.SendCommand(kTestConnection, 1);
  }
  log_(ok ? "OK" : "Fault");
}

void HeartRateTest::SetPcMode() {
  link_.gDelay.Delay(kBeforePcMode);
  log_("Set PC mode");
  const bool ok = link_.SendCommand(kPcMode, 1, kPcModeExtraWait);
  // This pause follows a failed command too, and the result is logged only after it.
  link_.gDelay.Delay(kAfterPcMode);
  log_(ok ? "OK" : "Fault");
}

}  // namespace velmora
