// The listeners and group utilities: recorder INI membership, the member's files after a
// start, a retrieval and a conversion, and the group step of a start.
#include <gtest/gtest.h>

#include <fstream>

#include "core/current_logger.h"
#include "core/global_variables.h"
#include "core/message_box.h"
#include "platform/ini_file.h"
#include "shell/group_listeners.h"
#include "shell/group_members.h"
#include "shell/group_report_lines.h"
#include "shell/group_steps.h"
#include "shell/recorder_group.h"
#include "shell/temp_dir.h"

namespace velmora {
namespace {

using test::TempDir;

// A file that cannot be opened reads as empty text, so a missing copy shows up as a failed
// comparison and not as an exception.
std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Stands in for the user at the group questions: it answers from its fields and records what was
// asked, so a test can also prove that nothing was asked.
class ScriptedQuestions : public GroupQuestions {
 public:
  bool CreateNewGroup() override {
    ++creates;
    // An empty createName plays the user who declines. Otherwise the new group becomes the active
    // one before the call returns, as the caller expects after a true.
    if (!createName.empty())
      TLoggerGroup::CreateActive(createName, "", {FileGroupListener(), IniGroupListener()}, atVelmora);
    return !createName.empty();
  }
  std::optional<Member> AskMember(const std::string& initialAlias) override {
    asked.push_back(initialAlias);
    return answer;
  }
  std::string createName;
  int creates = 0;
  // Resetting this plays a cancelled dialog. The description holds a character outside ASCII,
  // which must come back unchanged from the recorder INI.
  std::optional<Member> answer = Member{"Buoy 3", "north¬side"};
  std::vector<std::string> asked;
};

// The group code works on process-wide state: the program folder, the type folder, the message box
// service, the questions and the active group. SetUp points each at this test's own objects, and
// TearDown undoes that so the next test starts without a group.
class GroupMembersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetGroupsProgramDir(dir.path());
    std::filesystem::create_directories(dir / "type");
    savedTypeDir = gTypeDir;
    gTypeDir = (dir / "type").string();
    boxes = std::make_shared<HeadlessMessageBox>(true);
    SetMessageBoxService(boxes);
    SetGroupQuestions(&questions);
  }
  void TearDown() override {
    // The questions object is a member of the fixture, so the global pointer to it must be cleared
    // before the fixture goes.
    SetGroupQuestions(nullptr);
    SetActiveGroup(nullptr);
    SetGroupsProgramDir({});
    gTypeDir = savedTypeDir;
    SetMessageBoxService(std::make_shared<HeadlessMessageBox>());
  }
  TLoggerGroup& OpenGroup(const std::string& name) {
    // With both listeners a change to the group reaches its file and the recorder INI, which the
    // tests then read back.
    return TLoggerGroup::CreateActive(name, "", {FileGroupListener(), IniGroupListener()}, atVelmora);
  }
  std::filesystem::path RecorderIni(TLoggerType type, uint16_t serial) {
    return TCurrentLogger::RecIniFileName(type, serial);
  }

  TempDir dir;
  std::string savedTypeDir;
  std::shared_ptr<HeadlessMessageBox> boxes;
  ScriptedQuestions questions;
};

TEST_F(GroupMembersTest, AddedSequenceIsRecordedInTheRecorderIniAndTheFile) {
  TLoggerGroup& group = OpenGroup("Fjord");
  EXPECT_TRUE(std::filesystem::exists(group.GetPath()));  // written on creation
  rLogger* member = AddSequenceToGroup(0, 12, 521, TLoggerType(7));
  ASSERT_NE(member, nullptr);
  ASSERT_EQ(questions.asked.size(), 1u);
  // The proposed alias is the sequence number followed by the recorder's letter and serial number.
  EXPECT_EQ(questions.asked[0], "12" + TCurrentLogger::GetRecorderLetterAndSerial(TLoggerType(7), 521));
  // Asked once: the second call finds the member.
  EXPECT_EQ(AddSequenceToGroup(0, 12, 521, TLoggerType(7)), member);
  EXPECT_EQ(questions.asked.size(), 1u);

  const platform::IniFile ini(RecorderIni(TLoggerType(7), 521));
  EXPECT_EQ(ini.ReadString("Sequence12", "Group", ""), "Fjord");
  EXPECT_EQ(ini.ReadString("Sequence12", "Alias", ""), "Buoy 3");
  EXPECT_EQ(ini.ReadString("Sequence12", "Description", ""), "north¬side");
  // Loaded afresh from disk without listeners, so this checks what was stored and not the group in
  // memory.
  auto back = TLoggerGroup::LoadFromFile(group.GetPath(), {});
  ASSERT_EQ(back->LoggerCount(), 1);
  EXPECT_EQ(back->GetLogger(0).Alias(), "Buoy 3");
}

