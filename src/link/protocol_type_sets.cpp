#include "link/protocol_type_sets.h"
#include "core/recorder_families.h"

namespace velmora {

TypeSet MakeTypeSet(std::initializer_list<int> ordinals) {
  TypeSet set;
  for (int t : ordinals) set.set(static_cast<std::size_t>(t));
  return set;
}

TypeSet TypeSetOf(const PerModel<bool>& table) {
  static_assert(kLoggerTypeCount == kLinkTypeCount);
  TypeSet set;
  for (std::size_t t = 0; t < table.size(); ++t) set.set(t, table[t]);
  return set;
}

namespace {

ProtocolTypeSets build() {
  ProtocolTypeSets s;
  s.commandWait = MakeTypeSet({3, 19, 20, 22, 23, 25, 32, 33, 34, 36, 38, 40, 41, 43, 44});
  s.echoWait = s.commandWait | MakeTypeSet({18});
  s.noAckWait = s.commandWait | MakeTypeSet({13});
  s.connectWait = MakeTypeSet({3, 19, 20, 21, 22, 23, 25, 27, 32, 33, 34, 35, 36, 38, 39, 40, 41, 42, 43, 44});
  s.cableFamily = TypeSetOf(ModelsWhere(IsLaterGenerationModel));
  s.cableFamilyNo28 = TypeSetOf(ModelsWhere(IsUsbLineModel));
  s.heartAck = MakeTypeSet({25, 33, 44});
  s.byteWait = MakeTypeSet({3, 19, 20, 22, 23, 28, 32, 34, 36, 38, 40, 41, 43});
  s.echoCheck = MakeTypeSet({3, 18, 19, 20, 22, 23, 32, 34, 36, 38, 40, 41, 43});
  s.mismatchWait = MakeTypeSet({3, 18, 19, 20, 21, 22, 23, 25, 27, 28, 32, 33, 34, 35, 36, 38, 39, 40, 41, 42, 43, 44});
  s.endByte41 = MakeTypeSet({32, 33, 34, 36, 38, 40, 41, 43, 44});
  return s;
}

}  // namespace

const ProtocolTypeSets& gProtocolTypeSets() {
  static const ProtocolTypeSets sets = build();
  return sets;
}

}  // namespace velmora
