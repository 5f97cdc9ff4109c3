// Recent lists in the File menu and opening a recorder from its files, offscreen.
#include <gtest/gtest.h>

#include <QAction>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/current_logger.h"
#include "core/global_variables.h"
#include "core/message_box.h"
#include "core/model_table.h"
#include "core/register_image.h"
#include "core/startup.h"
#include "link/connect_fixture.h"
#include "link/recorder_files.h"
#include "data/ui/tabular_forms.h"
#include "main_window_fixture.h"
#include "modal_answer.h"
#include "calibration/ui/conversion_view_forms.h"
#include "platform/settings_store.h"
#include "qt_app.h"
#include "shell/ui/main_window.h"
#include "temp_dir.h"

namespace velmora {
namespace {

std::string Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The value of a key in an INI file as stored ("(none)" when the file lacks the key).
std::string IniValue(const std::filesystem::path& ini, const std::string& key) {
  std::istringstream lines(Bytes(ini));
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.starts_with(key + "=")) return line.substr(key.size() + 1);
  }
  return "(none)";
}

class RecentTest : public ::testing::Test, protected test::MainWindowHome {
 protected:
  // The open dialogs answer with `files` one after another, then with nothing.
  void ChooseFilesInTurn(std::vector<std::string> files) {
    window->chooseOpenFile = [files = std::move(files), next = std::size_t{0}](const QString&, const QString&,
                                                                               const QString&, const QString&) mutable {
      return next < files.size() ? files[next++] : std::string();
    };
  }
  void SetUp() override {
    test::App();
    test::StartProgram();
    SetMessageBoxService(boxes);
    Create();
    window->mainForm()->SelectRecorderType(QBXVessaNr, false);
  }
  void TearDown() override {
    window.reset();
    SetMessageBoxService(nullptr);
  }
  void Create() { CreateWindow(Asked::CaptionAndText); }
  // A register image file of the model with its identity type code.
  std::filesystem::path WriteRid(const std::string& name, TLoggerType type, uint8_t typeCode) {
    RegisterImage rid(gTypeTable[type].MaxInd);
    rid[2] = typeCode;
    rid[9] = 20;
    rid.setWordAt(43, 7);
    const auto folder = dir / "recorders";
    std::filesystem::create_directories(folder);
    const auto file = folder / name;
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(rid.registers().data()), std::streamsize(rid.registers().size()));
    return file;
  }

  // A register image file of a recorder that has never measured: its battery word still the
  // factory's 1000, its sequence number `sequence`, its settings checksum valid.
  std::filesystem::path WriteFreshImage(const std::string& name, uint16_t sequence) {
    const test::RecorderSetup r{.type = QBXVessaNr, .firmware = 20, .serial = 1234, .sequence = sequence};
    RegisterImage image = test::RidFor(r);
    image[2] = gTypeCodesNew[QBXVessaNr];
    image.setWordAt(16, 1000);
    test::SealSettings(image, r);
    const auto folder = dir / "recorders";
    std::filesystem::create_directories(folder);
    const auto file = folder / name;
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(image.registers().data()), std::streamsize(image.registers().size()));
    return file;
  }
  // Registers 16 and 17 of a register file, and whether its settings checksum still holds.
  static std::pair<std::string, bool> BatteryAndCrc(const std::filesystem::path& file) {
    const std::string bytes = Bytes(file);
    RegisterImage image(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) image[i + 1] = uint8_t(bytes[i]);
    return {std::to_string(image[16]) + "," + std::to_string(image[17]), RidCrcOk(image, bytes.size(), QBXVessaNr)};
  }

  std::shared_ptr<HeadlessMessageBox> boxes = std::make_shared<HeadlessMessageBox>();
};

