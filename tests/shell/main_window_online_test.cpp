// Recorder > Online Measurements from the main window, offscreen: the recorder connected by
// the program's own connect action, the frame chosen for its type, its readings driven by the
// test, and the Recorder menu given back when the measurement ends.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <qcustomplot.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>

#include "calibration/ui/oor_forms.h"
#include "calibration/ui/pressure_definition_form.h"
#include "calibration/ui/reconversion_form.h"
#include "calibration/sensor_definitions.h"
#include "calibration/ui/sensor_definition_forms.h"
#include "core/application_type.h"
#include "core/checksum.h"
#include "core/current_logger.h"
#include "core/model_table.h"
#include "core/program_reset.h"
#include "core/startup.h"
#include "data/ui/active_series_list.h"
#include "data/ui/data_chart_frame.h"
#include "data/ui/data_chart_window.h"
#include "data/ui/data_table_model.h"
#include "data/ui/series_plottable.h"
#include "data/ui/histogram_window.h"
#include "data/ui/tabular_forms.h"
#include "data/ui/windowed_table.h"
#include "devices/ui/online_recorder_frame.h"
#include "file_lines.h"
#include "main_window_fixture.h"
#include "modal_answer.h"
#include "online_chart_checks.h"
#include "posted_events.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// The disk under an open file fills up: every descriptor of `file` now writes to a full device.
bool FillDiskUnder(const fs::path& file) {
  const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  if (full < 0) return false;
  const fs::path target = fs::canonical(file);
  std::vector<int> descriptors;
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    if (fs::read_symlink(entry.path(), ec) == target && !ec)
      descriptors.push_back(std::stoi(entry.path().filename().string()));
  }
  for (int fd : descriptors) ::dup2(full, fd);
  ::close(full);
  return !descriptors.empty();
}

class MainWindowOnlineTest : public ::testing::Test, protected test::ConnectingMainWindow {
 protected:
  void SetUp() override { SetUpWindow(Asked::CaptionAndText); }
  void TearDown() override {
    if (auto* frame = qobject_cast<TOnlKrest2Frame*>(window->onlineWindow())) frame->ClbutClick();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TearDownWindow();
  }

  void Connect(TLoggerType type, const std::function<void(sim::SimModel&)>& change = {},
               const std::function<void(RegisterImage&)>& registers = {}) {
    const test::RecorderSetup r{
        .type = type, .firmware = gLatestFwVersion[type], .serial = 1234, .pssm = 0, .calibrated = true};
    RegisterImage rid = test::RidFor(r);
    if (registers) {
      registers(rid);
      test::SealSettings(rid, r);
    }
    sim::SimModel model = test::SimModelOf(r, rid, test::RamFor(r));
    if (change) change(model);
    StartSimRecorder(type, std::move(model));
    PlugRecorder();
    // A recorder measuring with data in its memory is offered for retrieval: the memory stays.
    window->askRetrieveQuestion = [] { return RememberAnswer{false, false}; };
    window->action(MenuId::RecorderConnect)->trigger();
    ASSERT_TRUE(ProgramSession().gConnected) << (asked.empty() ? std::string() : asked.back());
    window->RefreshMenus();
    recorder->ClearLog();
    asked.clear();
  }

