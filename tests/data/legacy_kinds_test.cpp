/*
 * Checks how data files without a header are read, how extensions and kind numbers map to each
 * other, and how templates lay out the axes and series of a recorder's data set. The tests on
 * header-less files set env first, because its model and format choices decide how the columns are
 * taken. Templates travel as text: placeholders are expanded, the pieces go in through AddMeta,
 * and ApplyMeta builds axes and series from them. The last fixture tests run that path both
 * through SetupRecorderData and by hand over the whole setup text.
 */
#include <gtest/gtest.h>

#include "data/dat_header.h"
#include "data/data_errors.h"
#include "data/data_set.h"
#include "data/file_kinds.h"
#include "data/legacy_data_file.h"
#include "data/setup_recorder_data.h"
#include "test_support.h"

using namespace velmora;
using velmora::test::WriteBytes;

class LegacyTest : public velmora::test::DataFixture {};

TEST_F(LegacyTest, FileWithoutHeaderMatchingTheSettingsGivesOneSeries) {
  env.currentModel = 0;                 // one channel
  env.datChoices = {1, 0, 0, 0, 0, 0};  // ".", day first, "." dates, tab, date and time together
  // Each row has three tab-separated fields: the number, date and time in one field, and one
  // value. That is what a one-channel model and the choices above call for.
  WriteBytes(Path("T0042.DAT"), "1\t05.03.24 10:15:00\t12.5\r\n2\t05.03.24 10:15:10\t12.6\r\n");
  auto d = TData::CreateFromFile(Path("T0042.DAT"), env);
  ASSERT_EQ(d->SeriesCount(), 1);
  EXPECT_EQ(d->DataCount(), 2);
  EXPECT_EQ(d->GetSeries(0).FAxisID, 0);
  EXPECT_EQ(d->GetSeries(0).FColumnCaption, "Temp.(°C)");
  EXPECT_EQ(d->GetAxis(0).FCaption, "Temperature(°C)");
  EXPECT_EQ(d->GetRecorder().FType, 0);
  EXPECT_EQ(d->HistogramSettingValue(), 0);
  EXPECT_EQ(d->ChartCaption(), "T0042");
}

TEST_F(LegacyTest, FileWithoutHeaderThatDisagreesWithTheSettingsIsRefused) {
  env.currentModel = 0;
  // Two values, 12,5 and 3,1, follow the time although model 0 has one channel.
  WriteBytes(Path("x.DAT"), "1 05/03/24 10:15:00 12,5 3,1\r\n");
  try {
    TData::CreateFromFile(Path("x.DAT"), env);
    // Reached when nothing was thrown. An exception of another type passes the handler below and
    // fails the test through the framework.
    FAIL();
  } catch (const DataFileError& e) {
    EXPECT_STREQ(e.what(), "Data-file/PC settings mismatch");
  }
}

TEST_F(LegacyTest, LineFormatDetection) {
  TDatHeader h = InitDatHeader(env);
  // The result is false, yet h is filled in. The 13 cannot be a month, so the day comes first; the
  // format is kept with dots even though the separator found is a slash.
  EXPECT_FALSE(DetectLineFormat("1 13/05/24 10:15:00 12,5", h));
  EXPECT_EQ(h.FieldSeparator, ' ');
  EXPECT_FALSE(h.DateAndTimeTogether);
  EXPECT_EQ(h.DatDateSeparator, '/');
  EXPECT_EQ(h.DatDecimalSeparator, ',');
  EXPECT_EQ(h.DatShortDateFormat, "dd.mm.yy");
  EXPECT_EQ(h.NrOfChannels, 1);
  TDatHeader m = InitDatHeader(env);
  // Starts from day first so that a change can be seen: 23 in second place cannot be a month,
  // which turns the order to month first.
  m.DatShortDateFormat = "dd.mm.yy";
  DetectLineFormat("1\t05.23.24 10:15:00\t1.5", m);
  EXPECT_EQ(m.DatShortDateFormat, "mm.dd.yy");
}

TEST_F(LegacyTest, ModelFromTheFileName) {
  env.currentModel = 4;
  // T is the serial letter of model 0 in ModelIdentities, so the name decides and the current
  // model 4 is not used.
  EXPECT_EQ(ModelFromFileName("/d/3T1234.DAT", env), 0);
  EXPECT_EQ(ModelFromFileName("/d/3TM1234.DAT", env), 4);  // two models: the current one
  EXPECT_EQ(ModelFromFileName("/d/1234.DAT", env), 4);     // none: the current one
}

