// Connecting from the Recorder menu against the simulated recorder, offscreen.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <limits>
#include <memory>
#include <stdexcept>

#include "shell/port_device.h"
#include "shell/stored_multi_start.h"
#include "posted_events.h"
#include "core/calculator_inputs.h"
#include "core/current_logger.h"
#include "core/global_variables.h"
#include "core/message_box.h"
#include "core/startup.h"
#include "core/utc.h"
#include "core/measurement_definition.h"
#include "core/model_table.h"
#include "data/ui/tabular_forms.h"
#include "link/connect_fixture.h"
#include "link/link_session.h"
#include "core/recorder_rules.h"
#include "link/packet_layout.h"
#include "link/retrieval_inputs.h"
#include "link/ui/connect_progress_form.h"
#include "link/ui/usb_device_dialog.h"
#include "platform/serial_port_list.h"
#include "file_lines.h"
#include "main_window_fixture.h"
#include "modal_answer.h"
#include "old_tarvik_zell.h"
#include "sim/fake_usb_backend.h"
#include "sim/sim_usb_bridge.h"
#include <QListWidget>
#include "platform/settings_store.h"
#include "qt_app.h"
#include "shell/link_port.h"
#include "shell/ui/com_form.h"
#include "shell/ui/dat_format_form.h"
#include "shell/ui/main_window.h"
#include "platform/ini_file.h"
#include "sim/sim_models.h"
#include "sim/sim_recorder.h"
#include "temp_dir.h"

namespace velmora {
namespace {

class MainWindowConnectTest : public ::testing::Test, protected test::ConnectingMainWindow {
 protected:
  void SetUp() override { SetUpWindow(Asked::Text); }
  void TearDown() override { TearDownWindow(); }

  // The simulated recorder on a pseudo-terminal, named as the port in the type INI.
  void StartRecorder(const test::RecorderSetup& r) {
    ConnectingMainWindow::StartRecorder(r, test::RidFor(r), test::RamFor(r));
  }

  // The lines of the calibration report (.RCI) among the reports the connection showed; none
  // when it showed none.
  static std::vector<std::string> CalibrationReportLines() {
    TTabularForm* reports = gTextFormList().Find(CurrentLogger().RecorderName);
    if (reports == nullptr) return {};
    for (const std::string& page : reports->FilePaths())
      if (std::filesystem::path(page).extension() == ".RCI") return test::FileLines(page);
    return {};
  }
};

TEST_F(MainWindowConnectTest, ConnectFromTheRecorderMenuShowsProgressReportsAndPanels) {
  StartRecorder({.type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 2});
  QAction* connect = window->action(MenuId::RecorderConnect);
  EXPECT_EQ(connect->shortcut().toString(), "F10");
  connect->trigger();

  ASSERT_TRUE(ProgramSession().gConnected) << (asked.empty() ? std::string() : asked.back());
  const QStringList lines = window->connectLines();
  ASSERT_GE(lines.size(), 3);
  EXPECT_EQ(lines[0], "Connecting to recorder 1\tOK");
  EXPECT_EQ(lines[1], "Retrieving recorder EP-ID..\tOK");
  EXPECT_TRUE(lines.contains("Making the RIT file..\tOK"));

  const std::string name = CurrentLogger().RecorderName;
  ASSERT_FALSE(name.empty());
  EXPECT_TRUE(window->windowTitle().contains(QString::fromStdString(" - " + name + " - ")))
      << window->windowTitle().toStdString();
  TTabularForm* reports = gTextFormList().Find(name);
  ASSERT_NE(reports, nullptr);
  ASSERT_EQ(reports->PageCount(), 2);
  EXPECT_EQ(std::filesystem::path(reports->FilePaths()[0]).extension(), ".RIT");
  EXPECT_EQ(std::filesystem::path(reports->FilePaths()[1]).extension(), ".RCI");

  ASSERT_TRUE(test::DeliverPostedEvents());  // the worker's status records
  EXPECT_EQ(window->PanelText(kPanelPort), "On-line");
  EXPECT_EQ(window->PanelText(kPanelConnection).toStdString(), recorder->DevicePath());
  EXPECT_TRUE(window->PanelText(kPanelBattery).startsWith("Battery Remaining: "))
      << window->PanelText(kPanelBattery).toStdString();
  TMainForm& form = *window->mainForm();
  ASSERT_FALSE(form.typeIni.RecentRecorders.empty());
  EXPECT_EQ(form.typeIni.RecentRecorders.front(), form.RecorderFileName);
  EXPECT_FALSE(CurrentLogger().RecorderNotSelected);
  EXPECT_FALSE(window->action(MenuId::FileNewRecorderType)->isEnabled()) << "the model is locked while on-line";
}

// Settings > Data File Format with a decimal comma: the calibration report the connect writes
// gives its reference temperature and pressure range with that comma.
TEST_F(MainWindowConnectTest, TheConnectsCalibrationReportUsesTheDataFileDecimalComma) {
  test::WhenShown<TDatDefForm>([](TDatDefForm& form) {
    form.KRbtn->click();
    form.OKBtn->click();
  });
  window->action(MenuId::SettingsDataFileFormat)->trigger();
  StartRecorder({.type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 2, .calibrated = true});
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected) << Said();

  const std::vector<std::string> lines = CalibrationReportLines();
  ASSERT_FALSE(lines.empty()) << "no calibration report";
  // The report file is Latin-1. Temperature 40 - 0.01 x 2000 = 20 degrees; pressure -1 + 0.005 x bin: 0 bar at 200,
  // 14 bar (142.8 m) at 3000.
  for (const char* expected : {"\tPressure Calibration Temperature reference (\260C): 20,00",
                               "\t\tMin:\t 200        0,00       0,0", "\t\tMax:\t3000        14,0       143"})
    EXPECT_NE(std::find(lines.begin(), lines.end(), std::string(expected)), lines.end()) << expected;
}

// Recorder > Connect: the calibration report gives the ambient pressure the recorder keeps,
// high byte first (1013 mbar in the simulated recorder's image).
TEST_F(MainWindowConnectTest, TheConnectsCalibrationReportGivesTheRecordersAmbientPressure) {
  StartRecorder({.type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 2, .calibrated = true});
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected) << Said();

