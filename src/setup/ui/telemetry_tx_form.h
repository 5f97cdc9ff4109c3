#pragma once
// The telemetry transmitter's setup dialog: the single-interval dialog with
// the pulse settings, the transmission time and the test-pulse flag, which
// only production mode shows.
#include "setup/ui/single_interval_form.h"

namespace velmora {

class TKrestTxPulseConfigFrame;

class TDefNMSKrestForm : public TDefNMSForm {
  Q_OBJECT
 public:
  TDefNMSKrestForm(RecorderSession& session, UserSettings& settings, QWidget* parent = nullptr,
                   TMeasurementDefinition& def = gMeasurementDefinition);
  ~TDefNMSKrestForm() override;
  static bool Execute(bool showUserDialog, bool connectionWizard, TDateTime startTime, RecorderSession& session,
                      UserSettings& settings, QWidget* parent = nullptr);
  // The definition's own pulse frame, made on first use and kept for the program's life, so
  // that what was typed in it is there at the next opening. It is not the transmitter tools'
  // frame: pulses tried out with the tools never reach a recorder's definition.
  static TKrestTxPulseConfigFrame& OwnPulseFrame();
  // "Test TP" is not taken from the definition either: it shows what was set in it last while
  // the program runs.
  static bool& KeptTestPulse();

  TKrestTxPulseConfigFrame* KrestTxPulseConfigFrame() const { return pulse_; }
  TDateTimeConfigFrame* TransmissionTimeConfig() const { return transmission_; }
  QGroupBox* TransmissionTimeGrp() const { return transmissionGrp_; }
  QCheckBox* TestTPChk() const { return testTp_; }

 protected:
  void LoadSettings() override;
  void StoreSettings(bool showUserDialog, TDateTime& start, TCalcIntervals& intervals) override;
  void showEvent(QShowEvent* event) override;

 private:
  QGroupBox* pulseGrp_;
  TKrestTxPulseConfigFrame* pulse_;
  QGroupBox* transmissionGrp_;
  TDateTimeConfigFrame* transmission_;
  QCheckBox* testTp_;
};

}  // namespace velmora
