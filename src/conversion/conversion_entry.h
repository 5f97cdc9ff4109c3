#pragma once
#include <atomic>
#include <string>
#include <thread>

#include "conversion/conversion_job.h"

namespace velmora {

// Converts the raw data file of a sequence into its data files. The outputs replace those of
// an earlier conversion only when the conversion succeeds; a failure is told in a box and
// leaves them as they were.
ConversionResult ConvertDad(const ConversionJob& job);

// A sequence measures every second with slot 1 alone: the temperature dive shift applies.
bool IsSingleIntervalSequence(const IntervalTable& table);

// Runs a reconversion on a thread of its own; the window waits for Finished.
class TConvertThread {
 public:
  // Starts at once; progress and the finish go to `progress` when given.
  explicit TConvertThread(ConversionJob job, std::function<void()> onFinished = {});
  ~TConvertThread();
  TConvertThread(const TConvertThread&) = delete;
  TConvertThread& operator=(const TConvertThread&) = delete;

  bool Finished() const { return FConvertFinished.load(); }
  void Wait();
  // Valid once Finished: FConvertOK and the counters the creator copies back.
  const ConversionResult& Result() const { return result_; }
  bool FConvertOK() const { return result_.ok; }

 private:
  void Execute();
  ConversionJob job_;
  ConversionResult result_;
  std::function<void()> onFinished_;
  std::atomic<bool> FConvertFinished{false};
  std::thread thread_;
};

}  // namespace velmora
