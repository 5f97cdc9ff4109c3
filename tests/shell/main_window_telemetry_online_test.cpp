// The telemetry units' live measurements from the main window, offscreen: the unit connected
// by the program's own connect action, each frame opened from its Recorder menu item against
// the simulated transmitter or receiver, its ticks driven by the test.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <chrono>
#include <fstream>
#include <thread>

#include "sim/wait_until.h"
#include "calibration/ui/conversion_view_forms.h"
#include "core/checksum.h"
#include "core/current_logger.h"
#include "data/ui/data_chart_frame.h"
#include "data/ui/data_table_model.h"
#include "data/ui/series_plottable.h"
#include "devices/ui/online_telemetry_frame.h"
#include "devices/ui/online_telemetry_stream_frame.h"
#include "main_window_fixture.h"
#include "modal_answer.h"
#include "online_chart_checks.h"
#include "sim/sim_telemetry.h"
#include "shell/file_lines.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// The hex part of a packet log line.
std::string PacketOf(const std::string& line) { return line.substr(line.find('\t') + 1); }

class MainWindowTelemetryOnlineTest : public ::testing::Test, protected test::ConnectingMainWindow {
 protected:
  // The Velmora edition's list of models lacks the telemetry units; the program here is started
  // with a list that holds them, as a build for the telemetry line would be.
  void SetUp() override {
    SetUpWindow(Asked::Text, {KrestTxNr, KrestRxNr});
    window->askRetrieveQuestion = [] { return RememberAnswer{false, false}; };  // the unit's memory stays
  }
  void TearDown() override {
    if (auto* frame = qobject_cast<TOnlKrest2Frame*>(window->onlineWindow())) frame->ClbutClick();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TearDownWindow();
    ProgramSettings().sensorOptions.gOnlBin = false;  // the raw display lasts for the program's run
  }

  // Settings > View Data: "View Online data as BIN".
  void ChooseRawDisplay() {
    test::WhenShown<TConvDefForm>([](TConvDefForm& form) {
      ASSERT_TRUE(form.OnlBin->isVisibleTo(&form) && form.OnlBin->isEnabled());
      form.OnlBin->setChecked(true);
      form.OKBtn->click();
    });
    window->action(MenuId::SettingsViewData)->trigger();
    ASSERT_TRUE(window->settings().sensorOptions.gOnlBin);
  }

  // Connects a unit of `type` through Recorder > Connect. Its calibration: T = 20 + 0.01 count,
  // the reference count 500 (25 °C) with 2 counts per °C, p = -1 + 0.001 count bar.
  void ConnectUnit(TLoggerType type) {
    test::RecorderSetup r{.type = type, .firmware = sim::SimModelFor(type).firmware};
    RegisterImage rid = test::RidFor(r);
    const TRec& row = gTypeTable[type];
    test::PutConstants(rid, row.TCA, {20, 0.01L});
    test::PutConstants(rid, row.PTCA, {500, 2});
    test::PutConstants(rid, row.PCA, {-1, 0.001L});
    SettingsCrcVariant v;
    v.recVersion = r.firmware;
    v.maxIndSize = row.MaxInd;
    StoreImageCrc(rid, SettingsImageCrc(rid, type, v), row.CRCA);
    StartSimRecorder(type, test::SimModelOf(r, rid, test::RamFor(r)));
    window->TakeChosenRecorderType(type);  // as File > New Recorder Type chooses it
    PlugRecorder();
    window->action(MenuId::RecorderConnect)->trigger();
    ASSERT_TRUE(ProgramSession().gConnected) << window->connectLines().join(QStringLiteral(" | ")).toStdString();
    window->RefreshMenus();
    recorder->ClearLog();
    asked.clear();
  }

  // Triggers the menu item, which must be offered.
  void Choose(MenuId id) {
    QAction* item = window->action(id);
    ASSERT_TRUE(item->isVisible() && item->isEnabled()) << item->text().toStdString();
    item->trigger();
  }

  template <class Frame>
  Frame* Opened() const {
    return qobject_cast<Frame*>(window->onlineWindow());
  }

