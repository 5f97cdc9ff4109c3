#pragma once
#include <QStringList>

#include <functional>
#include <optional>
#include <string>

#include "core/date_time.h"
#include "core/ui/master_form.h"
#include "link/sleep_mode.h"

class QWidget;

namespace velmora {

class LinkSession;
class ProgressLines;

// "Sleep Mode": the steps of a sleep sequence with their results, for both
// sequences. The sequence runs on a worker thread; its calls are queued onto
// the GUI thread in the order they were made, so a step's result always meets
// the line of its step.
class TESMForm : public TMasterForm, public SleepWindow {
  Q_OBJECT
 public:
  explicit TESMForm(QWidget* parent = nullptr);

  void Show() override;
  void Close() override;
  void addLine(std::string text) override;
  void replaceLastLine(std::string text) override;
  void setLine(int index, std::string text) override;

  // Runs the settings update with `request`, or without one the whole-image
  // sequence of the old model-0 recorders, on a worker thread while this
  // window lists its steps; true when the recorder was put to sleep. The
  // shell's calls reach it on the GUI thread. The window stays application
  // modal until the sequence has ended; an unexpected error is shown and
  // counts as a failure.
  bool Run(LinkSession& link, RecorderSession& session, SleepShell& shell, const std::optional<SleepRequest>& request,
           std::function<TDateTime()> now = {});

  QStringList Lines() const;
  ProgressLines* log() const { return SMW; }

 protected:
  // No cancel: the sequence is short and closes the window on every exit.
  void reject() override {}

 private:
  ProgressLines* SMW;
};

// The sleep sequence behind a window of its own, for the main window's sleep decision; `now` is
// the PC clock when empty.
bool RunSleepSequence(LinkSession& link, RecorderSession& session, SleepShell& shell,
                      const std::optional<SleepRequest>& request, QWidget* parent,
                      std::function<TDateTime()> now = {});

}  // namespace velmora
