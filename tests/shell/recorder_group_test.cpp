// The group file byte for byte, its members and events, and what a bad file gives.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <random>

#include "core/current_logger.h"
#include "shell/recorder_group.h"
#include "shell/temp_dir.h"

namespace velmora {
namespace {

using test::TempDir;

// Binary mode and istreambuf_iterator pass on every byte as it stands, with no newline translation
// and no skipped whitespace, which a byte-for-byte comparison needs. A file that can't be opened
// gives an empty vector.
std::vector<uint8_t> ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Worked out by hand from the layout: description "AB", created 0.5 (the double
// 3F E0 00 .. little-endian), creator 1, radio settings at their defaults, one member
// "X1" of sequence 3, serial 521 (09 02), model 7 stored as 9, and the trailer.
std::vector<uint8_t> OneMemberFixture(bool withTrailer) {
  std::vector<uint8_t> f = {
      0x02, 0x00, 0x00, 0x00,                          // n = 2
      'A',  'B',                                       // description
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xE0, 0x3F,  // created 0.5
      0x01,                                            // creator: Velmora
      0x00,                                            // radio group off
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // radio start time 0
      0x00,                                            // minutes interval off
      0x01, 0x00,                                      // radio interval 1
      0x00, 0x00,                                      // E loggers 0
  };
  // A member record is 128 bytes, and the offsets below count from its start. A text is a length
  // byte followed by a fixed space: the alias begins at 4 with room for 20 characters, so the
  // description's length byte falls at 25 (4 + 1 + 20). Bytes not set here stay zero.
  std::vector<uint8_t> member(128, 0);
  member[4] = 2, member[5] = 'X', member[6] = '1';  // alias
  member[25] = 0;                                   // description empty
  member[77] = 3;                                   // sequence
  // The low byte comes first: 0x09 + 0x02 * 256 = 521.
  member[78] = 0x09, member[79] = 0x02;             // serial 521
  member[80] = 9;                                   // model 7 in the file's numbering
  f.insert(f.end(), member.begin(), member.end());
  // The marker 0x55 is followed by the version, 1, low byte first. A file without these three
  // bytes loads as version 0, and its model numbers are then settled differently.
  if (withTrailer) f.insert(f.end(), {0x55, 0x01, 0x00});
  return f;
}

struct Event {
  bool group;
  int field;
  int index;
};

// Both callbacks append to one vector, so the order between group events and member events is
// kept. A group event concerns no single member and gets index -1.
class RecordingListener : public IGroupListener {
 public:
  void OnGroupChanged(TLoggerGroup&, eGroupField field) override { events.push_back({true, field, -1}); }
  void OnLoggerChanged(rLogger& logger, eLoggerField field) override {
    events.push_back({false, field, logger.FIndex});
  }
  std::vector<Event> events;
};

// The groups folder and the active group are state outside the fixture, so TearDown resets both
// and no test inherits them from the one before. The dir member is built before SetUp and
// destroyed after TearDown, so its path is valid throughout a test.
class RecorderGroupTest : public ::testing::Test {
 protected:
  void SetUp() override { SetGroupsProgramDir(dir.path()); }
  void TearDown() override {
    SetActiveGroup(nullptr);
    SetGroupsProgramDir({});
  }
  // The stream is a temporary that closes at the end of its statement, so the file is complete
  // when the path is returned. Writing the same name again replaces the old contents, which the
  // bad-file and fuzz loops rely on.
  std::filesystem::path Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(GroupsFolder());
    const auto file = GroupsFolder() / name;
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return file;
  }
  TempDir dir;
};

// The round trip exercises the model mapping both ways: the stored 9 must load as model 7, and
// saving must turn 7 back into 9 for the bytes to match.
TEST_F(RecorderGroupTest, HandWorkedFileLoadsAndSavesByteForByte) {
  const auto file = Write("Fjord.GRP", OneMemberFixture(true));
  auto group = TLoggerGroup::LoadFromFile(file, {});
  EXPECT_EQ(group->Description(), "AB");
  EXPECT_EQ(group->Created(), 0.5);
  EXPECT_EQ(group->Creator(), atVelmora);
  EXPECT_EQ(group->Version(), 1);
  EXPECT_EQ(group->FG_RFinterval, 1);
  ASSERT_EQ(group->LoggerCount(), 1);
  const rLogger& m = group->GetLogger(0);
  EXPECT_EQ(m.Alias(), "X1");
  EXPECT_EQ(m.FSequence, 3);
  EXPECT_EQ(m.FSerial, 521);
  EXPECT_EQ(m.FType, TLoggerType(7));
  EXPECT_EQ(m.FGroup, group.get());
  EXPECT_EQ(group->GetName(), "Fjord");
  EXPECT_EQ(group->GetDirectory(), GroupsFolder() / "Fjord");
  // The name is the sequence, then the recorder letter and serial. A member's files carry that
  // name plus an extension, in a folder called after the group file without its .GRP.
  EXPECT_EQ(m.RecorderString(), "3" + TCurrentLogger::GetRecorderLetterAndSerial(TLoggerType(7), 521));
  EXPECT_EQ(m.MemberFile(".DAT"), GroupsFolder() / "Fjord" / (m.RecorderString() + ".DAT"));

  group->Save();
  EXPECT_EQ(ReadBytes(file), OneMemberFixture(true));
}

TEST_F(RecorderGroupTest, FileWithoutTrailerIsRewrittenAsVersionOne) {
  const auto file = Write("Old.GRP", OneMemberFixture(false));
  // No .MDD decides, so the stored number 9 stays as it is: model 9.
  auto group = TLoggerGroup::LoadFromFile(file, {});
  EXPECT_EQ(group->Version(), 0);
  EXPECT_EQ(group->GetLogger(0).FType, TLoggerType(9));
  // Save() isn't called in this test, so the trailer found here was written by the load itself.
  const auto bytes = ReadBytes(file);
  ASSERT_GE(bytes.size(), 3u);
  EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 3, bytes.end()), (std::vector<uint8_t>{0x55, 0x01, 0x00}));
  // Model 9 is stored as 11 now that the file has the current numbering.
  EXPECT_EQ(bytes[29 + 80], 11);
}

