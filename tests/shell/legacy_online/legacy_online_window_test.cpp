// Recorder > Online Measurements for the models without an online frame, offscreen from the
// main window against the simulated recorder: the older window polls with command 2, writes
// the .ONL file (and the .DAD file of the temperature-and-pressure window) and on success the
// file opens in the chart-and-table window; a failing reading ends the run with the link's fault.
// The loop's once-a-second wait goes through the link's waiter, scaled to nothing here, and the
// test presses Quit from the window's step.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QTextEdit>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "calibration/ui/conversion_view_forms.h"
#include "core/current_logger.h"
#include "core/dat_format.h"
#include "core/global_variables.h"
#include "data/data_environment.h"
#include "data/ui/tabular_forms.h"
#include "devices/ui/legacy_online_forms.h"
#include "shell/file_lines.h"
#include "shell/main_window_fixture.h"
#include "shell/modal_answer.h"
#include "shell/ui/main_window.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

fs::path ScreenshotFolder() {
  const fs::path out = fs::current_path() / "screenshots" / "online";
  fs::create_directories(out);
  return out;
}

bool Screenshot(QWidget& w, const std::string& name) {
  w.adjustSize();
  QCoreApplication::processEvents();
  const QPixmap picture = w.grab();
  return !picture.isNull() && picture.save(QString::fromStdString((ScreenshotFolder() / name).string()), "PNG");
}

class LegacyOnlineWindowTest : public ::testing::Test, protected test::ConnectingMainWindow {
 protected:
  void SetUp() override {
    // The bird recorder is not in the Velmora edition's list; the program is started with a
    // list that holds it, as a build for that line would be.
    SetUpWindow(Asked::Text, {QbxBirdNr});
  }
  void TearDown() override {
    TearDownWindow();
    ProgramSettings().sensorOptions.gOnlBin = false;  // the raw display lasts for the program's run
  }
  // The program's own units and data-file format stand: °C with 2 decimals, depth in metres
  // with 2, light in lux without decimals, a comma as the decimal point.

  // The recorder `r` with T = 40 − 0.01·count, the pressure (or light) set and its reference.
  void StartCalibrated(const test::RecorderSetup& r, std::initializer_list<long double> second,
                       std::initializer_list<long double> reference) {
    RegisterImage rid = test::RidFor(r);
    const TRec& row = gTypeTable[r.type];
    test::PutConstants(rid, row.TCA, {40, -0.01L});
    test::PutConstants(rid, row.PCA, second);
    test::PutConstants(rid, row.PTCA, reference);
    test::SealSettings(rid, r);
    StartRecorder(r, rid, test::RamFor(r));
  }

  void Connect() {
    window->mainForm()->typeIni.gAutoDataRetrieve = 1;  // no retrieval at once
    window->mainForm()->typeIni.gAfterDRView = false;
    window->action(MenuId::RecorderConnect)->trigger();
    ASSERT_TRUE(ProgramSession().gConnected) << ::testing::PrintToString(asked);
    asked.clear();
    boxesBefore = boxes->Presented().size();
    recorder->ClearLog();
  }

  // Quit after `readings` readings; what the run looked like while it ran.
  void QuitAfter(int64_t readings) {
    window->legacyOnlineStep = [this, readings](TLegacyOnlineForm& form, const LegacyOnlineResult& r) {
      running = {gDataEnvironment().dataNullFlag, link.Form2.gShowComErrors.load(),
                 window->menu(MenuId::Recorder)->isEnabled(), form.closeButton()->isEnabled()};
      if (r.readings + r.faults >= readings) form.quitButton()->click();
    };
  }

  std::vector<uint8_t> Received() const { return recorder->ReceivedBytes(); }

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

  TLegacyOnlineForm* Form() const { return window->findChild<TLegacyOnlineForm*>(); }

  std::size_t boxesBefore = 0;
  struct Running {
    bool onlineMeasuring = false, comErrors = false, recorderMenu = true, closeEnabled = true;
  } running;
};

