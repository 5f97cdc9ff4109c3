#pragma once
// The block probe of flash recorders: reads the first 256 bytes of a 64 KiB
// block to tell whether the block is used, and finds the last used block by a
// binary search over the data area.
#include <array>
#include <cstdint>
#include <string_view>

#include "core/recorder_session.h"
#include "core/current_logger.h"
#include "link/link_session.h"

namespace velmora {

inline constexpr std::int64_t kFlashBlockBytes = 65536;

// Error codes of the probe, and the texts the start sequence shows for them.
inline constexpr std::uint8_t kProbeBlank = 0;
inline constexpr std::uint8_t kProbeNoEcho = 1;
inline constexpr std::uint8_t kProbeShortAnswer = 2;
inline constexpr std::uint8_t kProbeShortResend = 3;
inline constexpr std::uint8_t kProbeBadPacket = 4;
inline constexpr std::uint8_t kProbeUsed = 5;
inline constexpr std::array<std::string_view, 6> kProbeErrorTexts = {
    "OK", "Command error", "Data package error", "Data package error-II", "CRC/page error", "Flash not blank"};
// The text of an error code; codes outside the table give "".
std::string_view ProbeErrorText(std::uint8_t error);

struct TFeatureBlocksUsed {
  static bool Supported(const TCurrentLogger& logger);
  // The blocks that hold measurement data.
  static void GetFirstLastBlocks(const TCurrentLogger& logger, int& first, int& last,
                                 const RecorderSession& session = ProgramSession());
  // Probes one block. True when a valid answer came (`used` then tells whether a data
  // byte is not 0xFF; `error` is 0 or 5); false on a link failure (`error` 1 to 4).
  // `rawData` holds the last answer, also a short or bad one.
  static bool IsBlockUsed(LinkSession& link, const TCurrentLogger& logger, int block, bool& used, ByteString& rawData,
                          std::uint8_t& error);
  // The older probe of model 28; false for every other model.
  static bool IsBlockUsedOld(LinkSession& link, const TCurrentLogger& logger, int block, bool& used);
  // Binary search for the last used block within the data area, narrowed by `first` and
  // `last` when they are not negative. `blockIndex` ends at the last used block, or one
  // below the searched range when no block is used. False when a probe failed.
  static bool LastBlockUsed(LinkSession& link, const TCurrentLogger& logger, int& blockIndex, int first, int last);
};

}  // namespace velmora
