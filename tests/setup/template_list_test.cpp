/*
 * Checks the list of measurement templates kept in an INI file, and the selection that edits and
 * deletes its entries in memory. Each entry is a group of keys starting with its number, and
 * Number in the Count section sets how many are read, whatever other keys exist. The state object
 * carries the selected index and the count from one call to the next, and an append takes its
 * entry number from that count. A deletion reaches the file only when the selection's entries are
 * passed to RewriteTemplateList.
 */
#include <gtest/gtest.h>

#include "platform/ini_file.h"
#include "platform/temp_folder.h"
#include "core/measurement_definition.h"
#include "setup/template_list.h"

namespace velmora::test {
namespace {

using platform::IniFile;
using velmora::testkit::TempFolder;
using velmora::testkit::WriteBytes;

std::string ReadText(const std::filesystem::path& file) { return velmora::testkit::ReadBytes(file); }

// Number is 3, so entries 0 to 2 count. The name under 3 lies past the end and must be ignored by
// reading and replaced by an append.
const char* kThreeTemplates =
    "[Count]\r\nIndex=1\r\nNumber=3\r\n[Templates]\r\n"
    "0 Name=A\r\n0 Desc=first\r\n0 IT=Single Interval\r\n0 PRT=QBX Wisk\r\n"
    "1 Name=B\r\n1 Desc=second\r\n1 IT=Multible Intervals\r\n1 PRT=QBX GPS\r\n"
    "2 Name=C\r\n2 Desc=third\r\n2 IT=Single Interval\r\n2 PRT=Tarvik TD\r\n"
    "3 Name=Stale\r\n";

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
  // 70000 is more than the 65535 that 16 bits can hold; it must raise an error, not wrap round to
  // 4464.
  WriteBytes(folder / "Templets.INI", "[Count]\r\nNumber=70000\r\n");
  TTemplateListState state;
  EXPECT_THROW(ReadTemplateList(folder / "Templets.INI", state), platform::IniRangeError);
}

TEST(TemplateList, SaveBeforeReadingTheListAppendsAfterExistingEntries) {
  TempFolder folder;
  const auto file = folder / "Templets.INI";
  WriteBytes(file, kThreeTemplates);
  TTemplateListState state;  // the list has not been read in this run
  TMeasurementDefinition def;
  def.NmsTemplateName = "D";
  def.NmsDescription = NewTemplateDescription("", 3);
  def.NmsTemplateType = "QBX Wisk";
  // The state still says zero entries, so the count has to be fetched from the file first. The new
  // entry then gets number 3 and the count becomes 4; numbering from zero would overwrite A.
  AppendTemplateToList(file, def, state);
  EXPECT_EQ(state.NmsTemplateCount, 4);
  TTemplateListState reread;
  const auto entries = ReadTemplateList(file, reread);
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0], (TemplateListEntry{"A", "first", "Single Interval", "QBX Wisk"}));
  EXPECT_EQ(entries[3], (TemplateListEntry{"D", "3 - No description", "Single Interval", "QBX Wisk"}));
  EXPECT_EQ(reread.NmsTemplateIndex, 1);

  // Once loaded, the count in memory is used as it stands.
  state.NmsTemplateCount = 7;
  // The file says 4 by now, so a 7 that survives shows that the file was not consulted again.
  PrepareTemplateAppend(file, state);
  EXPECT_EQ(state.NmsTemplateCount, 7);
}

TEST(TemplateList, AppendToAMissingListStartsIt) {
  TempFolder folder;
  const auto file = folder / "Templets.INI";
  TTemplateListState state;
  TMeasurementDefinition def;
  def.NmsTemplateName = "MST010125Z1200MI";
  def.NmsDescription = "Two dives";
  def.NmsGenIM = 1;
  def.NmsTemplateType = "QBX GPS";
  AppendTemplateToList(file, def, state);
  // The same definition is added twice on purpose: names are not compared, and the second copy
  // gets number 1.
  AppendTemplateToList(file, def, state);
  const std::string text = ReadText(file);
  EXPECT_NE(text.find("0 Name=MST010125Z1200MI\r\n"), std::string::npos);
  EXPECT_NE(text.find("1 IT=Multible Intervals\r\n"), std::string::npos);
  EXPECT_NE(text.find("Number=2\r\n"), std::string::npos);
}

TEST(TemplateList, RewriteKeepsOtherKeysAndLeavesStaleEntriesUnread) {
  TempFolder folder;
  const auto file = folder / "Templets.INI";
  WriteBytes(file, std::string(kThreeTemplates) + "[Other]\r\nKeep=1\r\n");
  TTemplateListState state;
  auto entries = ReadTemplateList(file, state);
  // Selects C, the last of three. Deleting it moves the selection to B at index 1, which is then
  // saved as the list's index.
  TemplateSelection selection(entries, 2);
  selection.DeleteSelected();
  state.NmsTemplateIndex = uint16_t(selection.Selected());
  RewriteTemplateList(file, selection.Entries(), state);
  EXPECT_EQ(state.NmsTemplateCount, 2);
  TTemplateListState reread;
  entries = ReadTemplateList(file, reread);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1].Name, "B");
  EXPECT_EQ(reread.NmsTemplateIndex, 1);
  EXPECT_EQ(IniFile(file).ReadString("Other", "Keep", ""), "1");
  // The rewrite stores entries 0 and 1 and lowers Number to 2 without removing the old keys of
  // entry 2.
  EXPECT_EQ(IniFile(file).ReadString("Templates", "2 Name", ""), "C");  // past Number: never read
}

TEST(TemplateList, NewDescription) {
  EXPECT_EQ(NewTemplateDescription("", 5), "5 - No description");
  EXPECT_EQ(NewTemplateDescription("Cod", 5), "Cod");
}

TEST(TemplateSelection, EditAndDelete) {
  std::vector<TemplateListEntry> four = {
      {"A", "a", "", ""}, {"B", "b", "", ""}, {"C", "c", "", ""}, {"D", "d", "", ""}};
  TemplateSelection selection(four, 3);
  selection.EditSelectedDescription("");
  // An emptied description becomes the bare index, unlike the longer text NewTemplateDescription
  // gives.
  EXPECT_EQ(selection.Entries()[3].Desc, "3");
  selection.EditSelectedDescription("new");
  EXPECT_EQ(selection.Entries()[3].Desc, "new");

  TemplateSelection two({{"A", "a", "", ""}, {"B", "b", "", ""}}, 0);
  two.DeleteSelected();
  ASSERT_EQ(two.Entries().size(), 1u);
  EXPECT_EQ(two.Entries()[0].Name, "B");
  // The index stays at 0 and now means the entry that moved up, B.
  EXPECT_EQ(two.Selected(), 0);
  two.DeleteSelected();  // the last template stays
  EXPECT_EQ(two.Entries().size(), 1u);

  // Deleting the last entry must pull the selection back from 2 to 1, or it would point past the
  // end.
  TemplateSelection three({{"A", "", "", ""}, {"B", "", "", ""}, {"C", "", "", ""}}, 2);
  three.DeleteSelected();
  EXPECT_EQ(three.Selected(), 1);
  EXPECT_EQ(three.Entries()[1].Name, "B");
}

}  // namespace
}  // namespace velmora::test
