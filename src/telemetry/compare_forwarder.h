#pragma once
#include "telemetry/telemetry_context.h"

namespace velmora {

// The separate telemetry compare program, found by its window class; a program that is not
// running is normal and nothing is sent.
class CompareProgramForwarder : public PacketForwarder {
 public:
  void Forward(uint32_t tag, std::span<const uint8_t, 6> packet) override;
};

inline constexpr std::string_view kCompareWindowClass = "TKrestCompareMainForm";
inline constexpr int kCompareTimeoutMs = 2000;

}  // namespace velmora