TEST_F(RecentTest, RecentRecordersAreNumberedAndSurviveARestart) {
  auto& list = window->mainForm()->typeIni.RecentRecorders;
  for (int i = 1; i <= 11; ++i) AddRecentEntry(list, "/data/R&D/M" + std::to_string(i) + ".RID");
  window->RefreshMenus();
  EXPECT_EQ(window->recentRecorderItem(0)->text(), "&1 /data/R&&D/M11.RID");
  EXPECT_EQ(window->recentRecorderItem(9)->text(), "1&0 /data/R&&D/M2.RID");
  EXPECT_EQ(window->recentRecorderItem(10)->text(), "11 /data/R&&D/M1.RID");
  EXPECT_TRUE(window->recentRecorderItem(10)->isVisible());
  EXPECT_FALSE(window->recentRecorderItem(11)->isVisible());

  window->setAsk([](std::string_view, std::string_view, unsigned) { return kIdOk; });
  ASSERT_TRUE(window->close());
  Create();
  window->RefreshMenus();
  EXPECT_EQ(CurrentLogger().TypeNr(), QBXVessaNr);
  EXPECT_EQ(window->recentRecorderItem(0)->text(), "&1 /data/R&&D/M11.RID");
  EXPECT_EQ(window->mainForm()->typeIni.RecentRecorders.size(), 11u);

  window->recentRecorderItem(0)->trigger();  // the file is gone
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], "RID file not found: /data/R&D/M11.RID\rPlease use the browser");
  EXPECT_EQ(window->mainForm()->typeIni.RecentRecorders.front(), "/data/R&D/M11.RID");
}

TEST_F(RecentTest, BrowsingOpensARidWithoutRewritingIt) {
  const auto rid = WriteRid("M1234.RID", QBXVessaNr, gTypeCodesNew[QBXVessaNr]);
  const std::string before = Bytes(rid);
  const auto stamp = std::filesystem::last_write_time(rid);
  int dialogs = 0;
  window->chooseOpenFile = [&](const QString& title, const QString&, const QString&, const QString&) {
    ++dialogs;
    return dialogs == 1 ? rid.string() : std::string();  // no measurement chosen afterwards
  };
  window->action(MenuId::FileBrowseRecorder)->trigger();
  EXPECT_EQ(dialogs, 2);
  const TCurrentLogger& logger = CurrentLogger();
  EXPECT_FALSE(logger.RecorderNotSelected);
  EXPECT_EQ(logger.RecorderName, "M1234");
  EXPECT_EQ(logger.RecVersion(), 20);
  EXPECT_EQ(window->mainForm()->RecorderFileName, rid.string());
  EXPECT_TRUE(window->windowTitle().contains(" - M1234 - "));
  EXPECT_EQ(window->mainForm()->typeIni.RecentRecorders.front(), rid.string());
  EXPECT_EQ(window->recentRecorderItem(0)->text().toStdString(), "&1 " + rid.string());
  EXPECT_NE(std::find(asked.begin(), asked.end(), "*.RIT File Not Found: Make a new RIT file"), asked.end());
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(rid).replace_extension(".RIT"))) << "made on OK";
  TTabularForm* reports = gTextFormList().Find("M1234");
  ASSERT_NE(reports, nullptr);
  EXPECT_EQ(std::filesystem::path(reports->FilePaths().front()).extension(), ".RIT");
  EXPECT_EQ(Bytes(rid), before) << "opening to view never rewrites the recorder's file";
  EXPECT_EQ(std::filesystem::last_write_time(rid), stamp);
}

