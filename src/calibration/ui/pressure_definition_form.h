#pragma once
// "Pressure Reconvert Definition ": gravity and density of the depth, the temperature
// corrections of pressure, the linear drift, the frozen temperature of a pressure step, the
// offset and the single-spike correction of depth and pressure.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "calibration/pressure_definition.h"
#include "calibration/ui/offset_frames.h"
#include "calibration/ui/single_spike_frame.h"
#include "core/ui/master_form.h"

namespace velmora {

// What the dialog needs to know of the recorder and the program.
struct PressureDialogContext {
  int type = 2;
  bool subTypeActive = false;
  uint8_t sensorMode = 0;
  bool fennick = false;  // the pasteurisation edition
  int firmware = 0;
  bool productionMode = false;
  bool depthUnit = true;  // pressure shown in metres or fathoms
  bool pressureModel = true;
};

// The settings the recorder INI keeps (and the choices kept elsewhere).
struct PressureDefinition {
  TSettingsOffset offset;
  bool useSWD = true, densityAdjusAtRetrieve = true;
  bool tempCorPonly = false;
  long double justPTref = 20;
  bool pressCurChk = false, disablePreTempCorrection = false, unitBarCorrection = true, atmCorrection = false;
  bool ocrLinCalcAtRetrieve = false;
  bool useFreeze = false;
  int32_t freezeFrom = 5211, freezeTo = 5365;
  long double freezeTemp = 19.49L;
  long double tlcCoefficient = 0.0023L;
  bool type2Fw21Option = true;  // the load correction of model 2 from firmware 21
  PSpikeRecord spike = nullptr;
};

class TDRPForm : public TMasterForm {
  Q_OBJECT
 public:
  explicit TDRPForm(QWidget* parent = nullptr);
  bool Execute(PressureDefinition& d, PressureSettings& s, const PressureDialogContext& c);

  QGroupBox *DepthBox, *DensityBox, *LineBox, *LMGBox, *OutCalRangeBox, *FreezeTempCorrInStepGroup;
  QRadioButton *DSBtn, *DUBtn, *DLatBtn, *LadRbt, *LdRbt, *LMSub, *LMAdd;
  QLineEdit *ReDepthG, *T, *TLC, *FTemp;
  QSpinBox *DLatD, *DLatM, *DLatS, *LAV, *LAT, *FromPoint, *ToPoint;
  QCheckBox *DLatSouth, *USWD, *AtRDcb, *TP, *CorrectionTemperatureChk, *CorrectionInnerTemperatureChk,
      *UnitBarCorrectionChk, *AtmCorrectionChk, *TempCorrWithPress, *Override_Type_TLC, *COCR, *UCOCRNt, *FreezeStep;
  QLabel *Tl, *TLClb;
  TOffSetFrame* OffSetFrame;
  TSingleSpikeFrame* SingleSpikeFrame1;
  QPushButton *OKBtn, *CancelBtn;

 private:
  void GravityChoice();
  void SeawaterClick();
  void ShowReference();
  PressureDialogContext context_;
};

}  // namespace velmora
