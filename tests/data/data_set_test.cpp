/*
 * Checks the measurement rows that TData keeps by series, then the text helpers for models,
 * colours and captions. The row tests follow one order: the series count, then SetArrays for the
 * room, then rows through Add or Add2Graph, read back by series and row, both counted from 0. The
 * two ways of adding treat a null cell differently, which the null and iterator tests rest on.
 * Meta lines are gathered as text first and reach the typed fields through ApplyMeta.
 */
#include <gtest/gtest.h>

#include "data/colour_text.h"
#include "data/data_errors.h"
#include "data/data_set.h"
#include "test_support.h"

using namespace velmora;
using velmora::test::DataFixture;

namespace {
std::vector<Cell> RowCells(std::initializer_list<Cell> cells) { return cells; }
}  // namespace

class DataSetTest : public DataFixture {};

TEST_F(DataSetTest, AddMarksMissingSeriesAndDropsExtraValues) {
  TData d(env);
  d.SetSeriesCount(3);
  d.SetArrays(0);
  d.Add(1.0, 10.0, RowCells({1.5}));
  // Four cells for three series: the fourth is dropped, while the row before, one cell long,
  // leaves series 1 and 2 marked null.
  d.Add(2.0, 11.0, RowCells({1.0, 2.0, 3.0, 4.0}));
  EXPECT_FALSE(d.IsNull(0, 0));
  EXPECT_TRUE(d.IsNull(1, 0));
  EXPECT_TRUE(d.IsNull(2, 0));
  EXPECT_EQ(d.ReadMeas(2, 1), 3.0);
  EXPECT_EQ(d.DataCount(), 2);
  EXPECT_THROW(d.Add(std::nullopt, 0, RowCells({})), ConvertError);
}

TEST_F(DataSetTest, NullGivenToAddStoresTheNullValueAndAdd2GraphMarksIt) {
  TData d(env);
  d.SetSeriesCount(1);
  d.SetArrays(0);
  // The cell is given but null, so Add stores kNullValue and sets no mark; its mark is for a
  // series given no cell.
  d.Add(1.0, 0, RowCells({std::nullopt}));
  EXPECT_EQ(d.ReadMeas(0, 0), kNullValue);
  EXPECT_FALSE(d.IsNull(0, 0));
  d.Add2Graph(2.0, 0, RowCells({std::nullopt}));
  EXPECT_TRUE(d.IsNull(0, 1));
}

TEST_F(DataSetTest, ANullMarkFromAnEarlierBatchNeverHidesANewValue) {
  TData d(env);
  d.SetSeriesCount(2);
  d.SetArrays(0);
  d.Add(1.0, 0, RowCells({1.0}));  // series 1 marked null
  // Filling starts again at row 0, where series 1 was marked, so the next row must lift the mark
  // when it brings a value.
  d.ClearDataCount();
  d.Add(2.0, 0, RowCells({5.0, 6.0}));
  EXPECT_FALSE(d.IsNull(1, 0));
  EXPECT_EQ(d.MeasurementNumber(0), 2u);
  d.ClearDataCount();
  d.Add2Graph(3.0, 0, RowCells({7.0, 8.0}));
  EXPECT_FALSE(d.IsNull(1, 0));
}

TEST_F(DataSetTest, ArraysGrowByBlocksAndSetValueGrowsOneSeries) {
  TData d(env);
  d.SetSeriesCount(2);
  d.SetArrays(0);
  EXPECT_EQ(d.Capacity(), 1024);
  for (int i = 0; i < 1025; ++i) d.Add(i, 0, RowCells({1.0, 2.0}));
  EXPECT_EQ(d.Capacity(), 2048);
  // Index 2048 is one past the end of 2048 rows, so series 1 alone gets 1000 more: 2048 + 1000 =
  // 3048.
  d.SetValue(1, 2048, 4.0);
  EXPECT_EQ(d.YValue(1).size(), 3048u);
  EXPECT_EQ(d.YValue(0).size(), 2048u);
  EXPECT_THROW(d.SetValue(2, 0, 1.0), RangeError);
  EXPECT_THROW(d.IsNull(0, -1), RangeError);
}

// A row-limited model flags the limit; a row past the arrays' end makes them grow rather than
// end the conversion, online or not.
TEST_F(DataSetTest, RowLimitedModelsFlagTheLimitAndGrowRatherThanFail) {
  env.currentModel = 27;
  env.dataRowLimit = 2;
  TData d(env);
  d.SetSeriesCount(1);
  // Room for three rows with a limit of two: the limit is flagged by the third row without an
  // error, and the fourth finds the room full and adds a block of 1024.
  d.SetArrays(3);
  for (int i = 0; i < 3; ++i) d.Add(i, 0, RowCells({1.0}));
  EXPECT_TRUE(env.dataRowLimitReached);
  EXPECT_NO_THROW(d.Add(4.0, 0, RowCells({1.0})));
  EXPECT_EQ(d.Capacity(), 3 + 1024);
  EXPECT_EQ(d.DataCount(), 4);
  env.dataNullFlag = true;  // online measurements grow as usual
  d.Add(5.0, 0, RowCells({1.0}));
  EXPECT_EQ(d.DataCount(), 5);
}