  // While the frame polls, the Recorder menu and its items wait (read as the menu bar shows
  // them); exit, and the Recorder menu is offered again.
  void ExitAndExpectTheMenuBack(TOnlKrest2Frame* frame) {
    window->RefreshMenus();
    EXPECT_FALSE(window->action(MenuId::Recorder)->isEnabled()) << "the Recorder menu waits for the live window";
    for (MenuId id : {MenuId::RecorderRetrieve, MenuId::RecorderStart, MenuId::RecorderDisconnect})
      EXPECT_FALSE(window->action(id)->isEnabled()) << window->action(id)->text().toStdString();
    frame->ClbutClick();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    window->RefreshMenus();
    EXPECT_TRUE(window->action(MenuId::Recorder)->isEnabled());
    EXPECT_TRUE(window->action(MenuId::RecorderDisconnect)->isEnabled());
    EXPECT_TRUE(window->action(MenuId::RecorderOnline)->isVisible());
    EXPECT_FALSE(link.Form2.gShowComErrors.load());
  }

  // The receiver passes on `bytes`; waits until the port holds them.
  void Streamed(std::vector<uint8_t> bytes) {
    const std::size_t wanted = link.Form2.ComPort.inputCount() + bytes.size();
    recorder->Stream(std::move(bytes));
    ASSERT_TRUE(sim::WaitUntil([&] { return link.Form2.ComPort.inputCount() >= wanted; }))
        << "the port holds " << link.Form2.ComPort.inputCount() << " bytes of " << wanted;
  }

  fs::path OnlineFile(const char* extension) const {
    const fs::path base(window->mainForm()->RecorderFileName);
    return base.parent_path() / ("0" + base.stem().string() + extension);
  }
};

// T = 0x0123 is 22.91 °C; P = 0x0456 corrected to 1114.18 counts is 0.11418 bar, shown as
// depth in metres of sea water: 0.11418 * 10.197162129779283 * 1.026 m.
TEST_F(MainWindowTelemetryOnlineTest, OnlineMeasurementsOfTheTransmitterPollsItsSample) {
  ConnectUnit(KrestTxNr);
  const TUnitsP before = window->settings().units.gUnitsP;
  window->settings().units.gUnitsP = {eMeter, 2};
  window->mainForm()->recorderIni.gUseSWD = true;
  Choose(MenuId::RecorderOnline);
  window->settings().units.gUnitsP = before;  // the frame took its copy when it started
  auto* frame = Opened<TOnlineKrest_MeasurementBinaryTemperaturePressure2Pc>();
  ASSERT_NE(frame, nullptr) << (asked.empty() ? std::string() : asked.back());
  EXPECT_FALSE(window->action(MenuId::RecorderTransmitEcho)->isEnabled());
  recorder->ClearLog();
  frame->Execute();
  EXPECT_EQ(recorder->ReceivedBytes(), (std::vector<uint8_t>{1, 'U'}));
  ASSERT_EQ(frame->Unit().DataCount(), 1);
  EXPECT_NEAR(frame->Unit().ReadMeas(0, 0), 22.91, 1e-9);
  EXPECT_NEAR(frame->Unit().ReadMeas(1, 0), 0.11418 * 10.197162129779283 * 1.026, 1e-9);
  EXPECT_EQ(test::FileLines(OnlineFile(".DAD")), (std::vector<std::string>{"35", "86", "65"}));
  ExitAndExpectTheMenuBack(frame);
  EXPECT_FALSE(test::FileLines(OnlineFile(".ONL")).empty());
}

