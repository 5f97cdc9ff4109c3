// Retrieving from the Recorder menu against the simulated recorder, offscreen:
// the questions, the retrieval window, the result pages and the chart.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTimer>

#include <atomic>
#include <fstream>
#include <memory>
#include <string>
#include <functional>

#include "posted_events.h"
#include "conversion/conversion_job.h"
#include "core/current_logger.h"
#include "core/global_variables.h"
#include "core/measurement_definition.h"
#include "core/message_box.h"
#include "core/startup.h"
#include "data/ui/data_chart_frame.h"
#include "data/ui/data_table_model.h"
#include "data/ui/tabular_forms.h"
#include "data/ui/wait_window.h"
#include "core/channel_statistics.h"
#include "link/connect_fixture.h"
#include "link/link_session.h"
#include "link/packet_layout.h"
#include "link/raw_data_file.h"
#include "link/retrieval_inputs.h"
#include "link/ui/progress_lines.h"
#include "link/ui/retrieval_form.h"
#include "link/ui/total_flash_erase_form.h"
#include "platform/ini_file.h"
#include "platform/settings_store.h"
#include "shell/ui/dat_format_form.h"
#include "modal_answer.h"
#include "qt_app.h"
#include "shell/link_port.h"
#include "core/recorder_rules.h"
#include "shell/production_log.h"
#include "shell/ui/retrieve_options_form.h"
#include "file_lines.h"
#include "main_window_fixture.h"
#include "shell/program_retrieval_shell.h"
#include "shell/ui/main_window.h"
#include "sim/sim_models.h"
#include "sim/sim_recorder.h"
#include "temp_dir.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> Pattern(std::size_t n) {
  std::vector<uint8_t> m(n);
  for (std::size_t i = 0; i < n; ++i) m[i] = uint8_t((i * 7 + 3) & 0xFF);
  return m;
}

// Follows the retrieval window while it is up: its lines and statistics as
// they stand when the worker's result closes it; optionally presses Cancel
// once the simulated recorder waits at `cancelAt`, then lets the recorder go on.
class RetrievalWindowWatch {
 public:
  // `escape`: the user cancels with the Escape key instead of the Cancel button.
  explicit RetrievalWindowWatch(sim::SimHold* cancelAt = nullptr, bool escape = false)
      : cancelAt_(cancelAt), escape_(escape) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start(1);
  }
  QStringList lines;
  std::map<RetrievalProgress::Field, QString> fields;
  bool seen = false, cancelled = false;

 private:
  void Poll() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* form = qobject_cast<TRDform*>(w);
      if (!form || !form->isVisible()) continue;
      if (!seen) {
        seen = true;
        QObject::connect(form, &QDialog::finished, [this, form] { Snapshot(*form); });
      }
      if (cancelAt_ && !cancelled && cancelAt_->Holding()) {
        cancelled = true;
        if (escape_) {
          QWidget* target = form->focusWidget() ? form->focusWidget() : form;
          QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
          QCoreApplication::sendEvent(target, &press);
        } else {
          form->RDCancelBtn->click();
        }
        cancelAt_->Release();
      }
      Snapshot(*form);
    }
  }
  void Snapshot(const TRDform& form) {
    lines = form.Lines();
    using F = RetrievalProgress::Field;
    for (F f : {F::TByte, F::RByte, F::TPacks, F::RPacks, F::Resent, F::Errors}) fields[f] = form.FieldLabel(f)->text();
  }
  QTimer timer_;
  sim::SimHold* cancelAt_;
  bool escape_;
};

class MainWindowRetrieveTest : public ::testing::Test, protected test::ConnectingMainWindow {
 protected:
  void SetUp() override {
    SetUpWindow(Asked::Text);
    window->retrievalOptions.now = [] { return EncodeDateTime({2026, 12, 14}, {10, 45, 0, 0}); };
    window->prepareRetrieval = [this](ProgramRetrievalShell&) { ++retrievals; };
  }
  void TearDown() override { TearDownWindow(); }

  // The simulated recorder holding `memory`, its RAM saying so, named as the port in the type INI.
  void StartRecorder(const test::RecorderSetup& r, std::vector<uint8_t> memory) {
    ConnectingMainWindow::StartRecorder(r, test::RidFor(r), RamWithUsedBytes(r.type, int64_t(memory.size())));
    FillRecorderMemory(r, std::move(memory));
  }

  static std::vector<uint8_t> RamWithUsedBytes(TLoggerType type, int64_t bytes) {
    std::vector<uint8_t> ram(gTypeTable[type].MaxRam + 1, 0);
    const int64_t address = bytes + 1 + gTypeTable[type].MaxInd;  // bank 0 counts from the end of the registers
    ram[49] = uint8_t(address >> 8);
    ram[50] = uint8_t(address & 0xFF);
    return {ram.begin() + 1, ram.end()};
  }