  const std::vector<std::string> lines = CalibrationReportLines();
  ASSERT_FALSE(lines.empty()) << "no calibration report";
  EXPECT_NE(std::find(lines.begin(), lines.end(), "\tAmbient pressure (mBar): 1013"), lines.end());
}

// Recorder > Connect of a magnetic recorder whose image holds an infinity among its axis
// temperature compensation constants: the value reads as 0 and the calibration report still
// gives every compensation set, the reference temperature and the field value, as the
// conversion of the same image uses them.
TEST_F(MainWindowConnectTest, AnInfiniteCompensationConstantReadsAsZeroInTheConnectsReport) {
  const test::RecorderSetup r{.type = QbxMagneticNr, .firmware = 8, .serial = 160, .pssm = 2};
  RegisterImage rid = test::RidFor(r);
  test::PutConstants(rid, gTypeTable[QbxMagneticNr].TCA, {40, -0.01L});
  test::PutConstants(rid, 360, {std::numeric_limits<long double>::infinity(), 0.5L});  // Utc
  test::PutConstants(rid, 410, {-2});                                                  // Vtc
  test::PutConstants(rid, 640, {0, 0, 0, 0, 1.5L});                                    // Ztc
  rid.setWordAt(510, 48000);                                                           // the field value in nT
  rid.setWordAt(514, 1000);  // reference count: 40 - 0.01 x 1000 = 30 degrees
  test::SealSettings(rid, r);
  ConnectingMainWindow::StartRecorder(r, rid, test::RamFor(r));
  window->askRetrieveQuestion = [] { return RememberAnswer{false, false}; };
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected) << Said();

  const std::vector<std::string> lines = CalibrationReportLines();
  ASSERT_FALSE(lines.empty()) << "no calibration report";
  // The report file is Latin-1; the model's new type INI gives the data files a decimal comma.
  for (const char* expected :
       {"\tUtc.C1: 0", "\tUtc.C2: 0.5", "\tVtc.C1: -2", "\tZtc.C5: 1.5",
        "\tMag.Relative Cal. Temperature reference (\260C):  30,0", "\tMagnetic reference (nT): 48000"})
    EXPECT_NE(std::find(lines.begin(), lines.end(), std::string(expected)), lines.end()) << expected;
}

// The recorder's INI holds a setting that does not fit: Connect ends with the error in the
// worker's box, the window answers, and Connect goes through once the INI is right.
TEST_F(MainWindowConnectTest, ARecorderIniValueThatDoesNotFitEndsTheConnectWithItsError) {
  const test::RecorderSetup r{.type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 2};
  StartRecorder(r);
  const auto ini = std::filesystem::path(gTypeDir) / "M1234.INI";
  std::ofstream(ini) << "[OOR]\nUOR=300\n";
  window->action(MenuId::RecorderConnect)->trigger();

  std::vector<std::string> errors;
  for (const MessageBoxRequest& box : boxes->Presented())
    if (box.caption == "Unhandled error occured") errors.push_back(box.text);
  EXPECT_EQ(errors, std::vector<std::string>{"Range check error"}) << Said();
  EXPECT_NE(window->connectLines().back(), "Making the RIT file..\tOK") << "the connection ended at the INI";
  EXPECT_TRUE(window->action(MenuId::RecorderConnect)->isEnabled());

  std::ofstream(ini) << "[OOR]\nUOR=3\n";
  window->action(MenuId::RecorderConnect)->trigger();
  EXPECT_TRUE(ProgramSession().gConnected) << Said();
  EXPECT_TRUE(window->connectLines().contains("Making the RIT file..\tOK")) << Said();
}

TEST_F(MainWindowConnectTest, AMeasuringRecorderWithDataIsRetrievedAsTheTypeIniSays) {
  StartRecorder({.type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 0});
  window->mainForm()->typeIni.gAutoDataRetrieve = 0;  // retrieve without asking
  int retrievals = 0, questions = 0;
  window->onRetrieveAfterConnect = [&] { ++retrievals; };
  window->askRetrieveQuestion = [&] {
    ++questions;
    return RememberAnswer{false, false};
  };
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected);
  EXPECT_EQ(retrievals, 1);
  EXPECT_EQ(questions, 0);

  // On-line again: the question, and Cancel keeps the connection without a new run.
  window->setAsk([this](std::string_view, std::string_view text, unsigned) {
    asked.emplace_back(text);
    return 2;
  });
  const auto before = window->connectLines();
  EXPECT_TRUE(window->DoConnectAndGetId(false));
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked.back(), "The recorder is already on-line!\rWant to retrieve RID again?");
  EXPECT_EQ(retrievals, 1);
  EXPECT_TRUE(window->DoConnectAndGetId(std::nullopt)) << "inside a step wizard: on-line is success";
}

TEST_F(MainWindowConnectTest, ASilentRecorderLeavesTheWindowOffLine) {
  StartRecorder({.type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 2});
  recorder->faults.silent = true;
  window->mainForm()->typeIni.communication.gConnectRetries = 1;
  window->mainForm()->SetLink(&port);
  const QString caption = window->windowTitle();
  EXPECT_FALSE(window->DoConnectAndGetId(false));
  EXPECT_FALSE(ProgramSession().gConnected);
  EXPECT_EQ(window->windowTitle(), caption);
  ASSERT_FALSE(window->connectLines().isEmpty());
  EXPECT_EQ(window->connectLines().back(), "Connecting to recorder 1\tFault");
  EXPECT_TRUE(window->action(MenuId::FileNewRecorderType)->isEnabled());
}

// A recorder connected once and later opened from its RID file with File > Browse.
struct ConnectedModel {
  TLoggerType type;
  uint8_t firmware;
  const char* name;  // letter code and serial
  friend void PrintTo(const ConnectedModel& m, std::ostream* out) { *out << m.name; }
};

class ConnectedRidOpenTest : public MainWindowConnectTest, public ::testing::WithParamInterface<ConnectedModel> {};

