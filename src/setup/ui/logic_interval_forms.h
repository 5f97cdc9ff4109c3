#pragma once
// "Set New Measurement Sequence" for the logic recorders, which start and
// stop by a depth limit, a saltwater switch or both: the single- and the
// multiple-interval dialog with the start/stop frame below the intervals.
#include <functional>

class QVBoxLayout;

#include "setup/ui/multiple_interval_form.h"
#include "setup/ui/single_interval_form.h"

namespace velmora {

class TLogicConductivityFrame;

// What follows a logic dialog's store: the main window keeps the depth limit
// in the recorder's own INI file. Empty when no window listens.
std::function<void(const TMeasurementDefinition&)>& LogicDefinitionStored();

// The start/stop frame below a logic dialog's intervals, loaded and stored
// after the intervals.
class LogicFramePart {
 public:
  LogicFramePart(QWidget* form, QVBoxLayout* body);
  TLogicConductivityFrame* Frame() const { return frame_; }
  void Load(const TMeasurementDefinition& def, const RecorderSession& session) const;
  // Stores the frame and tells the listener of LogicDefinitionStored.
  void Store(TMeasurementDefinition& def) const;

 private:
  TLogicConductivityFrame* frame_;
};

class TDefNMSLForm : public TDefNMSForm {
  Q_OBJECT
 public:
  TDefNMSLForm(RecorderSession& session, UserSettings& settings, QWidget* parent = nullptr,
               TMeasurementDefinition& def = gMeasurementDefinition);
  static bool Execute(bool showUserDialog, bool connectionWizard, TDateTime startTime, RecorderSession& session,
                      UserSettings& settings, QWidget* parent = nullptr);

  TLogicConductivityFrame* LogicConductivityFrame() const { return logic_.Frame(); }

 protected:
  void LoadSettings() override;
  void StoreSettings(bool showUserDialog, TDateTime& start, TCalcIntervals& intervals) override;

 private:
  LogicFramePart logic_;
};

class TDefDNMSLForm : public TDefDMNForm {
  Q_OBJECT
 public:
  TDefDNMSLForm(RecorderSession& session, UserSettings& settings, QWidget* parent = nullptr,
                TMeasurementDefinition& def = gMeasurementDefinition);
  static bool Execute(bool showUserDialog, bool connectionWizard, TDateTime startTime, RecorderSession& session,
                      UserSettings& settings, QWidget* parent = nullptr);

  TLogicConductivityFrame* LogicConductivityFrame() const { return logic_.Frame(); }

 protected:
  void LoadSettings() override;
  void StoreSettings(bool showUserDialog, TDateTime& start, TCalcIntervals& intervals) override;

 private:
  LogicFramePart logic_;
};

}  // namespace velmora
