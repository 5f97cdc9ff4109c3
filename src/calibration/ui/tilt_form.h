#pragma once
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <array>

#include "calibration/ui/radio_group.h"
#include "calibration/ui/single_spike_frame.h"
#include "core/ui/master_form.h"

namespace velmora {

// What the tilt dialog edits.
struct TiltSettings {
  bool adjust = false, adjustAtRetrieve = false;
  std::array<double, 3> offsets{};  // X, Y, Z in degrees; negative subtracts
  bool newRange = false, newRangeAtRetrieve = false;
  std::array<uint16_t, 6> range = {1500, 2500, 1500, 2500, 1500, 2500};  // X, Y, Z min and max
  uint16_t eal = 30;
  bool option90 = true, quiescent = false, swapXZ = false, noPitchLimit = false;
};

// Where the range buttons take their values from.
struct TiltRangeSources {
  std::array<uint16_t, 6> statistics{};  // last conversion: X, Y, Z min and max
  std::array<uint16_t, 6> calibration = {1263, 2738, 1260, 2721, 1260, 2721};
};

// "Tilt Definition" ("3D-Tilt Definition" for type 39).
class TTiltForm : public TMasterForm {
  Q_OBJECT
 public:
  explicit TTiltForm(QWidget* parent = nullptr);
  // `spike`: the single-spike record of the three tilt axes, changed only by OK.
  bool Execute(TiltSettings& settings, const TiltRangeSources& sources, int recorderType, PSpikeRecord spike);
  // New ranges are set in production only: elsewhere their group is hidden and the stored choice stays.
  void OfferNewRanges(bool offered);

  QGroupBox *ZeroBox, *OGB, *GroupBox1;
  QCheckBox *Aadj, *CB2, *NewOr, *CB3, *K90Option, *SwapXZ, *QuiescentOptionChb, *DisablePitchLimitChk;
  std::array<TRadioGroup*, 3> ad;        // Xad, Yad, Zad
  std::array<QDoubleSpinBox*, 3> ov;     // XOV, YOV, ZOV
  std::array<QSpinBox*, 6> rangeFields;  // X_min, X_max, Y_min, Y_max, Z_min, Z_max
  QSpinBox* TiltBoundarySpn;
  QPushButton *LPbtn, *RIDbtn, *CURbtn, *OKBtn, *CancelBtn;
  QLabel* RangeError;
  TSingleSpikeFrame* SingleSpikeFrame1;

 private:
  void ShowRanges(const std::array<uint16_t, 6>& values);
  void Confirm();
  std::array<uint16_t, 6> lastDefined_{};
};

}  // namespace velmora
