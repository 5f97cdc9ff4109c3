#pragma once
// The satellite tag's live measurements: its primary sensors from Recorder > Online
// Measurements, its secondary sensors and its burn wire from their own Recorder items. Plain
// polling frames that write their data sets when they end.
#include <memory>

#include "devices/online_sat_tag.h"
#include "devices/ui/online_dispatch.h"
#include "devices/ui/online_frame.h"

namespace velmora {

// What the three share: each tick asks the reading, feeds both data sets and the raw-bytes file.
class TOnlinePTHessalFrame : public TOnlKrest2Frame {
  Q_OBJECT
 public:
  TOnlinePTHessalFrame(SatTagOnline kind, bool binary, OnlineFrameContext context);
  void Execute() override;
  SatTagOnline Kind() const { return kind_; }

 protected:
  void SetUp() override;

 private:
  SatTagOnline kind_;
  std::unique_ptr<OnlineSampler> sampler_;
};

class TOnlinePTHessalPrimary : public TOnlinePTHessalFrame {
  Q_OBJECT
 public:
  TOnlinePTHessalPrimary(bool binary, OnlineFrameContext context)
      : TOnlinePTHessalFrame(SatTagOnline::Primary, binary, std::move(context)) {}
};

class TOnlinePTHessalSecondary : public TOnlinePTHessalFrame {
  Q_OBJECT
 public:
  TOnlinePTHessalSecondary(bool binary, OnlineFrameContext context)
      : TOnlinePTHessalFrame(SatTagOnline::Secondary, binary, std::move(context)) {}
};

// Always shows the raw data set: its count has no converted value.
class TOnlinePTHessalBurnWire : public TOnlinePTHessalFrame {
  Q_OBJECT
 public:
  explicit TOnlinePTHessalBurnWire(OnlineFrameContext context)
      : TOnlinePTHessalFrame(SatTagOnline::BurnWire, true, std::move(context)) {}
};

// Opens the measurement and starts it; raises OnlineError when the tag cannot be prepared.
// (The burn-wire measurement ignores `binary`.)
QWidget* OpenSatTagOnline(SatTagOnline kind, OnlineFrameContext context, bool binary);

// The online dispatch row of the tag's primary measurement.
bool TakesSatTagPrimary(const OnlineChoice& choice);
QWidget* OpenSatTagPrimary(OnlineFrameContext context, bool binary);

}  // namespace velmora
