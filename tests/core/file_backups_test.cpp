/*
 * Tests how files are kept under numbered names before new ones take their place, along with the
 * helpers for listing, file names and byte files. Each test writes small files into its own
 * temporary folder, calls the code and reads back names and contents, so a copy that overwrote
 * another would show up as wrong text. The last test covers a line list that feeds a text view in
 * portions.
 */
#include "core/file_backups.h"

#include <gtest/gtest.h>

#include "core/byte_files.h"
#include "core/file_listing.h"
#include "core/synced_string_list.h"
#include "platform/temp_folder.h"

using namespace velmora;
using velmora::testkit::ReadBytes;
using velmora::testkit::TempFolder;
using velmora::testkit::WriteBytes;

TEST(FileBackups, NumberedRenamingKeepsEarlierFiles) {
  TempFolder dir;
  const std::vector<std::string> extensions = {".DAD", ".MIT"};
  // Having nothing to rename counts as success.
  EXPECT_TRUE(RenamePreviousFilesToTheNextOnlineNumber(dir.path(), "REC.DAD", extensions));
  EXPECT_TRUE(ListFiles(dir.path(), "*").empty());  // no member present: nothing happens

  for (int round = 1; round <= 3; ++round) {
    WriteBytes(dir / "REC.DAD", "dad " + std::to_string(round));
    // Round 2 has no .MIT file, which shows that the set shares one number: the next .MIT becomes
    // 3, matching its .DAD, and not 2.
    if (round != 2) WriteBytes(dir / "REC.MIT", "mit " + std::to_string(round));
    EXPECT_TRUE(RenamePreviousFilesToTheNextOnlineNumber(dir.path(), "REC.DAD", extensions));
  }
  // A name without a leading number sorts ahead of the numbered ones.
  WriteBytes(dir / "x-REC.DAD", "not numbered");
  EXPECT_EQ(ListFilesSortedByNumber(dir.path(), "*", true),
            (std::vector<std::string>{"x-REC.DAD", "1-REC.DAD", "1-REC.MIT", "2-REC.DAD", "3-REC.DAD", "3-REC.MIT"}));
  EXPECT_EQ(ReadBytes(dir / "3-REC.MIT"), "mit 3");
  EXPECT_EQ(GetHighestOnlineNumber(dir.path(), "-REC.DAD"), 3);
  EXPECT_EQ(GetHighestOnlineNumber(dir.path(), "-rec.mit"), 3);  // masks ignore case
}

// A recorder named from a file the user opened may hold "[" or "\\": the numbered copies of
// such a name are still found, so the next copy takes a free number and overwrites none.
TEST(FileBackups, NamesWithMaskLikeCharactersAreNumberedOn) {
  // "[" normally opens a character set in a file mask. Read that way, "[!x]" would stand for one
  // character other than x and "C[!x].DAD" would not match itself, so numbering would start again
  // at 1.
  for (const std::string name : {"[A]1.DAD", "B\\[2.DAD", "C[!x].DAD"}) {
    SCOPED_TRACE(name);
    TempFolder dir;
    const std::vector<std::string> extensions = {".DAD"};
    for (int round = 1; round <= 3; ++round) {
      WriteBytes(dir / name, "dad " + std::to_string(round));
      EXPECT_TRUE(RenamePreviousFilesToTheNextOnlineNumber(dir.path(), name, extensions));
    }
    EXPECT_EQ(GetHighestOnlineNumber(dir.path(), "-" + name), 3);
    EXPECT_EQ(ReadBytes(dir / ("1-" + name)), "dad 1");
    EXPECT_EQ(ReadBytes(dir / ("3-" + name)), "dad 3");
    // Exactly three copies remain, because each round renamed the original away.
    EXPECT_EQ(ListFiles(dir.path(), "*" + name).size(), 3u);
  }
}

TEST(FileBackups, NumberedCopiesIntoTheSequenceFolder) {
  TempFolder dir;
  const std::vector<std::string> extensions = {".DAT"};
  WriteBytes(dir / "A.DAT", "first");
  // The 7 names the subfolder, and the copy's own number is counted inside it, starting at 1.
  EXPECT_TRUE(RenamePreviousFilesToTheNextNumber(dir.path(), "A.DAT", 7, extensions));
  WriteBytes(dir / "A.DAT", "second");
  EXPECT_TRUE(RenamePreviousFilesToTheNextNumber(dir.path(), "A.DAT", 7, extensions));
  EXPECT_EQ(ReadBytes(dir / "7/1-A.DAT"), "first");
  EXPECT_EQ(ReadBytes(dir / "7/2-A.DAT"), "second");
}

