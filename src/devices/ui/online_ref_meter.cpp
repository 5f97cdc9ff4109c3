#include "devices/ui/online_ref_meter.h"

#include <array>

#include "core/number_text.h"

namespace velmora {

namespace {

constexpr TColor kRed = 255;
constexpr int kDecimals = 2;

// The meter's data set: one axis and one series "T" in red with two decimals.
std::unique_ptr<TData> ReferenceData() {
  auto data = std::make_unique<TData>();
  const int axis = data->AddAxis("T", kRed, false);
  data->AddSeries(axis, "T", "T", kRed, kDecimals);
  return data;
}

// No recorder and no files: the data sets have no path, so nothing is ever written.
OnlineFrameContext MeterContext(OnlineFrameContext context) {
  context.recorder = OnlineRecorder{};
  context.makeData = [](std::string_view, const std::string&) { return ReferenceData(); };
  return context;
}

}  // namespace

TOnlRefMeters::TOnlRefMeters(OnlineFrameContext context)
    : TOnlKrest2Frame({"DAD", "ONB", "ONL"}, false, MeterContext(std::move(context))) {
  setObjectName(QStringLiteral("OnlRefMeters"));
}

TOnlRefMeters* TOnlRefMeters::Open(OnlineFrameContext context) {
  auto* meter = new TOnlRefMeters(std::move(context));
  meter->Start();
  return meter;
}

void TOnlRefMeters::SetUp() { StartTimer(); }

void TOnlRefMeters::Execute() {
  // A value that is not yet set, or not a number, is shown as missing rather than as 0.
  const std::optional<double> value = TryStrToFloat(FTemp, FormatSettings::Invariant());
  const std::array<Cell, 1> row{value};
  AddRows({}, row, false);
  StreamAndRefresh();
}

}  // namespace velmora
