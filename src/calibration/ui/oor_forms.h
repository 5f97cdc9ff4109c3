#pragma once
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <array>
#include <vector>

#include "calibration/oor_limit_definition.h"
#include "calibration/ui/radio_group.h"
#include "core/ui/master_form.h"

class QGridLayout;

namespace velmora {

// What the limit dialog needs to know of the recorder.
struct OorDialogContext {
  int type = 2;
  bool hasTi = false;
  bool subTypeActive = false;
  bool type0Fw22 = false;
};

// "Set Out Of Range (OOR) Parameters": the user limits of the recorder type's channels.
class TDefTOORForm : public TMasterForm {
  Q_OBJECT
 public:
  explicit TDefTOORForm(QWidget* parent = nullptr);
  // Shows `e` for `kind`; on OK (after the pairs pass the check) stores the fields into `e`.
  bool Execute(OorLimitEdit& e, OorDialogKind kind, const OorDialogContext& c, const OorSettings& limits);

  struct Row {
    QWidget* panel;
    QLabel *name, *range;
    QSpinBox *dvMin, *dvMax, *uvMin, *uvMax;  // no DV fields in the salinity row
  };
  std::array<Row, kOorRowCount> rows;
  QCheckBox* DisplayChk;
  QLabel* CompassNote;
  QPushButton *btnDefault, *btnPrev, *OkBut, *CancelBut;

 private:
  void Show(const OorLimitEdit& e);
  OorLimitEdit Shown() const;
  void Confirm();
  std::vector<QGridLayout*> grids_;  // the header's and each row's, columns shared
  OorLimitEdit last_;
  OorDialogKind kind_ = OorDialogKind::Temperature;
  OorDialogContext context_;
  const OorSettings* limits_ = nullptr;
};

// "OOR Correction": what the tests do with a value outside its limits.
class TDEfOorCorrForm : public TMasterForm {
  Q_OBJECT
 public:
  explicit TDEfOorCorrForm(QWidget* parent = nullptr);
  bool Execute(uint8_t& dvMode, uint8_t& uvMode);

  TRadioGroup *DVRG, *UVRG;
  QPushButton *OKBtn, *CancelBtn;
};

}  // namespace velmora
