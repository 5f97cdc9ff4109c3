#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace velmora {

// Message-box flags and results with the original's values.
enum MessageBoxFlag : uint32_t {
  MB_OK = 0x0,
  MB_OKCANCEL = 0x1,
  MB_ABORTRETRYIGNORE = 0x2,
  MB_YESNOCANCEL = 0x3,
  MB_YESNO = 0x4,
  MB_RETRYCANCEL = 0x5,
  MB_ICONERROR = 0x10,
  MB_ICONQUESTION = 0x20,
  MB_ICONWARNING = 0x30,
  MB_ICONINFORMATION = 0x40,
  MB_DEFBUTTON2 = 0x100,
  MB_DEFBUTTON3 = 0x200,
  MB_SETFOREGROUND = 0x10000,  // accepted and ignored: a box always comes to the front
};
constexpr uint32_t kMessageBoxButtonsMask = 0xF;
constexpr uint32_t kMessageBoxIconMask = 0xF0;
constexpr uint32_t kMessageBoxDefaultMask = 0xF00;

enum MessageBoxResult : int {
  IDNONE = 0,
  IDOK = 1,
  IDCANCEL = 2,
  IDABORT = 3,
  IDRETRY = 4,
  IDIGNORE = 5,
  IDYES = 6,
  IDNO = 7
};

// The buttons of the flags' button set, in order, and the one a box answers by default.
std::vector<int> MessageBoxButtons(uint32_t flags);
int DefaultMessageBoxButton(uint32_t flags);

// What one box shows.
struct MessageBoxRequest {
  std::string caption;
  std::string text;
  uint32_t flags = MB_OK;
  // A box that closes itself after this many milliseconds unless answered first (0: it stays).
  int autoCloseMs = 0;
};

// The one routine every message box of the program goes through; any thread may call it.
// On the GUI thread the box is presented at once; a worker's request is handed to the GUI
// thread and the worker blocks until the box was answered. The Qt implementation presents
// real boxes; the headless one answers from a script or with the default button.
class MessageBoxService {
 public:
  static constexpr std::string_view kSelfClosingCaption = "Update";
  static constexpr int kSelfClosingMs = 2500;

  // Requests of workers are delivered on the thread that creates the service (the GUI thread),
  // or, with `answerOnCallingThread`, presented on the calling thread itself.
  explicit MessageBoxService(bool answerOnCallingThread = false);
  virtual ~MessageBoxService() = default;

  // Shows the box and returns the button pressed; 0 when nothing was waited for or nothing was
  // shown. On the GUI thread the caption "Update" shows a self-closing information box with
  // the text "Update: " + text, which answers 0.
  int ShowMessageBox(std::string_view caption, std::string_view text, uint32_t flags, bool wait = true);

  // The edition that shows no boxes: every call answers 0 at once.
  void SetShowsNoBoxes(bool on) { showsNoBoxes_ = on; }

  // Presents the requests that workers have handed over; called on the GUI thread (by the Qt
  // implementation when woken, by tests directly). Returns how many were presented.
  size_t DeliverPending();
  // Blocks until a worker's request is pending (or the time-out ends), then delivers it.
  bool DeliverNext(std::chrono::milliseconds timeout);

 protected:
  // Shows one box on the GUI thread and returns the button pressed.
  virtual int Present(const MessageBoxRequest& request) = 0;
  // Asks the GUI thread to call DeliverPending soon; the headless service needs no wake-up.
  virtual void WakeGuiThread() {}

 private:
  struct Pending {
    MessageBoxRequest request;
    std::promise<int> answer;
  };

  bool onGuiThread() const;

  std::thread::id guiThread_;
  bool answerOnCallingThread_;
  bool showsNoBoxes_ = false;
  std::mutex mutex_;
  std::condition_variable pendingChanged_;
  std::deque<std::shared_ptr<Pending>> pending_;
};

// Answers without a display: from a script of answers in order, then with the default button
// of each box. Keeps every request it presented.
class HeadlessMessageBox : public MessageBoxService {
 public:
  explicit HeadlessMessageBox(bool answerOnCallingThread = true) : MessageBoxService(answerOnCallingThread) {}

  void Script(std::vector<int> answers);
  std::vector<MessageBoxRequest> Presented() const;

 protected:
  int Present(const MessageBoxRequest& request) override;

 private:
  mutable std::mutex mutex_;
  std::deque<int> script_;
  std::vector<MessageBoxRequest> presented_;
};

// The program-wide service; until one is installed a headless service answers with defaults.
void SetMessageBoxService(std::shared_ptr<MessageBoxService> service);
MessageBoxService& TheMessageBoxService();
int ShowMessageBox(std::string_view caption, std::string_view text, uint32_t flags, bool wait = true);

}  // namespace velmora
