#pragma once
#include <QStringList>

#include <functional>
#include <string>

#include "core/ui/master_form.h"
#include "link/total_flash_erase.h"

class QPushButton;
class QWidget;

namespace velmora {

class LinkSession;
class ProgressLines;

// "Erase Total Flash in Vessa-F ": the pages and sectors of the total flash
// erase as the worker reaches them. The worker's calls are queued onto the GUI
// thread in order. The user cannot stop the erase: Close comes on only when the
// worker has ended without erasing; an erase that succeeded closes the window.
class TETVSFForm : public TMasterForm, public TotalFlashEraseProgress {
  Q_OBJECT
 public:
  explicit TETVSFForm(QWidget* parent = nullptr);

  void addLine(std::string text) override;
  void replaceLastLine(std::string text) override;
  void finished(int result) override;
  // Called on the worker's thread.
  void WriteStartErrorReport(int code) override;

  // Where the failure codes of the start failure report go (called on the worker's thread).
  void SetStartErrorReport(std::function<void(int code)> report) { startErrorReport_ = std::move(report); }

  // Clears the window, runs the erase on a worker thread and shows the window
  // modally until the worker's result closes it or, after a failure, the user
  // does; true when every page and sector was erased.
  bool EraseTotalVessaF(LinkSession& link);

  QStringList Lines() const;
  QPushButton* closeButton() const { return Button1; }
  ProgressLines* log() const { return SMW; }

 protected:
  // Escape and the title bar's close work only as the Close button does.
  void reject() override;

 private:
  ProgressLines* SMW;
  QPushButton* Button1;
  std::function<void(int)> startErrorReport_;
};

// The total flash erase of the production test behind its window.
bool EraseTotalVessaF(LinkSession& link, QWidget* parent, std::function<void(int code)> startErrorReport = {});

}  // namespace velmora
