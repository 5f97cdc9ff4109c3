/*
 * Checks the decision whether the program may close, and the texts of the main window's caption
 * and panels. The close tests pass a connection state to AskMayClose together with callbacks from
 * ScriptedBoxes, which records each box, gives a preset answer and counts port closings and log
 * calls. The return value, the recorded box and the counters then show which branch ran. The text
 * tests compare results for plain values and need no window or recorder.
 */
#include "shell/close_question.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/main_window_texts.h"

namespace velmora {
namespace {

struct Asked {
  std::string caption, text;
  unsigned flags;
};

// The callbacks capture this object, so it must outlive the call that uses them. Each case takes a
// fresh one because the counters and the box list are not reset.
struct ScriptedBoxes {
  int answer = kIdOk;
  std::vector<Asked> asked;
  int portClosed = 0;
  int logged = 0;
  CloseActions actions() {
    return {[this](std::string_view c, std::string_view t, unsigned f) {
              asked.push_back({std::string(c), std::string(t), f});
              return answer;
            },
            [this] { ++portClosed; }, [this] { ++logged; }};
  }
};

// The scripted answer is OK, yet the result is false: this box only informs. The port is powered
// as well, so the refusal must win over the powered port question and leave the port open.
TEST(CloseQuestion, OldType0RecorderOnLineRefuses) {
  ScriptedBoxes boxes;
  EXPECT_FALSE(
      AskMayClose({.connected = true, .type0OldSerial = true, .portPowered = true}, "Velmora", boxes.actions()));
  ASSERT_EQ(boxes.asked.size(), 1u);
  EXPECT_EQ(boxes.asked[0].caption, "Sorry!");
  EXPECT_EQ(boxes.asked[0].text,
            "The recorder is on-line!\rPlease put the recorder to sleep or start a new measurement sequence");
  EXPECT_EQ(boxes.asked[0].flags, kMbIconWarning | kMbSetForeground);
  EXPECT_EQ(boxes.portClosed, 0);
}

// Being connected does not block closing by itself; without the old serial flag the ordinary
// question appears and its OK decides.
TEST(CloseQuestion, NewerType0RecorderGetsTheQuitQuestion) {
  ScriptedBoxes boxes;
  EXPECT_TRUE(AskMayClose({.connected = true, .type0OldSerial = false}, "Velmora", boxes.actions()));
  ASSERT_EQ(boxes.asked.size(), 1u);
  EXPECT_EQ(boxes.asked[0].caption, "Exit Velmora");
  EXPECT_EQ(boxes.asked[0].text, "Quit Velmora?");
  EXPECT_EQ(boxes.asked[0].flags, kMbOkCancel | kMbIconQuestion | kMbSetForeground);
}

TEST(CloseQuestion, PoweredPortWarnsCableModelsAndClosesThePortOnOk) {
  ScriptedBoxes boxes;
  EXPECT_TRUE(AskMayClose({.portPowered = true, .cableReset = true}, "Velmora", boxes.actions()));
  ASSERT_EQ(boxes.asked.size(), 1u);
  EXPECT_EQ(boxes.asked[0].text, "Quit Velmora?\rIMPORTANT!\rUnplug cable from recorder before quitting!");
  EXPECT_EQ(boxes.asked[0].flags, kMbOkCancel | kMbIconWarning | kMbSetForeground);
  EXPECT_EQ(boxes.portClosed, 1);
  EXPECT_EQ(boxes.logged, 1);

  // An answer of 2 refuses, and the port must then stay open. Without the cable warning the text
  // still ends in its carriage return.
  ScriptedBoxes box;
  box.answer = 2;
  EXPECT_FALSE(AskMayClose({.portPowered = true, .cableReset = false}, "Velmora", box.actions()));
  EXPECT_EQ(box.asked[0].text, "Quit Velmora?\r");
  EXPECT_EQ(box.asked[0].flags, kMbOkCancel | kMbIconQuestion | kMbSetForeground);
  EXPECT_EQ(box.portClosed, 0);
}

TEST(CloseQuestion, CancelKeepsTheWindow) {
  ScriptedBoxes boxes;
  boxes.answer = 2;
  EXPECT_FALSE(AskMayClose({}, "Velmora", boxes.actions()));
}

// An empty recorder name drops its separator too, so no doubled dash appears.
TEST(MainWindowTexts, CaptionWithAndWithoutRecorder) {
  EXPECT_EQ(MainWindowCaption("Velmora 9.32", "QBX Tisk", "", "/data/Tisk/"), "Velmora 9.32 - QBX Tisk - /data/Tisk/");
  EXPECT_EQ(MainWindowCaption("Velmora 9.32", "QBX Tisk", "T1234", "/data/Tisk/"),
            "Velmora 9.32 - QBX Tisk - T1234 - /data/Tisk/");
}

// Device names count from 0 and port numbers from 1, so port 3 reads /dev/ttyS2. Model 39 reads
// USB only while the flag is false; model 13 shows its port even then.
TEST(MainWindowTexts, ConnectionAndBatteryPanels) {
  EXPECT_EQ(ConnectionPanelText(39, false, std::nullopt), "USB");
  EXPECT_EQ(ConnectionPanelText(39, true, std::nullopt), "---");
  EXPECT_EQ(ConnectionPanelText(39, true, 3), "/dev/ttyS2");
  EXPECT_EQ(ConnectionPanelText(13, false, 12), "/dev/ttyS11");
  EXPECT_EQ(ConnectionPanelText(13, false, std::nullopt), "---");
  // The charge is in tenths of a percent and is cut, not rounded: 875 gives 87%. A known 0 still
  // prints, unlike a missing value.
  EXPECT_EQ(BatteryPanelText(true, true, 875), "Battery Remaining: 87%");
  EXPECT_EQ(BatteryPanelText(false, true, 875), "");
  EXPECT_EQ(BatteryPanelText(true, false, 875), "");
  EXPECT_EQ(BatteryPanelText(true, true, std::nullopt), "") << "a battery not yet estimated reads empty";
  EXPECT_EQ(BatteryPanelText(true, true, 0), "Battery Remaining: 0%");
}

// The end date marks a finished estimate: a charge of 640 alone counts as unknown until EndDT is
// set.
TEST(MainWindowTexts, BatteryIsKnownOnceAnEstimateWasMade) {
  TMBC_RES estimate;
  estimate.BNP = 640;
  EXPECT_EQ(BatteryNowOf(estimate), std::nullopt);
  estimate.EndDT = 45000.5;
  EXPECT_EQ(BatteryNowOf(estimate), 640);
}

}  // namespace
}  // namespace velmora
