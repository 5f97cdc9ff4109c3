#pragma once
// The live measurement of a data recorder: each tick asks the recorder family's reading and
// feeds the data sets, the raw-bytes file and the chart.
#include <memory>

#include "conversion/conversion_settings.h"
#include "devices/online_families.h"
#include "devices/ui/online_frame.h"

namespace velmora {

class TOnlineRecorderFrame : public TOnlKrest2Frame {
  Q_OBJECT
 public:
  // Converts with the context's settings.
  TOnlineRecorderFrame(OnlineFamily family, bool binary, OnlineFrameContext context);

  void Execute() override;
  OnlineFamily Family() const { return family_; }

  // Opens the chart and frame of `family` and starts it; raises OnlineError.
  static TOnlineRecorderFrame* Open(OnlineFamily family, OnlineFrameContext context, bool binary);

 protected:
  void SetUp() override;

 private:
  OnlineFamily family_;
  std::unique_ptr<OnlineSampler> sampler_;
};

}  // namespace velmora
