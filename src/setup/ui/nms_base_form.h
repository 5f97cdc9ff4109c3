#pragma once
// The common base of every "Set New Measurement Sequence" dialog: start
// time, start mode, templates, "Previous", the calculator's day count, OK
// and Cancel, and the run that loads, shows, checks and stores the
// definition. Descendants add their controls into Body() and override the
// protocol below, each calling the base operation first.
#include <QDialog>

#include <functional>

#include "core/date_time.h"
#include "core/recorder_session.h"
#include "core/user_settings.h"
#include "setup/measurement_definition.h"
#include "setup/setup_base_rules.h"

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QVBoxLayout;

namespace velmora {

class TCurrentLogger;
class TDateTimeConfigFrame;
struct RecorderSession;

class TNmsBaseForm : public QDialog {
  Q_OBJECT
 public:
  // `session` is the recorder's the calculator inputs are made for; `settings` the user's choices.
  TNmsBaseForm(RecorderSession& session, UserSettings& settings, QWidget* parent = nullptr,
               TMeasurementDefinition& def = gMeasurementDefinition);
  ~TNmsBaseForm() override;

  // Loads, shows (or, for the connection wizard, loads the default definition
  // and takes `startTime` without showing), and on OK stores the definition
  // and saves it as a template when asked. Cancel leaves the definition
  // exactly as it was. True on OK.
  bool RunDialog(bool showUserDialog, bool connectionWizard, TDateTime startTime);

  // The local time the rules measure the start against; the program's clock
  // unless a caller sets another.
  static std::function<TDateTime()>& Clock();
  // The setup dialog while it runs.
  static TNmsBaseForm* Shown();

  TDateTimeConfigFrame* StartTimeConfigFrame() const { return frame_; }
  QRadioButton* SingleModeItem() const { return singleMode_; }
  QRadioButton* MultiModeItem() const { return multiMode_; }
  QPushButton* TemplateBtn() const { return templateBtn_; }
  QPushButton* DefaultBtn() const { return defaultBtn_; }
  QPushButton* PreviousBtn() const { return previousBtn_; }
  QCheckBox* SaveAsTemplateChk() const { return saveAsTemplate_; }
  QSpinBox* MeasPeriodDays2() const { return days_; }
  QPushButton* OKBtn2() const { return ok_; }
  QPushButton* CancelBtn2() const { return cancel_; }

 protected:
  virtual void SaveLast();
  virtual void RestoreLast();
  virtual void LoadSettings();
  // Stores the controls into the definition; the stored start in `start`.
  virtual void StoreSettings(bool showUserDialog, TDateTime& start, TCalcIntervals& intervals);
  // Reads the definition file named by NmsTemplateName into the controls; a file that cannot
  // be read throws, so that no descendant goes on to show what was not read.
  virtual void LoadTemplate(bool fromTemplate);
  virtual bool Validate();
  virtual void DoCancel() {}
  // OK: closes the dialog when Validate passes.
  virtual void OKBtn2Click();

  // Where a descendant puts its controls, between the start box and the buttons.
  QVBoxLayout* Body() const { return body_; }
  TMeasurementDefinition& def() const { return def_; }
  RecorderSession& session() const { return session_; }
  const TCurrentLogger& logger() const;
  TDateTime now() const { return Clock()(); }
  // The information box of an interval correction, with the frame's start.
  void ShowIntervalMessage(const IntervalMessage& message, uint16_t h, uint16_t m, uint16_t s) const;
  // The warnings of a template made for another recorder type or interval kind.
  void WarnTemplateType() const;

 private:
  void TemplateBtnClick();
  void DefaultBtnClick();
  // LoadTemplate, its read error told to the user.
  void LoadTemplateOrTell(bool fromTemplate);

  TMeasurementDefinition& def_;
  RecorderSession& session_;
  const UserSettings& settings_;
  TDateTimeConfigFrame* frame_;
  QRadioButton* singleMode_;
  QRadioButton* multiMode_;
  QPushButton* templateBtn_;
  QPushButton* defaultBtn_;
  QPushButton* previousBtn_;
  QCheckBox* saveAsTemplate_;
  QSpinBox* days_;
  QPushButton* ok_;
  QPushButton* cancel_;
  QVBoxLayout* body_;
  TDateTime lastStart_ = 0;
};

}  // namespace velmora
