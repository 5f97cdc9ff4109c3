/*
 * Builds a small imitation of the /sys and /dev trees in a temporary folder and checks which
 * entries ListSerialPorts reports from it, in what order and under which paths. The root folder is
 * a parameter, so the machine's own ports play no part.
 */
#include "platform/serial_port_list.h"

#include <gtest/gtest.h>

#include "platform/temp_folder.h"

using namespace velmora::platform;
using velmora::testkit::TempFolder;
namespace fs = std::filesystem;

namespace {

// A tty entry as the kernel lays it out: device -> the device folder, device/driver -> a driver.
void addTty(const fs::path& root, const std::string& name, const std::string& device, bool withDriver) {
  const fs::path devices = root / "sys/devices" / device;
  fs::create_directories(devices);
  fs::create_directories(root / "sys/bus/drivers/some");
  // Without this link the device counts as having no driver, and its port must not be listed.
  if (withDriver) fs::create_directory_symlink(root / "sys/bus/drivers/some", devices / "driver");
  const fs::path tty = root / "sys/class/tty" / name;
  fs::create_directories(tty);
  fs::create_directory_symlink(devices, tty / "device");
}

}  // namespace

TEST(SerialPortList, NoPortsGiveAnEmptyList) {
  TempFolder root;
  EXPECT_TRUE(ListSerialPorts(root.path()).empty());
}

TEST(SerialPortList, RealPortsOnlyWithTheirStableNames) {
  TempFolder root;
  const auto& r = root.path();
  addTty(r, "ttyS0", "pnp0/00:04", true);           // a real on-board port
  addTty(r, "ttyS1", "platform/serial8250", true);  // a placeholder
  addTty(r, "ttyS2", "pnp0/00:05", false);          // no driver
  addTty(r, "ttyUSB10", "usb1/1-2", true);
  addTty(r, "ttyUSB2", "usb1/1-1", true);
  addTty(r, "ttyACM0", "usb1/1-3", true);
  fs::create_directories(r / "sys/class/tty/tty0");  // consoles and the like are not ports
  fs::create_directories(r / "dev/serial/by-id");
  // The link's target is relative to by-id, so it leads to dev/ttyUSB2. That file does not exist
  // here; the name alone must be enough.
  fs::create_symlink("../../ttyUSB2", r / "dev/serial/by-id/usb-FTDI_Cable_A1-if00-port0");

  const auto ports = ListSerialPorts(r);
  // ASSERT stops the test before the indexing below could run past a shorter list.
  ASSERT_EQ(ports.size(), 4u);
  EXPECT_EQ(ports[0].name, "ttyACM0");
  EXPECT_EQ(ports[1].name, "ttyS0");
  // The reported path does not include the temporary root.
  EXPECT_EQ(ports[1].devicePath, "/dev/ttyS0");
  // Numbers sort by value: ttyUSB2 precedes ttyUSB10, which plain text order would reverse.
  EXPECT_EQ(ports[2].name, "ttyUSB2");
  EXPECT_EQ(ports[2].byIdPath, "/dev/serial/by-id/usb-FTDI_Cable_A1-if00-port0");
  EXPECT_EQ(ports[3].name, "ttyUSB10");
  EXPECT_EQ(ports[3].byIdPath, "");
}