TEST_F(LegacyOnlineWindowTest, TheTemperatureRecorderPollsCommandTwoAndItsFileOpensInTheChartWindow) {
  const test::RecorderSetup r{.type = TarvikZellNr, .firmware = 21, .serial = 1234, .pssm = 2};
  StartCalibrated(r, {0, 1}, {0, 0});
  Connect();
  recorder->SetAnswer(2, {0x23, 0x01});  // 291: 37.09 °C
  QuitAfter(3);
  window->RefreshMenus();
  QAction* item = window->action(MenuId::RecorderOnline);
  ASSERT_TRUE(item->isVisible() && item->isEnabled());
  item->trigger();

  // During the run: the flags set, the Recorder menu and Close off.
  EXPECT_TRUE(running.onlineMeasuring && running.comErrors);
  EXPECT_FALSE(running.recorderMenu || running.closeEnabled);
  // Command 2, acknowledged, three times.
  const std::vector<uint8_t> wire = Received();
  EXPECT_EQ(std::count(wire.begin(), wire.end(), uint8_t(2)), 3) << ::testing::PrintToString(wire);
  const fs::path onl = SequenceFile(".ONL");
  const std::vector<std::string> lines = test::FileLines(onl);
  ASSERT_EQ(lines.size(), 15u) << onl;
  EXPECT_EQ(lines[1], "#1\tRecorder:\t" + ProgramSession().gSequenceNrText + CurrentLogger().RecorderName);
  EXPECT_EQ(lines[3], "#3\tColumns:\t3");
  EXPECT_EQ(lines[9],
            "#9\tChannel 1:\tTemperature(\xB0"
            "C)\tTemp(\xB0"
            "C)\t2\t1")
      << "the data files' code page";
  EXPECT_EQ(lines[11], "#30\tTrend Type Number:\t1");
  EXPECT_EQ(lines[12].substr(0, 6), "    1\t");
  EXPECT_EQ(Values(onl), (std::vector<std::string>(3, "  37,09")));
  // Afterwards: flags cleared, the menu back, Close on, the file in the chart-and-table window.
  EXPECT_FALSE(gDataEnvironment().dataNullFlag || link.Form2.gShowComErrors.load());
  EXPECT_TRUE(window->menu(MenuId::Recorder)->isEnabled());
  ASSERT_NE(Form(), nullptr);
  EXPECT_TRUE(Form()->closeButton()->isEnabled());
  EXPECT_EQ(Form()->list()->toPlainText().split('\n').size(), 3);
  EXPECT_TRUE(ProgramSession().gConnected);
  EXPECT_NE(window->mdiArea()->findChild<TTabularGraphForm*>(), nullptr) << ::testing::PrintToString(asked);
  EXPECT_TRUE(Screenshot(*Form(), "temperature.png"));

  // A second run moves the first file aside to the next online number.
  QuitAfter(1);
  item->trigger();
  EXPECT_TRUE(fs::exists(onl.parent_path() / ("1-" + onl.filename().string())));
  EXPECT_EQ(Values(onl).size(), 1u);
}

// The freeze variant of the temperature recorder (register 1 holds 16) turns its count through
// the quadratic kept at register 150 before the temperature polynomial.
TEST_F(LegacyOnlineWindowTest, TheFreezeRecorderConvertsItsCountThroughTheQuadraticFirst) {
  const test::RecorderSetup r{.type = TarvikZellNr, .firmware = 21, .serial = 1239, .pssm = 2};
  RegisterImage rid = test::RidFor(r);
  rid[1] = 16;
  test::PutConstants(rid, gTypeTable[r.type].TCA, {40, -0.01L});
  test::PutConstants(rid, 150, {10, 2, 0.001L});
  test::SealSettings(rid, r);
  StartRecorder(r, rid, test::RamFor(r));
  Connect();
  recorder->SetAnswer(2, {0x23, 0x01});  // 291: 10 + 582 + 84.681 = 676.681, so 33.23319 °C
  QuitAfter(2);
  window->action(MenuId::RecorderOnline)->trigger();
  EXPECT_EQ(Values(SequenceFile(".ONL")), (std::vector<std::string>(2, "  33,23")));
}

TEST_F(LegacyOnlineWindowTest, AFailedLastReadingClosesThePortAndShowsTheLinksFault) {
  const test::RecorderSetup r{.type = TarvikZellNr, .firmware = 21, .serial = 1235, .pssm = 2};
  StartCalibrated(r, {0, 1}, {0, 0});
  Connect();
  recorder->SetAnswer(2, {0x23, 0x01});
  window->legacyOnlineStep = [this](TLegacyOnlineForm& form, const LegacyOnlineResult& result) {
    if (result.readings == 2) recorder->faults.corruptEchoOf = 2;
    if (result.faults == 1) form.quitButton()->click();
  };
  window->action(MenuId::RecorderOnline)->trigger();

  ASSERT_NE(Form(), nullptr);
  const QStringList list = Form()->list()->toPlainText().split('\n');
  ASSERT_EQ(list.size(), 3);
  EXPECT_EQ(list[2], QStringLiteral("1\tCom. Fault."));
  EXPECT_EQ(Values(SequenceFile(".ONL")).size(), 2u) << "the readings taken stay in the file";
  EXPECT_FALSE(ProgramSession().gConnected);
  EXPECT_FALSE(link.gPortPowered);
  EXPECT_GT(boxes->Presented().size(), boxesBefore) << "the link's fault box";
  EXPECT_EQ(window->mdiArea()->findChild<TTabularGraphForm*>(), nullptr);
  EXPECT_TRUE(window->menu(MenuId::Recorder)->isEnabled());
}

