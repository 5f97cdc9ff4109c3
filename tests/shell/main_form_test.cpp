/*
 * Drives TMainForm without a real window: a recording view and, where needed, a recording link
 * stand in for the screen and the port, and a temporary folder holds the registry file, the type
 * INI and the data folders. In the form tests, stored values are written first, because FormCreate
 * reads them, and the outcome is then checked in the form, the view, the files and the
 * program-wide session and logger. That shared state outlives a test, so the fixture starts the
 * application again before each one. The last tests check the link port and the two start-up and
 * retrieve questions on their own, with callbacks that count how often the user is asked.
 */
#include "shell/main_form.h"

#include <gtest/gtest.h>

#include "core/calculator_inputs.h"
#include "core/current_logger.h"
#include "core/dat_format.h"
#include "core/global_variables.h"
#include "core/measurement_definition.h"
#include "core/model_table.h"
#include "core/startup.h"
#include "core/subsystem_services.h"
#include "data/data_environment.h"
#include "link/info_report.h"
#include "link/link_session.h"
#include "platform/ini_file.h"
#include "platform/settings_store.h"
#include "setup/definition_ini.h"
#include "setup/template_list.h"
#include "shell/link_port.h"
#include "shell/main_window_texts.h"
#include "shell/retrieve_question.h"
#include "shell/startup_connection.h"
#include "temp_dir.h"

namespace velmora {
namespace {

// Captions and panels keep just the latest text, while errors collect in order and closings are
// counted, so a test can tell one call from two. The panel index goes straight into a five-element
// array without a check, so a caller has to stay within 0 to 4.
struct RecordingView : MainFormView {
  int childrenClosed = 0, menuRefreshes = 0;
  std::string caption, wizardCaption;
  std::string panels[5];
  void CloseAllChildren() override { ++childrenClosed; }
  void SetCaptionText(const std::string& c) override { caption = c; }
  void SetPanel(int index, const std::string& text) override { panels[index] = text; }
  void RefreshMenus() override { ++menuRefreshes; }
  void SetConnectionWizardCaption(const std::string& c) override { wizardCaption = c; }
  void ShowError(const std::string& text) override { errors.push_back(text); }
  std::vector<std::string> errors;
};

// The view and settings are handed to the form and inspected afterwards through these same
// members, so they have to outlive it. A form made inside a test body meets this, since locals are
// destroyed before the fixture's members.
class MainFormTest : public ::testing::Test {
 protected:
  // StartApplication sets up the shared session for this edition and its list of valid models.
  // Production mode is then switched off explicitly, so a test starts from the same mode whatever
  // ran before it.
  void SetUp() override {
    StartApplication(VelmoraValidLoggerTypes(), atVelmora, ProgramSession(), settings);
    ProgramSession().gProductionMode = false;
  }
  // Backed by a file in the test's own temporary folder, so no model number or mode is stored
  // until the test writes one. Tests write through this store before FormCreate when they want a
  // particular model at start-up.
  platform::SettingsStore Registry() { return platform::SettingsStore::AtFile(dir / "config/Velmora.conf"); }

  test::TempDir dir;
  RecordingView view;
  UserSettings settings;
};

// With nothing stored, the form falls back to QBXCTDNr and leaves the recorder marked as not
// selected, with sequence number -1. The type INI did not exist beforehand, so finding it on disk
// shows that FormCreate also writes it. The images are indexed from 1, and their highest index
// follows the current model's register and RAM sizes.
TEST_F(MainFormTest, FirstStartMakesModel5CurrentWithItsFoldersAndCaption) {
  auto registry = Registry();
  TMainForm form(registry, dir.path(), view, ProgramSession(), settings);
  form.FormCreate({"velmora"});
  const TCurrentLogger& logger = CurrentLogger();
  EXPECT_EQ(logger.TypeNr(), QBXCTDNr);
  EXPECT_TRUE(logger.RecorderNotSelected);
  EXPECT_EQ(logger.SequenceNumber(), -1);
  const std::string typeName = TCurrentLogger::ApplicationTypeName(QBXCTDNr, false);
  EXPECT_EQ(form.TypeIniFileName, (dir.path() / (std::string(gTypeFileNames[QBXCTDNr]) + ".ini")).string());
  EXPECT_TRUE(std::filesystem::is_regular_file(form.TypeIniFileName)) << "read and written back";
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / typeName));
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "NMS"));
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "RBD"));
  EXPECT_EQ(form.GetDataPath(), (dir.path() / typeName).string() + "/");
  EXPECT_EQ(view.caption, "Velmora 9.32 - " + logger.LoggerTypeName() + " - " + form.GetDataPath());
  EXPECT_EQ(view.wizardCaption, "Com Box Connection");
  EXPECT_EQ(ProgramSession().gRidImage.highest(), logger.GetMaxIndSize());
  EXPECT_EQ(ProgramSession().gRidImage[1], 1);
  EXPECT_EQ(ProgramSession().gRamImage.highest(), logger.GetRAMSize());
  EXPECT_EQ(logger.RecVersion(), 15);
  EXPECT_FALSE(ProgramSession().gProductionMode);
  EXPECT_EQ(gDataEnvironment().versionText, "9.32") << "data files name the program's version";
}

