// The register listings as the user meets them: View > Measurement Data >
// Registers (MET, MRT) of the main window, offscreen.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>

#include <filesystem>
#include <fstream>
#include <vector>

#include "core/current_logger.h"
#include "core/message_box.h"
#include "data/ui/tabular_forms.h"
#include "link/info_report.h"
#include "shell/main_window_fixture.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

class MainWindowListingsTest : public ::testing::Test, protected test::MainWindowHome {
 protected:
  void SetUp() override {
    test::App();
    test::StartProgram();
    SetMessageBoxService(boxes);
    CreateWindow(Asked::Text);
    window->mainForm()->SelectRecorderType(QBXUlvoNr, false);
    CurrentLogger().RecorderName = "C0042";
    CurrentLogger().RecorderNotSelected = false;
    data = dir / "C0042";
    fs::create_directories(data);
    std::vector<uint8_t> med(319), ram(349);
    // Register n holds n - 1 modulo 256, so register 9 reads 8 in the .MED. The 99 put into the
    // .MDD below is the single difference between the two files of sequence 12.
    for (std::size_t i = 0; i < med.size(); ++i) med[i] = uint8_t(i);
    for (std::size_t i = 0; i < ram.size(); ++i) ram[i] = uint8_t(i * 3);
    std::vector<uint8_t> mdd = med;
    mdd[8] = 99;  // register 9, the firmware version
    Write("12C0042.MED", med);
    Write("12C0042.MDD", mdd);
    Write("12C0042.MRD", ram);
    Write("13C0042.MED", med);
    TMainForm& form = *window->mainForm();
    form.RecorderFileName = (data / "C0042.RID").string();
    // Sets sequence 12 as the current measurement by name; the .MID file itself is not created
    // here.
    form.DataFileName = (data / "12C0042.MID").string();
  }
  void TearDown() override {
    // The window goes first, while the message box service is still in place. Production mode is
    // session state and would otherwise carry over into the next test.
    window.reset();
    SetMessageBoxService(nullptr);
    ProgramSession().gProductionMode = false;
  }
  void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream(data / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  // The paths come in page order, so index 3 here is also Memo(3) of the form. No form for the
  // recorder gives an empty list.
  std::vector<std::string> Shown() const {
    TTabularForm* form = gTextFormList().Find("C0042");
    return form ? form->FilePaths() : std::vector<std::string>{};
  }
  std::string File(const std::string& name) const { return (data / name).string(); }

  fs::path data;
  std::shared_ptr<HeadlessMessageBox> boxes = std::make_shared<HeadlessMessageBox>();
};

// Climbs from the item to the nearest menu around it and reports whether that menu's own entry is
// visible, not the item itself. An item outside any menu counts as hidden.
bool MenuVisible(QAction* item) {
  for (QObject* o = item->parent(); o; o = o->parent())
    if (auto* menu = qobject_cast<QMenu*>(o)) return menu->menuAction()->isVisible();
  return false;
}

TEST_F(MainWindowListingsTest, RegistersItemsBelongToProductionMode) {
  // RefreshMenus runs in both states, before each check, so that the menu reflects the current
  // value of gProductionMode.
  window->RefreshMenus();
  ASSERT_NE(window->registerListingsItem(false), nullptr);
  EXPECT_FALSE(MenuVisible(window->registerListingsItem(false)));
  ProgramSession().gProductionMode = true;
  window->RefreshMenus();
  EXPECT_TRUE(MenuVisible(window->registerListingsItem(false)));
}

TEST_F(MainWindowListingsTest, CurrentWritesTheMissingListingsAndShowsThem) {
  ProgramSession().gProductionMode = true;
  window->RefreshMenus();
  window->registerListingsItem(false)->trigger();

  // The order matters as well as the set: the checks below read page 0 as the .MET and page 3 as
  // the .DMD.
  EXPECT_EQ(Shown(), (std::vector<std::string>{File("12C0042.MET"), File("12C0042.MRT"), File("12C0042.MDR"),
                                               File("12C0042.DMD")}));
  EXPECT_EQ(window->session().gCompareErrors, 1);
  auto* text = static_cast<TTabularTextForm*>(gTextFormList().Find("C0042"));
  const QString met = text->Memo(0)->toPlainText();
  EXPECT_TRUE(met.contains("   Filename: " + QString::fromStdString(File("12C0042.MET")))) << met.toStdString();
  // The text control returns plain \n line ends. The leading \n ties the match to a whole line, so
  // 9 cannot match the end of a longer register number.
  EXPECT_TRUE(met.contains("\n     9      8    SW_VER   \n")) << met.toStdString();
  const QString dmd = text->Memo(3)->toPlainText();
  EXPECT_TRUE(dmd.contains("\n     9      8     99    SW_VER   \n")) << dmd.toStdString();
  // Either ending is accepted, with or without the final line break kept by the text control.
  EXPECT_TRUE(dmd.endsWith("   Number of Errors: 1\n") || dmd.endsWith("   Number of Errors: 1"));
  EXPECT_TRUE(boxes->Presented().empty());
}

TEST_F(MainWindowListingsTest, SelectListsTheChosenMedFile) {
  ProgramSession().gProductionMode = true;
  window->RefreshMenus();
  QString title, fileName;
  // Replaces the file dialog and records what it was asked for. The file returned is of sequence
  // 13 while the current one is 12, so the listings can only follow the choice.
  window->chooseOpenFile = [&](const QString& t, const QString&, const QString&, const QString& name) {
    title = t;
    fileName = name;
    return File("13C0042.MED");
  };
  window->registerListingsItem(true)->trigger();
  EXPECT_EQ(title, "Select a *.MED file");
  EXPECT_EQ(fileName, "*C0042.MED");
  EXPECT_TRUE(fs::exists(data / "13C0042.MET"));
  ASSERT_FALSE(Shown().empty());
  // Sequence 13 has no .MRD or .MDD, so the check is limited to the first page.
  EXPECT_EQ(Shown().front(), File("13C0042.MET"));
}

// A register file that exists but cannot be read (here a folder of that name)
// ends either item with the error box; the window goes on.
TEST_F(MainWindowListingsTest, AnUnreadableRegisterFileEndsTheItemWithItsErrorBox) {
  ProgramSession().gProductionMode = true;
  window->RefreshMenus();
  fs::create_directories(data / "14C0042.MED");
  // The same unreadable name is reached both ways: through DataFileName for the current item and
  // through the chooser for the select item.
  window->mainForm()->DataFileName = File("14C0042.MID");
  window->chooseOpenFile = [&](const QString&, const QString&, const QString&, const QString&) {
    return File("14C0042.MED");
  };
  for (const bool select : {false, true}) {
    // Cleared each round, so the comparison proves exactly one message per item.
    asked.clear();
    window->registerListingsItem(select)->trigger();
    EXPECT_EQ(asked, std::vector<std::string>{"Error reading " + File("14C0042.MED")}) << select;
    EXPECT_FALSE(fs::exists(data / "14C0042.MET")) << select;
  }
  // After both failures the same window must still list a readable sequence without asking
  // anything.
  asked.clear();
  window->mainForm()->DataFileName = File("12C0042.MID");
  window->registerListingsItem(false)->trigger();
  EXPECT_TRUE(asked.empty());
  EXPECT_TRUE(fs::exists(data / "12C0042.MET"));
}

TEST_F(MainWindowListingsTest, ProductionListsTheStartDumpAndAnOpenedMeasurement) {
  ProgramSession().gProductionMode = true;
  std::vector<uint8_t> rdd(319, 7);
  // The dump carries no sequence number in its name. The number 12 in its listing comes from
  // LastUplMeasNr, set below before the menu item is triggered.
  Write("C0042.RDD", rdd);
  std::ofstream(data / "C0042.RDT") << "Download information\n";
  window->mainForm()->LastUplMeasNr = 12;
  window->RefreshMenus();
  window->action(MenuId::ViewDownloadInformation)->trigger();
  EXPECT_EQ(Shown(), (std::vector<std::string>{File("C0042.RDT"), File("C0042.RDR")}));
  auto* text = static_cast<TTabularTextForm*>(gTextFormList().Find("C0042"));
  ASSERT_NE(text, nullptr);
  EXPECT_TRUE(text->Memo(1)->toPlainText().contains("\n   Last known sequence number: 12\n"));

  // Until now only the register files of sequence 12 existed; opening needs the measurement
  // itself. The .MET, .MRT and .MDR must then appear without the Registers items being triggered.
  Write("12C0042.MID", std::vector<uint8_t>(319, 0));
  window->mainForm()->typeIni.gAfterSSView = false;
  ASSERT_TRUE(window->OpenMeasurementFile(File("12C0042.MID"), true)) << (asked.empty() ? "" : asked.back());
  for (const char* name : {"12C0042.MET", "12C0042.MRT", "12C0042.MDR"}) EXPECT_TRUE(fs::exists(data / name)) << name;
}

}  // namespace
}  // namespace velmora
