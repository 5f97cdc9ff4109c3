#pragma once
// The settings dialogs of the time-synchronous and rate-of-change data files.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "calibration/rate_of_change.h"
#include "calibration/time_synchronous_file.h"
#include "calibration/ui/radio_group.h"
#include "core/ui/master_form.h"

namespace velmora {

class TTSDForm : public TMasterForm {
  Q_OBJECT
 public:
  explicit TTSDForm(QWidget* parent = nullptr);
  // Shows the settings; on OK stores them and returns true.
  bool Execute(TsdSettings& settings);

  QCheckBox *MTSD, *IES;
  TRadioGroup* SIRbt;
  QPushButton *OKBtn, *CancelBtn;
};

class TROCForm : public TMasterForm {
  Q_OBJECT
 public:
  explicit TROCForm(QWidget* parent = nullptr);
  // Shows the settings; on OK stores them and returns true. With the prefix m the decimals
  // become 0 at once, also when the dialog is then cancelled.
  bool Execute(RocSettings& settings);

  QCheckBox *MROC, *Um;
  TRadioGroup* TIRbt;
  QSpinBox* ND;
  QLabel* L1;
  QPushButton *OKBtn, *CancelBtn;
};

}  // namespace velmora
