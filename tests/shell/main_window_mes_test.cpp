// Recorder > Retrieve MES Data from the main window: a telemetry transmitter on the
// simulated link gives up its page memory; the packets land in .DAM and .MES beside the
// data file and open as a data set, and a failed transfer is reported as one.
#include <gtest/gtest.h>

#include <QAction>
#include <QMdiArea>

#include <fstream>
#include <sstream>

#include "core/checksum.h"
#include "data/ui/tabular_forms.h"
#include "file_lines.h"
#include "main_window_fixture.h"
#include "sim/sim_telemetry.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// Packet k is six bytes k*6 .. k*6+5 (mod 251); page 85 opens with a byte 0xEE of its own.
std::array<uint8_t, 6> Packet(int k) {
  std::array<uint8_t, 6> r{};
  for (int i = 0; i < 6; ++i) r[i] = uint8_t((k * 6 + i) % 251);
  return r;
}
std::vector<uint8_t> PageMemory(int packets) {
  std::vector<uint8_t> data;
  for (int k = 0; k < packets; ++k)
    for (uint8_t b : Packet(k)) {
      if (data.size() == 85 * 256) data.push_back(0xEE);
      data.push_back(b);
    }
  return data;
}
// The .MES line of a packet, by hand: its bytes last first, two upper-case digits each.
std::string HexLine(const std::array<uint8_t, 6>& p) {
  char text[13];
  std::snprintf(text, sizeof text, "%02X%02X%02X%02X%02X%02X", p[5], p[4], p[3], p[2], p[1], p[0]);
  return text;
}

class RetrieveMesTest : public ::testing::Test, protected test::ConnectingMainWindow {
 protected:
  void SetUp() override {
    SetUpWindow(Asked::Text);
    window.reset();
    RArrayOfLoggerType types = VelmoraValidLoggerTypes();
    types.push_back(KrestTxNr);
    StartApplication(types, atVelmora, ProgramSession(), ProgramSettings());
    CreateLinkedWindow(Asked::Text);
    window->connectOptions.now = [] { return EncodeDateTime({2026, 12, 14}, {10, 30, 15, 0}); };
    window->askRetrieveQuestion = [] { return RememberAnswer{false, false}; };
  }
  void TearDown() override { TearDownWindow(); }

  // Connects a transmitter that counts `packets` in registers 108 and 109 and holds `pages`
  // pages of them; `badPage` goes out with a wrong CRC its first `badSends` times.
  void ConnectTransmitter(int packets, int pages, int badPage = -1, int badSends = 0) {
    test::RecorderSetup r{.type = KrestTxNr, .firmware = sim::SimModelFor(KrestTxNr).firmware};
    RegisterImage rid = test::RidFor(r);
    rid[108] = uint8_t(packets & 0xFF);
    rid[109] = uint8_t(packets >> 8);
    SettingsCrcVariant v;
    v.recVersion = r.firmware;
    v.maxIndSize = gTypeTable[KrestTxNr].MaxInd;
    StoreImageCrc(rid, SettingsImageCrc(rid, KrestTxNr, v), gTypeTable[KrestTxNr].CRCA);
    sim::SimModel model = test::SimModelOf(r, rid, test::RamFor(r));
    const sim::SimCommand version = model.commands[model.versionCommand];
    sim::AddTransmitterCommands(model);
    model.commands[model.versionCommand] = version;
    model.commands[18] = {sim::SimForm::Status};
    StartSimRecorder(KrestTxNr, std::move(model));
    mesPages = &recorder->SetMesPages(PageMemory(packets), pages);
    mesPages->SetBadSends(badPage, badSends);
    window->TakeChosenRecorderType(KrestTxNr);
    PlugRecorder();
    ASSERT_TRUE(window->DoConnectAndGetId(false)) << window->connectLines().join(QStringLiteral(" | ")).toStdString();
    window->RefreshMenus();
  }

