// Recorder groups through the main window's Recorder menu, offscreen against the
// simulated recorder: a start adds the sequence to the open group and hands it the
// settings dump; a retrieval, on its worker thread, hands it the binary data and
// the data file; the group viewer's tree follows both.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "calibration/ui/derived_file_forms.h"
#include "calibration/ui/radio_group.h"
#include "posted_events.h"
#include "core/current_logger.h"
#include "core/global_variables.h"
#include "core/measurement_definition.h"
#include "core/message_box.h"
#include "main_window_fixture.h"
#include "modal_answer.h"
#include "platform/ini_file.h"
#include "setup/start_sequence.h"
#include "setup/ui/remove_recorder_prompt.h"
#include "setup/ui/sequence_number_dialog.h"
#include "setup/ui/start_progress_window.h"
#include "shell/group_listeners.h"
#include "shell/recorder_group.h"
#include "shell/ui/group_viewer_form.h"
#include "shell/ui/new_group_input_form.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// The user at the windows a start opens: the remove prompt is closed, the sequence-number
// dialog accepted, and the alias of the sequence given.
class User {
 public:
  User() {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Act(); });
    timer_.start(10);
  }
  int aliases = 0;
  bool closeStoppedStart = false;

 private:
  void Act() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (!w->isVisible()) continue;
      if (auto* prompt = qobject_cast<TRemoveLogger*>(w)) {
        if (prompt->Timer()->interval() > 5) prompt->Timer()->setInterval(5);
        if (prompt->CloseBtn()->isEnabled()) prompt->CloseBtn()->click();
      } else if (auto* dialog = qobject_cast<TDefSeqNrForm*>(w)) {
        dialog->accept();
      } else if (auto* start = qobject_cast<TNMSForm*>(w)) {
        // A start that stopped leaves its log open until the user closes it.
        if (closeStoppedStart && start->StopBtn()->isEnabled()) start->StopBtn()->click();
      } else if (auto* alias = qobject_cast<TNewGroupInputForm*>(w)) {
        ++aliases;
        alias->GroupNameTxt()->setText("Buoy 3");
        alias->OkBtn()->click();
      }
    }
  }
  QTimer timer_;
};

std::vector<uint8_t> Pattern(std::size_t n) {
  std::vector<uint8_t> m(n);
  for (std::size_t i = 0; i < n; ++i) m[i] = uint8_t((i * 7 + 3) & 0xFF);
  return m;
}

// Handles the events queued so far, those the finished workers posted among them.
void SettleWindows() { ASSERT_TRUE(test::DeliverPostedEvents()); }

class GroupMainWindowTest : public ::testing::Test, protected test::ConnectingMainWindow {
 protected:
  void SetUp() override {
    SetUpWindow(Asked::CaptionAndText, {QBXWiskRFNr, KrestTxNr});
    gMeasurementDefinition = TMeasurementDefinition{};
    window->startOptions.now = window->connectOptions.now;
    window->startOptions.clockCommandDelay = 0;
    window->retrievalOptions.now = [] { return EncodeDateTime({2026, 12, 14}, {10, 45, 0, 0}); };
    viewer = CreateGroupViewer(*window, dir.path(), atVelmora, window->session());
  }
  // `r` on its pseudo-terminal, its memory pointer behind 300 bytes of data.
  void StartRecorderHolding300Bytes(const test::RecorderSetup& r) {
    std::vector<uint8_t> ram(gTypeTable[r.type].MaxRam + 1, 0);
    const int64_t address = 300 + 1 + gTypeTable[r.type].MaxInd;
    ram[49] = uint8_t(address >> 8);
    ram[50] = uint8_t(address & 0xFF);
    StartRecorder(r, test::RidFor(r), {ram.begin() + 1, ram.end()});
    FillRecorderMemory(r, Pattern(300));
  }
  void TearDown() override {
    viewer.reset();
    SetGroupsProgramDir({});
    TearDownWindow();
    gMeasurementDefinition = TMeasurementDefinition{};
  }
  std::string StartedRadioSummary(bool minutesInterval);
  TLoggerGroup& OpenGroup() {
    TLoggerGroup& group = TLoggerGroup::CreateActive(
        "Fjord", "", {viewer->Listener(), IniGroupListener(), FileGroupListener()}, atVelmora);
    SettleWindows();
    return group;
  }
  QTreeWidgetItem* Member(int index) const { return viewer->TreeView1()->topLevelItem(3)->child(index); }