// The stored number is the model's type number plus one: a stored 1 selects TarvikZellNr, and a
// stored 7 means type 6. As that type is not valid here, the second form takes QBXTiskNr, not the
// model the first form had made current.
TEST_F(MainFormTest, StoredModelNumberAndInvalidModels) {
  auto registry = Registry();
  registry.WriteInteger("Recorder", "Nr", 1);
  TMainForm first(registry, dir.path(), view, ProgramSession(), settings);
  first.FormCreate({"velmora"});
  EXPECT_EQ(CurrentLogger().TypeNr(), TarvikZellNr);
  EXPECT_EQ(view.wizardCaption, "Cable Connection");

  registry.WriteInteger("Recorder", "Nr", 7);  // model 6 is not offered by this edition
  TMainForm second(registry, dir.path(), view, ProgramSession(), settings);
  second.FormCreate({"velmora"});
  EXPECT_EQ(CurrentLogger().TypeNr(), QBXTiskNr);
}

// Two independent ways lead to production mode. The first argument after the program name may
// match the keyword without regard to case; a later argument does not count, and a stored keyword
// replaces the built-in one. An empty stored keyword matches nothing, not even an empty argument,
// which would otherwise switch the mode on by accident. The stored mode value works with no
// argument at all.
TEST_F(MainFormTest, ProductionModeFromTheSettingOrTheFirstArgument) {
  auto registry = Registry();
  EXPECT_FALSE(ReadProductionMode(registry, {"velmora"}));
  EXPECT_TRUE(ReadProductionMode(registry, {"velmora", "quince"}));
  EXPECT_FALSE(ReadProductionMode(registry, {"velmora", "other", "QUINCE"}));
  registry.WriteString("Mode", "Keyword", "Orchard");
  EXPECT_FALSE(ReadProductionMode(registry, {"velmora", "QUINCE"}));
  EXPECT_TRUE(ReadProductionMode(registry, {"velmora", "ORCHARD"}));
  registry.WriteString("Mode", "Keyword", "");
  EXPECT_FALSE(ReadProductionMode(registry, {"velmora", ""}));
  registry.WriteInteger("Mode", "M", kProductionModeValue);
  EXPECT_TRUE(ReadProductionMode(registry, {"velmora"}));
}

// Callers append file names directly to the data path, so a separator is added only where one is
// absent. An empty path has to stay empty: adding the separator would turn it into the root
// folder.
TEST_F(MainFormTest, DataPathEndsWithASeparator) {
  auto registry = Registry();
  TMainForm form(registry, dir.path(), view, ProgramSession(), settings);
  form.SetDataPath("/data/x");
  EXPECT_EQ(form.GetDataPath(), "/data/x/");
  form.SetDataPath("/data/y/");
  EXPECT_EQ(form.GetDataPath(), "/data/y/");
  form.SetDataPath("");
  EXPECT_EQ(form.GetDataPath(), "");
}