TEST_F(GroupMembersTest, NoOpenGroupOrCancelAddsNothing) {
  // Without an open group the call gives up before it asks for an alias.
  EXPECT_EQ(AddSequenceToGroup(0, 1, 2, TLoggerType(3)), nullptr);
  EXPECT_TRUE(questions.asked.empty());
  OpenGroup("G");
  questions.answer.reset();
  // Now a group is open and the question is asked, but the cancelled answer must leave the group
  // without a member.
  EXPECT_EQ(AddSequenceToGroup(0, 1, 2, TLoggerType(3)), nullptr);
  EXPECT_EQ(ActiveGroup()->LoggerCount(), 0);
}

TEST_F(GroupMembersTest, RetrievalCopiesTheDabIntoAGroupNamedInTheIni) {
  // The member's group is not the open one: it is loaded for the call and written back.
  {
    TLoggerGroup& group = OpenGroup("Survey");
    AddSequenceToGroup(0, 4, 77, TLoggerType(5));
    (void)group;
  }
  SetActiveGroup(nullptr);
  // With another group open, the retrieval has to follow the group name in the recorder INI and
  // not simply take the active group.
  OpenGroup("Other");
  const auto data = dir / "data" / "4X0077.DAT";
  std::filesystem::create_directories(data.parent_path());
  std::ofstream(dir / "data" / "4X0077.DAB") << "binary data";

  // The call is given the path of the .DAT, though just the .DAB exists. The binary file is found
  // beside it under the same base name.
  GroupAfterRetrieval(TLoggerType(5), 77, 4, data);
  // The copy takes its name from sequence, type and serial number, not from the source file
  // 4X0077.
  const auto file = GroupsFolder() / "Survey" / (RecorderFileBaseName(4, TLoggerType(5), 77) + ".DAB");
  EXPECT_EQ(ReadText(file), "binary data");
  auto back = TLoggerGroup::LoadFromFile(GroupsFolder() / "Survey.GRP", {});
  EXPECT_GT(back->GetLogger(0).FRetrieved, 0);
  EXPECT_EQ(back->GetLogger(0).DabString(), "OK");
  // The retrieval brings the binary data alone; the member's .DAT is handed over by
  // GroupAfterConversion.
  EXPECT_EQ(back->GetLogger(0).DatString(), "N/A");
}

TEST_F(GroupMembersTest, SequenceSectionWithoutGroupUsesTheOpenGroup) {
  TLoggerGroup& group = OpenGroup("Open");
  group.AddLogger("a", "", 0, 9, 5, TLoggerType(3));
  // A recorder INI that names no group for the sequence.
  platform::UpdateIniFile(RecorderIni(TLoggerType(3), 5),
                          [](platform::IniFile& ini) { ini.DeleteKey("Sequence9", "Group"); });
  const std::string mdd = (dir / "9X").string();
  std::ofstream(mdd + ".MDD") << "settings";
  // The settings dump is passed as a base name without its extension; the .MDD written above is
  // found from it.
  GroupAfterStart(TLoggerType(3), 5, 9, mdd);
  EXPECT_GT(group.GetLogger(0).FStarted, 0);
  EXPECT_EQ(group.GetLogger(0).MddString(), "OK");
}

TEST_F(GroupMembersTest, GroupNamesFromTheIniCannotLeaveTheGroupsFolder) {
  // The names cover a step to the parent folder, an absolute path, a backslash as separator and
  // the bare parent folder.
  for (const char* name : {"../escape", "/tmp/abs", "a\\b", ".."}) {
    platform::UpdateIniFile(RecorderIni(TLoggerType(3), 6),
                            [&](platform::IniFile& ini) { ini.WriteString("Sequence1", "Group", name); });
    bool called = false;
    // The callback must not run either: a false result after it had changed some member would come
    // too late.
    EXPECT_FALSE(ApplyToGroupMember(1, 6, TLoggerType(3), [&](rLogger&) { called = true; })) << name;
    EXPECT_FALSE(called);
  }
  // Both places are checked because "../escape" would land in one or the other, depending on how
  // deep the groups folder lies.
  EXPECT_FALSE(std::filesystem::exists(dir / "escape.GRP"));
  EXPECT_FALSE(std::filesystem::exists(dir.path().parent_path() / "escape.GRP"));
}

