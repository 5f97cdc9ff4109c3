#pragma once
// "Set New Measurement Sequence for PT Hessal": the pop-up satellite tag's
// start, release time, transmit mode and time slot, deployment position and
// saltwater-switch start; in production mode also its interval, bulk storage
// interval, run mode and detection limits. The tag keeps UTC: times are
// shown local and stored UTC.
#include "setup/ui/single_interval_form.h"

class QComboBox;
class QLabel;

namespace velmora {

class TLatLongFrame;

class TDefNMSHessalForm : public TDefNMSForm {
  Q_OBJECT
 public:
  TDefNMSHessalForm(RecorderSession& session, UserSettings& settings, QWidget* parent = nullptr,
                    TMeasurementDefinition& def = gMeasurementDefinition);
  static bool Execute(bool showUserDialog, bool connectionWizard, TDateTime startTime, RecorderSession& session,
                      UserSettings& settings, QWidget* parent = nullptr);

  TDateTimeConfigFrame* ReleaseTimeCfg() const { return release_; }
  QRadioButton* TransmitModeItem(int item) const { return transmit_[item]; }
  QRadioButton* TimeSlotItem(int item) const { return slot_[item]; }
  QGroupBox* TimeSlot() const { return slotGrp_; }
  QGroupBox* RunModeGrp() const { return runModeGrp_; }
  QComboBox* RunModeCbo() const { return runMode_; }
  TLatLongFrame* LatLongFrame1() const { return position_; }
  QSpinBox* BulkStorageInterval() const { return bulk_; }
  QGroupBox* GroupBox2() const { return limitsGrp_; }
  QSpinBox* TiltLimitSpn() const { return tilt_; }
  QSpinBox* GoodPassSpn() const { return goodPass_; }
  QCheckBox* SaltWaterSwitchOptionChk() const { return saltWater_; }
  QLabel* UtcLbl() const { return utc_; }

 protected:
  void LoadSettings() override;
  void StoreSettings(bool showUserDialog, TDateTime& start, TCalcIntervals& intervals) override;
  bool Validate() override;
  void LoadTemplate(bool fromTemplate) override;

 private:
  void ShowProductionControls(bool production);
  void ShowFixedInterval();

  QLabel* utc_;
  QLabel* releaseUtc_;
  TDateTimeConfigFrame* release_;
  std::array<QRadioButton*, 2> transmit_{};
  QGroupBox* slotGrp_;
  std::array<QRadioButton*, 4> slot_{};
  QGroupBox* runModeGrp_;
  QComboBox* runMode_;
  TLatLongFrame* position_;
  QGroupBox* bulkGrp_;
  QSpinBox* bulk_;
  QGroupBox* limitsGrp_;
  QSpinBox* tilt_;
  QSpinBox* wetDry_;
  QSpinBox* constMargin_;
  QSpinBox* constTime_;
  QSpinBox* surfaceMargin_;
  QSpinBox* surfaceTime_;
  QGroupBox* goodPassGrp_;
  QSpinBox* goodPass_;
  QCheckBox* saltWater_;
};

}  // namespace velmora