// The recorder state, file name and recent list are filled with non-default values first, so the
// checks after the selection can only pass if the change of model really clears them.
TEST_F(MainFormTest, SelectingAModelResetsTheRecorderAndStoresTheChoice) {
  auto registry = Registry();
  TMainForm form(registry, dir.path(), view, ProgramSession(), settings);
  form.FormCreate({"velmora"});
  TCurrentLogger& logger = CurrentLogger();
  logger.RecorderNotSelected = false;
  logger.SetSequenceNumber(4);
  ProgramSession().gOldFwType5 = true;
  form.DataFileName = "x.DAT";
  form.recorderIni.RecentMeasurements = {"a"};

  // Passing true closes the child windows; the later call with false leaves the count at 1. The
  // number goes to the registry as the type plus one, the form that FormCreate reads back at the
  // next start.
  form.SelectRecorderType(TarvikCompassNr, true);
  EXPECT_EQ(logger.TypeNr(), TarvikCompassNr);
  EXPECT_EQ(view.childrenClosed, 1);
  EXPECT_TRUE(logger.RecorderNotSelected);
  EXPECT_EQ(logger.SequenceNumber(), -1);
  EXPECT_FALSE(ProgramSession().gOldFwType5);
  EXPECT_TRUE(form.DataFileName.empty());
  EXPECT_TRUE(form.recorderIni.RecentMeasurements.empty());
  EXPECT_TRUE(form.typeChosen);
  EXPECT_EQ(registry.ReadInteger("Recorder", "Nr", 0), TarvikCompassNr + 1);
  EXPECT_EQ(registry.ReadString("Recorder", "Type", ""), TCurrentLogger::ApplicationTypeName(TarvikCompassNr, true));
  EXPECT_EQ(form.TypeIniFileName, (dir.path() / (std::string(gTypeFileNames[TarvikCompassNr]) + ".ini")).string());
  EXPECT_NE(view.caption.find(logger.LoggerTypeName()), std::string::npos);
  EXPECT_EQ(ProgramSession().gRidImage.highest(), logger.GetMaxIndSize());

  // A model outside the valid list is replaced before anything is derived from it, so the INI
  // name, firmware version and sensor mode below all belong to QBXTiskNr and none to the model
  // asked for.
  form.SelectRecorderType(QBXGPSNr, false);  // not offered: the first valid model
  EXPECT_EQ(logger.TypeNr(), QBXTiskNr);
  EXPECT_EQ(view.childrenClosed, 1);
  EXPECT_EQ(form.TypeIniFileName, (dir.path() / (std::string(gTypeFileNames[QBXTiskNr]) + ".ini")).string());
  EXPECT_EQ(logger.RecVersion(), 9);
  EXPECT_FALSE(logger.SubTypeActive());
  EXPECT_EQ(ProgramSession().gSensorMode, 0);
}

// The program started with a temperature-and-depth recorder in the Quorra edition takes it as
// the temperature-only variant, as choosing that model does; the other editions take the model
// itself, and a QBX Tisk assumed with firmware 9 stays whole.
TEST_F(MainFormTest, StartUpTakesTheTemperatureOnlyVariantWhereTheEditionSaysSo) {
  // One start-up situation: the edition and stored model go in, and the expected variant and full
  // display name come out.
  struct Case {
    TApplicationType edition;
    TLoggerType type;
    bool tempOnly;
    const char* name;
  };
  // The list of valid models is the same in each round, so only the edition and the stored model
  // decide the outcome. QBX Ulvo appears under both editions to show that the variant depends on
  // the edition and not on the model alone.
  for (const Case& c : {Case{atQuorra, QBXUlvoNr, true, "QBX Ulvo-T"}, Case{atQuorra, QBXVessaNr, true, "QBX Vessa-T"},
                        Case{atVelmora, QBXUlvoNr, false, "QBX Ulvo"}, Case{atVelmora, QBXTiskNr, false, "QBX Tisk"}}) {
    SCOPED_TRACE(c.name);
    StartApplication(VelmoraValidLoggerTypes(), c.edition, ProgramSession(), settings);
    // A fresh folder for each round keeps the type INI and model number written by one case from
    // being read by the next.
    test::TempDir folder;
    auto registry = platform::SettingsStore::AtFile(folder / "config/Velmora.conf");
    registry.WriteInteger("Recorder", "Nr", c.type + 1);
    TMainForm form(registry, folder.path(), view, ProgramSession(), settings);
    form.FormCreate({"velmora"});
    const TCurrentLogger& logger = CurrentLogger();
    ASSERT_EQ(logger.TypeNr(), c.type);
    EXPECT_EQ(logger.TempOnly, c.tempOnly);
    EXPECT_EQ(logger.SubTypeActive(), c.tempOnly);
    EXPECT_EQ(ProgramSession().gSensorMode, c.tempOnly ? 1 : 0);
    EXPECT_EQ(ProgramSession().gCalcSetup.ST, c.tempOnly ? 1 : 0) << "the calculator's sensor mode";
    EXPECT_EQ(logger.LoggerTypeName(), c.name);
    // The separators around the name matter: searching for the bare "QBX Ulvo" would also succeed
    // on a caption that says "QBX Ulvo-T".
    EXPECT_NE(view.caption.find(" - " + std::string(c.name) + " - "), std::string::npos) << view.caption;
    form.SelectRecorderType(c.type, false);
    EXPECT_EQ(logger.LoggerTypeName(), c.name) << "as the model chosen again";
  }
}

