#pragma once
// "Set New Measurement Sequence" with one interval for the sensor, heart-rate
// and activity recorders: on top of the interval, the primary/secondary
// choice with its secondary counter and, as the recorder has them, the
// heart filter with its import, saved, long and continuous ECG, the RF and
// acoustic transmission options and unfiltered acceleration.
#include <array>
#include <filesystem>
#include <functional>
#include <memory>

#include "setup/nms_interval.h"
#include "setup/ui/single_interval_form.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace velmora {

class PasteurisationLimitRow;
struct UserSettings;

class TDefNMSTDPSForm : public TDefNMSForm, public IIntervalSettingsView {
  Q_OBJECT
 public:
  // `settings` holds the pasteurisation limit the dialog shows and takes.
  TDefNMSTDPSForm(RecorderSession& session, UserSettings& settings, QWidget* parent = nullptr,
                  TMeasurementDefinition& def = gMeasurementDefinition);
  ~TDefNMSTDPSForm() override;
  static bool Execute(bool showUserDialog, bool connectionWizard, TDateTime startTime, RecorderSession& session,
                      UserSettings& settings, QWidget* parent = nullptr);
  // The filter file the import button asks for; empty when none was chosen. Tests give their own.
  static std::function<std::filesystem::path(QWidget*)>& ChooseFilterFile();
  // Import Filter of both heart-rate dialogs: asks for a file, imports it into the heart filters
  // of `session` and names it at `item` of `filters`; a file that is refused is told to the user
  // and changes nothing.
  static void ImportFilterInto(QWidget* parent, QComboBox& filters, int item, RecorderSession& session);

  QRadioButton* PrimSecItem(int item) const { return items_[std::size_t(item)]; }
  int PrimSecDef() const;
  QSpinBox* TdSpin() const { return counter_; }
  QWidget* SecondaryCounterPnl() const { return counterPnl_; }
  QLabel* Label8() const { return counterRule_; }
  QComboBox* HeartFiltVal() const { return filter_; }
  QPushButton* ImportFilterBtn() const { return import_; }
  QCheckBox* SaveHrtBufferChk() const { return saveEcg_; }
  QWidget* ContinuousHeartMeasPnl() const { return continuousPnl_; }
  QCheckBox* ContinuousHeartMeasChk() const { return continuous_; }
  QComboBox* ContinuousCbo() const { return continuousLength_; }
  QCheckBox* LongECGchk() const { return longEcg_; }
  QCheckBox* BlinkHeartChk() const { return blinkHeart_; }
  QCheckBox* AccChk() const { return acc_; }
  QGroupBox* RFOptions() const { return rf_; }
  QCheckBox* MinCross() const { return minCross_; }
  QCheckBox* HeartRF() const { return heartRf_; }
  QCheckBox* BlinkRfChk() const { return blinkRf_; }
  QGroupBox* ATGroupBox() const { return acoustic_; }
  QSpinBox* AtOffsetSpin() const { return atOffset_; }
  QSpinBox* ReTransIntSpin() const { return retransmit_; }
  QCheckBox* AcousticOptionChk() const { return acousticOn_; }
  QSpinBox* editPasturisation() const;

  void FeatureActiveChanged(int index, TFeatureSetting feature, bool active) override;
  void FeatureEnabledChanged(int index, TFeatureSetting feature, bool enabled) override;

 protected:
  void SaveLast() override;
  void RestoreLast() override;
  void LoadSettings() override;
  void StoreSettings(bool showUserDialog, TDateTime& start, TCalcIntervals& intervals) override;
  void LoadTemplate(bool fromTemplate) override;
  bool Validate() override;
  void showEvent(QShowEvent* event) override;

 private:
  int Type() const;
  void SetChoice(int item);
  void SetChoiceItems(const std::array<const char*, 3>& items);
  void PrimSecDefClick();
  void UpdateBurstForCounter();
  void EnforceTwoMinutesForHighBurst();
  void ImportFilterBtnClick();
  bool CheckHeartSeconds();

  std::unique_ptr<TNmsInterval> settings_;
  bool loaded_ = false;
  bool oddRule_ = false;
  int lastChoice_ = 0;
  int lastCounter_ = 0;
  QGroupBox* choiceBox_;
  std::array<QRadioButton*, 3> items_{};
  QWidget* counterPnl_;
  QLabel* counterRule_;
  QSpinBox* counter_;
  QLabel* filterLabel_;
  QComboBox* filter_;
  QPushButton* import_;
  QCheckBox* saveEcg_;
  QWidget* continuousPnl_;
  QCheckBox* continuous_;
  QComboBox* continuousLength_;
  QCheckBox* blinkHeart_;
  QCheckBox* acc_;
  QCheckBox* longEcg_;
  QGroupBox* rf_;
  QCheckBox* minCross_;
  QCheckBox* heartRf_;
  QCheckBox* blinkRf_;
  QGroupBox* acoustic_;
  PasteurisationLimitRow* pasteurisation_;
  QSpinBox* atOffset_;
  QSpinBox* retransmit_;
  QCheckBox* acousticOn_;
};

}  // namespace velmora