  // Temperature -5 + 0.01 T, pressure 0.001 P bar, conductivity 0.02 C mS/cm in either
  // polynomial degree, no temperature correction of the cell.
  static void CtdCalibration(RegisterImage& rid) {
    test::PutConstants(rid, 140, {-5.0L, 0.01L, 0, 0, 0, 0});
    test::PutConstants(rid, 200, {0, 0.001L, 0, 0, 0, 0});
    test::PutConstants(rid, 260, {0, 0, 0, 0, 0, 0});
    test::PutConstants(rid, 320, {0, 0.02L, 0, 0, 0, 0});
    test::PutConstants(rid, 530, {0, 0.02L, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  }

  TOnlineRecorderFrame* Frame() const { return qobject_cast<TOnlineRecorderFrame*>(window->onlineWindow()); }

  // Edit > Conductivity definition, answered by `choose` and OK.
  void DefineConductivity(const std::function<void(TDRSForm&)>& choose) {
    test::WhenShown<TDRSForm>([choose](TDRSForm& form) {
      choose(form);
      form.OKBtn->click();
    });
    window->action(MenuId::EditConductivityDefinition)->trigger();
  }

  // Recorder > Online Measurements and the frame's first reading; null when no frame opened.
  TOnlineRecorderFrame* StartOnlineAndRead() {
    window->RefreshMenus();
    window->action(MenuId::RecorderOnline)->trigger();
    TOnlineRecorderFrame* frame = Frame();
    if (frame) frame->Execute();
    return frame;
  }

  fs::path OnlineFile(const char* extension) const {
    const fs::path base(window->mainForm()->RecorderFileName);
    return base.parent_path() / ("0" + base.stem().string() + extension);
  }
};

TEST_F(MainWindowOnlineTest, TheOnlineItemStartsTheFrameOfTheRecorderType) {
  Connect(TarvikTDNr);
  QAction* item = window->action(MenuId::RecorderOnline);
  ASSERT_TRUE(item->isVisible() && item->isEnabled());
  item->trigger();
  TOnlineRecorderFrame* frame = Frame();
  ASSERT_NE(frame, nullptr) << (asked.empty() ? std::string() : asked.back());
  EXPECT_EQ(frame->Family(), OnlineFamily::TarvikTD);
  // While it runs the online item is not offered again, nor anything else of the Recorder menu.
  EXPECT_FALSE(window->action(MenuId::RecorderOnline)->isVisible());
  EXPECT_FALSE(window->action(MenuId::Recorder)->isEnabled()) << "the Recorder menu waits for the live window";
  for (MenuId id : {MenuId::RecorderRetrieve, MenuId::RecorderStart, MenuId::RecorderDisconnect})
    EXPECT_FALSE(window->action(id)->isEnabled()) << window->action(id)->text().toStdString();
  recorder->ClearLog();
  frame->Execute();
  EXPECT_EQ(recorder->ReceivedBytes(), (std::vector<uint8_t>{1, 'U'}));
  ASSERT_EQ(frame->Bin().DataCount(), 1);
  EXPECT_EQ(frame->Bin().ReadMeas(0, 0), 0x0123);
  EXPECT_EQ(frame->Bin().ReadMeas(1, 0), 0x0456);
  EXPECT_NEAR(frame->Unit().ReadMeas(0, 0), 45 - 0.291, 1e-9);  // T = 45 - 0.001 count
  EXPECT_EQ(test::FileLines(OnlineFile(".DAD")), (std::vector<std::string>{"35", "1", "86", "4"}));
  frame->ClbutClick();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  window->RefreshMenus();
  EXPECT_TRUE(window->action(MenuId::RecorderOnline)->isVisible());
  EXPECT_TRUE(window->action(MenuId::Recorder)->isEnabled());
  EXPECT_TRUE(window->action(MenuId::RecorderDisconnect)->isEnabled());
  EXPECT_FALSE(link.Form2.gShowComErrors.load());
}

// The live chart starts with no rows: its table's reading columns take the width of the first
// readings, and the table shown completely holds every column rather than ending after "Time".
TEST_F(MainWindowOnlineTest, TheLiveTableShownCompletelyHoldsTheReadingsColumns) {
  Connect(TarvikTDNr);
  window->action(MenuId::RecorderOnline)->trigger();
  TOnlineRecorderFrame* frame = Frame();
  ASSERT_NE(frame, nullptr) << (asked.empty() ? std::string() : asked.back());
  ASSERT_NE(frame->Chart(), nullptr);
  frame->Execute();
  frame->Execute();
  ASSERT_TRUE(test::DeliverPostedEvents());  // the chart's full table once it is shown
  TDataChartFrame* chart = frame->Chart()->Frame();
  QTableView* table = chart->Table();
  const int columnCount = chart->TableModel()->columnCount();
  ASSERT_GT(columnCount, DataTableModel::kFirstDataColumn);
  int columns = 0;
  for (int c = 0; c < columnCount; ++c) columns += table->columnWidth(c);
  EXPECT_GE(chart->TableWidth(), columns);
  EXPECT_EQ(chart->TablePanel()->width(), chart->TableWidth());
  const QFontMetrics fm(table->font());
  for (int c = DataTableModel::kFirstDataColumn; c < columnCount; ++c)
    EXPECT_GT(table->columnWidth(c), fm.horizontalAdvance(chart->TableModel()->CellText(1, c))) << c;
}

// The live chart starts with no rows: its cursor and the table's current row go along with the
// readings as they arrive, to the newest one each time.
TEST_F(MainWindowOnlineTest, TheLiveChartsCursorFollowsTheNewestReading) {
  Connect(TarvikTDNr);
  window->action(MenuId::RecorderOnline)->trigger();
  TOnlineRecorderFrame* frame = Frame();
  ASSERT_NE(frame, nullptr) << (asked.empty() ? std::string() : asked.back());
  ASSERT_NE(frame->Chart(), nullptr);
  TDataChartFrame* chart = frame->Chart()->Frame();
  EXPECT_EQ(chart->CursorIndex(), -1);
  for (int reading = 0; reading < 3; ++reading) {
    frame->Execute();
    EXPECT_EQ(chart->CursorIndex(), reading);
    EXPECT_EQ(chart->CurrentTableRow(), reading);
  }
}

// "Series" confirmed before the first reading shows the reading columns (sized to their texts),
// and they stay in sight as the readings arrive; before, they went to no width for good.
TEST_F(MainWindowOnlineTest, TheSeriesListConfirmedBeforeTheFirstReadingKeepsTheReadingColumns) {
  Connect(TarvikTDNr);
  window->action(MenuId::RecorderOnline)->trigger();
  TOnlineRecorderFrame* frame = Frame();
  ASSERT_NE(frame, nullptr) << (asked.empty() ? std::string() : asked.back());
  ASSERT_NE(frame->Chart(), nullptr);
  TDataChartFrame* chart = frame->Chart()->Frame();
  chart->CommandDialogs().showSeriesList = [](TActiveSeriesListForm&) { return int(QDialog::Accepted); };
  chart->findChild<QAction*>(QStringLiteral("SeriesBtn"))->trigger();
  frame->Execute();
  ASSERT_TRUE(test::DeliverPostedEvents());
  QTableView* table = chart->Table();
  const QFontMetrics fm(table->font());
  ASSERT_GT(chart->TableModel()->columnCount(), DataTableModel::kFirstDataColumn);
  for (int c = DataTableModel::kFirstDataColumn; c < chart->TableModel()->columnCount(); ++c)
    EXPECT_GT(table->columnWidth(c), fm.horizontalAdvance(chart->TableModel()->CellText(0, c))) << c;
}

// The histogram opened on the live chart stays open while the readings go on (the measurement's
// timer runs under it): the rows that outgrow the data set's room move its arrays, and the
// histogram then reads the chart's series where they stand now, up to the time the chart showed
// when it opened. Every reading of the simulated CTD is the same.
TEST_F(MainWindowOnlineTest, TheHistogramOfTheLiveChartReadsTheSeriesAsTheReadingsGoOn) {
  Connect(QBXCTDNr, {}, CtdCalibration);
  TOnlineRecorderFrame* frame = StartOnlineAndRead();
  ASSERT_NE(frame, nullptr) << (asked.empty() ? std::string() : asked.back());
  ASSERT_NE(frame->Chart(), nullptr);
  frame->Execute();
  TDataChartFrame* chart = frame->Chart()->Frame();
  const double shownUpTo = chart->BottomAxis()->range().upper;
  bool moved = false;
  QString points, maximum, minimum, timeRange;
  chart->CommandDialogs().showHistogram = [&](THistogramDialog1& dialog) {
    // The timer's readings while the window is up, until the data set's rows move.
    const double* before = chart->Data().XValues().data();
    for (int reading = 0; reading < 5000 && !moved; ++reading) {
      frame->Execute();
      moved = chart->Data().XValues().data() != before;
    }
    dialog.SelectSeries(1);  // the user picks the series again
    points = dialog.LabelText("PointsLabel");
    maximum = dialog.LabelText("MaxLabel");
    minimum = dialog.LabelText("MinLabel");
    timeRange = dialog.ReportData().timeRange;
  };
  chart->findChild<QAction*>(QStringLiteral("HistogramButton"))->trigger();
  ASSERT_TRUE(moved) << "the readings never outgrew the data set's room";
  const std::span<const double> x = chart->Data().XValues();
  const auto inView =
      std::count_if(x.begin(), x.begin() + chart->Data().RowCount(), [&](double t) { return t <= shownUpTo; });
  EXPECT_EQ(points, QStringLiteral("Points: %1").arg(inView));
  EXPECT_EQ(maximum.mid(5), minimum.mid(5)) << "every reading is the same";
  EXPECT_TRUE(timeRange.startsWith(QStringLiteral("Time range: "))) << timeRange.toStdString();
}

// Exit before the first reading closes the chart with the frame (an empty chart would show
// nothing but a time axis around day 0); after readings the chart stays for the user.
TEST_F(MainWindowOnlineTest, ExitClosesTheChartOnlyWhenNothingWasRead) {
  Connect(TarvikTDNr);
  for (int readings : {0, 1}) {
    SCOPED_TRACE(readings);
    const int windowsBefore = int(window->mdiArea()->subWindowList().size());
    window->RefreshMenus();
    window->action(MenuId::RecorderOnline)->trigger();
    TOnlineRecorderFrame* frame = Frame();
    ASSERT_NE(frame, nullptr) << (asked.empty() ? std::string() : asked.back());
    ASSERT_EQ(int(window->mdiArea()->subWindowList().size()), windowsBefore + 1) << "the chart opens";
    for (int i = 0; i < readings; ++i) frame->Execute();
    frame->findChild<QPushButton*>("Clbut")->click();  // Exit
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(int(window->mdiArea()->subWindowList().size()), windowsBefore + readings);
  }
}

// The live values convert with the selected temperature unit and the recorder INI's offset, as
// a retrieval would: (44.709 - 0.25) °C = 44.459 °C, shown as 44.459 * 1.8 + 32 = 112.0262 °F.
TEST_F(MainWindowOnlineTest, TheLiveValuesTakeTheUsersUnitAndTheRecordersOffset) {
  Connect(TarvikTDNr);
  const TUnitsT before = window->settings().units.gUnitsT;
  window->settings().units.gUnitsT = {eFahrenheit, 3};
  window->mainForm()->recorderIni.gOffsetT = {0.25, true, false, 1};
  window->action(MenuId::RecorderOnline)->trigger();
  window->settings().units.gUnitsT = before;  // the frame took its copy when it started
  TOnlineRecorderFrame* frame = Frame();
  ASSERT_NE(frame, nullptr) << (asked.empty() ? std::string() : asked.back());
  frame->Execute();
  ASSERT_EQ(frame->Unit().DataCount(), 1);
  EXPECT_NEAR(frame->Unit().ReadMeas(0, 0), 112.0262, 1e-9);
  // The streamed row carries the converted value.
  const std::vector<std::string> onl = test::FileLines(OnlineFile(".ONL"));
  ASSERT_FALSE(onl.empty());
  // (in the data-file format's decimal point)
  const std::string row = onl.back();
  EXPECT_TRUE(row.find("\t112,026\t") != std::string::npos || row.find("\t112.026\t") != std::string::npos) << row;
}

// View > Online measurements after a live measurement: "Current" opens the converted readings'
// file beside the recorder's files; "Select" offers the recorder's online files first and opens
// the one chosen, both in the chart-and-table window.
TEST_F(MainWindowOnlineTest, TheOnlineFileItemsOpenTheMeasurementsFile) {
  Connect(TarvikTDNr);
  window->action(MenuId::RecorderOnline)->trigger();
  TOnlineRecorderFrame* frame = Frame();
  ASSERT_NE(frame, nullptr) << (asked.empty() ? std::string() : asked.back());
  frame->Execute();
  frame->Execute();
  frame->ClbutClick();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  window->RefreshMenus();
  const std::string onl = OnlineFile(".ONL").string();
  const auto shown = [](const std::string& file) {
    TTabularForm* form = gGraphFormList().Find(TabularKeyOf(file));
    return form ? form->FilePaths() : std::vector<std::string>{};
  };
  const std::size_t before = shown(onl).size();

  QAction* current = window->action(MenuId::ViewOnlineCurrent);
  ASSERT_TRUE(window->action(MenuId::ViewOnline)->isVisible());
  current->trigger();
  ASSERT_EQ(shown(onl).size(), before + 1) << (asked.empty() ? std::string() : asked.back());
  EXPECT_EQ(shown(onl).back(), onl);

  // An earlier measurement's file, kept under another name.
  const fs::path earlier = fs::path(onl).parent_path() / ("Earlier" + CurrentLogger().RecorderName + ".ONL");
  fs::copy_file(onl, earlier);

  QString title, filter;
  window->chooseOpenFile = [&](const QString& t, const QString&, const QString& f, const QString&) {
    title = t;
    filter = f;
    return earlier.string();
  };
  window->action(MenuId::ViewOnlineSelect)->trigger();
  EXPECT_EQ(title.toStdString(), "Select a *.ONL file");
  const std::string pattern = "*" + CurrentLogger().RecorderName + ".ONL";
  EXPECT_EQ(filter.toStdString().rfind("ONL file(" + pattern + ")", 0), 0u) << filter.toStdString();
  const std::vector<std::string> opened = shown(earlier.string());
  ASSERT_FALSE(opened.empty());
  EXPECT_EQ(opened.back(), earlier.string());
  EXPECT_TRUE(asked.empty()) << asked.back();
}

// The live tilt angles centre each axis on the recorder's own calibration. The reading gives
// X 528, Y 512, Z 832; the calibration ranges 128..628, 262..762 and 382..882 (midpoints 378,
// 512, 632, spans 500) leave 0.6 g, 0 g and 0.8 g, so the angles are -atan(0.6 / 0.8) =
// -36.8699°, 0° and atan(0.8 / 0.6) = 53.1301°.
TEST_F(MainWindowOnlineTest, TheTiltRecordersLiveAnglesCentreOnItsCalibration) {
  Connect(TarvikTiltNr, {}, [](RegisterImage& rid) {
    // Each range as two words, the upper first; Z as its two bounds.
    rid.setWordAt(450, 628), rid.setWordAt(452, 128);
    rid.setWordAt(454, 762), rid.setWordAt(456, 262);
    rid.setWordAt(458, 382), rid.setWordAt(460, 882);
  });
  window->action(MenuId::RecorderOnline)->trigger();
  TOnlineRecorderFrame* frame = Frame();
  ASSERT_NE(frame, nullptr) << (asked.empty() ? std::string() : asked.back());
  ASSERT_EQ(frame->Family(), OnlineFamily::TarvikTilt);
  frame->Execute();
  ASSERT_EQ(frame->Unit().DataCount(), 1);
  EXPECT_EQ(frame->Bin().ReadMeas(2, 0), 528);
  EXPECT_NEAR(frame->Unit().ReadMeas(2, 0), -36.869897645844, 1e-6);
  EXPECT_NEAR(frame->Unit().ReadMeas(3, 0), 0.0, 1e-6);
  EXPECT_NEAR(frame->Unit().ReadMeas(4, 0), 53.130102354156, 1e-6);
}

// Settings > Out Of Range on a CTD recorder: salinity limits 0..1 psu and depth limits 0..10 m,
// corrected to the violated limit. Live values skip the out-of-range tests except the salinity's,
// which runs as in a conversion: the live salinity is shown as 1 psu, the depth as measured.
TEST_F(MainWindowOnlineTest, TheLiveSalinityTakesTheUsersLimitsAndCorrection) {
  Connect(QBXCTDNr, {}, CtdCalibration);
  const auto oneReading = [this] {
    window->RefreshMenus();
    window->action(MenuId::RecorderOnline)->trigger();
    TOnlineRecorderFrame* frame = Frame();
    EXPECT_NE(frame, nullptr) << (asked.empty() ? std::string() : asked.back());
    if (!frame) return std::vector<double>{};
    EXPECT_EQ(frame->Family(), OnlineFamily::QbxCtd);
    frame->Execute();
    EXPECT_EQ(frame->Unit().DataCount(), 1);
    std::vector<double> row;
    for (int column = 0; column < 4; ++column) row.push_back(frame->Unit().ReadMeas(column, 0));
    frame->ClbutClick();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return row;
  };
  const std::vector<double> before = oneReading();  // temperature, pressure, salinity, conductivity
  ASSERT_EQ(before.size(), 4u);
  ASSERT_GT(before[2], 1.0) << "the reading's salinity lies above the limit chosen below";
  ASSERT_GT(before[1], 10.0) << "the reading's depth lies above the limit chosen below";

  test::WhenShown<TDefTOORForm>([](TDefTOORForm& form) {
    form.rows[kOorRowSal].uvMin->setValue(0);
    form.rows[kOorRowSal].uvMax->setValue(1);
    form.rows[kOorRowPress].uvMin->setValue(0);
    form.rows[kOorRowPress].uvMax->setValue(10);
    form.OkBut->click();
  });
  test::WhenShown<TDEfOorCorrForm>([](TDEfOorCorrForm& form) {
    form.DVRG->Item(2)->click();
    form.UVRG->Item(2)->click();
    form.OKBtn->click();
  });
  window->action(MenuId::SettingsOorLimits)->trigger();
  ASSERT_EQ(window->mainForm()->oorSettings.gOorUvMode, 2);
  ASSERT_EQ(window->mainForm()->oorSettings.gOorUvSal.Max, 1);

  const std::vector<double> after = oneReading();
  ASSERT_EQ(after.size(), 4u);
  EXPECT_DOUBLE_EQ(after[2], 1.0) << "salinity";
  EXPECT_DOUBLE_EQ(after[1], before[1]) << "depth";
  EXPECT_DOUBLE_EQ(after[0], before[0]) << "temperature";
  EXPECT_DOUBLE_EQ(after[3], before[3]) << "conductivity";
}

// Edit > Conductivity definition with "Disable circuit temperature correction in conductivity
// calculation": the live conductivity comes from the raw count itself, 0.02 mS/cm a count,
// although the cell's correction would add 10 counts a degree below its 20 °C reference.
TEST_F(MainWindowOnlineTest, TheLiveConductivityLeavesOutTheCircuitCorrectionTheUserSwitchedOff) {
  Connect(QBXCTDNr, {}, [](RegisterImage& rid) {
    CtdCalibration(rid);
    test::PutConstants(rid, 380, {2500, 10, 0, 0, 0, 0});
  });
  DefineConductivity([](TDRSForm& form) { form.TempcorCb->setChecked(true); });
  TOnlineRecorderFrame* frame = StartOnlineAndRead();
  ASSERT_NE(frame, nullptr) << (asked.empty() ? std::string() : asked.back());
  ASSERT_EQ(frame->Unit().DataCount(), 1);
  ASSERT_EQ(frame->Bin().ReadMeas(2, 0), 4095 - 0x0789) << "the count of a recorder from firmware 20 on";
  EXPECT_NEAR(frame->Unit().ReadMeas(3, 0), 0.02 * 2166, 1e-9);
}

// The inner temperature is tested live as in a conversion, with the limit set the Data
// Definition chose: the user's set, inner-temperature counts 0..1000, corrected to the violated
// limit. With the inner temperature one degree a count, the reading's count 1929 shows 1000.
TEST_F(MainWindowOnlineTest, TheLiveInnerTemperatureIsTestedWithTheLimitSetInForce) {
  window->askRetrieveQuestion = [] { return RememberAnswer{}; };  // no retrieval after connecting
  Connect(TarvikESnr, {}, [](RegisterImage& rid) { test::PutConstants(rid, 190, {0, 1, 0, 0, 0, 0}); });
  test::WhenShown<TDefTOORForm>([](TDefTOORForm& form) {
    form.rows[kOorRowTi].dvMin->setValue(0);
    form.rows[kOorRowTi].dvMax->setValue(1000);
    form.OkBut->click();
  });
  test::WhenShown<TDEfOorCorrForm>([](TDEfOorCorrForm& form) {
    form.DVRG->Item(2)->click();
    form.UVRG->Item(0)->click();
    form.OKBtn->click();
  });
  window->action(MenuId::SettingsOorLimits)->trigger();
  test::WhenShown<TDRForm>([](TDRForm& form) {
    form.OorRb1->click();  // "User definition"
    form.OKBtn->click();
  });
  window->action(MenuId::EditDataDefinition)->trigger();
  ASSERT_EQ(window->mainForm()->recorderIni.gOorUor, 3);

  window->RefreshMenus();
  window->action(MenuId::RecorderOnline)->trigger();
  TOnlineRecorderFrame* frame = Frame();
  ASSERT_NE(frame, nullptr) << (asked.empty() ? std::string() : asked.back());
  ASSERT_EQ(frame->Family(), OnlineFamily::TarvikGtEs);
  frame->Execute();
  ASSERT_EQ(frame->Unit().DataCount(), 1);
  ASSERT_EQ(frame->Bin().ReadMeas(2, 0), 0x0789);
  EXPECT_NEAR(frame->Unit().ReadMeas(2, 0), 1000.0, 1e-9);
}

// Edit > Conductivity definition with "Use fixed depth in Salinity  and sound calculation" at
// 1000 m: the live salinity takes that depth instead of the reading's 11.1 dbar. PSS-78 by hand
// (tests/data/online/live_salinity.py): T = -2.09 °C, C = 43.32 mS/cm give 57.7505 psu at
// 1000 dbar (58.7068 at the reading's pressure).
TEST_F(MainWindowOnlineTest, TheLiveSalinityTakesTheFixedDepthTheUserChose) {
  Connect(QBXCTDNr, {}, CtdCalibration);
  DefineConductivity([](TDRSForm& form) {
    form.UserDefPressCor->setChecked(true);
    form.CTP->setValue(1000);
  });
  TOnlineRecorderFrame* frame = StartOnlineAndRead();
  ASSERT_NE(frame, nullptr) << (asked.empty() ? std::string() : asked.back());
  ASSERT_EQ(frame->Unit().DataCount(), 1);
  EXPECT_NEAR(frame->Unit().ReadMeas(2, 0), 57.750498, 1e-5);
}

// A temperature-only Wisk reads its temperature in two bytes; one of the G series, marked by
// 'G' in its register 2 (the registers count from 1), answers in four. The recorder answers
// with exactly what its kind gives, so a reply asked with the wrong width ends the measurement.
TEST_F(MainWindowOnlineTest, AWiskReadsItsLiveTemperatureInTheWidthItsSeriesAnswers) {
  struct GSeriesCase {
    int registerHoldingG;
    std::vector<uint8_t> reply;
  };
  const GSeriesCase cases[] = {
      {3, {0x23, 0x01}},
      {2, {0x23, 0x01, 0x00, 0x00}},  // G series
      {1, {0x23, 0x01}},
  };
  for (const GSeriesCase& c : cases) {
    SCOPED_TRACE(c.registerHoldingG);
    const auto wisk = [&c](sim::SimModel& m) {
      m.answers[sim::kSimCmdOnlineReading] = c.reply;
      // The connection ends with the status byte (command 14), which this firmware takes
      // without reading it back, and the sleep status.
      m.commands[14] = {sim::SimForm::AckedData, 1, false};
    };
    Connect(QBXWiskNr, wisk, [&c](RegisterImage& rid) {
      rid[2] = gTypeCodesNew[QBXWiskNr];  // the type code of a Wisk outside the G series
      rid[c.registerHoldingG] = 'G';
    });
    TOnlineRecorderFrame* frame = StartOnlineAndRead();
    ASSERT_NE(frame, nullptr) << (asked.empty() ? std::string() : asked.back());
    ASSERT_EQ(frame->Family(), OnlineFamily::QbxT);
    frame->Execute();
    EXPECT_TRUE(asked.empty()) << asked.back();
    ASSERT_EQ(frame->Bin().DataCount(), 2);
    EXPECT_EQ(frame->Bin().ReadMeas(0, 1), 0x0123);
    frame->ClbutClick();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    window->action(MenuId::RecorderDisconnect)->trigger();
  }
}

// The column captions of a live data set, in series order.
std::vector<std::string> LiveColumns(const TData& data) {
  std::vector<std::string> columns;
  for (int i = 0; i < data.SeriesCount(); ++i) columns.push_back(data.GetSeries(i).FColumnCaption);
  return columns;
}

// A Vessa connected as its temperature-only variant (register 1 holding 16) measures live into
// data sets of that variant: a temperature series each and no pressure; the same recorder with
// its pressure channel keeps both.
TEST_F(MainWindowOnlineTest, ATemperatureOnlyVariantsLiveWindowHoldsItsTemperatureAlone) {
  struct LiveVariantCase {
    uint8_t register1;
    OnlineFamily family;
    std::vector<std::string> unitColumns, rawColumns;
  };
  const LiveVariantCase cases[] = {
      {16, OnlineFamily::QbxT, {"Temp(°C)"}, {"Temp"}},
      {0, OnlineFamily::QbxTD, {"Temp(°C)", "Depth(m)"}, {"Temp", "Press"}},
  };
  for (const LiveVariantCase& c : cases) {
    SCOPED_TRACE(int(c.register1));
    Connect(QBXVessaNr, {}, [&c](RegisterImage& rid) { rid[1] = c.register1; });
    ASSERT_EQ(CurrentLogger().SubTypeActive(), c.register1 == 16);
    TOnlineRecorderFrame* frame = StartOnlineAndRead();
    ASSERT_NE(frame, nullptr) << (asked.empty() ? std::string() : asked.back());
    EXPECT_EQ(frame->Family(), c.family);
    EXPECT_EQ(LiveColumns(frame->Unit()), c.unitColumns);
    EXPECT_EQ(LiveColumns(frame->Bin()), c.rawColumns);
    ASSERT_EQ(frame->Unit().DataCount(), 1);
    EXPECT_FALSE(frame->Unit().IsNull(0, 0));  // the reading's temperature
    frame->ClbutClick();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    window->action(MenuId::RecorderDisconnect)->trigger();
  }
}

// The program started as another edition than the default one.
template <TApplicationType kEdition>
class EditionOnlineTest : public MainWindowOnlineTest {
 protected:
  void SetUp() override {
    test::App();
    ResetProgramSession();
    StartApplication(VelmoraValidLoggerTypes(), kEdition, ProgramSession(), ProgramSettings());
    ProgramSession().gProductionMode = false;
    ProgramSession().gConnected = false;
    SetMessageBoxService(boxes);
    CreateLinkedWindow(Asked::CaptionAndText);
    window->connectOptions.now = [] { return EncodeDateTime({2026, 12, 14}, {10, 30, 15, 0}); };
  }
  void TearDown() override {
    MainWindowOnlineTest::TearDown();
    gApplicationType = atVelmora;
  }
};

// The Quorra edition measures the QBX recorders live by their temperature alone, whatever the
// variant their register 1 names.
using QuorraOnlineTest = EditionOnlineTest<atQuorra>;

// A Tisk whose register 1 names no variant is measured by its temperature in this edition, and
// its live data sets are those of the temperature-only variant: no pressure series that no
// reading would ever fill.
TEST_F(QuorraOnlineTest, ATiskMeasuredByItsTemperatureAloneHasNoPressureSeries) {
  Connect(QBXTiskNr, {}, [](RegisterImage& rid) { rid[1] = 0; });
  ASSERT_FALSE(CurrentLogger().SubTypeActive());
  TOnlineRecorderFrame* frame = StartOnlineAndRead();
  ASSERT_NE(frame, nullptr) << (asked.empty() ? std::string() : asked.back());
  EXPECT_EQ(frame->Family(), OnlineFamily::QbxT);
  EXPECT_EQ(LiveColumns(frame->Unit()), std::vector<std::string>{"Temp(°C)"});
  EXPECT_EQ(LiveColumns(frame->Bin()), std::vector<std::string>{"Temp"});
  ASSERT_EQ(frame->Unit().DataCount(), 1);
  EXPECT_FALSE(frame->Unit().IsNull(0, 0));
}

// The pasteurisation edition corrects a Vessa's pressure from firmware 21 on with the load
// coefficient its register image stores (registers 24 to 27, a single), as a retrieval does.
// Count 0x0456 = 1110 gives -1 + 0.005 * 1110 = 4.55 bar (the count's temperature correction
// switched off); the reading's 40 - 0.01 * 291 = 37.09 °C against the sensor's 40 - 0.01 * 2000
// = 20 °C and the coefficient 1/1024 make it 4.55 * (1 + 17.09 / 1024) = 4.62593701171875 bar.
using FennickOnlineTest = EditionOnlineTest<atFennick>;

TEST_F(FennickOnlineTest, AVessasLivePressureTakesTheLoadCoefficientItStores) {
  Connect(QBXVessaNr, {}, [](RegisterImage& rid) {
    const uint8_t coefficient[] = {0x00, 0x00, 0x80, 0x3A};  // 1/1024 as a single
    for (std::size_t i = 0; i < 4; ++i) rid[24 + i] = coefficient[i];
  });
  ASSERT_EQ(CurrentLogger().RecVersion(), 21);
  ASSERT_FALSE(CurrentLogger().SubTypeActive());
  const TUnitsP before = window->settings().units.gUnitsP;
  window->settings().units.gUnitsP = {eBar, 4};
  test::WhenShown<TDRPForm>([](TDRPForm& form) {
    form.CorrectionTemperatureChk->setChecked(true);
    form.OKBtn->click();
  });
  window->action(MenuId::EditPressureDefinition)->trigger();
  TOnlineRecorderFrame* frame = StartOnlineAndRead();
  window->settings().units.gUnitsP = before;
  ASSERT_NE(frame, nullptr) << (asked.empty() ? std::string() : asked.back());
  ASSERT_EQ(frame->Family(), OnlineFamily::QbxTD);
  ASSERT_EQ(frame->Unit().DataCount(), 1);
  EXPECT_NEAR(frame->Unit().ReadMeas(0, 0), 37.09, 1e-12);
  EXPECT_NEAR(frame->Unit().ReadMeas(1, 0), 4.62593701171875, 1e-12);
}

TEST_F(MainWindowOnlineTest, TheCompassHorizontalItemSwitchesTheRecorderAndShowsItsHeading) {
  Connect(TarvikCompassNr);
  QAction* item = window->action(MenuId::RecorderCompassHorizontal);
  ASSERT_TRUE(window->action(MenuId::RecorderCompassPitchRoll)->isVisible());
  item->trigger();
  TOnlineRecorderFrame* frame = Frame();
  ASSERT_NE(frame, nullptr) << (asked.empty() ? std::string() : asked.back());
  EXPECT_EQ(frame->Family(), OnlineFamily::TarvikCompass);
  EXPECT_EQ(frame->findChild<QLabel*>("TextInfo")->text(), "Horizontal");
  // Measuring mode, the horizontal orientation, mode 0, then the frame's own measuring mode.
  const std::vector<uint8_t> setup{52, 'U', 'd', 56, 'U', 'L', 52, 'U', 0};
  const std::vector<uint8_t> wire = recorder->ReceivedBytes();
  ASSERT_GE(wire.size(), setup.size());
  EXPECT_TRUE(std::equal(setup.begin(), setup.end(), wire.begin()));
  recorder->ClearLog();
  frame->Execute();
  EXPECT_EQ(recorder->ReceivedBytes(), (std::vector<uint8_t>{59, 'U', 4}));
  EXPECT_DOUBLE_EQ(frame->Unit().ReadMeas(0, 0), 90.0);
}

// A compass up to firmware 10 is warned about before each of its pitch-and-roll starts, each
// item with its own text.
TEST_F(MainWindowOnlineTest, TheCompassItemsWarnAnOlderRecorderWithTheirOwnTexts) {
  const struct {
    MenuId item;
    std::string text;
  } cases[] = {
      {MenuId::RecorderCompassHorizontal, "        Important!\rPlease do not disconnet the logger while measuring"},
      {MenuId::RecorderCompassVertical, "         Important!\rPlease do not disconnet the logger while measuring"},
  };
  Connect(TarvikCompassNr, [](sim::SimModel& m) { m.firmware = 10; });
  ASSERT_EQ(CurrentLogger().RecVersion(), 10);
  for (const auto& c : cases) {
    SCOPED_TRACE(window->action(c.item)->text().toStdString());
    asked.clear();
    window->RefreshMenus();
    window->action(c.item)->trigger();
    EXPECT_EQ(asked, std::vector<std::string>{"Starting online measurements.: " + c.text});
    TOnlineRecorderFrame* frame = Frame();
    ASSERT_NE(frame, nullptr);
    frame->findChild<QPushButton*>("Clbut")->click();  // Exit
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// A compass up to firmware 10 goes back to its normal mode when the measurement ends, also when
// the file of its values cannot be written: the user is told, and the recorder is not left
// measuring its pitch and roll.
TEST_F(MainWindowOnlineTest, AnExitWhoseFileCannotBeWrittenStillGivesTheCompassItsNormalMode) {
  Connect(TarvikCompassNr, [](sim::SimModel& m) { m.firmware = 10; });
  window->action(MenuId::RecorderCompassHorizontal)->trigger();
  TOnlineRecorderFrame* frame = Frame();
  ASSERT_NE(frame, nullptr) << (asked.empty() ? std::string() : asked.back());
  frame->Timer1Timer();
  ASSERT_EQ(frame->Unit().DataCount(), 1);
  // The values' file, written when the measurement ends, has given way to a folder.
  const fs::path values = OnlineFile(".MAG");
  fs::create_directory(values);
  asked.clear();
  recorder->ClearLog();
  frame->findChild<QPushButton*>("Clbut")->click();  // Exit
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_NE(asked.back().find(values.string()), std::string::npos) << asked.back();
  EXPECT_EQ(recorder->ReceivedBytes(), (std::vector<uint8_t>{35, 'U'}));
  window->RefreshMenus();
  EXPECT_TRUE(window->action(MenuId::RecorderOnline)->isVisible());
  EXPECT_FALSE(link.Form2.gShowComErrors.load());
}

// The measurement is over for the user before the recorder is sent back to its normal mode: the
// line errors of those last commands are no longer reported, and the Recorder menu is back.
TEST_F(MainWindowOnlineTest, TheCommandsBackToNormalModeGoOutOnceLineErrorsAreNoLongerReported) {
  Connect(TarvikCompassNr, [](sim::SimModel& m) { m.firmware = 10; });
  window->action(MenuId::RecorderCompassHorizontal)->trigger();
  TOnlineRecorderFrame* frame = Frame();
  ASSERT_NE(frame, nullptr) << (asked.empty() ? std::string() : asked.back());
  frame->Timer1Timer();
  ASSERT_TRUE(link.Form2.gShowComErrors.load()) << "reported while measuring";
  recorder->hold.BeforeAnswerTo(35);  // the compass's normal mode
  std::optional<bool> reportedAtNormalMode;
  std::thread recorderSide([&] {
    if (recorder->hold.WaitHolding()) reportedAtNormalMode = link.Form2.gShowComErrors.load();
    recorder->hold.Release();
  });
  frame->findChild<QPushButton*>("Clbut")->click();  // Exit
  recorderSide.join();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_TRUE(reportedAtNormalMode.has_value()) << "the recorder was sent its normal mode";
  EXPECT_FALSE(*reportedAtNormalMode);
  window->RefreshMenus();
  EXPECT_TRUE(window->action(MenuId::RecorderOnline)->isVisible());
}

// The compass has been put into its measuring mode when the raw-bytes file turns out not to be
// creatable: no measurement starts, and the compass goes back to its normal mode as after one.
TEST_F(MainWindowOnlineTest, AMeasurementWhoseFileCannotBeCreatedGivesTheCompassItsNormalMode) {
  Connect(TarvikCompassNr, [](sim::SimModel& m) { m.firmware = 10; });
  const fs::path dad = OnlineFile(".DAD");
  // The raw-bytes file's name leads into a folder that does not exist.
  fs::create_symlink(dad.parent_path() / "missing" / "raw", dad);
  window->action(MenuId::RecorderCompassHorizontal)->trigger();
  EXPECT_EQ(Frame(), nullptr);
  ASSERT_FALSE(asked.empty());
  EXPECT_NE(asked.back().find(dad.string()), std::string::npos) << asked.back();
  const std::vector<uint8_t> sent = recorder->ReceivedBytes();
  ASSERT_GE(sent.size(), 2u);
  EXPECT_EQ(std::vector<uint8_t>(sent.end() - 2, sent.end()), (std::vector<uint8_t>{35, 'U'}));
  window->RefreshMenus();
  EXPECT_TRUE(window->action(MenuId::RecorderOnline)->isVisible());
  EXPECT_FALSE(link.Form2.gShowComErrors.load());
}

TEST_F(MainWindowOnlineTest, ARecorderThatCannotBePreparedGivesTheMenuBack) {
  Connect(TarvikCompassNr, [](sim::SimModel& m) { m.commands.erase(52); });
  link.settings.gCommandTimeout = 300;
  window->action(MenuId::RecorderCompassHorizontal)->trigger();
  EXPECT_EQ(Frame(), nullptr);
  ASSERT_FALSE(asked.empty());
  EXPECT_NE(asked.back().find("Could not setup logger"), std::string::npos) << asked.back();
  window->RefreshMenus();
  EXPECT_TRUE(window->action(MenuId::RecorderOnline)->isVisible());
}

// Edit > Pressure definition with "Disable temperature correction in pressure calculation": the
// live pressure of a Vessa is the calibration at the reading's own count, as a conversion takes
// it. The count 0x0456 = 1110 gives -1 + 0.005 * 1110 = 4.55 bar; the correction at the
// reading's 40 - 0.01 * 291 = 37.09 °C, far from the sensor's reference of 40 - 0.01 * 2000 =
// 20 °C, moves it.
TEST_F(MainWindowOnlineTest, TheLivePressureLeavesOutTheTemperatureCorrectionTheUserSwitchedOff) {
  Connect(QBXVessaNr);
  const TUnitsP before = window->settings().units.gUnitsP;
  window->settings().units.gUnitsP = {eBar, 4};
  const auto livePressure = [this](bool correctionOff) {
    test::WhenShown<TDRPForm>([correctionOff](TDRPForm& form) {
      form.CorrectionTemperatureChk->setChecked(correctionOff);
      form.OKBtn->click();
    });
    window->action(MenuId::EditPressureDefinition)->trigger();
    TOnlineRecorderFrame* frame = StartOnlineAndRead();
    EXPECT_NE(frame, nullptr) << (asked.empty() ? std::string() : asked.back());
    if (!frame || frame->Unit().DataCount() != 1) return 0.0;
    const double pressure = frame->Unit().ReadMeas(1, 0);
    frame->ClbutClick();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return pressure;
  };
  const double corrected = livePressure(false);
  const double uncorrected = livePressure(true);
  window->settings().units.gUnitsP = before;
  EXPECT_GT(std::abs(corrected - 4.55), 1e-3) << "the correction moves this reading";
  EXPECT_NEAR(uncorrected, 4.55, 1e-12);
}

// A Tarvik TD whose pressure sensor is of level 3, calibrated at -5 + 0.1 * 250 = 20 °C: the
// live pressure 0.01 * 0x0456 = 11.1 bar read at -5 + 0.1 * 0x0123 = 24.1 °C takes that level's
// load correction, 11.1 * (1 + 4.1 * 0.0022589) = 11.2028025... bar, as a retrieval does (the
// first level's coefficient 0.0022125 would give 11.2006909...).
TEST_F(MainWindowOnlineTest, TheLivePressureTakesTheLoadCorrectionOfTheSensorsLevel) {
  Connect(TarvikTDNr, {}, [](RegisterImage& rid) {
    const TRec& row = gTypeTable[TarvikTDNr];
    test::PutConstants(rid, row.TCA, {-5.0L, 0.1L, 0, 0, 0, 0});
    test::PutConstants(rid, row.PCA, {0, 0.01L, 0, 0, 0, 0});
    test::PutConstants(rid, row.PTCA, {250, 0, 0, 0, 0, 0});
    rid[row.PSensAdr] = 3;
  });
  const TUnitsP before = window->settings().units.gUnitsP;
  window->settings().units.gUnitsP = {eBar, 4};
  TOnlineRecorderFrame* frame = StartOnlineAndRead();
  window->settings().units.gUnitsP = before;
  ASSERT_NE(frame, nullptr) << (asked.empty() ? std::string() : asked.back());
  ASSERT_EQ(frame->Unit().DataCount(), 1);
  EXPECT_NEAR(frame->Unit().ReadMeas(0, 0), 24.1, 1e-12);
  EXPECT_NEAR(frame->Unit().ReadMeas(1, 0), 11.1 * (1 + 4.1 * 0.0022589), 1e-12);
}

// Edit > Inner Temperature Definition with an offset of 250 m°C to subtract: the live inner
// temperature takes it, as a reconversion does. One degree a count, the reading's count 1929
// shows 1928.75.
TEST_F(MainWindowOnlineTest, TheLiveInnerTemperatureTakesTheOffsetTheUserChose) {
  window->askRetrieveQuestion = [] { return RememberAnswer{}; };  // no retrieval after connecting
  Connect(TarvikESnr, {}, [](RegisterImage& rid) { test::PutConstants(rid, 190, {0, 1, 0, 0, 0, 0}); });
  test::WhenShown<TDRTiForm>([](TDRTiForm& form) {
    form.OffSetFrame->AdRbt->click();
    form.OffSetFrame->ZA->setValue(250);
    form.OffSetFrame->PMSub->click();
    form.OKBtn->click();
  });
  window->action(MenuId::EditInnerTemperatureDefinition)->trigger();
  TOnlineRecorderFrame* frame = StartOnlineAndRead();
  SensorDefinitionSettings() = SensorDefinitions{};  // the offset is the program run's
  ASSERT_NE(frame, nullptr) << (asked.empty() ? std::string() : asked.back());
  ASSERT_EQ(frame->Family(), OnlineFamily::TarvikGtEs);
  ASSERT_EQ(frame->Unit().DataCount(), 1);
  ASSERT_EQ(frame->Bin().ReadMeas(2, 0), 0x0789);
  EXPECT_NEAR(frame->Unit().ReadMeas(2, 0), 1928.75, 1e-9);
}

// An interval typed into the frame and confirmed with Enter sets the readings' interval; a
// value below the unit's lowest is raised to it.
TEST_F(MainWindowOnlineTest, AnIntervalTypedIntoTheFrameTakesEffect) {
  Connect(TarvikTDNr);
  window->action(MenuId::RecorderOnline)->trigger();
  TOnlineRecorderFrame* frame = Frame();
  ASSERT_NE(frame, nullptr) << (asked.empty() ? std::string() : asked.back());
  auto* spin = frame->findChild<QSpinBox*>(QStringLiteral("SpinEdit1"));
  ASSERT_NE(spin, nullptr);
  struct TypedInterval {
    int unit;  // 0 minutes, 1 seconds, 2 milliseconds
    const char* typed;
    int shown, intervalMs;
  };
  const TypedInterval cases[] = {
      {2, "500", 500, 500}, {2, "150", 200, 200}, {2, "1500", 1500, 1500}, {1, "12", 12, 12000}, {0, "0", 1, 60000},
  };
  for (const TypedInterval& c : cases) {
    SCOPED_TRACE(c.typed);
    frame->findChild<QAbstractButton*>(QStringLiteral("TimeUnit%1").arg(c.unit))->click();
    spin->selectAll();
    QTest::keyClicks(spin, QString::fromLatin1(c.typed));
    QTest::keyClick(spin, Qt::Key_Return);
    EXPECT_EQ(spin->value(), c.shown);
    EXPECT_EQ(frame->TimerInterval(), c.intervalMs);
  }
}

// The data folder lost while measuring (a stick pulled out): the reading that cannot be stored
// ends the measurement with the reason, and the Recorder menu comes back.
TEST_F(MainWindowOnlineTest, AReadingThatCannotBeStoredEndsTheMeasurementWithItsReason) {
  Connect(TarvikTDNr);
  window->action(MenuId::RecorderOnline)->trigger();
  TOnlineRecorderFrame* frame = Frame();
  ASSERT_NE(frame, nullptr) << (asked.empty() ? std::string() : asked.back());
  // The raw data set's file, opened for its rows at the first reading, has given way to a folder.
  const fs::path rows = OnlineFile(".ONB");
  fs::remove(rows);
  fs::create_directory(rows);
  frame->Timer1Timer();
  ASSERT_FALSE(asked.empty());
  EXPECT_NE(asked.back().find(rows.string()), std::string::npos) << asked.back();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(window->onlineWindow(), nullptr);
  window->RefreshMenus();
  EXPECT_TRUE(window->action(MenuId::RecorderOnline)->isVisible());
  EXPECT_FALSE(link.Form2.gShowComErrors.load());
}

// The disk fills up at the reading that moves the data sets' rows to more room: the raw bytes
// cannot be written, the measurement ends with the reason, and the chart, which stays open with
// its readings, shows them all from where they now lie.
TEST_F(MainWindowOnlineTest, AChartLeftOpenByAFullDiskShowsEveryReading) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  Connect(TarvikTDNr);
  window->action(MenuId::RecorderOnline)->trigger();
  TOnlineRecorderFrame* frame = Frame();
  ASSERT_NE(frame, nullptr) << (asked.empty() ? std::string() : asked.back());
  const int room = frame->Unit().Capacity();
  for (int i = 0; i < room; ++i) frame->Timer1Timer();
  ASSERT_EQ(frame->Unit().DataCount(), room);
  ASSERT_TRUE(asked.empty()) << asked.back();
  const QPointer<TDataChart> chart = frame->Chart();
  const fs::path dad = OnlineFile(".DAD");
  ASSERT_TRUE(FillDiskUnder(dad));
  frame->Timer1Timer();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_NE(asked.back().find(dad.string()), std::string::npos) << asked.back();
  test::ExpectChartLeftWithEveryReading(*window, chart, room + 1);
  // The readings before the full disk are on it.
  EXPECT_EQ(test::FileLines(dad).size(), static_cast<std::size_t>(4 * room));
}

}  // namespace
}  // namespace velmora