  void Connect() {
    window->mainForm()->typeIni.gAutoDataRetrieve = 1;  // no retrieval at once
    window->action(MenuId::RecorderConnect)->trigger();
    ASSERT_TRUE(ProgramSession().gConnected) << (asked.empty() ? std::string() : asked.back());
    recorder->ClearLog();
    asked.clear();
  }

  fs::path SequenceFile(const char* extension) const {
    return fs::path(window->mainForm()->DataFileName).replace_extension(extension);
  }

  int retrievals = 0;
};

constexpr test::RecorderSetup kVessa{.type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 0, .calibrated = true};

// The retrieval report's numbers take the data-file decimal comma the user chose, as the
// connection's report does: the battery at initiation is the connection's estimate, shown
// alike in both.
TEST_F(MainWindowRetrieveTest, TheRetrievalReportUsesTheDataFileDecimalCommaAsTheConnectionsDoes) {
  test::WhenShown<TDatDefForm>([](TDatDefForm& form) {
    form.KRbtn->click();
    form.OKBtn->click();
  });
  window->action(MenuId::SettingsDataFileFormat)->trigger();
  StartRecorder(kVessa, Pattern(300));
  Connect();
  window->action(MenuId::RecorderRetrieve)->trigger();
  ASSERT_TRUE(ProgramSession().gDataRetrieved) << (asked.empty() ? std::string() : asked.back());

  const auto batteryLine = [](const fs::path& report) {
    for (const std::string& line : test::FileLines(report))
      if (line.starts_with("\t       At initiation time (%) : ")) return line;
    return std::string();
  };
  const std::string retrieval = batteryLine(SequenceFile(".MIT"));
  ASSERT_FALSE(retrieval.empty());
  EXPECT_NE(retrieval.find(','), std::string::npos) << retrieval;
  EXPECT_EQ(retrieval.find('.'), std::string::npos) << retrieval;
  EXPECT_EQ(retrieval, batteryLine(fs::path(window->mainForm()->RecorderFileName).replace_extension(".RIT")));
}

TEST_F(MainWindowRetrieveTest, RetrieveShowsTheWindowThePagesAndTheChart) {
  StartRecorder(kVessa, Pattern(300));
  Connect();
  RetrievalWindowWatch watch;
  window->action(MenuId::RecorderRetrieve)->trigger();

  EXPECT_TRUE(asked.empty()) << "data waiting: no question";
  ASSERT_TRUE(watch.seen) << "the retrieval window was shown";
  EXPECT_EQ(watch.lines,
            (QStringList{"Retrieving recorder ID..\tOK", "Testing ID..\t\tOK", "Retrieving data..\t\tOK",
                         "Making the 1. MIT file..\tOK", "Converting the data..\tOK", "Making the MIT file..\tOK",
                         "Making the CIT file..\tOK", "Updating settings to recorder  \tOK"}));
  EXPECT_EQ(watch.fields[RetrievalProgress::Field::TByte], "300");
  EXPECT_EQ(watch.fields[RetrievalProgress::Field::RByte], "300");
  EXPECT_TRUE(ProgramSession().gDataRetrieved);

  // The converted data file, the reports as pages and the data in a chart.
  EXPECT_TRUE(fs::exists(SequenceFile(".DAT")));
  const std::string name = CurrentLogger().RecorderName;
  TTabularForm* pages = gTextFormList().Find(name);
  ASSERT_NE(pages, nullptr);
  const auto& files = pages->FilePaths();
  ASSERT_GE(files.size(), 4u);
  EXPECT_EQ(fs::path(files[files.size() - 2]).extension(), ".MIT");
  EXPECT_EQ(fs::path(files.back()).extension(), ".CIT");
  std::ifstream cit(SequenceFile(".CIT"), std::ios::binary);
  const std::string report{std::istreambuf_iterator<char>(cit), std::istreambuf_iterator<char>()};
  EXPECT_NE(report.find(CurrentLogger().RecorderName), std::string::npos) << report.substr(0, 400);
  EXPECT_NE(gGraphFormList().Find(name), nullptr) << "the data opens after a retrieval";
  EXPECT_EQ(window->mainForm()->recorderIni.RecentMeasurements.front(), window->mainForm()->DataFileName);
  EXPECT_EQ(window->session().gReconStartDate, EncodeDate(2026, 12, 12))
      << "the start of the sequence: initiation without delay";
  EXPECT_NEAR(window->session().gReconStartTime, EncodeTime(8, 30, 0, 0), 1e-9);
  const platform::IniFile ini(CurrentLogger().RecIniFileName());
  EXPECT_EQ(ini.ReadInteger("Measurments", "StatW_max", -1), 17000)
      << "the axis statistics are written for every model";

  // The recorder heard that its data is safe: status 2 in the settings header.
  const auto writes = recorder->DataWrites(1);
  ASSERT_EQ(writes.size(), 1u);
  ASSERT_GT(writes[0].data.size(), 45u - 16u);
  EXPECT_EQ(writes[0].data[45 - 16], 2);

  // Again: the question in the Part's words, and Cancel leaves everything as it is.
  answer = IDCANCEL;
  const int before = retrievals;
  EXPECT_FALSE(window->DoRetrieveAndConvert(true));
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].substr(0, asked[0].find("user settings")),
            "Data is already retrieved\rDo you want to retrieve data according to\r");
  EXPECT_NE(asked[0].find("Note that previous data-file will be renamed/numbered and saved"), std::string::npos);
  EXPECT_EQ(retrievals, before);
}

