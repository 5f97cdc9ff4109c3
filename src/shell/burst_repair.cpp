/*
 * Checks a register image for an active burst interval and resends four registers through the
 * link's shared buffer.
 */
#include "shell/burst_repair.h"

#include <array>

#include "core/dialog_model_rows.h"
#include "core/shell_model_rows.h"
#include "link/link_session.h"

namespace velmora {

bool BurstIntervalActive(int type, const RegisterImage& rid) {
  if (!MayRepairBursts(type)) return false;
  if (!rid.contains(59)) return false;
  const int slot = rid[59];
  if (slot < 1 || slot > 7) return false;
  // Each slot takes seven registers: slot 1 starts at 66, slot 2 at 73, slot 7 at 108.
  const std::size_t s = 66 + 7 * std::size_t(slot - 1);
  if (!rid.contains(s + 2)) return false;
  const uint8_t flags = rid[s];
  return (flags & 0x70) != 0 && (flags & 0x01) != 0 && rid[s + 1] == 1 && rid[s + 2] == 0;
}

int BurstRepairKind(int type, uint8_t firmware) { return BurstRepairKindOf(type, firmware); }

bool ResendBurstRegisters(LinkSession& link, const RegisterImage& rid) {
  std::array<uint8_t, 4> kept{};
  for (std::size_t i = 0; i < kept.size(); ++i) {
    kept[i] = link.gIoBuffer[i + 1];
    link.gIoBuffer[i + 1] = rid.at(129 + i);
  }
  const bool ok = link.SendCommandEchoedData(21, 4, 1, true);
  // The borrowed buffer bytes are put back whether or not the send succeeded.
  for (std::size_t i = 0; i < kept.size(); ++i) link.gIoBuffer[i + 1] = kept[i];
  return ok;
}

}  // namespace velmora