// The RID file the connection saved is the recorder's own: opened again it makes the
// recorder current, and its missing information report is made again.
TEST_P(ConnectedRidOpenTest, TheRidFileSavedByTheConnectionOpensAsTheCurrentRecorder) {
  const ConnectedModel& m = GetParam();
  StartRecorder({.type = m.type, .firmware = m.firmware, .serial = 1234, .pssm = 2});
  window->askRetrieveQuestion = [] { return RememberAnswer{false, false}; };
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected) << Said();
  window->action(MenuId::RecorderDisconnect)->trigger();
  ASSERT_FALSE(ProgramSession().gConnected) << Said();
  const std::filesystem::path rid = ProgramSession().gRecorderFileBase + ".RID";
  const std::filesystem::path rit = std::filesystem::path(rid).replace_extension(".RIT");
  ASSERT_EQ(rid.stem(), m.name);
  ASSERT_TRUE(std::filesystem::remove(rit)) << "made by the connection";
  asked.clear();

  ASSERT_NO_FATAL_FAILURE(BrowseRecorderFile(rid)) << ::testing::PrintToString(asked);
  EXPECT_EQ(std::find(asked.begin(), asked.end(), "The RID file belongs to a different type"), asked.end());
  EXPECT_NE(std::find(asked.begin(), asked.end(), "Make a new RIT file"), asked.end())
      << ::testing::PrintToString(asked);
  EXPECT_EQ(CurrentLogger().TypeNr(), m.type);
  EXPECT_EQ(CurrentLogger().RecorderName, m.name);
  EXPECT_FALSE(CurrentLogger().RecorderNotSelected);
  EXPECT_TRUE(std::filesystem::exists(rit));
}

INSTANTIATE_TEST_SUITE_P(Models, ConnectedRidOpenTest,
                         ::testing::Values(ConnectedModel{QBXVessaNr, 20, "M1234"},
                                           ConnectedModel{QBXTiskNr, 10, "N1234"}),
                         [](const ::testing::TestParamInfo<ConnectedModel>& p) { return std::string(p.param.name); });

// Cancel pressed in the progress window while the last attempt waits for a silent recorder:
// the window closes without the fault box, as at any earlier attempt.
TEST_F(MainWindowConnectTest, CancelDuringTheLastAttemptShowsNoFaultBox) {
  // A model with one line rate and no USB line: each attempt is one call.
  StartRecorder({.type = QBXTiskNr, .firmware = 10, .serial = 1234, .pssm = 2});
  recorder->faults.silent = true;
  window->mainForm()->typeIni.communication.gConnectRetries = 2;
  window->mainForm()->SetLink(&port);
  QTimer user;  // the user watches the window and presses Cancel at the second attempt
  QObject::connect(&user, &QTimer::timeout, [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* form = qobject_cast<TF10Form*>(w); form && form->isVisible() && !form->Lines().isEmpty() &&
                                                   form->Lines().back() == "Connecting to recorder 2" &&
                                                   form->cancelButton()->isEnabled())
        form->cancelButton()->click();
  });
  user.start(5);
  EXPECT_FALSE(window->DoConnectAndGetId(false));
  EXPECT_FALSE(ProgramSession().gConnected);
  ASSERT_FALSE(window->connectLines().isEmpty());
  EXPECT_EQ(window->connectLines().back(), "Connecting to recorder 2");
  EXPECT_TRUE(boxes->Presented().empty()) << Said();
}

TEST_F(MainWindowConnectTest, DisconnectLeavesTheRecorderAsTheDecisionSays) {
  StartRecorder({.type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 0});
  window->onRetrieveAfterConnect = [] {};
  window->mainForm()->typeIni.gAutoDataRetrieve = 1;
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected);
  ASSERT_TRUE(ProgramSession().gConnFlag36) << "the recorder holds data that was not retrieved";

  asked.clear();
  window->setAsk([this](std::string_view, std::string_view text, unsigned) {
    asked.emplace_back(text);
    return 2;
  });
  window->action(MenuId::RecorderDisconnect)->trigger();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], "The data in the recorder has not been retrieved\rWant to continue anyway?");
  EXPECT_TRUE(ProgramSession().gConnected) << "Cancel leaves the recorder on-line";

  // Continue: the settings go back to the recorder with status byte 3 (not retrieved), then sleep.
  window->setAsk([this](std::string_view, std::string_view text, unsigned) {
    asked.emplace_back(text);
    return kIdOk;
  });
  recorder->ClearLog();
  window->action(MenuId::RecorderDisconnect)->trigger();
  EXPECT_FALSE(ProgramSession().gConnected);
  const auto writes = recorder->DataWrites(2);
  ASSERT_EQ(writes.size(), 2u) << "the settings, then the clock trim";
  EXPECT_EQ(writes[0].command, gTypeTable[QBXVessaNr].CmHNr);
  ASSERT_GT(writes[0].data.size(), 45u - 16u);
  EXPECT_EQ(writes[0].data[45 - 16], 3) << "register 45 of the settings header";
  EXPECT_EQ(writes[1].command, 26);
  const auto wire = recorder->ReceivedBytes();
  ASSERT_GE(wire.size(), 2u);
  EXPECT_EQ(wire[0], 10) << "the identity is checked first";
  EXPECT_EQ(window->PanelText(kPanelPort), "PowOn") << "the decision shows the port powered again";
  EXPECT_TRUE(window->action(MenuId::FileNewRecorderType)->isEnabled());
  bool askedToRemove = false;
  for (const auto& box : boxes->Presented()) askedToRemove |= box.caption == "Sleep mode activation";
  EXPECT_TRUE(askedToRemove);
}

// The device a user picks in the USB choice; none once `device` is reset.
struct PickingChooser : UsbDeviceChooser {
  explicit PickingChooser(std::shared_ptr<UsbBusDevice> picked) : device(std::move(picked)) {}
  std::shared_ptr<UsbBusDevice> Choose(const UsbItemLister&) override { return device; }
  std::shared_ptr<UsbBusDevice> device;
};

// A Tarvik TD that only the simulated USB device reaches, connected from the Recorder menu.
class UsbConnectTest : public MainWindowConnectTest {
 protected:
  struct UsbLink {
    explicit UsbLink(std::shared_ptr<UsbBusDevice> device) : chooser(std::move(device)) {}
    sim::FakeUsbBackend backend;
    PickingChooser chooser;
  };

