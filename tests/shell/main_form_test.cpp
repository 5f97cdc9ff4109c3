#include "shell/main_form.h"

#include <gtest/gtest.h>

#include "core/current_logger.h"
#include "core/global_variables.h"
#include "core/model_table.h"
#include "core/startup.h"
#include "platform/ini_file.h"
#include "platform/settings_store.h"
#include "shell/retrieve_question.h"
#include "shell/startup_connection.h"
#include "temp_dir.h"

namespace velmora {
namespace {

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

class MainFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartApplication(VelmoraValidLoggerTypes(), atVelmora);
    gProductionMode = false;
  }
  platform::SettingsStore Registry() { return platform::SettingsStore::AtFile(dir / "config/Velmora.conf"); }

  test::TempDir dir;
  RecordingView view;
};

TEST_F(MainFormTest, FirstStartMakesModel5CurrentWithItsFoldersAndCaption) {
  auto registry = Registry();
  TMainForm form(registry, dir.path(), view);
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
  EXPECT_EQ(gRidImage.highest(), logger.GetMaxIndSize());
  EXPECT_EQ(gRidImage[1], 1);
  EXPECT_EQ(gRamImage.highest(), logger.GetRAMSize());
  EXPECT_EQ(logger.RecVersion(), 15);
  EXPECT_FALSE(gProductionMode);
}

TEST_F(MainFormTest, StoredModelNumberAndInvalidModels) {
  auto registry = Registry();
  registry.WriteInteger("Recorder", "Nr", 1);
  TMainForm first(registry, dir.path(), view);
  first.FormCreate({"velmora"});
  EXPECT_EQ(CurrentLogger().TypeNr(), TarvikZellNr);
  EXPECT_EQ(view.wizardCaption, "Cable Connection");

  registry.WriteInteger("Recorder", "Nr", 7);  // model 6 is not offered by this edition
  TMainForm second(registry, dir.path(), view);
  second.FormCreate({"velmora"});
  EXPECT_EQ(CurrentLogger().TypeNr(), QBXTiskNr);
}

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

TEST_F(MainFormTest, DataPathEndsWithASeparator) {
  auto registry = Registry();
  TMainForm form(registry, dir.path(), view);
  form.SetDataPath("/data/x");
  EXPECT_EQ(form.GetDataPath(), "/data/x/");
  form.SetDataPath("/data/y/");
  EXPECT_EQ(form.GetDataPath(), "/data/y/");
  form.SetDataPath("");
  EXPECT_EQ(form.GetDataPath(), "");
}

TEST_F(MainFormTest, SelectingAModelResetsTheRecorderAndStoresTheChoice) {
  auto registry = Registry();
  TMainForm form(registry, dir.path(), view);
  form.FormCreate({"velmora"});
  TCurrentLogger& logger = CurrentLogger();
  logger.RecorderNotSelected = false;
  logger.SetSequenceNumber(4);
  gOldFwType5 = true;
  form.DataFileName = "x.DAT";
  form.recorderIni.RecentMeasurements = {"a"};

  form.SelectRecorderType(TarvikCompassNr, true);
  EXPECT_EQ(logger.TypeNr(), TarvikCompassNr);
  EXPECT_EQ(view.childrenClosed, 1);
  EXPECT_TRUE(logger.RecorderNotSelected);
  EXPECT_EQ(logger.SequenceNumber(), -1);
  EXPECT_FALSE(gOldFwType5);
  EXPECT_TRUE(form.DataFileName.empty());
  EXPECT_TRUE(form.recorderIni.RecentMeasurements.empty());
  EXPECT_TRUE(form.typeChosen);
  EXPECT_EQ(registry.ReadInteger("Recorder", "Nr", 0), TarvikCompassNr + 1);
  EXPECT_EQ(registry.ReadString("Recorder", "Type", ""), TCurrentLogger::ApplicationTypeName(TarvikCompassNr, true));
  EXPECT_EQ(form.TypeIniFileName, (dir.path() / (std::string(gTypeFileNames[TarvikCompassNr]) + ".ini")).string());
  EXPECT_NE(view.caption.find(logger.LoggerTypeName()), std::string::npos);
  EXPECT_EQ(gRidImage.highest(), logger.GetMaxIndSize());

  form.SelectRecorderType(QBXGPSNr, false);  // not offered: the first valid model
  EXPECT_EQ(logger.TypeNr(), QBXTiskNr);
  EXPECT_EQ(view.childrenClosed, 1);
  EXPECT_EQ(form.TypeIniFileName, (dir.path() / (std::string(gTypeFileNames[QBXTiskNr]) + ".ini")).string());
  EXPECT_EQ(logger.RecVersion(), 9);
  EXPECT_FALSE(logger.SubTypeActive());
  EXPECT_EQ(gSensorMode, 0);
}

