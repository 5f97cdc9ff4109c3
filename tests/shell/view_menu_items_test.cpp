// The View menu's file kinds by model, recent lists and measurement file names.
#include <gtest/gtest.h>

#include "shell/measurement_open.h"
#include "shell/recent_list.h"
#include "shell/view_menu_items.h"

namespace velmora {
namespace {

// Checks the rules that decide which View menu items a recorder model shows, and the text helpers
// for extensions, recent entries and measurement file names. Model() builds a context with just
// the model number and the tilt flag, which is set for models 14 to 17. Tests then switch on
// single fields to see which one brings an item up. The functions under test work on values passed
// in, so no window is needed.
ViewKindContext Model(int model) {
  ViewKindContext c;
  c.model = model;
  c.tiltCompType = model >= 14 && model <= 17;
  return c;
}

struct KindCase {
  int model;
  int kind;
  bool visible;
};

TEST(DataTrendItems, VisibleByModel) {
  // Many kinds appear with both a showing and a hiding model, which marks the edge of the rule:
  // kind 61 shows for 14 but not 13, and kind 13 for 17 but not 16.
  const KindCase cases[] = {
      {39, 62, true}, {2, 62, false}, {14, 61, true}, {13, 61, false}, {26, 52, true},  {25, 15, true},
      {4, 15, false}, {14, 12, true}, {35, 12, true}, {2, 12, false},  {2, 53, false},  {15, 9, true},
      {15, 6, false}, {16, 6, true},  {26, 54, true}, {28, 55, true},  {28, 60, true},  {2, 1, true},
      {2, 16, true},  {14, 5, true},  {14, 8, true},  {5, 8, false},   {5, 11, true},   {21, 11, true},
      {8, 11, true},  {4, 11, false}, {26, 17, true}, {17, 13, true},  {16, 13, false},
  };
  for (const KindCase& k : cases)
    EXPECT_EQ(DataTrendItemRule(k.kind, Model(k.model)).visible, k.visible)
        << "model " << k.model << " kind " << k.kind;
}

TEST(DataTrendItems, SatelliteTagAccelerationFollowsItsRunMode) {
  // Model 28 hides its acceleration items while the run mode has its default value; mode 1 brings
  // them up in both the data trend and the text menu.
  ViewKindContext c = Model(28);
  EXPECT_FALSE(DataTrendItemRule(8, c).visible);
  EXPECT_FALSE(DataTrendItemRule(5, c).visible);
  EXPECT_FALSE(MeasurementTextItemRule(9, c).visible);
  c.satTagRunMode = 1;
  EXPECT_TRUE(DataTrendItemRule(8, c).visible);
  EXPECT_TRUE(DataTrendItemRule(5, c).visible);
  EXPECT_TRUE(MeasurementTextItemRule(6, c).visible);
}

TEST(DataTrendItems, LayoutItemsAreDisabledUnlessShown) {
  ViewKindContext c = Model(14);
  EXPECT_EQ(DataTrendItemRule(14, c).visible, false);
  // Hidden items must be disabled as well, not just invisible.
  EXPECT_EQ(DataTrendItemRule(14, c).enabled, false);
  c.magneticLayout2 = true;
  EXPECT_TRUE(DataTrendItemRule(14, c).enabled);
  EXPECT_TRUE(MeasurementTextItemRule(15, c).visible);
  c = Model(16);
  EXPECT_FALSE(DataTrendItemRule(13, c).enabled);
  // Model 16 gets kind 13 through this flag, although the model number alone hides it.
  c.magneticNewLayout = true;
  EXPECT_TRUE(DataTrendItemRule(13, c).visible);
  ViewKindContext firmware1 = Model(1);
  firmware1.firmware = 2;
  EXPECT_TRUE(DataTrendItemRule(17, firmware1).visible);
  firmware1.firmware = 1;
  EXPECT_FALSE(MeasurementTextItemRule(17, firmware1).visible);
  ViewKindContext pressure = Model(2);
  pressure.pressureModel = true;
  EXPECT_TRUE(DataTrendItemRule(10, pressure).enabled);
  // An active sub-type overrides pressureModel and disables the item again.
  pressure.subTypeActive = true;
  EXPECT_FALSE(DataTrendItemRule(10, pressure).enabled);
}

TEST(MeasurementTextItems, IndexesSelectTheirExtensions) {
  // Indexes run from 1 to 21, so 0 and 22 are the first values outside and must throw.
  ASSERT_EQ(MeasurementTextItems().size(), 21u);
  EXPECT_EQ(MeasurementTextExtension(1), ".CIT");
  EXPECT_EQ(MeasurementTextExtension(3), ".DAT");
  EXPECT_EQ(MeasurementTextExtension(21), ".DAX");
  EXPECT_THROW(MeasurementTextExtension(0), std::out_of_range);
  EXPECT_THROW(MeasurementTextExtension(22), std::out_of_range);
  EXPECT_TRUE(MeasurementTextItemRule(12, Model(5)).visible);
  EXPECT_FALSE(MeasurementTextItemRule(12, Model(21)).visible) << "the text item of BCD leaves out model 21";
  EXPECT_TRUE(MeasurementTextItemRule(13, Model(35)).visible);
}

TEST(ViewFiles, ExtensionsAndTheReconvertedCopy) {
  EXPECT_EQ(FileWithExtension("/data/QBX Ulvo/12C0042.MID", ".MIT"), "/data/QBX Ulvo/12C0042.MIT");
  // The reconverted copy is chosen only when both flags are set; either one alone keeps the
  // original path.
  EXPECT_EQ(CurrentDataTrendFile("/d/12C0042.MID", false, true, "/d/12/12C0042.MID"), "/d/12C0042.MID");
  EXPECT_EQ(CurrentDataTrendFile("/d/12C0042.MID", true, false, "/d/12/12C0042.MID"), "/d/12C0042.MID");
  EXPECT_EQ(CurrentDataTrendFile("/d/12C0042.MID", true, true, "/d/12/12C0042.MID"), "/d/12/12C0042.MID");
}

TEST(RecentList, NewestFirstAtMostTwentyWithoutDuplicates) {
  std::vector<std::string> list;
  for (int i = 1; i <= 3; ++i) AddRecentEntry(list, "/d/" + std::to_string(i));
  EXPECT_EQ(list, (std::vector<std::string>{"/d/3", "/d/2", "/d/1"}));
  // The existing entry moves to the front and keeps its stored spelling, so the list shows `/d/1`
  // and not `/D/1`.
  AddRecentEntry(list, "/D/1");  // compared without regard to case
  EXPECT_EQ(list, (std::vector<std::string>{"/d/1", "/d/3", "/d/2"}));
  AddRecentEntry(list, "");
  EXPECT_EQ(list.size(), 3u);
  // Eighteen more entries make 21, one over the limit. Re-adding `/d/1` had left `/d/2` last, so
  // that one is dropped and `/d/3` becomes the end.
  for (int i = 4; i <= 21; ++i) AddRecentEntry(list, "/d/" + std::to_string(i));
  ASSERT_EQ(list.size(), 20u);
  EXPECT_EQ(list.front(), "/d/21");
  EXPECT_EQ(list.back(), "/d/3") << "the oldest entry was dropped";
}

TEST(RecentList, CaptionsNumberTheItemsAndKeepAmpersands) {
  // Positions count from 0 and captions from 1. The `&` marks the shortcut key: 1 to 9 for the
  // first nine items, 0 for the tenth, none after that.
  EXPECT_EQ(RecentItemCaption(0, "/d/a.RID"), "&1 /d/a.RID");
  EXPECT_EQ(RecentItemCaption(8, "/d/a.RID"), "&9 /d/a.RID");
  EXPECT_EQ(RecentItemCaption(9, "/d/a.RID"), "1&0 /d/a.RID");
  EXPECT_EQ(RecentItemCaption(10, "/d/a.RID"), "11 /d/a.RID");
  EXPECT_EQ(RecentItemCaption(1, "/d/R&D/a b.RID"), "&2 /d/R&&D/a b.RID");
  // The path starts after the first space, so later spaces belong to it. Doubled ampersands become
  // single again, which makes this the inverse of the caption.
  EXPECT_EQ(RecentItemPath(RecentItemCaption(1, "/d/R&D/a b.RID")), "/d/R&D/a b.RID");
  EXPECT_EQ(RecentItemPath("1&0 /x&&&&y"), "/x&&y");
  EXPECT_EQ(RecentItemPath("&1"), "");
}

TEST(MeasurementFileName, SequenceNumberAndRecorderName) {
  // The leading digits give the sequence number and the rest is the recorder name, put into upper
  // case.
  const auto m = ParseMeasurementFileName("12t0125", "T", false);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->sequenceNr, 12);
  EXPECT_EQ(m->recorderName, "T0125");
  // Recorder names are cut to ten characters.
  EXPECT_EQ(ParseMeasurementFileName("7C0042ABCDEFGHIJ", "C", false)->recorderName, "C0042ABCDE");
  EXPECT_EQ(ParseMeasurementFileName("3V0101", "QH", true)->recorderName, "V0101") << "model 19 also takes V";
  EXPECT_FALSE(ParseMeasurementFileName("3V0101", "QH", false));
  EXPECT_FALSE(ParseMeasurementFileName("T0125", "T", false)) << "no sequence number";
  EXPECT_FALSE(ParseMeasurementFileName("x2T0125", "T", false));
  EXPECT_FALSE(ParseMeasurementFileName("12C0125", "T", false));
}

}  // namespace
}  // namespace velmora
