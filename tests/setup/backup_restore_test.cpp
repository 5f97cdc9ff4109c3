// Writing a register backup back into the simulated recorder.
#include "core/checksum.h"
#include "setup/backup_restore.h"
#include "setup/start_fixture.h"

namespace velmora::test {
namespace {

// Runs RestoreRecorderBackup against the simulated recorder, with a host that collects the
// progress lines and answers the sequence-number dialog. The host's callbacks capture the fixture,
// so a host must not outlive its test.
class BackupRestoreTest : public StartTest {
 protected:
  RestoreHost Host() {
    RestoreHost h;
    h.addLine = [this](std::string s) { lines.push_back(std::move(s)); };
    // Calling back() on an empty vector is undefined, so a replacement without an earlier line
    // first adds one.
    h.replaceLastLine = [this](std::string s) {
      if (lines.empty()) lines.emplace_back();
      lines.back() = std::move(s);
    };
    // The values are copied to offered before they are edited, so a test can check what the dialog
    // was given apart from what it answered. The edits are made even when the dialog is then
    // declined.
    h.editSequenceNumber = [this](SequenceNumberValues& v) {
      offered = v;
      v.sequenceNumber = 1;
      v.batteryPercent = 50;
      return acceptDialog;
    };
    h.now = options.now;
    return h;
  }
  // The recorder's own image as saved earlier, with another sequence number.
  void LoadBackup(uint16_t serial) {
    // Only the copy is changed; setup goes on describing the connected recorder, so a different
    // serial makes the backup a foreign one.
    RecorderSetup b = setup;
    b.serial = serial;
    b.sequence = 300;
    ProgramSession().gSettingsImage = RidFor(b);
  }
  bool Has(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }

  std::vector<std::string> lines;
  SequenceNumberValues offered;
  bool acceptDialog = true;
};

TEST_F(BackupRestoreTest, MatchingBackupIsWrittenWithItsNewSequenceNumberAndChecksum) {
  ConnectTo({.type = QBXVessaNr, .firmware = 20, .pssm = 2});
  LoadBackup(setup.serial);
  auto h = Host();
  ASSERT_TRUE(RestoreRecorderBackup(link, h, ProgramSession())) << ::testing::PrintToString(lines);
  EXPECT_EQ(offered.fromFile, 300);
  EXPECT_EQ(offered.sequenceNumber, 300);
  EXPECT_FALSE(offered.pressureLimitOffered);
  EXPECT_TRUE(Has("Testing ID..\t\tOK"));
  EXPECT_TRUE(Has("Backup data to recorder..\tOK"));

  const auto onRecorder = recorder->Registers();
  EXPECT_EQ(onRecorder, SettingsBytes());
  // Register numbers start at 1 and the vector at 0, hence the subtraction. The new sequence
  // number 1 is stored low byte first, as 1 and 0.
  EXPECT_EQ(onRecorder[43 - 1], 1);
  EXPECT_EQ(onRecorder[44 - 1], 0);
  // Low byte first again: 127 * 256 + 255 = 32767.
  EXPECT_EQ(onRecorder[16 - 1], 255);  // 50 %: 32767.5 truncated per byte
  EXPECT_EQ(onRecorder[17 - 1], 127);
  EXPECT_EQ(onRecorder[45 - 1], 1);
  // The dialog's answers change the image, so the checksum stored in it has to match the edited
  // content.
  EXPECT_EQ(ProgramSession().gSettingsImage.wordAt(gTypeTable[QBXVessaNr].CRCA),
            SettingsImageCrc(ProgramSession().gSettingsImage, QBXVessaNr));
  EXPECT_EQ(recorder->Ram(), std::vector<uint8_t>(recorder->Ram().size(), 0));
  EXPECT_EQ(BoxCaptions().back(), "Backup operation");
}

TEST_F(BackupRestoreTest, AForeignBackupIsToldAndNothingWrittenUnlessConfirmed) {
  ConnectTo({.type = QBXVessaNr, .firmware = 20, .pssm = 2});
  const auto before = recorder->Registers();
  const auto ramBefore = recorder->Ram();
  LoadBackup(999);
  auto h = Host();
  // Counting the boxes first keeps those shown earlier out of the check.
  const std::size_t shown = boxes->Presented().size();
  EXPECT_FALSE(RestoreRecorderBackup(link, h, ProgramSession()));  // the box's default answer is Cancel
  ASSERT_EQ(boxes->Presented().size(), shown + 1);
  EXPECT_EQ(boxes->Presented()[shown].caption, "Recorder ID error");
  EXPECT_EQ(boxes->Presented()[shown].text, "The ID does not match\rContinue restoring backup?");
  EXPECT_TRUE(Has("Testing ID..\t\tFault"));
  EXPECT_EQ(recorder->Registers(), before);
  EXPECT_EQ(recorder->Ram(), ramBefore) << "the RAM was not cleared";
}

TEST_F(BackupRestoreTest, CancelledSequenceDialogEndsBeforeTheRamIsCleared) {
  ConnectTo({.type = QBXVessaNr, .firmware = 20, .pssm = 2});
  const auto ramBefore = recorder->Ram();
  LoadBackup(setup.serial);
  // The callback reads this flag when the dialog is asked for, not when the host is built.
  acceptDialog = false;
  auto h = Host();
  EXPECT_FALSE(RestoreRecorderBackup(link, h, ProgramSession()));
  EXPECT_EQ(recorder->Ram(), ramBefore);
}

TEST_F(BackupRestoreTest, DataEchoErrorWarnsThatTheParametersMayBeCorrupted) {
  ConnectTo({.type = QBXVessaNr, .firmware = 20, .pssm = 2});
  const auto ramBefore = recorder->Ram();
  LoadBackup(setup.serial);
  // The fault is set after connecting, so it can only strike the restore.
  recorder->faults.corruptDataEchoAt = 3;
  auto h = Host();
  EXPECT_FALSE(RestoreRecorderBackup(link, h, ProgramSession()));
  EXPECT_TRUE(Has("Backup data to recorder..\tFault"));
  const auto captions = BoxCaptions();
  EXPECT_NE(std::find(captions.begin(), captions.end(), "Data Echo Error"), captions.end());
  EXPECT_EQ(recorder->Ram(), ramBefore) << "the RAM is cleared only after a good write";
}

TEST(SequenceNumberValuesTest, DialogValuesAndImageEdits) {
  // The 12000 in the image is reported unchanged in fromFile, while the number offered for editing
  // is held to kMaxSequenceNumber. The test puts no pressure limit into the image, yet 500 is
  // offered.
  RegisterImage image(319);
  image.setWordAt(43, 12000);
  SequenceNumberValues v = SequenceNumberDialogValues(image, QBXLogicNr);
  EXPECT_EQ(v.fromFile, 12000);
  EXPECT_EQ(v.sequenceNumber, kMaxSequenceNumber);
  EXPECT_TRUE(v.pressureLimitOffered);
  EXPECT_EQ(v.pressureLimit, 500);
}

}  // namespace
}  // namespace velmora::test