// Each time the wait window comes up: its caption and its bar's maximum.
class WaitWindowShows : public QObject {
 public:
  WaitWindowShows() { MF().installEventFilter(this); }
  ~WaitWindowShows() override { MF().removeEventFilter(this); }
  std::vector<std::pair<std::string, int>> shown;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &MF() && event->type() == QEvent::Show)
      shown.emplace_back(MF().ConMes->text().toStdString(), MF().ProgressBar1->maximum());
    return false;
  }
};

// The conversion after a retrieval counts its measurements on the wait window's bar up to the
// measurements retrieved (300 bytes at 3 bytes each), not up to what the bar counted to for a data
// file shown before (4, the number of the first full row among its last 200 bytes).
TEST_F(MainWindowRetrieveTest, TheConversionsWaitBarRunsUpToTheMeasurementsRetrieved) {
  StartRecorder(kVessa, Pattern(300));
  Connect();
  const fs::path shownBefore = dir.path() / "M130.DAT";
  fs::copy_file(std::string(VELMORA_TEST_DATA) + "/conversion/model2_pu/M130.DAT", shownBefore);
  window->chooseOpenFiles = [&](const QString&, const QString&, const QString&) {
    return QStringList{QString::fromStdString(shownBefore.string())};
  };
  WaitWindowShows waits;
  window->action(MenuId::FileImport)->trigger();
  ASSERT_EQ(waits.shown.size(), 1u);
  EXPECT_EQ(waits.shown[0], std::make_pair(std::string("Moving data to graph"), 4));

  window->action(MenuId::RecorderRetrieve)->trigger();
  ASSERT_TRUE(ProgramSession().gDataRetrieved);
  ASSERT_GE(waits.shown.size(), 2u);
  EXPECT_EQ(waits.shown[1], std::make_pair(std::string("Converting data(DAD->DAT)"), 100));
}

TEST_F(MainWindowRetrieveTest, AConversionReportThatCannotBeWrittenIsShownAsAFault) {
  StartRecorder(kVessa, Pattern(90));
  Connect();
  fs::create_directories(SequenceFile(".CIT"));  // in the report's way
  RetrievalWindowWatch watch;
  EXPECT_TRUE(window->DoRetrieveAndConvert(false));
  ASSERT_GE(watch.lines.size(), 7);
  EXPECT_EQ(watch.lines[6], "Making the CIT file..\tFault");
  EXPECT_EQ(gTextFormList().Find(CurrentLogger().RecorderName)->PageCount(), 2) << "no pages without the flag";
}

