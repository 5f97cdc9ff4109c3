/*
 * Picks two control bytes for the model and firmware, writes them to the recorder and compares
 * what it reads back. Slots 1 and 2 of gIoBuffer carry the bytes in both directions, so the
 * expected pair is kept apart in a local value.
 */
#include "link/clock_write_read.h"

#include "core/link_model_rows.h"
#include "core/current_logger.h"
#include "core/global_variables.h"
#include "core/logger_type.h"
#include "core/per_model_tables.h"
#include "core/recorder_families.h"
#include "link/clock_trim.h"

namespace velmora {
namespace {

constexpr std::uint8_t kCmdWriteControl = 24;
constexpr std::uint8_t kCmdReadControl = 25;

}  // namespace

// The order of the tests decides: the first match wins, and named models come before the version
// limit. A model outside the special groups with `c` set and `v` not below `m` gets 0x30 and 0x28.
ClockControlValue ClockControlFor(int t, int v) {
  const int m = gMsoMinVersion[TLoggerType(t)];
  const bool c = gCableResetTypes[TLoggerType(t)];
  ClockControlValue r;
  if ((t == QbxBirdNr && v < 6) || HasFixedClock(t))
    r.H = 0x30;
  else if (t == QbxBirdNr && v == 6)
    r.H = 0x20;
  else if (v < m)
    r.H = 0x06;
  else
    r.H = c ? 0x30 : 0x20;
  if (HasFixedClockLow(t))
    r.L = 0x00;
  else if (IsUsbLineModel(t) || t == QBXVessaFNr || c)
    r.L = 0x28;
  else if (t == QbxBirdNr && v <= 5)
    r.L = 0x08;
  else if (v < m)
    r.L = 0x20;
  else
    r.L = 0x00;
  return r;
}

std::uint8_t TestClockWriteRead(LinkSession& link, const ClockLine& lastLine, const ClockLine& addLine,
                                std::uint16_t clockCommandDelay, const RecorderSession& session) {
  const auto& logger = CurrentLogger(session);
  const ClockControlValue value = ClockControlFor(logger.TypeNr(), logger.RecVersion());
  const bool old = IsOldType0Recorder(session);
  addLine("Testing CLK-Write");
  link.gIoBuffer[1] = value.H;
  link.gIoBuffer[2] = value.L;
  link.gDelay.Delay(clockCommandDelay);
  if (!link.SendCommandEchoedData(kCmdWriteControl, 2, 1, !old)) {
    lastLine("Testing CLK-Write \tFault");
    return 1;
  }
  lastLine("Testing CLK-Write/Read");
  link.gDelay.Delay(clockCommandDelay);
  const bool read = old ? link.SendCommandNoAck(kCmdReadControl, 2) : link.SendCommand(kCmdReadControl, 2, 0, false);
  if (!read) {
    lastLine("Testing CLK-Write/Read \tFault");
    return 1;
  }
  lastLine("Testing CLK-Write/Read Compare");
  // H must match exactly, but L only needs its written bits set: for 0x28 a reply of 0x2A passes
  // and 0x20 does not.
  if (link.gIoBuffer[1] != value.H || (link.gIoBuffer[2] & value.L) != value.L) return 0;
  lastLine("Testing CLK-Write/Read Compare\tOK");
  return 2;
}

}  // namespace velmora