TEST_F(DataSetTest, IteratorSkipsNullCells) {
  TData d(env);
  d.SetSeriesCount(1);
  d.SetArrays(0);
  TDataIteratorSkipNulls empty(d, 0);
  EXPECT_FALSE(empty.Next());
  d.Add2Graph(1.0, 1.0, RowCells({std::nullopt}));
  d.Add2Graph(2.0, 2.0, RowCells({5.0}));
  d.Add2Graph(3.0, 3.0, RowCells({std::nullopt}));
  // Next must come before the first read: it steps over the null row 0 and stops at row 1, whose
  // time is 2.0.
  TDataIteratorSkipNulls it(d, 0);
  ASSERT_TRUE(it.Next());
  EXPECT_EQ(it.GetTime(), 2.0);
  it.SetValue(6.0);
  EXPECT_EQ(d.ReadMeas(0, 1), 6.0);
  EXPECT_FALSE(it.Next());
  EXPECT_FALSE(it.Next());
}

TEST_F(DataSetTest, MetaLinesApplyToTheTypedFields) {
  TData d(env);
  d.AddMeta_Axis(0, "Temperature(°C)", clRed, false);
  d.AddMeta_Series(1, "Temp(°C)", 0x00404080, 0, "Temp(°C)", 3);
  d.AddMeta("##\tAxis\t1\tDepth\t$00FF0000\tTRUE");
  d.AddMeta_Chart("C", "S");
  d.AddMeta_Recorder(5, 27, 4321);
  // An unknown model name leaves the recorder as it was: 27, 4321 and 5 from the line before still
  // stand.
  d.AddMeta("##\tRecorder\t9\tNo such model\t1");
  d.AddMeta_HistogramSetting(4);
  d.AddMeta_PuSettings("60", "12.5", "00:10", "");
  d.AddMeta("##\tSeries\t0\ttoo\tfew");
  d.ApplyMeta(d);
  ASSERT_EQ(d.AxesCount(), 2);
  EXPECT_EQ(d.GetAxis(1).FColor, clBlue);
  EXPECT_TRUE(d.GetAxis(1).FInverted);
  EXPECT_EQ(d.SeriesCount(), 2);
  EXPECT_EQ(d.GetSeries(1).FColor, 0x00404080u);
  EXPECT_EQ(d.GetDecimals(1), 3);
  EXPECT_EQ(d.GetRecorder().FType, 27);
  EXPECT_EQ(d.GetRecorder().FSerial, 4321);
  EXPECT_EQ(d.GetRecorder().FSequence, 5);
  EXPECT_EQ(d.HistogramSettingValue(), 4);
  EXPECT_TRUE(d.Pu().FActive);
  EXPECT_EQ(d.GetMeta(0), "##\tAxis\t0\tTemperature(°C)\tclRed\tFalse");
  EXPECT_EQ(d.GetMeta(1), "##\tSeries\t1\tTemp(°C)\t$00404080\t0\tTemp(°C)\t3");

  TData bad(env);
  // The bad colour stops ApplyMeta before this axis is added, and the good line after it is not
  // reached, so no axis is left.
  bad.AddMeta("##\tAxis\t0\tT\tnotacolour\tFalse");
  bad.AddMeta("##\tAxis\t1\tT\tclRed\tFalse");
  EXPECT_THROW(bad.ApplyMeta(bad), ConvertError);
  EXPECT_EQ(bad.AxesCount(), 0);
  TData serial(env);
  serial.AddMeta("##\tRecorder\t1\tTarvik TD\t70000");
  EXPECT_THROW(serial.ApplyMeta(serial), RangeError);
}

TEST(DataEnvironmentModels, TheTestListMatchesTheModelTable) {
  const auto fromTable = ModelsFromTypeTable();
  const auto forTests = velmora::test::ModelIdentities();
  ASSERT_EQ(fromTable.size(), forTests.size());
  for (size_t m = 0; m < fromTable.size(); ++m) {
    EXPECT_EQ(fromTable[m].name, forTests[m].name) << m;
    EXPECT_EQ(fromTable[m].letter, forTests[m].letter) << m;
    EXPECT_EQ(fromTable[m].channels, forTests[m].channels) << m;
  }
}

TEST(ColourText, NamesAndHexFormsBothWays) {
  struct Case {
    TColor color;
    const char* text;
  };
  for (const Case& c : {Case{clRed, "clRed"}, Case{clSkyBlue, "clSkyBlue"}, Case{0x00404080, "$00404080"},
                        Case{clGray, "clGray"}, Case{0x00FF80FF, "$00FF80FF"}}) {
    EXPECT_EQ(ColorToString(c.color), c.text);
    EXPECT_EQ(StringToColor(c.text), c.color);
  }
  EXPECT_EQ(StringToColor("CLBLUE"), clBlue);
  // A second name for the same grey: it can be read, but the colour is written as clGray.
  EXPECT_EQ(StringToColor("clDkGray"), clGray);
  // Red is the low byte, so plain 255 is red, while $00FF0000 in the axis line above is blue.
  EXPECT_EQ(StringToColor("255"), clRed);
  EXPECT_THROW(StringToColor("$zz"), ConvertError);
  EXPECT_THROW(StringToColor("clNoSuch"), ConvertError);
}

TEST(CaptionText, SplitsNameAndUnitAndCutsTemplates) {
  EXPECT_EQ(SplitCaptionUnit("Temp(°C)").name, "Temp");
  EXPECT_EQ(SplitCaptionUnit("Temp(°C)").unit, "°C");
  EXPECT_EQ(SplitCaptionUnit("Temp").unit, "");
  // The empty piece between two neighbouring separators is kept, the one after the last separator
  // is dropped.
  EXPECT_EQ(SplitByChar("a\\\\b\\", '\\'), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_TRUE(SplitByChar("", '\\').empty());
}
