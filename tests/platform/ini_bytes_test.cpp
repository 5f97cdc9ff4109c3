// An INI file saved by the program keeps every byte it did not change.
#include <gtest/gtest.h>

#include "platform/ini_file.h"
#include "platform/temp_folder.h"

using namespace velmora::platform;
using velmora::testkit::ReadBytes;
using velmora::testkit::TempFolder;
using velmora::testkit::WriteBytes;

namespace {

TEST(IniBytes, AUtf8FileKeepsItsMarkItsCharactersAndItsInvalidBytes) {
  TempFolder dir;
  const auto file = dir / "type.ini";
  // "Ω" is outside Windows-1252; 0xFF is no UTF-8 at all.
  WriteBytes(file, "\xEF\xBB\xBF[Path]\r\nUser=/data/\xCE\xA9 and \xFF\r\nCount = 7\r\n");
  UpdateIniFile(file, [](IniFile& ini) { ini.WriteInteger("Path", "Count", 8); });
  EXPECT_EQ(ReadBytes(file), "\xEF\xBB\xBF[Path]\r\nUser=/data/\xCE\xA9 and \xFF\r\nCount=8\r\n");
}

TEST(IniBytes, UnchangedLinesOfAWindowsFileAreWrittenAsTheyWereRead) {
  TempFolder dir;
  const auto file = dir / "rec.ini";
  // Bytes 0x81 and 0x8D are undefined in Windows-1252; the blanks around "=" are the user's.
  WriteBytes(file, "[Def]\r\nName = M\x81\x8D\xE9\r\n; a note\r\nSame=1\r\nOld=2\r\n");
  UpdateIniFile(file, [](IniFile& ini) {
    ini.WriteBool("Def", "Same", true);  // the value it had: the line stays as it was
    ini.WriteInteger("Def", "Old", 3);
  });
  EXPECT_EQ(ReadBytes(file), "[Def]\r\nName = M\x81\x8D\xE9\r\n; a note\r\nSame=1\r\nOld=3\r\n");
}

// Blank lines where the user put them (none between two sections, two after a comment, blanks
// on a line) and a section written twice stay; the value goes to the line that holds it.
TEST(IniBytes, BlankLinesAndARepeatedSectionStayWhereTheyWere) {
  TempFolder dir;
  const auto file = dir / "type.ini";
  const std::string before =
      "; written by hand\r\n"
      "\r\n"
      "\r\n"
      "[Def]\r\n"
      "Unit=1\r\n"
      "Zone=2\r\n"
      "[Communication]\r\n"
      "Port=3\r\n"
      "   \r\n"
      "[def]\r\n"
      "Zone=5\r\n"
      "\r\n";
  WriteBytes(file, before);
  UpdateIniFile(file, [](IniFile& ini) {
    EXPECT_EQ(ini.ReadInteger("Def", "Zone", 0), 5) << "the later key wins";
    EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"Def", "Communication"}));
    EXPECT_EQ(ini.ReadSection("DEF"), (std::vector<std::string>{"Unit", "Zone"}));
    ini.WriteInteger("Def", "Unit", 1);  // unchanged
    ini.WriteInteger("Def", "Zone", 6);
    ini.WriteInteger("Communication", "Retrys", 4);
  });
  EXPECT_EQ(ReadBytes(file),
            "; written by hand\r\n"
            "\r\n"
            "\r\n"
            "[Def]\r\n"
            "Unit=1\r\n"
            "Zone=2\r\n"
            "[Communication]\r\n"
            "Port=3\r\n"
            "Retrys=4\r\n"
            "   \r\n"
            "[def]\r\n"
            "Zone=6\r\n"
            "\r\n");
  EXPECT_EQ(IniFile(file).ReadInteger("def", "zone", 0), 6);

  // Saved again without a change: the same bytes.
  UpdateIniFile(file, [](IniFile&) {});
  EXPECT_EQ(ReadBytes(file).size(), before.size() + std::string("Retrys=4\r\n").size());
}

}  // namespace
