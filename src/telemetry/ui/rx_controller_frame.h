#pragma once
// The receiver's bench-test frame, docked at the left of the main window, and
// its configuration dialog.
#include <QDialog>
#include <QPointer>

#include <functional>
#include <memory>

#include "telemetry/rx_controller.h"
#include "telemetry/ui/controller_frame_base.h"

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QSpinBox;

namespace velmora {

// "Config": one dialog for the program's life, so its values persist.
class TKrestConfigRxForm : public QDialog {
  Q_OBJECT
 public:
  // Shows the dialog; on OK fills `config` and returns true. `groupOpen` tells whether a
  // recorder group is open ("Use Group" needs one).
  static bool Execute(TConfigRx& config, std::function<bool()> groupOpen, QWidget* parent);
  static TKrestConfigRxForm* Instance();

 private:
  explicit TKrestConfigRxForm(QWidget* parent);
  void CheckGroup();

  QSpinBox *pulse_, *pulseInterval_, *packageInterval_, *sPulseFactor_;
  QCheckBox *useClocking_, *useGroup_;
  std::function<bool()> groupOpen_;
};

class TRxControlerFrame : public TelemetryControllerFrame {
  Q_OBJECT
 public:
  static TRxControlerFrame* Execute(TelemetryFrameHost host);
  static void Kill();
  static TRxControlerFrame* Instance();

  ~TRxControlerFrame() override;
  TRxController& Controller() { return *controller_; }
  QComboBox* TypeChoice() const { return type_; }
  QSpinBox* IdSpin() const { return id_; }
  QSpinBox* IntervalSpin() const { return interval_; }
  QString StatisticsText() const;
  // Whether a recorder group is open, for the configuration dialog.
  std::function<bool()> groupOpen;

 private:
  explicit TRxControlerFrame(TelemetryFrameHost host);
  void ShowStatistics(const std::string& text) override;
  void ConfigClick();

  QComboBox* type_ = nullptr;
  QSpinBox *id_ = nullptr, *interval_ = nullptr;
  QPlainTextEdit* memo2_ = nullptr;
  std::unique_ptr<TRxController> controller_;
};

}  // namespace velmora
