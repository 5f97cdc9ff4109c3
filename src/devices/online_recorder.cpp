/*
 * Brackets a live measurement: one function prepares the recorder before the first reading and the
 * other returns it to normal after the last, with two table lookups deciding which model types get
 * special handling. Preparation throws OnlineError at the first command that fails, while
 * restoration discards its results. Both work through the one LinkSession, whose gIoBuffer carries
 * outgoing data and answers from index 1 on.
 */
#include "devices/online_recorder.h"

#include "core/logger_type.h"
#include "core/model_rows.h"
#include "core/model_set.h"
#include "core/online_model_rows.h"
#include "core/per_model_tables.h"
#include "devices/online_files.h"
#include "link/delay.h"
#include "link/link_session.h"
#include "link/recorder_commands.h"

namespace velmora {

namespace {

constexpr uint8_t kCmdCompass = 52;
constexpr uint8_t kCompassMeasureMode = 'd';
constexpr uint8_t kCmdRestoreSettings = 21;
constexpr uint8_t kCmdCompassNormal = 35;
// The models whose rows go to disk on every reading (the compass only while it measures tilt).
inline constexpr PerModel<bool> kStreamingOnlineModels = ModelsIn("5, 27, 35, 42");
// gRidToRamTypes.
inline constexpr PerModel<bool> kRidToRamModels = ModelsIn("1, 2, 4-17, 21, 26-29, 31, 35, 37, 39");

// PC mode is requested only once the copy into RAM has been acknowledged.
bool Prepared(LinkSession& link) {
  return link.SendCommandAckStatus(kCmdIndToRam) && link.SendCommandNoAck(kCmdPcMode, 1);
}

}  // namespace

bool IsStreamingOnlineModel(int type, bool onlineFlag2) {
  return InModels(kStreamingOnlineModels, type) || (HasSwitchableCompassMode(type) && onlineFlag2);
}

bool PreparesWithRidToRam(int type) { return InModels(kRidToRamModels, type); }

void PrepareRecorderForOnline(LinkSession& link, const OnlineRecorder& r) {
  // An active sub-type switches off the table's preparation, but IsAlwaysPreparedOnline can still
  // demand it.
  const bool ramModel = PreparesWithRidToRam(r.type) && !r.subTypeActive;
  if ((ramModel || IsAlwaysPreparedOnline(r.type)) && !Prepared(link)) throw OnlineError(kCouldNotSetupLogger);
  if (!HasSwitchableCompassMode(r.type)) return;
  // The answer must repeat the requested mode at index 1 and acknowledge it at index 2.
  if (!link.SendCommandSub(kCmdCompass, 2, kCompassMeasureMode) || link.gIoBuffer[1] != kCompassMeasureMode ||
      link.gIoBuffer[2] != kAck)
    throw OnlineError(kCouldNotSetupLogger);
  link.gDelay.Delay(500);
}

void RestoreRecorderAfterOnline(LinkSession& link, const OnlineRecorder& r) {
  auto& io = link.gIoBuffer;
  const OnlineSettingsRestore restore = OnlineRestoreOf(r.type, r.recVersion);
  if (restore == OnlineSettingsRestore::EchoedRegisters) {
    // Four settings bytes go back from the register image; the reply buffer keeps its bytes.
    uint8_t kept[4];
    for (int i = 0; i < 4; ++i) {
      kept[i] = io[1 + i];
      // Registers count from 1, so 129 is rid[128]; the loop covers 129 to 132, and a shorter
      // image supplies zeros.
      const std::size_t reg = 129 + i;
      io[1 + i] = reg <= r.rid.size() ? r.rid[reg - 1] : 0;
    }
    (void)link.SendCommandEchoedData(kCmdRestoreSettings, 4, 1, true);
    for (int i = 0; i < 4; ++i) io[1 + i] = kept[i];
  } else if (restore == OnlineSettingsRestore::StatusCommand) {
    (void)link.SendCommandAckStatus(kCmdRestoreSettings);
  } else if (restore == OnlineSettingsRestore::CompassNormal) {
    (void)link.SendCommand(kCmdCompassNormal, 2);
  }
}

}  // namespace velmora