// A connection or retrieval that ends in an error (an INI file it cannot write) ends with the
// error box, and the live items of the Recorder menu are offered again afterwards.
TEST_F(MainWindowRetrieveTest, AStepEndingInAnErrorGivesTheLiveItemsBack) {
  const auto liveItemShown = [this] {
    emit window->menu(MenuId::Recorder)->aboutToShow();  // the user opens the Recorder menu
    return window->action(MenuId::RecorderOnline)->isVisible();
  };
  struct Case {
    const char* step;
    bool connectFirst;
    MenuId item;
    std::function<fs::path()> file;  // the INI the step writes
  };
  const Case cases[] = {
      {"Connect, its type INI in the way", false, MenuId::RecorderConnect,
       [this] { return fs::path(window->mainForm()->TypeIniFileName); }},
      {"Retrieve, the recorder INI in the way", true, MenuId::RecorderRetrieve,
       [] { return fs::path(CurrentLogger().RecIniFileName()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    TearDown();
    SetUp();
    StartRecorder(kVessa, Pattern(90));
    window->mainForm()->typeIni.gAutoDataRetrieve = 1;  // no retrieval at once
    if (c.connectFirst) {
      Connect();
      ASSERT_TRUE(liveItemShown());
    }
    const fs::path file = c.file();
    fs::remove(file);
    fs::create_directories(file);  // in the INI's way
    window->action(c.item)->trigger();
    fs::remove(file);  // the window writes it again when it closes
    ASSERT_FALSE(asked.empty()) << "the error is shown";
    EXPECT_NE(asked.back().find("Is a directory"), std::string::npos) << asked.back();
    EXPECT_TRUE(ProgramSession().gConnected);
    EXPECT_TRUE(liveItemShown()) << asked.back();
  }
}

// The headless boxes, noting whether the link reports serial errors when the box `caption`
// is shown.
class SerialErrorsAtBox : public HeadlessMessageBox {
 public:
  SerialErrorsAtBox(const LinkSession& link, std::string caption) : link_(link), caption_(std::move(caption)) {}
  std::atomic<int> reported{-1};

 protected:
  int Present(const MessageBoxRequest& request) override {
    if (request.caption == caption_) reported = link_.Form2.gShowComErrors.load() ? 1 : 0;
    return HeadlessMessageBox::Present(request);
  }

 private:
  const LinkSession& link_;
  std::string caption_;
};

// Connect, Retrieve and the production test run (F9) have the link report serial errors (an
// overrun, an input overflow) while they talk to the recorder, and no longer once they ended.
TEST_F(MainWindowRetrieveTest, SerialErrorsAreReportedWhileConnectRetrieveAndTheTestRunRun) {
  StartRecorder(kVessa, Pattern(300));
  std::vector<bool> reported;
  window->mainForm()->typeIni.gAutoDataRetrieve = 0;  // the data is retrieved as the connection ends
  window->onRetrieveAfterConnect = [&] { reported.push_back(link.Form2.gShowComErrors.load()); };
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected);
  EXPECT_FALSE(link.Form2.gShowComErrors.load()) << "after Connect";

  window->onRetrieveAfterConnect = nullptr;
  window->prepareRetrieval = [&](ProgramRetrievalShell&) { reported.push_back(link.Form2.gShowComErrors.load()); };
  window->action(MenuId::RecorderRetrieve)->trigger();
  EXPECT_TRUE(ProgramSession().gDataRetrieved);
  EXPECT_FALSE(link.Form2.gShowComErrors.load()) << "after Retrieve";
  EXPECT_EQ(reported, (std::vector<bool>{true, true})) << "in Connect, in Retrieve";

  ProgramSession().gProductionMode = true;
  const auto sleepBox = std::make_shared<SerialErrorsAtBox>(link, "Sleep mode activation");
  SetMessageBoxService(sleepBox);
  window->action(MenuId::TestRun)->trigger();
  SetMessageBoxService(boxes);
  EXPECT_FALSE(ProgramSession().gConnected) << "the test run put the recorder to sleep";
  EXPECT_EQ(sleepBox->reported.load(), 1) << "in the test run's sleep";
  EXPECT_FALSE(link.Form2.gShowComErrors.load()) << "after the test run";
}

TEST_F(MainWindowRetrieveTest, CancelInMidTransferLeavesTheRecorderNotRetrieved) {
  // The Cancel button and the Escape key cancel alike: the same lines and the same boxes.
  std::vector<std::vector<std::string>> boxesShown;
  for (bool escape : {false, true}) {
    SCOPED_TRACE(escape ? "Escape" : "Cancel");
    TearDown();
    SetUp();
    StartRecorder(kVessa, Pattern(3000));
    Connect();
    // The recorder holds packet 3 until Cancel is pressed: the program is waiting for it.
    recorder->hold.AfterPacket(2);
    const std::size_t before = boxes->Presented().size();
    RetrievalWindowWatch watch(&recorder->hold, escape);
    window->action(MenuId::RecorderRetrieve)->trigger();
    ASSERT_TRUE(watch.cancelled);
    ASSERT_GE(watch.lines.size(), 3);
    EXPECT_EQ(watch.lines[2], "Retrieving data..\t\tStopped by user");
    EXPECT_EQ(watch.fields[RetrievalProgress::Field::RByte], "448") << "packets 1 and 2 (192 and 256 bytes) only";
    EXPECT_FALSE(ProgramSession().gDataRetrieved);
    EXPECT_FALSE(ProgramSession().gNoDataPending);
    EXPECT_TRUE(recorder->DataWrites().empty()) << "the recorder keeps its status";
    EXPECT_TRUE(ProgramSession().gConnected);
    std::vector<std::string> shown;
    const auto presented = boxes->Presented();
    for (std::size_t i = before; i < presented.size(); ++i) shown.push_back(presented[i].caption);
    for (const std::string& a : asked) shown.push_back(a);
    boxesShown.push_back(shown);

    // Disconnect now warns of data not retrieved.
    answer = IDCANCEL;
    window->action(MenuId::RecorderDisconnect)->trigger();
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back(), "The data in the recorder has not been retrieved\rWant to continue anyway?");
  }
  ASSERT_EQ(boxesShown.size(), 2u);
  EXPECT_EQ(boxesShown[1], boxesShown[0]) << ::testing::PrintToString(boxesShown);
}

// The oldest Tarvik Zell streams its memory without packets, checks or a way back: when it
// falls silent inside a chunk, the bytes that chunk took are kept with the ones before and
// converted. 600 of its 1200 bytes come: two chunks of 257 bytes, then 86 of the third.
TEST_F(MainWindowRetrieveTest, AnOldTarvikZellFallingSilentInItsDumpKeepsEveryByteThatCame) {
  const test::RecorderSetup r{.type = TarvikZellNr, .firmware = 7, .serial = 549, .pssm = 0};
  const std::vector<uint8_t> memory = Pattern(1200);
  StartRecorder(r, memory);
  recorder->SetMemory(memory, sim::SimPacketFormat::Dump()).SetFaults([](int64_t, int) {
    return sim::SimFault::ShortPacket;  // half the memory comes
  });
  Connect();
  ASSERT_TRUE(window->session().gType0OldSerial);
  window->action(MenuId::RecorderRetrieve)->trigger();
  EXPECT_EQ(ReadRawDataFile(SequenceFile(".DAD")), std::vector<uint8_t>(memory.begin(), memory.begin() + 600));
  EXPECT_NE(Said().find("Number of Data Retrieved: 600"), std::string::npos) << Said();
}

// Shown as a user sees it: the chart of the retrieved data opens within the main window,
// and a second retrieval of the recorder reads its reports and data again into the same pages.
TEST_F(MainWindowRetrieveTest, ASecondRetrievalReplacesThePagesAndTheChartOpensInsideTheWindow) {
  window->onUpdateCheck = [] {};
  window->show();  // as the program shows it: maximised on the screen
  ASSERT_TRUE(test::DeliverPostedEvents());
  StartRecorder(kVessa, Pattern(300));
  Connect();
  window->action(MenuId::RecorderRetrieve)->trigger();
  ASSERT_TRUE(ProgramSession().gDataRetrieved);
  const std::string name = CurrentLogger().RecorderName;
  TTabularForm* pages = gTextFormList().Find(name);
  ASSERT_NE(pages, nullptr);
  const std::vector<std::string> files = pages->FilePaths();
  ASSERT_GE(files.size(), 2u);
  TTabularForm* chart = gGraphFormList().Find(name);
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(chart->PageCount(), 1);
  QWidget* frame = chart->parentWidget();
  ASSERT_NE(frame, nullptr) << "the chart is a child of the main window";
  ASSERT_TRUE(test::DeliverPostedEvents());
  EXPECT_GE(chart->width(), chart->minimumSizeHint().width()) << "the chart is not cut off at the right";
  EXPECT_GE(chart->height(), chart->minimumSizeHint().height());
  // The table dates its rows as the data file does.
  auto* graph = dynamic_cast<TTabularGraphForm*>(chart);
  ASSERT_NE(graph, nullptr);
  std::ifstream dat(SequenceFile(".DAT"), std::ios::binary);
  std::string line;
  while (std::getline(dat, line) && line.find('#') != std::string::npos) {
  }
  const std::string firstRowDate = line.substr(line.find('\t') + 1, std::string("dd.mm.yyyy").size());
  EXPECT_TRUE(QRegularExpression("^\\d\\d\\.\\d\\d\\.\\d{4}$").match(QString::fromStdString(firstRowDate)).hasMatch())
      << "the data-file format's date: " << line;
  EXPECT_EQ(graph->Frame(0)->TableModel()->CellText(0, 2).left(10).toStdString(), firstRowDate);
  const QRect visible = window->mdiArea()->viewport()->rect();
  EXPECT_TRUE(visible.contains(frame->geometry()))
      << "chart at " << frame->x() << "," << frame->y() << " size " << frame->width() << "x" << frame->height()
      << " in " << visible.width() << "x" << visible.height();

  answer = IDOK;  // "Data is already retrieved": retrieve again
  window->action(MenuId::RecorderRetrieve)->trigger();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(gTextFormList().Find(name), pages);
  EXPECT_EQ(pages->FilePaths(), files) << "one .MIT and one .CIT page, read again";
  EXPECT_EQ(pages->PageCount(), int(files.size()));
  ASSERT_EQ(gGraphFormList().Find(name), chart);
  EXPECT_EQ(chart->PageCount(), 1) << "one chart for the recorder";
  EXPECT_TRUE(visible.contains(chart->parentWidget()->geometry()));
  EXPECT_GE(chart->width(), chart->minimumSizeHint().width());
}

// A key pressed while the conversion runs: every byte had arrived, so the retrieval is a
// complete one. Enter presses nothing; Escape (Cancel) comes too late to stop anything.
TEST_F(MainWindowRetrieveTest, AKeyDuringTheConversionNeitherCancelsNorCallsTheRetrievalCancelled) {
  const struct {
    const char* name;
    Qt::Key key;
  } keys[] = {{"Enter", Qt::Key_Return}, {"Escape", Qt::Key_Escape}};
  for (const auto& k : keys) {
    SCOPED_TRACE(k.name);
    TearDown();
    SetUp();
    StartRecorder(kVessa, Pattern(300));
    Connect();
    bool pressed = false, cancelDefault = true;
    // The conversion has begun: the user presses the key in the retrieval window.
    window->prepareRetrieval = [&](ProgramRetrievalShell& shell) {
      shell.prepareJob = [&](ConversionJob&) {
        QMetaObject::invokeMethod(
            qApp,
            [&] {
              for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* form = qobject_cast<TRDform*>(w);
                if (!form || !form->isVisible()) continue;
                cancelDefault = form->RDCancelBtn->isDefault();
                QWidget* target = form->focusWidget() ? form->focusWidget() : form;
                QKeyEvent press(QEvent::KeyPress, k.key, Qt::NoModifier);
                QCoreApplication::sendEvent(target, &press);
                pressed = true;
              }
            },
            Qt::BlockingQueuedConnection);
      };
    };
    const std::size_t boxesBefore = boxes->Presented().size();
    RetrievalWindowWatch watch;
    window->action(MenuId::RecorderRetrieve)->trigger();
    ASSERT_TRUE(pressed);
    EXPECT_FALSE(cancelDefault) << "Cancel is not the default button";
    ASSERT_GE(watch.lines.size(), 5);
    EXPECT_EQ(watch.lines[2], "Retrieving data..\t\tOK");
    EXPECT_EQ(watch.lines[4], "Converting the data..\tOK");
    EXPECT_EQ(watch.lines.back(), "Updating settings to recorder  \tOK") << "the recorder hears its data is safe";
    EXPECT_TRUE(ProgramSession().gDataRetrieved);
    const auto shown = boxes->Presented();
    for (std::size_t i = boxesBefore; i < shown.size(); ++i)
      EXPECT_NE(shown[i].caption, "Data retrieval canceled") << shown[i].text;
    const auto writes = recorder->DataWrites(1);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].data[45 - 16], 2);
  }
}