  std::unique_ptr<TGroupViewerForm> viewer;
};

std::string FileText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST_F(GroupMainWindowTest, StartFromTheRecorderMenuAddsTheSequenceToTheOpenGroup) {
  const test::RecorderSetup r{.type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 2};
  StartRecorder(r, test::RidFor(r), test::RamFor(r));
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected);
  gMeasurementDefinition.SetStartDateTime(window->startOptions.now() + 10.0 / 1440);
  TLoggerGroup& group = OpenGroup();

  User user;
  window->action(MenuId::RecorderStart)->trigger();
  SettleWindows();
  ASSERT_EQ(user.aliases, 1);
  ASSERT_EQ(group.LoggerCount(), 1);
  const rLogger& m = group.GetLogger(0);
  EXPECT_EQ(m.FSequence, GroupSequence(ProgramSession().gNewSequenceNumber));
  EXPECT_EQ(m.FSerial, 1234);
  EXPECT_GT(m.FStarted, 0);
  EXPECT_EQ(m.MddString(), "OK");

  ASSERT_NE(Member(0), nullptr);
  EXPECT_EQ(Member(0)->text(0), "Buoy 3");
  EXPECT_TRUE(Member(0)->child(3)->text(0).startsWith("Started: 20"));
  EXPECT_EQ(Member(0)->child(7)->text(0), "MDD: OK");
  const platform::IniFile ini(CurrentLogger().RecIniFileName());
  EXPECT_EQ(ini.ReadString("Sequence" + std::to_string(m.FSequence), "Group", ""), "Fjord");
  auto stored = TLoggerGroup::LoadFromFile(group.GetPath(), {});
  EXPECT_EQ(stored->GetLogger(0).FStarted, m.FStarted);
}

