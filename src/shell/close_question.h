#pragma once
// Whether the main window may close, asked the way the program asks: an old
// type-0 recorder on-line refuses, a powered port asks with an unplug warning
// for the cable models, otherwise the plain quit question.
#include <functional>
#include <string_view>

namespace velmora {

struct CloseState {
  bool connected = false;
  bool type0OldSerial = false;  // a type-0 recorder with serial number 549 or lower
  bool portPowered = false;     // the serial port powers a recorder
  bool cableReset = false;      // cable-connected model
};

// Message-box flags and results, as the program's message box takes them.
inline constexpr unsigned kMbOk = 0x0, kMbOkCancel = 0x1, kMbIconError = 0x10, kMbIconQuestion = 0x20,
                          kMbIconWarning = 0x30, kMbIconInformation = 0x40, kMbSetForeground = 0x10000;
inline constexpr int kIdOk = 1;

using AskFunction = std::function<int(std::string_view caption, std::string_view text, unsigned flags)>;

struct CloseActions {
  AskFunction ask;
  std::function<void()> closePort;  // called before a close with the port powered
  std::function<void()> logClosed;  // "Closed " + name + version in the event log
};

// True when the window may close.
bool AskMayClose(const CloseState& state, std::string_view applicationName, const CloseActions& actions);

}  // namespace velmora
