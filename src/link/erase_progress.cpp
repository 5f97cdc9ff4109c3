/*
 * Puts the session's erase progress back to its starting values, pages and sectors apart from
 * blocks.
 */
#include "link/erase_progress.h"

#include "core/current_logger.h"
#include "core/global_variables.h"
#include "core/link_variant_model_rows.h"
#include "core/recorder_session.h"

namespace velmora {
namespace {

constexpr std::size_t kRegFlashChips = 11;

}  // namespace

std::uint16_t EraseSectorCount(const RecorderSession& session) {
  const TCurrentLogger& logger = CurrentLogger(session);
  return ErasesThirtyOneSectors(logger.TypeNr(), logger.RecVersion()) ? 31 : 15;
}

void ResetEraseProgress(RecorderSession& session) {
  session.gErasePageCount = kErasePageCount;
  session.gErasePage = 0;
  session.gErasePagesDone = false;
  // Taken from the current logger's type and firmware, so the recorder must be identified before
  // the reset.
  session.gEraseSectorCount = EraseSectorCount(session);
  session.gEraseSector = 0;
  session.gEraseSectorsDone = false;
}

void PrepareBlockErase(RecorderSession& session) {
  session.gEraseBlock = {};
  session.gEraseBlockCount = {};
  session.gEraseBlockStarted = {};
  // The contains test comes first, so an image lacking this register gives false instead of being
  // indexed.
  session.gSecondFlash = session.gRidImage.contains(kRegFlashChips) && session.gRidImage[kRegFlashChips] == 2;
}

}  // namespace velmora
