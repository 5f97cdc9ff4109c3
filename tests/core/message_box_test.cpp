#include "core/message_box.h"

#include <gtest/gtest.h>

#include <future>

#include "core/external_messages.h"

using namespace velmora;
using namespace std::chrono_literals;

TEST(MessageBox, WorkersQuestionBlocksUntilTheGuiThreadAnswers) {
  HeadlessMessageBox box(false);  // this thread plays the GUI thread
  box.Script({IDNO});
  std::atomic<bool> answered = false;
  auto worker = std::async(std::launch::async, [&] {
    const int result =
        box.ShowMessageBox("Data retrieval", "Retrieve recorder data?", MB_SETFOREGROUND | MB_ICONQUESTION | MB_YESNO);
    answered = true;
    return result;
  });
  std::this_thread::sleep_for(50ms);
  EXPECT_FALSE(answered);  // still waiting for the GUI thread
  ASSERT_TRUE(box.DeliverNext(5s));
  EXPECT_EQ(worker.get(), IDNO);
  const auto shown = box.Presented();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].caption, "Data retrieval");
  EXPECT_EQ(shown[0].flags & kMessageBoxButtonsMask, MB_YESNO);
}

TEST(MessageBox, DefaultButtonsAndNoLimitsOnTheText) {
  HeadlessMessageBox box;
  EXPECT_EQ(box.ShowMessageBox("Error", "a;b", 0x10010), IDOK);
  EXPECT_EQ(box.ShowMessageBox("", std::string(1000, 'x'), 0x10023), IDYES);
  EXPECT_EQ(box.ShowMessageBox("Q", "?", MB_YESNO | MB_DEFBUTTON2), IDNO);
  EXPECT_EQ(box.ShowMessageBox("Q", "?", MB_OKCANCEL, false), IDNONE);  // nothing waited for
  EXPECT_EQ(box.Presented()[0].text, "a;b");
  EXPECT_EQ(box.Presented()[1].text.size(), 1000u);
}

TEST(MessageBox, UpdateCaptionClosesItselfAndSilentEditionShowsNothing) {
  HeadlessMessageBox box;
  EXPECT_EQ(box.ShowMessageBox("Update", "No update available", MB_OK | MB_ICONINFORMATION), IDNONE);
  ASSERT_EQ(box.Presented().size(), 1u);
  EXPECT_EQ(box.Presented()[0].text, "Update: No update available");
  EXPECT_EQ(box.Presented()[0].autoCloseMs, 2500);

  box.SetShowsNoBoxes(true);
  EXPECT_EQ(box.ShowMessageBox("Error", "x", MB_OK), IDNONE);
  EXPECT_EQ(box.Presented().size(), 1u);
}

TEST(ExternalMessages, FirstRegisteredHandlerAnswersAndErrorsAnswerZero) {
  tExternalMessages registry;
  registry.RegisterApplicationMessage(0x8000, [](uint32_t len, uint32_t param) { return int32_t(len + param); });
  registry.RegisterApplicationMessage(0x8000, [](uint32_t, uint32_t) { return 99; });
  registry.RegisterApplicationMessage(0x8001, [](uint32_t, uint32_t) -> int32_t { throw std::runtime_error("x"); });
  const uint32_t named = registry.RegisterMessage("Tessaro_Message", [](uint32_t, uint32_t) { return 3; });
  EXPECT_EQ(registry.RegisterMessage("Tessaro_Message", [](uint32_t, uint32_t) { return 4; }), named);
  EXPECT_EQ(registry.Dispatch(0x8000, 5, 7), 12);
  EXPECT_EQ(registry.Dispatch(0x8001, 0, 0), 0);
  EXPECT_EQ(registry.Dispatch(named, 0, 0), 3);
  EXPECT_FALSE(registry.Dispatch(0x8002, 0, 0).has_value());
  EXPECT_EQ(BoolToMessageParam(true), -1);
  EXPECT_TRUE(MessageParamToBool(2));
}