TEST_F(LegacyOnlineWindowTest, TheBirdRecorderMeasuresTemperatureAndLightCorrectedToItsReference) {
  const test::RecorderSetup r{.type = QbxBirdNr, .firmware = 0, .serial = 1236, .pssm = 2};
  // Light 2·count, its reference at count 1000 (30 °C) with f(x) = 0.5·x.
  StartCalibrated(r, {0, 2}, {1000, 0.5L});
  Connect();
  recorder->SetAnswer(2, {0x23, 0x01, 0x90, 0x01});  // T 291 (37.09 °C), L 400
  QuitAfter(2);
  window->action(MenuId::RecorderOnline)->trigger();

  const fs::path onl = SequenceFile(".ONL");
  const std::vector<std::string> lines = test::FileLines(onl);
  ASSERT_GE(lines.size(), 11u);
  EXPECT_EQ(lines[10], "#10\tChannel 2:\tLight(Lux)\tLight(lx)\t0\t1");
  // 400 + 0.5·30 − 0.5·37.09 = 396.455 counts: 792.91 lux.
  EXPECT_EQ(Values(onl), (std::vector<std::string>(2, "  37,09\t793")));
  EXPECT_FALSE(fs::exists(SequenceFile(".DAD").parent_path() / ("0" + CurrentLogger().RecorderName + ".DAD")));
  ASSERT_NE(Form(), nullptr);
  EXPECT_EQ(Form()->kind(), LegacyOnlineKind::TemperatureLight);
  EXPECT_NE(window->mdiArea()->findChild<TTabularGraphForm*>(), nullptr) << ::testing::PrintToString(asked);
  EXPECT_TRUE(Screenshot(*Form(), "temperature-light.png"));
}

// With "View Online data as BIN" the bird recorder's file carries its two counts.
TEST_F(LegacyOnlineWindowTest, TheBirdRecordersRawDisplayWritesTheCountsToTheFile) {
  const test::RecorderSetup r{.type = QbxBirdNr, .firmware = 0, .serial = 1237, .pssm = 2};
  StartCalibrated(r, {0, 2}, {1000, 0.5L});
  Connect();
  ChooseRawDisplay();
  recorder->SetAnswer(2, {0x23, 0x01, 0x90, 0x01});  // T 291, L 400
  QuitAfter(2);
  window->action(MenuId::RecorderOnline)->trigger();
  EXPECT_EQ(Values(SequenceFile(".ONL")), (std::vector<std::string>(2, "291\t400")));
  ASSERT_NE(Form(), nullptr);
  EXPECT_TRUE(Form()->list()->toPlainText().endsWith(QStringLiteral("\t291\t400")));
}

// No model of the program reaches the temperature-and-pressure window through the menu (each
// has its frame); the main window's online run for that window is driven directly.
class LegacyOnlinePressureTest : public LegacyOnlineWindowTest {
 protected:
  void StartVessa(uint16_t serial) {
    const test::RecorderSetup r{.type = QBXVessaNr, .firmware = 20, .serial = serial, .pssm = 2};
    StartCalibrated(r, {-1, 0.005L}, {2000, 0.1L, 0.01L});
    Connect();
  }
  fs::path OnlineFile(const char* extension) const {
    const fs::path base(window->mainForm()->RecorderFileName);
    return (base.parent_path() / ("0" + base.filename().string())).replace_extension(extension);
  }
};

