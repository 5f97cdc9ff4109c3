#pragma once
// "Set New Measurement Sequence" for the GPS recorder: the single interval
// with its GPS count, and the seven interval types of a sequence with their
// own GPS choices; both with the special temperature-depth interval (STDI),
// what a good fix is and the initial position with its receive code format.
#include <QGroupBox>

#include <array>

#include "setup/gps_interval_rules.h"
#include "setup/ui/interval_widgets.h"
#include "setup/ui/multiple_interval_form.h"
#include "setup/ui/nms_base_form.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QSpinBox;

namespace velmora {

// A captioned group of radio items; the item index is the checked item's position.
class GpsChoiceGroup : public QGroupBox {
  Q_OBJECT
 public:
  GpsChoiceGroup(const QString& caption, const QStringList& items, int columns, QWidget* parent);
  int ItemIndex() const;
  void SetItemIndex(int index);
  QRadioButton* Item(int index) const;

 private:
  QButtonGroup* group_;
};

// The STDI spins, the good-fix choice and the initial position, which both
// dialogs share.
class GpsSharedControls {
 public:
  GpsSharedControls(QWidget* parent, bool multipleDialog);

  GpsStdi Stdi() const;
  void ShowStdi(const GpsStdi& stdi);
  TFPS Position() const;
  void ShowPosition(const TFPS& position);

  QGroupBox* stdiBox;
  QSpinBox* SIHSpin;
  QSpinBox* SIMSpin;
  QSpinBox* SISSpin;
  QSpinBox* SINSpin;
  GpsChoiceGroup* RbGood;
  GpsChoiceGroup* Tmode;
  QGroupBox* GB1;
  GpsChoiceGroup* NS;
  GpsChoiceGroup* EW;
  QSpinBox* BK;
  QSpinBox* LK;
};

class TDefGPSForm : public TNmsBaseForm {
  Q_OBJECT
 public:
  TDefGPSForm(RecorderSession& session, UserSettings& settings, QWidget* parent = nullptr,
              TMeasurementDefinition& def = gMeasurementDefinition);
  static bool Execute(bool showUserDialog, bool connectionWizard, TDateTime startTime, RecorderSession& session,
                      UserSettings& settings, QWidget* parent = nullptr);

  QSpinBox* HSpin() const { return h_; }
  QSpinBox* MSpin() const { return m_; }
  QSpinBox* SSpin() const { return s_; }
  QSpinBox* GSpin() const { return g_; }
  QCheckBox* CbGPSPry() const { return primary_; }
  GpsChoiceGroup* RbAG() const { return afterGood_; }
  GpsChoiceGroup* RGSI() const { return stdiChoice_; }
  const GpsSharedControls& Shared() const { return shared_; }

 protected:
  void SaveLast() override;
  void RestoreLast() override;
  void LoadSettings() override;
  void StoreSettings(bool showUserDialog, TDateTime& start, TCalcIntervals& intervals) override;
  void LoadTemplate(bool fromTemplate) override;
  bool Validate() override;

 private:
  struct Controls {
    GpsIntervalRow row;
    GpsStdi stdi;
    int good = 0, afterGood = 0;
    TFPS position;
  };
  Controls Read() const;
  void Show(const Controls& c);
  void ShowRow(const GpsIntervalRow& row);

  QSpinBox* h_;
  QSpinBox* m_;
  QSpinBox* s_;
  QSpinBox* g_;
  QCheckBox* primary_;
  GpsChoiceGroup* afterGood_;
  GpsChoiceGroup* stdiChoice_;
  GpsSharedControls shared_;
  Controls last_;
  TGpsCor cor_;  // the STDI placement of the last check
};

class TDefMGPSForm : public TNmsMultipleInterval {
  Q_OBJECT
 public:
  TDefMGPSForm(RecorderSession& session, UserSettings& settings, QWidget* parent = nullptr,
               TMeasurementDefinition& def = gMeasurementDefinition);
  static bool Execute(bool showUserDialog, bool connectionWizard, TDateTime startTime, RecorderSession& session,
                      UserSettings& settings, QWidget* parent = nullptr);

  // Interval type 1..7.
  QSpinBox* HS(int type) const { return row(type).h; }
  QSpinBox* MS(int type) const { return row(type).m; }
  QSpinBox* SS(int type) const { return row(type).s; }
  QSpinBox* NS(int type) const { return row(type).n; }
  QSpinBox* GS(int type) const { return row(type).g; }
  QCheckBox* CbGP(int type) const { return row(type).primary; }
  QComboBox* CombSI(int type) const { return row(type).stdi; }
  QComboBox* CombAG(int type) const { return row(type).afterGood; }
  const GpsSharedControls& Shared() const { return shared_; }

 protected:
  void SaveLast() override;
  void RestoreLast() override;
  void LoadSettings() override;
  void StoreSettings(bool showUserDialog, TDateTime& start, TCalcIntervals& intervals) override;
  void LoadTemplate(bool fromTemplate) override;
  bool Validate() override;

 private:
  struct Row : IntervalTypeSpins {
    QSpinBox* g;
    QCheckBox* primary;
    QComboBox* stdi;
    QComboBox* afterGood;
  };
  const Row& row(int type) const { return rows_.at(std::size_t(type - 1)); }
  GpsRows Rows() const;
  void ShowRows(const GpsRows& rows);
  void ShowTypeMessage(const IntervalMessage& message) const;
  void ShowSingleMessage(const IntervalMessage& message) const;

  std::array<Row, 7> rows_{};
  GpsSharedControls shared_;
  GpsRows lastRows_{};
  GpsStdi lastStdi_;
  int lastGood_ = 0;
  TFPS lastPosition_;
};

}  // namespace velmora