TEST_F(MainWindowRetrieveTest, ARecorderWithDataIsRetrievedAfterConnectWhenTheTypeIniSaysSo) {
  StartRecorder(kVessa, Pattern(90));
  window->mainForm()->typeIni.gAutoDataRetrieve = 0;  // retrieve without asking
  RetrievalWindowWatch watch;
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected);
  EXPECT_EQ(retrievals, 1);
  EXPECT_TRUE(watch.seen);
  EXPECT_TRUE(ProgramSession().gDataRetrieved);
  EXPECT_TRUE(fs::exists(SequenceFile(".DAT")));
}

// Data columns 3 to 8 hold the X, Y, Z, U, V and W axes of the tilt and compass recorders.
TEST(RetrievalAxisStatistics, ColumnsThreeToEightBecomeTheSixAxes) {
  TChannelStatistics s;
  for (int column = 1; column <= TChannelStatistics::kColumns; ++column) {
    s.gStatDvMin[std::size_t(column)] = uint16_t(100 * column);
    s.gStatDvMax[std::size_t(column)] = uint16_t(100 * column + 50);
  }
  EXPECT_EQ(AxisStatisticsOf(s),
            (std::array<uint16_t, 12>{300, 350, 400, 450, 500, 550, 600, 650, 700, 750, 800, 850}));
}

