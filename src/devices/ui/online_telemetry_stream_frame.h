#pragma once
// The receiver's "Command 1" and "Command 2": the receiver is told to stream what it picks up
// (packets, or pairs of bytes), each tick takes one unit of the stream from the port into the
// unit data set, and the end of the measurement stops the stream.
#include <span>

#include "devices/telemetry_online_readings.h"
#include "devices/ui/online_frame.h"

namespace velmora {

class TOnlineKrestStreamFrame : public TOnlKrest2Frame {
  Q_OBJECT
 public:
  TOnlineKrestStreamFrame(ReceiverStream stream, bool binary, const OnlineFrameContext& context);
  void Execute() override;

 protected:
  // Starts the stream before the common preparation; raises "Could not activate recorder".
  void SetUp() override;
  // Writes the files, then ends the stream.
  void TearDown() override;
  // The row values of one unit of the stream.
  virtual std::vector<Cell> RowOf(std::span<const uint8_t> unit) const = 0;

 private:
  ReceiverStream stream_;
  ReceiverStreamReader reader_;
};

// Packets: recorder ID, measurement ID, temperature count and pressure count.
class TOnlineKrest_Command1 : public TOnlineKrestStreamFrame {
  Q_OBJECT
 public:
  TOnlineKrest_Command1(bool binary, const OnlineFrameContext& context);

 protected:
  std::vector<Cell> RowOf(std::span<const uint8_t> unit) const override;
};

// Pairs of bytes: byte 1, byte 2, 0, 0.
class TOnlineKrest_Command2 : public TOnlineKrestStreamFrame {
  Q_OBJECT
 public:
  TOnlineKrest_Command2(bool binary, const OnlineFrameContext& context);

 protected:
  std::vector<Cell> RowOf(std::span<const uint8_t> unit) const override;
};

// Opens and starts the stream measurement; raises OnlineError "Could not activate recorder".
QWidget* OpenReceiverStream(ReceiverStream stream, OnlineFrameContext context, bool binary);

}  // namespace velmora