TEST_F(GroupMembersTest, MissingNamedGroupCreatesNothing) {
  platform::UpdateIniFile(RecorderIni(TLoggerType(3), 6),
                          [](platform::IniFile& ini) { ini.WriteString("Sequence1", "Group", "Gone"); });
  // A name that passes as a group name but has no file gives false, and looking it up must not
  // create the file.
  EXPECT_FALSE(ApplyToGroupMember(1, 6, TLoggerType(3), [](rLogger&) {}));
  EXPECT_FALSE(std::filesystem::exists(GroupsFolder() / "Gone.GRP"));
}

// A group keeps sequence numbers in a byte. Sequence 261 is not the member of sequence 5:
// its start joins no member and asks nothing, and its start, retrieval and conversion leave
// the files of sequence 5 in the group as they were, each telling the user why.
TEST_F(GroupMembersTest, ASequenceAbove255LeavesTheMemberOfItsLowByteAlone) {
  TLoggerGroup& group = OpenGroup("Wide");
  const TLoggerType type = TLoggerType(3);
  // 261 - 256 = 5, so a sequence number cut to its low byte would hit exactly this member.
  const pLogger five = group.AddLogger("five", "", 0, 5, 44, type);
  std::filesystem::create_directories(group.GetDirectory());
  for (const char* extension : {".MDD", ".DAB", ".DAT"}) std::ofstream(five->MemberFile(extension)) << "sequence 5";
  const std::string range =
      "Group: Range check error: sequence 261 is above 255, the highest sequence number a group keeps";

  TCurrentLogger recorder(RArrayOfLoggerType{type});
  recorder.SetTypeNr(type);
  recorder.SetSerialNumber(44);
  std::string refusal;
  // The step takes the sequence the recorder is at and works on the next one, here 260 + 1 = 261.
  // It still returns true, because this model may start without a group.
  ASSERT_TRUE(GroupStartStep(recorder, 260, refusal));
  EXPECT_TRUE(questions.asked.empty());
  EXPECT_EQ(group.LoggerCount(), 1);

  const std::filesystem::path data = dir / "261X";
  // Source files with different text exist for all three steps, so a wrong copy would change the
  // member's files and be noticed.
  for (const char* extension : {".MDD", ".DAB", ".DAT"}) std::ofstream(data.string() + extension) << "sequence 261";
  GroupAfterStart(type, 44, 261, data.string());
  GroupAfterRetrieval(type, 44, 261, data);
  // The order of arguments differs from the two calls above: sequence, serial number, then type.
  GroupAfterConversion(261, 44, int(type), data.string() + ".DAT");
  std::string report;
  GroupReportLines(type, 44, 261, report);

  for (const char* extension : {".MDD", ".DAB", ".DAT"})
    EXPECT_EQ(ReadText(group.GetLogger(0).MemberFile(extension)), "sequence 5") << extension;
  EXPECT_EQ(group.GetLogger(0).FStarted, 0);
  EXPECT_EQ(group.GetLogger(0).FRetrieved, 0);
  EXPECT_TRUE(report.empty()) << report;
  const auto& said = boxes->Presented();
  // The start step and the report lines show no box of their own, so the three boxes belong to the
  // three hand-overs of files.
  ASSERT_EQ(said.size(), 3u) << "start, retrieval and conversion";
  for (const auto& box : said) EXPECT_EQ(box.caption + ": " + box.text, range);
  // Nor are the files of sequence 261 put beside them.
  const std::filesystem::directory_iterator files(group.GetDirectory());
  // The three files of sequence 5 are the whole content of the group's own folder; the .GRP file
  // lies one level up, in the groups folder.
  EXPECT_EQ(std::distance(begin(files), end(files)), 3);
}

// A radio recorder must start in a group, and no group keeps its sequence 256: refused with
// the reason, without a new group asked for.
TEST_F(GroupMembersTest, ARadioSequenceAbove255IsRefused) {
  RArrayOfLoggerType all;
  for (int i = 0; i < int(kLoggerTypeCount); ++i) all.push_back(TLoggerType(i));
  TCurrentLogger radio(all);
  radio.SetTypeNr(QBXWiskRFNr);
  radio.SetSerialNumber(8);
  // The user would agree to a new group if asked, so the count of zero below shows that the range
  // is checked before the question.
  questions.createName = "Radio";
  std::string refusal;
  // 255 + 1 = 256 is the first sequence that no longer fits in a byte, so this is the lowest one
  // refused.
  EXPECT_FALSE(GroupStartStep(radio, 255, refusal));
  EXPECT_EQ(refusal, "Range check error: sequence 256 is above 255, the highest sequence number a group keeps");
  EXPECT_EQ(questions.creates, 0);
  EXPECT_EQ(ActiveGroup(), nullptr);
}