// Browse for a recorder file, then the measurement: the battery of a recorder that has not
// measured yet (factory word 1000, sequence 0 or 1) is stored as full in both files.
TEST_F(RecentTest, OpeningAFreshRecordersFilesStoresItsBatteryAsFull) {
  const auto rid = WriteFreshImage("M1234.RID", 0);
  const auto mid = WriteFreshImage("1M1234.MID", 1);
  const auto used = WriteFreshImage("2M1234.MID", 2);  // has measured: kept as it is
  ASSERT_EQ(BatteryAndCrc(rid), std::make_pair(std::string("232,3"), true));
  const std::string usedBefore = Bytes(used);
  ChooseFilesInTurn({rid.string(), mid.string(), used.string()});
  window->action(MenuId::FileBrowseRecorder)->trigger();
  ASSERT_EQ(window->mainForm()->DataFileName, mid.string()) << ::testing::PrintToString(asked);
  EXPECT_EQ(BatteryAndCrc(rid), std::make_pair(std::string("255,255"), true));
  EXPECT_EQ(BatteryAndCrc(mid), std::make_pair(std::string("255,255"), true));
  EXPECT_EQ(ProgramSession().gMidImage.wordAt(16), 65535);

  window->action(MenuId::FileBrowseMid)->trigger();
  ASSERT_EQ(window->mainForm()->DataFileName, used.string()) << ::testing::PrintToString(asked);
  EXPECT_EQ(Bytes(used), usedBefore);
}

// Browse for a GPS recorder, then its measurement: Edit > GPS Definition offers the receive
// codes the measurement's own image holds.
TEST_F(RecentTest, AnOpenedGpsMeasurementOffersItsOwnReceiveCodes) {
  window.reset();
  test::StartProgram({QBXGPSNr});
  Create();
  window->TakeChosenRecorderType(QBXGPSNr);
  const std::string name = std::string(gTypeTable[QBXGPSNr].Letter) + "0700";
  const auto write = [&](const std::string& file, std::initializer_list<uint8_t> codes) {
    RegisterImage image(gTypeTable[QBXGPSNr].MaxInd);
    image[2] = gTypeCodesNew[QBXGPSNr];
    image.setWordAt(4, 700);  // above 645: the codes of the image count
    image[9] = 20;
    image.setWordAt(43, 3);
    int reg = 25;
    for (uint8_t code : codes) image[reg++] = code;
    const auto path = dir / "recorders" / file;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(image.registers().data()), std::streamsize(image.registers().size()));
    return path;
  };
  const auto rid = write(name + ".RID", {1, 0, 60, 20, 0});
  const auto mid = write("3" + name + ".MID", {0, 1, 45, 170, 3});  // south, east, 45, 170, ID
  ChooseFilesInTurn({rid.string(), mid.string()});
  window->action(MenuId::FileBrowseRecorder)->trigger();
  ASSERT_EQ(window->mainForm()->DataFileName, mid.string()) << ::testing::PrintToString(asked);
  window->RefreshMenus();
  ASSERT_TRUE(window->action(MenuId::EditGpsDefinition)->isVisible());
  std::vector<int> shown;
  test::WhenShown<TDefRGpsCForm>([&](TDefRGpsCForm& form) {
    shown = {form.NS->ItemIndex(), form.EW->ItemIndex(), form.BK->value(), form.LK->value(), form.Tmode->ItemIndex()};
    form.CancelBtn->click();
  });
  window->action(MenuId::EditGpsDefinition)->trigger();
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 45, 170, 3}));
}

// A recorder INI holding a byte setting that does not fit: opening the recorder, from File >
// Browse or from the recent list, ends in the error box with the reading's message, and the
// program goes on: the same recorder opens once its INI is put right.
TEST_F(RecentTest, ARecorderIniValueThatDoesNotFitIsToldAndTheProgramGoesOn) {
  const auto rid = WriteRid("M1234.RID", QBXVessaNr, gTypeCodesNew[QBXVessaNr]);
  const auto ini = std::filesystem::path(gTypeDir) / "M1234.INI";
  const auto writeIni = [&](int uor) { std::ofstream(ini) << "[OOR]\nUOR=" << uor << "\n"; };
  window->chooseOpenFile = [&](const QString& title, const QString&, const QString&, const QString&) {
    return title.startsWith(QStringLiteral("Select a recorder")) ? rid.string() : std::string();
  };
  const auto errorsTold = [&] { return std::count(asked.begin(), asked.end(), ": Range check error"); };

  writeIni(300);
  window->action(MenuId::FileBrowseRecorder)->trigger();
  EXPECT_EQ(errorsTold(), 1) << ::testing::PrintToString(asked);

  writeIni(3);
  asked.clear();
  window->action(MenuId::FileBrowseRecorder)->trigger();
  EXPECT_EQ(errorsTold(), 0) << ::testing::PrintToString(asked);
  EXPECT_EQ(window->mainForm()->RecorderFileName, rid.string());
  ASSERT_EQ(window->mainForm()->typeIni.RecentRecorders.front(), rid.string());

  writeIni(256);
  window->RefreshMenus();
  window->recentRecorderItem(0)->trigger();
  EXPECT_EQ(errorsTold(), 1) << ::testing::PrintToString(asked);
  EXPECT_TRUE(window->action(MenuId::FileBrowseRecorder)->isEnabled());
}

