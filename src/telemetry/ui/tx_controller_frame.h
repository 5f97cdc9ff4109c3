#pragma once
// The transmitter's bench-test frame, docked at the left of the main window.
#include <QPointer>

#include <memory>
#include <optional>

#include "core/model_blocks.h"
#include "telemetry/tx_controller.h"
#include "telemetry/ui/controller_frame_base.h"

class QSpinBox;

namespace velmora {

class TTxControlerFrame : public TelemetryControllerFrame {
  Q_OBJECT
 public:
  // Creates the single frame on first use and shows it; a second call shows the same frame.
  static TTxControlerFrame* Execute(TelemetryFrameHost host);
  // The program closing: what runs is stopped and the frame freed.
  static void Kill();
  static TTxControlerFrame* Instance();

  ~TTxControlerFrame() override;
  TTxController& Controller() { return *controller_; }
  QSpinBox* IntervalSpin() const { return interval_; }
  // The number of stored MES packets, offered by "Transmit MES".
  void SetStoredMesCount(int count) { storedMes_ = count; }

 private:
  explicit TTxControlerFrame(TelemetryFrameHost host);
  void ConfigClick();
  void TransmitMesClick();

  QSpinBox* interval_ = nullptr;
  int storedMes_ = 0;
  std::unique_ptr<TTxController> controller_;
};

// "Krest-Tx Config": pulse, pulse interval and package interval; empty on Cancel.
std::optional<TKrestTxPulseConfig> AskTxPulseConfig(QWidget* parent);
// "MES": the number of MES packets to send; empty on Cancel.
std::optional<uint16_t> AskMesCount(QWidget* parent, int defaultCount);

}  // namespace velmora
