/*
 * Exercises the reader and writer that move shell settings to and from an INI file, together with
 * the port and date helpers. The INI tests pair a TypeIniSettings with a context describing the
 * model, run ReadTypeIni or WriteTypeIni on an IniFile in memory or the file variants on a
 * temporary folder, then compare fields or raw keys. Measurement values travel through the global
 * gMeasurementDefinition instead of the settings object, so tests that check those values reset or
 * reassign it first.
 */
#include "shell/type_ini.h"

#include <gtest/gtest.h>

#include "core/date_time.h"
#include "core/features.h"
#include "core/measurement_definition.h"
#include "platform/ini_file.h"
#include "shell/ini_date_time.h"
#include "shell/port_device.h"
#include "temp_dir.h"

namespace velmora {
namespace {

using platform::IniFile;

// The start delay of 3 is what NmsExtraDelay falls back to when no usable measured delay is
// stored, so several expectations below depend on it.
TypeIniContext Context(int model = 13) {
  TypeIniContext c;
  c.model = model;
  c.modelStartDelay = 3;
  c.locale = FormatSettings::Invariant();
  return c;
}

TEST(TypeIni, MissingFileReadsTheDefaults) {
  IniFile ini;
  TypeIniSettings s;
  s.UserDataPath = "/data/Tisk/";
  // This and the factor below start away from their defaults of true and 1000, so the test fails
  // if the reader leaves a field alone when its key is missing.
  s.gZeroNegativeConductivity = false;
  s.gRocFactor = 7;
  ReadTypeIni(ini, s, Context(), false);
  const TypeIniSettings d;
  EXPECT_EQ(s.gActivityCategory, (std::vector<double>{20000, 1000, 5}));
  EXPECT_FALSE(s.gZeroNegativePressure);
  EXPECT_TRUE(s.gZeroNegativeConductivity);
  EXPECT_EQ(s.communication.gComPortNr, "1");
  EXPECT_EQ(s.communication.gConnectRetries, 3);
  EXPECT_EQ(s.communication.gConnectRetryDelay, 100);
  EXPECT_EQ(s.communication.gCommandTimeout, 2000);
  EXPECT_EQ(s.communication.gPowerOnDelay, 500);
  EXPECT_EQ(s.communication.gMclrTime, 500);
  EXPECT_EQ(s.communication.gAfterMclrDelay, 50);
  EXPECT_EQ(s.communication.gCommandDelay, 100);
  EXPECT_EQ(s.NmsExtraDelay, 3);             // the model's start delay
  EXPECT_EQ(s.UserDataPath, "/data/Tisk/");  // the current data path stays
  EXPECT_EQ(s.UserPathIdentity, "Current user def.");
  EXPECT_EQ(s.gAutoDataRetrieve, 2);
  EXPECT_TRUE(s.gUserSubDir);
  EXPECT_TRUE(s.gAfterDRView);
  EXPECT_TRUE(s.gAfterReconViewDAT);
  EXPECT_FALSE(s.gAfterReconViewTSD);
  EXPECT_TRUE(s.gAfterSSView);
  EXPECT_EQ(s.formats.PU, 1);
  EXPECT_EQ(s.formats.TD, 2);
  EXPECT_EQ(s.formats.CD, 0);
  EXPECT_EQ(s.formats.DandTT, 0);
  EXPECT_TRUE(s.gRocM);
  EXPECT_EQ(s.gRocFactor, 1000);
  EXPECT_EQ(s.gRocUnit, 1);
  EXPECT_TRUE(s.gReconvCopy);
  EXPECT_TRUE(s.RecentRecorders.empty());
}

TEST(TypeIni, EveryKeyWrittenAndReadBack) {
  test::TempDir dir;
  const auto file = (dir / "Tisk.ini").string();
  TypeIniContext c = Context(6);  // the GPS model writes its sections too
  c.edition = atFennick;
  TypeIniSettings s;
  s.gActivityCategory = {300, 1.5};  // largest first, as the activity dialog keeps them
  s.gZeroNegativePressure = true;
  s.gZeroNegativeConductivity = false;
  s.gBatt100 = true;
  s.NmsSimple = true;
  // Aggregate order: port, connect retries, retry delay, command timeout, power-on delay, MCLR
  // time, delay after MCLR, command delay. Reordering the struct's members would silently shift
  // these values.
  s.communication = {"7", 5, 150, 3000, 600, 700, 80, 120};
  // Comes back as NmsExtraDelay 4, since 4200 / 1000 drops the remainder.
  s.NmsMeasDD = 4200;
  s.UserDataPath = "/u/data/";
  s.UserPathIdentity = "Field season";
  s.UserPathIndex = 3;
  s.UserDefOn = true;
  s.gUserSubDir = false;
  s.gAfterDR = true;
  ResetMeasurementDefinition();
  TMeasurementDefinition& d = gMeasurementDefinition;
  d.NmsMultiInterval = true;
  s.gAutoDataRetrieve = 1;
  s.gAfterDRView = false;
  s.gAfterReconViewDAT = false;
  s.gAfterReconViewTSD = true;
  s.gAfterReconViewROC = true;
  s.gAfterSSView = false;
  d.NmsGpsGood = 4;
  d.NmsGpsAG = 2;
  d.NmsGpsDoSI = 1;
  d.NmsGpsPrim = true;
  // All flags are set and only index 3 is cleared, so checking 3 and its neighbour 2 after reading
  // shows that each index has its own stored value.
  d.gMgpsPrim.fill(true);
  d.gMgpsPrim[3] = false;
  d.gMgpsSiDef[3] = 9;
  d.gMgpsAG[6] = 8;
  d.gGpsCor = {1, 2, 3, 4};
  d.gGpsSi = {1, 5, 30, 40};
  d.gMgpsCor[2] = {5, 6, 7, 8};
  s.formats.TU = 1;
  s.formats.PU = 0;
  s.formats.SD = 4;
  s.formats.LD = 3;
  s.formats.DS = 2;
  s.gTsdMake = true;
  s.gTsdIES = true;
  s.gTsdIS = 5;
  s.gRocMake = true;
  s.gRocM = false;
  s.gRocTU = 2;
  s.gRocUnit = 9;
  s.gPuLimit = 72;
  s.gReconvCopy = false;
  s.RecentRecorders = {"/a/T1.RID", "/a/T2.INI"};
  s.RecentImportFiles = {"/b/x.DAT"};
  d.NmsDefaultStartDate = EncodeDate(2026, 3, 4);
  d.NmsDefaultStartTime = EncodeTime(13, 5, 6, 0);
  WriteTypeIniFile(file, s, c);
  // Reading starts from a definition unlike the one written.
  const TMeasurementDefinition before = d;
  // d refers to the global that the reader fills, so the expected values have to be copied into
  // before ahead of this reset.
  d = TMeasurementDefinition{};

  TypeIniSettings r;
  ReadTypeIniFile(file, r, c);
  EXPECT_EQ(r.gActivityCategory, s.gActivityCategory);
  EXPECT_TRUE(r.gZeroNegativePressure);
  EXPECT_FALSE(r.gZeroNegativeConductivity);
  EXPECT_TRUE(r.gBatt100);
  EXPECT_TRUE(r.NmsSimple);
  EXPECT_EQ(r.communication.gComPortNr, "7");
  EXPECT_EQ(r.communication.gConnectRetries, 5);
  EXPECT_EQ(r.communication.gConnectRetryDelay, 150);
  EXPECT_EQ(r.communication.gCommandTimeout, 3000);
  EXPECT_EQ(r.communication.gPowerOnDelay, 600);
  EXPECT_EQ(r.communication.gMclrTime, 700);
  EXPECT_EQ(r.communication.gAfterMclrDelay, 80);
  EXPECT_EQ(r.communication.gCommandDelay, 120);
  EXPECT_EQ(r.NmsExtraDelay, 4);
  EXPECT_EQ(r.NmsMeasDD, 0) << "reading does not change the measured delay";
  EXPECT_EQ(r.UserDataPath, "/u/data/");
  EXPECT_EQ(r.UserPathIdentity, "Field season");
  EXPECT_EQ(r.UserPathIndex, 3);
  EXPECT_TRUE(r.UserDefOn);
  EXPECT_FALSE(r.gUserSubDir);
  EXPECT_TRUE(r.gAfterDR);
  EXPECT_TRUE(d.NmsMultiInterval);
  EXPECT_EQ(r.gAutoDataRetrieve, 1);
  EXPECT_FALSE(r.gAfterDRView);
  EXPECT_FALSE(r.gAfterReconViewDAT);
  EXPECT_TRUE(r.gAfterReconViewTSD);
  EXPECT_TRUE(r.gAfterReconViewROC);
  EXPECT_FALSE(r.gAfterSSView);
  EXPECT_EQ(d.NmsGpsGood, 4);
  EXPECT_EQ(d.NmsGpsAG, 2);
  EXPECT_EQ(d.NmsGpsDoSI, 1);
  EXPECT_TRUE(d.NmsGpsPrim);
  EXPECT_FALSE(d.gMgpsPrim[3]);
  EXPECT_TRUE(d.gMgpsPrim[2]);
  EXPECT_EQ(d.gMgpsSiDef[3], 9);
  EXPECT_EQ(d.gMgpsAG[6], 8);
  EXPECT_EQ(d.gGpsCor, before.gGpsCor);
  EXPECT_EQ(d.gGpsSi, before.gGpsSi);
  EXPECT_EQ(d.gMgpsCor, before.gMgpsCor);
  EXPECT_EQ(r.formats.TU, 1);
  EXPECT_EQ(r.formats.SD, 4);
  EXPECT_EQ(r.formats.LD, 3);
  EXPECT_EQ(r.formats.DS, 2);
  EXPECT_TRUE(r.gTsdMake);
  EXPECT_TRUE(r.gTsdIES);
  EXPECT_EQ(r.gTsdIS, 5);
  EXPECT_TRUE(r.gRocMake);
  EXPECT_FALSE(r.gRocM);
  EXPECT_EQ(r.gRocTU, 2);
  EXPECT_EQ(r.gRocUnit, 9);
  // The factor is not set in s; it follows from gRocM. With gRocM false it is 1, with gRocM true
  // it is 1000.
  EXPECT_EQ(r.gRocFactor, 1);
  EXPECT_EQ(r.gPuLimit, 72);
  // A text copy of gPuLimit that the reader fills in; the test never sets it on the writing side.
  EXPECT_EQ(r.gPuTempRefText, "72");
  EXPECT_FALSE(r.gReconvCopy);
  EXPECT_EQ(r.RecentRecorders, s.RecentRecorders);
  EXPECT_EQ(r.RecentImportFiles, s.RecentImportFiles);

  // A round trip alone would still pass if reader and writer changed a key or format together, so
  // the raw text is checked as well.
  const IniFile written(file);
  // NmsDD is separate from the measured delay: it holds 3 although NmsMeasDD yields 4. The
  // fallback of -1 would expose a missing key.
  EXPECT_EQ(written.ReadInteger("Communication", "NmsDD", -1), 3);
  EXPECT_EQ(written.ReadString("NMS", "LSdate", ""), "2026-03-04");
  EXPECT_EQ(written.ReadString("NMS", "LStime", ""), "13:05:06");
  // Every value is followed by a semicolon, including the last one.
  EXPECT_EQ(written.ReadString("Conversion", "ActivityCategory", ""), "300;1.5;");
  EXPECT_EQ(written.ReadString("Formats", "D&TT", ""), "0");
}

// The same settings are written under two contexts, because the context decides which sections and
// key names appear. A key written for the wrong model is as much a failure as a missing one, hence
// the checks for absence.
TEST(TypeIni, WrittenKeysFollowTheModel) {
  ResetMeasurementDefinition();
  TypeIniSettings s;
  IniFile alt;
  TypeIniContext c = Context(0);
  c.altEncoder = true;
  WriteTypeIni(alt, s, c);
  EXPECT_TRUE(alt.ValueExists("MI", "n2"));
  EXPECT_FALSE(alt.ValueExists("MI", "Dh1"));
  EXPECT_FALSE(alt.SectionExists("GPS"));
  EXPECT_FALSE(alt.SectionExists("PU"));
  EXPECT_FALSE(alt.ValueExists("Communication", "NmsMeasDD"));

  IniFile pow;
  c = Context(13);
  c.powOnType = true;
  c.continuousSupported = true;
  c.saveBufferSupported = true;
  WriteTypeIni(pow, s, c);
  // With powOnType the interval keys carry a D prefix and plain h1 is absent, while the model 0
  // context above writes n2 and no Dh1. The values are the reset defaults, such as 2 minutes and a
  // count of 60.
  EXPECT_EQ(pow.ReadString("MI", "Dm7", ""), "2");
  EXPECT_EQ(pow.ReadString("MI", "Dn1", ""), "60");
  EXPECT_EQ(pow.ReadString("MI", "DIS14", ""), "1");
  EXPECT_TRUE(pow.ValueExists("MI", "ContinuousMeasurement_7"));
  EXPECT_EQ(pow.ReadString("MI", "ContinuousMeasurement_Length", ""), "1");
  EXPECT_TRUE(pow.ValueExists("MI", "ECG_1"));
  EXPECT_FALSE(pow.ValueExists("MI", "h1"));
  EXPECT_EQ(pow.ReadString("SI", "N", ""), "65520");
}

TEST(TypeIni, StartDelayFromTheMeasuredDelay) {
  struct Row {
    int32_t stored;
    int32_t expected;
  };
  // For model 13 a measured delay from 1000 to 50000 is divided by 1000 without rounding, so 4999
  // gives 4. The neighbours 999 and 50001, as well as zero and negative values, give the context's
  // delay of 3.
  for (const Row& row :
       {Row{1000, 1}, Row{50000, 50}, Row{4999, 4}, Row{999, 3}, Row{50001, 3}, Row{0, 3}, Row{-5, 3}}) {
    IniFile ini;
    ini.WriteInteger("Communication", "NmsMeasDD", row.stored);
    TypeIniSettings s;
    ReadTypeIni(ini, s, Context(13), false);
    EXPECT_EQ(s.NmsExtraDelay, row.expected) << row.stored;
  }
  TypeIniContext old = Context(0);
  old.type0OldSerial = true;
  // Model 0 has its own results outside the range. With an old serial a positive value that is too
  // small gives 5, yet 0 still takes the context's 3; with fwAbove12 a value that is too large
  // gives 1.
  EXPECT_EQ(ExtraStartDelay(999, old), 5);
  EXPECT_EQ(ExtraStartDelay(0, old), 3);
  TypeIniContext newer = Context(0);
  newer.fwAbove12 = true;
  EXPECT_EQ(ExtraStartDelay(50001, newer), 1);
}

TEST(TypeIni, FieldSeparatorForcesSeparateDateAndTimeColumns) {
  IniFile ini;
  ini.WriteInteger("Formats", "FS", 1);
  ini.WriteInteger("Formats", "D&TT", 0);
  TypeIniSettings s;
  ReadTypeIni(ini, s, Context(), false);
  // FS 1 overrides the stored D&TT of 0. The second read uses the same s with FS 2 and gets 0
  // again, so the forced 1 lasts only as long as the separator calls for it.
  EXPECT_EQ(s.formats.DandTT, 1);
  ini.WriteInteger("Formats", "FS", 2);
  ReadTypeIni(ini, s, Context(), false);
  EXPECT_EQ(s.formats.DandTT, 0);
}

TEST(TypeIni, PressureUnitByModelAndEdition) {
  IniFile empty;
  TypeIniSettings s;
  // These two models default to unit 0, whereas model 2 defaults to 1. One s serves all the reads,
  // and from here on each expected unit differs from the one before, so a read that left PU
  // untouched would be noticed.
  for (int model : {1, 26}) {
    ReadTypeIni(empty, s, Context(model), false);
    EXPECT_EQ(s.formats.PU, 0) << model;
  }
  ReadTypeIni(empty, s, Context(2), false);
  EXPECT_EQ(s.formats.PU, 1);
  IniFile stored;
  stored.WriteInteger("Formats", "PU", 2);
  TypeIniContext fennick = Context(2);
  fennick.edition = atFennick;
  ReadTypeIni(stored, s, fennick, false);
  // The edition wins over the file: the stored 2 is ignored here, but the same file gives 2 once
  // the edition is left out.
  EXPECT_EQ(s.formats.PU, 0);
  ReadTypeIni(stored, s, Context(2), false);
  EXPECT_EQ(s.formats.PU, 2);
}

TEST(TypeIni, RateOfChangeInMetresForcesTheTimeUnit) {
  IniFile ini;
  ini.WriteInteger("ROC", "m", 1);
  ini.WriteInteger("ROC", "TU", 3);
  TypeIniSettings s;
  ReadTypeIni(ini, s, Context(), false);
  // The stored TU of 3 is discarded because m is set. With m off the stored unit is kept, as the
  // round trip test shows with 2.
  EXPECT_EQ(s.gRocTU, 0);
  EXPECT_EQ(s.gRocFactor, 1000);
}

TEST(TypeIni, SingleIntervalIsTheDefaultAfterAnyRead) {
  IniFile ini;
  TypeIniContext c = Context(13);
  c.powOnType = true;
  TypeIniSettings s;
  TMeasurementDefinition& d = gMeasurementDefinition;
  ResetMeasurementDefinition();
  // 05:07:09 shares no part with the default 00:02:00, so a single field that survives the read
  // shows up.
  d.NmsSiH = 5;
  d.NmsSiM = 7;
  d.NmsSiS = 9;
  d.NmsSiN = 10;
  d.NmsMeasITs[0].H = 4;
  WriteTypeIni(ini, s, c);
  const TMeasurementDefinition written = d;
  for (bool readDefinition : {false, true}) {
    // Each read overwrites the global, so both passes have to start from the same written state.
    d = written;
    d.gIntervalText = "05:07:09";
    gContinuousPeriod = 30;
    ReadTypeIni(ini, s, c, readDefinition);
    EXPECT_EQ(d.NmsSiH, 0);
    EXPECT_EQ(d.NmsSiM, 2);
    EXPECT_EQ(d.NmsSiS, 0);
    EXPECT_EQ(d.gIntervalText, "00:02:00");
    // The global still holds 10 before the read. Getting 65520 shows that reading without the
    // definition puts defaults in place instead of keeping the current values.
    EXPECT_EQ(d.NmsSiN, readDefinition ? 10 : 65520);
    EXPECT_EQ(d.NmsMeasITs[0].H, readDefinition ? 4 : 0);
    EXPECT_EQ(gContinuousPeriod, 1);
  }
  // The definition is shared by the tests in this process, so it is left at its defaults for
  // whichever runs next.
  ResetMeasurementDefinition();
}

TEST(TypeIni, ShorterRecentListLeavesNoStaleKeys) {
  IniFile ini;
  TypeIniSettings s;
  s.RecentRecorders = {"a", "b", "c", "d"};
  WriteTypeIni(ini, s, Context());
  s.RecentRecorders = {"a", "b", "c"};
  // Writing goes into the same IniFile, so the writer has to remove the fourth key itself;
  // otherwise the next read would bring "d" back.
  WriteTypeIni(ini, s, Context());
  EXPECT_FALSE(ini.ValueExists("History", "LastRecorder4"));
  TypeIniSettings r;
  ReadTypeIni(ini, r, Context(), false);
  EXPECT_EQ(r.RecentRecorders, (std::vector<std::string>{"a", "b", "c"}));
}

TEST(TypeIni, ImportKeysMatchWithoutRegardToCase) {
  IniFile ini;
  ini.WriteString("History", "ImportFiles2", "/x.DAT");
  ini.WriteString("History", "Importfiles5", "/y.DAT");
  TypeIniSettings s;
  ReadTypeIni(ini, s, Context(), false);
  // The numbers have gaps, and the reader closes them: entries 2 and 5 become the first and second
  // items, with no blanks between.
  EXPECT_EQ(s.RecentImportFiles, (std::vector<std::string>{"/x.DAT", "/y.DAT"}));
}

TEST(TypeIni, WordOutOfRangeStopsReadingButTheFileIsWrittenBack) {
  test::TempDir dir;
  // 70000 is above 65535, the largest 16-bit word. The exception leaves s partly filled: Copy=0 is
  // never reached, so gReconvCopy keeps its initial true, and the bad text stays in the file.
  const auto file = dir.WriteText("T.ini", "[Communication]\r\nCommandTout=70000\r\n[Reconv]\r\nCopy=0\r\n");
  TypeIniSettings s;
  EXPECT_THROW(ReadTypeIniFile(file.string(), s, Context()), platform::IniRangeError);
  EXPECT_TRUE(s.gReconvCopy) << "keys after the bad one keep their values";
  const IniFile after(file);
  EXPECT_EQ(after.ReadString("Communication", "CommandTout", ""), "70000");
}

TEST(TypeIni, PortThatIsNoNumberStopsTheWriterAfterTheKeysBeforeIt) {
  test::TempDir dir;
  const auto file = (dir / "T.ini").string();
  TypeIniSettings s;
  s.gZeroNegativePressure = true;
  // Neither a number nor a device path, so the writer throws at this key. The keys already set
  // still reach the disk, which means a caller that catches the exception is left with a partial
  // file.
  s.communication.gComPortNr = "ttyUSB0";
  EXPECT_THROW(WriteTypeIniFile(file, s, Context()), std::invalid_argument);
  const IniFile after(file);
  EXPECT_TRUE(after.ReadBool("Conversion", "ZeroNegativePressure", false));
  EXPECT_FALSE(after.ValueExists("Communication", "Port"));
}

TEST(TypeIni, PortNumberOrDevicePathIsWrittenAndReadBack) {
  test::TempDir dir;
  const auto file = (dir / "T.ini").string();
  for (const char* setting : {"3", "/dev/pts/7"}) {
    TypeIniSettings s;
    s.communication.gComPortNr = setting;
    WriteTypeIniFile(file, s, Context());
    TypeIniSettings r;
    ReadTypeIniFile(file, r, Context());
    EXPECT_EQ(r.communication.gComPortNr, setting);
  }
  // Both passes wrote to the same file, so the later setting has replaced the 3.
  EXPECT_EQ(IniFile(file).ReadString("Communication", "Port", ""), "/dev/pts/7");
  const auto old = dir.WriteText("Old.ini", "[Communication]\r\nPort=ttyS1\r\n");
  TypeIniSettings r;
  // Reading is more lenient than writing: ttyS1 would make the writer throw, but here it turns
  // into port 1.
  ReadTypeIniFile(old.string(), r, Context());
  EXPECT_EQ(r.communication.gComPortNr, "1") << "a setting that names no port falls back to the first";
}

TEST(PortDevice, NumbersNameTheBuiltInPortsAndPathsAreKept) {
  const struct {
    const char* setting;
    const char* device;
  } cases[] = {
      {"1", "/dev/ttyS0"}, {"4", "/dev/ttyS3"}, {"/dev/ttyUSB0", "/dev/ttyUSB0"}, {"/dev/pts/3", "/dev/pts/3"}};
  // Port numbers count from 1 and ttyS devices from 0, so setting 4 becomes /dev/ttyS3. Device
  // paths pass through unchanged.
  for (const auto& c : cases) EXPECT_EQ(PortDevicePath(c.setting), c.device) << c.setting;
  // Covers a number below 1, an empty setting, a bare device name and a slash with no name after
  // it.
  for (const char* bad : {"0", "-2", "", "ttyUSB0", "/"})
    EXPECT_THROW(PortDevicePath(bad), std::invalid_argument) << bad;
}

TEST(IniDates, FixedFormWrittenAndBothFormsRead) {
  FormatSettings german;
  german.dateSeparator = '.';
  german.shortDateFormat = "dd.mm.yyyy";
  german.timeSeparator = ':';
  german.longTimeFormat = "hh:nn:ss";
  const TDateTime date = EncodeDate(2025, 11, 30);
  // Writing takes no locale, so a file stays readable after the user changes regional settings.
  // The reader also accepts the locale's own form, here with dots; slashes fit neither form and
  // give an empty result.
  EXPECT_EQ(IniDateText(date), "2025-11-30");
  EXPECT_EQ(ParseIniDate("2025-11-30", german), date);
  EXPECT_EQ(ParseIniDate("30.11.2025", german), date);
  EXPECT_FALSE(ParseIniDate("30/11/2025", german).has_value());
  EXPECT_EQ(IniTimeText(EncodeTime(7, 8, 9, 0)), "07:08:09");
  // A TDateTime counts days, with the time of day as the fraction, so adding the two parts gives
  // the combined value. The comparison tolerates floating-point rounding in that sum.
  EXPECT_DOUBLE_EQ(*ParseIniDateTime("2025-11-30 07:08:09", german), date + EncodeTime(7, 8, 9, 0));
}

}  // namespace
}  // namespace velmora
