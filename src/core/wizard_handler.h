#pragma once
// Step wizards: a titled list of steps bound to a menu item. Running one shows
// the steps beside the main window and calls each step's action in turn; an
// action may end the wizard or ask for its own step again.
#include <functional>
#include <string>
#include <vector>

namespace velmora {

enum TWizardActionResult { wrAbort = 0, wrOK = 1, wrRepeatStep = 2 };

using TWizardAction = std::function<TWizardActionResult()>;

class TWizardHandler {
 public:
  // Step titles and actions pair up by position; as many steps run as there are titles.
  TWizardHandler(std::string title, std::vector<std::string> steps, std::vector<TWizardAction> actions);

  const std::string& Title() const { return FTitle; }
  int StepCount() const { return int(FSteps.size()); }
  const std::string& StepTitle(int index) const { return FSteps.at(std::size_t(index)); }
  TWizardActionResult RunStep(int index) const;

  // Renames the wizard and its menu item.
  void SetCaption(const std::string& caption);
  // Called with the new caption, so the menu item follows.
  std::function<void(const std::string&)> OnCaptionChanged;

 private:
  std::vector<std::string> FSteps;
  std::vector<TWizardAction> FAction;
  std::string FTitle;
};

// What the wizard window shows while a wizard runs.
class WizardView {
 public:
  virtual ~WizardView() = default;
  virtual void ShowSteps(const std::string& title, const std::vector<std::string>& steps) = 0;
  virtual void HighlightStep(int index) = 0;
  virtual void Hide() = 0;
};

// Runs the steps in order until one aborts or all are done. The view is hidden
// and `finished` runs also when a step throws; the exception then goes on.
void RunWizard(const TWizardHandler& handler, WizardView& view, const std::function<void()>& finished = {});

}  // namespace velmora
