#include "calibration/single_spike_correction.h"

#include <cmath>

#include "core/interpolation.h"
#include "core/time_arithmetic.h"
#include "data/data_set.h"

namespace velmora {

namespace {

struct SpikeDefault {
  std::vector<std::string> identifiers;
  int time;
  double limit;
};

const std::array<SpikeDefault, TSingleSpikeCorrection::kRecordCount>& Defaults() {
  // Each record also names the series title the data files give its channel ("Press" for a
  // pressure in bar or psi, "Conduct" and "Conduc" for a conductivity, "Temp.In" for the inner
  // temperature): a correction the user switched on reaches the series it was meant for.
  static const std::array<SpikeDefault, TSingleSpikeCorrection::kRecordCount> table = {{
      {{"Depth", "Pressure", "Press"}, 0, 0},
      {{"Temp"}, 0, 0},
      {{"Salinity", "Conductivity", "Conduct", "Conduc"}, 0, 0},
      {{"Light"}, 0, 0},
      {{"Tilt-X", "Tilt-Y", "Tilt-Z"}, 1, 45.0},
      {{"Comp.Head"}, 1, 45.0},
      {{"Heart rate", "HR"}, 1, 100.0},
      {{"Ti", "Temp.In"}, 0, 0},
  }};
  return table;
}

void CorrectSeries(TData& data, int series, const TSpikeRecord& r) {
  TDataIteratorSkipNulls first(data, series), middle(data, series), third(data, series);
  if (!middle.Next() || !third.Next() || !third.Next()) return;
  while (third.Next()) {
    first.Next();
    middle.Next();
    middle.SetValue(SpikeWindowValue(r, first.GetTime(), first.GetValue(), middle.GetTime(), middle.GetValue(),
                                     third.GetTime(), third.GetValue()));
  }
}

}  // namespace

bool TSingleSpikeCorrection::DoCorrection() const {
  for (const TSpikeRecord& r : records_)
    if (r.FDoCorrection) return true;
  return false;
}

const TSpikeRecord* TSingleSpikeCorrection::FindRecord(std::string_view identifier) const {
  for (const TSpikeRecord& r : records_)
    for (const std::string& name : r.FIdentifier)
      if (name == identifier) return &r;
  return nullptr;
}

PSpikeRecord TSingleSpikeCorrection::GetRecord(std::string_view identifier) {
  return const_cast<PSpikeRecord>(FindRecord(identifier));
}

void TSingleSpikeCorrection::DefaultValues() {
  for (std::size_t i = 0; i < kRecordCount; ++i) {
    const SpikeDefault& d = Defaults()[i];
    records_[i] = {d.identifiers, false, d.time, d.limit, false};
  }
}

void TSingleSpikeCorrection::Execute(TData& data) const {
  for (int series = 0; series < data.SeriesRecordCount(); ++series) {
    const std::string name = SplitCaptionUnit(data.GetSeries(series).FCaption).name;
    const TSpikeRecord* r = FindRecord(name);
    if (!r || r->FTime == 0 || !r->FDoCorrection) continue;
    CorrectSeries(data, series, *r);
  }
}

double SpikeWindowValue(const TSpikeRecord& r, double t1, double y1, double t2, double y2, double t3, double y3) {
  const double limit = r.FLimit;
  if (std::fabs(y1 - y2) < limit || std::fabs(y2 - y3) < limit) return y2;
  if (!r.FSlope && std::fabs(y1 - y3) > limit / 2) return y2;
  const int64_t seconds = std::llabs(SecondsDifference(t3, t1));
  if (seconds > 2 * int64_t(r.FTime)) return y2;
  // Outer points at one instant give no line to interpolate on: the point stays.
  if (t3 == t1) return y2;
  return LinearInterpolate(t2, t1, y1, t3, y3);
}

TSingleSpikeCorrection& SingleSpikeSettings() {
  static TSingleSpikeCorrection settings;
  return settings;
}

}  // namespace velmora
