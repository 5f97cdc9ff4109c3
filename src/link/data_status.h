#pragma once
// The progress sink of a data transfer: totals and what has arrived so far,
// as texts, and a progress position with its maximum.
#include <string>

namespace velmora {

class IDataStatus {
 public:
  virtual ~IDataStatus() = default;
  virtual void SetTByte(const std::string& text) = 0;   // bytes requested
  virtual void SetRByte(const std::string& text) = 0;   // bytes received
  virtual void SetTPacks(const std::string& text) = 0;  // packets in all
  virtual void SetErrors(const std::string& text) = 0;  // receive errors
  virtual void SetResent(const std::string& text) = 0;  // packets asked for again
  virtual void SetRPacks(const std::string& text) = 0;  // current packet
  virtual void SetRTime(const std::string& text) = 0;   // elapsed time
  virtual void SetTTime(const std::string& text) = 0;   // estimated total time
  virtual int GetMaxValue() = 0;
  virtual void SetMaxValue(int value) = 0;
  virtual void SetProgress(int value) = 0;
  virtual int GetProgress() = 0;
};

// Drops every report.
class TIgnoreDataStats final : public IDataStatus {
 public:
  void SetTByte(const std::string&) override {}
  void SetRByte(const std::string&) override {}
  void SetTPacks(const std::string&) override {}
  void SetErrors(const std::string&) override {}
  void SetResent(const std::string&) override {}
  void SetRPacks(const std::string&) override {}
  void SetRTime(const std::string&) override {}
  void SetTTime(const std::string&) override {}
  int GetMaxValue() override { return 0; }
  void SetMaxValue(int) override {}
  void SetProgress(int) override {}
  int GetProgress() override { return 0; }
};

}  // namespace velmora
