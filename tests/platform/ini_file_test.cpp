/*
 * Checks how IniFile reads, changes and saves settings, on text held in memory and on files in a
 * temporary folder. UpdateIniFile loads a file, hands it to a callback and saves it afterwards,
 * even when the callback throws. Most file tests compare the saved bytes, so spelling, order, line
 * ends and encoding count as well as values. Lookups ignore case, and sections of the same name
 * are read as one.
 */
#include "platform/ini_file.h"

#include <gtest/gtest.h>

#include "platform/temp_folder.h"

using namespace velmora::platform;
using velmora::testkit::ReadBytes;
using velmora::testkit::TempFolder;
using velmora::testkit::WriteBytes;

namespace {

// The literal is split after \xB0 because a hex escape takes every hex digit that follows, and the
// C would become part of it.
const std::string kStoredFile =
    "[Communication]\r\n"
    "Port=3\r\n"
    "FutureKey=kept as it was\r\n"
    "Retrys=4\r\n"
    "\r\n"
    "[Def]\r\n"
    "; a note someone left\r\n"
    "UserDef=1\r\n"
    "\r\n"
    "[Unknown Section]\r\n"
    "Anything=\xB0"
    "C and \xB5S\r\n";

}  // namespace

TEST(IniFile, RoundTripKeepsUnknownKeysOrderAndSpelling) {
  TempFolder dir;
  const auto file = dir / "QBX.ini";
  WriteBytes(file, kStoredFile);

  IniFile ini(file);
  // Names match without regard to case; the file's spelling stays.
  EXPECT_EQ(ini.ReadInteger("COMMUNICATION", "port", 1), 3);
  EXPECT_TRUE(ini.ReadBool("def", "userdef", false));
  // The file's single bytes 0xB0 and 0xB5 come back as two-byte UTF-8, and are single bytes again
  // once saved.
  EXPECT_EQ(ini.ReadString("unknown section", "anything", ""),
            "\xC2\xB0"
            "C and \xC2\xB5S");
  // An existing key changes on its own line and keeps the file's spelling, "Port". New keys go
  // after the section's last key, before the blank line that ends it, and a new section goes to
  // the end of the file.
  ini.WriteInteger("communication", "PORT", 5);
  ini.WriteBool("Def", "After DR View", true);
  ini.WriteBool("Def", "M-intervals", false);
  ini.WriteString("New", "Key", "v");
  ini.UpdateFile();

  EXPECT_EQ(ReadBytes(file),
            "[Communication]\r\n"
            "Port=5\r\n"
            "FutureKey=kept as it was\r\n"
            "Retrys=4\r\n"
            "\r\n"
            "[Def]\r\n"
            "; a note someone left\r\n"
            "UserDef=1\r\n"
            "After DR View=1\r\n"
            "M-intervals=0\r\n"
            "\r\n"
            "[Unknown Section]\r\n"
            "Anything=\xB0"
            "C and \xB5S\r\n"
            "\r\n"
            "[New]\r\n"
            "Key=v\r\n");
}