// File > Browse of a recorder INI whose name holds no number after the letter code: the
// open ends in the error box with the conversion error and the recorder opened before stays
// current. An INI whose name does hold the serial number opens its recorder.
TEST_F(RecentTest, ARecorderIniNamedWithoutASerialNumberIsToldAndTheEarlierRecorderStays) {
  const auto earlier = WriteRid("M1234.RID", QBXVessaNr, gTypeCodesNew[QBXVessaNr]);
  BrowseRecorderFile(earlier);
  const std::vector<uint8_t> image(ProgramSession().gRidImage.registers().begin(),
                                   ProgramSession().gRidImage.registers().end());
  struct Case {
    std::string name;
    std::string told;  // the error box, or empty when the recorder opens
  };
  const Case cases[] = {
      {"M12X4", ": '12X4' is not a valid integer value"},
      {"M", ": '' is not a valid integer value"},
      {"M5678", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto rid = WriteRid(c.name + ".RID", QBXVessaNr, gTypeCodesNew[QBXVessaNr]);
    const auto ini = std::filesystem::path(gTypeDir) / (c.name + ".INI");
    std::ofstream(ini) << "[Path]\nDataPath=" << rid.parent_path().string() << "/\n";
    window->chooseOpenFile = [&](const QString& title, const QString&, const QString&, const QString&) {
      return title.startsWith(QStringLiteral("Select a recorder")) ? ini.string() : std::string();
    };
    asked.clear();
    window->action(MenuId::FileBrowseRecorder)->trigger();
    if (c.told.empty()) {
      EXPECT_EQ(CurrentLogger().RecorderName, c.name) << ::testing::PrintToString(asked);
      EXPECT_EQ(window->mainForm()->RecorderFileName, rid.string());
      continue;
    }
    EXPECT_EQ(std::count(asked.begin(), asked.end(), c.told), 1) << ::testing::PrintToString(asked);
    EXPECT_EQ(CurrentLogger().RecorderName, "M1234");
    EXPECT_EQ(window->mainForm()->RecorderFileName, earlier.string());
    EXPECT_EQ(std::vector<uint8_t>(ProgramSession().gRidImage.registers().begin(),
                                   ProgramSession().gRidImage.registers().end()),
              image);
    EXPECT_TRUE(window->action(MenuId::FileBrowseRecorder)->isEnabled());
  }
}

// File > Browse for a recorder after another one, by its RID and then by its INI, and its
// measurement: the recorder INI written for it keeps its own last sequence number (the one
// its image holds, then the one its INI kept), never the number of the recorder open before.
TEST_F(RecentTest, ARecorderOpenedAfterAnotherKeepsItsOwnLastSequenceNumber) {
  const auto other = WriteFreshImage("M4321.RID", 7);
  const auto rid = WriteFreshImage("M1234.RID", 3);
  const auto mid = WriteFreshImage("3M1234.MID", 3);
  const auto ini = std::filesystem::path(gTypeDir) / "M1234.INI";
  for (const auto& opened : {rid, ini}) {
    SCOPED_TRACE(opened.string());
    BrowseRecorderFile(other);
    ChooseFilesInTurn({opened.string(), mid.string()});
    window->action(MenuId::FileBrowseRecorder)->trigger();
    ASSERT_EQ(window->mainForm()->DataFileName, mid.string()) << ::testing::PrintToString(asked);
    EXPECT_EQ(CurrentLogger().RecorderName, "M1234");
    EXPECT_EQ(window->mainForm()->LastUplMeasNr, 3u);
    EXPECT_EQ(IniValue(ini, "LastUplSeqNr"), "3");
  }
}

// File > Browse for another recorder's INI whose RID is gone: the open is refused, and the
// recorder that stays current keeps its own retrieval counts: its INI, written again when its
// measurement opens, holds what it held before.
TEST_F(RecentTest, ARefusedIniOpenLeavesTheCurrentRecordersCountsAsTheyWere) {
  const auto rid = WriteFreshImage("M1234.RID", 1);
  const auto mid = WriteFreshImage("1M1234.MID", 1);
  const auto ini = std::filesystem::path(gTypeDir) / "M1234.INI";
  ChooseFilesInTurn({rid.string(), mid.string()});
  window->action(MenuId::FileBrowseRecorder)->trigger();
  ASSERT_EQ(window->mainForm()->DataFileName, mid.string()) << ::testing::PrintToString(asked);
  const std::string data = IniValue(ini, "LastUplNrData"), bytes = IniValue(ini, "LastUplNrByte");
  ASSERT_NE(data, "(none)");

  const auto otherIni = std::filesystem::path(gTypeDir) / "M5678.INI";
  std::ofstream(otherIni) << "[Path]\nDataPath=" << (dir / "elsewhere").string()
                          << "/\n[Measurments]\nLastUplSeqNr=9\nLastUplNrData=55\nLastUplNrByte=110\n";
  ChooseFilesInTurn({otherIni.string()});
  asked.clear();
  window->action(MenuId::FileBrowseRecorder)->trigger();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], ": Found the INI file but not the RID file!\rPlease try again");
  EXPECT_EQ(CurrentLogger().RecorderName, "M1234");

  ChooseFilesInTurn({mid.string()});
  window->action(MenuId::FileBrowseMid)->trigger();
  ASSERT_EQ(window->mainForm()->DataFileName, mid.string()) << ::testing::PrintToString(asked);
  EXPECT_EQ(IniValue(ini, "LastUplNrData"), data);
  EXPECT_EQ(IniValue(ini, "LastUplNrByte"), bytes);
}

