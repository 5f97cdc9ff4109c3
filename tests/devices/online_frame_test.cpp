// The live measurement frame against the simulated recorder: the commands on the wire, the
// decoded rows, the raw-bytes file with its packing, the streamed and the closing data files,
// the interval controls, pause and the end on a silent recorder. The timer never runs: each
// test drives the ticks itself.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>
#include <fstream>

#include "core/dat_format.h"
#include "core/startup.h"
#include "data/setup_recorder_data.h"
#include "devices/online_families.h"
#include "devices/online_interval.h"
#include "devices/ui/online_dispatch.h"
#include "devices/ui/online_recorder_frame.h"
#include "devices/online_frame_fixture.h"
#include "link/connect_fixture.h"
#include "link/link_session.h"
#include "shell/file_lines.h"
#include "shell/qt_app.h"
#include "shell/temp_dir.h"
#include "sim/sim_models.h"
#include "sim/sim_recorder.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

using test::DataLines;

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> f;
  std::size_t at = 0;
  for (std::size_t tab; (tab = line.find('\t', at)) != std::string::npos; at = tab + 1)
    f.push_back(line.substr(at, tab - at));
  f.push_back(line.substr(at));
  return f;
}

TEST(OnlinePacking, TwoTwelveBitCountsGoIntoThreeBytes) {
  struct Case {
    uint16_t first, second;
    std::array<uint8_t, 3> bytes;
  };
  // Low bytes first, then the first high nibble under the second's.
  for (const Case& c : {Case{0x0123, 0x0456, {35, 86, 65}}, Case{0x0FFF, 0x0000, {255, 0, 15}},
                        Case{0x0000, 0x0FFF, {0, 255, 240}}, Case{0x0ABC, 0x0DEF, {0xBC, 0xEF, 0xDA}}})
    EXPECT_EQ(PackTwoCounts(c.first, c.second), c.bytes) << c.first << " " << c.second;
}

TEST(OnlineInterval, EachUnitKeepsItsLastValueAndRaisesTooLowOnes) {
  OnlineInterval i;
  EXPECT_EQ(i.IntervalMs(), 2001);  // the frame's first interval until the user sets one
  EXPECT_EQ(i.ChangeValue(150), 200);
  EXPECT_EQ(i.IntervalMs(), 200);
  EXPECT_EQ(i.RefreshEvery(), 100);
  EXPECT_EQ(i.ChangeValue(1500), 1500);
  EXPECT_EQ(i.RefreshEvery(), 20);
  OnlineIntervalView v = i.ChooseUnit(OnlineInterval::Minutes);
  EXPECT_EQ(v.label, "Interval (Min)");
  EXPECT_EQ(v.value, 1);
  EXPECT_EQ(i.ChangeValue(0), 1);
  EXPECT_EQ(i.IntervalMs(), 60000);
  EXPECT_EQ(i.ChangeValue(3), 3);
  EXPECT_EQ(i.RefreshEvery(), 2);
  v = i.ChooseUnit(OnlineInterval::Seconds);
  EXPECT_EQ(v.label, "Interval (Sec)");
  EXPECT_EQ(v.value, 5);
  EXPECT_EQ(i.ChangeValue(0), 1);
  EXPECT_EQ(i.IntervalMs(), 1000);
  EXPECT_EQ(i.ChooseUnit(OnlineInterval::Minutes).value, 3);
  EXPECT_EQ(i.ChooseUnit(OnlineInterval::Milliseconds).value, 1500);
  EXPECT_EQ(i.ChooseUnit(OnlineInterval::Seconds).value, 1);
}

// A recorder of `type` on the link, its register image with the calibration of the test
// recorders where they have one, and a frame over it in a folder of its own.
class OnlineFrameTest : public test::OnlineFrameFixture {
 protected:
  static void SetUpTestSuite() { StartOnlineProgram(); }

  void Connect(TLoggerType type, bool calibrated = true, std::function<void(sim::SimModel&)> change = {}) {
    ConnectSim(type, {}, change, calibrated);
  }

  OnlineFrameContext Context(bool subTypeActive = false) { return BaseContext(subTypeActive); }