// F9 on the production line: connect, read the test block, sleep with the clock test, one log entry.
TEST_F(MainWindowRetrieveTest, TheProductionTestRunConnectsReadsAndPutsTheRecorderToSleep) {
  StartRecorder(kVessa, Pattern(1500));
  ProgramSession().gProductionMode = true;
  window->action(MenuId::TestRun)->trigger();
  EXPECT_EQ(retrievals, 0) << "the test block is read, not the measurements";
  const auto log = ProductionLogPath(window->mainForm()->Dir, QBXVessaNr);
  std::ifstream in(log, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_NE(text.find("\tRecorder       Date    -&-   Time       Result   Description\r\n"), std::string::npos);
  const std::string name = CurrentLogger().RecorderName;
  EXPECT_NE(text.find(name + "     "), std::string::npos) << text;
  EXPECT_TRUE(text.ends_with("       OK\r\n\r\n")) << text;
  EXPECT_FALSE(ProgramSession().gConnected) << "the run leaves the recorder disconnected";
  EXPECT_EQ(window->PanelText(kPanelPort), "PowOn");
  // The settings went back with power-saving mode 1 and the sequence number cleared.
  const auto writes = recorder->DataWrites();
  const auto settingsWrite = std::find_if(writes.rbegin(), writes.rend(),  // the sleep's, the last
                                          [](const auto& w) { return w.command == gTypeTable[QBXVessaNr].CmHNr; });
  ASSERT_NE(settingsWrite, writes.rend());
  const auto& settings = *settingsWrite;
  ASSERT_GT(settings.data.size(), 45u - 16u);
  EXPECT_EQ(settings.data[45 - 16], 1);
  EXPECT_EQ(settings.data[43 - 16], 0);
  EXPECT_EQ(settings.data[44 - 16], 0);
}

TEST_F(MainWindowRetrieveTest, TheTestRunOfAFlashRecorderErasesItAndLogsTheCounters) {
  StartRecorder({.type = QBXVessaFNr, .firmware = 13, .serial = 321, .pssm = 2}, Pattern(1500));
  ProgramSession().gProductionMode = true;
  window->RecorderF12Test(true);
  const auto log = ProductionLogPath(window->mainForm()->Dir, QBXVessaFNr);
  std::ifstream in(log, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_TRUE(text.ends_with("       OK Erased P= 255 S= 15\r\n\r\n")) << text;
}

// The Vessa is the model chosen and a Vessa-F lies in the box: the connection switches to the
// Vessa-F, and the run erases it as the Vessa-F's own run does.
TEST_F(MainWindowRetrieveTest, TheTestRunErasesTheFlashRecorderTheConnectionFoundInsteadOfTheChosenModel) {
  StartRecorder({.type = QBXVessaFNr, .firmware = 13, .serial = 321, .pssm = 2}, Pattern(1500));
  window->TakeChosenRecorderType(QBXVessaNr);
  PlugRecorder();  // the Vessa's port is the box's
  ProgramSession().gProductionMode = true;
  window->action(MenuId::TestRun)->trigger();
  EXPECT_EQ(CurrentLogger().TypeNr(), QBXVessaFNr) << "the connection found the Vessa-F";
  const auto log = ProductionLogPath(window->mainForm()->Dir, QBXVessaFNr);
  std::ifstream in(log, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_TRUE(text.ends_with("       OK Erased P= 255 S= 15\r\n\r\n")) << text;
  EXPECT_FALSE(fs::exists(ProductionLogPath(window->mainForm()->Dir, QBXVessaNr)));
}

TEST_F(MainWindowRetrieveTest, AUserCountOfNothingAsksForAndReads100Bytes) {
  StartRecorder(kVessa, Pattern(300));
  Connect();
  ProgramSession().gRetrieveByUserDefinition = true;
  ProgramSession().gUserNrData = 0;
  RetrievalWindowWatch watch;
  EXPECT_TRUE(window->DoRetrieveAndConvert(false));
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0],
            "Data retrieval according to user definition\rDo you want to retrieve data according to\r"
            "user settings, i.e. 100 data.\r");
  EXPECT_EQ(ProgramSession().gUserNrData, 100);
  EXPECT_EQ(watch.fields[RetrievalProgress::Field::TByte], "100") << "the retrieval reads the count asked about";
}

// Production mode's test run (F12) on a recorder whose page erase goes wrong; the failed erase
// waits for Close, which the user then presses.
void RunTheTestRunWithAFlashThatWillNotErase(MainWindow& window, sim::SimRecorder& recorder) {
  ProgramSession().gProductionMode = true;
  recorder.faults.corruptDataEchoAt = 1;  // the page erase's replay goes wrong
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* form = qobject_cast<TETVSFForm*>(w); form && form->isVisible() && form->closeButton()->isEnabled())
        form->closeButton()->click();
  });
  closer.start(1);
  window.RecorderF12Test(false);
}