TEST_F(LegacyTest, LayoutsOfTheMetaBuilder) {
  LegacyInputs in;
  in.chartTitles = DefaultChartTitles();
  in.type = 14;
  in.gmtChart = true;
  in.trendNr = 2;
  in.channels = 3;
  TData d(env);
  Legacy(d, in);
  d.ApplyMeta(d);
  ASSERT_EQ(d.AxesCount(), 2);
  EXPECT_EQ(d.GetAxis(1).FCaption, "essure(bar)");
  EXPECT_EQ(d.GetSeries(2).FAxisID, 1);
  EXPECT_EQ(d.HistogramSettingValue(), 4);

  in.trendNr = 4;  // a map longer than the channels stays inside them
  in.channels = 2;
  TData few(env);
  Legacy(few, in);
  few.ApplyMeta(few);
  EXPECT_EQ(few.SeriesCount(), 2);

  // The type is 21 in both calls; the extension alone changes the answer.
  EXPECT_FALSE(IsGmtChart(21, ExtToTrendTypeNr(".BCD")));
  EXPECT_TRUE(IsGmtChart(21, ExtToTrendTypeNr(".DAT")));
  in = LegacyInputs{};
  in.chartTitles = DefaultChartTitles();
  in.type = 14;
  // With the kind number of .DAB as the setting, the built data set reports 0, where the GMT
  // layout above reports 4.
  in.histogramSetting = ExtToTrendTypeNr(".DAB");
  TData dab(env);
  Legacy(dab, in);
  dab.ApplyMeta(dab);
  EXPECT_EQ(dab.HistogramSettingValue(), 0);
  EXPECT_THROW(LineColour(10), RangeError);
}

TEST(FileKinds, ExtensionsAndNumbers) {
  EXPECT_EQ(ExtToTrendTypeNr(".TSD"), 2);
  // The lookup is case-sensitive: ".tsd" is not found and falls back to 1, just as the unknown
  // ".XYZ" does.
  EXPECT_EQ(ExtToTrendTypeNr(".tsd"), 1);
  EXPECT_EQ(ExtToTrendTypeNr(".CBT"), 57);
  EXPECT_EQ(ExtToTrendTypeNr(".XYZ"), 1);
  // The two directions are not exact inverses: 60 gives CBT here, while the extension CBT gives
  // 57. An unknown number such as 99 falls back to DAT.
  EXPECT_EQ(TrendTypeNrToExt(60), "CBT");
  EXPECT_EQ(TrendTypeNrToExt(62), "DAX");
  EXPECT_EQ(TrendTypeNrToExt(99), "DAT");
  // An extension listed twice with different numbers would fail here, since the lookup returns a
  // single number.
  for (const FileKind& k : FileKinds()) EXPECT_EQ(ExtToTrendTypeNr("." + std::string(k.extension)), k.number);
}

TEST(UnitPlaceholders, ExpandInOrder) {
  UnitSettings u;
  u.pressureUnit = 1;
  // %Pc, %Pu and %Pi follow the pressure unit together: 1 gives a depth caption, metres, and True
  // for an inverted axis.
  EXPECT_EQ(ExpandUnitPlaceholders("%Pc(%Pu)\t%Pi\t%Tiu\t%Hu", u, 4), "Depth(m)\tTrue\t°C\t4p");
  u.compassDefinition = 2;
  EXPECT_EQ(ExpandUnitPlaceholders("%Hu %LCu %LuL", u, 39), "16p(°) kg Lux");
}

TEST(RecorderFilesSetup, SectionsAndKeys) {
  const MemIniText& ini = gRecorderFilesSetup();
  // Comparing whole vectors also fixes the order in which the keys stand in the setup text.
  EXPECT_EQ(ini.ReadSection("QBX Ulvo-ACT"), (std::vector<std::string>{"DAT", "DAB", "TNR", "ACC", "ACT"}));
  // Section names are matched without regard to case.
  EXPECT_EQ(ini.ReadSection("qbx ulvo").front(), "DAT");
  EXPECT_EQ(ini.ReadSection("Tarvik GT"),
            (std::vector<std::string>{"DAT", "TSD", "ROC", "DAB", "BPD", "BTD", "VOH", "ONL", "ONB"}));
  EXPECT_TRUE(ini.ReadSection("Rimel").empty());
  // The leading # is part of the key and does not turn the entry into a comment.
  EXPECT_TRUE(ini.ValueExists("Tarvik ES", "# BPI"));
  EXPECT_EQ(ini.ReadString("File Types", "DAB"), "Decimal (Binary) data");
}

class SetupTest : public velmora::test::DataFixture {};