TEST_F(RecorderGroupTest, OldFileMembersAreDecidedByTheirSettingsDumps) {
  // Three members stored as 9: one with a dump under model 9, one under model 7 (9 mapped), one with none.
  auto bytes = OneMemberFixture(false);
  // The first member starts at byte 29: 4 bytes of description length, 2 of description and 23 of
  // other header fields. The copies differ from it only in the sequence byte, which gives each
  // member its own file name.
  std::vector<uint8_t> second(bytes.begin() + 29, bytes.begin() + 29 + 128), third = second;
  second[77] = 4;
  third[77] = 5;
  bytes.insert(bytes.end(), second.begin(), second.end());
  bytes.insert(bytes.end(), third.begin(), third.end());
  const auto file = Write("Mixed.GRP", bytes);
  const auto folder = GroupsFolder() / "Mixed";
  std::filesystem::create_directories(folder);
  rLogger probe;
  // This group is constructed directly rather than loaded, and only lends the probe its folder.
  // Going through LoadFromFile here would already rewrite the file and settle the models before
  // the dumps exist.
  TLoggerGroup owner(file, {});
  probe.FGroup = &owner;
  probe.FSerial = 521;
  // MemberFile builds the name from the current sequence, serial and model, so these must be set
  // before each dump is created. Sequence 3 gets its dump under model 9, sequence 4 under model 7.
  probe.FSequence = 3, probe.FType = TLoggerType(9);
  std::ofstream(probe.MemberFile(".MDD")) << "x";
  probe.FSequence = 4, probe.FType = TLoggerType(7);
  std::ofstream(probe.MemberFile(".MDD")) << "x";

  auto group = TLoggerGroup::LoadFromFile(file, {});
  ASSERT_EQ(group->LoggerCount(), 3);
  EXPECT_EQ(group->GetLogger(0).FType, TLoggerType(9));
  EXPECT_EQ(group->GetLogger(1).FType, TLoggerType(7));
  // With no dump to decide, the stored number is taken unchanged, as for the second member it
  // would have been without its model 7 dump.
  EXPECT_EQ(group->GetLogger(2).FType, TLoggerType(9));
}