TEST_F(LegacyOnlinePressureTest, ThePressureWindowPreparesTheRecorderAndPacksTheRawBytes) {
  StartVessa(1240);
  recorder->SetAnswer(2, {0x23, 0x01, 0x56, 0x04});  // T = 0x0123, P = 0x0456
  window->mainForm()->recorderIni.gUseSWD = true;
  QuitAfter(2);
  window->MeasOnlineLegacy(LegacyOnlineKind::TemperaturePressure);

  // Register image to RAM (9), PC mode (12), then the readings.
  const std::vector<uint8_t> wire = Received();
  const auto at9 = std::find(wire.begin(), wire.end(), uint8_t(9));
  ASSERT_NE(at9, wire.end()) << ::testing::PrintToString(wire);
  const auto at12 = std::find(at9, wire.end(), uint8_t(12));
  ASSERT_NE(at12, wire.end());
  EXPECT_NE(std::find(at12, wire.end(), uint8_t(2)), wire.end());
  // 37.09 °C; 4.492671595 bar as depth in sea water: 47.00 m.
  EXPECT_EQ(Values(OnlineFile(".ONL")), (std::vector<std::string>(2, "  37,09\t47,00")));
  EXPECT_EQ(test::FileLines(OnlineFile(".ONL"))[10], "#10\tChannel 2:\tDepth(m)\tDepth(m)\t2\t2");
  EXPECT_EQ(test::FileLines(OnlineFile(".DAD")), (std::vector<std::string>{"35", "86", "65", "35", "86", "65"}));
  EXPECT_NE(window->mdiArea()->findChild<TTabularGraphForm*>(), nullptr)
      << "the file the window wrote opens: " << ::testing::PrintToString(asked);
  ASSERT_NE(Form(), nullptr);
  EXPECT_TRUE(Screenshot(*Form(), "temperature-pressure.png"));
}

TEST_F(LegacyOnlinePressureTest, RawDisplayShowsCountsInTheListAndTheFile) {
  StartVessa(1241);
  recorder->SetAnswer(2, {0x23, 0x01, 0x56, 0x04});
  ChooseRawDisplay();
  QuitAfter(1);
  window->MeasOnlineLegacy(LegacyOnlineKind::TemperaturePressure);
  ASSERT_NE(Form(), nullptr);
  EXPECT_TRUE(Form()->list()->toPlainText().endsWith(QStringLiteral("\t291\t1110")));
  EXPECT_EQ(Values(OnlineFile(".ONL")), (std::vector<std::string>{"291\t1110"}));
  EXPECT_EQ(test::FileLines(OnlineFile(".ONL"))[10], "#10\tChannel 2:\tDepth(m)\tDepth(m)\t2\t2")
      << "the engineering header stays";
}

TEST_F(LegacyOnlinePressureTest, ARefusedRegisterCopyEndsTheRunBeforeTheLoopWithClosedFiles) {
  StartVessa(1242);
  recorder->faults.refuseCommand = 9;
  bool stepped = false;
  window->legacyOnlineStep = [&](TLegacyOnlineForm&, const LegacyOnlineResult&) { stepped = true; };
  window->MeasOnlineLegacy(LegacyOnlineKind::TemperaturePressure);
  EXPECT_FALSE(stepped) << "no reading is taken";
  ASSERT_NE(Form(), nullptr);
  EXPECT_EQ(Form()->list()->toPlainText(), QStringLiteral("Error RID->RAM in recorder"));
  EXPECT_TRUE(Form()->closeButton()->isEnabled());
  EXPECT_EQ(test::FileLines(OnlineFile(".ONL")).size(), 13u) << "the header alone";
  EXPECT_FALSE(ProgramSession().gConnected);
}

TEST_F(LegacyOnlinePressureTest, ARecorderThatRefusesPcModeIsToldAndTheMenuAndFlagsComeBack) {
  StartVessa(1243);
  recorder->faults.corruptEchoOf = 12;
  window->MeasOnlineLegacy(LegacyOnlineKind::TemperaturePressure);
  EXPECT_EQ(asked, (std::vector<std::string>{"Error setting PC-mode"}));
  ASSERT_NE(Form(), nullptr);
  EXPECT_TRUE(Form()->closeButton()->isEnabled());
  EXPECT_TRUE(window->menu(MenuId::Recorder)->isEnabled());
  EXPECT_FALSE(gDataEnvironment().dataNullFlag || link.Form2.gShowComErrors.load());
  EXPECT_EQ(test::FileLines(OnlineFile(".ONL")).size(), 13u);
}

// The column labels as the window shows them.
QStringList ColumnLabels(const TLegacyOnlineForm& form) {
  QStringList labels;
  for (const QLabel* label : form.findChild<QWidget*>(QStringLiteral("Columns"))->findChildren<QLabel*>())
    labels << label->text();
  return labels;
}

