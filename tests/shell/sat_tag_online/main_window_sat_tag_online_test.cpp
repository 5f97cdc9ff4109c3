// The satellite tag's live measurements from the main window, offscreen: the tag connected by
// the program's own connect action, each measurement started from its Recorder item, its
// readings driven by the test, and the Recorder items given back when it ends. The tag's
// constant sets: T = -5 + count/128 °C, Ti = -10 + count/64 °C, P = count/1024 bar and
// light = 10^(x/16384 + x²/2³⁰) lux; it answers inner temperature 1600, temperature 3200,
// pressure 1024 and light 16384.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>

#include <cstring>
#include <fstream>

#include "calibration/ui/conversion_view_forms.h"
#include "core/checksum.h"
#include "devices/ui/online_sat_tag_frames.h"
#include "shell/main_window_fixture.h"
#include "devices/sat_tag_constant_sets.h"
#include "shell/file_lines.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

class MainWindowSatTagOnlineTest : public ::testing::Test, protected test::ConnectingMainWindow {
 protected:
  void SetUp() override {
    SetUpWindow(Asked::CaptionAndText);
    binaryBefore = window->settings().sensorOptions.gOnlBin;
    window->settings().sensorOptions.gOnlBin = false;
  }
  void TearDown() override {
    if (auto* frame = Frame()) frame->ClbutClick();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    window->settings().sensorOptions.gOnlBin = binaryBefore;
    TearDownWindow();
  }

  void Connect() {
    const test::RecorderSetup r{
        .type = PTHessalNr, .firmware = gLatestFwVersion[PTHessalNr], .serial = 1234, .pssm = 0};
    RegisterImage rid = test::RidFor(r);
    test::PutSatTagConstantSets(rid);
    const TRec& row = gTypeTable[PTHessalNr];
    SettingsCrcVariant v;
    v.recVersion = r.firmware;
    v.maxIndSize = row.MaxInd;
    StoreImageCrc(rid, SettingsImageCrc(rid, PTHessalNr, v), row.CRCA);
    StartSimRecorder(PTHessalNr, test::SimModelOf(r, rid, test::RamFor(r)));
    PlugRecorder();
    window->mainForm()->typeIni.gAutoDataRetrieve = 1;  // no retrieval at once
    window->action(MenuId::RecorderConnect)->trigger();
    ASSERT_TRUE(ProgramSession().gConnected) << (asked.empty() ? std::string() : asked.back());
    window->RefreshMenus();
    recorder->ClearLog();
    asked.clear();
  }

  // Starts the measurement of `item`: it must be offered, and not again while it runs.
  TOnlinePTHessalFrame* Start(MenuId item) {
    QAction* action = window->action(item);
    EXPECT_TRUE(action->isVisible() && action->isEnabled());
    action->trigger();
    TOnlinePTHessalFrame* frame = Frame();
    EXPECT_NE(frame, nullptr) << (asked.empty() ? std::string() : asked.back());
    EXPECT_TRUE(link.Form2.gShowComErrors.load());
    for (MenuId id : {MenuId::RecorderOnline, MenuId::RecorderOnlineSecondary, MenuId::RecorderOnlineBurnWire})
      EXPECT_FALSE(window->action(id)->isVisible());
    // The register copy and PC mode.
    const std::vector<uint8_t> wire = recorder->ReceivedBytes();
    const std::vector<uint8_t> prepared{9, 'U', 12};
    EXPECT_TRUE(wire.size() >= prepared.size() && std::equal(prepared.begin(), prepared.end(), wire.begin()))
        << ::testing::PrintToString(wire);
    recorder->ClearLog();
    return frame;
  }

  // Exit: the items and the com-error switch come back.
  void Exit(TOnlinePTHessalFrame* frame) {
    frame->ClbutClick();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    window->RefreshMenus();
    for (MenuId id : {MenuId::RecorderOnline, MenuId::RecorderOnlineSecondary, MenuId::RecorderOnlineBurnWire})
      EXPECT_TRUE(window->action(id)->isVisible());
    EXPECT_FALSE(link.Form2.gShowComErrors.load());
  }

  TOnlinePTHessalFrame* Frame() const { return qobject_cast<TOnlinePTHessalFrame*>(window->onlineWindow()); }
  fs::path OnlineFile(const char* extension) const {
    const fs::path base(window->mainForm()->RecorderFileName);
    return base.parent_path() / ("0" + base.stem().string() + extension);
  }

  bool binaryBefore = false;
};

TEST_F(MainWindowSatTagOnlineTest, TheOnlineItemMeasuresTheTagsPrimarySensors) {
  Connect();
  TOnlinePTHessalFrame* frame = Start(MenuId::RecorderOnline);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->Kind(), SatTagOnline::Primary);
  frame->Execute();
  EXPECT_EQ(recorder->ReceivedBytes(), (std::vector<uint8_t>{1, 'U'}));
  // 20 °C, 1 bar, 15 °C and 10^1.25 lux in the program's own units: the pressure as depth in
  // sea water, 10.197162129779283 m / 1.026 = 9.938754512455441 m.
  ASSERT_EQ(frame->Unit().DataCount(), 1);
  const double unit[] = {20.0, 9.938754512455441, 15.0, 17.78279410038923};
  for (int s = 0; s < 4; ++s) EXPECT_NEAR(frame->Unit().ReadMeas(s, 0), unit[s], 1e-9) << s;
  const fs::path out = fs::current_path() / "screenshots" / "online";
  fs::create_directories(out);
  ASSERT_NE(frame->Chart(), nullptr);
  EXPECT_TRUE(frame->Chart()->grab().save(QString::fromStdString((out / "sat-tag-primary.png").string()), "PNG"));
  Exit(frame);
  EXPECT_EQ(test::DataCells(OnlineFile(".ONB")),
            (std::vector<std::vector<std::string>>{{"3200", "1024", "1600", "16384"}}));
}

TEST_F(MainWindowSatTagOnlineTest, TheSecondaryItemMeasuresConductivityAndTiltCounts) {
  Connect();
  TOnlinePTHessalFrame* frame = Start(MenuId::RecorderOnlineSecondary);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->Kind(), SatTagOnline::Secondary);
  frame->Execute();
  EXPECT_EQ(recorder->ReceivedBytes(), (std::vector<uint8_t>{43, 'U'}));
  Exit(frame);
  EXPECT_EQ(test::DataCells(OnlineFile(".ONB2")), (std::vector<std::vector<std::string>>{{"17", "34", "51", "68"}}));
  ASSERT_EQ(test::DataCells(OnlineFile(".ONL2")).size(), 1u);
  EXPECT_FALSE(fs::exists(OnlineFile(".ONL"))) << "the primary measurement's files are not touched";
}

TEST_F(MainWindowSatTagOnlineTest, TheBurnWireItemMeasuresTheBurnWireCount) {
  Connect();
  TOnlinePTHessalFrame* frame = Start(MenuId::RecorderOnlineBurnWire);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->Kind(), SatTagOnline::BurnWire);
  frame->Execute();
  EXPECT_EQ(recorder->ReceivedBytes(), (std::vector<uint8_t>{34, 'U'}));
  Exit(frame);
  EXPECT_EQ(test::DataCells(OnlineFile(".OBB")), (std::vector<std::vector<std::string>>{{"43794"}}));
  EXPECT_EQ(test::DataCells(OnlineFile(".OBD")), (std::vector<std::vector<std::string>>{{"____"}}));
}

}  // namespace
}  // namespace velmora
