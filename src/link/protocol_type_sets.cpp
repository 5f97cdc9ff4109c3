/*
 * Turns the per-model tables into bit sets, built together on first use and then shared read-only
 * by all callers.
 */
#include "link/protocol_type_sets.h"
#include "core/link_model_rows.h"
#include "core/recorder_families.h"

namespace velmora {

TypeSet MakeTypeSet(std::initializer_list<int> ordinals) {
  TypeSet set;
  // bitset::set throws std::out_of_range for an ordinal above 44; a negative one becomes a huge
  // index and throws too.
  for (int t : ordinals) set.set(static_cast<std::size_t>(t));
  return set;
}

TypeSet TypeSetOf(const PerModel<bool>& table) {
  // Table index t becomes bit t, so the two model counts must agree.
  static_assert(kLoggerTypeCount == kLinkTypeCount);
  TypeSet set;
  for (std::size_t t = 0; t < table.size(); ++t) set.set(t, table[t]);
  return set;
}

namespace {

ProtocolTypeSets build() {
  ProtocolTypeSets s;
  s.commandWait = TypeSetOf(kCommandWaitModels);
  s.echoWait = TypeSetOf(kEchoWaitModels);
  s.noAckWait = TypeSetOf(kNoAckWaitModels);
  s.connectWait = TypeSetOf(kConnectWaitModels);
  s.cableFamily = TypeSetOf(ModelsWhere(IsLaterGenerationModel));
  s.cableFamilyNo28 = TypeSetOf(ModelsWhere(IsUsbLineModel));
  s.heartAck = TypeSetOf(kHeartAckModels);
  s.byteWait = TypeSetOf(kByteWaitModels);
  s.echoCheck = TypeSetOf(kEchoCheckModels);
  s.mismatchWait = TypeSetOf(kMismatchWaitModels);
  s.endByte41 = TypeSetOf(kEndByte41Models);
  return s;
}

}  // namespace

const ProtocolTypeSets& gProtocolTypeSets() {
  // Built once, at the first call, even when several threads ask together.
  static const ProtocolTypeSets sets = build();
  return sets;
}

}  // namespace velmora
