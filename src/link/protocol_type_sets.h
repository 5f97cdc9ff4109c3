#pragma once
#include "core/model_set.h"

#include <bitset>
#include <initializer_list>

namespace velmora {

// Number of recorder models (TLoggerType ordinals 0..44).
inline constexpr int kLinkTypeCount = 45;

using TypeSet = std::bitset<kLinkTypeCount>;

TypeSet MakeTypeSet(std::initializer_list<int> ordinals);

// The models for which a per-model Boolean table holds True.
TypeSet TypeSetOf(const PerModel<bool>& table);

// Model sets that decide the protocol's waits and checks (by TLoggerType ordinal).
struct ProtocolTypeSets {
  TypeSet commandWait;  // wait before a command byte
  TypeSet echoWait;     // wait around the echo and the acknowledge
  TypeSet noAckWait;    // wait before a command without acknowledge
  TypeSet connectWait;  // wait before the connect prompts
  TypeSet cableFamily;
  TypeSet cableFamilyNo28;
  TypeSet heartAck;
  TypeSet byteWait;      // acked data: wait before each byte
  TypeSet echoCheck;     // acked data: wait after a good echo
  TypeSet mismatchWait;  // acked data: wait after a bad echo
  TypeSet endByte41;     // command 41 ends with 0xCC
};

const ProtocolTypeSets& gProtocolTypeSets();

inline bool InSet(const TypeSet& set, int type) {
  return type >= 0 && type < kLinkTypeCount && set.test(static_cast<std::size_t>(type));
}

}  // namespace velmora