  TOnlineRecorderFrame* Open(OnlineFamily family, bool binary = false, bool subTypeActive = false) {
    TOnlineRecorderFrame* f = TOnlineRecorderFrame::Open(family, Context(subTypeActive), binary);
    frames_.push_back(f->Chart());
    return f;
  }
};

// Model 27 streams: temperature 0x0123 and pressure 0x0456 under T = 45 - 0.001 count.
TEST_F(OnlineFrameTest, TarvikTdStreamsItsRowsAndWritesTheReplyBytes) {
  Connect(TarvikTDNr);
  TOnlineRecorderFrame* f = Open(OnlineFamily::TarvikTD);
  // Headers of both data sets exist before the first reading.
  EXPECT_EQ(test::FileLines(File(".ONB")).back(), "#D\tData:\t65535");
  EXPECT_EQ(test::FileLines(File(".ONL")).back(), "#D\tData:\t65535");
  EXPECT_TRUE(f->TimerActive());
  EXPECT_EQ(f->TimerInterval(), 2001);
  recorder->ClearLog();
  f->Execute();
  f->Execute();
  // Command 1 and the acknowledge of its echo, once per reading.
  EXPECT_EQ(Received(), (std::vector<uint8_t>{1, 'U', 1, 'U'}));
  ASSERT_EQ(f->Bin().DataCount(), 2);
  EXPECT_EQ(f->Bin().ReadMeas(0, 1), 0x0123);
  EXPECT_EQ(f->Bin().ReadMeas(1, 1), 0x0456);
  EXPECT_NEAR(f->Unit().ReadMeas(0, 0), 45 - 0.291, 1e-9);
  EXPECT_EQ(test::FileLines(File(".DAD")), (std::vector<std::string>{"35", "1", "86", "4", "35", "1", "86", "4"}));
  // Streamed rows: numbered from 0, times to the millisecond.
  const auto bin = DataLines(File(".ONB"));
  ASSERT_EQ(bin.size(), 2u);
  EXPECT_EQ(Fields(bin[0])[0], "0");
  EXPECT_EQ(Fields(bin[1])[0], "1");
  EXPECT_EQ(Fields(bin[0]).back(), "1110");
  EXPECT_NE(Fields(bin[1])[1].find(".500"), std::string::npos) << bin[1];
  const auto unit = DataLines(File(".ONL"));
  ASSERT_EQ(unit.size(), 2u);
  EXPECT_EQ(Fields(unit[0])[2], "44.709");
  f->ClbutClick();
  EXPECT_EQ(ended, 1);
  DeleteLater();
  // The chart and its data stay open after Exit.
  ASSERT_TRUE(frames_.back());
  EXPECT_EQ(DataLines(File(".ONB")).size(), 2u);
}

// The user's units and offset switches reach the live values: 44.709 °C less an offset of
// 0.5 °C is 44.209 °C, shown as 44.209 * 1.8 + 32 = 111.5762 °F; the raw counts stay as read.
TEST_F(OnlineFrameTest, TheLiveValuesTakeTheUsersUnitAndOffset) {
  Connect(TarvikTDNr);
  OnlineFrameContext c = Context();
  c.settings.gUnitsT = {eFahrenheit, 3};
  c.settings.gOffsetT = {0.5L, true, false, 1};
  auto* f = TOnlineRecorderFrame::Open(OnlineFamily::TarvikTD, std::move(c), false);
  frames_.push_back(f->Chart());
  f->Execute();
  ASSERT_EQ(f->Unit().DataCount(), 1);
  EXPECT_EQ(f->Bin().ReadMeas(0, 0), 0x0123);
  EXPECT_NEAR(f->Unit().ReadMeas(0, 0), 111.5762, 1e-9);
  f->ClbutClick();
}

// An offset stored but switched off leaves the value alone.
TEST_F(OnlineFrameTest, AnOffsetSwitchedOffIsNotApplied) {
  Connect(TarvikTDNr);
  OnlineFrameContext c = Context();
  c.settings.gOffsetT = {0.5L, false, true, 1};
  auto* f = TOnlineRecorderFrame::Open(OnlineFamily::TarvikTD, std::move(c), false);
  frames_.push_back(f->Chart());
  f->Execute();
  ASSERT_EQ(f->Unit().DataCount(), 1);
  EXPECT_NEAR(f->Unit().ReadMeas(0, 0), 44.709, 1e-9);
  f->ClbutClick();
}

