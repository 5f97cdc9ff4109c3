#pragma once
// The frames that edit one channel's offset and its linear estimation outside the calibration
// range; the sensor definitions host them.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>

#include "conversion/conversion_settings.h"

namespace velmora {

struct LinearEstimationSetting {
  bool FOn = false;
  bool FOnRetrieveData = false;
};

class TOffSetFrame : public QWidget {
  Q_OBJECT
 public:
  // `unit` completes the caption "Offset adjustment value" (for example " [m°C]").
  TOffSetFrame(const QString& caption, const QString& unit, QWidget* parent = nullptr);
  void SetValues(const TSettingsOffset& values, bool useStartFrom);
  TSettingsOffset GetValues() const;

  QGroupBox *ZeroBox, *PMGBox;
  QRadioButton *ZAdRbt, *AdRbt, *PMSub, *PMAdd;
  QCheckBox* CB2;
  QSpinBox *ZA, *CondOffsetFromPoint;
  QLabel* Label4;

 private:
  void ShowOffset(bool on);
};

class TLinearEstimationFrame : public QWidget {
  Q_OBJECT
 public:
  explicit TLinearEstimationFrame(QWidget* parent = nullptr);
  void SetValues(const LinearEstimationSetting& values);
  LinearEstimationSetting GetValues() const;

  QGroupBox* OutCalRangeBox;
  QCheckBox *COCR, *UCOCRNt;
};

}  // namespace velmora
