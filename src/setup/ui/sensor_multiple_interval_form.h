#pragma once
// "Set New Measurement Sequence" with seven interval types for the sensor,
// heart-rate and activity recorders: per interval type the primary/secondary
// choice with its secondary counter, saved, continuous and long ECG, blink
// and unfiltered acceleration, and the dialog-wide heart filter. OK corrects
// every interval type the sequence uses and shows the corrections once.
#include <array>
#include <memory>

#include "setup/nms_interval.h"
#include "setup/ui/multiple_interval_form.h"

class QPushButton;
class QSpinBox;

namespace velmora {

class PasteurisationLimitRow;
struct UserSettings;

class TDefDNMSTdPsForm : public TDefDMNForm, public IIntervalSettingsView {
  Q_OBJECT
 public:
  // `settings` holds the pasteurisation limit the dialog shows and takes.
  TDefDNMSTdPsForm(RecorderSession& session, UserSettings& settings, QWidget* parent = nullptr,
                   TMeasurementDefinition& def = gMeasurementDefinition);
  ~TDefDNMSTdPsForm() override;
  static bool Execute(bool showUserDialog, bool connectionWizard, TDateTime startTime, RecorderSession& session,
                      UserSettings& settings, QWidget* parent = nullptr);

  // Interval type 1..7.
  QComboBox* PS(int type) const { return rows_.at(std::size_t(type - 1)).ps; }
  QSpinBox* SC(int type) const { return rows_.at(std::size_t(type - 1)).sc; }
  QCheckBox* Sb(int type) const { return rows_.at(std::size_t(type - 1)).sb; }
  QCheckBox* CMChk(int type) const { return rows_.at(std::size_t(type - 1)).cm; }
  QCheckBox* AccChk(int type) const { return rows_.at(std::size_t(type - 1)).acc; }
  QCheckBox* BlinkOnHrChk(int type) const { return rows_.at(std::size_t(type - 1)).blinkOnHr; }
  QComboBox* HeartFiltVal() const { return filter_; }
  QPushButton* ImportFilterBtn() const { return import_; }
  QComboBox* ContinuousCbo() const { return continuousLength_; }
  QCheckBox* MinCross() const { return minCross_; }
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
  void DoCancel() override;
  void OKBtn2Click() override;

 private:
  struct Row {
    QComboBox* ps;
    QSpinBox* sc;
    QCheckBox* sb;
    QCheckBox* cm;
    QCheckBox* acc;
    QCheckBox* blinkOnHr;
  };
  int Type() const;
  void SetChoice(int type, int item);
  void UpdateRow(int type);
  void UpdateRows();
  void LoadTimeShift();
  void ShowBurstHint();
  void CorrectBeforeValidation();
  void TakeLongEcgColumn();
  bool CorrectUsedIntervalTypes();
  bool CheckHeartRows();

  std::array<Row, 7> rows_{};
  std::array<std::unique_ptr<TNmsInterval>, 7> settings_{};
  TPrimaryChoices loadedPrim_{};
  std::array<int, 7> lastChoice_{};
  std::array<int, 7> lastCounter_{};
  bool oddRule_ = false;
  bool loaded_ = false;
  QWidget* secondaryColumn_;
  QWidget* saveColumn_;
  QWidget* continuousColumn_;
  QWidget* accColumn_;
  QWidget* blinkOnHrColumn_;
  QLabel* blinkOnHrLabel_;
  QLabel* counterRule_;
  QWidget* heart_;
  QComboBox* filter_;
  QPushButton* import_;
  QWidget* continuousPnl_;
  QComboBox* continuousLength_;
  QCheckBox* minCross_;
  PasteurisationLimitRow* pasteurisation_;
};

}  // namespace velmora