// Radio recorders of one group share its start, radio interval and time shift: the first
// start through the menu sets them and gives its member a slot; a later recorder whose
// definition starts a minute later is refused and its settings are not written.
TEST_F(GroupMainWindowTest, ARadioRecorderWhoseStartDiffersFromItsGroupIsNotStarted) {
  const auto connect = [this](uint16_t serial) {
    const test::RecorderSetup r{.type = QBXWiskRFNr, .firmware = 20, .serial = serial, .pssm = 2};
    StartRecorder(r, test::RidFor(r), test::RamFor(r));
    window->action(MenuId::RecorderConnect)->trigger();
    ASSERT_TRUE(ProgramSession().gConnected) << Said();
  };
  TLoggerGroup& group = OpenGroup();
  const TDateTime start = EncodeDateTime({2026, 12, 14}, {10, 40, 0, 0});
  connect(1234);
  gMeasurementDefinition.SetStartDateTime(start);
  gMeasurementDefinition.NmsRfPeriod = 5;
  gMeasurementDefinition.NmsRfTimeShift = true;
  {
    User user;
    window->action(MenuId::RecorderStart)->trigger();
    SettleWindows();
  }
  ASSERT_FALSE(ProgramSession().gConnected) << "the first recorder is started: " << Said();
  EXPECT_TRUE(group.FG_RFgroupON);
  EXPECT_NEAR(group.FG_StartTime, start, 1e-9);
  EXPECT_EQ(group.FG_RFinterval, 5);
  EXPECT_TRUE(group.FG_MscrON);
  ASSERT_EQ(group.LoggerCount(), 1);
  // Serial 1234 in a 5-minute interval: shifted by 1234 mod 5 = 4 minutes, slot 4 sends at second 20.
  const rLogger& first = group.GetLogger(0);
  EXPECT_EQ(first.F_Mshift, 4);
  EXPECT_NEAR(first.F_StartTime, start + 4.0 / 1440, 1e-9);
  EXPECT_EQ(first.F_Sshift, 20);
  EXPECT_EQ(recorder->Registers()[60 - 1], 20) << "register 60 of the recorder";

  connect(1237);
  gMeasurementDefinition.SetStartDateTime(start + 1.0 / 1440);
  const auto registersBefore = recorder->Registers();
  const std::size_t before = boxes->Presented().size();
  {
    User user;
    user.closeStoppedStart = true;
    window->action(MenuId::RecorderStart)->trigger();
    SettleWindows();
  }
  const auto shown = boxes->Presented();
  const bool refused = std::any_of(shown.begin() + std::ptrdiff_t(before), shown.end(), [](const auto& box) {
    return box.caption == "Group mismatch" &&
           box.text == "Group definition does not match the NMS settings\rPlease correct the NMS settings and\r"
                       "retry the \"Recorder\\Start new measurement sequence\" operation";
  });
  EXPECT_TRUE(refused) << Said();
  EXPECT_EQ(recorder->Registers(), registersBefore) << "no settings were written";
  EXPECT_NEAR(group.FG_StartTime, start, 1e-9) << "the group keeps its start";
  ASSERT_EQ(group.LoggerCount(), 2);
  EXPECT_EQ(group.GetLogger(1).F_StartTime, 0);
}