TEST_F(MainWindowRetrieveTest, AFlashThatWillNotEraseEndsTheTestRunWithoutSleep) {
  StartRecorder({.type = QBXVessaFNr, .firmware = 13, .serial = 321, .pssm = 2}, Pattern(1500));
  RunTheTestRunWithAFlashThatWillNotErase(*window, *recorder);
  const fs::path dir = window->mainForm()->Dir;
  std::ifstream in(ProductionLogPath(dir, QBXVessaFNr), std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_TRUE(text.ends_with("       Error   Flash memory erase\r\n\r\n")) << text;
  for (const auto& write : recorder->DataWrites())
    EXPECT_NE(write.command, gTypeTable[QBXVessaFNr].CmHNr) << "no settings, no sleep";
  EXPECT_TRUE(fs::exists(dir / "log" / (std::string(gTypeFileNames[QBXVessaFNr]) + ".LOG")))
      << "the erase failure is in the start log";
}

// The erase failure leaves the report a start of this recorder would: under the sequence after
// its last one (5 in its RID), in its data folder, copied to its .RDT.
TEST_F(MainWindowRetrieveTest, AFlashThatWillNotEraseLeavesItsFailureReportUnderTheNextSequence) {
  StartRecorder({.type = QBXVessaFNr, .firmware = 13, .serial = 322, .pssm = 2, .sequence = 5}, Pattern(1500));
  RunTheTestRunWithAFlashThatWillNotErase(*window, *recorder);
  const std::string name = CurrentLogger().RecorderName;
  const fs::path recorderBase = ProgramSession().gRecorderFileBase;
  const fs::path report = recorderBase.parent_path() / ("6" + name + ".MDT");
  const auto lines = test::FileLines(report.string());
  ASSERT_GE(lines.size(), 14u) << report;
  EXPECT_EQ(lines[2], "\tRecorder number             : " + name);
  EXPECT_EQ(lines[3], "\tMeasurement sequence number : 6");
  EXPECT_EQ(lines[9], "\t   The Page Erase operation failed");
  EXPECT_EQ(test::FileLines(recorderBase.string() + ".RDT"), lines) << "the copy where a summary would be";
}

// Answers the options dialog when it shows: `choose` picks, then OK.
void AnswerRetrieveOptions(std::function<void(TUplDefForm&)> choose) {
  auto* timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, [timer, choose] {
    TUplDefForm* form = TUplDefForm::Existing();
    if (!form || !form->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    choose(*form);
    form->OKBtn->click();
  });
  timer->start(1);
}

TEST_F(MainWindowRetrieveTest, OlderDataIsReadAfterTheRetrieveOptionsAreConfirmed) {
  StartRecorder(kVessa, Pattern(300));
  Connect();
  ProgramSession().gLastUplNrData = 0;  // no measurements found at connection
  answer = IDYES;
  AnswerRetrieveOptions([](TUplDefForm& form) {
    EXPECT_EQ(form.windowTitle(), "Retrieve Data Options");
    EXPECT_TRUE(form.LNDRbtn->isChecked());
    EXPECT_FALSE(form.UND->isEnabled());
    EXPECT_FALSE(form.PageNr->isVisible()) << "the page is for the production line";
    form.UserRBtn->click();
    EXPECT_TRUE(form.UND->isEnabled());
    form.UND->setValue(150);
  });
  RetrievalWindowWatch watch;
  EXPECT_TRUE(window->DoRetrieveAndConvert(false));
  EXPECT_TRUE(ProgramSession().gRetrieveByUserDefinition);
  EXPECT_EQ(ProgramSession().gUserNrData, 150);
  EXPECT_EQ(watch.fields[RetrievalProgress::Field::TByte], "150");

  // Settings > Retrieve Data: the whole memory, shown again as the user's count of the capacity.
  int32_t measurements = 0, bytes = 0;
  GetRecorderCapacity(measurements, bytes);
  AnswerRetrieveOptions([](TUplDefForm& form) { form.MaxRbtn->click(); });
  window->action(MenuId::SettingsRetrieve)->trigger();
  EXPECT_EQ(ProgramSession().gUserNrData, bytes);
  AnswerRetrieveOptions([&](TUplDefForm& form) {
    EXPECT_TRUE(form.UserRBtn->isChecked());
    EXPECT_EQ(form.UND->value(), bytes);
    EXPECT_EQ(form.MNB->text().toInt(), bytes);
    form.LNDRbtn->click();
  });
  EXPECT_TRUE(window->ExecuteUplDef());
  EXPECT_FALSE(ProgramSession().gRetrieveByUserDefinition);
}

// A recorder found asleep has no new data: confirming the retrieval writes the sequence's MID
// afresh from the RID, one byte for each of the model's registers, as the connection writes it.
TEST_F(MainWindowRetrieveTest, TheSequenceFileWrittenFromTheRidHoldsTheModelsRegisters) {
  test::RecorderSetup asleep = kVessa;
  asleep.pssm = 1;
  StartRecorder(asleep, Pattern(300));
  Connect();
  ASSERT_FALSE(ProgramSession().gConnFlag36);
  const fs::path mid = ProgramSession().gSequenceFileBase + ".MID";
  ASSERT_FALSE(fs::exists(mid)) << "the connection writes no MID for a sleeping recorder";
  answer = kIdOk;
  RetrievalWindowWatch watch;
  EXPECT_TRUE(window->DoRetrieveAndConvert(false));
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].substr(0, 25), "Data is already retrieved");
  ASSERT_TRUE(fs::exists(mid));
  EXPECT_EQ(fs::file_size(mid), 319u);  // QBX Vessa's register count
}