// The flag is set after FormCreate, which loads the type INI and would overwrite an earlier
// change. The file is opened again only after FormClose, so the value read comes from disk and not
// from the form's memory.
TEST_F(MainFormTest, ClosingWritesTheTypeIniAndTheModel) {
  auto registry = Registry();
  TMainForm form(registry, dir.path(), view, ProgramSession(), settings);
  form.FormCreate({"velmora"});
  form.typeIni.gZeroNegativePressure = true;
  form.FormClose();
  const platform::IniFile ini(form.TypeIniFileName);
  EXPECT_TRUE(ini.ReadBool("Conversion", "ZeroNegativePressure", false));
  EXPECT_EQ(registry.ReadInteger("Recorder", "Nr", 0), QBXCTDNr + 1);
}

// UpdateFile has to run before FormCreate, because the form opens the INI through its own object
// and sees only what is on disk. The folder does not exist yet, so the test also shows that
// start-up creates it.
TEST_F(MainFormTest, UserDataFolderIsUsedWhenOnAndDroppedWhenItCannotBeMade) {
  auto registry = Registry();
  const auto user = dir.path() / "user data";
  platform::IniFile ini((dir.path() / (std::string(gTypeFileNames[QBXCTDNr]) + ".ini")));
  ini.WriteBool("Def", "UserDef", true);
  ini.WriteString("Path", "UserDataDirectory", user.string());
  ini.UpdateFile();
  TMainForm form(registry, dir.path(), view, ProgramSession(), settings);
  form.FormCreate({"velmora"});
  EXPECT_EQ(form.GetDataPath(), user.string() + "/");
  EXPECT_TRUE(std::filesystem::is_directory(user));

  form.UserDataPath = (dir.path() / "file-not-folder").string();
  // A plain file occupying the path makes it impossible to create a folder there. UseUserDataPath
  // then returns false and also turns the user-folder option off in the current logger.
  dir.WriteText("file-not-folder", "x");
  EXPECT_FALSE(form.UseUserDataPath());
  EXPECT_FALSE(CurrentLogger().UserDefOn());
}

// Missing parent folders are created along with the last one, and success reports nothing, which
// is why exactly one error is expected at the end. The message breaks its line with a carriage
// return before the path.
TEST_F(MainFormTest, TestPathMakesTheFolderOrSaysWhyNot) {
  auto registry = Registry();
  TMainForm form(registry, dir.path(), view, ProgramSession(), settings);
  EXPECT_TRUE(form.TestPath(dir.path() / "a" / "b"));
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "a" / "b"));
  dir.WriteText("plain", "x");
  EXPECT_FALSE(form.TestPath(dir.path() / "plain"));
  ASSERT_EQ(view.errors.size(), 1u);
  EXPECT_EQ(view.errors[0], "There was an error creating the path:\r" + (dir.path() / "plain").string());
}

// Follows the units in both directions. On start-up the INI values reach the program's settings:
// TU 1 becomes Fahrenheit and PD 3 gives three pressure decimals. The salinity decimals are then
// changed in the settings and not in typeIni, so finding 4 under SD shows that WriteTypeIniFile
// collects the current units before writing.
TEST_F(MainFormTest, UnitsOfTheTypeIniBecomeTheProgramsUnitsAndGoBack) {
  auto registry = Registry();
  platform::IniFile ini((dir.path() / (std::string(gTypeFileNames[QBXCTDNr]) + ".ini")));
  ini.WriteInteger("Formats", "TU", 1);
  ini.WriteInteger("Formats", "PD", 3);
  ini.WriteInteger("Formats", "FS", 1);
  ini.UpdateFile();
  TMainForm form(registry, dir.path(), view, ProgramSession(), settings);
  form.FormCreate({"velmora"});
  EXPECT_EQ(settings.units.gUnitsT.FType, eFahrenheit);
  EXPECT_EQ(settings.units.gUnitsP.FDecimals, 3);
  settings.units.gUnitsS.FSalDecimals = 4;
  form.WriteTypeIniFile();
  const platform::IniFile after(form.TypeIniFileName);
  EXPECT_EQ(after.ReadInteger("Formats", "SD", 0), 4);
  EXPECT_EQ(after.ReadInteger("Formats", "D&TT", 0), 1);
}

