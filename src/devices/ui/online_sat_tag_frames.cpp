/*
 * Runs the satellite tag's live measurements through one shared frame, whose kind picks the file
 * extensions and the sampler. The dispatch row leads to OpenSatTagOnline, which builds the frame
 * for the kind and starts it; each tick then turns one sample into rows, raw bytes and a chart
 * refresh.
 */
#include "devices/ui/online_sat_tag_frames.h"

#include "core/recorder_families.h"

namespace velmora {

TOnlinePTHessalFrame::TOnlinePTHessalFrame(SatTagOnline kind, bool binary, OnlineFrameContext context)
    : TOnlKrest2Frame(SatTagOnlineExtensions(kind), binary, context),
      kind_(kind),
      sampler_(MakeSatTagSampler(kind, context.recorder, context.settings)) {}

void TOnlinePTHessalFrame::SetUp() {
  // The tag is prepared with the register copy and PC mode by the common set-up.
  TOnlKrest2Frame::SetUp();
  sampler_->SetUp(Link());
}

void TOnlinePTHessalFrame::Execute() {
  if (!Running()) return;
  std::optional<OnlineSample> sample = sampler_->Execute(Link());
  // A single failed reading ends the measurement, and no row is added for it.
  if (!sample) {
    EndWithCommunicationError();
    return;
  }
  AddRows(sample->raw, sample->unit, false);
  WriteDad(sample->dad);
  StreamAndRefresh();
}

QWidget* OpenSatTagOnline(SatTagOnline kind, OnlineFrameContext context, bool binary) {
  TOnlinePTHessalFrame* frame = nullptr;
  switch (kind) {
    case SatTagOnline::Primary: frame = new TOnlinePTHessalPrimary(binary, std::move(context)); break;
    case SatTagOnline::Secondary: frame = new TOnlinePTHessalSecondary(binary, std::move(context)); break;
    case SatTagOnline::BurnWire: frame = new TOnlinePTHessalBurnWire(std::move(context)); break;
  }
  // When set-up fails, Start closes the chart window and raises, so the caller gets no frame.
  frame->Start();
  return frame;
}

bool TakesSatTagPrimary(const OnlineChoice& c) { return !c.compassItem && IsSatelliteTagModel(c.type); }

QWidget* OpenSatTagPrimary(OnlineFrameContext context, bool binary) {
  return OpenSatTagOnline(SatTagOnline::Primary, std::move(context), binary);
}

}  // namespace velmora