TEST_F(MainWindowRetrieveTest, NoMeasurementsAsksAndNoEndsWithoutRetrieving) {
  StartRecorder(kVessa, {});
  Connect();
  ProgramSession().gLastUplNrData = 0;
  answer = IDNO;
  EXPECT_TRUE(window->DoRetrieveAndConvert(true)) << "No lets a caller go on";
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], "There are no measurements to retrieve\rDo you want to retrieve older data?");
  EXPECT_EQ(retrievals, 0);
}

TEST_F(MainWindowRetrieveTest, TheSectionItemsAreListedAndTheMesReadIsOnlyTheTransmitters) {
  window->mainForm()->SelectRecorderType(PTHessalNr, false);
  window->RefreshMenus();
  QMenu* section = window->menu(MenuId::RecorderRetrieveSection);
  ASSERT_NE(section, nullptr);
  QStringList items;
  for (QAction* a : section->actions()) items << a->text();
  EXPECT_EQ(items, (QStringList{"Retrieve Bulk Section", "Retrieve Bulk Section 1024", "Retrieve Convert Section",
                                "Retrieve Convert Section 1024", "Retrieve CTilt Section", "Retrieve Light Section",
                                "Retrieve Light Section 1024", "Retrieve Statistics Section",
                                "Retrieve Statistics Section 1024", "Retrieve Log Section"}));
  // The tag has no MES records: the item is not offered, and its key does nothing.
  EXPECT_FALSE(window->action(MenuId::RecorderRetrieveMes)->isVisible());
  asked.clear();
  window->action(MenuId::RecorderRetrieveMes)->setEnabled(true);  // as on-line
  window->action(MenuId::RecorderRetrieveMes)->trigger();
  EXPECT_TRUE(asked.empty()) << asked.front();
  // The continuous heart read is built: off line it does nothing and says nothing.
  asked.clear();
  window->action(MenuId::RecorderOnlineHeart)->setEnabled(true);
  window->action(MenuId::RecorderOnlineHeart)->trigger();
  EXPECT_TRUE(asked.empty()) << asked.front();
}

}  // namespace
}  // namespace velmora
