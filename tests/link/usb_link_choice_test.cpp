/*
 * Checks how the line to a recorder is chosen. USB_ConnectTarvik lets go of the device attached
 * before, has a chooser pick from the listed recorders and attaches the pick to the TComHost;
 * ChooseRecorderLink decides from the model number, the wizard flag and production mode whether
 * that happens at all. A fake bus, a scripted chooser and a headless message box take the place of
 * hardware and user. Where the fate of the old link matters, a test attaches an earlier device
 * first and reads its claimed flag afterwards.
 */
#include "link/usb_link_choice.h"

#include "core/current_logger.h"
#include "core/message_box.h"
#include "core/recorder_families.h"
#include "link/com_host.h"
#include "link/delay.h"
#include "sim/fake_usb_backend.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace velmora {
namespace {

using sim::FakeUsbBackend;
using sim::FakeUsbDevice;

// Stands in for the selection dialog: remembers the lines it showed and takes
// the item it is told to, or cancels.
class ScriptedChooser : public UsbDeviceChooser {
 public:
  // Empty means the user cancels; an index past the end of the list counts as cancelling too.
  std::optional<std::size_t> pick;
  std::vector<std::string> shown;
  int asked = 0;

  std::shared_ptr<UsbBusDevice> Choose(const UsbItemLister& list) override {
    ++asked;
    // The list is fetched at the moment of asking, so it reflects the bus as the test has set it
    // up by then.
    const auto items = list();
    shown.clear();
    for (const auto& item : items) shown.push_back(item.text);
    if (!pick || *pick >= items.size()) return nullptr;
    return items[*pick].device;
  }
};

// The serial number travels in bcdDevice: 512 shows up in the list as D0512.
std::shared_ptr<FakeUsbDevice> Recorder(std::string product, std::uint16_t serial) {
  auto d = std::make_shared<FakeUsbDevice>();
  d->product = std::move(product);
  d->desc.bcdDevice = serial;
  return d;
}

class UsbLinkChoiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    boxes = std::make_shared<HeadlessMessageBox>();
    SetMessageBoxService(boxes);
    ProgramSession().gProductionMode = false;
    auto foreign = std::make_shared<FakeUsbDevice>();
    foreign->desc.productId = 0x1234;
    // The foreign product sits between the two recorders, so positions in the list and on the bus
    // differ: item 1 of the list is backend.all[2].
    backend.all = {Recorder("Tarvik TD USB", 512), foreign, Recorder("Tarvik Tilt", 77)};
  }
  void TearDown() override {
    // Production mode and the message box service are shared by the whole program, so both are put
    // back for the tests that follow.
    ProgramSession().gProductionMode = false;
    SetMessageBoxService(std::make_shared<HeadlessMessageBox>());
  }

  // Attaches a device before the step under test, as an earlier connect would.
  void AttachEarlierDevice() {
    earlier->product = "Tarvik CTD";
    // The host owns the TUsbDevice, while the test keeps its share of the fake underneath and can
    // still read the claimed flag once the host has dropped the device.
    host.AttachDevice(std::make_unique<TUsbDevice>(earlier));
    ASSERT_TRUE(earlier->claimed);
  }

  std::shared_ptr<HeadlessMessageBox> boxes;
  FakeUsbBackend backend;
  std::shared_ptr<FakeUsbDevice> earlier = std::make_shared<FakeUsbDevice>();
  // Declared before the host that is built on it, since members are constructed in order and
  // destroyed in reverse.
  TDelay delay;
  TComHost host{delay};
  ScriptedChooser chooser;
};

// Attaching switches both the host and its delay object to USB, and a buffer written through the
// host must reach the chosen device alone.
TEST_F(UsbLinkChoiceTest, TheChosenOfTwoRecordersIsAttachedAndCarriesTheTraffic) {
  AttachEarlierDevice();
  chooser.pick = 1;
  EXPECT_TRUE(USB_ConnectTarvik(host, backend, chooser));
  EXPECT_EQ(chooser.shown, (std::vector<std::string>{"Tarvik TD  D0512", "Tarvik Tilt  SXL0077"}));
  EXPECT_FALSE(earlier->claimed) << "the earlier device is let go first";
  auto first = backend.all[0], second = backend.all[2];
  EXPECT_FALSE(first->claimed);
  EXPECT_TRUE(second->claimed);
  EXPECT_TRUE(host.UsbActive());
  EXPECT_TRUE(delay.UsbActive());
  const std::uint8_t cmd[] = {10};
  host.ComportWriteBuffer(cmd);
  EXPECT_EQ(second->written, (std::vector<std::uint8_t>{10}));
  EXPECT_TRUE(first->written.empty());
}

TEST_F(UsbLinkChoiceTest, CancellingOrAnEmptyBusAttachesNothing) {
  AttachEarlierDevice();
  // No pick is set, so the chooser cancels. The earlier device is let go before the question, and
  // cancelling does not bring it back.
  EXPECT_FALSE(USB_ConnectTarvik(host, backend, chooser));
  EXPECT_FALSE(host.UsbActive());
  EXPECT_FALSE(earlier->claimed);

  backend.all.clear();
  // A pick is set this time, but an empty bus leaves nothing it could point to.
  chooser.pick = 0;
  EXPECT_FALSE(USB_ConnectTarvik(host, backend, chooser));
  EXPECT_TRUE(chooser.shown.empty());
  EXPECT_FALSE(host.UsbActive());
}

