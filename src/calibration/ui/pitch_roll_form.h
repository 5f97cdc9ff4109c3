#pragma once
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <array>

#include "calibration/ui/radio_group.h"
#include "core/ui/master_form.h"

namespace velmora {

// What the pitch-and-roll dialog edits.
struct PitchRollSettings {
  bool adjust = false, adjustAtRetrieve = false;
  std::array<double, 2> offsets{};  // pitch (X) and roll (Y) in degrees; negative subtracts
  bool newRange = false, newRangeAtRetrieve = false;
  std::array<uint16_t, 4> range = {1500, 2500, 1500, 2500};  // X min, X max, Y min, Y max
};

// Where the range buttons take their values from (X min, X max, Y min, Y max).
struct PitchRollRangeSources {
  std::array<uint16_t, 4> statistics{};
  std::array<uint16_t, 4> calibration = {1263, 2738, 1260, 2721};
};

// "Pitch & Roll Reconvert Definition": recorder types 9 and 11.
class TD2DRForm : public TMasterForm {
  Q_OBJECT
 public:
  explicit TD2DRForm(QWidget* parent = nullptr);
  bool Execute(PitchRollSettings& settings, const PitchRollRangeSources& sources);

  QGroupBox *ZeroBox, *XGB, *YGB, *OGB;
  QCheckBox *Aadj, *CB2, *NewOr, *CB3;
  std::array<TRadioGroup*, 2> ad;        // Xad, Yad
  std::array<QDoubleSpinBox*, 2> ov;     // XOV, YOV
  std::array<QSpinBox*, 4> rangeFields;  // X_min, X_max, Y_min, Y_max
  QPushButton *LPbtn, *RIDbtn, *CURbtn, *OKBtn, *CancelBtn;
  QLabel* RangeError;

 private:
  void ShowRanges(const std::array<uint16_t, 4>& values);
  void Confirm();
  std::array<uint16_t, 4> lastDefined_{};
  PitchRollRangeSources sources_;
};

}  // namespace velmora
