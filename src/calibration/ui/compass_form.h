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
#include "core/recorder_families.h"
#include "core/ui/master_form.h"

namespace velmora {

// What the compass dialog edits.
struct CompassSettings {
  bool adjust = false, adjustAtRetrieve = false;
  double offset = 0;  // heading offset in degrees; negative subtracts
  bool newRange = false, newRangeAtRetrieve = false;
  std::array<uint16_t, 6> range = {1500, 2500, 1500, 2500, 15000, 17000};  // U, V, W min and max
  uint16_t boundary = 0;                                                   // round-off angle, 0..45
  bool tiltCorrection = true, lastOnBigTilt = false, lastOnBigAcceleration = false;
  bool pitchRollOn = false;
  int32_t pitch = 0, roll = 0;
};

// What the dialog needs to know of the recorder and where the range buttons take their values from.
struct CompassContext {
  int type = 10;
  int firmware = 1;
  std::array<uint16_t, 6> statistics{};                              // U, V, W min and max
  std::array<uint16_t, 4> calibrationXY = {1263, 2738, 1260, 2721};  // X, Y min and max
  std::array<uint16_t, 6> calibrationUVW = {16000, 16768, 16000, 16768, 16000, 16768};
};

// "Compass Reconvert Definition": the heading recorder (type 39), the tilt-compass types 14 to 17
// and the compass recorders (type 10).
class TDCompassForm : public TMasterForm {
  Q_OBJECT
 public:
  explicit TDCompassForm(QWidget* parent = nullptr);
  // `spike`: the single-spike record of the heading, changed only by OK.
  bool Execute(CompassSettings& settings, const CompassContext& context, PSpikeRecord spike);
  // New ranges are set in production only: elsewhere their group and switch are hidden and the
  // stored choice and ranges stay.
  void OfferNewRanges(bool offered) { rangesOffered_ = offered; }

  QGroupBox *ZeroBox, *XGB, *OGB, *CorrCompPR, *GroupBox1;
  QCheckBox *Aadj, *CB2, *NewOr, *CB3, *UPR2CC, *CorComp, *BigTiltLast, *BigGvectorLast;
  TRadioGroup* Xad;
  QDoubleSpinBox* XOV;
  std::array<QSpinBox*, 6> rangeFields;  // X_min (U), X_max, Y_min (V), Y_max, W_min, W_max
  QLabel *Label4, *Label3, *LabelW, *RangeError;
  QSpinBox *PCorr, *RCorr, *CompBoundarySpn;
  QPushButton *LPbtn, *RIDbtn, *CURbtn, *OKBtn, *CancelBtn;
  TSingleSpikeFrame* SingleSpikeFrame1;

 private:
  void ShowRanges(const std::array<uint16_t, 6>& values);
  void Confirm();
  void SetUpForType(const CompassContext& c);
  bool HasW() const { return IsMagnetometerModel(type_); }
  // The heading recorder keeps its ranges as they are.
  bool RangesOffered() const;
  std::array<uint16_t, 6> lastDefined_{};
  CompassContext context_;
  int type_ = 10;
  bool rangesOffered_ = true;
};

}  // namespace velmora
