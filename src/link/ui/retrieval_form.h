#pragma once
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "core/ui/master_form.h"
#include "link/retrieval_progress.h"
#include "link/retrieval_worker.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

namespace velmora {

class LinkSession;
class ProgressLines;
class RetrievalShell;
class TDelay;
class TRDform;
class WaitProgress;

// The retrieval worker's side of the retrieval window. Every call that needs
// no answer is queued onto the GUI thread in the order it was made, so a line
// and its completion always meet; the two read-backs wait for the GUI thread.
// The statistics texts and the bar, set once a packet, are the exception: the
// newest values wait for one queued call that shows them all, so a fast
// transfer does not queue a call per packet and value.
class TData2PC_GuiUpdate final : public RetrievalProgress {
 public:
  explicit TData2PC_GuiUpdate(TRDform& form) : form_(form) {}

  void Reset() override;
  void ShowModal() override;
  void AddLine(std::string text) override;
  void LastLine(std::string text) override;
  void ShowPacketStatistics(bool on) override;
  void SetField(Field field, std::string text) override;
  void SetProgress(int value) override;
  void SetMaxValue(int value) override;
  int GetProgress() override;
  int GetMaxValue() override;
  void SetStatusBar(std::string text, int index) override;
  void ShowConversionMessage(std::string text, int measurements) override;
  void CloseConversionMessage() override;
  void Finished(int modalResult) override;

 private:
  // What the worker set since the window last showed it.
  struct Latest {
    std::array<std::optional<QString>, std::size_t(Field::RTime) + 1> fields;
    std::optional<int> maximum, progress;
    bool queued = false;
  };
  template <class Change>
  void Update(Change change);
  void ShowLatest();

  TRDform& form_;
  std::mutex mutex_;
  Latest latest_;
};

// "Retrieve Data from Recorder": the retrieval's step lines, its transfer
// statistics, a progress bar of the bytes and a Cancel button that stops the
// waiter; only the worker's result closes the window.
class TRDform : public TMasterForm {
  Q_OBJECT
 public:
  // Cancel stops `waiter`, so the worker's waits and pending serial input end.
  explicit TRDform(TDelay& waiter, QWidget* parent = nullptr);

  // The worker's way into this window.
  RetrievalProgress& GuiUpdate() { return guiUpdate_; }
  // The main window's status panels, set on the GUI thread.
  void SetStatusBarHandler(std::function<void(const std::string& text, int index)> handler) {
    statusBar_ = std::move(handler);
  }
  // The wait window shown while the retrieved data converts (any thread may call it).
  void SetWaitWindow(WaitProgress* wait) { wait_ = wait; }

  QStringList Lines() const;
  // The value label of a statistic.
  QLabel* FieldLabel(RetrievalProgress::Field field) const;

  ProgressLines* RDG;
  QPushButton* RDCancelBtn;
  QLabel *L1, *L2, *L3, *L4, *L5, *L6, *L7, *L8;
  QLabel *ResentPacksTxt, *RErrorsTxt, *TpacksTxt, *TTimetxt, *TByteTxt, *RByteTxt, *RTimeTxt, *RPacksTxt;
  QProgressBar* RDProgress;

 protected:
  // Escape and the title bar's close work as the Cancel button does.
  void reject() override;

 private:
  friend class TData2PC_GuiUpdate;
  void RDCancelBtnClick();
  void EnableStatisticCaptions(bool on);

  TDelay& waiter_;
  TData2PC_GuiUpdate guiUpdate_{*this};
  std::function<void(const std::string&, int)> statusBar_;
  WaitProgress* wait_ = nullptr;
};

// The retrieval behind its window, for the main window's retrieve action: the
// window's status-bar requests go to `statusBar`, the conversion's wait window
// is `wait` (none when null). Gives the bytes received (0 or less: failure).
// The worker writes `session`.
int RetrieveWithWindow(LinkSession& link, RecorderSession& session, RetrievalShell& shell, bool recon, bool f9on,
                       QWidget* parent, WaitProgress* wait = nullptr,
                       std::function<void(const std::string& text, int index)> statusBar = {},
                       RetrievalOptions options = {});

}  // namespace velmora
