// Wizards > BootLoader from the main window against the simulated satellite tag and its boot
// loader, which moves to 38400 Bd in boot mode and back to the tag's own rate when it leaves.
#include <gtest/gtest.h>

#include <QAction>
#include <QDockWidget>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

#include "core/model_table.h"
#include "device_wizard_fixture.h"
#include "link/link_session.h"
#include "shell/ui/boot_loader_form.h"
#include "sim/sim_boot_loader.h"
#include "read_file.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// The classic examples of the Intel HEX format, and the binary records they stand for.
constexpr const char* kFirmwareText =
    ":0300300002337A1E\r\n:10010000214601360121470136007EFE09D2190140\r\n:00000001FF\r\n";
const std::vector<Bytes> kRecords = {
    {0x03, 0x00, 0x30, 0x00, 0x02, 0x33, 0x7A, 0x1E},
    {0x10, 0x01, 0x00, 0x00, 0x21, 0x46, 0x01, 0x36, 0x01, 0x21, 0x47,
     0x01, 0x36, 0x00, 0x7E, 0xFE, 0x09, 0xD2, 0x19, 0x01, 0x40},
    {0x00, 0x00, 0x00, 0x01, 0xFF},
};
// The read-back file of these records, worked out by hand.
constexpr const char* kReadBackText =
    "  3   0  48   0   2  51 122  30\r\n"
    " 16   1   0   0  33  70   1  54   1  33  71   1  54   0 126 254   9 210  25   1  64\r\n"
    "  0   0   0   1 255\r\n";

using test::ReadAll;

void WriteUtf16(const fs::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary);
  for (char c : text) out << c << '\0';
}

// Asleep, its memory retrieved: the connection leaves its settings alone.
constexpr test::RecorderSetup kTag{.type = PTHessalNr, .firmware = 20, .serial = 1234, .pssm = 2};

class BootLoaderWizardTest : public ::testing::Test, protected test::DeviceWizardWindow {
 protected:
  void SetUp() override {
    SetUpDeviceWindow(VelmoraValidLoggerTypes());
    rid = test::RidFor(kTag);
    StartRecorder(kTag, rid, test::RamFor(kTag));
    loader = &recorder->SetBootLoader();
    window->mainForm()->typeIni.gAutoDataRetrieve = 1;
    WriteUtf16(window->mainForm()->Dir / "PTH.hex", kFirmwareText);
  }
  void TearDown() override {
    TBLForm::Free();  // a window a failed run left up
    TearDownDeviceWindow();
  }

  void RunWizard() {
    ConnectFromMenu();
    window->RefreshMenus();
    QAction* item = window->action(MenuId::WizardBootLoader);
    ASSERT_TRUE(item->isVisible()) << "the satellite tag's item in production mode";
    recorder->ClearLog();
    item->trigger();
  }
  fs::path ReadBackFile() const { return window->mainForm()->Dir / "PTH.HXI"; }
  // The recorder keeps a write once the program's last byte is in: with `wait` the test waits
  // (a few seconds at most) for the settings write that the wizard makes last.
  std::optional<Bytes> LastSettingsWrite(bool wait) const {
    for (std::size_t n = wait ? 1 : 0;; ++n) {
      const auto writes = recorder->DataWrites(n);
      std::optional<Bytes> last;
      for (const sim::SimDataWrite& write : writes)
        if (write.command == 8) last = write.data;
      if (last || writes.size() < n || !wait) return last;
    }
  }
  // The link is at the tag's own rate, and the tag heard every byte at the rate it listened at.
  void ExpectOwnRate() const {
    const auto own = std::uint32_t(gTypeTable[PTHessalNr].Baud);
    EXPECT_EQ(link.settings.gBaudRate, own);
    EXPECT_EQ(link.Form2.ComPort.baud(), own);
    EXPECT_EQ(recorder->BytesAtWrongRate(), 0);
  }

  RegisterImage rid;
  sim::SimBootLoader* loader = nullptr;
};

TEST_F(BootLoaderWizardTest, NewFirmwareGoesInIsReadBackAndTheRegistersAreWrittenBack) {
  RunWizard();
  EXPECT_EQ(Title(), "Run BootLoader");
  EXPECT_EQ(Steps(), (std::vector<std::string>{"Set directory", "Select COM-port", "Connect to PT Hessal",
                                               "Copy PTH files to subdir", "Start BootLoader",
                                               "New Firmware to PT Hessal", "Repeat Wizard"}));
  EXPECT_FALSE(window->wizardHost()->panel()->isVisible()) << "the wizard ran to its end";
  EXPECT_EQ(loader->Served(), (Bytes{139, 139, 200, 206, 203, 202, 205}));
  EXPECT_TRUE(loader->Erased());
  EXPECT_EQ(loader->Programmed(), kRecords);
  EXPECT_EQ(loader->RecordSends(), 3) << "each record accepted at its first send";
  EXPECT_EQ(ReadAll(ReadBackFile()), kReadBackText);
  EXPECT_EQ(ReadAll(fs::path(window->mainForm()->GetDataPath()) / "PTH.hex"),
            ReadAll(window->mainForm()->Dir / "PTH.hex"))
      << "the firmware copied to the data folder";
  const auto written = LastSettingsWrite(true);
  ASSERT_TRUE(written.has_value()) << "the register image written back";
  // The register image as the connection read it.
  const auto registers = ProgramSession().gRidImage.registers().first(std::size_t(gTypeTable[PTHessalNr].MaxInd));
  EXPECT_EQ(*written, Bytes(registers.begin(), registers.end()));
  EXPECT_TRUE(Shown("BootLoader: Ended")) << ::testing::PrintToString(Boxes());
  EXPECT_TRUE(Shown("Repeat wizard: Would you like to repeat the wizard for another logger?"));
  ExpectOwnRate();
  EXPECT_EQ(TBLForm::Existing(), nullptr) << "the progress window is freed";
}

