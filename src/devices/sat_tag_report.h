#pragma once
// The satellite-tag driver with a step log: every command and sequence opens a step at
// the current depth and closes it with its result, the packets in and out are written as
// time-stamped hexadecimal report lines, and every change of the chip's status is told.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "core/format_settings.h"
#include "devices/sat_tag_radio.h"

namespace velmora {

class IPtHessalReportLog {
 public:
  virtual ~IPtHessalReportLog() = default;
  virtual void AddBufferMessage(const std::string& text) = 0;
  virtual void BeginStep(const std::string& name) = 0;
  virtual void EndStep(bool result) = 0;
};

class IPtHessalStatus {
 public:
  virtual ~IPtHessalStatus() = default;
  virtual void InterruptLinesChanged() = 0;
  virtual void Register1Changed(int index, bool isZero) = 0;
  virtual void RegisterINTChanged(int index, std::uint8_t value) = 0;
  virtual void RxFilterModeChanged(int index, std::uint8_t value) = 0;
};

// The report line's data part: two upper-case hexadecimal digits a byte, a blank after
// every third byte.
std::string HexGroups(std::span<const std::uint8_t> data);

class TPtHessalReport : public TPtHessal {
 public:
  TPtHessalReport(LinkSession& link, TLayoutRecorder layout, std::filesystem::path programFolder,
                  IPtHessalReportLog& log, IPtHessalStatus& status)
      : TPtHessal(link, layout, std::move(programFolder)), FLog(log), FStatus(status) {}

  // Date and time, TAB, caption, TAB, the interrupt register, TAB, the data, the suffix.
  void LogData(std::span<const std::uint8_t> data, std::string_view caption, std::string_view suffix);

  void SetRegister1(int index, std::uint8_t value) override;
  void SetRegisterINT(int index, std::uint8_t value) override;
  void SetInterruptLines(std::uint8_t value) override;
  void SetRegister_RxFilterMode(int index, std::uint8_t value) override;

  // The time stamp of a report line; by default the short date and long time of `formats`,
  // the program's regional settings, so that the lines read like its other dated lines.
  std::function<std::string()> timeText;
  FormatSettings formats;

 protected:
  bool Step(std::string_view name, const std::function<bool()>& operation) override;

 private:
  void AfterStep(std::string_view name, bool result);

  IPtHessalReportLog& FLog;
  IPtHessalStatus& FStatus;
};

}  // namespace velmora