  std::unique_ptr<UsbLink> ConnectTarvikTdOverUsb(uint8_t pssm) {
    StartRecorder({.type = TarvikTDNr, .firmware = 13, .serial = 321, .pssm = pssm});
    auto usb =
        std::make_unique<UsbLink>(std::make_shared<sim::SimUsbBridge>(recorder->DevicePath(), recorder->Model().baud));
    window->setUsbBackend(&usb->backend);
    window->setUsbChooser(&usb->chooser);
    window->mainForm()->typeIni.communication.gComPortNr = (dir / "no-such-port").string();  // only USB reaches it
    window->onRetrieveAfterConnect = [] {};
    window->mainForm()->typeIni.gAutoDataRetrieve = 1;
    window->action(MenuId::RecorderConnect)->trigger();
    return usb;
  }

  void TearDown() override {
    window->setUsbBackend(nullptr);
    window->setUsbChooser(nullptr);
    MainWindowConnectTest::TearDown();
  }
};

// A USB recorder whose user declines to leave its data behind stays on its USB link: the
// next try to put it to sleep still reaches it, and only then is the device let go.
TEST_F(UsbConnectTest, ARecorderLeftOnLineKeepsItsUsbLink) {
  const auto usb = ConnectTarvikTdOverUsb(0);
  ASSERT_TRUE(ProgramSession().gConnected) << Said();
  ASSERT_TRUE(link.Form2.UsbActive());
  ASSERT_TRUE(ProgramSession().gConnFlag36) << "the recorder holds data that was not retrieved";

  window->setAsk([](std::string_view, std::string_view, unsigned) { return int(IDCANCEL); });
  window->action(MenuId::RecorderDisconnect)->trigger();
  EXPECT_TRUE(ProgramSession().gConnected) << "Cancel leaves the recorder on-line";
  EXPECT_TRUE(link.Form2.UsbActive()) << "and on its USB link";

  window->setAsk([](std::string_view, std::string_view, unsigned) { return kIdOk; });
  recorder->ClearLog();
  window->action(MenuId::RecorderDisconnect)->trigger();
  EXPECT_FALSE(ProgramSession().gConnected) << Said();
  const auto writes = recorder->DataWrites(2);
  ASSERT_FALSE(writes.empty()) << "the settings reach the recorder over USB";
  EXPECT_EQ(writes[0].command, gTypeTable[TarvikTDNr].CmHNr);
  EXPECT_FALSE(link.Form2.UsbActive()) << "the recorder asleep, its device is let go";
}

// Connecting again to a recorder on line through USB lets go of its device for the choice; a
// choice ended without a device leaves the recorder off line, as the window then says.
TEST_F(UsbConnectTest, AUsbChoiceEndedWithoutADeviceLeavesTheRecorderOffLine) {
  const auto usb = ConnectTarvikTdOverUsb(2);
  ASSERT_TRUE(ProgramSession().gConnected) << Said();
  ASSERT_TRUE(link.Form2.UsbActive());
  ASSERT_FALSE(window->action(MenuId::FileNewRecorderType)->isEnabled());

  usb->chooser.device.reset();  // the user closes the choice
  window->action(MenuId::RecorderConnect)->trigger();
  EXPECT_FALSE(link.Form2.UsbActive());
  EXPECT_FALSE(ProgramSession().gConnected) << "no link is left to the recorder";
  EXPECT_TRUE(window->action(MenuId::FileNewRecorderType)->isEnabled());
  const std::size_t before = asked.size();
  EXPECT_FALSE(window->DoRetrieveAndConvert(true));
  ASSERT_EQ(asked.size(), before + 1);
  EXPECT_EQ(asked.back(), "The recorder is not on-line!\rStart by connecting to the recorder");
}

// A recorder of another model than the chosen one makes its model current; the port it
// answered on stays the port in use, so that it is found there again after a disconnect.
TEST_F(MainWindowConnectTest, TheModelFoundAtConnectionKeepsThePortItAnsweredOn) {
  const test::RecorderSetup td{.type = TarvikTDNr, .firmware = 13, .serial = 321, .pssm = 2};
  window->mainForm()->SelectRecorderType(TarvikTiltNr, false);  // the user's choice, one line rate with it
  recorder = std::make_unique<sim::SimRecorder>(test::SimModelOf(td, test::RidFor(td), test::RamFor(td)));
  PlugRecorder();
  window->askRetrieveQuestion = [] { return RememberAnswer{false, false}; };
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected) << Said();
  ASSERT_EQ(CurrentLogger().TypeNr(), TarvikTDNr);
  EXPECT_EQ(window->mainForm()->typeIni.communication.gComPortNr, recorder->DevicePath());

  window->action(MenuId::RecorderDisconnect)->trigger();
  ASSERT_FALSE(ProgramSession().gConnected) << Said();
  window->action(MenuId::RecorderConnect)->trigger();
  EXPECT_TRUE(ProgramSession().gConnected) << Said();
}

// The headless boxes, noting at the sleep's last box whether the link reports serial errors;
// with `fail` that box is never reached: the step before it ends in an error.
class SleepSerialErrorBoxes : public HeadlessMessageBox {
 public:
  SleepSerialErrorBoxes(const LinkSession& link, bool fail) : link_(link), fail_(fail) {}
  std::atomic<int> reportedAtTheEnd{-1};

 protected:
  int Present(const MessageBoxRequest& request) override {
    if (request.caption == "Sleep mode activation") {
      reportedAtTheEnd = link_.Form2.gShowComErrors.load() ? 1 : 0;
      if (fail_) throw std::runtime_error("The recorder link failed");
    }
    return HeadlessMessageBox::Present(request);
  }

 private:
  const LinkSession& link_;
  bool fail_;
};