TEST(IniFile, TypedReadsFallBackToTheirDefaults) {
  IniFile ini;
  ini.SetText(
      "[S]\nHex=$1F\nHex2=0x10\nNeg=-12\nWord=abc\nBool=2\nBoolText=true\nEmpty=\n"
      "Spaced =  padded value  \nBig=99999999999\nByte=256\n");
  // Both hex prefixes are accepted: $1F is 1 * 16 + 15 = 31.
  EXPECT_EQ(ini.ReadInteger("S", "Hex", 0), 31);
  EXPECT_EQ(ini.ReadInteger("S", "Hex2", 0), 16);
  EXPECT_EQ(ini.ReadInteger("S", "Neg", 0), -12);
  EXPECT_EQ(ini.ReadInteger("S", "Word", 7), 7);
  // Too large for a 32-bit integer, so it gives the default like a word would, not a truncated
  // number.
  EXPECT_EQ(ini.ReadInteger("S", "Big", 7), 7);
  EXPECT_EQ(ini.ReadInteger("S", "Empty", 8), 8);
  EXPECT_EQ(ini.ReadInteger("S", "Missing", 9), 9);
  EXPECT_TRUE(ini.ReadBool("S", "Bool", false));       // any non-zero integer
  EXPECT_FALSE(ini.ReadBool("S", "BoolText", false));  // not an integer: the default
  EXPECT_EQ(ini.ReadString("S", "spaced", ""), "padded value");
  // An empty value is still a value for a string read; the default is for absent keys. The integer
  // read above does fall back, since empty text is no number.
  EXPECT_EQ(ini.ReadString("S", "Empty", "d"), "");
  EXPECT_EQ(ini.ReadWord("S", "Hex", 0), 31);
  // A number outside the type's range throws instead of giving the default: -12 is below 0 for a
  // word, and 256 is above 255 for a byte.
  EXPECT_THROW(ini.ReadWord("S", "Neg", 0), IniRangeError);
  EXPECT_EQ(ini.ReadByte("S", "Hex2", 0), 16);
  EXPECT_THROW(ini.ReadByte("S", "Byte", 0), IniRangeError);
}

TEST(IniFile, RangeErrorMidReadKeepsLaterKeysAndStillWritesTheFile) {
  TempFolder dir;
  const auto file = dir / "Type.ini";
  WriteBytes(file, "[Communication]\r\nRetrys=3\r\nDelBRetrys=70000\r\nCommandTout=1500\r\nFutureKey=x\r\n");

  uint8_t retries = 0;
  // The starting values differ from the file's 70000 and 1500, so a variable that was assigned can
  // be told from one left alone.
  uint16_t retryDelay = 100, commandTimeout = 2000;
  EXPECT_THROW(UpdateIniFile(file,
                             [&](IniFile& ini) {
                               ini.WriteString("Def", "Seen", "1");  // a change made before the error
                               retries = ini.ReadByte("Communication", "Retrys", 3);
                               // 70000 is above 65535, so this read throws before the assignment
                               // and the callback ends here.
                               retryDelay = ini.ReadWord("Communication", "DelBRetrys", 100);
                               commandTimeout = ini.ReadWord("Communication", "CommandTout", 2000);
                             }),
               IniRangeError);
  EXPECT_EQ(retries, 3);
  EXPECT_EQ(retryDelay, 100);       // the failing key leaves its setting as it was
  EXPECT_EQ(commandTimeout, 2000);  // reading stopped there
  EXPECT_EQ(ReadBytes(file),
            "[Communication]\r\nRetrys=3\r\nDelBRetrys=70000\r\nCommandTout=1500\r\nFutureKey=x\r\n"
            "\r\n[Def]\r\nSeen=1\r\n");
}

TEST(IniFile, FailedWriteAfterAnErrorNestsTheFirstError) {
  TempFolder dir;
  const auto file = dir / "missing-folder" / "x.ini";
  try {
    // Both steps fail: the callback throws, then the save finds no folder to write into. The write
    // error is the one caught, with the callback's error nested inside.
    UpdateIniFile(file, [](IniFile&) { throw IniRangeError("S", "K"); });
    FAIL() << "no error";
  } catch (const std::runtime_error& writeError) {
    EXPECT_NE(std::string(writeError.what()).find("Cannot create file"), std::string::npos);
    // rethrow_if_nested simply returns when nothing is nested, so a lost first error fails this
    // check.
    EXPECT_THROW(std::rethrow_if_nested(writeError), IniRangeError);
  }
}

