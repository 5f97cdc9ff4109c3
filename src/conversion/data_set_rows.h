#pragma once
#include <array>

#include "conversion/ti_corrected_store.h"
#include "data/data_set.h"
#include "data/data_set_stream.h"
#include "core/cache_line.h"

namespace velmora {

class StoringStage;

// The channel data sets of a pass in file-kind order; a kind the model does not have is null.
// A data set is either held whole or streamed to its file as its rows come. While a storing
// stage is attached, rows and expected counts go to it and it stores them on its own thread;
// rows cannot be read back meanwhile.
class alignas(kCacheLine) DataSetRows final : public ChannelRows {
 public:
  void Set(ConvFileKind kind, TDataOld* dataSet) { sets_[Index(kind)] = dataSet; }
  void Set(ConvFileKind kind, DataSetStream* stream) { streams_[Index(kind)] = stream; }
  bool Has(ConvFileKind kind) const override {
    return sets_[Index(kind)] != nullptr || streams_[Index(kind)] != nullptr;
  }
  void Add(ConvFileKind kind, int number, std::span<const double> values, TDateTime when) override;
  // The rows go to `stage` until it is detached (null).
  void StoreThrough(StoringStage* stage) { stage_ = stage; }
  // The row into its data set now; the storing stage's way in.
  void StoreRow(ConvFileKind kind, int number, std::span<const double> values, TDateTime when);
  // Rows added so far; 0 for a kind the model does not have.
  int Count(ConvFileKind kind) const;
  // Replaces a value of a row already added; a row no longer held (a streamed set's rows go to
  // their file a block at a time) or not added is left.
  void SetValue(ConvFileKind kind, int row, int column, double value);
  // Tells the streamed sets whose first block is still filling how many rows they will
  // about hold: their rows so far over `shareRead`, the part of the input read (0 to 1).
  void ExpectRowsAtShare(double shareRead);
  void StoreExpectation(double shareRead);

 private:
  static constexpr size_t kMostValues = 16;
  static size_t Index(ConvFileKind kind) { return static_cast<size_t>(kind); }
  std::array<TDataOld*, 10> sets_{};
  std::array<DataSetStream*, 10> streams_{};
  StoringStage* stage_ = nullptr;
  void RefuseWhileStoring() const;
};

}  // namespace velmora
