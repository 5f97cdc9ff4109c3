#include "link/clock_trim.h"

#include "core/current_logger.h"
#include "core/global_variables.h"
#include "core/link_variant_model_rows.h"
#include "core/per_model_tables.h"
#include "core/retrieval_model_rows.h"

namespace velmora {
namespace {

constexpr std::uint8_t kCmdWriteTrim = 26;
constexpr std::uint8_t kCmdReadTrim = 27;

}  // namespace

bool IsOldType0Recorder(const RecorderSession& session) {
  return HasOldSerialFirmware(CurrentLogger(session).TypeNr()) && session.gType0OldSerial;
}

std::uint8_t ClockTrimValue(TLoggerType type) { return gClockTrimValues[type]; }
bool WriteClockTrim(LinkSession& link, std::uint8_t trim, bool ack, const RecorderSession& session) {
  const TCurrentLogger& logger = CurrentLogger(session);
  const int t = logger.TypeNr();
  const int v = logger.RecVersion();
  // These firmware versions keep a fixed trim.
  if (KeepsFixedTrim(t, v)) return true;
  link.gIoBuffer[1] = trim;
  if (!link.SendCommandEchoedData(kCmdWriteTrim, 1, 1, ack)) return false;
  // A preset that differs from the trim, so that a recorder that sends nothing new fails.
  link.gIoBuffer[1] = static_cast<std::uint8_t>(trim - 1);
  const bool read = ack ? link.SendCommand(kCmdReadTrim, 1, 0, false) : link.SendCommandNoAck(kCmdReadTrim, 1);
  if (!read) return false;
  return link.gIoBuffer[1] == trim;
}

}  // namespace velmora
