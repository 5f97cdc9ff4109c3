/*
 * Shows message boxes for callers on any thread and returns the chosen button. A call on the GUI
 * thread, or on a service that answers on the calling thread, goes straight to Present. Other
 * calls are queued, and the GUI thread is woken to run DeliverPending, which presents each request
 * and passes the answer back through a promise. HeadlessMessageBox answers from a script instead
 * of a screen and is the service used when none was set.
 */
#include "core/message_box.h"

#include <algorithm>

namespace velmora {
namespace {

struct ButtonSet {
  uint32_t buttons;
  std::vector<int> results;
};

const std::vector<ButtonSet>& buttonSets() {
  static const std::vector<ButtonSet> sets = {
      {MB_OK, {IDOK}},
      {MB_OKCANCEL, {IDOK, IDCANCEL}},
      {MB_ABORTRETRYIGNORE, {IDABORT, IDRETRY, IDIGNORE}},
      {MB_YESNOCANCEL, {IDYES, IDNO, IDCANCEL}},
      {MB_YESNO, {IDYES, IDNO}},
      {MB_RETRYCANCEL, {IDRETRY, IDCANCEL}},
  };
  return sets;
}

// The program's one message box service: set at start-up (a test sets its own), asked from any thread.
std::mutex gServiceMutex;
std::shared_ptr<MessageBoxService> gService;

}  // namespace

// An unlisted button set falls back to a lone OK, so the result is never empty;
// DefaultMessageBoxButton relies on that.
std::vector<int> MessageBoxButtons(uint32_t flags) {
  const uint32_t buttons = flags & kMessageBoxButtonsMask;
  for (const auto& set : buttonSets())
    if (set.buttons == buttons) return set.results;
  return {IDOK};
}

int DefaultMessageBoxButton(uint32_t flags) {
  const auto buttons = MessageBoxButtons(flags);
  const size_t index = (flags & kMessageBoxDefaultMask) >> 8;
  // MB_YESNO with MB_DEFBUTTON2 gives index 1, IDNO; MB_DEFBUTTON3 would give 2 and is held to the
  // last button.
  return buttons[std::min(index, buttons.size() - 1)];
}

// The constructing thread becomes the GUI thread, so create the service on the thread that will
// deliver the boxes.
MessageBoxService::MessageBoxService(bool answerOnCallingThread)
    : guiThread_(std::this_thread::get_id()), answerOnCallingThread_(answerOnCallingThread) {}

bool MessageBoxService::onGuiThread() const { return std::this_thread::get_id() == guiThread_; }

int MessageBoxService::ShowMessageBox(std::string_view caption, std::string_view text, uint32_t flags, bool wait) {
  if (showsNoBoxes_) return IDNONE;
  MessageBoxRequest request{std::string(caption), std::string(text), flags, 0};
  const bool direct = onGuiThread() || answerOnCallingThread_;
  if (direct && caption == kSelfClosingCaption) {
    request = MessageBoxRequest{"Information", std::string(caption) + ": " + std::string(text),
                                MB_OK | MB_ICONINFORMATION, kSelfClosingMs};
    Present(request);
    return IDNONE;
  }
  if (direct) {
    const int answer = Present(request);
    return wait ? answer : IDNONE;
  }
  // Shared ownership keeps the request alive in the queue when a caller that does not wait has
  // already returned.
  auto pending = std::make_shared<Pending>();
  pending->request = std::move(request);
  auto answer = pending->answer.get_future();
  {
    std::lock_guard lock(mutex_);
    pending_.push_back(pending);
  }
  pendingChanged_.notify_all();
  WakeGuiThread();
  // A waiting worker blocks here until the GUI thread delivers, and an exception thrown by Present
  // comes out of get().
  return wait ? answer.get() : IDNONE;
}

size_t MessageBoxService::DeliverPending() {
  size_t delivered = 0;
  while (true) {
    std::shared_ptr<Pending> next;
    {
      // The lock covers the queue only. Present runs without it, so workers can queue further
      // boxes while one is open, and this loop picks those up too.
      std::lock_guard lock(mutex_);
      if (pending_.empty()) return delivered;
      next = pending_.front();
      pending_.pop_front();
    }
    try {
      next->answer.set_value(Present(next->request));
    } catch (...) {
      next->answer.set_exception(std::current_exception());  // the worker sees the failure
    }
    ++delivered;
  }
}

bool MessageBoxService::DeliverNext(std::chrono::milliseconds timeout) {
  {
    std::unique_lock lock(mutex_);
    if (!pendingChanged_.wait_for(lock, timeout, [&] { return !pending_.empty(); })) return false;
  }
  // The lock is released by now, so another caller may have emptied the queue; the count tells
  // whether this call delivered anything.
  return DeliverPending() > 0;
}

void HeadlessMessageBox::Script(std::vector<int> answers) {
  std::lock_guard lock(mutex_);
  script_.assign(answers.begin(), answers.end());
}

std::vector<MessageBoxRequest> HeadlessMessageBox::Presented() const {
  std::lock_guard lock(mutex_);
  return presented_;
}

int HeadlessMessageBox::Present(const MessageBoxRequest& request) {
  std::lock_guard lock(mutex_);
  presented_.push_back(request);
  // A self-closing box is recorded but uses up no scripted answer.
  if (request.autoCloseMs > 0) return IDNONE;
  if (script_.empty()) return DefaultMessageBoxButton(request.flags);
  const int answer = script_.front();
  script_.pop_front();
  return answer;
}

void SetMessageBoxService(std::shared_ptr<MessageBoxService> service) {
  std::lock_guard lock(gServiceMutex);
  gService = std::move(service);
}

MessageBoxService& TheMessageBoxService() {
  std::lock_guard lock(gServiceMutex);
  if (!gService) gService = std::make_shared<HeadlessMessageBox>();
  return *gService;
}

int ShowMessageBox(std::string_view caption, std::string_view text, uint32_t flags, bool wait) {
  return TheMessageBoxService().ShowMessageBox(caption, text, flags, wait);
}

}  // namespace velmora