// The setup summary of a radio recorder (serial 1234, a 5-minute interval) started in its group,
// with the minutes interval on or off, without the carriage returns.
std::string GroupMainWindowTest::StartedRadioSummary(bool minutesInterval) {
  const test::RecorderSetup r{.type = QBXWiskRFNr, .firmware = 20, .serial = 1234, .pssm = 2};
  StartRecorder(r, test::RidFor(r), test::RamFor(r));
  window->action(MenuId::RecorderConnect)->trigger();
  EXPECT_TRUE(ProgramSession().gConnected) << Said();
  OpenGroup();
  gMeasurementDefinition.SetStartDateTime(EncodeDateTime({2026, 12, 14}, {10, 40, 0, 0}));
  gMeasurementDefinition.NmsRfPeriod = 5;
  gMeasurementDefinition.NmsRfTimeShift = minutesInterval;
  {
    User user;
    window->action(MenuId::RecorderStart)->trigger();
    SettleWindows();
  }
  EXPECT_FALSE(ProgramSession().gConnected) << "started: " << Said();
  std::ifstream in(ProgramSession().gRecorderFileBase + ".RDT", std::ios::binary);
  std::string summary((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  summary.erase(std::remove(summary.begin(), summary.end(), '\r'), summary.end());
  return summary;
}

// The summary names the group and the member's radio settings: shifted 4 minutes, slot 4 sends
// at second 20.
TEST_F(GroupMainWindowTest, TheSummaryOfARadioRecorderNamesItsGroup) {
  const std::string summary = StartedRadioSummary(true);
  EXPECT_NE(summary.find("\tIn Group : Fjord\n\t   Member: 1\tAlias: Buoy 3\n\tRF interval (min): 5\n"
                         "\tMinutes int. ON: True\n\tMinutes shift: 4\n\tSeconds shift: 20\n"),
            std::string::npos)
      << summary;
}

// Without the minutes interval the member still sends at its second (slot 1234 mod 30 = 4:
// second 20); only the minutes shift is left out.
TEST_F(GroupMainWindowTest, TheSummaryTellsTheSecondsShiftWithoutTheMinutesInterval) {
  const std::string summary = StartedRadioSummary(false);
  EXPECT_NE(summary.find("\tRF interval (min): 5\n\tMinutes int. ON: False\n\tSeconds shift: 20\n"),
            std::string::npos)
      << summary;
}

// The window's part of a start can raise: the summary names the group the recorder INI gives
// for the sequence, here another group the member was added to later, whose file has been
// damaged since. The start ends with the error in its log, which stays open for the user;
// the worker does not wait for the window, nor the window for the worker.
TEST_F(GroupMainWindowTest, ADamagedGroupFileNamedForTheSequenceEndsTheStartWithItsError) {
  const test::RecorderSetup r{.type = QBXWiskRFNr, .firmware = 20, .serial = 1234, .pssm = 2};
  StartRecorder(r, test::RidFor(r), test::RamFor(r));
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected) << Said();
  const uint8_t sequence = GroupSequence(window->mainForm()->LastUplMeasNr + 1).value();
  const TGroupListeners listeners{IniGroupListener(), FileGroupListener()};
  const auto memberOf = [&](const char* name) {
    TLoggerGroup& group = TLoggerGroup::CreateActive(name, "", listeners, atVelmora);
    group.AddLogger("Buoy 3", "", 0, sequence, r.serial, r.type);
    const fs::path file = group.GetPath();
    CloseActiveGroup();
    return file;
  };
  const fs::path fjord = memberOf("Fjord");
  const fs::path damaged = memberOf("Harbour");
  fs::resize_file(damaged, 6);
  TLoggerGroup::OpenFromFile(fjord, listeners);
  gMeasurementDefinition.SetStartDateTime(EncodeDateTime({2026, 12, 14}, {10, 40, 0, 0}));
  gMeasurementDefinition.NmsRfPeriod = 5;
  {
    User user;
    user.closeStoppedStart = true;
    window->action(MenuId::RecorderStart)->trigger();
    SettleWindows();
  }
  const QStringList& lines = window->startLines();
  EXPECT_TRUE(lines.contains(QString::fromLatin1(kCorruptGroupFile))) << lines.join('\n').toStdString() << Said();
  EXPECT_FALSE(window->linkSession()->Form2.gShowComErrors) << "the start has ended";
}

// A telemetry transmitter started through the menu while a group is open tells its receiver
// how many recorders the group holds (register 60): the two members there and itself.
TEST_F(GroupMainWindowTest, ATransmitterStartedInAGroupIsToldHowManyRecordersItHolds) {
  TLoggerGroup& group = OpenGroup();
  group.AddLogger("Buoy 1", "", 0, 7, 1001, QBXVessaNr);
  group.AddLogger("Buoy 2", "", 0, 8, 1002, QBXVessaNr);
  const test::RecorderSetup r{
      .type = KrestTxNr, .firmware = sim::SimModelFor(KrestTxNr).firmware, .serial = 1234, .pssm = 2};
  StartRecorder(r, test::RidFor(r), test::RamFor(r));
  window->askRetrieveQuestion = [] { return RememberAnswer{false, false}; };
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected) << Said();
  gMeasurementDefinition.SetStartDateTime(window->startOptions.now() + 10.0 / 1440);
  {
    User user;
    window->action(MenuId::RecorderStart)->trigger();
    SettleWindows();
  }
  ASSERT_TRUE(window->startLines().contains("Initiating new meas. seq...\tOK"))
      << window->startLines().join('\n').toStdString() << Said();
  ASSERT_EQ(group.LoggerCount(), 3);
  EXPECT_EQ(recorder->Registers()[60 - 1], 3) << "register 60 of the transmitter";
}

