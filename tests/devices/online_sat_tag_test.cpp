// The satellite tag's live measurements against the simulated tag: the command of each, the
// rows of its data sets and the files it keeps. The primary reading converts with the tag's
// constant sets, worked by hand here:
//   T  = -5 + count/128 °C, Ti = -10 + count/64 °C, P = count/1024 bar,
//   light = 10^(x/16384 + x²/2³⁰) lux.
// The tag answers inner temperature 1600 (15 °C), temperature 3200 (20 °C), pressure 1024
// (1 bar) and light 16384 (10^1.25 = 17.78279410038923 lux). The timer never runs: each test
// drives the ticks itself.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

#include <cstring>
#include <fstream>

#include "core/startup.h"
#include "data/setup_recorder_data.h"
#include "devices/ui/online_dispatch.h"
#include "devices/ui/online_sat_tag_frames.h"
#include "link/connect_fixture.h"
#include "link/link_session.h"
#include "shell/qt_app.h"
#include "devices/online_frame_fixture.h"
#include "shell/temp_dir.h"
#include "sim/sim_models.h"
#include "sim/sim_recorder.h"
#include "devices/sat_tag_constant_sets.h"
#include "shell/file_lines.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

class OnlineSatTagTest : public test::OnlineFrameFixture {
 protected:
  static void SetUpTestSuite() { StartOnlineProgram(); }

  void SetUp() override {
    ConnectSim(PTHessalNr, [](RegisterImage& rid) { test::PutSatTagConstantSets(rid); });
  }

  OnlineFrameContext Context() {
    OnlineFrameContext c = BaseContext(false, 0);
    c.settings.gUnitsT = c.settings.gUnitsTi = {eCelsius, 3};
    c.settings.gUnitsP = {eBar, 3};
    c.settings.gUnitsL = {eLux, 2};
    return c;
  }

  TOnlinePTHessalFrame* Open(SatTagOnline kind, bool binary = false) { return Open(kind, Context(), binary); }
  TOnlinePTHessalFrame* Open(SatTagOnline kind, OnlineFrameContext context, bool binary = false) {
    auto* f = qobject_cast<TOnlinePTHessalFrame*>(OpenSatTagOnline(kind, std::move(context), binary));
    if (f) frames_.push_back(f->Chart());
    return f;
  }
};

