#include "link/clock_trim.h"

#include "core/current_logger.h"
#include "core/global_variables.h"
#include "core/model_set.h"
#include "core/per_model_tables.h"

namespace velmora {
namespace {

constexpr std::uint8_t kCmdWriteControl = 24;
constexpr std::uint8_t kCmdReadControl = 25;
constexpr std::uint8_t kCmdWriteTrim = 26;
constexpr std::uint8_t kCmdReadTrim = 27;

constexpr auto kNoLowControl = ModelsIn("28, 29, 37");
constexpr auto kLowControl28 = ModelsIn("12, 21, 27, 35, 39, 42");

std::uint8_t HighControl(int t, int v, int m, bool c) {
  if ((t == QbxBirdNr && v < 6) || t == KrestTxNr || t == QbxDremiNr) return 0x30;
  if (t == QbxBirdNr && v == 6) return 0x20;
  if (v < m) return 0x06;
  return c ? 0x30 : 0x20;
}

std::uint8_t LowControl(int t, int v, int m, bool c) {
  if (kNoLowControl[t]) return 0x00;
  if (kLowControl28[t] || c) return 0x28;
  if (t == QbxBirdNr && v <= 5) return 0x08;
  if (v < m) return 0x20;
  return 0x00;
}

}  // namespace

bool IsOldType0Recorder() { return CurrentLogger().TypeNr() == TarvikZellNr && gType0OldSerial; }

ClockControlBytes ClockControlValue(int type, int firmware) {
  const auto t = static_cast<TLoggerType>(type);
  const int m = gMsoMinVersion[t];
  const bool c = gCableResetTypes[t];
  return {HighControl(type, firmware, m, c), LowControl(type, firmware, m, c)};
}

std::uint8_t ClockTrimValue(TLoggerType type) { return gClockTrimValues[type]; }

std::uint8_t TestClockWriteRead(LinkSession& link, const ProgressLineFn& lastLine, const ProgressLineFn& addLine,
                                std::uint16_t clockCommandDelay) {
  const TCurrentLogger& logger = CurrentLogger();
  const bool old = IsOldType0Recorder();
  addLine("Testing CLK-Write");
  const ClockControlBytes control = ClockControlValue(logger.TypeNr(), logger.RecVersion());
  link.gIoBuffer[1] = control.H;
  link.gIoBuffer[2] = control.L;
  link.gDelay.Delay(clockCommandDelay);
  if (!link.SendCommandEchoedData(kCmdWriteControl, 2, 1, !old)) {
    lastLine("Testing CLK-Write \tFault");
    return kClockTestFailedCommand;
  }
  lastLine("Testing CLK-Write/Read");
  link.gDelay.Delay(clockCommandDelay);
  const bool read = old ? link.SendCommandNoAck(kCmdReadControl, 2) : link.SendCommand(kCmdReadControl, 2, 0, false);
  if (!read) {
    lastLine("Testing CLK-Write/Read \tFault");
    return kClockTestFailedCommand;
  }
  lastLine("Testing CLK-Write/Read Compare");
  // The recorder may set more bits of the second byte than were written.
  if (link.gIoBuffer[1] != control.H || (link.gIoBuffer[2] & control.L) != control.L) return kClockTestDiffered;
  lastLine("Testing CLK-Write/Read Compare\tOK");
  return kClockTestOk;
}

bool WriteClockTrim(LinkSession& link, std::uint8_t trim, bool ack) {
  const TCurrentLogger& logger = CurrentLogger();
  const int t = logger.TypeNr();
  const int v = logger.RecVersion();
  // These firmware versions keep a fixed trim.
  if ((t == QbxUlvoHrtNr && v <= 3) || (t == QbxVessaHRTnr && v >= 6 && v <= 9)) return true;
  link.gIoBuffer[1] = trim;
  if (!link.SendCommandEchoedData(kCmdWriteTrim, 1, 1, ack)) return false;
  // A preset that differs from the trim, so that a recorder that sends nothing new fails.
  link.gIoBuffer[1] = static_cast<std::uint8_t>(trim - 1);
  const bool read = ack ? link.SendCommand(kCmdReadTrim, 1, 0, false) : link.SendCommandNoAck(kCmdReadTrim, 1);
  if (!read) return false;
  return link.gIoBuffer[1] == trim;
}

}  // namespace velmora