// The user switches to °F between the first and the second reading: the list says so and goes
// on in °F, the column label follows; the file stays in the °C its header names.
TEST_F(LegacyOnlineWindowTest, TheTemperatureWindowFollowsAUnitChangeDuringTheRun) {
  const test::RecorderSetup r{.type = TarvikZellNr, .firmware = 21, .serial = 1237, .pssm = 2};
  StartCalibrated(r, {0, 1}, {0, 0});
  Connect();
  recorder->SetAnswer(2, {0x23, 0x01});  // 37.09 °C = 98.762 °F
  const TUnitsT before = window->settings().units.gUnitsT;
  QStringList labelsDuring;
  window->legacyOnlineStep = [&](TLegacyOnlineForm& form, const LegacyOnlineResult& result) {
    if (result.readings == 1) {
      labelsDuring = ColumnLabels(form);
      window->settings().units.gUnitsT = {eFahrenheit, 2};
    }
    if (result.readings == 2) form.quitButton()->click();
  };
  window->action(MenuId::RecorderOnline)->trigger();
  window->settings().units.gUnitsT = before;

  ASSERT_NE(Form(), nullptr);
  EXPECT_EQ(labelsDuring, (QStringList{QStringLiteral("Meas. Nr."), QStringLiteral("Temperature(°C)")}));
  EXPECT_EQ(ColumnLabels(*Form()), (QStringList{QStringLiteral("Meas. Nr."), QStringLiteral("Temperature(°F)")}));
  EXPECT_EQ(Form()->list()->toPlainText().split('\n'),
            (QStringList{QStringLiteral("1\t\t  37,09"), QStringLiteral("   Temperature(°F)"),
                         QStringLiteral("------------------------"), QStringLiteral("2\t\t  98,76")}));
  EXPECT_EQ(Values(SequenceFile(".ONL")), (std::vector<std::string>(2, "  37,09")));
}

// A second run starts afresh: its list holds its own lines only, its column label and header
// name the unit chosen since, and its lines take the user's data-file format again whatever a
// writer left in it.
TEST_F(LegacyOnlineWindowTest, EachRunStartsWithAFreshListLabelsAndDataFileFormat) {
  const test::RecorderSetup r{.type = TarvikZellNr, .firmware = 21, .serial = 1238, .pssm = 2};
  StartCalibrated(r, {0, 1}, {0, 0});
  Connect();
  recorder->SetAnswer(2, {0x23, 0x01});
  QuitAfter(2);
  window->action(MenuId::RecorderOnline)->trigger();
  const fs::path onl = SequenceFile(".ONL");
  const std::string firstLine = test::FileLines(onl).back();

  const TUnitsT before = window->settings().units.gUnitsT;
  window->settings().units.gUnitsT = {eFahrenheit, 2};
  window->settings().datFormat.gDatFormatSettings.shortDateFormat = "yyyy";
  window->settings().datFormat.gDatFormatSettings.longTimeFormat = "hh";
  QuitAfter(1);
  window->action(MenuId::RecorderOnline)->trigger();
  window->settings().units.gUnitsT = before;

  ASSERT_NE(Form(), nullptr);
  EXPECT_EQ(Form()->list()->toPlainText(), QStringLiteral("1\t\t  98,76"));
  EXPECT_EQ(ColumnLabels(*Form()), (QStringList{QStringLiteral("Meas. Nr."), QStringLiteral("Temperature(°F)")}));
  const std::vector<std::string> lines = test::FileLines(onl);
  ASSERT_EQ(lines.size(), 13u);
  EXPECT_EQ(lines[9].substr(0, 29),
            "#9\tChannel 1:\tTemperature(\xB0"
            "F)");
  // Number, then the date and time in the layout of the first run's lines.
  const std::string second = lines.back();
  EXPECT_EQ(second.find('\t', 6), firstLine.find('\t', 6)) << second << " / " << firstLine;
  EXPECT_EQ(Values(onl), (std::vector<std::string>{"  98,76"}));
}

TEST(LegacyOnlineConductivityWindow, HasTheLookOfTheOthersWithItsFourColumns) {
  test::App();
  TOnlCTDForm form;
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Online Measurements "));
  EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(form.quitButton()->text(), QStringLiteral("Quit"));
  EXPECT_EQ(form.closeButton()->text(), QStringLiteral("Close"));
  form.show();
  EXPECT_TRUE(Screenshot(form, "conductivity.png"));
}

}  // namespace
}  // namespace velmora