TEST_F(OnlineFrameTest, ASecondMeasurementMovesTheFirstOnesFilesAside) {
  Connect(TarvikTDNr);
  TOnlineRecorderFrame* f = Open(OnlineFamily::TarvikTD);
  f->Execute();
  f->ClbutClick();
  DeleteLater();
  f = Open(OnlineFamily::TarvikTD);
  for (const char* e : {".DAD", ".ONB", ".ONL"}) {
    EXPECT_TRUE(fs::exists(dir.path() / (std::string("1-0T1234") + e))) << e;
    EXPECT_TRUE(fs::exists(File(e))) << e;
  }
  EXPECT_EQ(test::FileLines(dir.path() / "1-0T1234.DAD").size(), 4u);
  EXPECT_TRUE(test::FileLines(File(".DAD")).empty());
  f->ClbutClick();
}

// QBX depth recorders pack temperature and pressure three bytes to a reading and write their
// data sets when the measurement ends.
TEST_F(OnlineFrameTest, QbxTdPacksEachReadingAndWritesItsDataSetsAtTheEnd) {
  Connect(QBXVessaNr);
  TOnlineRecorderFrame* f = Open(OnlineFamily::QbxTD, true);
  recorder->ClearLog();
  f->Execute();
  f->Execute();
  EXPECT_EQ(Received(), (std::vector<uint8_t>{2, 'U', 2, 'U'}));
  EXPECT_EQ(test::FileLines(File(".DAD")), (std::vector<std::string>{"35", "86", "65", "35", "86", "65"}));
  EXPECT_FALSE(fs::exists(File(".ONB")));
  EXPECT_FALSE(fs::exists(File(".ONL")));
  // T = 40 - 0.01 count.
  EXPECT_NEAR(f->Unit().ReadMeas(0, 0), 40 - 2.91, 1e-9);
  f->ClbutClick();
  const auto bin = DataLines(File(".ONB"));
  ASSERT_EQ(bin.size(), 2u);
  EXPECT_EQ(Fields(bin[0])[0], "1");
  EXPECT_EQ(Fields(bin[0]).at(2), "291");
  EXPECT_EQ(Fields(bin[0]).at(3), "1110");
  const auto onl = test::FileLines(File(".ONL"));
  EXPECT_EQ(onl.back().substr(0, 2), "2\t");
  EXPECT_NE(std::find_if(onl.begin(), onl.end(), [](const std::string& l) { return l.starts_with("#D\tData:\t2\t"); }),
            onl.end());
}

// Temperature-only variants: two readings make one packed record.
TEST_F(OnlineFrameTest, TemperatureOnlyReadingsArePackedInPairs) {
  Connect(QBXVessaNr);
  TOnlineRecorderFrame* f = Open(OnlineFamily::QbxT, false, true);
  const std::size_t lines[] = {0, 3, 3, 6};
  for (std::size_t expected : lines) {
    f->Execute();
    EXPECT_EQ(test::FileLines(File(".DAD")).size(), expected);
  }
  // Samples 1 and 2 are both 0x0123: second low byte, first low byte, the high nibbles.
  EXPECT_EQ(test::FileLines(File(".DAD")), (std::vector<std::string>{"35", "35", "17", "35", "35", "17"}));
  f->ClbutClick();
}

// Model 14 without an answer to its tilt command: the reading goes on, its tilt has no values.
TEST_F(OnlineFrameTest, QbxTiltWithoutTiltAnswerShowsNoTiltValues) {
  Connect(QbxTiltNr, true, [](sim::SimModel& m) { m.commands.erase(3); });
  link.settings.gCommandTimeout = 300;
  TOnlineRecorderFrame* f = Open(OnlineFamily::QbxTilt, true);
  f->Execute();
  ASSERT_TRUE(f->Running());
  ASSERT_EQ(f->Bin().DataCount(), 1);
  EXPECT_EQ(f->Bin().ReadMeas(0, 0), 0x0123);
  for (int s = 2; s < 5; ++s) {
    EXPECT_TRUE(f->Bin().IsNull(s, 0)) << s;
    EXPECT_TRUE(f->Unit().IsNull(s, 0)) << s;
  }
  // The record keeps its layout: the packed pair, a 0, and no tilt bytes.
  EXPECT_EQ(test::FileLines(File(".DAD")),
            (std::vector<std::string>{"35", "86", "65", "0", "0", "0", "0", "0", "0", "0"}));
  f->ClbutClick();
}

