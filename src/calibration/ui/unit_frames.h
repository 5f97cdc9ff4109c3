#pragma once
// The frames that show and edit one unit-settings record each, and the "Units" dialog that
// hosts all of them.
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include <string>

#include "calibration/ui/radio_group.h"
#include "core/ui/master_form.h"
#include "core/units.h"

namespace velmora {

// A unit radio group (its item index the unit's ordinal) and a decimals field.
class TUnitFrame : public QFrame {
  Q_OBJECT
 public:
  // Without items the frame has no unit group (the pasteurisation frame has two decimals fields).
  TUnitFrame(const QString& groupCaption, const QStringList& items, const QString& decimalsLabel, int maxDecimals,
             int columns = 1, QWidget* parent = nullptr);
  int Unit() const { return group && group->ItemIndex() > 0 ? group->ItemIndex() : 0; }
  void SetUnit(int unit) {
    if (group) group->SetItemIndex(unit);
  }

  TRadioGroup* group = nullptr;
  QLabel* decimalsLabel;
  QSpinBox* decimals;
};

class TUnitsTFrame : public TUnitFrame {
  Q_OBJECT
 public:
  explicit TUnitsTFrame(bool inner = false, QWidget* parent = nullptr);
  TUnitsT GetValues() const { return {TTemperature(Unit()), decimals->value()}; }
  void SetValues(const TUnitsT& v);
};

class TUnitsPFrame : public TUnitFrame {
  Q_OBJECT
 public:
  explicit TUnitsPFrame(QWidget* parent = nullptr);
  TUnitsP GetValues() const;
  void SetValues(const TUnitsP& v);
};

class TUnitsLFrame : public TUnitFrame {
  Q_OBJECT
 public:
  explicit TUnitsLFrame(QWidget* parent = nullptr);
  TUnitsL GetValues() const { return {TLight(Unit()), decimals->value()}; }
  void SetValues(const TUnitsL& v);
};

class TUnitsLCFrame : public TUnitFrame {
  Q_OBJECT
 public:
  explicit TUnitsLCFrame(QWidget* parent = nullptr);
  TUnitsLC GetValues() const { return {TLoadCell(Unit()), decimals->value()}; }
  void SetValues(const TUnitsLC& v);
};

class TUnitsPRFrame : public TUnitFrame {
  Q_OBJECT
 public:
  explicit TUnitsPRFrame(QWidget* parent = nullptr);
  TUnitsPR GetValues() const { return {TCompassPoints(Unit()), decimals->value()}; }
  // The layout follows the recorder type.
  void SetValues(const TUnitsPR& v, int recorderType);
  QLabel *Label4, *Label5;
};

class TUnitsPuFrame : public TUnitFrame {
  Q_OBJECT
 public:
  explicit TUnitsPuFrame(QWidget* parent = nullptr);
  TUnitsPu GetValues() const { return {decimals->value(), CoSpn->value()}; }
  void SetValues(const TUnitsPu& v);
  QSpinBox* CoSpn;
};

// Decimals of salinity and conductivity, each in its own group.
class TUnitsSFrame : public QFrame {
  Q_OBJECT
 public:
  explicit TUnitsSFrame(QWidget* parent = nullptr);
  TUnitsS GetValues() const { return {SalSpn->value(), ConSpn->value()}; }
  void SetValues(const TUnitsS& v);
  QSpinBox* SalSpn;
  QSpinBox* ConSpn;
};

// Decimals of the sound velocity.
class TUnitsVFrame : public QFrame {
  Q_OBJECT
 public:
  explicit TUnitsVFrame(QWidget* parent = nullptr);
  int GetValues() const { return ND->value(); }
  void SetValues(int decimals) { ND->setValue(decimals); }
  QSpinBox* ND;
};

// What the "Units" dialog shows and which frames the recorder has.
struct UnitsDialogSettings {
  TUnitsT t, ti;
  TUnitsP p;
  TUnitsL l;
  TUnitsLC lc;
  TUnitsPR pr;
  TUnitsPu pu;
  TUnitsS s{2, 2};
  int32_t v = 2;  // sound velocity decimals
};
struct UnitFramesShown {
  bool temperature = true, pasteurisation = false, pressure = false, innerTemperature = false, light = false,
       loadCell = false, compass = false, salinity = false;  // salinity: also conductivity and sound velocity
  bool pressureBarAndPsiOnly = false;                        // the edition offers no depth units
  std::string caption = "Units";
};

class TUnitSettingsForm : public TMasterForm {
  Q_OBJECT
 public:
  explicit TUnitSettingsForm(QWidget* parent = nullptr);
  // Shows the settings; on OK every frame, hidden ones included, stores into `settings`.
  bool Execute(UnitsDialogSettings& settings, const UnitFramesShown& shown, int recorderType);

  TUnitsTFrame *T, *Ti;
  TUnitsPuFrame* Pu;
  TUnitsPFrame* P;
  TUnitsLFrame* L;
  TUnitsLCFrame* LC;
  TUnitsPRFrame* PR;
  TUnitsSFrame* S;
  TUnitsVFrame* V;
  QPushButton *OKBtn, *CancelBtn;

 private:
  void LoadSettings(const UnitsDialogSettings& settings, const UnitFramesShown& shown, int recorderType);
  void StoreSettings(UnitsDialogSettings& settings) const;
};

}  // namespace velmora
