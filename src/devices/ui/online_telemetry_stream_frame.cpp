#include "devices/ui/online_telemetry_stream_frame.h"

#include "core/mes_packet.h"

namespace velmora {

namespace {

const std::vector<std::string> kStreamExtensions{"DAD", "ONB", "ONL"};

}  // namespace

TOnlineKrestStreamFrame::TOnlineKrestStreamFrame(ReceiverStream stream, bool binary, const OnlineFrameContext& context)
    : TOnlKrest2Frame(kStreamExtensions, binary, context), stream_(stream), reader_(stream) {}

void TOnlineKrestStreamFrame::SetUp() {
  // Without the receiver's answer nothing of the measurement starts, and the files of an
  // earlier one stay as they are.
  StartReceiverStream(Link(), stream_);
  try {
    TOnlKrest2Frame::SetUp();
  } catch (...) {
    // A stream that no measurement collects is ended, as at the end of one.
    EndReceiverStream(Link());
    throw;
  }
}

void TOnlineKrestStreamFrame::TearDown() {
  // The receiver stops streaming even when the files could not be written.
  struct StreamEnd {
    LinkSession& link;
    ~StreamEnd() { EndReceiverStream(link); }
  } end{Link()};
  TOnlKrest2Frame::TearDown();
}

void TOnlineKrestStreamFrame::Execute() {
  if (!Running()) return;
  const std::optional<std::vector<uint8_t>> unit = reader_.Next(Link());
  if (!unit) return;
  const std::vector<Cell> values = RowOf(*unit);
  // Collected only: the chart is not redrawn and no raw bytes are written on these ticks.
  Unit().Add(double(Unit().DataCount() + 1), Now(), values);
}

TOnlineKrest_Command1::TOnlineKrest_Command1(bool binary, const OnlineFrameContext& context)
    : TOnlineKrestStreamFrame(ReceiverStream::Packets, binary, context) {}

std::vector<Cell> TOnlineKrest_Command1::RowOf(std::span<const uint8_t> unit) const {
  const TMesPacket p = DecodeMesPacket(unit.first<6>());
  return {double(p.RecId), double(p.MeasId), double(p.Temp), double(p.Press)};
}

TOnlineKrest_Command2::TOnlineKrest_Command2(bool binary, const OnlineFrameContext& context)
    : TOnlineKrestStreamFrame(ReceiverStream::BytePairs, binary, context) {}

std::vector<Cell> TOnlineKrest_Command2::RowOf(std::span<const uint8_t> unit) const {
  return {double(unit[0]), double(unit[1]), 0.0, 0.0};
}

QWidget* OpenReceiverStream(ReceiverStream stream, OnlineFrameContext context, bool binary) {
  TOnlKrest2Frame* frame = stream == ReceiverStream::Packets
                               ? static_cast<TOnlKrest2Frame*>(new TOnlineKrest_Command1(binary, context))
                               : new TOnlineKrest_Command2(binary, context);
  frame->Start();
  return frame;
}

}  // namespace velmora
