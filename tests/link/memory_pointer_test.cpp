// The RID saved at connect carries the memory pointer the memory-use decoder read.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/current_logger.h"
#include "core/register_image.h"
#include "link/recorder_identity.h"

namespace velmora {
namespace {

TEST(MemoryPointer, TheRidTakesThePointerBytesTheDecoderRead) {
  ProgramSession().gCurrentLogger = std::make_unique<TCurrentLogger>(RArrayOfLoggerType{QBXVessaNr, QbxUlvoHrtActG2Nr});
  std::vector<uint8_t> ram(100, 0);
  for (int r = 40; r <= 56; ++r) ram[std::size_t(r)] = uint8_t(r);  // each register holds its number
  const struct {
    TLoggerType model;
    std::vector<int> pointer;  // registers copied into RID 48, 49, 50
  } cases[] = {{QBXVessaNr, {48, 49, 50}}, {QbxUlvoHrtActG2Nr, {44, 43, 42}}};
  for (const auto& c : cases) {
    CurrentLogger().SetTypeNr(c.model);
    RegisterImage rid(360);
    StoreMemoryPointerInRid(rid, ram);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(rid[48 + i], c.pointer[std::size_t(i)]) << c.model << " register " << 48 + i;
    EXPECT_EQ(rid[53], 53);
  }
  ProgramSession().gCurrentLogger.reset();
}

}  // namespace
}  // namespace velmora
