#pragma once
// The on-line continuous heart measurement: the recorder collects ECG while the program waits,
// then tells how many bytes it holds for the retrieval.
#include <cstdint>
#include <functional>
#include <optional>

namespace velmora {

class LinkSession;

// How long the recorder collects before it answers.
inline constexpr int kContinuousHeartCollectMs = 22000;

// Starts the measurement (command 41 with a 0, then command 43), sends the byte 22, waits
// through `wait` (the link's own waiter when empty) and reads the three-byte count, low byte
// first. None when a step fails; the link's result code tells which.
std::optional<int32_t> CollectContinuousHeart(LinkSession& link, const std::function<void(int)>& wait);

}  // namespace velmora