TEST_F(RecorderGroupTest, ModelNumbersSkipThreeEightThirteenAndTwentyOne) {
  auto group = TLoggerGroup::Create("Types", "", {}, atVelmora);
  // Each pair is a model and its stored number, picked next to the gaps. Passing a skipped number
  // adds one to the shift: 2 stays 2, 3 becomes 4, 7 becomes 9, 11 becomes 14 and 18 becomes 22.
  // The last model, 44, is therefore stored as 48.
  const std::vector<std::pair<int, int>> cases = {{0, 0},   {2, 2},   {3, 4},   {6, 7},   {7, 9},
                                                  {10, 12}, {11, 14}, {17, 20}, {18, 22}, {44, 48}};
  for (const auto& [ordinal, stored] : cases) group->AddLogger("a", "", 0, 1, 1, TLoggerType(ordinal));
  group->Save();
  const auto bytes = ReadBytes(group->GetPath());
  // An empty description leaves the 4 length bytes and the 23 fixed header bytes, so the members
  // start at 27 here instead of 29.
  const std::size_t first = 4 + 0 + 23;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(bytes[first + 128 * i + 80], cases[i].second) << "model " << cases[i].first;
    EXPECT_EQ(bytes[first + 128 * i + 84], i) << "position";
  }
  auto back = TLoggerGroup::LoadFromFile(group->GetPath(), {});
  for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(back->GetLogger(int(i)).FType, TLoggerType(cases[i].first));
}

TEST_F(RecorderGroupTest, CapacityGrowsByDoubling) {
  auto group = TLoggerGroup::Create("Big", "", {}, atVelmora);
  EXPECT_EQ(group->Capacity(), 256);
  // The sequence runs through all 256 values of a byte with serial 7. The next member starts again
  // at sequence 0 but with serial 8, so no two members share sequence, serial and model.
  for (int i = 0; i < 256; ++i) group->AddLogger("m", "", 0, uint8_t(i), 7, TLoggerType(0));
  EXPECT_EQ(group->Capacity(), 256);
  group->AddLogger("m", "", 0, 0, 8, TLoggerType(0));
  EXPECT_EQ(group->Capacity(), 512);

  auto bytes = OneMemberFixture(true);
  bytes.resize(bytes.size() - 3);
  const std::vector<uint8_t> member(bytes.begin() + 29, bytes.end());
  // The copies are identical down to sequence and serial, and all 300 are still expected after
  // loading: the loader doesn't merge duplicates.
  for (int i = 1; i < 300; ++i) bytes.insert(bytes.end(), member.begin(), member.end());
  bytes.insert(bytes.end(), {0x55, 0x01, 0x00});
  auto loaded = TLoggerGroup::LoadFromFile(Write("Three.GRP", bytes), {});
  EXPECT_EQ(loaded->LoggerCount(), 300);
  // A loaded group has room for exactly the members in its file, unlike a created one with its
  // 256. The next AddLogger therefore has to grow at once, from 300 to 600.
  EXPECT_EQ(loaded->Capacity(), 300);
  EXPECT_EQ(loaded->GetLogger(299).FIndex, 299);
  loaded->AddLogger("n", "", 0, 0, 1, TLoggerType(0));
  EXPECT_EQ(loaded->Capacity(), 600);
}

TEST_F(RecorderGroupTest, TextsAreCutAndPrefixesDropped) {
  auto group = TLoggerGroup::Create("Texts", "", {}, atVelmora);
  // Each text is one that exceeds its field: 25 characters are cut to 20 and 60 to 50, the most a
  // member record can hold.
  rLogger& m = *group->AddLogger(std::string(25, 'a'), std::string(60, 'd'), 0, 1, 2, TLoggerType(3));
  EXPECT_EQ(m.Alias(), std::string(20, 'a'));
  EXPECT_EQ(m.Description(), std::string(50, 'd'));
  m.SetDescription("Description: near the buoy");
  EXPECT_EQ(m.Description(), "near the buoy");
  group->SetDescription("Description: Spring survey");
  EXPECT_EQ(group->Description(), "Spring survey");
  group->SetDescription("Autumn");
  EXPECT_EQ(group->Description(), "Autumn");
  // Outside ASCII the file keeps Windows-1252.
  m.SetAlias("Dulsé");
  // FAlias holds the stored form, in which the accented letter is the single byte E9. Alias()
  // converts it back to the text passed to SetAlias.
  EXPECT_EQ(m.FAlias, "Duls\xE9");
  EXPECT_EQ(m.Alias(), "Dulsé");
}

