/*
 * Runs a recorder's live measurement through its family's sampler. Open builds and starts the
 * frame; each tick then takes one sample to the data sets, the raw-bytes file and the chart.
 */
#include "devices/ui/online_recorder_frame.h"

namespace velmora {

// The base gets a copy of the context, not a move: the sampler is built after it and still reads
// the context.
TOnlineRecorderFrame::TOnlineRecorderFrame(OnlineFamily family, bool binary, OnlineFrameContext context)
    : TOnlKrest2Frame(OnlineExtensions(family), binary, context),
      family_(family),
      sampler_(MakeOnlineSampler(family, context.recorder, context.settings, context.oor)) {}

TOnlineRecorderFrame* TOnlineRecorderFrame::Open(OnlineFamily family, OnlineFrameContext context, bool binary) {
  // The compass shows its values, never raw counts.
  if (family == OnlineFamily::TarvikCompass) binary = false;
  auto* frame = new TOnlineRecorderFrame(family, binary, std::move(context));
  frame->Start();
  return frame;
}

void TOnlineRecorderFrame::SetUp() {
  TOnlKrest2Frame::SetUp();
  sampler_->SetUp(Link());
}

void TOnlineRecorderFrame::Execute() {
  if (!Running()) return;
  std::optional<OnlineSample> sample = sampler_->Execute(Link());
  if (!sample) {
    EndWithCommunicationError();
    return;
  }
  AddRows(sample->raw, sample->unit, sampler_->Add2Graph());
  WriteDad(sample->dad);
  StreamAndRefresh();
}

}  // namespace velmora