TEST_F(MainFormTest, ClosingWritesTheTypeIniAndTheModel) {
  auto registry = Registry();
  TMainForm form(registry, dir.path(), view);
  form.FormCreate({"velmora"});
  form.typeIni.gZeroNegativePressure = true;
  form.FormClose();
  const platform::IniFile ini(form.TypeIniFileName);
  EXPECT_TRUE(ini.ReadBool("Conversion", "ZeroNegativePressure", false));
  EXPECT_EQ(registry.ReadInteger("Recorder", "Nr", 0), QBXCTDNr + 1);
}

TEST_F(MainFormTest, UserDataFolderIsUsedWhenOnAndDroppedWhenItCannotBeMade) {
  auto registry = Registry();
  const auto user = dir.path() / "user data";
  platform::IniFile ini((dir.path() / (std::string(gTypeFileNames[QBXCTDNr]) + ".ini")));
  ini.WriteBool("Def", "UserDef", true);
  ini.WriteString("Path", "UserDataDirectory", user.string());
  ini.UpdateFile();
  TMainForm form(registry, dir.path(), view);
  form.FormCreate({"velmora"});
  EXPECT_EQ(form.GetDataPath(), user.string() + "/");
  EXPECT_TRUE(std::filesystem::is_directory(user));

  form.UserDataPath = (dir.path() / "file-not-folder").string();
  dir.WriteText("file-not-folder", "x");
  EXPECT_FALSE(form.UseUserDataPath());
  EXPECT_FALSE(CurrentLogger().UserDefOn());
}

TEST_F(MainFormTest, TestPathMakesTheFolderOrSaysWhyNot) {
  auto registry = Registry();
  TMainForm form(registry, dir.path(), view);
  EXPECT_TRUE(form.TestPath(dir.path() / "a" / "b"));
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "a" / "b"));
  dir.WriteText("plain", "x");
  EXPECT_FALSE(form.TestPath(dir.path() / "plain"));
  ASSERT_EQ(view.errors.size(), 1u);
  EXPECT_EQ(view.errors[0], "There was an error creating the path:\r" + (dir.path() / "plain").string());
}

TEST_F(MainFormTest, UnitsOfTheTypeIniBecomeTheProgramsUnitsAndGoBack) {
  auto registry = Registry();
  platform::IniFile ini((dir.path() / (std::string(gTypeFileNames[QBXCTDNr]) + ".ini")));
  ini.WriteInteger("Formats", "TU", 1);
  ini.WriteInteger("Formats", "PD", 3);
  ini.WriteInteger("Formats", "FS", 1);
  ini.UpdateFile();
  TMainForm form(registry, dir.path(), view);
  form.FormCreate({"velmora"});
  EXPECT_EQ(gUnitsT.FType, eFahrenheit);
  EXPECT_EQ(gUnitsP.FDecimals, 3);
  gUnitsS.FSalDecimals = 4;
  form.WriteTypeIniFile();
  const platform::IniFile after(form.TypeIniFileName);
  EXPECT_EQ(after.ReadInteger("Formats", "SD", 0), 4);
  EXPECT_EQ(after.ReadInteger("Formats", "D&TT", 0), 1);
}

TEST_F(MainFormTest, RecorderFilesLoadIntoTheirImages) {
  auto registry = Registry();
  TMainForm form(registry, dir.path(), view);
  form.FormCreate({"velmora"});  // model 5
  std::vector<uint8_t> old(gMaxIndOldType5, 0);
  old[0] = 0x42;
  EXPECT_TRUE(form.ReadRIDFile(dir.Write("T1.RID", old)));
  EXPECT_EQ(gRidImage[1], 0x42);
  EXPECT_TRUE(gOldFwType5);
  EXPECT_FALSE(form.gRidFilePcTime.empty());
  EXPECT_TRUE(form.ReadMIDFile(dir.Write("1T1.MID", {7})));
  EXPECT_EQ(gMidImage[1], 7);
  EXPECT_FALSE(form.ReadRBDFile(dir / "none.RBD"));
}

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
  auto answer = [&](bool yes, bool remember) {
    return [&asked, yes, remember] {
      ++asked;
      return RememberAnswer{yes, remember};
    };
  };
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
  EXPECT_EQ(DecideStartupConnection(1, answer(true, true)).action, StartupAction::OpenPort);
  EXPECT_EQ(DecideStartupConnection(2, answer(false, true)).action, StartupAction::RunConnectionWizard);
  EXPECT_EQ(DecideStartupConnection(7, answer(true, true)).action, StartupAction::None);
  EXPECT_EQ(asked, 4);
}

}  // namespace
}  // namespace velmora