TEST_F(RecentTest, AFailedOpenPutsBackTheEarlierRecorderImageAndModel) {
  const auto good = WriteRid("M1234.RID", QBXVessaNr, gTypeCodesNew[QBXVessaNr]);
  TMainForm& form = *window->mainForm();
  ASSERT_EQ(form.OpenRecorderFile(good.string(), false, false, true), TMainForm::RecorderOpen::Opened);
  const std::vector<uint8_t> image(ProgramSession().gRidImage.registers().begin(),
                                   ProgramSession().gRidImage.registers().end());

  // Named as this model's recorder, but the image is another model's.
  const auto wrong = WriteRid("M4321.RID", QBXVessaNr, gTypeCodesNew[QBXUlvoNr] + 100);
  asked.clear();
  EXPECT_EQ(form.OpenRecorderFile(wrong.string(), false, false, true), TMainForm::RecorderOpen::Failed);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0], "Recorder Type Error: The RID file belongs to a different type");
  EXPECT_EQ(asked[1].substr(0, 16), "RID File Error: ");
  EXPECT_EQ(CurrentLogger().RecorderName, "M1234");
  EXPECT_EQ(form.RecorderFileName, good.string());
  EXPECT_EQ(std::vector<uint8_t>(ProgramSession().gRidImage.registers().begin(),
                                 ProgramSession().gRidImage.registers().end()),
            image);

  // With the model switch allowed a file of another model's letter switches it, and back when it fails.
  const auto ulvo = WriteRid("C0042.RID", QBXUlvoNr, 0xEE);
  asked.clear();
  EXPECT_EQ(form.OpenRecorderFile(ulvo.string(), true, true, false), TMainForm::RecorderOpen::Failed);
  EXPECT_EQ(CurrentLogger().TypeNr(), QBXVessaNr);
  EXPECT_EQ(CurrentLogger().RecorderName, "M1234");
  EXPECT_EQ(std::vector<uint8_t>(ProgramSession().gRidImage.registers().begin(),
                                 ProgramSession().gRidImage.registers().end()),
            image);

  asked.clear();
  EXPECT_EQ(form.OpenRecorderFile(ulvo.string(), false, false, true), TMainForm::RecorderOpen::Failed);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], ": The selected file is not the right recorder type!\rPlease try again");
}