// Each stored choice is an index that is turned into the character or pattern used for writing: DP
// 1 gives a point, FS 1 a blank, TS 1 "hh.mm.ss", and DF 1 with DS 2 gives "mm-dd-yyyy". The same
// choices have to reach both the settings and the data environment, or data sets and file writers
// would disagree on the format.
TEST_F(MainFormTest, DataFileFormatOfTheTypeIniReachesWritersAndDataSetsAndGoesBack) {
  auto registry = Registry();
  platform::IniFile ini((dir.path() / (std::string(gTypeFileNames[QBXCTDNr]) + ".ini")));
  ini.WriteInteger("Formats", "DP", 1);
  ini.WriteInteger("Formats", "DF", 1);
  ini.WriteInteger("Formats", "DS", 2);
  ini.WriteInteger("Formats", "TS", 1);
  ini.WriteInteger("Formats", "FS", 1);
  ini.UpdateFile();
  TMainForm form(registry, dir.path(), view, ProgramSession(), settings);
  form.FormCreate({"velmora"});
  EXPECT_EQ(settings.datFormat.gDatFormatSettings.decimalSeparator, '.');
  EXPECT_EQ(settings.datFormat.gDatFormatSettings.shortDateFormat, "mm-dd-yyyy");
  EXPECT_EQ(settings.datFormat.gDatFormatSettings.longTimeFormat, "hh.mm.ss");
  EXPECT_EQ(settings.datFormat.gDatFieldSeparator, ' ');
  const DataEnvironment& data = gDataEnvironment();
  EXPECT_EQ(data.datChoices.decimalPoint, 1);
  EXPECT_EQ(data.datChoices.dateSepChoice, 2);
  EXPECT_EQ(data.datChoices.fieldSepChoice, 1);
  EXPECT_FALSE(data.DateAndTimeTogether()) << "a blank field separator needs separate columns";
  EXPECT_EQ(data.datFormatSettings.shortDateFormat, "mm-dd-yyyy");

  settings.datFormat.gDatDecimalPoint = 0;  // as the data-file format dialog leaves it
  form.WriteTypeIniFile();
  const platform::IniFile after(form.TypeIniFileName);
  // The fallback of 9 is not an expected value, so a key absent from the file fails the check and
  // cannot pass as a stored 0 or 2.
  EXPECT_EQ(after.ReadInteger("Formats", "DP", 9), 0);
  EXPECT_EQ(after.ReadInteger("Formats", "DS", 9), 2);

  // The other model has its own INI name, and no such file exists in this folder. The point and
  // the blank therefore have to give way to a comma and a tab; a value left over from the previous
  // model would show here.
  form.SelectRecorderType(QBXTiskNr, false);  // a model without stored choices: the defaults
  EXPECT_EQ(settings.datFormat.gDatFormatSettings.decimalSeparator, ',');
  EXPECT_EQ(settings.datFormat.gDatFieldSeparator, '\t');
  EXPECT_TRUE(gDataEnvironment().DateAndTimeTogether());
}

// File byte 0 lands in image index 1, as 0x42 shows. An image of the old, shorter length also sets
// gOldFwType5, so the length of the vector matters here and not only its content. The PC time is
// cleared beforehand so that a filled value can only come from this read.
TEST_F(MainFormTest, RecorderFilesLoadIntoTheirImages) {
  auto registry = Registry();
  TMainForm form(registry, dir.path(), view, ProgramSession(), settings);
  form.FormCreate({"velmora"});  // model 5
  std::vector<uint8_t> old(gMaxIndOldType5, 0);
  old[0] = 0x42;
  form.Session().gRidFilePcTime.clear();
  EXPECT_TRUE(form.ReadRIDFile(dir.Write("T1.RID", old)));
  EXPECT_EQ(ProgramSession().gRidImage[1], 0x42);
  EXPECT_TRUE(ProgramSession().gOldFwType5);
  EXPECT_FALSE(form.Session().gRidFilePcTime.empty());
  EXPECT_TRUE(form.ReadMIDFile(dir.Write("1T1.MID", {7})));
  EXPECT_EQ(ProgramSession().gMidImage[1], 7);
  EXPECT_FALSE(form.ReadRBDFile(dir / "none.RBD"));
}

