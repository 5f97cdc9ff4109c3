#pragma once
// The frame of the sensor definitions that edits one channel's single-spike correction.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <array>

#include "calibration/single_spike_correction.h"

namespace velmora {

class TSingleSpikeFrame : public QWidget {
  Q_OBJECT
 public:
  explicit TSingleSpikeFrame(QWidget* parent = nullptr);
  // Binds the frame to a record and shows it; without one the frame is hidden.
  void SetRecord(PSpikeRecord record);
  // The controls into the bound record: a field that holds no number switches the correction off.
  void CommitChanges();
  // Before OK closes the dialog: a field that holds text that is no number is named in a
  // box and gets the focus, and the dialog stays open (false). An empty field passes.
  bool InputAccepted();

  QGroupBox* GroupBox1;
  QCheckBox *ActiveChk, *SlopeChk;
  QLabel *TimeLbl, *LimitLbl;
  QLineEdit *TimeTxt, *LimitTxt;
  QComboBox* UnitCbo;

 private:
  void NumberFieldChange(QLineEdit* edit, int tag);

  PSpikeRecord FRecord = nullptr;
  std::array<bool, 2> FInvalid{};  // 0 the time, 1 the limit
};

}  // namespace velmora
