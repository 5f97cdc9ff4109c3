#pragma once
#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <vector>

#include "calibration/activity_category.h"
#include "core/ui/master_form.h"

namespace velmora {

// What the activity dialog edits.
struct ActivitySettings {
  TActivityCategory levels;
  uint16_t limit = 30;     // EAL in mg
  bool correction = true;  // AvgEA and MaxEA correction
};

// "Activity Reconvert Definition": the activity levels, the EAL and the correction switch.
class TActivityForm : public TMasterForm {
  Q_OBJECT
 public:
  explicit TActivityForm(QWidget* parent = nullptr);
  // Shows `settings` for the recorder type; on OK stores them and returns true.
  bool Execute(ActivitySettings& settings, int recorderType);

  QTableWidget* DrawGrid1;
  QSpinBox* TiltBoundarySpn;
  QPushButton *DefaultBtn, *OKBtn, *CancelBtn;
  QCheckBox* EAavCorrectionChk;

  // The levels as the user typed them.
  const std::vector<double>& WorkingList() const { return levels_; }

 private:
  void Refresh();
  void CellEdited(int row, int column);
  void CellClicked(int row, int column);

  std::vector<double> levels_;
  bool refreshing_ = false;
};

}  // namespace velmora
