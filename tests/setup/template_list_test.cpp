#include <gtest/gtest.h>

#include "platform/ini_file.h"
#include "platform/temp_folder.h"
#include "setup/template_list.h"

namespace velmora::test {
namespace {

using platform::IniFile;
using velmora::testing::TempFolder;
using velmora::testing::WriteBytes;

const char* kThreeTemplates =
    "[Count]\r\nIndex=1\r\nNumber=3\r\n[Templates]\r\n"
    "0 Name=A\r\n0 Desc=first\r\n0 IT=Single Interval\r\n0 PRT=QBX Wisk\r\n"
    "1 Name=B\r\n1 Desc=second\r\n1 IT=Multible Intervals\r\n1 PRT=QBX GPS\r\n"
    "2 Name=C\r\n2 Desc=third\r\n2 IT=Single Interval\r\n2 PRT=Tarvik TD\r\n"
    "3 Name=Stale\r\n";

// The list writer's append as the main window does it: one entry at the
// current count, then the count and index.
void AppendEntry(const std::filesystem::path& file, TTemplateListState& state, const TemplateListEntry& e) {
  platform::UpdateIniFile(file, [&](IniFile& ini) {
    const std::string n = std::to_string(state.NmsTemplateCount);
    ini.WriteString("Templates", n + " Name", e.Name);
    ini.WriteString("Templates", n + " Desc", e.Desc);
    ini.WriteString("Templates", n + " IT", e.IT);
    ini.WriteString("Templates", n + " PRT", e.PRT);
    ++state.NmsTemplateCount;
    ini.WriteInteger("Count", "Index", state.NmsTemplateIndex);
    ini.WriteInteger("Count", "Number", state.NmsTemplateCount);
  });
}

TEST(TemplateList, ReadsOnlyNumberEntries) {
  TempFolder folder;
  WriteBytes(folder / "Templets.INI", kThreeTemplates);
  TTemplateListState state;
  const auto entries = ReadTemplateList(folder / "Templets.INI", state);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[1], (TemplateListEntry{"B", "second", "Multible Intervals", "QBX GPS"}));
  EXPECT_EQ(state.NmsTemplateIndex, 1);
  EXPECT_EQ(state.NmsTemplateCount, 3);
}

TEST(TemplateList, MissingListIsEmptyAndNotCreated) {
  TempFolder folder;
  TTemplateListState state;
  EXPECT_TRUE(ReadTemplateList(folder / "Templets.INI", state).empty());
  EXPECT_EQ(state.NmsTemplateCount, 0);
  EXPECT_FALSE(std::filesystem::exists(folder / "Templets.INI"));
}

TEST(TemplateList, CountOutOfRangeIsAnError) {
  TempFolder folder;
  WriteBytes(folder / "Templets.INI", "[Count]\r\nNumber=70000\r\n");
  TTemplateListState state;
  EXPECT_THROW(ReadTemplateList(folder / "Templets.INI", state), platform::IniRangeError);
}

TEST(TemplateList, SaveBeforeReadingTheListAppendsAfterExistingEntries) {
  TempFolder folder;
  const auto file = folder / "Templets.INI";
  WriteBytes(file, kThreeTemplates);
  TTemplateListState state;  // the list has not been read in this run
  PrepareTemplateAppend(file, state);
  EXPECT_EQ(state.NmsTemplateCount, 3);
  AppendEntry(file, state, {"D", NewTemplateDescription("", state.NmsTemplateCount), "Single Interval", "QBX Wisk"});
  TTemplateListState reread;
  const auto entries = ReadTemplateList(file, reread);
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].Name, "A");
  EXPECT_EQ(entries[3].Name, "D");
  EXPECT_EQ(entries[3].Desc, "3 - No description");

  // Once loaded, the count in memory is used as it stands.
  state.NmsTemplateCount = 7;
  PrepareTemplateAppend(file, state);
  EXPECT_EQ(state.NmsTemplateCount, 7);
}

TEST(TemplateList, NewDescription) {
  EXPECT_EQ(NewTemplateDescription("", 5), "5 - No description");
  EXPECT_EQ(NewTemplateDescription("Cod", 5), "Cod");
}

TEST(TemplateSelection, EditAndDelete) {
  std::vector<TemplateListEntry> four = {{"A", "a", "", ""}, {"B", "b", "", ""}, {"C", "c", "", ""}, {"D", "d", "", ""}};
  TemplateSelection selection(four, 3);
  selection.EditSelectedDescription("");
  EXPECT_EQ(selection.Entries()[3].Desc, "3");
  selection.EditSelectedDescription("new");
  EXPECT_EQ(selection.Entries()[3].Desc, "new");

  TemplateSelection two({{"A", "a", "", ""}, {"B", "b", "", ""}}, 0);
  two.DeleteSelected();
  ASSERT_EQ(two.Entries().size(), 1u);
  EXPECT_EQ(two.Entries()[0].Name, "B");
  EXPECT_EQ(two.Selected(), 0);
  two.DeleteSelected();  // the last template stays
  EXPECT_EQ(two.Entries().size(), 1u);

  TemplateSelection three({{"A", "", "", ""}, {"B", "", "", ""}, {"C", "", "", ""}}, 2);
  three.DeleteSelected();
  EXPECT_EQ(three.Selected(), 1);
  EXPECT_EQ(three.Entries()[1].Name, "B");
}

}  // namespace
}  // namespace velmora::test
