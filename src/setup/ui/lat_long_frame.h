#pragma once
// The deployment position in degrees, minutes and seconds with its
// hemisphere, so that a position less than one degree south or west keeps
// its sign.
#include <QWidget>

class QComboBox;
class QSpinBox;

namespace velmora {

class TLatLongFrame : public QWidget {
  Q_OBJECT
 public:
  explicit TLatLongFrame(QWidget* parent = nullptr);

  double GetLatitude() const;
  double GetLongitude() const;
  void Init(double latitude, double longitude);

  QSpinBox* DLatD() const { return latD_; }
  QSpinBox* DLatM() const { return latM_; }
  QSpinBox* DLatS() const { return latS_; }
  QComboBox* DLatH() const { return latH_; }  // "N", "S"
  QSpinBox* DLonD() const { return lonD_; }
  QSpinBox* DLonM() const { return lonM_; }
  QSpinBox* DLonS() const { return lonS_; }
  QComboBox* DLonH() const { return lonH_; }  // "E", "W"

 private:
  QSpinBox* latD_;
  QSpinBox* latM_;
  QSpinBox* latS_;
  QComboBox* latH_;
  QSpinBox* lonD_;
  QSpinBox* lonM_;
  QSpinBox* lonS_;
  QComboBox* lonH_;
};

}  // namespace velmora