TEST(FileListing, LeadingFileNumbers) {
  // The number ends at the first "-" or "$", so "3-4$5" gives 3. Anything without digits in front
  // of that mark gives -1.
  const std::pair<const char*, int> cases[] = {{"12-REC.DAT", 12}, {"5$x", 5}, {"REC.DAT", -1}, {"ab-c", -1},
                                               {"", -1},           {"-x", -1}, {"3-4$5", 3}};
  for (auto [name, number] : cases) EXPECT_EQ(LeadingFileNumber(name), number) << name;
  EXPECT_EQ(ChangeFileExt("/a.b/c.DAD", ".MIT"), "/a.b/c.MIT");
  // The dot in the folder name is not taken for the start of an extension.
  EXPECT_EQ(ChangeFileExt("/a.b/c", ".MIT"), "/a.b/c.MIT");
}

TEST(ByteFiles, BuffersFromIndexOneAndByteLists) {
  TempFolder dir;
  // Index 0 is a filler that is not written: the file holds the three bytes 10, 20 and 30. Reading
  // puts a 0 back in front, which is why the buffer can equal this image.
  const std::vector<uint8_t> image = {0, 10, 20, 30};
  EXPECT_TRUE(WriteBufferStartingFromIndex1ToBinaryFile(dir / "x.RID", image, 3));
  EXPECT_FALSE(WriteBufferStartingFromIndex1ToBinaryFile(dir / "y.RID", image, 5));  // only 3 there
  // An image with nothing beyond the filler raises an exception, unlike a count that is merely too
  // large, which returns false.
  EXPECT_THROW(WriteBufferStartingFromIndex1ToBinaryFile(dir / "z.RID", std::vector<uint8_t>{0}, 1), std::out_of_range);
  EXPECT_EQ(ReadBytes(dir / "x.RID"), std::string("\x0A\x14\x1E"));

  std::vector<uint8_t> buffer;
  size_t count = 0;
  EXPECT_FALSE(ReadBinaryFileToBufferStartingFromIndex1(dir / "missing", buffer, count));
  EXPECT_TRUE(ReadBinaryFileToBufferStartingFromIndex1(dir / "x.RID", buffer, count));
  EXPECT_EQ(count, 3u);
  EXPECT_EQ(buffer, image);

  WriteBytes(dir / "r.DAD", "1\r\n255\r\n300\r\n");
  // The 9 proves that earlier content is replaced, not extended.
  std::vector<uint8_t> bytes = {9};
  EXPECT_TRUE(ReadByteListFile(dir / "r.DAD", bytes));
  // 300 - 256 leaves 44.
  EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 255, 44}));  // truncated to 8 bits
  WriteBytes(dir / "bad.DAD", "1\r\nx\r\n");
  EXPECT_THROW(ReadByteListFile(dir / "bad.DAD", bytes), std::invalid_argument);
  // After the exception the list holds the values read before the bad line, so a caller cannot
  // count on its old content.
  EXPECT_EQ(bytes, std::vector<uint8_t>{1});
  EXPECT_THROW(ReadFileToBytes(dir / "missing"), std::runtime_error);
}

namespace {

// Keeps the shown lines in memory so that the test can inspect what Update sent to the view.
struct Memo : TextLinesView {
  std::vector<std::string> lines;
  size_t LineCount() const override { return lines.size(); }
  void Clear() override { lines.clear(); }
  void Append(const std::string& line) override { lines.push_back(line); }
};

}  // namespace

TEST(SyncedStringList, ShowsEveryLineOnceAndCutsBackPastTheLimit) {
  TSyncedStringList list;
  Memo memo;
  list.Add("a");
  list.Add("b");
  list.Update(memo);
  list.Add("c");
  // Just "c" is appended; "a" and "b" were shown by the first update and are not repeated.
  list.Update(memo);
  EXPECT_EQ(memo.lines, (std::vector<std::string>{"a", "b", "c"}));
  // With the three lines already shown this makes 1103, past the limit in a single update. Lines
  // not yet shown survive the cut even when there are many of them.
  for (int i = 0; i < 1100; ++i) list.Add(std::to_string(i));
  list.Update(memo);
  EXPECT_EQ(memo.lines.size(), 1100u);  // the shown lines were dropped, the pending ones shown
  EXPECT_EQ(memo.lines.front(), "0");
  EXPECT_EQ(list.Count(), 1100u);
}