// A measuring recorder is put to sleep with serial errors reported, and the reports stop
// when the disconnect ends, whether the sleep ended well or in an error.
TEST_F(MainWindowConnectTest, SerialErrorsAreReportedOnlyWhileTheRecorderIsPutToSleep) {
  for (const bool fail : {false, true}) {
    SCOPED_TRACE(fail ? "the sleep ends in an error" : "the sleep ends well");
    StartRecorder({.type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 0});
    window->onRetrieveAfterConnect = [] {};
    window->mainForm()->typeIni.gAutoDataRetrieve = 1;
    window->action(MenuId::RecorderConnect)->trigger();
    ASSERT_TRUE(ProgramSession().gConnected) << Said();
    const auto sleepBoxes = std::make_shared<SleepSerialErrorBoxes>(link, fail);
    SetMessageBoxService(sleepBoxes);
    window->action(MenuId::RecorderDisconnect)->trigger();
    SetMessageBoxService(boxes);
    EXPECT_EQ(sleepBoxes->reportedAtTheEnd.load(), 1) << "while the sleep ran";
    EXPECT_FALSE(link.Form2.gShowComErrors.load()) << "after the disconnect";
    bool toldTheError = false;
    for (const auto& box : sleepBoxes->Presented())
      toldTheError |= box.caption == "Unhandled error occured" && box.text == "The recorder link failed";
    EXPECT_EQ(toldTheError, fail);
    EXPECT_TRUE(window->action(MenuId::RecorderConnect)->isEnabled());
  }
}

// An old Tarvik Zell is put to sleep with the battery it has at that moment: the estimate runs
// on its image at the time the sleep stamps into its settings, not the one of the connect.
TEST_F(MainWindowConnectTest, AnOldTarvikZellSleepsWithTheBatteryItHasWhenPutToSleep) {
  test::PlugFreshOldTarvikZell(*this);
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected) << Said();
  ASSERT_TRUE(window->session().gType0OldSerial);
  ASSERT_FALSE(ProgramSession().gConnFlag36) << "nothing stored";

  // A hundred days after the initiation by the window's clock the recorder has slept 2400 hours
  // at 3.425 + 1.0 uA of its 1020000 uAh: 1020000 - 2400 * 4.425 = 1009380 uAh are left, on the
  // recorder's scale 1009380 / 1020000 * 65535 = 64852.67, so 64853 = 253 * 256 + 85.
  window->connectOptions.now = [] { return EncodeDateTime({2027, 3, 22}, {8, 30, 0, 0}); };
  window->action(MenuId::RecorderDisconnect)->trigger();
  EXPECT_FALSE(ProgramSession().gConnected) << Said();
  const auto registers = recorder->Registers();
  ASSERT_GT(registers.size(), 17u);
  EXPECT_EQ(registers[16 - 1], 85) << Said();
  EXPECT_EQ(registers[17 - 1], 253);
  EXPECT_EQ(registers[45 - 1], 1) << "the sleep status";
}

TEST_F(MainWindowConnectTest, RetrieveShowsTheReportsTheDataAndKeepsACopy) {
  asked.clear();
  window->setAsk([this](std::string_view, std::string_view text, unsigned) {
    asked.emplace_back(text);
    return kIdOk;
  });
  EXPECT_FALSE(window->DoRetrieveAndConvert(true));
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], "The recorder is not on-line!\rStart by connecting to the recorder");

  StartRecorder({.type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 0});
  window->mainForm()->typeIni.gAutoDataRetrieve = 1;  // not at once
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected);
  ASSERT_GT(ProgramSession().gLastUplNrData, 0);
  TMainForm& form = *window->mainForm();
  const std::filesystem::path mid = form.DataFileName;
  int runs = 0;
  window->runRetrieval = [&] {  // the retrieval writes the sequence's files
    ++runs;
    std::filesystem::copy_file(std::string(VELMORA_TEST_DATA) + "/chart/12C0042.DAT",
                               std::filesystem::path(mid).replace_extension(".DAT"),
                               std::filesystem::copy_options::overwrite_existing);
    for (const char* ext : {".MIT", ".CIT"}) std::ofstream(std::filesystem::path(mid).replace_extension(ext)) << ext;
    return int64_t(192);
  };
  asked.clear();
  window->action(MenuId::RecorderRetrieve)->trigger();
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(asked.empty()) << "data waiting: no question";
  const std::string name = CurrentLogger().RecorderName;
  const auto& pages = gTextFormList().Find(name)->FilePaths();
  ASSERT_GE(pages.size(), 4u);
  EXPECT_EQ(std::filesystem::path(pages[pages.size() - 2]).extension(), ".MIT");
  EXPECT_EQ(std::filesystem::path(pages.back()).extension(), ".CIT");
  ASSERT_NE(gGraphFormList().Find(name), nullptr) << "the data opens after a retrieval";
  EXPECT_EQ(form.recorderIni.RecentMeasurements.front(), mid.string());
  const auto copy =
      mid.parent_path() / std::to_string(CurrentLogger().SequenceNumber()) / ("0-" + mid.stem().string() + ".DAT");
  EXPECT_TRUE(std::filesystem::exists(copy)) << copy;
  EXPECT_EQ(form.datFilePath, copy.string());

  ProgramSession().gDataRetrieved = true;  // a second retrieval asks first, naming the estimate's count
  TMBC_RES estimate = window->session().MBCalcResult.get();
  estimate.MF10St = "192";
  window->session().MBCalcResult.set(estimate);
  window->setAsk([this](std::string_view, std::string_view text, unsigned) {
    asked.emplace_back(text);
    return 2;
  });
  EXPECT_FALSE(window->DoRetrieveAndConvert(true));
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0],
            "Data is already retrieved\rDo you want to retrieve data according to\ruser settings, i.e. 192 data.\r"
            "Note that previous data-file will be renamed/numbered and saved");
  EXPECT_EQ(runs, 1);
}