TEST_F(OnlineFrameTest, QbxTiltWithItsTiltAnswerConvertsTheAxes) {
  Connect(QbxTiltNr);
  TOnlineRecorderFrame* f = Open(OnlineFamily::QbxTilt, true);
  recorder->ClearLog();
  f->Execute();
  EXPECT_EQ(Received(), (std::vector<uint8_t>{2, 'U', 3, 'U'}));
  EXPECT_EQ(f->Bin().ReadMeas(2, 0), 0x0200);
  EXPECT_EQ(f->Bin().ReadMeas(3, 0), 0x0210);
  EXPECT_EQ(f->Bin().ReadMeas(4, 0), 0x0340);
  EXPECT_FALSE(f->Unit().IsNull(4, 0));
  EXPECT_EQ(test::FileLines(File(".DAD")),
            (std::vector<std::string>{"35", "86", "65", "0", "0", "2", "16", "2", "64", "3"}));
  f->ClbutClick();
}

// Model 21: the raw words are exact; the frame has no conversion of them, so it shows none.
TEST_F(OnlineFrameTest, TarvikCtdShowsItsRawWordsAndNoMadeUpValues) {
  Connect(TarvikCTDnr, false);
  TOnlineRecorderFrame* f = Open(OnlineFamily::TarvikCtd);
  f->Execute();
  ASSERT_EQ(f->Bin().DataCount(), 1);
  const double words[] = {0x0123, 0x0456, 0x0789, 0x0800};
  for (int s = 0; s < 4; ++s) {
    EXPECT_EQ(f->Bin().ReadMeas(s, 0), words[s]);
    EXPECT_TRUE(f->Unit().IsNull(s, 0)) << s;
  }
  EXPECT_EQ(test::FileLines(File(".DAD")).size(), 8u);
  f->ClbutClick();
  const auto onl = DataLines(File(".ONL"));
  ASSERT_EQ(onl.size(), 1u);
  EXPECT_EQ(Fields(onl[0]).back(), "____");
}

TEST_F(OnlineFrameTest, PauseStopsTheTimerUntilContinued) {
  Connect(TarvikTDNr);
  TOnlineRecorderFrame* f = Open(OnlineFamily::TarvikTD);
  auto* button = f->findChild<QPushButton*>("Button1");
  ASSERT_NE(button, nullptr);
  button->click();
  EXPECT_FALSE(f->TimerActive());
  EXPECT_EQ(button->text(), "Continue");
  button->click();
  EXPECT_TRUE(f->TimerActive());
  EXPECT_EQ(button->text(), "Pause");
  f->RadioGroup1Click(OnlineInterval::Seconds);
  EXPECT_EQ(f->TimerInterval(), 5000);
  EXPECT_EQ(f->findChild<QLabel*>("Label1")->text(), "Interval (Sec)");
  f->ClbutClick();
}

// A recorder that stops answering ends the measurement with the message, and the files stay.
TEST_F(OnlineFrameTest, ASilentRecorderEndsTheMeasurement) {
  Connect(QBXVessaNr);
  link.settings.gCommandTimeout = 300;
  QPointer<TOnlineRecorderFrame> f = Open(OnlineFamily::QbxTD);
  f->Execute();
  recorder->faults.silent = true;
  f->Execute();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "Communication error!\rPlease check the connection\rOnline measurements are discontinued");
  EXPECT_EQ(ended, 1);
  DeleteLater();
  EXPECT_TRUE(f.isNull());
  EXPECT_EQ(DataLines(File(".ONB")).size(), 1u);
  EXPECT_EQ(test::FileLines(File(".DAD")).size(), 3u);
}

