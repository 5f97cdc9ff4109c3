#include "link/erase_progress.h"

#include "core/current_logger.h"
#include "core/global_variables.h"

namespace velmora {
namespace {

constexpr std::size_t kRegFlashChips = 11;
constexpr std::uint8_t kSectorsFirmware = 14;

}  // namespace

std::uint16_t gErasePageCount = kErasePageCount, gErasePage = 0;
bool gErasePagesDone = false;
std::uint16_t gEraseSectorCount = 15, gEraseSector = 0;
bool gEraseSectorsDone = false;
std::array<std::uint16_t, 2> gEraseBlock{}, gEraseBlockCount{};
std::array<bool, 2> gEraseBlockStarted{};
bool gSecondFlash = false;

std::uint16_t EraseSectorCount() {
  const TCurrentLogger& logger = CurrentLogger();
  return logger.TypeNr() == QBXVessaFNr && logger.RecVersion() >= kSectorsFirmware ? 31 : 15;
}

void ResetEraseProgress() {
  gErasePageCount = kErasePageCount;
  gErasePage = 0;
  gErasePagesDone = false;
  gEraseSectorCount = EraseSectorCount();
  gEraseSector = 0;
  gEraseSectorsDone = false;
}

void PrepareBlockErase() {
  gEraseBlock = {};
  gEraseBlockCount = {};
  gEraseBlockStarted = {};
  gSecondFlash = gRidImage.contains(kRegFlashChips) && gRidImage[kRegFlashChips] == 2;
}

}  // namespace velmora
