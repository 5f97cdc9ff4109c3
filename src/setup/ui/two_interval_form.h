#pragma once
// "Set New Measurement Sequence" with two alternating intervals, each with
// its own count, for the recorders without seven interval types.
#include <array>

#include "setup/two_interval_rules.h"
#include "setup/ui/nms_base_form.h"

class QSpinBox;

namespace velmora {

class TDefNMS2Form : public TNmsBaseForm {
  Q_OBJECT
 public:
  TDefNMS2Form(RecorderSession& session, UserSettings& settings, QWidget* parent = nullptr,
               TMeasurementDefinition& def = gMeasurementDefinition);
  static bool Execute(bool showUserDialog, bool connectionWizard, TDateTime startTime, RecorderSession& session,
                      UserSettings& settings, QWidget* parent = nullptr);

  // Row 1 or 2: hours, minutes, seconds and count.
  QSpinBox* HSpin(int row) const { return spins_.at(std::size_t(row - 1))[0]; }
  QSpinBox* MSpin(int row) const { return spins_.at(std::size_t(row - 1))[1]; }
  QSpinBox* SSpin(int row) const { return spins_.at(std::size_t(row - 1))[2]; }
  QSpinBox* NSpin(int row) const { return spins_.at(std::size_t(row - 1))[3]; }

 protected:
  void SaveLast() override;
  void RestoreLast() override;
  void LoadSettings() override;
  void StoreSettings(bool showUserDialog, TDateTime& start, TCalcIntervals& intervals) override;
  void LoadTemplate(bool fromTemplate) override;
  bool Validate() override;

 private:
  TwoIntervals Typed() const;
  void Show(const TwoIntervals& rows);

  std::array<std::array<QSpinBox*, 4>, 2> spins_{};
  TwoIntervals last_;
};

}  // namespace velmora