// The satellite tag keeps its settings in its images: loading a RID or a MID
// must hand them to the setup, each image its own.
TEST_F(MainFormTest, RecorderFilesHandTheirSettingsToTheSetup) {
  auto registry = Registry();
  TMainForm form(registry, dir.path(), view, ProgramSession(), settings);
  form.FormCreate({"velmora"});
  form.SelectRecorderType(PTHessalNr, false);
  ProgramSession().gSatTagSettings = {};
  std::vector<uint8_t> rid(CurrentLogger().GetMaxIndSize(), 0);
  // Registers count from 1 and a word is stored low byte first. For register 175 and 1234, which
  // is 0x04D2, image[174] becomes 0xD2 and image[175] becomes 0x04.
  auto put = [](std::vector<uint8_t>& image, std::size_t reg, uint16_t word) {
    image[reg - 1] = uint8_t(word & 0xFF);
    image[reg] = uint8_t(word >> 8);
  };
  put(rid, 175, 1234);
  put(rid, 305, 77);
  rid[37 - 1] = 16;
  ASSERT_TRUE(form.ReadRIDFile(dir.Write("P1.RID", rid)));
  EXPECT_EQ(ProgramSession().gSatTagSettings.Limits[0], 1234);
  EXPECT_EQ(ProgramSession().gSatTagSettings.BulkMeasurements, 77);
  EXPECT_EQ(ProgramSession().gSatTagSettings.RunMode, 1);
  EXPECT_EQ(ProgramSession().gSatTagSettings.TransmissionWord, 6);

  // The MID image starts as a copy of the RID and differs in two registers. Seeing 99 and run mode
  // 2 proves that the settings were taken from the second image, since the first one gave 1234 and
  // 1.
  std::vector<uint8_t> mid = rid;
  put(mid, 175, 99);
  mid[37 - 1] = 32;
  ASSERT_TRUE(form.ReadMIDFile(dir.Write("1P1.MID", mid)));
  EXPECT_EQ(ProgramSession().gSatTagSettings.Limits[0], 99);
  EXPECT_EQ(ProgramSession().gSatTagSettings.RunMode, 2);

  // The images still hold the values loaded above, so handing them over again after the failed
  // read would bring 99 back. With the settings cleared first, a 0 shows that a failed read stops
  // before that step.
  ProgramSession().gSatTagSettings = {};
  EXPECT_FALSE(form.ReadMIDFile(dir / "none.MID"));
  EXPECT_EQ(ProgramSession().gSatTagSettings.Limits[0], 0) << "a missing file changes no setting";
}

// Measurement definitions live in the program's NMS folder, templates are
// appended to its list, and the calculator follows the type INI's choices.
TEST_F(MainFormTest, DefinitionFilesTemplateListAndCalculatorChoices) {
  auto registry = Registry();
  platform::IniFile ini((dir.path() / (std::string(gTypeFileNames[QBXCTDNr]) + ".ini")));
  ini.WriteBool("Nms", "Simple", true);
  ini.UpdateFile();
  TMainForm form(registry, dir.path(), view, ProgramSession(), settings);
  form.FormCreate({"velmora"});
  EXPECT_TRUE(form.Settings().calculator.NmsSimple);
  EXPECT_EQ(GetProgramDefinitionFiles().nmsFolder, dir.path() / "NMS");
  EXPECT_EQ(ProgramDefinitionFileContext(ProgramSession()).nmsFolder, form.NMSPath);

  gMeasurementDefinition.NmsTemplateName = "MST140326C1200SI";
  gMeasurementDefinition.NmsDescription = "Quay";
  gMeasurementDefinition.NmsTemplateType = "QBX CTD";
  // The template list state is global, so it is emptied before the list is written and again at
  // the end; otherwise entries could carry over between tests. The list is read back into a
  // separate state object so that the check relies on the file.
  gTemplateListState = {};
  form.WriteTemplateListFile(true);
  TTemplateListState state;
  const auto listed = ReadTemplateList(form.TemplateListFileName, state);
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0], (TemplateListEntry{"MST140326C1200SI", "Quay", "Single Interval", "QBX CTD"}));

  // Changing typeIni alone is not the last step: WriteTypeIniFile also has to leave the
  // calculator's own copy of the choice up to date.
  form.typeIni.NmsSimple = false;
  form.WriteTypeIniFile();
  EXPECT_FALSE(form.Settings().calculator.NmsSimple);
  gTemplateListState = {};
}

