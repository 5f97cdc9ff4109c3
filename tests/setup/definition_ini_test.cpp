/*
 * Checks that a measurement definition survives being written to an INI file and read back, and
 * what a read does when the file is absent, partial or holds bad values. Each test works in its
 * own temporary folder, which ctx() hands to the calls together with the flag for continuous
 * measurement. For templates the file name comes from NmsTemplateName, so a test sets that before
 * it writes or reads. The fixed modes, such as nmsMid, use file names of their own. Most outcomes
 * also depend on the recorder that MakeLogger set up just before.
 */
#include <gtest/gtest.h>

#include "core/date_time.h"
#include "platform/ini_file.h"
#include "platform/temp_folder.h"
#include "setup/definition_ini.h"
#include "setup/template_list.h"
#include "setup_fixture.h"

namespace velmora::test {
namespace {

using platform::IniFile;
using velmora::testkit::ReadBytes;
using velmora::testkit::TempFolder;
using velmora::testkit::WriteBytes;

class DefinitionIniTest : public SetupTest {
 protected:
  // Built anew on each call, so a change to continuous takes effect from the next read or write.
  DefinitionFileContext ctx() const { return {folder.path(), continuous}; }

  // Every template key set away from its default.
  static void FillTemplate(TMeasurementDefinition& d) {
    // The comma and the letters outside ASCII make the round trip cover the text encoding as well.
    d.NmsDescription = "Cod spawning, ÅL°";
    d.NmsGenIM = 1;
    d.NmsIntervalH = 1, d.NmsIntervalM = 7, d.NmsIntervalS = 9, d.NmsIntervalPrimary = 2, d.NmsIntervalSecondary = 3;
    d.NmsI1H = 2, d.NmsI1M = 3, d.NmsI1S = 4, d.NmsI1N = 500;
    d.NmsI2H = 5, d.NmsI2M = 6, d.NmsI2S = 7, d.NmsI2N = 600;
    // Values are derived from the index so that a key stored under the wrong interval number shows
    // up: i = 3 gives 3, 13, 23, 1003 and 4.
    for (std::size_t i = 0; i < 7; ++i) {
      TMeasIT& it = d.NmsTemplateMeasITs[i];
      it = TMeasIT{uint16_t(i), uint16_t(i + 10), uint16_t(i + 20), uint16_t(1000 + i), uint16_t(i + 1), {}};
      // The flags follow different patterns over the seven intervals, so two flags exchanged with
      // each other would not compare equal.
      it.Settings.SaveBuff = i % 2 == 0;
      it.Settings.RF = i % 3 == 0;
      it.Settings.Blink = i % 2 == 1;
      it.Settings.AccON = i == 4;
      it.Settings.BurstIndex = uint8_t(i + 2);
      it.Settings.ContinuousMeasurement = i == 5;
      d.NmsIntervalPrim[i] = uint16_t(i % 3);
      d.NmsTemplateMgpsPrim[i] = i == 2;
      d.NmsTemplateMgpsSiDef[i] = uint8_t(i);
      d.NmsTemplateMgpsAG[i] = uint8_t(i % 3);
    }
    // Steps count from 1 and the result stays within types 1 to 7: k = 1 gives 6, k = 6 gives 1,
    // and k = 7 and 14 give 7. Neighbouring steps therefore always differ.
    for (std::size_t k = 1; k <= 14; ++k) d.NmsTemplateIntSeq[k] = uint8_t(8 - (k % 7 + 1));
    d.NmsGpsGoodTpl = 2, d.NmsGpsAGTpl = 1, d.NmsGpsDoSITpl = 1;
    d.NmsTemplateGpsPrim = false;
    d.NmsTemplateGpsCor = {4, 5, 6, 7};
    d.NmsTemplateGpsSi = {1, 2, 3, 4};
    d.NmsTemplateGpsFps = {0, 1, 45, 12, 2};
  }

