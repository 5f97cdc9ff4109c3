#pragma once
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QSpinBox>

#include "calibration/ui/offset_frames.h"
#include "calibration/ui/single_spike_frame.h"
#include "core/ui/master_form.h"

namespace velmora {

// What the temperature definition edits.
struct TemperatureDefinition {
  TSettingsOffset offset;
  LinearEstimationSetting linearEstimation;
  bool disableInnerTempCorrection = false;
  // Temperature response shift during a dive; the points are kept 0-based.
  bool enabledTSD = false;
  uint16_t startTSD = 0, endTSD = 0, shiftTSD = 20;
  PSpikeRecord spike = nullptr;
  bool innerTemperatureShown = false;  // the recorder corrects temperature with its inner sensor
  bool diveShiftShown =
      true;  // the dive's response shift is offered; otherwise reset on opening  // the temperature's single-spike record, changed after OK
};

// "Temperature Reconvert Definition ".
class TDRTForm : public TMasterForm {
  Q_OBJECT
 public:
  explicit TDRTForm(QWidget* parent = nullptr);
  bool Execute(TemperatureDefinition& d);

  QGroupBox* TempShiftDivePnl;
  QCheckBox *EnabledTSD, *CorrectionInnerTemperatureChk;
  QSpinBox *StartTSD, *EndTSD, *ShiftTSD;
  TOffSetFrame* OffSetFrame;
  TLinearEstimationFrame* LinearEstimationFrame;
  TSingleSpikeFrame* SingleSpikeFrame1;
  QPushButton *OKBtn, *CancelBtn;
};

}  // namespace velmora