TEST_F(MainWindowTelemetryOnlineTest, TransmitAndEchoOfTheTransmitterLogsItsPackets) {
  ConnectUnit(KrestTxNr);
  EXPECT_FALSE(window->action(MenuId::RecorderCommand1)->isVisible());
  const std::array<uint8_t, 6> packet{0x45, 0x25, 0x30, 0x24, 0x4E, 0x15};
  recorder->QueueAnswer(40, sim::PollAnswer(0x0123, 0x0456, packet));
  recorder->QueueAnswer(40, sim::PollAnswer(0x0123, 0x0456, packet));
  Choose(MenuId::RecorderTransmitEcho);
  auto* frame = Opened<TOnlineKrest_MeasurementTransmitEcho2Pc>();
  ASSERT_NE(frame, nullptr) << (asked.empty() ? std::string() : asked.back());
  frame->Execute();
  frame->Execute();
  EXPECT_EQ(frame->Bin().DataCount(), 2);
  EXPECT_EQ(test::FileLines(OnlineFile(".DAD")).size(), 6u);
  const std::vector<std::string> log = test::FileLines(SequenceFile(".TXD"));
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(PacketOf(log[1]), "452530244E15");
  const fs::path out = fs::current_path() / "screenshots" / "online";
  fs::create_directories(out);
  ASSERT_NE(frame->Chart(), nullptr);
  EXPECT_TRUE(frame->Chart()->grab().save(QString::fromStdString((out / "telemetry-echo.png").string()), "PNG"));
  ExitAndExpectTheMenuBack(frame);
}

TEST_F(MainWindowTelemetryOnlineTest, TransmitAndEchoOfTheReceiverNumbersRowsByRecorder) {
  ConnectUnit(KrestRxNr);
  Choose(MenuId::RecorderTransmitEcho);
  auto* frame = Opened<TOnlineKrest_RxMeasurementTransmitEcho2Pc>();
  ASSERT_NE(frame, nullptr) << (asked.empty() ? std::string() : asked.back());
  recorder->ClearLog();
  frame->Execute();
  EXPECT_EQ(recorder->ReceivedBytes(), (std::vector<uint8_t>{40, 'U'}));
  ASSERT_EQ(frame->Unit().DataCount(), 1);
  EXPECT_EQ(frame->Unit().MeasurementNumber(0), 5u);  // the packet's recorder ID
  EXPECT_EQ(frame->Unit().XValue()[0], 300.0);        // its measurement ID
  const std::vector<std::string> log = test::FileLines(SequenceFile(".RXD"));
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(PacketOf(log[0]), "452530244E15");
  ExitAndExpectTheMenuBack(frame);
}

// The receiver's echo keeps each packet's counts as its rows; with raw values shown live its
// chart still shows them, as there is no other row to show.
TEST_F(MainWindowTelemetryOnlineTest, TheReceiversEchoChartShowsItsPacketsWhenRawValuesAreShownLive) {
  ConnectUnit(KrestRxNr);
  ChooseRawDisplay();
  Choose(MenuId::RecorderTransmitEcho);
  auto* frame = Opened<TOnlineKrest_RxMeasurementTransmitEcho2Pc>();
  ASSERT_NE(frame, nullptr) << (asked.empty() ? std::string() : asked.back());
  frame->Timer1Timer();
  frame->Timer1Timer();
  ASSERT_EQ(frame->Unit().DataCount(), 2);
  const TDataChartFrame* view = frame->Chart()->Frame();
  EXPECT_EQ(view->Data().RowCount(), 2);
  EXPECT_EQ(view->TableModel()->DataRows(), 2);
  ASSERT_GT(view->SeriesCount(), 0);
  EXPECT_EQ(view->Series(0)->View().count, 2);
}

// The packet log gives way to a folder at the reading that moves the data set's rows to more
// room: the measurement ends with the reason, and the chart, which stays open with its readings,
// shows them all from where they now lie.
TEST_F(MainWindowTelemetryOnlineTest, AChartLeftOpenByALogThatCannotBeWrittenShowsEveryReading) {
  ConnectUnit(KrestRxNr);
  Choose(MenuId::RecorderTransmitEcho);
  auto* frame = Opened<TOnlineKrest_RxMeasurementTransmitEcho2Pc>();
  ASSERT_NE(frame, nullptr) << (asked.empty() ? std::string() : asked.back());
  const int room = frame->Unit().Capacity();
  for (int i = 0; i < room; ++i) frame->Timer1Timer();
  ASSERT_EQ(frame->Unit().DataCount(), room);
  ASSERT_TRUE(asked.empty()) << asked.back();
  const QPointer<TDataChart> chart = frame->Chart();
  const fs::path log = SequenceFile(".RXD");
  fs::remove(log);
  fs::create_directory(log);
  frame->Timer1Timer();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_NE(asked.back().find(log.string()), std::string::npos) << asked.back();
  test::ExpectChartLeftWithEveryReading(*window, chart, room + 1);
}