// The compass shows heading, pitch and roll in tenths; no raw row and no raw bytes.
TEST_F(OnlineFrameTest, CompassWritesItsValuesToTheMagFileOnly) {
  Connect(TarvikCompassNr, false);
  OnlineFrameContext c = Context();
  c.recorder.onlineFlag = true;
  auto* f = TOnlineRecorderFrame::Open(OnlineFamily::TarvikCompass, c, true);
  frames_.push_back(f->Chart());
  EXPECT_EQ(f->findChild<QLabel*>("TextInfo")->text(), "Horizontal");
  recorder->ClearLog();
  f->Execute();
  EXPECT_EQ(Received(), (std::vector<uint8_t>{59, 'U', 4}));
  ASSERT_EQ(f->Unit().DataCount(), 1);
  EXPECT_DOUBLE_EQ(f->Unit().ReadMeas(0, 0), 90.0);
  EXPECT_DOUBLE_EQ(f->Unit().ReadMeas(1, 0), -1.0);
  EXPECT_DOUBLE_EQ(f->Unit().ReadMeas(2, 0), 1.2);
  EXPECT_EQ(f->Bin().DataCount(), 0);
  f->ClbutClick();
  EXPECT_TRUE(test::FileLines(File(".DAD")).empty());
  EXPECT_TRUE(DataLines(File(".ONB")).empty());
  EXPECT_EQ(DataLines(File(".MAG")).size(), 1u);
}

TEST_F(OnlineFrameTest, TheFrameSitsOnTheLeftOfItsChartWithItsTextsWhole) {
  Connect(TarvikTDNr);
  TOnlineRecorderFrame* f = Open(OnlineFamily::TarvikTD);
  for (int i = 0; i < 5; ++i) f->Execute();
  TDataChart* chart = f->Chart();
  chart->resize(900, 500);
  QCoreApplication::processEvents();
  // At least as wide as drawn, wider where the font needs it: no choice of time unit is cut.
  EXPECT_GE(f->width(), 125);
  EXPECT_LT(f->x(), 20);
  const QList<QRadioButton*> units = f->findChildren<QRadioButton*>();
  ASSERT_EQ(units.size(), 3);
  for (const QRadioButton* unit : units)
    EXPECT_GE(unit->width(), unit->sizeHint().width()) << unit->text().toStdString();
  const QPixmap shot = chart->grab();
  ASSERT_FALSE(shot.isNull());
  const char* out = std::getenv("VELMORA_SCREENSHOTS");
  const fs::path file = (out ? fs::path(out) : dir.path()) / "online_frame.png";
  EXPECT_TRUE(shot.save(QString::fromStdString(file.string())));
  f->ClbutClick();
}

// The other families: the command of a reading, its raw counts, the raw bytes written and
// whether the rows stream, each against the simulated recorder's reading of that family.
TEST_F(OnlineFrameTest, EachFamilyReadsItsReplyAndWritesItsRawBytes) {
  struct Case {
    TLoggerType type;
    OnlineFamily family;
    std::vector<uint8_t> wire;
    std::vector<double> raw;
    std::vector<std::string> dad;  // after two readings
    bool streams;
  };
  const Case cases[] = {
      {TarvikZellUsbNr, OnlineFamily::TarvikZellUsb, {1, 'U'}, {0x0123}, {"35", "1", "35", "1"}, true},
      {TarvikTiltNr,
       OnlineFamily::TarvikTilt,
       {1, 'U'},
       {0x0123, 0x0456, 0x0210, 0x0200, 0x0340},
       {"35", "1", "86", "4", "0", "2", "16", "2", "64", "3", "35", "1", "86", "4", "0", "2", "16", "2", "64", "3"},
       true},
      {TarvikGTnr,
       OnlineFamily::TarvikGtEs,
       {2, 'U'},
       {0x0123, 0x0456, 0x0789},
       {"35", "1", "86", "4", "137", "7", "35", "1", "86", "4", "137", "7"},
       false},
      {TarvikLCnr, OnlineFamily::TarvikLC, {1, 'U'}, {0x0123}, {}, false},
      // Pairs of readings: (T1, P1), then (T2, P2) and (C1, C2).
      {QBXCTDNr,
       OnlineFamily::QbxCtd,
       {2, 'U'},
       {0x0123, 0x0456, 0x0789},
       {"35", "86", "65", "35", "86", "65", "137", "137", "119"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.type));
    base_ = "T" + std::to_string(int(c.type));
    Connect(c.type, false);
    TOnlineRecorderFrame* f = Open(c.family, true);
    recorder->ClearLog();
    f->Execute();
    EXPECT_EQ(Received(), c.wire);
    EXPECT_EQ(DataLines(File(".ONB")).size(), c.streams ? 1u : 0u);
    f->Execute();
    ASSERT_EQ(f->Bin().DataCount(), 2);
    for (std::size_t s = 0; s < c.raw.size(); ++s) EXPECT_EQ(f->Bin().ReadMeas(int(s), 1), c.raw[s]) << s;
    EXPECT_FALSE(f->Unit().IsNull(0, 1));  // converted, not left empty
    EXPECT_EQ(test::FileLines(File(".DAD")), c.dad);
    f->ClbutClick();
    EXPECT_EQ(DataLines(File(".ONB")).size(), 2u);
    EXPECT_EQ(DataLines(File(".ONL")).size(), 2u);
    link.CloseComPort();
  }
}