TEST_F(MainWindowConnectTest, TheStoredStartUpChoiceOpensThePort) {
  StartRecorder({.type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 2});
  registry.WriteInteger("Connection Wizard", "Startup", 1);
  window->WMStartupConnection();
  EXPECT_TRUE(link.gPortPowered);
  EXPECT_EQ(window->PanelText(kPanelPort), "PowOn");
  link.CloseComPort();

  // A typed device that is not there: the link's fault box, and the setting stays.
  CommunicationSettings& k = window->mainForm()->typeIni.communication;
  k.gComPortNr = "/dev/velmora-missing";
  window->mainForm()->SetLink(&port);
  const std::size_t boxesBefore = boxes->Presented().size();
  window->ActivateComPort();
  EXPECT_EQ(window->PanelText(kPanelPort), "-Off-");
  EXPECT_EQ(boxes->Presented().size(), boxesBefore + 1);
  EXPECT_EQ(boxes->Presented().back().caption, "Communication Fault!");
  EXPECT_EQ(k.gComPortNr, "/dev/velmora-missing");

  // A port number the machine lacks falls back to the first port without a message.
  k.gComPortNr = "250";
  window->mainForm()->SetLink(&port);
  window->ActivateComPort();
  EXPECT_EQ(k.gComPortNr, "1");
  EXPECT_EQ(link.settings.gComPort, PortDevicePath("1")) << "the next opening goes to the first port";
  EXPECT_EQ(boxes->Presented().size(), boxesBefore + 1);
}

TEST_F(MainWindowConnectTest, AStoredMultiStartIsConfirmedThenStartsTheRecorder) {
  StartRecorder({.type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 2});
  const test::StoredMultiStart multiStart;
  std::vector<std::string> captions, texts;
  int answer = kIdOk, starts = 0;
  window->setAsk([&](std::string_view caption, std::string_view text, unsigned) {
    captions.emplace_back(caption);
    texts.emplace_back(text);
    return answer;
  });
  window->startRecorder = [&] { ++starts; };
  ASSERT_TRUE(window->DoConnectAndGetId(false));
  ASSERT_FALSE(captions.empty());
  EXPECT_EQ(captions.back(), "Multi Start Mode");
  const std::string start =
      TUtc::DateTimeToString(gMeasurementDefinition.StartDateTime(), QBXVessaNr, FormatSettings::FromUserLocale());
  EXPECT_EQ(texts.back(), "The recorder\u00B4s new measurement sequence settings are:   \r\rStart time: " + start +
                              "\rMeasurement interval [hms]: 00:05:00");
  EXPECT_EQ(starts, 1);

  // Inside a step wizard (no flag) nothing is asked; Cancel drops the multi-start mode.
  captions.clear();
  EXPECT_TRUE(window->DoConnectAndGetId(std::nullopt));
  EXPECT_TRUE(captions.empty());
  link.CloseComPort();
  link.Disconnect();
  ProgramSession().gConnected = false;
  answer = 2;
  ASSERT_TRUE(window->DoConnectAndGetId(false));
  EXPECT_EQ(captions.back(), "Multi Start Mode");
  EXPECT_FALSE(gMeasurementDefinition.NmsMultiMode) << "Cancel leaves the multi-start mode";
  EXPECT_EQ(starts, 1);
}

// A stored port that does not open (the adapter is in another socket): the machine's ports
// are offered one by one, and the connect goes on only through the one the user takes.
TEST_F(MainWindowConnectTest, APortThatDoesNotOpenStopsTheConnectBeforeTheRecorderIsAsked) {
  StartRecorder({.type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 2});
  const std::string missing = "/dev/velmora-missing";
  window->mainForm()->typeIni.communication.gComPortNr = missing;
  window->mainForm()->SetLink(&port);
  window->listSerialPorts = [] { return std::vector<platform::SerialPortEntry>{}; };
  const std::size_t boxesBefore = boxes->Presented().size();
  EXPECT_FALSE(window->DoConnectAndGetId(false));
  EXPECT_TRUE(window->connectLines().isEmpty());
  ASSERT_EQ(boxes->Presented().size(), boxesBefore + 1);
  EXPECT_EQ(boxes->Presented().back().text,
            "There are no other ports available, make sure that the cable/box is connected to the computer, "
            "turned on and not in use by any other program");
  EXPECT_EQ(window->PanelText(kPanelPort), "-Off-");
  EXPECT_EQ(window->mainForm()->typeIni.communication.gComPortNr, missing) << "the stored port stays";
}

TEST_F(MainWindowConnectTest, APortThatDoesNotOpenLetsTheUserTakeTheRecordersPortAndConnects) {
  StartRecorder({.type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 2});
  const std::string path = recorder->DevicePath();
  window->mainForm()->typeIni.communication.gComPortNr = "/dev/velmora-missing";
  window->mainForm()->SetLink(&port);
  window->listSerialPorts = [path] { return std::vector<platform::SerialPortEntry>{{"pts", path, ""}}; };
  boxes->Script({IDYES});
  ASSERT_TRUE(window->DoConnectAndGetId(false)) << Said();
  const MessageBoxRequest offer = boxes->Presented().front();
  EXPECT_EQ(offer.caption, "Com Port Wizard");
  EXPECT_EQ(offer.text, "pts\rDid the yellow PC-com light turn on?");
  EXPECT_TRUE(ProgramSession().gConnected);
  EXPECT_EQ(window->mainForm()->typeIni.communication.gComPortNr, path) << "the port taken is stored";
}

struct CancellingChooser : UsbDeviceChooser {
  int asked = 0;
  std::vector<std::string> listed;
  std::shared_ptr<UsbBusDevice> Choose(const UsbItemLister& list) override {
    ++asked;
    for (const auto& item : list()) listed.push_back(item.text);
    return nullptr;
  }
};

TEST_F(MainWindowConnectTest, AUsbRecorderIsConnectedOnlyThroughTheDeviceChoice) {
  StartRecorder({.type = TarvikTDNr, .firmware = 13, .serial = 321, .pssm = 2});
  sim::FakeUsbBackend backend;
  CancellingChooser chooser;
  window->setUsbBackend(&backend);
  window->setUsbChooser(&chooser);
  EXPECT_FALSE(window->DoConnectAndGetId(false)) << "no device chosen: no connection";
  EXPECT_EQ(chooser.asked, 1);
  EXPECT_TRUE(window->connectLines().isEmpty()) << "the worker did not run";
  EXPECT_FALSE(ProgramSession().gConnected);

  window->mainForm()->SelectRecorderType(QBXVessaNr, false);  // a serial model is never asked
  recorder->faults.silent = true;
  window->mainForm()->typeIni.communication.gConnectRetries = 1;
  window->mainForm()->typeIni.communication.gCommandTimeout = 100;
  window->mainForm()->SetLink(&port);
  window->DoConnectAndGetId(false);
  EXPECT_EQ(chooser.asked, 1);
  window->setUsbBackend(nullptr);
  window->setUsbChooser(nullptr);
}

