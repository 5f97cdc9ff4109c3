#pragma once
// Isolated one-point spikes removed from the series of a converted data set: a point that
// jumps by at least the limit from both neighbours, whose neighbours agree (or, with slope
// correction, may follow a trend) and lie close enough in time, is replaced by the straight
// line between them. One settings record per channel family, kept for the program run and
// reset at every connection.
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class TData;

struct TSpikeRecord {
  std::vector<std::string> FIdentifier;  // series names the record applies to
  bool FDoCorrection = false;
  int FTime = 0;  // seconds: the outer points may lie at most twice this apart
  double FLimit = 0;
  bool FSlope = false;  // the outer points need not agree with each other
};
using PSpikeRecord = TSpikeRecord*;

class TSingleSpikeCorrection {
 public:
  static constexpr std::size_t kRecordCount = 8;

  TSingleSpikeCorrection() { DefaultValues(); }

  // True when any record has the correction switched on.
  bool DoCorrection() const;
  // The first record naming `identifier` exactly; null when none does.
  PSpikeRecord GetRecord(std::string_view identifier);
  // Corrects every series of `data` whose name has a record switched on.
  void Execute(TData& data) const;
  void DefaultValues();

 private:
  const TSpikeRecord* FindRecord(std::string_view identifier) const;
  std::array<TSpikeRecord, kRecordCount> records_;
};

// The settings of the program run.
TSingleSpikeCorrection& SingleSpikeSettings();

// The middle value of one window P1, P2, P3 (times in days) as the correction leaves it.
double SpikeWindowValue(const TSpikeRecord& r, double t1, double y1, double t2, double y2, double t3, double y3);

}  // namespace velmora