// The limits are the highest counts of 12, 15 and 16 bits: 4095, 32767 and 65535. The models are
// visited so that the limit goes up and then down again, which would expose a limit that is only
// ever raised. TarvikZellNr shows that temperature and pressure can differ within one model.
TEST_F(MainFormTest, RawCountLimitsFollowEveryModelChange) {
  auto registry = Registry();
  TMainForm form(registry, dir.path(), view, ProgramSession(), settings);
  form.FormCreate({"velmora"});
  EXPECT_EQ(form.oorSettings.gOorDvTemp[4], 4095);
  form.SelectRecorderType(TarvikTDNr, false);
  EXPECT_EQ(form.oorSettings.gOorDvTemp[4], 32767);
  EXPECT_EQ(form.oorSettings.gOorDvPress[7], 32767);
  form.SelectRecorderType(TarvikZellNr, false);  // its default firmware counts temperature in 16 bits
  EXPECT_EQ(form.oorSettings.gOorDvTemp[4], 65535);
  EXPECT_EQ(form.oorSettings.gOorDvPress[4], 4095);
  form.SelectRecorderType(QBXTiskNr, false);
  EXPECT_EQ(form.oorSettings.gOorDvTemp[6], 4095);
}

// A model change recalculates the mode, the memory size and the second USB flag together. The
// larger size, 67108864, is 64 times 1024 times 1024 bytes. Going on to QBXTiskNr checks the way
// back, as a flag or size left standing would give the calculator the wrong memory for the new
// model.
TEST_F(MainFormTest, CalculatorMemoryFollowsTheModelsDefaultFirmware) {
  auto registry = Registry();
  TMainForm form(registry, dir.path(), view, ProgramSession(), settings);
  form.FormCreate({"velmora"});
  form.Session().gCalcMemoryMode = 2;  // a choice made in the calculator is forgotten on a model change
  form.SelectRecorderType(TarvikZellNr, false);
  EXPECT_EQ(form.Session().gCalcMemoryMode, -1);
  EXPECT_EQ(form.Session().gCalcMemorySize, 524063) << "firmware 23 without the larger memory registers";
  form.SelectRecorderType(TarvikCompassNr, false);
  EXPECT_EQ(form.Session().gCalcMemoryMode, 1);
  EXPECT_EQ(form.Session().gCalcMemorySize, 67108864);
  EXPECT_TRUE(form.Session().gUsbTypeReg2);
  form.SelectRecorderType(QBXTiskNr, false);
  EXPECT_EQ(form.Session().gCalcMemoryMode, -1);
  EXPECT_FALSE(form.Session().gUsbTypeReg2);
  EXPECT_NE(form.Session().gCalcMemorySize, 67108864);
}

// Keeps the calls in one list so that their order can be compared, not only their number. Closing
// also drops the power flag, so a later PortPowered call answers as it would after a real close.
// Wait records the time without sleeping.
struct RecordingLink : MainFormLink {
  bool powered = false;
  std::vector<std::string> calls;
  bool PortPowered() const override { return powered; }
  void CloseComPort() override {
    calls.push_back("close");
    powered = false;
  }
  void Wait(uint16_t ms) override { calls.push_back("wait " + std::to_string(ms)); }
};

// The link is attached before FormCreate, so the empty list after the first selection covers
// start-up as well. Once the port is powered, closing has to come before the 500 ms wait, and the
// port panel is overwritten with five blanks so that the old text does not remain.
TEST_F(MainFormTest, AModelChangeReleasesAPortThatPowersARecorder) {
  auto registry = Registry();
  TMainForm form(registry, dir.path(), view, ProgramSession(), settings);
  RecordingLink link;
  form.SetLink(&link);
  form.FormCreate({"velmora"});
  form.SelectRecorderType(QBXTiskNr, false);
  EXPECT_TRUE(link.calls.empty()) << "an unpowered port is left alone";

  link.powered = true;
  view.panels[kPanelPort] = "PowOn";
  form.SelectRecorderType(TarvikZellNr, false);
  EXPECT_EQ(link.calls, (std::vector<std::string>{"close", "wait 500"}));
  EXPECT_EQ(view.panels[kPanelPort], "     ");
}