TEST(UsbDeviceForm, ListsTheRecordersWithTheFirstSelectedAndFollowsChanges) {
  test::App();
  auto a = std::make_shared<sim::FakeUsbDevice>();
  auto b = std::make_shared<sim::FakeUsbDevice>();
  std::vector<UsbRecorderItem> items = {{a, "Tarvik TD  321"}, {b, "Tarvik TD  322"}};
  TUsbDeviceForm form([&] { return items; });
  EXPECT_EQ(form.windowTitle(), "Select USB device");
  ASSERT_EQ(form.deviceList()->count(), 2);
  EXPECT_EQ(form.Chosen(), a);
  form.deviceList()->setCurrentRow(1);
  items = {{std::make_shared<sim::FakeUsbDevice>(), "Tarvik TD  100"}, {b, "Tarvik TD  322"}};
  form.Refresh();
  EXPECT_EQ(form.Chosen(), b) << "the chosen device stays chosen";
  items.clear();
  form.Refresh();
  EXPECT_EQ(form.Chosen(), nullptr);
  EXPECT_FALSE(form.okButton()->isEnabled());
}

// An attached device as the system's USB library lists it: every listing brings a new object
// over the same device, so the device list of one listing is not that of the next.
class ListedUsbDevice : public UsbBusDevice {
 public:
  explicit ListedUsbDevice(std::shared_ptr<UsbBusDevice> device) : device_(std::move(device)) {}
  int descriptor(UsbDeviceDescriptor& out) override { return device_->descriptor(out); }
  int open() override { return device_->open(); }
  void close() override { device_->close(); }
  int activeConfiguration(int& value) override { return device_->activeConfiguration(value); }
  int configurationInterfaces(int index, std::vector<UsbInterfaceInfo>& out) override {
    return device_->configurationInterfaces(index, out);
  }
  int claimInterface(int number) override { return device_->claimInterface(number); }
  int releaseInterface(int number) override { return device_->releaseInterface(number); }
  int bulkTransfer(std::uint8_t endpoint, std::span<std::uint8_t> data, int& transferred, unsigned timeoutMs) override {
    return device_->bulkTransfer(endpoint, data, transferred, timeoutMs);
  }
  int resetDevice() override { return device_->resetDevice(); }
  int stringDescriptor(std::uint8_t index, std::string& out) override { return device_->stringDescriptor(index, out); }

 private:
  std::shared_ptr<UsbBusDevice> device_;
};

struct ListingUsbBus : UsbBackend {
  std::vector<std::shared_ptr<UsbBusDevice>> devices() override {
    std::vector<std::shared_ptr<UsbBusDevice>> listed;
    for (const auto& device : attached) listed.push_back(std::make_shared<ListedUsbDevice>(device));
    return listed;
  }
  std::vector<std::shared_ptr<sim::FakeUsbDevice>> attached;
};

// Two Tarvik TDs on the bus, of which only the second answers, and Recorder > Connect with
// "Select USB device" answered by `choose`.
class UsbChoiceTest : public MainWindowConnectTest {
 protected:
  void ConnectChoosing(std::function<void(TUsbDeviceForm&)> choose) {
    StartRecorder({.type = TarvikTDNr, .firmware = 13, .serial = 321, .pssm = 2});
    window->mainForm()->typeIni.communication.gComPortNr = (dir / "no-such-port").string();  // only USB reaches it
    window->onRetrieveAfterConnect = [] {};
    silent = std::make_shared<sim::FakeUsbDevice>();
    silent->desc.bcdDevice = 320;
    answering = std::make_shared<sim::SimUsbBridge>(recorder->DevicePath(), recorder->Model().baud);
    answering->desc.bcdDevice = 321;
    bus.attached = {silent, answering};
    window->setUsbBackend(&bus);
    test::WhenShown<TUsbDeviceForm>([this, choose](TUsbDeviceForm& form) {
      for (int i = 0; i < form.deviceList()->count(); ++i) listed << form.deviceList()->item(i)->text();
      choose(form);
    });
    window->action(MenuId::RecorderConnect)->trigger();
  }
  void TearDown() override {
    window->setUsbBackend(nullptr);
    link.Form2.USB_DisconnectTarvik();
    MainWindowConnectTest::TearDown();
  }
  void ExpectTheAnsweringRecorderConnected() {
    EXPECT_EQ(listed, (QStringList{"Tarvik TD  D0320", "Tarvik TD  D0321"}));
    EXPECT_TRUE(answering->claimed) << "the recorder chosen is the one opened";
    EXPECT_FALSE(silent->claimed);
    EXPECT_TRUE(ProgramSession().gConnected) << Said();
    EXPECT_EQ(CurrentLogger().SerialNumber(), 321);
  }

  ListingUsbBus bus;
  std::shared_ptr<sim::FakeUsbDevice> silent;
  std::shared_ptr<sim::SimUsbBridge> answering;
  QStringList listed;
};

// The list is read again while the dialog is open (recorders come and go): the recorder the
// user selected stays selected, and OK connects that one.
TEST_F(UsbChoiceTest, TheSelectedRecorderStaysChosenWhenTheListIsReadAgain) {
  ConnectChoosing([](TUsbDeviceForm& form) {
    form.deviceList()->setCurrentRow(1);
    form.Refresh();
    form.okButton()->click();
  });
  ExpectTheAnsweringRecorderConnected();
}

TEST_F(UsbChoiceTest, ADoubleClickOnARecorderTakesIt) {
  bool closedByDoubleClick = false;
  ConnectChoosing([&](TUsbDeviceForm& form) {
    QListWidget* list = form.deviceList();
    const QPoint item = list->visualItemRect(list->item(1)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, item);
    closedByDoubleClick = !form.isVisible();
    if (!closedByDoubleClick) form.okButton()->click();
  });
  EXPECT_TRUE(closedByDoubleClick);
  ExpectTheAnsweringRecorderConnected();
}