TEST_F(GroupMainWindowTest, RetrievalHandsTheMemberItsFilesOnTheWorkerThread) {
  const test::RecorderSetup r{.type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 0, .calibrated = true};
  StartRecorderHolding300Bytes(r);
  window->mainForm()->typeIni.gAutoDataRetrieve = 1;
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected);
  TLoggerGroup& group = OpenGroup();
  group.AddLogger("Buoy 5", "", 0, GroupSequence(r.sequence).value(), r.serial, r.type);
  SettleWindows();
  EXPECT_EQ(Member(0)->child(4)->text(0), "Retrieved: N/A");

  ASSERT_TRUE(window->DoRetrieveAndConvert(false));
  SettleWindows();
  const rLogger& m = group.GetLogger(0);
  EXPECT_GT(m.FRetrieved, 0);
  EXPECT_TRUE(fs::exists(m.MemberFile(".DAB")));
  EXPECT_TRUE(fs::exists(m.MemberFile(".DAT")));
  EXPECT_TRUE(Member(0)->child(4)->text(0).startsWith("Retrieved: 20"));
  EXPECT_EQ(Member(0)->child(5)->text(0), "DAB: OK");
  EXPECT_EQ(Member(0)->child(6)->text(0), "DAT: OK");
}

// Radio recorder 1234 is member 1 ("Buoy 5") of group Fjord for its sequence 5. Its
// information report made at the connection, and the retrieval report of the sequence, name
// the group with the member's radio settings (none set yet: interval 0, shifts 0).
TEST_F(GroupMainWindowTest, TheReportsOfARadioRecorderNameItsGroup) {
  const test::RecorderSetup r{.type = QBXWiskRFNr, .firmware = 20, .serial = 1234, .pssm = 0};
  TLoggerGroup& group = OpenGroup();
  group.AddLogger("Buoy 5", "", 0, GroupSequence(r.sequence).value(), r.serial, r.type);
  SettleWindows();
  StartRecorderHolding300Bytes(r);
  window->mainForm()->typeIni.gAutoDataRetrieve = 1;
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected) << Said();
  const std::string block =
      "\r\n\tIn Group : Fjord\r\n\t   Member: 1\tAlias: Buoy 5\r\n\tRF interval (min): 0\r\n"
      "\tMinutes int. ON: False\r\n\tSeconds shift: 0\r\n";
  const std::string rit = FileText(ProgramSession().gRecorderFileBase + ".RIT");
  EXPECT_NE(rit.find(block), std::string::npos) << rit;
  ASSERT_TRUE(window->DoRetrieveAndConvert(false));
  SettleWindows();
  const std::string mit = FileText(ProgramSession().gSequenceFileBase + ".MIT");
  EXPECT_NE(mit.find(block), std::string::npos) << mit;
}

// The group keeps sequence numbers in a byte, so a recorder's sequence 261 is not its member
// of sequence 5. The files kept for sequence 5 stay as they are through the start and the
// retrieval of sequence 261; the user is told why the group does not follow.
const char* const kSequence261Refused =
    "Group: Range check error: sequence 261 is above 255, the highest sequence number a group keeps";

// The member of sequence 5 of recorder `r` with files of its own in the open group.
void KeepSequenceFive(TLoggerGroup& group, const test::RecorderSetup& r) {
  group.AddLogger("Buoy 5", "", 0, 5, r.serial, r.type);
  fs::create_directories(group.GetDirectory());
  for (const char* extension : {".MDD", ".DAB", ".DAT"})
    std::ofstream(group.GetLogger(0).MemberFile(extension)) << "sequence 5";
}

void ExpectSequenceFiveKept(const TLoggerGroup& group) {
  ASSERT_EQ(group.LoggerCount(), 1);
  const rLogger& five = group.GetLogger(0);
  for (const char* extension : {".MDD", ".DAB", ".DAT"})
    EXPECT_EQ(FileText(five.MemberFile(extension)), "sequence 5") << extension;
  EXPECT_EQ(five.FStarted, 0);
  EXPECT_EQ(five.FRetrieved, 0);
}