TEST_F(RecorderGroupTest, EventsReachListenersInOrder) {
  // The test shares ownership of the listener, so the recorded events can still be read once the
  // group is closed.
  auto listener = std::make_shared<RecordingListener>();
  TLoggerGroup& group = TLoggerGroup::CreateActive("Events", "", {listener}, atVelmora);
  EXPECT_EQ(ActiveGroup(), &group);
  group.AddLogger("a", "", 0, 1, 2, TLoggerType(3));
  group.GetLogger(0).SetAlias("b");
  group.SetDescription("d");
  CloseActiveGroup();
  EXPECT_EQ(ActiveGroup(), nullptr);
  // Adding a member gives one LF_Added event and no separate ones for its alias or description,
  // hence five events for five actions.
  ASSERT_EQ(listener->events.size(), 5u);
  EXPECT_TRUE(listener->events[0].group && listener->events[0].field == GF_Create);
  EXPECT_TRUE(!listener->events[1].group && listener->events[1].field == LF_Added);
  EXPECT_TRUE(!listener->events[2].group && listener->events[2].field == LF_Alias);
  EXPECT_TRUE(listener->events[3].group && listener->events[3].field == GF_Description);
  EXPECT_TRUE(listener->events[4].group && listener->events[4].field == GF_Close);
}

// Each failing lookup changes just one of the three keys, so a match that ignored any of them
// would show up.
TEST_F(RecorderGroupTest, ContainsMatchesSequenceSerialAndModel) {
  auto group = TLoggerGroup::Create("Find", "", {}, atVelmora);
  group->AddLogger("a", "", 0, 5, 100, TLoggerType(3));
  EXPECT_NE(group->Contains(5, 100, TLoggerType(3)), nullptr);
  EXPECT_EQ(group->Contains(5, 101, TLoggerType(3)), nullptr);
  EXPECT_EQ(group->Contains(5, 100, TLoggerType(4)), nullptr);
  EXPECT_EQ(group->Contains(6, 100, TLoggerType(3)), nullptr);
}

// A missing file isn't an error, unlike a damaged one: the result is a group without members, and
// nothing is written until something saves it.
TEST_F(RecorderGroupTest, MissingFileGivesAnEmptyGroupAndCreatesNothing) {
  const auto file = GroupsFolder() / "Nowhere.GRP";
  auto group = TLoggerGroup::LoadFromFile(file, {});
  EXPECT_EQ(group->LoggerCount(), 0);
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(RecorderGroupTest, GroupNamesStayInTheGroupsFolder) {
  for (std::string_view bad : {"", ".", "..", "../x", "a/b", "a\\b", "c:d", "a*", "a?", "a\"b", "<a>", "a|b", "a\nb"}) {
    EXPECT_FALSE(IsValidGroupName(bad)) << bad;
    EXPECT_THROW(GroupFilePath(bad), std::invalid_argument) << bad;
  }
  // Dots are refused only when they make up the whole name as "." or "..", so "...x" is an
  // ordinary name.
  for (std::string_view good : {"Fjord 2026", "a.b", "Dulsé", "...x"}) {
    EXPECT_TRUE(IsValidGroupName(good)) << good;
    EXPECT_EQ(GroupFilePath(good).parent_path(), GroupsFolder());
  }
  // A sequence beyond the member's byte is no member's sequence.
  EXPECT_EQ(GroupSequence(255 + 1), std::nullopt);
  // Cut to a byte, 261 would become 5 and point at another member's sequence. The empty result
  // prevents that.
  EXPECT_EQ(GroupSequence(261), std::nullopt);
  EXPECT_EQ(GroupSequence(255), 255);
}

// Each bad file gives the one error text and leaves the file as it was.
TEST_F(RecorderGroupTest, BadFilesAreRefused) {
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> spoil;
  };
  // Offsets refer to the 160-byte fixture: creation time at 6 to 13, creator at 14, radio switch
  // at 15, radio start at 16 to 23, minutes switch at 24, first member at 29. The times are
  // spoiled through their high bytes: 7F F0 makes infinity, 7F F8 makes NaN, and BF sets the sign,
  // turning 0.5 into -0.5.
  const std::vector<Case> cases = {
      {"description longer than the file", [](auto& f) { f[0] = 0xFF, f[1] = 0x7F; }},
      {"truncated header", [](auto& f) { f.resize(20); }},
      {"creator byte out of range", [](auto& f) { f[14] = 11; }},
      {"stray bytes after the members", [](auto& f) { f.insert(f.end() - 3, 7, 0); }},
      {"wrong trailer marker", [](auto& f) { f[f.size() - 3] = 0x54; }},
      {"model number above 48", [](auto& f) { f[29 + 80] = 49; }},
      {"model byte of 128 or more", [](auto& f) { f[29 + 80] = 0x80; }},
      {"alias length above 20", [](auto& f) { f[29 + 4] = 21; }},
      {"description length above 50", [](auto& f) { f[29 + 25] = 51; }},
      // What the program never writes: no group file, however the rest reads.
      {"negative description length", [](auto& f) { f[0] = f[1] = f[2] = f[3] = 0xFF; }},
      {"creation time that is no date", [](auto& f) { f[12] = 0xF0, f[13] = 0x7F; }},
      {"creation time before 1899", [](auto& f) { f[13] = 0xBF; }},
      {"radio group switch that is no Boolean", [](auto& f) { f[15] = 2; }},
      {"radio start time that is no date", [](auto& f) { f[22] = 0xF8, f[23] = 0x7F; }},
      {"minutes interval switch that is no Boolean", [](auto& f) { f[24] = 7; }},
  };
  for (const Case& c : cases) {
    auto bytes = OneMemberFixture(true);
    c.spoil(bytes);
    const auto file = Write("Bad.GRP", bytes);
    try {
      TLoggerGroup::LoadFromFile(file, {});
      ADD_FAILURE() << c.what << ": loaded";
    } catch (const GroupFileError& e) {
      EXPECT_STREQ(e.what(), "Invalid or corrupt data file!") << c.what;
    }
    // Loading can rewrite a file, as it does for one without a trailer, so this checks that a
    // refused file is left alone.
    EXPECT_EQ(ReadBytes(file), bytes) << c.what;
  }
  // Two bytes can't even hold the description length. A failed open must also leave no active
  // group behind.
  EXPECT_THROW(TLoggerGroup::OpenFromFile(Write("Bad.GRP", {1, 2}), {}), GroupFileError);
  EXPECT_EQ(ActiveGroup(), nullptr);
}

