#include "shell/connect_estimate.h"

#include <filesystem>

#include "core/current_logger.h"
#include "core/recorder_families.h"
#include "link/apply_image.h"
#include "link/recorder_files.h"
#include "setup/battery_estimate.h"
#include "shell/register_file_readers.h"

namespace velmora {

namespace {

// The later families' RID keeps the memory pointer of their start; the count their last
// connection read from their memory went into the sequence's MID beside it. True when that
// image was found and its count taken.
bool TakeCountOfSequenceImage(RecorderSession& session) {
  const TCurrentLogger& logger = CurrentLogger(session);
  if (!IsLaterGenerationModel(logger.TypeNr()) || session.gRecorderFileBase.empty()) return false;
  const RegisterImage& rid = session.gRidImage;
  const unsigned sequence = unsigned(rid.at(44) * 256 + rid.at(43));
  const std::filesystem::path folder = std::filesystem::path(session.gRecorderFileBase).parent_path();
  const std::filesystem::path mid =
      WithExtension(SequenceFileBase(folder, sequence, logger.RecorderName), ".MID");
  RegisterImage image = rid;
  if (!ReadRegisterFile(mid, logger.TypeNr(), image, session)) return false;
  if (image.at(43) != rid.at(43) || image.at(44) != rid.at(44)) return false;
  ComputeMemoryUsed(image, false, false, session);
  return true;
}

}  // namespace

TMBC_RES EstimateBeforeStart(RecorderSession& session, TDateTime now) {
  return EstimateBatteryAndMemoryOfConnected(false, now, session).result;
}

TMBC_RES EstimateAtConnection(RecorderSession& session, TDateTime now) {
  return EstimateBatteryAndMemoryAtConnection(now, session).result;
}

TMBC_RES EstimateOpenedRecorder(RecorderSession& session) {
  // The estimate replays the count taken; its other inputs come from the RID as always.
  if (TakeCountOfSequenceImage(session)) return EstimateBatteryAndMemoryAtConnection(Now(), session).result;
  return EstimateBatteryAndMemory(1, false, Now(), session).result;
}

}  // namespace velmora