TEST_F(GroupMainWindowTest, TheStartOfSequence261KeepsTheFilesOfSequence5) {
  const test::RecorderSetup r{.type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 2, .sequence = 260};
  StartRecorder(r, test::RidFor(r), test::RamFor(r));
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected) << Said();
  gMeasurementDefinition.SetStartDateTime(window->startOptions.now() + 10.0 / 1440);
  TLoggerGroup& group = OpenGroup();
  KeepSequenceFive(group, r);

  User user;
  window->action(MenuId::RecorderStart)->trigger();
  SettleWindows();
  ASSERT_TRUE(window->startLines().contains("Initiating new meas. seq...\tOK"))
      << window->startLines().join('\n').toStdString() << Said();
  ASSERT_EQ(ProgramSession().gNewSequenceNumber, 261);
  EXPECT_EQ(user.aliases, 0) << "no member is proposed for it";
  ExpectSequenceFiveKept(group);
  EXPECT_NE(Said().find(kSequence261Refused), std::string::npos) << Said();
}

TEST_F(GroupMainWindowTest, TheRetrievalOfSequence261KeepsTheFilesOfSequence5) {
  const test::RecorderSetup r{
      .type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 0, .sequence = 261, .calibrated = true};
  StartRecorderHolding300Bytes(r);
  window->mainForm()->typeIni.gAutoDataRetrieve = 1;
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected) << Said();
  TLoggerGroup& group = OpenGroup();
  KeepSequenceFive(group, r);
  SettleWindows();

  ASSERT_TRUE(window->DoRetrieveAndConvert(false));
  SettleWindows();
  ExpectSequenceFiveKept(group);
  EXPECT_EQ(Member(0)->child(4)->text(0), "Retrieved: N/A");
  // The retrieval and its conversion each tell it; nothing asks to replace the .DAT.
  int told = 0;
  for (const auto& box : boxes->Presented()) {
    EXPECT_NE(box.caption, "Override previous DAT file?");
    told += box.caption + ": " + box.text == kSequence261Refused;
  }
  EXPECT_EQ(told, 2) << Said();
}

// Settings > TSD and Settings > ROC make both files at File > Reconvert Data; the recorder's
// group folder gets them beside the member's data file.
TEST_F(GroupMainWindowTest, AReconversionHandsTheMemberItsTimeSynchronousAndRateOfChangeFiles) {
  const test::RecorderSetup r{.type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 0, .calibrated = true};
  StartRecorderHolding300Bytes(r);
  window->mainForm()->typeIni.gAutoDataRetrieve = 1;
  window->mainForm()->typeIni.gAfterDRView = false;
  window->mainForm()->typeIni.gAfterReconViewDAT = false;
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected);
  TLoggerGroup& group = OpenGroup();
  group.AddLogger("Buoy 5", "", 0, GroupSequence(r.sequence).value(), r.serial, r.type);
  SettleWindows();
  ASSERT_TRUE(window->DoRetrieveAndConvert(false));

  test::WhenShown<TTSDForm>([](TTSDForm& form) {
    form.MTSD->setChecked(true);
    form.SIRbt->Item(3)->click();  // "  1 Minute"
    form.OKBtn->click();
  });
  window->action(MenuId::SettingsTsd)->trigger();
  test::WhenShown<TROCForm>([](TROCForm& form) {
    form.MROC->setChecked(true);
    form.OKBtn->click();
  });
  window->action(MenuId::SettingsRoc)->trigger();
  window->action(MenuId::FileReconvertCurrent)->trigger();
  SettleWindows();

  const rLogger& m = group.GetLogger(0);
  const fs::path data(window->mainForm()->DataFileName);
  for (const char* extension : {".TSD", ".ROC"}) {
    SCOPED_TRACE(extension);
    const fs::path made = fs::path(data).replace_extension(extension);
    ASSERT_TRUE(fs::exists(made));
    ASSERT_TRUE(fs::exists(m.MemberFile(extension)));
    EXPECT_EQ(FileText(m.MemberFile(extension)), FileText(made));
  }
}

}  // namespace
}  // namespace velmora
