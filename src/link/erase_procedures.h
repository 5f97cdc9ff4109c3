#pragma once
// The flash erase procedures the start sequence runs before a new measurement
// sequence: a whole chip erased with progress bytes from the recorder, and the
// page-and-sector erase of model 12. Results are the kErase... values of
// erase_log.h; a failure writes its code to the start failure report itself.
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/recorder_session.h"
#include "link/erase_log.h"
#include "link/link_session.h"

namespace velmora {

inline constexpr std::chrono::milliseconds kTotalEraseSilence{5000};

// Erases flash chip `chip` (1 or 2) with `command`; the recorder sends a byte 1 per
// erased unit (`expected` is the count shown as the total) and 'U' at the end.
// Fails after `silence` without a byte from the recorder; the user's Cancel ends the wait
// with kEraseCancelled and no failure code. The model is `session`'s.
std::uint8_t TotalEraseFlash(LinkSession& link, EraseLog& log, std::uint8_t chip, std::uint8_t command,
                             std::string_view expected, std::chrono::milliseconds silence = kTotalEraseSilence,
                             const RecorderSession& session = ProgramSession());

// Erases the pages from `firstPage` and then the sectors from `firstSector` up to the
// counts of the erase progress, each retried the given number of times; parts marked
// done in the session's erase progress are skipped. The user's Cancel ends it with
// kEraseCancelled and no failure code.
std::uint8_t PageSectorErase(LinkSession& link, RecorderSession& session, EraseLog& log, std::uint8_t pageRetries,
                             std::uint8_t sectorRetries, std::uint8_t firstPage, std::uint8_t firstSector);

// Writes "SmartErase error in <logText> (<recorder>)" to the event log and shows a
// warning box.
void EraseErrorBox(std::string_view logText, std::string_view caption, std::string_view text,
                   const RecorderSession& session = ProgramSession());

// The data-echo options set for the length of an erase, restored afterwards.
class EchoOptionsScope {
 public:
  EchoOptionsScope(LinkSettings& settings, bool snms, bool update);
  ~EchoOptionsScope();
  EchoOptionsScope(const EchoOptionsScope&) = delete;
  EchoOptionsScope& operator=(const EchoOptionsScope&) = delete;

 private:
  LinkSettings& settings_;
  bool snms_, update_;
};

}  // namespace velmora
