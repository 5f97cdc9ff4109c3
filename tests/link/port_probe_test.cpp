// The port dialog offers the ports that open; the probe leaves the recorder's port alone.
#include <gtest/gtest.h>

#include "link/port_probe.h"
#include "sim/sim_recorder.h"

namespace velmora {
namespace {

TEST(PortProbe, OnlyPortsThatOpenAreOfferedAndThePortInUseAlways) {
  sim::SimRecorder recorder;  // a pseudo-terminal that opens
  EXPECT_TRUE(ComPortAvailable(recorder.DevicePath(), 9600));
  EXPECT_FALSE(ComPortAvailable("/dev/velmora-no-such-port", 9600));

  std::vector<platform::SerialPortEntry> ports{{"ttyX", "/dev/velmora-no-such-port", ""},
                                               {"pts", recorder.DevicePath(), ""},
                                               {"ttyY", "/dev/velmora-in-use", ""}};
  const auto offered = AvailablePortsOf(ports, 9600, "/dev/velmora-in-use");
  ASSERT_EQ(offered.size(), 2u);
  EXPECT_EQ(offered[0].devicePath, recorder.DevicePath());
  EXPECT_EQ(offered[1].devicePath, "/dev/velmora-in-use");
}

}  // namespace
}  // namespace velmora
