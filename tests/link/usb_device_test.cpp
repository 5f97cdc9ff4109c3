/*
 * Runs TUsbDevice over a scripted fake device and checks both the bytes handed back and the
 * transfers that fetched them. A test queues input in packetsIn or streamIn, builds the
 * TUsbDevice, which opens and claims the fake at once, and then reads the fake's transfer list for
 * endpoint, length and timeout. Further tests cover draining, the release on destruction and the
 * error text of each failing step of opening. The final one fills a fake bus and checks which
 * devices are listed, and under what text.
 */
#include "link/usb_device.h"
#include "link/usb_device_list.h"
#include "sim/fake_usb_backend.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmora {
namespace {

using sim::FakeUsbBackend;
using sim::FakeUsbDevice;

class UsbDeviceTest : public ::testing::Test {
 protected:
  std::shared_ptr<FakeUsbDevice> fake = std::make_shared<FakeUsbDevice>();
};

// The caller asks for 256 data bytes plus three, but just 256 go over the bus. The read fills the
// last three with zeros itself and still reports 259, so callers can count on the full length.
TEST_F(UsbDeviceTest, NumberedBlockReadReturnsTheBlockPlusThree) {
  fake->packetsIn.push_back(std::vector<std::uint8_t>(256, 0xA5));
  TUsbDevice usb(fake);
  // The 0xFF filling makes the zeros checked at 256 and 258 prove that the read wrote them.
  std::vector<std::uint8_t> block(259, 0xFF);
  EXPECT_EQ(usb.Read(block), 259);
  EXPECT_EQ(block[255], 0xA5);
  EXPECT_EQ(block[256], 0);  // no number byte and no checksum on USB
  EXPECT_EQ(block[258], 0);
  ASSERT_EQ(fake->transfers.size(), 1u);
  EXPECT_EQ(fake->transfers[0].endpoint, FakeUsbDevice::kIn64);
  EXPECT_EQ(fake->transfers[0].length, 256u);
  EXPECT_EQ(fake->transfers[0].timeoutMs, 400u);
}

TEST_F(UsbDeviceTest, LargePacketReadIsOneTransferWithALongTimeout) {
  fake->packetsIn.push_back(std::vector<std::uint8_t>(65536, 1));
  TUsbDevice usb(fake);
  std::vector<std::uint8_t> data(65536);
  EXPECT_EQ(usb.Read(data), 65536);
  ASSERT_EQ(fake->transfers.size(), 1u);
  // Both timeouts checked here and in the test above fit 400 ms for each 256 bytes: 65536 / 256 =
  // 256 blocks, times 400 gives 102400.
  EXPECT_EQ(fake->transfers[0].timeoutMs, 102400u);
}

// A length of four is served from the byte stream, with one transfer on kIn1 for each byte, not as
// one packet.
TEST_F(UsbDeviceTest, ByteStreamReadCollectsBytesOneTransferEach) {
  fake->streamIn = {10, 33, 1, 2};
  TUsbDevice usb(fake);
  std::vector<std::uint8_t> data(4);
  EXPECT_EQ(usb.Read(data), 4);
  EXPECT_EQ(data, (std::vector<std::uint8_t>{10, 33, 1, 2}));
  EXPECT_EQ(fake->transfersOn(FakeUsbDevice::kIn1), 4u);
}

TEST_F(UsbDeviceTest, ByteStreamReadOnASilentDeviceEndsAfterMoreThanThirtyEmptyTransfers) {
  TUsbDevice usb(fake);
  std::vector<std::uint8_t> data(5);
  EXPECT_EQ(usb.Read(data), 0);
  // The read gives up once its count of empty transfers exceeds thirty, so the 31st is the last
  // one.
  EXPECT_EQ(fake->transfersOn(FakeUsbDevice::kIn1), 31u);
}

TEST_F(UsbDeviceTest, AByteArrivingResetsTheEmptyCount) {
  TUsbDevice usb(fake);
  // Two bytes requested, one available: the empty count only starts after it.
  fake->streamIn = {7};
  std::vector<std::uint8_t> data(2);
  EXPECT_EQ(usb.Read(data), 1);
  // One transfer brings the 7, then 31 empty ones end the read: 1 + 31 = 32. The byte that came is
  // still reported.
  EXPECT_EQ(fake->transfersOn(FakeUsbDevice::kIn1), 32u);
}

// ReadByte turns down a wrong size with 0 and makes no transfer at all. Even 259, which Read
// accepts, is refused here.
TEST_F(UsbDeviceTest, RetrievalPacketReadOnlyForItsTwoSizes) {
  TUsbDevice usb(fake);
  for (std::size_t size : {0u, 1u, 255u, 259u, 4096u}) {
    std::vector<std::uint8_t> data(size);
    EXPECT_EQ(usb.ReadByte(data), 0) << size;
  }
  EXPECT_TRUE(fake->transfers.empty());
  fake->packetsIn.push_back(std::vector<std::uint8_t>(256, 3));
  std::vector<std::uint8_t> packet(256);
  EXPECT_EQ(usb.ReadByte(packet), 256);
  EXPECT_EQ(fake->transfers.back().timeoutMs, 1000u);
}

TEST_F(UsbDeviceTest, WriteGoesToTheByteStreamEndpoint) {
  TUsbDevice usb(fake);
  const std::uint8_t cmd[] = {12, 0x55};
  EXPECT_EQ(usb.Write(cmd), 2);
  EXPECT_EQ(fake->written, (std::vector<std::uint8_t>{12, 0x55}));
  EXPECT_EQ(fake->transfers.back().endpoint, FakeUsbDevice::kOut1);
}

TEST_F(UsbDeviceTest, ClearBufferDrainsBothInputEndpoints) {
  fake->streamIn = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  fake->packetsIn.push_back(std::vector<std::uint8_t>(64, 0));
  TUsbDevice usb(fake);
  // Ten bytes of the stream and the 64 of the waiting packet make 74.
  EXPECT_EQ(usb.ClearBuffer(), 74);
  EXPECT_TRUE(fake->streamIn.empty());
}

TEST_F(UsbDeviceTest, OpeningClaimsTheFirstInterfaceAndClosingReleasesIt) {
  {
    TUsbDevice usb(fake);
    EXPECT_TRUE(fake->claimed);
    EXPECT_EQ(fake->configurationIndexAsked, 0);  // configuration value 1 is descriptor index 0
  }
  // The inner block has ended, so the destructor has run; it must release the interface and close
  // the handle without being asked.
  EXPECT_FALSE(fake->claimed);
  EXPECT_FALSE(fake->isOpen);
}

// Each case spoils one step of opening on a fresh fake. A constructor that throws gets no
// destructor call, so the constructor itself must close the handle on every one of these paths,
// which the isOpen check holds it to.
TEST_F(UsbDeviceTest, OpeningFailuresRaiseTheirTexts) {
  struct Case {
    void (*setUp)(FakeUsbDevice&);
    const char* text;
  };
  const Case cases[] = {
      {[](FakeUsbDevice& d) { d.openResult = -3; }, "Unable to open USB device: -3"},
      {[](FakeUsbDevice& d) { d.configurationResult = -1; }, "Unable to get USB configuration ID"},
      {[](FakeUsbDevice& d) { d.configurationDescriptorResult = -5; }, "Unable to get USB configuration descriptor"},
      {[](FakeUsbDevice& d) { d.interfaces.clear(); }, "No USB interface available"},
      {[](FakeUsbDevice& d) {
         d.interfaces[0].endpoints.resize(2);
         d.interfaces[0].endpoints[1].maxPacketSize = 64;
       },
       "Unable to find endpoints"},
      {[](FakeUsbDevice& d) { d.claimResult = -6; }, "Unable to claim USB interface"},
  };
  for (const Case& c : cases) {
    auto device = std::make_shared<FakeUsbDevice>();
    c.setUp(*device);
    try {
      TUsbDevice usb(device);
      ADD_FAILURE() << "opened despite: " << c.text;
    } catch (const UsbDeviceError& e) {
      EXPECT_STREQ(e.what(), c.text);
      EXPECT_FALSE(device->isOpen) << c.text;
    }
  }
  EXPECT_THROW(TUsbDevice(nullptr), UsbDeviceError);
}

TEST_F(UsbDeviceTest, ResetFailureRaises) {
  TUsbDevice usb(fake);
  // Set after construction, so that opening succeeds and only the reset fails.
  fake->resetResult = -4;
  try {
    usb.ResetDevice();
    FAIL();
  } catch (const UsbDeviceError& e) {
    EXPECT_STREQ(e.what(), "Unable to reset USB device");
  }
}

// Six devices go in and four come out: the other vendor's and the one whose descriptor cannot be
// read are dropped. A device that cannot be opened stays, as "Device  xxx0099", because its
// product name is unknown. Serials are padded to four digits, so 42 gives 0042, while 12345 keeps
// all five.
TEST(UsbDeviceList, ListsOnlyRecordersAndNamesThemByProduct) {
  FakeUsbBackend backend;
  auto add = [&](std::uint16_t vendor, std::uint16_t product, std::uint16_t serial, std::string name) {
    auto d = std::make_shared<FakeUsbDevice>();
    d->desc = {vendor, product, serial};
    d->product = std::move(name);
    backend.all.push_back(d);
    return d;
  };
  add(0x04D8, 0xF647, 42, "Tarvik Tilt");
  add(0x1234, 0xF647, 1, "Tarvik TD");  // another vendor
  add(0x04D8, 0xF647, 12345, "Tarvik Compass 2");
  add(0x04D8, 0xF647, 7, "Something else");
  auto closed = add(0x04D8, 0xF647, 99, "Tarvik Zell");
  closed->openResult = -3;
  auto broken = add(0x04D8, 0xF647, 5, "Tarvik CTD");
  broken->descriptorResult = -1;

  auto devices = GetUsbDeviceList(backend, gUsbVendorId, gUsbProductId);
  ASSERT_EQ(devices.size(), 4u);
  std::vector<std::string> texts;
  for (const auto& item : UsbRecorderItems(devices)) texts.push_back(item.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"Tarvik Tilt  SXL0042", "Tarvik compass  SCL12345", "Tarvik TD  D0007",
                                             "Device  xxx0099"}));
  // Listing opens devices to read their product names and has to close them again, or a later
  // attach would find them in use.
  for (const auto& d : backend.all) EXPECT_FALSE(d->isOpen);
}

}  // namespace
}  // namespace velmora