TEST_F(SetupTest, ZellUsbDataFileGetsTheSetupTemplate) {
  env.currentModel = 42;
  UnitSettings units;
  units.temperatureDecimals = 4;
  RecorderForData r;
  r.model = 42;
  r.sequence = 2;
  // Differs from the fixture's currentSerial of 1234, so the last check shows that the number
  // comes from r and not from env.
  r.serial = 77;
  TData d(env);
  SetupRecorderData(d, r, "DAT", "/data/3T1234.DAD", units);
  ASSERT_EQ(d.SeriesCount(), 1);
  ASSERT_EQ(d.AxesCount(), 1);
  EXPECT_EQ(d.GetSeries(0).FCaption, "Temp(°C)");
  EXPECT_EQ(d.GetDecimals(0), 4);
  EXPECT_EQ(d.Capacity(), 11000);
  // The extension of the given path is replaced by the kind, and the caption is the base name with
  // the kind appended without a dot.
  EXPECT_EQ(d.FilePath(), "/data/3T1234.DAT");
  EXPECT_EQ(d.ChartCaption(), "3T1234DAT");
  EXPECT_EQ(d.GetRecorder().FSerial, 77);
}

TEST_F(SetupTest, ProgramTemplatesWinAndNewMeansNone) {
  UnitSettings units;
  units.pressureUnit = 1;
  RecorderForData r;
  r.model = 4;
  TData none(env);
  SetupRecorderData(none, r, "TSD", "a.DAD", units);  // "<New>" in the setup text, no program template
  EXPECT_EQ(none.SeriesCount(), 0);
  EXPECT_EQ(none.Capacity(), 1024);
  // The setup text's DAT of the model is "<New>": the program's template of its temperature and
  // pressure channels serves.
  TData dat(env);
  SetupRecorderData(dat, r, "DAT", "a.DAD", units);
  ASSERT_EQ(dat.SeriesCount(), 2);
  EXPECT_EQ(dat.GetSeries(0).FCaption, "Temp(°C)");
  EXPECT_EQ(dat.GetSeries(1).FCaption, "Depth(m)");
  // The inversion comes from pressureUnit 1, which makes the second channel a depth.
  EXPECT_TRUE(dat.GetAxis(1).FInverted);
  r.subTypeActive = true;  // the temperature-only variant has the temperature channel alone
  TData tempOnly(env);
  SetupRecorderData(tempOnly, r, "DAB", "a.DAD", units);
  ASSERT_EQ(tempOnly.SeriesCount(), 1);
  EXPECT_EQ(tempOnly.GetSeries(0).FCaption, "Tbin");
  r.subTypeActive = false;
  TData own(env);
  // The callback supplies a template text of its own, which is used instead of the built-in one:
  // one series results where the same call without it gave two.
  SetupRecorderData(own, r, "DAT", "a.DAD", units, [](int, bool, std::string_view) {
    // Each piece ends in a single backslash and its fields are separated by tabs. The two pieces
    // make two meta records; the closing backslash adds no empty third one.
    return std::string("##\tAxis\t0\t%Pc(%Pu)\tclBlue\t%Pi\\##\tSeries\t0\t%Ps(%Pu)\tclBlue\t0\t%Ps(%Pu)\t%Pd\\");
  });
  ASSERT_EQ(own.SeriesCount(), 1);
  EXPECT_EQ(own.GetAxis(0).FCaption, "Depth(m)");
  EXPECT_TRUE(own.GetAxis(0).FInverted);
  EXPECT_EQ(own.MetaCount(), 2);
  TData bpd(env);
  SetupRecorderData(bpd, r, "BPD", "a.DAD", units);
  EXPECT_EQ(bpd.GetSeries(1).FCaption, "Pdiff");
}

// Every template of the setup text applies without error and gives each series an axis.
TEST_F(SetupTest, EveryTemplateOfTheSetupTextApplies) {
  const MemIniText& ini = gRecorderFilesSetup();
  UnitSettings units;
  for (const ModelIdentity& m : env.models) {
    for (const std::string& key : ini.ReadSection(m.name)) {
      TData d(env);
      std::string text = ExpandUnitPlaceholders(ini.ReadString(m.name, key), units, 0);
      // "<New>" marks a kind without a template, so there is nothing to apply.
      if (text.find("<New>") != std::string::npos) continue;
      for (std::string& piece : SplitByChar(text, '\\')) d.AddMeta(piece);
      // Stops at the first template that throws; the message names the model and key to look for.
      ASSERT_NO_THROW(d.ApplyMeta(d)) << m.name << " " << key;
      for (int s = 0; s < d.SeriesRecordCount(); ++s)
        EXPECT_LT(d.GetSeries(s).FAxisID, d.AxesCount()) << m.name << " " << key;
    }
  }
}