  // Compares what was written (a) with what was read (b). The fields before the first condition
  // are compared for every model; alt, mi, gps and cont add the groups that the case expects this
  // model to keep. Comparing a group the model does not store would set written values against
  // whatever the read left in b.
  static void ExpectSameTemplate(const TMeasurementDefinition& a, const TMeasurementDefinition& b, bool alt, bool mi,
                                 bool gps, bool cont) {
    EXPECT_EQ(a.NmsDescription, b.NmsDescription);
    EXPECT_EQ(a.NmsGenIM, b.NmsGenIM);
    // FillTemplate does not set the type name, so this holds only if writing and reading arrive at
    // the same name for the recorder.
    EXPECT_EQ(a.NmsTemplateType, b.NmsTemplateType);
    EXPECT_EQ(a.NmsIntervalH, b.NmsIntervalH);
    EXPECT_EQ(a.NmsIntervalM, b.NmsIntervalM);
    EXPECT_EQ(a.NmsIntervalS, b.NmsIntervalS);
    EXPECT_EQ(a.NmsIntervalPrimary, b.NmsIntervalPrimary);
    EXPECT_EQ(a.NmsIntervalSecondary, b.NmsIntervalSecondary);
    if (alt) {
      // std::tie compares the eight fields as one tuple of references, so a failure prints both
      // tuples and not the name of the differing field.
      EXPECT_EQ(std::tie(a.NmsI1H, a.NmsI1M, a.NmsI1S, a.NmsI1N, a.NmsI2H, a.NmsI2M, a.NmsI2S, a.NmsI2N),
                std::tie(b.NmsI1H, b.NmsI1M, b.NmsI1S, b.NmsI1N, b.NmsI2H, b.NmsI2M, b.NmsI2S, b.NmsI2N));
    }
    if (mi) {
      for (std::size_t i = 0; i < 7; ++i) {
        const TMeasIT &x = a.NmsTemplateMeasITs[i], &y = b.NmsTemplateMeasITs[i];
        EXPECT_EQ(std::tie(x.H, x.M, x.S, x.N, x.G), std::tie(y.H, y.M, y.S, y.N, y.G)) << i;
        EXPECT_EQ(x.Settings.SaveBuff, y.Settings.SaveBuff);
        EXPECT_EQ(x.Settings.RF, y.Settings.RF);
        EXPECT_EQ(x.Settings.Blink, y.Settings.Blink);
        EXPECT_EQ(x.Settings.AccON, y.Settings.AccON);
        EXPECT_EQ(x.Settings.BurstIndex, y.Settings.BurstIndex);
        // Compared only where the context offered continuous measurement; i = 5 is the one
        // interval that has it set.
        if (cont) {
          EXPECT_EQ(x.Settings.ContinuousMeasurement, y.Settings.ContinuousMeasurement);
        }
      }
      EXPECT_EQ(a.NmsIntervalPrim, b.NmsIntervalPrim);
      EXPECT_EQ(a.NmsTemplateIntSeq.steps, b.NmsTemplateIntSeq.steps);
    }
    if (gps) {
      EXPECT_EQ(std::tie(a.NmsGpsGoodTpl, a.NmsGpsAGTpl, a.NmsGpsDoSITpl, a.NmsTemplateGpsPrim),
                std::tie(b.NmsGpsGoodTpl, b.NmsGpsAGTpl, b.NmsGpsDoSITpl, b.NmsTemplateGpsPrim));
      EXPECT_EQ(a.NmsTemplateGpsCor, b.NmsTemplateGpsCor);
      EXPECT_EQ(a.NmsTemplateGpsSi, b.NmsTemplateGpsSi);
      EXPECT_EQ(a.NmsTemplateGpsFps, b.NmsTemplateGpsFps);
      EXPECT_EQ(a.NmsTemplateMgpsPrim, b.NmsTemplateMgpsPrim);
      EXPECT_EQ(a.NmsTemplateMgpsSiDef, b.NmsTemplateMgpsSiDef);
      EXPECT_EQ(a.NmsTemplateMgpsAG, b.NmsTemplateMgpsAG);
    }
  }