// Random and mutated files (fixed seed): each one loads or gives the error text, nothing else.
TEST_F(RecorderGroupTest, FuzzedFilesLoadOrGiveTheErrorText) {
  // The C++ standard fixes the output of mt19937 for a given seed, so a failing round can be
  // repeated.
  std::mt19937 random(20261214);
  const auto seed = OneMemberFixture(true);
  int loaded = 0, refused = 0;
  for (int round = 0; round < 1500; ++round) {
    std::vector<uint8_t> bytes;
    // One round in four is pure noise of 0 to 599 bytes. The others make 1 to 6 small edits to a
    // good file, which get past the first checks far more often.
    if (round % 4 == 0) {
      bytes.resize(random() % 600);
      for (auto& b : bytes) b = uint8_t(random());
    } else {
      bytes = seed;
      const int edits = 1 + int(random() % 6);
      for (int e = 0; e < edits; ++e) {
        const std::size_t at = random() % bytes.size();
        switch (random() % 4) {
          case 0: bytes[at] = uint8_t(random()); break;
          case 1: bytes.erase(bytes.begin() + std::ptrdiff_t(at)); break;
          case 2: bytes.insert(bytes.begin() + std::ptrdiff_t(at), uint8_t(random())); break;
          case 3: bytes[at] ^= uint8_t(1u << (random() % 8)); break;
        }
        // The next edit takes a remainder by the size, which must not be zero.
        if (bytes.empty()) bytes.push_back(0);
      }
    }
    const auto file = Write("Fuzz.GRP", bytes);
    try {
      auto group = TLoggerGroup::LoadFromFile(file, {});
      for (int i = 0; i < group->LoggerCount(); ++i) {
        // Models run from 0 to 44, so a loaded member outside that range means a stored number
        // slipped through the mapping.
        EXPECT_LT(int(group->GetLogger(i).FType), 45);
        EXPECT_EQ(group->GetLogger(i).FIndex, i);
      }
      ++loaded;
    } catch (const GroupFileError&) {
      // Only the group file error counts as a refusal. Any other exception leaves the loop and
      // fails the test.
      ++refused;
    }
  }
  // Both counters must move, or the run would have tested only one of the two outcomes.
  EXPECT_GT(loaded, 0);
  EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace velmora