TEST(IniFile, MissingFileReadsAsDefaultsAndIsCreatedByTheFirstWrite) {
  TempFolder dir;
  const auto file = dir / "new.ini";
  UpdateIniFile(file, [](IniFile& ini) {
    EXPECT_EQ(ini.ReadInteger("A", "B", 42), 42);
    ini.WriteBool("A", "B", true);
  });
  EXPECT_EQ(ReadBytes(file), "[A]\r\nB=1\r\n");
}

TEST(IniFile, LineEndsDuplicatesAndKeysBeforeAnySection) {
  IniFile ini;
  // Mixes the three line ends, CR, CRLF and LF; GetText gives them all back as LF. The key before
  // any section is read under the empty section name.
  ini.SetText("top=1\r[A]\nx=1\r\n[B]\ny=2\n[a]\nX=3\nz=4\n");
  EXPECT_EQ(ini.ReadString("", "top", ""), "1");
  EXPECT_EQ(ini.ReadInteger("A", "x", 0), 3);  // the later of two equal keys wins
  EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(ini.ReadSection("a"), (std::vector<std::string>{"x", "z"}));
  EXPECT_EQ(ini.GetText(), "top=1\n[A]\nx=1\n[B]\ny=2\n[a]\nX=3\nz=4\n");
  // Finds z in the second [a] block although the first [A] has none. Neither block is merged or
  // dropped.
  ini.DeleteKey("A", "Z");
  ini.EraseSection("b");
  EXPECT_EQ(ini.GetText(), "top=1\n[A]\nx=1\n[a]\nX=3\n");
}

namespace {

// The bytes of UTF-16 text as Windows saves it: its byte-order mark, then the code units.
std::string Utf16File(std::u16string_view text, bool bigEndian) {
  std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (const char16_t unit : text) {
    // Splits each unit into bytes: the euro sign, 0x20AC, is stored as AC 20 in little-endian
    // order and 20 AC in big-endian.
    const char low = char(unit & 0xFF), high = char(unit >> 8);
    bytes += bigEndian ? high : low;
    bytes += bigEndian ? low : high;
  }
  return bytes;
}

}  // namespace

// An INI file saved as UTF-16 (with its byte-order mark) reads as its text, and is written
// back in UTF-16 of its own byte order: unchanged lines byte for byte, a lone surrogate and
// an odd last byte included.
TEST(IniFile, Utf16FilesAreReadAndWrittenBackInUtf16) {
  TempFolder dir;
  for (const bool bigEndian : {false, true}) {
    SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
    const auto file = dir / "wide.ini";
    const std::string stored = Utf16File(u"[Communication]\r\nPort=3\r\nName=V\u00e4lue \u20ac \U0001F600\r\n", bigEndian);
    WriteBytes(file, stored);
    UpdateIniFile(file, [](IniFile& ini) {
      EXPECT_EQ(ini.ReadInteger("Communication", "Port", 0), 3);
      EXPECT_EQ(ini.ReadString("Communication", "Name", ""), "V\u00e4lue \u20ac \U0001F600");
    });
    EXPECT_EQ(ReadBytes(file), stored) << "nothing changed, nothing rewritten differently";

    UpdateIniFile(file, [](IniFile& ini) { ini.WriteInteger("Communication", "Retrys", 4); });
    EXPECT_EQ(ReadBytes(file),
              Utf16File(u"[Communication]\r\nPort=3\r\nName=V\u00e4lue \u20ac \U0001F600\r\nRetrys=4\r\n", bigEndian));

    // Adds half a code unit after the text. The escape \xD800 ends at the x, which is no hex
    // digit, so a lone surrogate is followed by a plain x.
    const std::string odd = Utf16File(u"[A]\r\nB=\xD800x\r\n", bigEndian) + "\x01";
    WriteBytes(file, odd);
    // Three bytes for the surrogate and one for the x make 4.
    UpdateIniFile(file, [](IniFile& ini) { EXPECT_EQ(ini.ReadString("A", "B", "?").size(), 4u); });
    EXPECT_EQ(ReadBytes(file), odd);
  }
}