  void RetrieveFromMenu() {
    QAction* item = window->action(MenuId::RecorderRetrieveMes);
    ASSERT_TRUE(item->isVisible());
    ASSERT_TRUE(item->isEnabled());
    asked.clear();
    item->trigger();
  }
  sim::SimMesPages* mesPages = nullptr;

  fs::path Base(const char* extension) const {
    return fs::path(window->mainForm()->DataFileName).replace_extension(extension);
  }
};

TEST_F(RetrieveMesTest, PacketsGoToTheDamAndMesFilesAndOpenAsADataSet) {
  constexpr int kPackets = 3700;  // 22200 bytes: 87 pages, across page 85
  ConnectTransmitter(kPackets, 87);
  RetrieveFromMenu();
  EXPECT_EQ(asked, (std::vector<std::string>{"Done"}));
  EXPECT_TRUE(recorder->MesTransferEnded());

  const std::vector<std::string> mes = test::FileLines(Base(".MES"));
  ASSERT_EQ(mes.size(), std::size_t(kPackets));
  EXPECT_EQ(mes[0], "050403020100");
  EXPECT_EQ(mes[3626], HexLine(Packet(3626))) << "four bytes of page 84, two of page 85 after its first";
  for (int k = 0; k < kPackets; ++k) ASSERT_EQ(mes[k], HexLine(Packet(k))) << k;
  const std::vector<std::string> dam = test::FileLines(Base(".DAM"));
  ASSERT_EQ(dam.size(), std::size_t(kPackets) * 6);
  EXPECT_EQ(std::vector<std::string>(dam.begin() + 3626 * 6, dam.begin() + 3627 * 6),
            (std::vector<std::string>{"170", "171", "172", "173", "174", "175"}));  // 21756 .. 21761 mod 251
  EXPECT_TRUE(fs::exists(Base(".DMT")));
  TTabularGraphForm* chart = window->mdiArea()->findChild<TTabularGraphForm*>();
  EXPECT_NE(chart, nullptr) << "the packets open in the chart-and-table window";
}

TEST_F(RetrieveMesTest, PacketsThatFillWholePagesAfterPage85AreReadToTheLast) {
  // 3712 packets are 22272 bytes, 87 pages; page 85's extra byte carries the last one into page 87.
  constexpr int kPackets = 3712;
  ConnectTransmitter(kPackets, 88);
  RetrieveFromMenu();
  EXPECT_EQ(asked, (std::vector<std::string>{"Done"}));
  EXPECT_EQ(mesPages->Sends().size(), 88u) << "pages 0 to 87";
  const std::vector<std::string> mes = test::FileLines(Base(".MES"));
  ASSERT_EQ(mes.size(), std::size_t(kPackets));
  EXPECT_EQ(mes.back(), HexLine(Packet(kPackets - 1)));
  const std::vector<std::string> dam = test::FileLines(Base(".DAM"));
  ASSERT_EQ(dam.size(), std::size_t(kPackets) * 6);
  // Bytes 22266 .. 22271 of the packets, mod 251.
  EXPECT_EQ(std::vector<std::string>(dam.end() - 6, dam.end()),
            (std::vector<std::string>{"178", "179", "180", "181", "182", "183"}));
}

TEST_F(RetrieveMesTest, APageThatStaysFaultyIsReportedAndThePacketsBeforeItAreKept) {
  ConnectTransmitter(100, 3, 1, 5);
  RetrieveFromMenu();
  EXPECT_EQ(
      asked,
      (std::vector<std::string>{"MES page 1 was still faulty after 4 resends\r42 of 100 MES packages retrieved"}));
  EXPECT_EQ(test::FileLines(Base(".MES")).size(), 42u);
  ASSERT_TRUE(recorder->MesTransferEnded());
  EXPECT_EQ(mesPages->Sends(), (std::map<int, int>{{0, 1}, {1, 5}})) << "page 0 once, page 1 five times, page 2 never";
}

}  // namespace
}  // namespace velmora