TEST_F(OnlineSatTagTest, EachMeasurementPreparesTheTagAndAsksItsOwnCommand) {
  struct Case {
    SatTagOnline kind;
    uint8_t command;
    std::vector<std::string> extensions;
    std::vector<std::string> dad;
  };
  const Case cases[] = {
      {SatTagOnline::Primary, 1, {".DAD", ".ONB", ".ONL"}, {"64", "6", "128", "12", "0", "4", "0", "64"}},
      {SatTagOnline::Secondary, 43, {".DAD2", ".ONB2", ".ONL2"}, {"17", "0", "34", "0", "51", "0", "68", "0"}},
      {SatTagOnline::BurnWire, 34, {".DADBW", ".OBB", ".OBD"}, {"18", "171"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extensions[0]);
    recorder->ClearLog();
    TOnlinePTHessalFrame* f = Open(c.kind);
    ASSERT_NE(f, nullptr);
    // The register copy with its status, then PC mode.
    EXPECT_EQ(recorder->ReceivedBytes(), (std::vector<uint8_t>{9, 'U', 12}));
    recorder->ClearLog();
    f->Execute();
    EXPECT_EQ(recorder->ReceivedBytes(), (std::vector<uint8_t>{c.command, 'U'}));
    EXPECT_EQ(test::FileLines(File(c.extensions[0])), c.dad);
    // Not streamed: the data sets go to their files when the measurement ends.
    EXPECT_FALSE(fs::exists(File(c.extensions[1])));
    f->ClbutClick();
    DeleteLater();
    EXPECT_EQ(test::DataCells(File(c.extensions[1])).size(), 1u);
    EXPECT_EQ(test::DataCells(File(c.extensions[2])).size(), 1u);
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// Raw row: temperature, pressure, inner temperature, light; the values by the tag's sets.
TEST_F(OnlineSatTagTest, ThePrimaryReadingConvertsWithTheTagsConstantSets) {
  TOnlinePTHessalFrame* f = Open(SatTagOnline::Primary);
  f->Execute();
  ASSERT_EQ(f->Bin().DataCount(), 1);
  const double raw[] = {3200, 1024, 1600, 16384};
  const double unit[] = {20.0, 1.0, 15.0, 17.78279410038923};
  for (int s = 0; s < 4; ++s) {
    EXPECT_EQ(f->Bin().ReadMeas(s, 0), raw[s]) << s;
    EXPECT_NEAR(f->Unit().ReadMeas(s, 0), unit[s], 1e-9) << s;
  }
  f->ClbutClick();
  EXPECT_EQ(test::DataCells(File(".ONB")), (std::vector<std::vector<std::string>>{{"3200", "1024", "1600", "16384"}}));
}

// The unit data set is headed by the user's units: 20 °C = 68 °F, 15 °C = 59 °F, 1 bar is
// 10.197162129779283 m of fresh water, 17.78279410038923 lux are 1.6520618822360857 foot-candles.
TEST_F(OnlineSatTagTest, ThePrimaryValuesAreInTheUsersUnits) {
  OnlineFrameContext c = Context();
  c.settings.gUnitsT = c.settings.gUnitsTi = {eFahrenheit, 3};
  c.settings.gUnitsP = {eMeter, 3};
  c.settings.gUnitsL = {eFootCandle, 2};
  TOnlinePTHessalFrame* f = Open(SatTagOnline::Primary, std::move(c));
  f->Execute();
  const double unit[] = {68.0, 10.197162129779283, 59.0, 1.6520618822360857};
  for (int s = 0; s < 4; ++s) EXPECT_NEAR(f->Unit().ReadMeas(s, 0), unit[s], 1e-9) << s;
  f->ClbutClick();
}

TEST_F(OnlineSatTagTest, TheSecondaryUnitFileHoldsOnlyZerosAndItsRawFileTheCounts) {
  TOnlinePTHessalFrame* f = Open(SatTagOnline::Secondary);
  f->Execute();
  f->Execute();
  f->ClbutClick();
  using Rows = std::vector<std::vector<std::string>>;
  const std::vector<std::string> counts{"17", "34", "51", "68"};
  EXPECT_EQ(test::DataCells(File(".ONB2")), (Rows{counts, counts}));
  const Rows unit = test::DataCells(File(".ONL2"));
  ASSERT_EQ(unit.size(), 2u);
  for (const auto& row : unit) {
    ASSERT_EQ(row.size(), 4u);
    for (const std::string& cell : row) EXPECT_EQ(std::stod(cell), 0.0) << cell;
  }
}

TEST_F(OnlineSatTagTest, TheBurnWireUnitFileHoldsOneNullCellARow) {
  // The raw data set is shown whatever the user's choice.
  TOnlinePTHessalFrame* f = Open(SatTagOnline::BurnWire, false);
  f->Execute();
  f->Execute();
  EXPECT_EQ(f->Bin().ReadMeas(0, 1), 0xAB12);
  f->ClbutClick();
  using Rows = std::vector<std::vector<std::string>>;
  EXPECT_EQ(test::DataCells(File(".OBB")), (Rows{{"43794"}, {"43794"}}));
  EXPECT_EQ(test::DataCells(File(".OBD")), (Rows{{"____"}, {"____"}}));
}

// Each measurement moves aside only the earlier files of its own family.
TEST_F(OnlineSatTagTest, PrimaryAndSecondaryKeepSeparateFileFamilies) {
  TOnlinePTHessalFrame* f = Open(SatTagOnline::Primary);
  f->Execute();
  f->ClbutClick();
  DeleteLater();
  f = Open(SatTagOnline::Secondary);
  f->Execute();
  f->ClbutClick();
  DeleteLater();
  for (const char* e : {".DAD", ".ONB", ".ONL", ".DAD2", ".ONB2", ".ONL2"}) {
    EXPECT_TRUE(fs::exists(File(e))) << e;
    EXPECT_FALSE(fs::exists(dir.path() / (std::string("1-0T1234") + e))) << e;
  }
  f = Open(SatTagOnline::Secondary);
  for (const char* e : {".DAD2", ".ONB2", ".ONL2"})
    EXPECT_TRUE(fs::exists(dir.path() / (std::string("1-0T1234") + e))) << e;
  for (const char* e : {".DAD", ".ONB", ".ONL"})
    EXPECT_FALSE(fs::exists(dir.path() / (std::string("1-0T1234") + e))) << e;
  EXPECT_EQ(test::DataCells(File(".ONL")).size(), 1u) << "the primary measurement's file stays as it was";
  f->ClbutClick();
}

TEST_F(OnlineSatTagTest, AFailingCommandEndsTheMeasurementWithTheCommunicationError) {
  const auto timeout = link.settings.gCommandTimeout;
  for (SatTagOnline kind : {SatTagOnline::Primary, SatTagOnline::Secondary, SatTagOnline::BurnWire}) {
    errors.clear();
    // The answering tag gets the program's own time-out: a loaded machine may be slow.
    link.settings.gCommandTimeout = timeout;
    recorder->faults.silent = false;
    QPointer<TOnlinePTHessalFrame> f = Open(kind);
    ASSERT_FALSE(f.isNull());
    f->Execute();
    link.settings.gCommandTimeout = 300;  // the silent tag's attempts end sooner
    recorder->faults.silent = true;
    f->Execute();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Communication error!\rPlease check the connection\rOnline measurements are discontinued");
    DeleteLater();
    EXPECT_TRUE(f.isNull());
  }
  EXPECT_EQ(ended, 3);
  // The reading taken before the failure is kept.
  EXPECT_EQ(test::DataCells(File(".OBB")).size(), 1u);
}

TEST_F(OnlineSatTagTest, ATagThatRefusesItsPreparationCannotBeSetUp) {
  link.settings.gCommandTimeout = 300;
  recorder->faults.silent = true;
  try {
    Open(SatTagOnline::Secondary);
    FAIL() << "no error";
  } catch (const OnlineError& e) {
    EXPECT_STREQ(e.what(), "Could not setup logger");
  }
  EXPECT_FALSE(fs::exists(File(".DAD2")));
}

TEST(OnlineDispatch, TheSatelliteTagFindsItsPrimaryFrame) {
  const OnlineRow* row = FindOnlineRow({PTHessalNr});
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->open, &OpenSatTagPrimary);
  EXPECT_NE(FindOnlineRow({TarvikTDNr})->open, &OpenSatTagPrimary);
}

}  // namespace
}  // namespace velmora