TEST_F(MainWindowTelemetryOnlineTest, CommandOneCollectsTheReceiversPackets) {
  ConnectUnit(KrestRxNr);
  Choose(MenuId::RecorderCommand1);
  auto* frame = Opened<TOnlineKrest_Command1>();
  ASSERT_NE(frame, nullptr) << (asked.empty() ? std::string() : asked.back());
  EXPECT_EQ(recorder->ReceivedBytes(), (std::vector<uint8_t>{1, 'U'}));
  Streamed({0x45, 0x25, 0x30, 0x24, 0x4E, 0x15});
  frame->Execute();
  ASSERT_EQ(frame->Unit().DataCount(), 1);
  const double want[] = {5, 300, 582, 2766};
  for (int s = 0; s < 4; ++s) EXPECT_EQ(frame->Unit().ReadMeas(s, 0), want[s]) << s;
  recorder->ClearLog();
  ExitAndExpectTheMenuBack(frame);
  // The recorder hears the end after the program's last byte.
  ASSERT_TRUE(sim::WaitUntil([&] { return !recorder->ReceivedBytes().empty(); }));
  ASSERT_FALSE(recorder->ReceivedBytes().empty());
  EXPECT_EQ(recorder->ReceivedBytes().front(), 0);  // the stream's end
}

// The receiver has started its stream when the raw-bytes file turns out not to be creatable: no
// measurement starts, and the receiver hears the stream's end as after one.
TEST_F(MainWindowTelemetryOnlineTest, AStreamWhoseFileCannotBeCreatedIsEnded) {
  ConnectUnit(KrestRxNr);
  const fs::path dad = OnlineFile(".DAD");
  // The raw-bytes file's name leads into a folder that does not exist.
  fs::create_symlink(dad.parent_path() / "missing" / "raw", dad);
  Choose(MenuId::RecorderCommand1);
  EXPECT_EQ(Opened<TOnlKrest2Frame>(), nullptr);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_NE(asked.back().find(dad.string()), std::string::npos) << asked.back();
  ASSERT_TRUE(sim::WaitUntil([&] { return recorder->ReceivedBytes().size() >= 3; }));
  EXPECT_EQ(recorder->ReceivedBytes(), (std::vector<uint8_t>{1, 'U', 0}));  // started, then ended
  window->RefreshMenus();
  EXPECT_TRUE(window->action(MenuId::RecorderCommand1)->isEnabled());
  EXPECT_FALSE(link.Form2.gShowComErrors.load());
}

TEST_F(MainWindowTelemetryOnlineTest, CommandTwoCollectsBytePairsOrTellsTheReceiverDidNotStart) {
  ConnectUnit(KrestRxNr);
  const auto timeout = link.settings.gCommandTimeout;
  link.settings.gCommandTimeout = 300;  // the silent recorder's attempts end sooner
  recorder->faults.silent = true;
  Choose(MenuId::RecorderCommand2);
  EXPECT_EQ(Opened<TOnlKrest2Frame>(), nullptr);
  EXPECT_EQ(asked, std::vector<std::string>{"Could not activate recorder"});
  window->RefreshMenus();
  EXPECT_TRUE(window->action(MenuId::RecorderCommand2)->isEnabled());
  EXPECT_EQ(recorder->ReceivedBytes(), (std::vector<uint8_t>{2, 2, 2}));

  // The answering recorder gets the program's own time-out: a loaded machine may be slow.
  link.settings.gCommandTimeout = timeout;
  recorder->faults.silent = false;
  Choose(MenuId::RecorderCommand2);
  auto* frame = Opened<TOnlineKrest_Command2>();
  ASSERT_NE(frame, nullptr) << (asked.empty() ? std::string() : asked.back());
  Streamed({200, 0});
  frame->Execute();
  ASSERT_EQ(frame->Unit().DataCount(), 1);
  EXPECT_EQ(frame->Unit().ReadMeas(0, 0), 200);
  ExitAndExpectTheMenuBack(frame);
}

}  // namespace
}  // namespace velmora
