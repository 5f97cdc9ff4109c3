#pragma once
// "Set New Measurement Sequence" with one interval, for the recorders whose
// definition has a single interval: the interval, and as the recorder
// allows a burst option, "Save buffer"/"Save Acc", "Blink", the orientation
// and "Fully Charged".
#include "setup/single_interval_rules.h"
#include "setup/ui/nms_base_form.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QSpinBox;

namespace velmora {

class TDefNMSForm : public TNmsBaseForm {
  Q_OBJECT
 public:
  TDefNMSForm(RecorderSession& session, UserSettings& settings, QWidget* parent = nullptr,
              TMeasurementDefinition& def = gMeasurementDefinition);
  static bool Execute(bool showUserDialog, bool connectionWizard, TDateTime startTime, RecorderSession& session,
                      UserSettings& settings, QWidget* parent = nullptr);

  QSpinBox* HSpin() const { return h_; }
  QSpinBox* MSpin() const { return m_; }
  QSpinBox* SSpin() const { return s_; }
  QComboBox* BurstCbo() const { return burst_; }
  QCheckBox* SaveActChk() const { return saveAct_; }
  QCheckBox* BlinkChk() const { return blink_; }
  QGroupBox* OtherSettingsGrp() const { return other_; }
  QRadioButton* VerticalItem() const { return vertical_; }
  QCheckBox* FullyChargedCheckBox() const { return charged_; }
  const SingleIntervalLayout& Layout() const { return layout_; }

 protected:
  void SaveLast() override;
  void RestoreLast() override;
  void LoadSettings() override;
  void StoreSettings(bool showUserDialog, TDateTime& start, TCalcIntervals& intervals) override;
  void LoadTemplate(bool fromTemplate) override;
  bool Validate() override;
  void showEvent(QShowEvent* event) override;
  // The interval the spins hold; a hidden seconds spin counts as 0.
  SingleInterval Typed() const;

 private:
  SingleIntervalLayout layout_;
  SingleInterval last_;
  QSpinBox* h_;
  QSpinBox* m_;
  QSpinBox* s_;
  QLabel* secondsLabel_;
  QGroupBox* other_;
  QWidget* burstPnl_;
  QLabel* burstLabel_;
  QComboBox* burst_;
  QCheckBox* saveAct_;
  QCheckBox* blink_;
  QSpinBox* shift_;
  QGroupBox* orientation_;
  QRadioButton* horizontal_;
  QRadioButton* vertical_;
  QCheckBox* charged_;
};

}  // namespace velmora