  TempFolder folder;
  bool continuous = false;
  // A fixed day keeps the default start time independent of the clock.
  const TDateTime today = EncodeDate(2025, 5, 31);
};

TEST_F(DefinitionIniTest, RoundTripOfEveryKey) {
  // One row per recorder model: the firmware to create it with and the groups of keys expected to
  // come back.
  struct Case {
    TLoggerType type;
    uint8_t fw;
    bool alt, mi, gps, cont;
  };
  // Models 21, 27, 28, 30, 35, 39 and 42 keep their interval types too.
  const Case cases[] = {
      {TarvikZellNr, 1, true, false, false, false},    {QBXGPSNr, 17, false, true, true, false},
      {TarvikTDNr, 13, false, true, false, false},     {PTHessalNr, 1, false, true, false, false},
      {KrestRxNr, 1, false, true, false, false},       {QbxUlvoHrtNr, 10, false, true, false, true},
      {TarvikZellUsbNr, 1, false, true, false, false}, {TarvikCTDnr, 1, false, true, false, false},
      {TarvikTiltNr, 1, false, true, false, false},    {TarvikCompassNr, 1, false, true, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.type));
    // Must be set before the first ctx() call of the case, because the flag is copied into the
    // context there.
    continuous = c.cont;
    TCurrentLogger& logger = MakeLogger(c.type, c.fw);
    TMeasurementDefinition written;
    FillTemplate(written);
    // A name per model gives each case its own file, so no keys are left over from the case
    // before.
    written.NmsTemplateName = "T" + std::to_string(int(c.type));
    const TDateTime start = EncodeDateTime({2025, 6, 2}, {14, 37, 45, 0});
    WriteNmsIni(written, logger, nmsTemplate, start, ctx());

    // A fresh definition that shares nothing but the name: since FillTemplate moved the values
    // away from their defaults, equality below has to come from the file.
    TMeasurementDefinition read;
    read.NmsTemplateName = written.NmsTemplateName;
    const TDateTime back = ReadNmsIni(read, logger, ctx(), today);
    // Seconds are not kept: 14:37:45 comes back as 14:37:00.
    EXPECT_DOUBLE_EQ(back, EncodeDateTime({2025, 6, 2}, {14, 37, 0, 0}));
    EXPECT_EQ(read.NmsTemplateTypeNr, int(c.type));
    ExpectSameTemplate(written, read, c.alt, c.mi, c.gps, c.cont);
  }
}

TEST_F(DefinitionIniTest, MissingFileGivesDefaultsAndCreatesNothing) {
  TCurrentLogger& logger = MakeLogger(TarvikZellNr);
  def.NmsTemplateName = "--------";
  // Set to something other than the default, so that the 65520 below proves the read overwrites
  // old values even without a file.
  def.NmsI1N = 5;
  // Adding 0.3 makes the moment 07:12. The default start is 23:50 on the same day, so the time of
  // day passed in has no influence.
  const TDateTime start = ReadNmsIni(def, logger, ctx(), today + 0.3);
  EXPECT_DOUBLE_EQ(start, EncodeDateTime({2025, 5, 31}, {23, 50, 0, 0}));
  EXPECT_EQ(def.NmsDescription, "Default");
  EXPECT_EQ(def.NmsTemplateType, "Tarvik Zell");
  EXPECT_EQ(def.NmsTemplateTypeNr, 0);
  EXPECT_EQ(std::tie(def.NmsIntervalH, def.NmsIntervalM, def.NmsIntervalS), std::make_tuple(0, 2, 0));
  EXPECT_EQ(def.NmsI1N, 65520);
  EXPECT_EQ(def.NmsI2N, 65520);
  EXPECT_EQ(def.NmsI1M, 1);
  EXPECT_FALSE(std::filesystem::exists(folder / "--------.INI"));

  TCurrentLogger& gps = MakeLogger(QBXGPSNr, 17);
  // With no file, the template's correction is taken from the definition's current one, hence four
  // distinct values rather than zeros.
  def.gGpsCor = {3, 4, 5, 6};
  ReadNmsIni(def, gps, ctx(), today);
  EXPECT_EQ(def.NmsTemplateGpsCor, def.gGpsCor);
  EXPECT_TRUE(def.NmsTemplateGpsPrim);
  EXPECT_EQ(def.NmsTemplateGpsSi, (TGpsSi{0, 1, 0, 1}));
  EXPECT_EQ(def.NmsTemplateGpsFps, (TFPS{1, 0, 60, 20, 3}));
  EXPECT_EQ(def.NmsTemplateMeasITs[6].M, 2);
  EXPECT_EQ(def.NmsTemplateMeasITs[6].N, 60);
  EXPECT_EQ(def.NmsTemplateIntSeq[14], 1);
}

TEST_F(DefinitionIniTest, TypeNumberIsStoredPlusOne) {
  for (auto [type, stored] : {std::pair{TarvikZellNr, 1}, std::pair{QbxUlvoAtHrtNr, 45}}) {
    TCurrentLogger& logger = MakeLogger(type);
    def.NmsTemplateName = "nr";
    WriteNmsIni(def, logger, nmsTemplate, today, ctx());
    // Reads the raw key, with -1 as the fallback so that an absent key cannot pass for a stored
    // number.
    EXPECT_EQ(IniFile(folder / "nr.INI").ReadInteger("Gen", "PTNr", -1), stored);
    ReadNmsIni(def, logger, ctx(), today);
    EXPECT_EQ(def.NmsTemplateTypeNr, stored - 1);
  }
}

// The program's files go to the folder the main window named; saving a
// template writes its file and appends it to the list.
TEST_F(DefinitionIniTest, ProgramFolderAndSaveAsTemplate) {
  MakeLogger(QBXUlvoHrtActivityNr, 10);
  ProgramSession().gProductionMode = true;  // continuous measurement is offered in production mode
  std::filesystem::create_directories(folder.path() / "NMS");
  // This setting is program-wide rather than part of the fixture, which is why it is cleared again
  // at the end of the test.
  SetProgramDefinitionFiles({folder.path() / "NMS", folder / "Templets.INI"});
  const DefinitionFileContext program = ProgramDefinitionFileContext(ProgramSession());
  EXPECT_EQ(program.nmsFolder, folder.path() / "NMS");
  EXPECT_TRUE(program.continuousSupported);
  // Only the recorder is changed between the two contexts, so the flag must follow the current
  // model.
  MakeLogger(TarvikZellNr);
  EXPECT_FALSE(ProgramDefinitionFileContext(ProgramSession()).continuousSupported);

  def.NmsTemplateName = "MST310525Z1200SI";
  def.NmsDescription = "Harbour";
  TTemplateListState state;
  SaveDefinitionAsTemplate(def, CurrentLogger(), today, ProgramDefinitionFileContext(ProgramSession()),
                           GetProgramDefinitionFiles().templateListFile, state);
  EXPECT_EQ(IniFile(folder.path() / "NMS" / "MST310525Z1200SI.INI").ReadString("Gen", "Desc", ""), "Harbour");
  // A fresh state makes the entries come from the file and not from what the save left in memory.
  TTemplateListState reread;
  const auto entries = ReadTemplateList(folder / "Templets.INI", reread);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0], (TemplateListEntry{"MST310525Z1200SI", "Harbour", "Single Interval", "Tarvik Zell"}));
  SetProgramDefinitionFiles({});
  // Without configured files, asking for the context is an error and does not fall back to some
  // default folder.
  EXPECT_THROW(ProgramDefinitionFileContext(ProgramSession()), std::logic_error);
}