TEST_F(UsbLinkChoiceTest, ADeviceThatCannotBeOpenedRaisesItsTextAndLeavesTheLinkSerial) {
  struct Case {
    void (*spoil)(FakeUsbDevice&);
    const char* text;
  };
  const Case cases[] = {
      {[](FakeUsbDevice& d) { d.claimResult = -6; }, "Unable to claim USB interface"},
      {[](FakeUsbDevice& d) { d.configurationResult = -1; }, "Unable to get USB configuration ID"},
      {[](FakeUsbDevice& d) { d.interfaces.clear(); }, "No USB interface available"},
      {[](FakeUsbDevice& d) {
         d.interfaces[0].endpoints.resize(2);
         d.interfaces[0].endpoints[1].address = 0x82;
       },
       "Unable to find endpoints"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto spoiled = Recorder("Tarvik TD", 9);
    c.spoil(*spoiled);
    backend.all = {spoiled};
    chooser.pick = 0;
    // The pass before released this device, so it is attached anew; each case then shows that a
    // failed attach leaves neither the old device nor the spoiled one in use.
    AttachEarlierDevice();
    try {
      USB_ConnectTarvik(host, backend, chooser);
      ADD_FAILURE() << "no exception";
    } catch (const UsbDeviceError& e) {
      EXPECT_EQ(std::string(e.what()), c.text);
    }
    EXPECT_FALSE(host.UsbActive());
    EXPECT_FALSE(earlier->claimed);
    EXPECT_FALSE(spoiled->isOpen);
  }
}

TEST_F(UsbLinkChoiceTest, AnOpenErrorNamesItsCode) {
  // Listing opens the device for its product name; the attach opens it again.
  struct FailsSecondOpen : FakeUsbDevice {
    // The first open, made for the listing, succeeds and marks the device open; the second, made
    // for the attach, returns -3, which must appear in the text.
    int open() override { return ++opens > 1 ? -3 : (isOpen = true, 0); }
  };
  auto device = std::make_shared<FailsSecondOpen>();
  backend.all = {device};
  chooser.pick = 0;
  EXPECT_THROW(
      {
        try {
          USB_ConnectTarvik(host, backend, chooser);
        } catch (const UsbDeviceError& e) {
          EXPECT_STREQ(e.what(), "Unable to open USB device: -3");
          // Thrown on so that EXPECT_THROW still sees the exception after its text has been
          // checked.
          throw;
        }
      },
      UsbDeviceError);
  EXPECT_FALSE(host.UsbActive());
}

// Goes through the model numbers 0 to 44. The five USB models ask once and end on USB; the others
// ask nothing, yet the call still drops the USB device attached before, so that the link is serial
// again. Both outcomes return true, meaning the connect may go on.
TEST_F(UsbLinkChoiceTest, OnlyTheUsbModelsOfferTheDeviceChoice) {
  chooser.pick = 0;
  for (int type = 0; type < 45; ++type) {
    SCOPED_TRACE(type);
    const bool usb = type == 21 || type == 27 || type == 35 || type == 39 || type == 42;
    EXPECT_EQ(IsUsbLineModel(type), usb);
    AttachEarlierDevice();
    const int askedBefore = chooser.asked;
    EXPECT_TRUE(ChooseRecorderLink(type, false, host, backend, chooser, ProgramSession()));
    EXPECT_EQ(chooser.asked, askedBefore + (usb ? 1 : 0));
    EXPECT_EQ(host.UsbActive(), usb);
    EXPECT_FALSE(earlier->claimed);
  }
}

// With no pick the chooser cancels, and false tells the caller to give up the connect.
TEST_F(UsbLinkChoiceTest, ACancelledChoiceStopsTheConnectOfAUsbModel) {
  EXPECT_FALSE(ChooseRecorderLink(27, false, host, backend, chooser, ProgramSession()));
  EXPECT_EQ(chooser.asked, 1);
  EXPECT_FALSE(host.UsbActive());
}

TEST_F(UsbLinkChoiceTest, ALinkChosenInTheWizardIsKept) {
  AttachEarlierDevice();
  // With the wizard flag set, even model 2, which is not a USB model, keeps the attached USB
  // device.
  EXPECT_TRUE(ChooseRecorderLink(2, true, host, backend, chooser, ProgramSession()));
  EXPECT_TRUE(ChooseRecorderLink(42, true, host, backend, chooser, ProgramSession()));
  EXPECT_EQ(chooser.asked, 0);
  EXPECT_TRUE(earlier->claimed);
  EXPECT_TRUE(host.UsbActive());
}

TEST_F(UsbLinkChoiceTest, ProductionModeAsksWhetherToUseUsb) {
  ProgramSession().gProductionMode = true;
  chooser.pick = 0;
  AttachEarlierDevice();
  // No also returns true: the connect goes on over the link that is already there, without a list
  // being shown.
  boxes->Script({IDNO});
  EXPECT_TRUE(ChooseRecorderLink(35, false, host, backend, chooser, ProgramSession()));
  EXPECT_EQ(chooser.asked, 0);
  EXPECT_TRUE(earlier->claimed) << "No leaves the link as it was";

  boxes->Script({IDYES});
  EXPECT_TRUE(ChooseRecorderLink(35, false, host, backend, chooser, ProgramSession()));
  EXPECT_EQ(chooser.asked, 1);
  EXPECT_TRUE(backend.all[0]->claimed);

  const auto presented = boxes->Presented();
  // One box for each call, so the question comes up every time and the answer is not remembered.
  ASSERT_EQ(presented.size(), 2u);
  EXPECT_EQ(presented[0].caption, "Connect to Recorder");
  EXPECT_EQ(presented[0].text, "Use USB connection?");
  EXPECT_EQ(presented[0].flags, MB_YESNO | MB_ICONINFORMATION);
}

}  // namespace
}  // namespace velmora