// File > Browse for another recorder's INI, refused after its name gave a serial number: the
// recorder that stays current keeps its own number, which its data files and group entries carry.
TEST_F(RecentTest, ARefusedIniOpenLeavesTheCurrentRecordersSerialNumber) {
  const auto rid = WriteFreshImage("M1234.RID", 1);
  ChooseFilesInTurn({rid.string()});
  window->action(MenuId::FileBrowseRecorder)->trigger();
  ASSERT_EQ(CurrentLogger().RecorderName, "M1234") << ::testing::PrintToString(asked);
  ASSERT_EQ(CurrentLogger().SerialNumber(), 1234);

  const auto gone = std::filesystem::path(gTypeDir) / "M5678.INI";
  std::ofstream(gone) << "[Path]\nDataPath=" << (dir / "elsewhere").string() << "/\n";
  const auto empty = std::filesystem::path(gTypeDir) / "M0077.INI";
  std::ofstream(empty) << "[Measurments]\nLastUplSeqNr=9\n";
  struct Case {
    std::filesystem::path ini;
    const char* refusal;
  };
  for (const Case& c : {Case{gone, ": Found the INI file but not the RID file!\rPlease try again"},
                        Case{empty, "INI file error: Error occured while reading the INI file\rPlease try again"}}) {
    ChooseFilesInTurn({c.ini.string()});
    asked.clear();
    window->action(MenuId::FileBrowseRecorder)->trigger();
    ASSERT_EQ(asked.size(), 1u) << c.ini;
    EXPECT_EQ(asked[0], c.refusal);
    EXPECT_EQ(CurrentLogger().RecorderName, "M1234") << c.ini;
    EXPECT_EQ(CurrentLogger().SerialNumber(), 1234) << c.ini;
  }
}

// An open that switched to another model's letter and failed switches back; the recorder open
// before is again the one its image describes: its firmware and its temperature-only variant,
// which the caption names, not the defaults of a freshly chosen model.
TEST_F(RecentTest, AFailedOpenWithAModelSwitchPutsBackTheEarlierRecordersVariantAndFirmware) {
  const test::RecorderSetup r{.type = QBXVessaNr, .firmware = 17, .serial = 1234, .sequence = 1};
  RegisterImage image = test::RidFor(r);
  image[1] = 16;  // the temperature-only variant
  image[2] = gTypeCodesNew[QBXVessaNr];
  test::SealSettings(image, r);
  const auto folder = dir / "recorders";
  std::filesystem::create_directories(folder);
  const auto rid = folder / "M1234.RID";
  std::ofstream(rid, std::ios::binary)
      .write(reinterpret_cast<const char*>(image.registers().data()), std::streamsize(image.registers().size()));
  ChooseFilesInTurn({rid.string()});
  window->action(MenuId::FileBrowseRecorder)->trigger();
  ASSERT_EQ(CurrentLogger().RecorderName, "M1234") << ::testing::PrintToString(asked);
  ASSERT_TRUE(window->windowTitle().contains(" - QBX Vessa-T - M1234 - ")) << window->windowTitle().toStdString();
  ASSERT_EQ(CurrentLogger().RecVersion(), 17);

  // What the folder conversion opens, with the model switch allowed.
  const auto ulvo = WriteRid("C0042.RID", QBXUlvoNr, 0xEE);
  asked.clear();
  ASSERT_EQ(window->mainForm()->OpenRecorderFile(ulvo.string(), true, true, false), TMainForm::RecorderOpen::Failed);
  ASSERT_EQ(CurrentLogger().TypeNr(), QBXVessaNr);
  EXPECT_TRUE(window->windowTitle().contains(" - QBX Vessa-T - M1234 - ")) << window->windowTitle().toStdString();
  EXPECT_EQ(CurrentLogger().RecVersion(), 17);
  EXPECT_TRUE(CurrentLogger().SubTypeActive());
  EXPECT_EQ(CurrentLogger().GetExtendedType(), lteVessa_T);
  EXPECT_EQ(CurrentLogger().SerialNumber(), 1234);
}

