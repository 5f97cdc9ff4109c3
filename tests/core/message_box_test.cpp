/*
 * Checks message boxes that are asked for on one thread and answered on another, and the registry
 * of handlers for external messages. In the threaded case the worker blocks in ShowMessageBox, the
 * test thread presents the request through DeliverNext, and the answer travels back as the
 * worker's return value. The other box cases call ShowMessageBox straight from the test thread and
 * then inspect what was presented.
 */
#include "core/message_box.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include <future>

#include "core/external_messages.h"

using namespace velmora;
using namespace std::chrono_literals;

// Notes on which thread each box is presented and whether the worker had returned by then.
class WatchedBox : public HeadlessMessageBox {
 public:
  using HeadlessMessageBox::HeadlessMessageBox;
  // Atomic because the worker sets it while the presenting thread may be reading it.
  std::atomic<bool> workerReturned = false;
  std::vector<std::thread::id> presentedOn;
  std::vector<bool> returnedBeforeAnswer;

 protected:
  int Present(const MessageBoxRequest& request) override {
    presentedOn.push_back(std::this_thread::get_id());
    // Noted before the base class produces the answer, so true here would mean the worker had not
    // waited.
    returnedBeforeAnswer.push_back(workerReturned);
    return HeadlessMessageBox::Present(request);
  }
};

TEST(MessageBox, WorkersQuestionBlocksUntilTheGuiThreadAnswers) {
  WatchedBox box(false);  // this thread plays the GUI thread
  // Differs from the default, so IDNO can only come from the script and not from a fallback.
  box.Script({IDNO});     // the default button would be Yes
  auto worker = std::async(std::launch::async, [&] {
    const int result =
        box.ShowMessageBox("Data retrieval", "Retrieve recorder data?", MB_SETFOREGROUND | MB_ICONQUESTION | MB_YESNO);
    box.workerReturned = true;
    return result;
  });
  // Waits for the worker's request, however long the worker takes to hand it over.
  ASSERT_TRUE(box.DeliverNext(60s));
  // The worker's answer is the one given on this thread, and it was still waiting for it.
  EXPECT_EQ(worker.get(), IDNO);
  EXPECT_THAT(box.presentedOn, ::testing::ElementsAre(std::this_thread::get_id()));
  EXPECT_THAT(box.returnedBeforeAnswer, ::testing::ElementsAre(false));
  const auto shown = box.Presented();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].caption, "Data retrieval");
  EXPECT_EQ(shown[0].flags & kMessageBoxButtonsMask, MB_YESNO);
}

TEST(MessageBox, DefaultButtonsAndNoLimitsOnTheText) {
  HeadlessMessageBox box;
  EXPECT_EQ(box.ShowMessageBox("Error", "a;b", 0x10010), IDOK);
  EXPECT_EQ(box.ShowMessageBox("", std::string(1000, 'x'), 0x10023), IDYES);
  // MB_DEFBUTTON2 moves the default from Yes to No.
  EXPECT_EQ(box.ShowMessageBox("Q", "?", MB_YESNO | MB_DEFBUTTON2), IDNO);
  EXPECT_EQ(box.ShowMessageBox("Q", "?", MB_OKCANCEL, false), IDNONE);  // nothing waited for
  EXPECT_EQ(box.Presented()[0].text, "a;b");
  EXPECT_EQ(box.Presented()[1].text.size(), 1000u);
}

TEST(MessageBox, UpdateCaptionClosesItselfAndSilentEditionShowsNothing) {
  HeadlessMessageBox box;
  // IDNONE shows that no button was pressed. The caption is joined to the text, and the box
  // carries a closing time of 2500 ms.
  EXPECT_EQ(box.ShowMessageBox("Update", "No update available", MB_OK | MB_ICONINFORMATION), IDNONE);
  ASSERT_EQ(box.Presented().size(), 1u);
  EXPECT_EQ(box.Presented()[0].text, "Update: No update available");
  EXPECT_EQ(box.Presented()[0].autoCloseMs, 2500);

  box.SetShowsNoBoxes(true);
  EXPECT_EQ(box.ShowMessageBox("Error", "x", MB_OK), IDNONE);
  // The count stays at 1 because a suppressed box is not recorded as presented either.
  EXPECT_EQ(box.Presented().size(), 1u);
}

TEST(ExternalMessages, FirstRegisteredHandlerAnswersAndErrorsAnswerZero) {
  tExternalMessages registry;
  // 5 + 7 = 12 must come back from this handler; 99 would mean that the second registration had
  // replaced it.
  registry.RegisterApplicationMessage(0x8000, [](uint32_t len, uint32_t param) { return int32_t(len + param); });
  registry.RegisterApplicationMessage(0x8000, [](uint32_t, uint32_t) { return 99; });
  registry.RegisterApplicationMessage(0x8001, [](uint32_t, uint32_t) -> int32_t { throw std::runtime_error("x"); });
  const uint32_t named = registry.RegisterMessage("Tessaro_Message", [](uint32_t, uint32_t) { return 3; });
  // The same name yields the same number again, yet the first handler keeps answering with 3.
  EXPECT_EQ(registry.RegisterMessage("Tessaro_Message", [](uint32_t, uint32_t) { return 4; }), named);
  EXPECT_EQ(registry.Dispatch(0x8000, 5, 7), 12);
  // A handler that throws counts as answered with 0, whereas a message without a handler gives an
  // empty optional.
  EXPECT_EQ(registry.Dispatch(0x8001, 0, 0), 0);
  EXPECT_EQ(registry.Dispatch(named, 0, 0), 3);
  EXPECT_FALSE(registry.Dispatch(0x8002, 0, 0).has_value());
  EXPECT_EQ(BoolToMessageParam(true), -1);
  EXPECT_TRUE(MessageParamToBool(2));
}
