#pragma once
#include <QStringList>

#include "core/ui/master_form.h"
#include "link/sleep_mode.h"

class QPlainTextEdit;

namespace velmora {

// "Sleep Mode": the steps of a sleep sequence with their results. The sequences
// run on the GUI thread, so the window is written to directly and repainted.
class TSleepForm : public TMasterForm, public SleepWindow {
  Q_OBJECT
 public:
  explicit TSleepForm(QWidget* parent = nullptr);

  void Show() override;
  void Close() override;
  void addLine(std::string text) override;
  void replaceLastLine(std::string text) override;
  void setLine(int index, std::string text) override;
  void Refresh() override;

  QStringList Lines() const { return lines_; }

 private:
  void Redraw();

  QPlainTextEdit* SMW;
  QStringList lines_;
};

}  // namespace velmora