// The connected state is held twice, in the link session and in the recorder session. CloseComPort
// has to clear both, or one side would still treat the recorder as on line after the power is
// gone.
TEST(LinkSessionPort, ClosingThePortTakesTheRecorderOffLine) {
  LinkSession session;
  session.gDelay.SetWaitScale(0);
  RecorderSession recorder;
  LinkSessionPort port(session, recorder);
  EXPECT_FALSE(port.PortPowered());
  session.gPortPowered = true;
  session.gConnected = true;
  recorder.gConnected = true;
  EXPECT_TRUE(port.PortPowered());
  port.CloseComPort();
  EXPECT_FALSE(port.PortPowered());
  EXPECT_FALSE(session.gConnected);
  EXPECT_FALSE(recorder.gConnected);
  port.Wait(500);
}

// State 0 answers yes and 1 answers no without asking; 2 asks the user. The state is passed by
// reference: a remembered no changes it from 2 to 1 and calls write once, while an answer that is
// not remembered leaves both alone. The callback reads next by reference, so assigning to it
// changes the following answer.
TEST(RetrieveQuestion, StoredAnswerOrAskedWithRemember) {
  int asked = 0, written = 0;
  RememberAnswer next{true, false};
  auto ask = [&] {
    ++asked;
    return next;
  };
  auto write = [&] { ++written; };
  int state = 0;
  EXPECT_TRUE(AskRetrieveRecorderData(state, ask, write));
  state = 1;
  EXPECT_FALSE(AskRetrieveRecorderData(state, ask, write));
  EXPECT_EQ(asked, 0);
  state = 2;
  EXPECT_TRUE(AskRetrieveRecorderData(state, ask, write));
  EXPECT_EQ(state, 2);
  EXPECT_EQ(written, 0);
  next = {false, true};
  EXPECT_FALSE(AskRetrieveRecorderData(state, ask, write));
  EXPECT_EQ(state, 1);
  EXPECT_EQ(written, 1);
}

TEST(StartupConnection, StoredChoiceAndQuestion) {
  int asked = 0;
  // Builds a callback with a fixed answer. The two flags are captured by value because the
  // callback is used after this lambda has returned, while the counter is shared by reference so
  // that all callbacks add to the same total.
  auto answer = [&](bool yes, bool remember) {
    return [&asked, yes, remember] {
      ++asked;
      return RememberAnswer{yes, remember};
    };
  };
  // A stored 0 means ask. A remembered yes is stored as 2 and a remembered no as 1, the values
  // that later run the wizard or open the port directly; without remember, store stays empty.
  auto d = DecideStartupConnection(0, answer(true, true));
  EXPECT_EQ(d.action, StartupAction::RunConnectionWizard);
  EXPECT_EQ(d.store, 2);
  d = DecideStartupConnection(0, answer(true, false));
  EXPECT_EQ(d.action, StartupAction::RunConnectionWizard);
  EXPECT_FALSE(d.store);
  d = DecideStartupConnection(0, answer(false, true));
  EXPECT_EQ(d.action, StartupAction::OpenPort);
  EXPECT_EQ(d.store, 1);
  d = DecideStartupConnection(0, answer(false, false));
  EXPECT_EQ(d.action, StartupAction::None) << "the port stays closed; the question comes again";
  EXPECT_FALSE(d.store);
  EXPECT_EQ(asked, 4);
  // The answers supplied here contradict the stored choice or would start the wizard, yet the
  // result follows the stored number and the count stays at 4. An unknown number such as 7 leads
  // to no action and no question.
  EXPECT_EQ(DecideStartupConnection(1, answer(true, true)).action, StartupAction::OpenPort);
  EXPECT_EQ(DecideStartupConnection(2, answer(false, true)).action, StartupAction::RunConnectionWizard);
  EXPECT_EQ(DecideStartupConnection(7, answer(true, true)).action, StartupAction::None);
  EXPECT_EQ(asked, 4);
}

}  // namespace
}  // namespace velmora