TEST_F(GroupMembersTest, RadioRecorderMustBeStartedInAGroup) {
  RArrayOfLoggerType all;
  for (int i = 0; i < int(kLoggerTypeCount); ++i) all.push_back(TLoggerType(i));
  TCurrentLogger radio(all);
  radio.SetTypeNr(QBXWiskRFNr);
  radio.SetSerialNumber(8);
  std::string refusal;
  // No group and none created: refused with the model's name.
  EXPECT_FALSE(GroupStartStep(radio, 1, refusal));
  EXPECT_EQ(questions.creates, 1);
  // The question was put once and declined; the refusal text is what tells the user why the start
  // stops.
  EXPECT_EQ(refusal, radio.LoggerTypeName() + " must be started in a group");
  // A group created when asked takes the recorder.
  questions.createName = "Radio";
  refusal.clear();
  EXPECT_TRUE(GroupStartStep(radio, 1, refusal));
  ASSERT_NE(ActiveGroup(), nullptr);
  EXPECT_EQ(ActiveGroup()->GetName(), "Radio");
  // The recorder is at sequence 1, so the member is entered for the coming one, 2.
  EXPECT_EQ(ActiveGroup()->GetLogger(0).FSequence, 2);
  // Other models start without a group.
  TCurrentLogger plain(all);
  plain.SetTypeNr(TLoggerType(3));
  // The group made above has to be closed, or this start would have one to join and prove nothing
  // about starting without.
  SetActiveGroup(nullptr);
  EXPECT_TRUE(GroupStartStep(plain, 1, refusal));
}

TEST_F(GroupMembersTest, ConversionAsksBeforeReplacingTheMembersDat) {
  TLoggerGroup& group = OpenGroup("Dat");
  // The reference is used to the end of the test, which holds because no further member is added.
  rLogger& member = *group.AddLogger("a", "", 0, 3, 9, TLoggerType(3));
  const auto datFile = dir / "3X.DAT";
  std::ofstream(datFile) << "first";
  GroupAfterConversion(3, 9, 3, datFile.string());
  // The member had no .DAT yet, so the first conversion is copied without a question.
  EXPECT_EQ(ReadText(member.MemberFile(".DAT")), "first");
  EXPECT_TRUE(boxes->Presented().empty());

  std::ofstream(datFile) << "second";
  // The scripted button answers the next question, so it has to be set before the call that asks
  // it.
  boxes->Script({IDNO});
  GroupAfterConversion(3, 9, 3, datFile.string());
  ASSERT_EQ(boxes->Presented().size(), 1u);
  EXPECT_EQ(boxes->Presented()[0].caption, "Override previous DAT file?");
  EXPECT_EQ(boxes->Presented()[0].text, "Use this conversion as this measurement DAT file");
  // After No the member keeps the earlier conversion, although the source file already holds the
  // new text.
  EXPECT_EQ(ReadText(member.MemberFile(".DAT")), "first");

  boxes->Script({IDYES});
  GroupAfterConversion(3, 9, 3, datFile.string());
  EXPECT_EQ(ReadText(member.MemberFile(".DAT")), "second");
}

TEST_F(GroupMembersTest, ReportsNameTheGroupAndMemberOfTheSequence) {
  TLoggerGroup& group = OpenGroup("Radio");
  group.AddLogger("first", "", 0, 1, 10, QBXWiskRFNr);
  // Same recorder, later sequence: the report has to tell the two members apart by sequence, and
  // numbers them from 1, so this one is member 2.
  rLogger& m = *group.AddLogger("Seal 2", "", 0, 2, 10, QBXWiskRFNr);
  m.F_RFinterval = 15;
  m.F_Mshift = 3;
  m.F_Sshift = 40;
  std::string text;
  GroupReportLines(QBXWiskRFNr, 10, 2, text);
  EXPECT_EQ(text,
            "\n\tIn Group : Radio\n\t   Member: 2\tAlias: Seal 2\n\tRF interval (min): 15\n"
            "\tMinutes int. ON: False\n\tSeconds shift: 40\n");
  // The minutes shift of 3 was set on the member from the start, but its line appears once the
  // group's flag is on. The seconds shift is listed either way.
  group.FG_MscrON = true;
  text.clear();
  GroupReportLines(QBXWiskRFNr, 10, 2, text);
  EXPECT_TRUE(text.ends_with("\tMinutes int. ON: True\n\tMinutes shift: 3\n\tSeconds shift: 40\n")) << text;
  text.clear();
  GroupReportLines(QBXWiskRFNr, 10, 9, text);
  EXPECT_EQ(text, "") << "a sequence in no group";
}

}  // namespace
}  // namespace velmora
