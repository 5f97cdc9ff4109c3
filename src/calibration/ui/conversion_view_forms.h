#pragma once
// Small dialogs around conversion and viewing: the pasteurisation start limit, the GPS
// receive code formats and which result files open after a conversion.
#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>

#include "calibration/ui/radio_group.h"
#include "core/recorder_rules.h"
#include "core/ui/master_form.h"

namespace velmora {

// "Pasteurisation Definition": Enter cancels (Cancel is the default button).
class TSetCovForm : public TMasterForm {
  Q_OBJECT
 public:
  explicit TSetCovForm(QWidget* parent = nullptr);
  bool Execute(uint16_t& puLimit);

  QSpinBox* PUST;
  QPushButton *OkBut, *CancelBut;
};

// "Set Primary GPS Receive Code Formats": Enter cancels; only OK stores.
class TDefRGpsCForm : public TMasterForm {
  Q_OBJECT
 public:
  explicit TDefRGpsCForm(QWidget* parent = nullptr);
  bool Execute(TGpsCodeFormats& f, bool& useHemisphere);

  TRadioGroup *NS, *EW, *Tmode;
  QSpinBox *BK, *LK;
  QCheckBox* UseNSEW;
  QPushButton *OKBtn, *CancelBtn;
};

// Which files the main window opens after a conversion, a reconversion or a sequence choice.
struct ViewDataDefinition {
  bool afterReconViewDAT = true, afterReconViewTSD = false, afterReconViewROC = false;
  bool afterSSView = true, afterDRView = true;
  bool onlBin = false;
  bool onlBinOffered = false;  // models with the IND -> RAM step
};

// "View Data Definition".
class TConvDefForm : public TMasterForm {
  Q_OBJECT
 public:
  explicit TConvDefForm(QWidget* parent = nullptr);
  bool Execute(ViewDataDefinition& d);

  QCheckBox *VDAT, *VTSD, *VROC, *VDAS, *OnlBin, *VDT;
  QPushButton *OKBtn, *CancelBtn;
};

}  // namespace velmora
