// How a connected recorder is left: the decision table, with a recording link.
#include <gtest/gtest.h>

#include "shell/close_question.h"
#include "shell/put_to_sleep.h"

namespace velmora {
namespace {

// Notes each action as text with its arguments, so comparing one list checks the order, the
// wording and the values together.
struct RecordingSleep : SleepActions {
  std::vector<std::string> calls;
  // Given to every question, so a case that asks twice gets the same answer both times.
  int answer = kIdOk;
  // sequenceOk is the result of both ways to sleep, the plain sequence and the one that also
  // updates the settings.
  bool sequenceOk = true, stillOnLine = false;
  // The flags are not recorded, so these tests say nothing about the buttons or the icon of a box.
  int Ask(std::string_view caption, std::string_view text, unsigned) override {
    calls.push_back("ask " + std::string(caption) + ": " + std::string(text));
    return answer;
  }
  bool RunSleepModeSequence() override {
    calls.push_back("sleep sequence");
    return sequenceOk;
  }
  bool UpdateSettingsAndSleep(uint8_t statusByte) override {
    calls.push_back("settings and sleep " + std::to_string(statusByte));
    return sequenceOk;
  }
  // A query and not an action, so it leaves no trace in `calls`.
  bool RecorderStillOnLine() const override { return stillOnLine; }
  void SetSerialErrorsShown(bool on) override { calls.push_back(on ? "errors on" : "errors off"); }
  void Disconnect() override { calls.push_back("disconnect"); }
  void PowerOffPort() override { calls.push_back("power off"); }
  void PowerOnPort() override { calls.push_back("power on"); }
  // Returns at once: the 1000 ms of the power-off cases are checked without being spent.
  void Wait(uint16_t ms) override { calls.push_back("wait " + std::to_string(ms)); }
  void SetPortPanel(std::string_view text) override { calls.push_back("panel " + std::string(text)); }
};

using Calls = std::vector<std::string>;

TEST(PutRecorderToSleep, DecisionTable) {
  const std::string notRetrieved = "ask No data-retrieval: The data in the recorder has not been retrieved\r";
  // Starts with the colon that follows a caption, so it can be joined to either of the two
  // captions used for the off-line message.
  const std::string offLine = ": The recorder is now off-line!\rIt will go into sleep mode when\r";
  SleepState connected;
  connected.connected = true;
  struct Case {
    const char* name;
    SleepState state;
    int answer;
    bool result;
    Calls calls;
  };
  // Works on a copy of `connected`, so a row names just what differs and no row affects another.
  auto with = [&](auto change) {
    SleepState s = connected;
    change(s);
    return s;
  };
  // Three outcomes are covered: refused, put to sleep, or just released. Pending data raises the
  // question first, and the status byte is then 3; measuring without data gives 2 and no question.
  // A register already at 3, or data with noDataPending set, skips the settings step. Release cuts
  // the port power and waits before telling the user, except with cableReset, where the power
  // stays on and the text speaks of disconnecting. The old type 0 sets the panel before it
  // disconnects, the other sleep path after.
  const Case cases[] = {
      {"off-line",
       SleepState{},
       kIdOk,
       false,
       {"ask Sleep Mode Activation: The recorder is not on-line!\rStart by connecting to the recorder"}},
      {"old type 0 with data pending",
       with([](SleepState& s) { s.type0OldSerial = s.holdsData = true; }),
       kIdOk,
       false,
       {notRetrieved + "Retrieve the data before putting the recorder to sleep"}},
      {"old type 0 without data",
       with([](SleepState& s) { s.type0OldSerial = true; }),
       kIdOk,
       true,
       {"errors on", "sleep sequence", "panel PowOn", "disconnect"}},
      {"data not retrieved, Cancel",
       with([](SleepState& s) { s.holdsData = true; }),
       2,
       false,
       {notRetrieved + "Want to continue anyway?"}},
      {"data not retrieved, continue",
       with([](SleepState& s) { s.holdsData = true; }),
       kIdOk,
       true,
       {notRetrieved + "Want to continue anyway?", "errors on", "settings and sleep 3", "disconnect", "panel PowOn"}},
      {"data retrieved but still pending",
       with([](SleepState& s) { s.holdsData = s.dataRetrieved = true; }),
       kIdOk,
       true,
       {notRetrieved + "Want to continue anyway?", "errors on", "settings and sleep 3", "disconnect", "panel PowOn"}},
      {"sleep state 3 with data is only released",
       with([](SleepState& s) { s.holdsData = true, s.sleepModeRegister = 3; }),
       kIdOk,
       true,
       {notRetrieved + "Want to continue anyway?", "disconnect", "panel PowOFF", "power off", "wait 1000",
        "ask No data-retrieval" + offLine + "it is removed from the communication box", "panel PowOn", "power on",
        "disconnect"}},
      {"measuring without data",
       with([](SleepState& s) { s.measuring = true; }),
       kIdOk,
       true,
       {"errors on", "settings and sleep 2", "disconnect", "panel PowOn"}},
      {"all retrieved, communication box",
       with([](SleepState& s) { s.holdsData = s.noDataPending = s.dataRetrieved = s.measuring = true; }),
       kIdOk,
       true,
       {"disconnect", "panel PowOff", "power off", "wait 1000",
        "ask Sleep Mode Activation" + offLine + "it is removed from the communication box", "panel PowOn", "power on",
        "disconnect"}},
      {"sleeping, cable model keeps the port powered",
       with([](SleepState& s) { s.cableReset = true; }),
       kIdOk,
       true,
       {"disconnect", "ask Sleep Mode Activation" + offLine + "it is disconnected", "panel PowOn", "power on",
        "disconnect"}},
  };
  for (const Case& c : cases) {
    RecordingSleep actions;
    actions.answer = c.answer;
    // The case name goes with both checks, because a failure would otherwise not tell which row it
    // belongs to.
    EXPECT_EQ(PutRecorderToSleep(c.state, actions), c.result) << c.name;
    EXPECT_EQ(actions.calls, c.calls) << c.name;
  }
}

// When the sequence fails, the result is false either way, and RecorderStillOnLine decides what
// becomes of the connection.
TEST(PutRecorderToSleep, FailedOldType0SequenceKeepsOrDropsTheConnection) {
  SleepState s;
  s.connected = s.type0OldSerial = true;
  RecordingSleep stays;
  stays.sequenceOk = false;
  // The recorder still answers, so the panel goes back to "On-line" and no disconnect may follow.
  stays.stillOnLine = true;
  EXPECT_FALSE(PutRecorderToSleep(s, stays));
  EXPECT_EQ(stays.calls, (Calls{"errors on", "sleep sequence", "panel On-line"}));
  // Here stillOnLine keeps its default of false: the panel text is emptied and the link is
  // dropped.
  RecordingSleep drops;
  drops.sequenceOk = false;
  EXPECT_FALSE(PutRecorderToSleep(s, drops));
  EXPECT_EQ(drops.calls, (Calls{"errors on", "sleep sequence", "panel ", "disconnect"}));
}

TEST(RecorderStateText, SleepForModesOneToThree) {
  EXPECT_EQ(RecorderStateText(0), "measurement");
  // The modes 0 and 4 checked around this loop are the nearest values outside the range, so a
  // bound that is off by one shows up.
  for (uint8_t mode : {1, 2, 3}) EXPECT_EQ(RecorderStateText(mode), "sleep");
  EXPECT_EQ(RecorderStateText(4), "measurement");
}

}  // namespace
}  // namespace velmora
