#pragma once
#include <QStringList>

#include "core/ui/master_form.h"
#include "link/total_flash_erase.h"

class QPlainTextEdit;
class QPushButton;

namespace velmora {

// "Erase Total Flash in Vessa-F ": the erase worker's progress lines. The window
// closes by itself when the erase succeeds; when it fails it stays open with its
// Close button enabled. The worker's calls are queued onto the GUI thread.
class TETVSFForm : public TMasterForm, public TotalFlashEraseProgress {
  Q_OBJECT
 public:
  explicit TETVSFForm(QWidget* parent = nullptr);

  void addLine(std::string text) override;
  void replaceLastLine(std::string text) override;
  void finished(int result) override;

  QStringList Lines() const;
  QPushButton* closeButton() const { return Button1; }

  // Runs the total erase of the connected recorder behind the window; true when erased.
  static bool EraseTotalVessaF(LinkSession& link, QWidget* parent = nullptr);

 protected:
  void showEvent(QShowEvent* event) override;
  // Only the worker's result or the enabled Close button end the window.
  void reject() override;

 private:
  QPlainTextEdit* SMW;
  QPushButton* Button1;
};

}  // namespace velmora