// Model 5 from firmware 20 on counts its conductivity down: 4095 is stored as 0.
TEST_F(OnlineFrameTest, NewerQbxCtdFirmwareInvertsTheConductivityCount) {
  Connect(QBXCTDNr, false);
  recorder->SetAnswer(2, {0x23, 0x01, 0x56, 0x04, 0xFF, 0x0F});
  OnlineFrameContext c = Context();
  c.recorder.type5Fw20 = true;
  auto* f = TOnlineRecorderFrame::Open(OnlineFamily::QbxCtd, c, true);
  frames_.push_back(f->Chart());
  f->Execute();
  EXPECT_EQ(f->Bin().ReadMeas(2, 0), 0);
  f->ClbutClick();
}

// Model 27 with firmware 19 or 20 gets four settings bytes back from its register image when
// the measurement ends; firmware 21 needs none.
TEST_F(OnlineFrameTest, OlderTarvikTdFirmwareGetsItsSettingsBytesBack) {
  for (uint8_t firmware : {uint8_t(19), uint8_t(21)}) {
    SCOPED_TRACE(int(firmware));
    Connect(TarvikTDNr, true, [firmware](sim::SimModel& m) {
      m.firmware = firmware;
      m.commands[21] = {sim::SimForm::EchoedData, 4, false, 1, true};
    });
    for (int i = 0; i < 4; ++i) rid_[129 + i] = uint8_t(0xA0 + i);
    TOnlineRecorderFrame* f = Open(OnlineFamily::TarvikTD);
    f->Execute();
    f->ClbutClick();
    const auto writes = recorder->DataWrites(firmware == 19 ? 1 : 0);
    if (firmware == 19) {
      ASSERT_EQ(writes.size(), 1u);
      EXPECT_EQ(writes[0].command, 21);
      EXPECT_EQ(writes[0].data, (std::vector<uint8_t>{0xA0, 0xA1, 0xA2, 0xA3}));
    } else {
      EXPECT_TRUE(writes.empty());
    }
    link.CloseComPort();
  }
}

TEST(OnlineDispatch, EachRecorderTypeFindsItsFrame) {
  EXPECT_NE(FindOnlineRow({TarvikTDNr}), nullptr);
  EXPECT_NE(FindOnlineRow({QBXCTDNr}), nullptr);
  EXPECT_NE(FindOnlineRow({TarvikCompassNr, false, false, true}), nullptr);
  // A temperature-only variant and the plain depth recorder get different frames.
  EXPECT_NE(FindOnlineRow({QBXVessaNr, true}), FindOnlineRow({QBXVessaNr, false}));
  EXPECT_EQ(FindOnlineRow({QBXVessaNr, false, true}), FindOnlineRow({QBXVessaNr, true}));
  // The compass menu item takes only the compass; its tilt measurement is another row.
  EXPECT_NE(FindOnlineRow({TarvikCompassNr}), FindOnlineRow({TarvikCompassNr, false, false, true}));
  EXPECT_EQ(FindOnlineRow({TarvikTiltNr}), FindOnlineRow({TarvikCompassNr}));
}

}  // namespace
}  // namespace velmora
