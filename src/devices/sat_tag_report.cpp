/*
 * Turns the work of the tag driver into log lines and status notices. Commands and sequences pass
 * through the overridden Step, which brackets the operation with BeginStep and EndStep and then
 * lets AfterStep write the lines that belong to that step's name and result. The register setters
 * are overridden too: they let the base class store the value first and then tell the status sink.
 * Both sinks are held by reference and must outlive the driver.
 */
#include "devices/sat_tag_report.h"

#include <cstdio>

#include "core/date_time_text.h"
#include "core/utc.h"
#include "link/link_session.h"

namespace velmora {

namespace {

std::string Hex2(std::uint8_t b) {
  char text[3];
  std::snprintf(text, sizeof text, "%02X", b);
  return text;
}

std::string LocalTimeText(const FormatSettings& fs) {
  // One reading of the clock serves both parts, so date and time cannot fall on different sides of
  // midnight.
  const TDateTime now = Now();
  return DateToStr(now, fs) + " " + TimeToStr(now, fs);
}

}  // namespace

std::string HexGroups(std::span<const std::uint8_t> data) {
  std::string text;
  for (std::size_t i = 0; i < data.size(); ++i) {
    text += Hex2(data[i]);
    // Four bytes come out as "0A1B2C 3D"; a length divisible by three leaves a blank at the end,
    // before any suffix.
    if (i % 3 == 2) text += ' ';
  }
  return text;
}

void TPtHessalReport::LogData(std::span<const std::uint8_t> data, std::string_view caption, std::string_view suffix) {
  std::string line = timeText ? timeText() : LocalTimeText(formats);
  line += '\t';
  line += caption;
  line += '\t';
  for (int i = 0; i < 3; ++i) line += Hex2(RegisterINT(i));
  line += '\t';
  line += HexGroups(data);
  line += suffix;
  FLog.AddBufferMessage(line);
}

void TPtHessalReport::SetRegister1(int index, std::uint8_t value) {
  TPtHessal::SetRegister1(index, value);
  // The sink is told whether the value is zero, the same test by which IsRegister1Active judges
  // register 0.
  FStatus.Register1Changed(index, value == 0);
}

void TPtHessalReport::SetRegisterINT(int index, std::uint8_t value) {
  TPtHessal::SetRegisterINT(index, value);
  FStatus.RegisterINTChanged(index, value);
}

void TPtHessalReport::SetInterruptLines(std::uint8_t value) {
  TPtHessal::SetInterruptLines(value);
  FStatus.InterruptLinesChanged();
}

void TPtHessalReport::SetRegister_RxFilterMode(int index, std::uint8_t value) {
  TPtHessal::SetRegister_RxFilterMode(index, value);
  FStatus.RxFilterModeChanged(index, value);
}

bool TPtHessalReport::Step(std::string_view name, const std::function<bool()>& operation) {
  // Written before BeginStep, so this line stands ahead of the step it announces.
  if (name == "OpenSessionRequest") LogData({}, "Open Session Request, start", "");
  FLog.BeginStep(std::string(name));
  // An abort unwinds without EndStep: the sink starts afresh with its next run.
  const bool result = operation();
  FLog.EndStep(result);
  AfterStep(name, result);
  return result;
}

// Matches on the exact step names, so renaming a step in the driver silently loses its lines. It
// runs once the step is closed, and a name not listed adds nothing.
void TPtHessalReport::AfterStep(std::string_view name, bool ok) {
  // The link's own buffer, less its first byte; it has to be read before another exchange replaces
  // the reply.
  const auto reply = std::span<const std::uint8_t>(link().gIoBuffer).subspan(1);
  if (name == "BurnStatus" && ok) {
    FLog.AddBufferMessage("BurnStatus = " + Hex2(BurnStatus(0)) + ":" + Hex2(BurnStatus(1)));
  } else if (name == "Do84" && ok) {
    LogData(Buffer84(), "Test 84", "#84");
  } else if (name == "InteractiveTest" && ok) {
    LogData({}, "Interactive mode, the logger is now unable to accept new commands", "");
    LogData({}, "To operate the logger press Close then reconnect (F10)", "");
  } else if (name == "ReadArticProgramHeaderFromLogger" && ok) {
    std::string sizes;
    for (int i = 0; i < 3; ++i)
      sizes += (i ? ":" : "") + std::to_string(reply[std::size_t(2 * i)] | reply[std::size_t(2 * i + 1)] << 8);
    LogData({}, "Artic Program Size", sizes);
  } else if (name == "ReadArticProgramVersion" && ok) {
    LogData({}, "Artic Program Version", ProgramVersionText());
  } else if (name == "ReadRxBuffer") {
    if (ok)
      LogData(RxBuffer(), "Packet Receive", "");
    else
      LogData({}, "Packet Receive", "\tFailed");
  } else if (name == "ReceiveDataFromSatellite_loop" && !ok) {
    LogData({}, "Packet Receive", "\tTimeout");
  } else if (name == "TransmitDataToArgos_helper") {
    LogData({}, "Packet Transmit", ok ? "\tTransmitt OK" : "\tFailed");
  } else if (name == "TxPackageToPC" && ok) {
    LogData(TxBuffer(), "Packet Transmit", "");
  }
}

}  // namespace velmora
