// The recorder session: a connect writes the session it is given and no other,
// two sessions in one process keep apart, and the window sees the session while
// the worker runs only through the progress interface.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "core/recorder_session.h"
#include "link/connect_fixture.h"

namespace velmora {
namespace {

using test::ConnectTest;

// What a window copies out of the session at each step, and whether the worker has ended.
class WatchingProgress : public test::RecordingProgress {
 public:
  void sessionChanged(const RecorderSession& session) override {
    std::lock_guard lock(mutex_);
    latest_ = session;
    ++updates_;
  }
  void finished(int modalResult) override {
    RecordingProgress::finished(modalResult);
    ended_ = true;
  }
  bool ended() const { return ended_; }
  int updates() const {
    std::lock_guard lock(mutex_);
    return updates_;
  }
  std::optional<RecorderSession> latest() const {
    std::lock_guard lock(mutex_);
    return latest_;
  }

 private:
  mutable std::mutex mutex_;
  std::optional<RecorderSession> latest_;
  int updates_ = 0;
  std::atomic<bool> ended_{false};
};

class RecorderSessionTest : public ConnectTest {
 protected:
  std::string BoxTexts() const {
    std::string all;
    for (const auto& box : boxes->Presented()) all += " [" + box.caption + ": " + box.text + "]";
    return all;
  }
  bool ConnectInto(RecorderSession& session) {
    test::RecordingProgress lines;
    TakeProgramLoggerCopy(session);
    ConnectThread thread(link, session, lines, shell, options);
    const bool ok = thread.Join();
    if (!ok) ADD_FAILURE() << ::testing::PrintToString(lines.lines()) << BoxTexts();
    return ok;
  }
};

// The fields a connection writes: a fresh session holds none of them.
void ExpectNoConnection(const RecorderSession& s, const char* which) {
  EXPECT_TRUE(s.gPcConnectionTime.empty()) << which;
  EXPECT_TRUE(s.gRecorderFileBase.empty()) << which;
  EXPECT_TRUE(s.gSequenceFileBase.empty()) << which;
  EXPECT_TRUE(s.gSequenceNrText.empty()) << which;
  EXPECT_EQ(s.gSequenceNr, 0) << which;
  EXPECT_FALSE(s.gConnFlag36) << which;
  EXPECT_FALSE(s.gConnFlag37) << which;
  EXPECT_FALSE(s.gCompareRidInSnms) << which;
  EXPECT_FALSE(s.gCalReportOk) << which;
  EXPECT_TRUE(s.gMedImage.empty()) << which;
  EXPECT_TRUE(s.gSettingsImage.empty()) << which;
}

bool SameImage(const RegisterImage& a, const RegisterImage& b) {
  return std::ranges::equal(a.registers(), b.registers());
}

TEST_F(RecorderSessionTest, AConnectWritesTheSessionItIsGivenAndNoOther) {
  StartRecorder({.type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 0, .sequence = 5}, QBXVessaNr);
  RecorderSession first, second;
  ASSERT_TRUE(ConnectInto(first));

  EXPECT_FALSE(first.gPcConnectionTime.empty());
  EXPECT_EQ(first.gRecorderFileBase, (Folder(first) / CurrentLogger(first).RecorderName).string());
  EXPECT_EQ(first.gSequenceNr, 5);
  EXPECT_EQ(first.gSequenceNrText, "5");
  EXPECT_TRUE(first.gConnFlag36);
  EXPECT_TRUE(first.gConnFlag37);
  EXPECT_TRUE(first.gCompareRidInSnms);
  EXPECT_EQ(first.gRidImage.at(4) + 256 * first.gRidImage.at(5), 1234);
  EXPECT_EQ(first.gMedImage.at(4) + 256 * first.gMedImage.at(5), 1234);  // the copy taken at connection
  // The reports went where the session's file names say.
  EXPECT_TRUE(std::filesystem::exists(first.gRecorderFileBase + ".RIT"));
  EXPECT_TRUE(std::filesystem::exists(first.gRecorderFileBase + ".RCI"));

  ExpectNoConnection(second, "second session");
  ExpectNoConnection(ProgramSession(), "program session");
}

// Two recorders of different models, each connected into a session of its own: the
// second connection leaves the first session as it was.
TEST_F(RecorderSessionTest, TwoRecordersOfDifferentModelsKeepTwoSessionsApart) {
  RecorderSession vessa, td;
  StartRecorder({.type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 0, .sequence = 5}, QBXVessaNr);
  ASSERT_TRUE(ConnectInto(vessa));
  const RecorderSession vessaAfterItsConnect = vessa;

  StartRecorder({.type = TarvikTDNr, .firmware = 13, .serial = 321, .pssm = 2, .sequence = 9}, TarvikTDNr);
  ASSERT_TRUE(ConnectInto(td));

  // Each session holds its own recorder.
  EXPECT_EQ(vessa.gRidImage.at(4) + 256 * vessa.gRidImage.at(5), 1234);
  EXPECT_EQ(td.gRidImage.at(4) + 256 * td.gRidImage.at(5), 321);
  EXPECT_EQ(vessa.gSequenceNr, 5);
  EXPECT_EQ(td.gSequenceNr, 9);
  EXPECT_TRUE(vessa.gConnFlag37);  // in measurement mode
  EXPECT_FALSE(td.gConnFlag37);    // its data was retrieved
  EXPECT_TRUE(td.gDataRetrieved);
  EXPECT_FALSE(vessa.gDataRetrieved);
  EXPECT_NE(vessa.gRecorderFileBase, td.gRecorderFileBase);
  EXPECT_NE(vessa.gRidImage.registerCount(), 0u);
  EXPECT_NE(td.gRidImage.registerCount(), 0u);

  // The second connection changed nothing in the first session.
  EXPECT_TRUE(SameImage(vessa.gRidImage, vessaAfterItsConnect.gRidImage));
  EXPECT_TRUE(SameImage(vessa.gMedImage, vessaAfterItsConnect.gMedImage));
  EXPECT_TRUE(SameImage(vessa.gSettingsImage, vessaAfterItsConnect.gSettingsImage));
  EXPECT_TRUE(SameImage(vessa.gRamImage, vessaAfterItsConnect.gRamImage));
  EXPECT_EQ(vessa.gPcConnectionTime, vessaAfterItsConnect.gPcConnectionTime);
  EXPECT_EQ(vessa.gSequenceFileBase, vessaAfterItsConnect.gSequenceFileBase);
  EXPECT_EQ(vessa.gConnFlag36, vessaAfterItsConnect.gConnFlag36);
  EXPECT_EQ(vessa.gLastUplNrData, vessaAfterItsConnect.gLastUplNrData);
  EXPECT_EQ(vessa.gType2OldSerial, vessaAfterItsConnect.gType2OldSerial);

  // Neither connection went into the program's own session.
  ExpectNoConnection(ProgramSession(), "program session");

  // And a change to one session is not seen in the other.
  td.gSequenceNrText = "77";
  td.gRidImage[4] = 0;
  EXPECT_EQ(vessa.gSequenceNrText, "5");
  EXPECT_EQ(vessa.gRidImage.at(4) + 256 * vessa.gRidImage.at(5), 1234);
  td.Reset();
  EXPECT_TRUE(vessa.gConnFlag36);
  EXPECT_FALSE(td.gConnFlag36);
}

// The test's own thread plays the window: while the worker runs, it reads only what the
// worker handed over through the progress interface, never the session itself.
TEST_F(RecorderSessionTest, TheWindowReadsTheSessionThroughTheProgressInterfaceWhileTheWorkerRuns) {
  StartRecorder({.type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 0, .sequence = 5}, QBXVessaNr);
  WatchingProgress watcher;
  RecorderSession& session = ProgramSession();
  std::string seenTime;
  int reads = 0;
  {
    ConnectThread thread(link, session, watcher, shell, options);
    while (!watcher.ended()) {
      if (const auto copy = watcher.latest()) {
        seenTime = copy->gPcConnectionTime;
        ++reads;
      }
      std::this_thread::yield();
    }
    ASSERT_TRUE(thread.Join());
  }
  EXPECT_GE(watcher.updates(), 3);  // identity, files, the end
  const auto last = watcher.latest();
  ASSERT_TRUE(last.has_value());
  EXPECT_EQ(last->gPcConnectionTime, session.gPcConnectionTime);
  EXPECT_EQ(last->gRecorderFileBase, session.gRecorderFileBase);
  EXPECT_EQ(last->gSequenceNrText, "5");
  EXPECT_TRUE(SameImage(last->gRidImage, session.gRidImage));
  // The program-wide names are the program session's fields.
  EXPECT_EQ(&ProgramSession().gConnFlag36, &session.gConnFlag36);
  EXPECT_EQ(ProgramSession().gRecorderFileBase, session.gRecorderFileBase);
}

}  // namespace
}  // namespace velmora