TEST_F(MainWindowConnectTest, RetrieveFromTheRecorderMenuConvertsAndShowsTheReportsAndTheData) {
  StartRecorder({.type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 0});
  window->mainForm()->typeIni.gAutoDataRetrieve = 1;
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected);
  ASSERT_GT(ProgramSession().gLastUplNrByte, 0);
  std::vector<uint8_t> memory(static_cast<std::size_t>(ProgramSession().gLastUplNrByte));
  for (std::size_t i = 0; i < memory.size(); ++i) memory[i] = uint8_t(i * 7 + 3);
  const TPacketLayout layout = ComputeLayout(CurrentLayoutRecorder(false), ProgramSession().gLastUplNrByte);
  const int trailer = TrailerLength(CurrentLayoutRecorder(false));
  const bool banks =
      layout.hasBanks() || layout.layout == TMemoryLayout::Banks64K || layout.layout == TMemoryLayout::Banks32K;
  recorder->SetMemory(memory, banks ? sim::SimPacketFormat::Banks(layout.firstLen, uint8_t(layout.firstPage),
                                                                  layout.bank1Bytes, layout.bankBytes, 0, trailer)
                                    : sim::SimPacketFormat::Flat(trailer));
  recorder->ClearLog();
  const std::size_t boxesBefore = boxes->Presented().size();

  window->action(MenuId::RecorderRetrieve)->trigger();
  const std::filesystem::path dad = std::filesystem::path(window->mainForm()->DataFileName).replace_extension(".DAD");
  ASSERT_TRUE(std::filesystem::exists(dad));
  std::ifstream in(dad);
  std::vector<uint8_t> stored;  // one decimal value a line
  for (int value; in >> value;) stored.push_back(uint8_t(value));
  EXPECT_EQ(stored, memory) << "the memory is kept whole in the raw data file";
  for (std::size_t i = boxesBefore; i < boxes->Presented().size(); ++i)
    ADD_FAILURE() << boxes->Presented()[i].caption << ": " << boxes->Presented()[i].text;
  for (const char* ext : {".DAT", ".CIT"})
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(dad).replace_extension(ext)))
        << ext << " of the conversion";
  TTabularForm* pages = gTextFormList().Find(CurrentLogger().RecorderName);
  ASSERT_NE(pages, nullptr);
  ASSERT_EQ(pages->FilePaths().size(), 4u);
  EXPECT_EQ(std::filesystem::path(pages->FilePaths()[2]).extension(), ".MIT") << "after .RIT and .RCI";
  EXPECT_EQ(std::filesystem::path(pages->FilePaths()[3]).extension(), ".CIT");
  TTabularForm* chart = gGraphFormList().Find(CurrentLogger().RecorderName);
  ASSERT_NE(chart, nullptr) << "the data opens after the retrieval";
  EXPECT_EQ(std::filesystem::path(chart->FilePaths().front()).extension(), ".DAT");
  EXPECT_EQ(window->mainForm()->recorderIni.RecentMeasurements.front(), window->mainForm()->DataFileName);
}

TEST_F(MainWindowConnectTest, ProgressWindowLinesAndCancel) {
  TDelay waiter;
  TF10Form form(waiter);
  form.replaceLastLine("first");  // with no line yet it is added
  form.addLine("second");
  form.replaceLastLine("second\tOK");
  form.enableCancel(false);
  EXPECT_TRUE(form.Lines().isEmpty()) << "calls arrive through the GUI thread's queue";
  ASSERT_TRUE(test::DeliverPostedEvents());
  EXPECT_EQ(form.Lines(), (QStringList{"first", "second\tOK"}));
  EXPECT_FALSE(form.cancelButton()->isEnabled());
  form.enableCancel(true);
  ASSERT_TRUE(test::DeliverPostedEvents());
  form.cancelButton()->click();
  EXPECT_TRUE(waiter.Canceled());
  EXPECT_EQ(form.windowTitle(), "Connecting and Retrieving ID");
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

TEST_F(MainWindowConnectTest, PortDialogListsThePortsAndTakesATypedPath) {
  StartRecorder({.type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 2});
  window->mainForm()->typeIni.communication.gComPortNr = "1";
  window->mainForm()->SetLink(&port);
  TComForm::portLister = [] {
    return std::vector<platform::SerialPortEntry>{{"ttyS0", "/dev/ttyS0", ""},
                                                  {"ttyUSB0", "/dev/ttyUSB0", "/dev/serial/by-id/usb-X"}};
  };
  QStringList listed;
  QString selected, refusal;
  QTimer::singleShot(0, [&] {
    TComForm* form = TComForm::Existing();
    ASSERT_NE(form, nullptr);
    for (int i = 0; i < form->availablePorts()->count(); ++i) listed << form->availablePorts()->itemText(i);
    selected = form->availablePorts()->currentText();
    form->availablePorts()->setEditText("ttyUSB9");  // neither a number nor a path
    form->okButton()->click();
    refusal = form->errorLabel()->text();
    form->powerOnButton()->setChecked(true);
    form->availablePorts()->setEditText(QString::fromStdString(recorder->DevicePath()));
    form->okButton()->click();
  });
  window->action(MenuId::SettingsSerialPorts)->trigger();
  EXPECT_EQ(listed, (QStringList{"/dev/ttyS0", "/dev/ttyUSB0"}));
  EXPECT_EQ(selected, "/dev/ttyS0") << "port 1 is the first built-in port";
  EXPECT_EQ(refusal, "'ttyUSB9' is neither a port number nor a device path");
  EXPECT_EQ(window->mainForm()->typeIni.communication.gComPortNr, recorder->DevicePath());
  EXPECT_EQ(platform::IniFile(window->mainForm()->TypeIniFileName).ReadString("Communication", "Port", ""),
            recorder->DevicePath());
  EXPECT_TRUE(link.gPortPowered);
  EXPECT_EQ(window->PanelText(kPanelPort), "PowOn");
  EXPECT_EQ(window->PanelText(kPanelConnection).toStdString(), recorder->DevicePath());
  TComForm::portLister = [] { return platform::ListSerialPorts(); };

  ProgramSession().gConnected = true;
  asked.clear();
  window->action(MenuId::SettingsSerialPorts)->trigger();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], "The recorder is on-line!\rBefore changing com ports the recorder must be off-line");
  ProgramSession().gConnected = false;
}

}  // namespace
}  // namespace velmora
