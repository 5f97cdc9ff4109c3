// A Tarvik Zell retrieved from the Recorder menu, against the simulated recorder, offscreen: the
// full scale of its temperature counts follows the firmware the connection read, not the firmware
// the model was assumed at when it was chosen.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "retrieving_main_window.h"
#include "shell/ui/main_window.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

struct RawLimitsCase {
  uint8_t firmware;
  const char* fullScale;  // the report's default temperature limits
};

// Firmware 22 on counts temperature in 16 bits, earlier firmware in 12 (worked out by hand: the
// maxima of the full scale are 65535 and 4095, printed four wide after the minimum 0).
constexpr RawLimitsCase kRawLimitsCases[] = {{20, "   0 - 4095"}, {22, "   0 - 65535"}};

void PrintTo(const RawLimitsCase& c, std::ostream* out) { *out << "firmware " << int(c.firmware); }

class RetrieveRawLimitsTest : public ::testing::TestWithParam<RawLimitsCase>, protected test::RetrievingMainWindow {
 protected:
  void SetUp() override { SetUpWindow(Asked::Text); }
  void TearDown() override { TearDownWindow(); }

  // The conversion report's line that starts with `label`, without it.
  std::string ReportValue(const std::string& label) const {
    std::ifstream in(SequenceFile(".CIT"), std::ios::binary);
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.rfind(label, 0) == 0) return line.substr(label.size());
    }
    return "(no line " + label + ")";
  }
};

// The model is chosen at its newest firmware (16-bit temperatures); the recorder connected is of
// the case's firmware. The conversion after the retrieval tests, and its report tells, the full
// scale of that recorder.
TEST_P(RetrieveRawLimitsTest, TheFullScaleOfARetrievalIsTheConnectedFirmwares) {
  const RawLimitsCase c = GetParam();
  const test::RecorderSetup r{.type = TarvikZellNr, .firmware = c.firmware, .serial = 1234};
  std::vector<uint8_t> memory(60);
  for (std::size_t i = 0; i < memory.size(); ++i) memory[i] = uint8_t(i * 13 + 5);
  StartRecorder(r, memory, [](RegisterImage&) {});
  ConnectAndRetrieve();

  EXPECT_EQ(ReportValue("\tTemperature Default def. DV-limits: "), c.fullScale) << Told();
}

INSTANTIATE_TEST_SUITE_P(Firmwares, RetrieveRawLimitsTest, ::testing::ValuesIn(kRawLimitsCases),
                         [](const auto& info) { return "Firmware" + std::to_string(info.param.firmware); });

}  // namespace
}  // namespace velmora
