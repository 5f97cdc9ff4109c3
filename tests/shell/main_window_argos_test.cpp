// File > Import Argos data as the user meets it: the item shows for the satellite tag
// only, asks the tag ID and the file, and imports into the tag's folder.
#include <gtest/gtest.h>

#include <QAction>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/logger_type.h"
#include "shell/main_window_fixture.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// Bytes are read without conversion, so line endings count in the comparisons. A file that cannot
// be opened gives an empty string.
std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class MainWindowArgosTest : public ::testing::Test, protected test::MainWindowHome {
 protected:
  void SetUp() override {
    test::App();
    test::StartProgram();
    // With this mode each entry of `asked` reads "caption: text", the form the expectations below
    // are written in.
    CreateWindow(Asked::CaptionAndText);
    window->askText = [this](const QString& title, const QString& prompt) {
      questions.push_back((title + ": " + prompt).toStdString());
      return tagId;
    };
    window->chooseOpenFile = [this](const QString&, const QString&, const QString& filter, const QString&) {
      filters.push_back(filter.toStdString());
      return file;
    };
  }
  // The menus are refreshed after the type is selected, because the item's visibility is checked
  // next. A failed ASSERT here leaves only this helper; the calling test goes on.
  void Import() {
    window->mainForm()->SelectRecorderType(PTHessalNr, false);
    window->RefreshMenus();
    ASSERT_TRUE(window->action(MenuId::FileImportArgos)->isVisible());
    window->action(MenuId::FileImportArgos)->trigger();
  }

  // Typed in lower case on purpose: the folder and file names expected below carry "T7".
  std::optional<std::string> tagId = "t7";
  std::string file = (fs::path(VELMORA_TEST_DATA) / "argos" / "ArgosData_T7.csv").string();
  std::vector<std::string> questions, filters;
};

TEST_F(MainWindowArgosTest, OnlyTheSatelliteTagHasTheItem) {
  window->mainForm()->SelectRecorderType(TLoggerType(0), false);
  window->RefreshMenus();
  EXPECT_FALSE(window->action(MenuId::FileImportArgos)->isVisible());
}

TEST_F(MainWindowArgosTest, ImportsIntoTheTagsFolderWithTheProgramsIdentifiers) {
  Import();
  EXPECT_EQ(questions, std::vector<std::string>{"Argos data: Please type in tag ID"});
  EXPECT_EQ(filters, std::vector<std::string>{"Argos data (ArgosData*.csv)"});
  const fs::path folder = dir.path() / "Pt Hessal" / "T7";
  const fs::path golden = fs::path(VELMORA_TEST_DATA) / "argos";
  for (const char* name : {"T7_123456.AT3", "T7_123456.LOG", "T7_123456_LID", "T7_123456_STD"})
    EXPECT_EQ(Read(folder / name), Read(golden / name)) << name;
  ASSERT_EQ(asked.size(), 1u);
  // rfind(text, 0) == 0 tests for a prefix, so whatever follows the folder in the message is left
  // open.
  EXPECT_EQ(asked[0].rfind("Argos data: The Argos data were imported into " + folder.string(), 0), 0u) << asked[0];
}

TEST_F(MainWindowArgosTest, CancelledQuestionsAndBadFilesSaySo) {
  tagId.reset();
  Import();
  EXPECT_TRUE(filters.empty()) << "no tag ID, no file dialog";
  EXPECT_TRUE(asked.empty());

  tagId = "T7";
  // An empty path is how the file dialog reports that nothing was chosen.
  file.clear();
  Import();
  EXPECT_EQ(asked.back(), "Argos data: No file was selected.");

  // The setting stays for the rest of the test, and the path cleared above has to be restored for
  // the file to be read at all.
  registry.WriteString("Argos", "ProgramNumber", "654321");  // none of the messages is of this programme
  file = (fs::path(VELMORA_TEST_DATA) / "argos" / "ArgosData_T7.csv").string();
  Import();
  EXPECT_EQ(asked.back().rfind("Argos data: No message of " + file + " was accepted.", 0), 0u) << asked.back();

  // As a path this would climb out of the tag's folder. The expected text starts with ": " because
  // nothing stands before the separator where the caption goes.
  tagId = "../T7";
  Import();
  EXPECT_EQ(asked.back(), ": \"../T7\" is not a valid tag ID");
}

TEST_F(MainWindowArgosTest, TheImportedLightAndStatisticsMessagesAreDecodedFromTheirFiles) {
  Import();
  const fs::path folder = dir.path() / "Pt Hessal" / "T7";
  // Decoded from the files the import wrote; no recorder is asked for a buffer.
  for (const char* name : {"T7_123456_LID.LIT", "T7_123456_STD.STT", "T7_123456_STD.STB"})
    EXPECT_TRUE(fs::exists(folder / name)) << name;
  EXPECT_FALSE(fs::exists(folder / "T7_123456_LID.DAD")) << "no retrieval file";
  EXPECT_EQ(Read(folder / "T7_123456_LID"), Read(fs::path(VELMORA_TEST_DATA) / "argos" / "T7_123456_LID"))
      << "the import's raw file is left as it was";
}

}  // namespace
}  // namespace velmora
