#pragma once
// The sensor reconversion definitions beside temperature: inner temperature, conductivity and
// salinity, heart rate, light and load cell. Each shows its settings, and only OK stores them.
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "calibration/sensor_definitions.h"
#include "calibration/ui/offset_frames.h"
#include "calibration/ui/radio_group.h"
#include "calibration/ui/single_spike_frame.h"
#include "core/ui/master_form.h"

namespace velmora {

// The linear drift group of the conductivity and light definitions.
struct DriftControls {
  QGroupBox* LineBox;
  QRadioButton *LadRbt, *LdRbt, *LMSub, *LMAdd;
  QGroupBox* LMGBox;
  QSpinBox *LAV, *LAT;
};

// "Temp. Inner Reconvert Definition ".
class TDRTiForm : public TMasterForm {
  Q_OBJECT
 public:
  explicit TDRTiForm(QWidget* parent = nullptr);
  bool Execute(TSettingsOffset& offset, PSpikeRecord spike);

  TOffSetFrame* OffSetFrame;
  TSingleSpikeFrame* SingleSpikeFrame1;
  QPushButton *OKBtn, *CancelBtn;
};

// What the conductivity definition edits besides the program-run settings.
struct ConductivityDefinition {
  TSettingsOffset offset;
  long double ctpRef = 0;  // fixed depth, m
  bool zeroOorSal = false;
  bool salNoTempCorr = false;  // gSalNoTempCorr: the circuit's temperature correction left out
  bool pressCorrOffered = true;  // the fixed depth is not offered to a CTD sub-type in sensor mode 3 or more
  bool pressCorrStored = true;   // models 5 and 21 without an active sub-type keep the choice
};

// "Conductivity / Salinity Reconvert Definition ".
class TDRSForm : public TMasterForm {
  Q_OBJECT
 public:
  explicit TDRSForm(QWidget* parent = nullptr);
  bool Execute(ConductivityDefinition& d, SensorDefinitions& s, PSpikeRecord spike);

  QCheckBox *TempcorCb, *UserDefPressCor, *SetConducToZero;
  QSpinBox *CTP, *CondLinearFromPoint;
  DriftControls drift;
  TOffSetFrame* OffSetFrame;
  TSingleSpikeFrame* SingleSpikeFrame1;
  QPushButton *OKBtn, *CancelBtn;
};

// "Heart Rate Reconvert Definition ".
class TDRHForm : public TMasterForm {
  Q_OBJECT
 public:
  explicit TDRHForm(QWidget* parent = nullptr);
  bool Execute(HeartRateSettings& h, PSpikeRecord spike);

  QCheckBox* HRQIon;
  TRadioGroup *QIdef, *OUTbox, *AndOrLimits;
  QSpinBox *LowLim, *HighLim;
  TSingleSpikeFrame* SingleSpikeFrame1;
  QPushButton *OKBtn, *CancelBtn;
};

// What the light definition edits besides the program-run settings.
struct LightDefinition {
  TSettingsOffset offset;
  bool ocrLinCalcAtRetrieve = false;
};

// "Light Reconvertion Definition ".
class TDRLForm : public TMasterForm {
  Q_OBJECT
 public:
  explicit TDRLForm(QWidget* parent = nullptr);
  bool Execute(LightDefinition& d, LightSettings& l, PSpikeRecord spike);

  QCheckBox* TempcorCb;
  DriftControls drift;
  TLinearEstimationFrame* LinearEstimationFrame;
  TOffSetFrame* OffSetFrame;
  TSingleSpikeFrame* SingleSpikeFrame1;
  QPushButton *OKBtn, *CancelBtn;
};

// "Load Cell Reconvert Definition ".
class TLoadCellReconvertDefinitionForm : public QDialog {
  Q_OBJECT
 public:
  explicit TLoadCellReconvertDefinitionForm(QWidget* parent = nullptr);
  bool Execute(TSettingsOffset& offset);

  TOffSetFrame* OffSetFrame;
  QPushButton *OKBtn, *CancelBtn;
};

}  // namespace velmora
