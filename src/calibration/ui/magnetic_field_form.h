#pragma once
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "calibration/magnetic_field_definition.h"
#include "core/ui/master_form.h"

namespace velmora {

// "Magnetic field definition": deployment and retrieval positions, times and field strengths.
class TPosForm : public TMasterForm {
  Q_OBJECT
 public:
  explicit TPosForm(QWidget* parent = nullptr);
  // False at once for recorder types other than 15, 16 and 17; else true when stored on OK.
  // `recorderField` is the recorder's own field reference, `newLayout` the type-16 register variant.
  bool Execute(MagneticFieldDefinition& d, int recorderType, uint16_t recorderField, bool newLayout);

  struct Location {
    QGroupBox* box;
    QDateEdit* date;
    QSpinBox *hour, *minute, *latD, *latM, *latS, *field;
  };
  Location D, R;
  QGroupBox *DRB, *Magnetic;
  QCheckBox *UsePOS, *UserOn, *TcorrMag;
  QLabel* recValLabel;
  QSpinBox* MagReference;
  QPushButton *OKBtn, *CancelBtn;

 private:
  Location MakeLocation(const QString& caption);
  void Load(const Location& l, long double latitude, TDateTime time, long double field);
  void Store(const Location& l, long double& latitude, TDateTime& time, long double& field) const;
};

}  // namespace velmora