TEST_F(BootLoaderWizardTest, ResentRecordsAndReadBackRecordsAreTakenOnceIntact) {
  {
    std::lock_guard lock(loader->lock());
    for (int i = 0; i < 9; ++i) loader->recordReplies.push_back('3');
    loader->corruptReadBack[1] = 2;
  }
  // An earlier read-back file of the same name is replaced.
  std::ofstream(ReadBackFile()) << "old\r\n";
  RunWizard();
  EXPECT_EQ(loader->RecordSends(), 12) << "the first record sent ten times";
  EXPECT_EQ(loader->Programmed(), kRecords);
  EXPECT_EQ(ReadAll(ReadBackFile()), kReadBackText) << "one line per record taken";
  EXPECT_TRUE(Shown("BootLoader: Ended")) << ::testing::PrintToString(Boxes());
  ExpectOwnRate();
}

// Each failure is told in its box and leaves the link at the tag's own rate. A failed transfer
// (a record refused, the read-back) ends the step and the wizard goes on to "Repeat Wizard";
// a refused boot connection or firmware file stops it. After a failed transfer the progress
// window stays up, its caption naming the phase that failed.
struct FailureCase {
  const char* name;
  std::function<void(sim::SimBootLoader&, const fs::path& firmware)> arrange;
  const char* box;
  bool erased;
  bool repeatOffered;
  const char* windowLeft;  // the caption of the progress window left up; nullptr: none
};

class BootLoaderFailureTest : public BootLoaderWizardTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(BootLoaderFailureTest, IsReportedAsAFailure) {
  {
    std::lock_guard lock(loader->lock());
    GetParam().arrange(*loader, window->mainForm()->Dir / "PTH.hex");
  }
  RunWizard();
  EXPECT_TRUE(Shown(GetParam().box)) << ::testing::PrintToString(Boxes());
  EXPECT_FALSE(Shown("BootLoader: Ended"));
  EXPECT_EQ(Shown("Repeat wizard: Would you like to repeat the wizard for another logger?"), GetParam().repeatOffered);
  EXPECT_FALSE(window->wizardHost()->panel()->isVisible()) << "the wizard has ended";
  EXPECT_EQ(loader->Erased(), GetParam().erased);
  EXPECT_FALSE(LastSettingsWrite(false).has_value());
  ExpectOwnRate();
  TBLForm* left = TBLForm::Existing();
  if (!GetParam().windowLeft) {
    EXPECT_EQ(left, nullptr);
    return;
  }
  ASSERT_NE(left, nullptr) << "the progress window stays up";
  EXPECT_TRUE(left->isVisible());
  EXPECT_EQ(left->windowTitle().toStdString(), GetParam().windowLeft);
  EXPECT_EQ(left->ValueText(BootLoaderView::Value::FlashErase).toStdString(), "OK");
}

// The window left up shows the record the transfer stopped at.
TEST_F(BootLoaderWizardTest, AStoppedTransferLeavesTheWindowAtItsRecord) {
  {
    std::lock_guard lock(loader->lock());
    loader->recordReplies.push_back('U');
    loader->recordReplies.push_back(sim::SimBootLoader::kNoReply);
  }
  RunWizard();
  EXPECT_TRUE(Shown("HEX-> Flash: ABORT")) << ::testing::PrintToString(Boxes());
  ASSERT_NE(TBLForm::Existing(), nullptr);
  // Two blanks, then the second record's bytes (worked out by hand from the file).
  EXPECT_EQ(TBLForm::Existing()->ValueText(BootLoaderView::Value::HexToFlash).toStdString(),
            "   16   1   0   0  33  70   1  54   1  33  71   1  54   0 126 254   9 210  25   1  64");
}

INSTANTIATE_TEST_SUITE_P(
    Wizard, BootLoaderFailureTest,
    ::testing::Values(
        FailureCase{"BootConnectionRefused",
                    [](sim::SimBootLoader& l, const fs::path&) { l.refuseBootConnection = true; },
                    "Boot Connection Failed: Baud changed -> 38400", false, false, nullptr},
        FailureCase{
            "NoReplyToARecord",
            [](sim::SimBootLoader& l, const fs::path&) { l.recordReplies.push_back(sim::SimBootLoader::kNoReply); },
            "HEX-> Flash: ABORT", true, true, "Running: Hex -> PTH"},
        FailureCase{"TenResendRequests",
                    [](sim::SimBootLoader& l, const fs::path&) {
                      for (int i = 0; i < 10; ++i) l.recordReplies.push_back('3');
                    },
                    "HEX-> Flash: Exit: N > 10", true, true, "Running: Hex -> PTH"},
        FailureCase{"TwentyBadReadBackRecordsInARow",
                    [](sim::SimBootLoader& l, const fs::path&) { l.corruptReadBack[0] = 20; },
                    "HXI -> PC: The read-back ended before the end-of-file record", true, true, "Running: Hxi -> PC"},
        FailureCase{"ReadBackDiffersFromTheFile",
                    [](sim::SimBootLoader& l, const fs::path&) { l.misprogrammedRecord = 1; },
                    "HXI -> PC: The read-back differs from the firmware file", true, true, "Running: Hxi -> PC"},
        FailureCase{"DamagedFirmwareFile",
                    [](sim::SimBootLoader&, const fs::path& firmware) {
                      WriteUtf16(firmware, ":0300300002337A1F\r\n:00000001FF\r\n");
                    },
                    "HEX-> Flash: Record 1 of the firmware file has a wrong checksum", false, false, nullptr}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora
