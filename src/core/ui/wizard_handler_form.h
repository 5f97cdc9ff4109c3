#pragma once
#include <QObject>
#include <QString>
#include <functional>
#include <vector>

#include "core/wizard_handler.h"

class QAction;
class QDockWidget;
class QLabel;
class QMainWindow;
class QScrollArea;
class QWidget;

namespace velmora {

// The shared wizard window: a panel docked at the left edge of the main window
// that lists a running wizard's steps with the current one in bold.
class TWizardHandlerForm : public QObject, public WizardView {
  Q_OBJECT
 public:
  static constexpr int kPanelWidth = 209;

  explicit TWizardHandlerForm(QMainWindow* mainWindow);

  // Runs the wizard in this window; `finished` runs when it ends in any way.
  void RunWizard(const TWizardHandler& handler);
  // Work done after every wizard (the battery life entered during one does not outlive it).
  void SetFinished(std::function<void()> finished) { finished_ = std::move(finished); }

  // The menu item starts the wizard here and follows its caption.
  void Bind(TWizardHandler& handler, QAction* item);

  QDockWidget* panel() const { return WizardPnl; }
  QLabel* titleLabel() const { return TitleLbl; }
  std::vector<QLabel*> stepLabels() const;
  int highlightedStep() const { return highlighted_; }

  void ShowSteps(const std::string& title, const std::vector<std::string>& steps) override;
  void HighlightStep(int index) override;
  void Hide() override;

 private:
  QDockWidget* WizardPnl;
  QLabel* TitleLbl;
  QWidget* StepPnl;
  std::function<void()> finished_;
  int highlighted_ = -1;
};

}  // namespace velmora
