#pragma once
// The transfer's progress sink over the retrieval window: the text setters go
// to the window's statistics, the progress position is kept here as well so
// the worker's result never waits on the GUI thread.
#include <atomic>

#include "link/data_status.h"
#include "link/retrieval_progress.h"

namespace velmora {

class RetrievalStatusBridge final : public IDataStatus {
 public:
  explicit RetrievalStatusBridge(RetrievalProgress& window) : window_(window) {}

  void SetTByte(const std::string& text) override { window_.SetField(RetrievalProgress::Field::TByte, text); }
  void SetRByte(const std::string& text) override { window_.SetField(RetrievalProgress::Field::RByte, text); }
  void SetTPacks(const std::string& text) override { window_.SetField(RetrievalProgress::Field::TPacks, text); }
  void SetErrors(const std::string& text) override { window_.SetField(RetrievalProgress::Field::Errors, text); }
  void SetResent(const std::string& text) override { window_.SetField(RetrievalProgress::Field::Resent, text); }
  void SetRPacks(const std::string& text) override { window_.SetField(RetrievalProgress::Field::RPacks, text); }
  void SetRTime(const std::string& text) override { window_.SetField(RetrievalProgress::Field::RTime, text); }
  void SetTTime(const std::string& text) override { window_.SetField(RetrievalProgress::Field::TTime, text); }
  int GetMaxValue() override { return window_.GetMaxValue(); }
  void SetMaxValue(int value) override { window_.SetMaxValue(value); }
  void SetProgress(int value) override {
    progress_ = value;
    window_.SetProgress(value);
  }
  int GetProgress() override { return progress_; }

 private:
  RetrievalProgress& window_;
  std::atomic<int> progress_{0};
};

}  // namespace velmora