TEST_F(RecentTest, ARecorderOpensFromItsIniWhenItsRidIsBesideTheData) {
  const auto rid = WriteRid("M1234.RID", QBXVessaNr, gTypeCodesNew[QBXVessaNr]);
  TMainForm& form = *window->mainForm();
  ASSERT_EQ(form.OpenRecorderFile(rid.string(), false, false, true), TMainForm::RecorderOpen::Opened);
  form.WriteRecIniFile();  // the recorder INI keeps the data folder
  const std::string ini = CurrentLogger().RecIniFileName();
  ASSERT_TRUE(std::filesystem::exists(ini));
  form.SelectRecorderType(QBXVessaNr, false);  // forget the recorder
  ASSERT_TRUE(CurrentLogger().RecorderNotSelected);

  EXPECT_EQ(form.OpenRecorderFile(ini, false, false, true), TMainForm::RecorderOpen::Opened);
  EXPECT_EQ(CurrentLogger().RecorderName, "M1234");
  EXPECT_FALSE(CurrentLogger().RecorderNotSelected);
  EXPECT_EQ(form.RecorderFileName, rid.string());

  std::filesystem::remove(rid);
  form.SelectRecorderType(QBXVessaNr, false);
  asked.clear();
  EXPECT_EQ(form.OpenRecorderFile(ini, false, false, true), TMainForm::RecorderOpen::Failed);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], ": Found the INI file but not the RID file!\rPlease try again");
  EXPECT_TRUE(CurrentLogger().RecorderNotSelected) << "the earlier state is back";
}

// A recorder whose information report is missing, opened by File > Browse and then from the
// recent list: each time the question is asked, and Cancel leaves the report unmade with no
// error box about the file that is not there.
TEST_F(RecentTest, DecliningANewInformationReportOpensTheRecorderWithoutIt) {
  const auto rid = WriteRid("M1234.RID", QBXVessaNr, gTypeCodesNew[QBXVessaNr]);
  const auto rit = std::filesystem::path(rid).replace_extension(".RIT");
  answer = IDCANCEL;
  BrowseRecorderFile(rid);
  window->chooseOpenFile = [](const QString&, const QString&, const QString&, const QString&) { return std::string(); };
  window->RefreshMenus();
  window->recentRecorderItem(0)->trigger();
  EXPECT_EQ(window->mainForm()->RecorderFileName, rid.string());
  EXPECT_FALSE(CurrentLogger().RecorderNotSelected);
  EXPECT_EQ(std::count(asked.begin(), asked.end(), "*.RIT File Not Found: Make a new RIT file"), 2)
      << ::testing::PrintToString(asked);
  EXPECT_FALSE(std::filesystem::exists(rit));
  for (const MessageBoxRequest& box : boxes->Presented())
    EXPECT_EQ(box.text.find(rit.string()), std::string::npos) << box.text;
}

}  // namespace
}  // namespace velmora
