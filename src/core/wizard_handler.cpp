/*
 * Runs a wizard's actions in order, each result deciding whether the run moves on, repeats the
 * step or ends. A guard object on the stack closes the view on the way out.
 */
#include "core/wizard_handler.h"

#include <utility>

namespace velmora {

TWizardHandler::TWizardHandler(std::string title, std::vector<std::string> steps, std::vector<TWizardAction> actions)
    : FSteps(std::move(steps)), FAction(std::move(actions)), FTitle(std::move(title)) {}

TWizardActionResult TWizardHandler::RunStep(int index) const {
  // An index past the actions throws std::out_of_range; an empty action counts as an abort.
  const auto& action = FAction.at(std::size_t(index));
  return action ? action() : wrAbort;
}

void TWizardHandler::SetCaption(const std::string& caption) {
  FTitle = caption;
  if (OnCaptionChanged) OnCaptionChanged(caption);
}

namespace {
// Hides the view and runs the finishing work however the steps end.
class WizardEnd {
 public:
  WizardEnd(WizardView& view, const std::function<void()>& finished) : view_(view), finished_(finished) {}
  ~WizardEnd() {
    view_.Hide();
    if (finished_) finished_();
  }
  WizardEnd(const WizardEnd&) = delete;
  WizardEnd& operator=(const WizardEnd&) = delete;

 private:
  WizardView& view_;
  // Kept by reference, so the function must outlive the guard.
  const std::function<void()>& finished_;
};
}  // namespace

void RunWizard(const TWizardHandler& handler, WizardView& view, const std::function<void()>& finished) {
  std::vector<std::string> steps;
  for (int i = 0; i < handler.StepCount(); ++i) steps.push_back(handler.StepTitle(i));
  view.ShowSteps(handler.Title(), steps);
  // From here on a return or an exception hides the view first and then calls finished.
  WizardEnd end(view, finished);
  int i = 0;
  // Only wrOK advances i; a repeated step is highlighted again before it runs.
  while (i < handler.StepCount()) {
    view.HighlightStep(i);
    switch (handler.RunStep(i)) {
      case wrAbort: return;
      case wrOK: ++i; break;
      case wrRepeatStep: break;
    }
  }
}

}  // namespace velmora
