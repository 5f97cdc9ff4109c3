#pragma once
// "Set New Measurement Sequence" for the logic recorders, which start and
// stop by a depth limit, a saltwater switch or both: the single- and the
// multiple-interval dialog with the start/stop frame below the intervals.
#include <functional>

#include "setup/ui/multiple_interval_form.h"
#include "setup/ui/single_interval_form.h"

namespace velmora {

class TLogicConductivityFrame;

// What follows a logic dialog's store: the main window keeps the depth limit
// in the recorder's own INI file. Empty when no window listens.
std::function<void(const TMeasurementDefinition&)>& LogicDefinitionStored();

class TDefNMSLForm : public TDefNMSForm {
  Q_OBJECT
 public:
  explicit TDefNMSLForm(QWidget* parent = nullptr, TMeasurementDefinition& def = gMeasurementDefinition);
  static bool Execute(bool showUserDialog, bool connectionWizard, TDateTime startTime, QWidget* parent = nullptr);

  TLogicConductivityFrame* LogicConductivityFrame() const { return frame_; }

 protected:
  void LoadSettings() override;
  void StoreSettings(bool showUserDialog, TDateTime& start, TCalcIntervals& intervals) override;

 private:
  TLogicConductivityFrame* frame_;
};

class TDefDNMSLForm : public TDefDMNForm {
  Q_OBJECT
 public:
  explicit TDefDNMSLForm(QWidget* parent = nullptr, TMeasurementDefinition& def = gMeasurementDefinition);
  static bool Execute(bool showUserDialog, bool connectionWizard, TDateTime startTime, QWidget* parent = nullptr);

  TLogicConductivityFrame* LogicConductivityFrame() const { return frame_; }

 protected:
  void LoadSettings() override;
  void StoreSettings(bool showUserDialog, TDateTime& start, TCalcIntervals& intervals) override;

 private:
  TLogicConductivityFrame* frame_;
};

}  // namespace velmora