TEST_F(DefinitionIniTest, FixedFilesKeepOtherSections) {
  TCurrentLogger& gps = MakeLogger(QBXGPSNr, 17, 12);
  gps.SetSequenceNumber(4);
  // The GPS recorder writes first, which puts a GPS section into MS-MID.INI. The second recorder
  // has no such section to write, so finding it later shows that the file is updated in place, not
  // replaced.
  WriteNmsIni(def, gps, nmsMid, today, ctx());
  TCurrentLogger& other = MakeLogger(QBXWiskNr, 20, 77);
  other.SetSequenceNumber(9);
  WriteNmsIni(def, other, nmsMid, today, ctx());
  const IniFile ini(folder / "MS-MID.INI");
  // The second write did replace the shared keys: sequence 9, and recorder 77 padded to four
  // digits.
  EXPECT_EQ(ini.ReadString("Gen", "Desc", ""), "Selected measurement sequence nr. 9 for Recoder U0077");
  EXPECT_TRUE(ini.SectionExists("GPS"));
  WriteNmsIni(def, other, nmsRid, today, ctx());
  // The generated description is also put into the definition passed in, so a caller's own text is
  // lost in this mode.
  EXPECT_EQ(def.NmsDescription, "Selected Recorder U0077 MS-definition");
  WriteNmsIni(def, other, nmsOnline, today, ctx());
  EXPECT_EQ(IniFile(folder / "MS-ONL.INI").ReadString("Gen", "Desc", ""), "On line Recorder U0077 MS-definition");
}

