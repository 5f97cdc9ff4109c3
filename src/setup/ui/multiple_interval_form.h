#pragma once
// "Set New Measurement Sequence" with up to seven interval types and the
// 14-step sequence that uses them. TNmsMultipleInterval adds the sequence
// editor to the base; TDefDMNForm the interval types with their options.
#include <array>

#include "setup/multiple_interval_rules.h"
#include "setup/ui/interval_widgets.h"
#include "setup/ui/nms_base_form.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QSpinBox;

namespace velmora {

class TNmsMultipleInterval : public TNmsBaseForm {
  Q_OBJECT
 public:
  TNmsMultipleInterval(RecorderSession& session, UserSettings& settings, QWidget* parent = nullptr,
                       TMeasurementDefinition& def = gMeasurementDefinition);

  // Step 1..14.
  QSpinBox* IntervalSpn(int step) const { return steps_.at(std::size_t(step - 1)); }

 protected:
  void SaveLast() override;
  void RestoreLast() override;
  void LoadSettings() override;
  void StoreSettings(bool showUserDialog, TDateTime& start, TCalcIntervals& intervals) override;
  void LoadTemplate(bool fromTemplate) override;
  void OKBtn2Click() override;

  TIntSeq Spins() const;
  void ShowSequence(const TIntSeq& seq);
  const TIntSeq& Confirmed() const { return confirmed_; }

 private:
  std::array<QSpinBox*, 14> steps_{};
  TIntSeq last_;
  TIntSeq confirmed_;  // the sequence read when OK was pressed
};

class TDefDMNForm : public TNmsMultipleInterval {
  Q_OBJECT
 public:
  TDefDMNForm(RecorderSession& session, UserSettings& settings, QWidget* parent = nullptr,
              TMeasurementDefinition& def = gMeasurementDefinition);
  static bool Execute(bool showUserDialog, bool connectionWizard, TDateTime startTime, RecorderSession& session,
                      UserSettings& settings, QWidget* parent = nullptr);

  // Interval type 1..7.
  QSpinBox* HS(int type) const { return rows_.at(std::size_t(type - 1)).h; }
  QSpinBox* MS(int type) const { return rows_.at(std::size_t(type - 1)).m; }
  QSpinBox* SS(int type) const { return rows_.at(std::size_t(type - 1)).s; }
  QSpinBox* NS(int type) const { return rows_.at(std::size_t(type - 1)).n; }
  QComboBox* BU(int type) const { return rows_.at(std::size_t(type - 1)).burst; }
  QCheckBox* BlinkChk(int type) const { return rows_.at(std::size_t(type - 1)).blink; }
  QCheckBox* SAccChk(int type) const { return rows_.at(std::size_t(type - 1)).saveAcc; }
  QRadioButton* VerticalItem() const { return vertical_; }
  QCheckBox* FullyChargedCheckBox() const { return charged_; }
  const MultipleIntervalLayout& Layout() const { return layout_; }
  QLabel* BurstLabel() const { return burstLabel_; }
  QLabel* BlinkLabel() const { return blinkLabel_; }

 protected:
  void SaveLast() override;
  void RestoreLast() override;
  void LoadSettings() override;
  void StoreSettings(bool showUserDialog, TDateTime& start, TCalcIntervals& intervals) override;
  void LoadTemplate(bool fromTemplate) override;
  bool Validate() override;
  // Shows or hides the seconds column; the checks and the store read the seconds only when shown.
  void ShowSecondsColumn(bool shown);
  // The check stores the interval types; a dialog confirmed without it (the
  // connection wizard's) runs it here, silently.
  void CheckUnconfirmedIntervalTypes();

 private:
  struct Row : IntervalTypeSpins {
    QComboBox* burst;
    QCheckBox* blink;
    QCheckBox* saveAcc;
  };
  IntervalTypeRows Typed() const;
  void ShowRows(const IntervalTypeRows& rows);

  MultipleIntervalLayout layout_;
  IntervalTypeRows last_{};
  std::array<Row, 7> rows_{};
  std::array<QWidget*, 3> optionColumns_{};  // burst, blink, save-acc headings
  QLabel* burstLabel_;
  QLabel* blinkLabel_;
  QLabel* secondsLabel_;
  QGroupBox* orientation_;
  QRadioButton* horizontal_;
  QRadioButton* vertical_;
  QCheckBox* charged_;
};

}  // namespace velmora
