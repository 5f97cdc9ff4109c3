#pragma once
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <functional>
#include <vector>

#include "calibration/reconversion_definition.h"
#include "calibration/ui/radio_group.h"
#include "core/ui/master_form.h"

namespace velmora {

// "Data Reconvert Definition ": how the next re-conversion of the raw data is done.
class TDRForm : public TMasterForm {
  Q_OBJECT
 public:
  // The start of the sequence from the MID image (date, time of day).
  using MidStart = std::function<void(TDateTime& date, TDateTime& time)>;

  explicit TDRForm(QWidget* parent = nullptr);
  // Shows `d` prepared for the recorder and stores it on OK. Cancel, or a refused time adjustment
  // (its messages in `faults`, and false), leaves `d` as it was; a corrected start adds an
  // information to `faults`. `now` is the computer's time.
  bool Execute(ReconversionDefinition& d, const ReconversionContext& c, const MidStart& midStart, TDateTime now,
               std::vector<DefinitionFault>& faults);

  QGroupBox *STBox, *IBox, *RDdefBox, *CCBox, *OorGb, *LineBox, *LMGBox;
  QDateEdit* DatePicker;
  QSpinBox *SHSpin, *SMSpin, *ReConSD, *ReConND, *LAV, *LAT;
  QPushButton *MidBt, *PrevBt, *OKBtn, *CancelBtn;
  QRadioButton *URIbtn, *UNIbtn, *Abtn, *UBtn, *CCMid, *CCRID, *CCRBD;
  QRadioButton *OorRb0, *OorRb1, *OorRb2, *OorRb3, *LadRbt, *LdRbt, *LMSub, *LMAdd;
  QCheckBox *DECcb, *RemoveFutureChbox, *EnableBinZeroCorrChBox, *SkipInvalidMeasurementsChk, *CalSekCorrectChk;
  QLabel* LCND;
  TRadioGroup* TOCR_box;
  QLineEdit* CommentBox;

 private:
  void ShowStart(TDateTime date, TDateTime time);
  void ShowLinearAdjustment(bool on);
  TDateTime ShownDate() const;
  TDateTime ShownTime() const;
};

}  // namespace velmora