TEST_F(DefinitionIniTest, AbsentKeysAndCaseOfNames) {
  TCurrentLogger& logger = MakeLogger(QBXWiskNr, 20);
  def.NmsTemplateName = "partial";
  def.NmsTemplateMeasITs[2].Settings.BurstIndex = 4;
  def.NmsTemplateMeasITs[2].Settings.SaveBuff = true;
  // Lower-case names must match [MI] and Dh1. Key numbers start at 1, so dh1 fills element 0.
  WriteBytes(folder / "partial.INI", "[mi]\r\ndh1=5\r\n");
  ReadNmsIni(def, logger, ctx(), today);
  // Absent keys are not treated alike: the burst index keeps its old value, while the save flag
  // falls back to false.
  EXPECT_EQ(def.NmsTemplateMeasITs[2].Settings.BurstIndex, 4);
  EXPECT_FALSE(def.NmsTemplateMeasITs[2].Settings.SaveBuff);
  EXPECT_EQ(def.NmsTemplateMeasITs[0].H, 5);
}

TEST_F(DefinitionIniTest, ValueTooWideEndsTheRead) {
  TCurrentLogger& logger = MakeLogger(QBXWiskNr, 20);
  def.NmsTemplateName = "wide";
  def.NmsTemplateMeasITs[0].M = 33;
  // 70000 does not fit the 16-bit field, whose maximum is 65535. The order of the keys matters for
  // the checks below: Desc is read before the bad value and Dm1 after it.
  WriteBytes(folder / "wide.INI", "[Gen]\r\nDesc=Wide\r\n[MI]\r\nDh1=70000\r\nDm1=9\r\n");
  EXPECT_THROW(ReadNmsIni(def, logger, ctx(), today), platform::IniRangeError);
  // The read is not rolled back: values taken before the exception stay in the definition, and
  // later ones, here M = 33, are untouched.
  EXPECT_EQ(def.NmsDescription, "Wide");
  EXPECT_EQ(def.NmsTemplateMeasITs[0].M, 33);
  // 24 fits the number type but is no hour of a day, so a different exception reports it.
  WriteBytes(folder / "wide.INI", "[Start]\r\nSHour=24\r\n");
  EXPECT_THROW(ReadNmsIni(def, logger, ctx(), today), std::invalid_argument);
}

TEST_F(DefinitionIniTest, TemplateNameMustStayInTheFolder) {
  TCurrentLogger& logger = MakeLogger(QBXWiskNr, 20);
  // Both kinds of slash and the bare parent name are refused, when reading as well as when
  // writing.
  for (const char* name : {"../evil", "a/b", "a\\b", ".."}) {
    def.NmsTemplateName = name;
    EXPECT_THROW(WriteNmsIni(def, logger, nmsTemplate, today, ctx()), std::invalid_argument) << name;
    EXPECT_THROW(ReadNmsIni(def, logger, ctx(), today), std::invalid_argument) << name;
  }
}

}  // namespace
}  // namespace velmora::test
