/*
 * Passes a block's entries, in the order they were added, to the layout or the plain callback.
 */
#include "conversion/echo_stage.h"

namespace velmora {

EchoStage::EchoStage(Layout layout, Plain plain)
    : layout_(std::move(layout)), plain_(std::move(plain)), blocks_(kBlocks, [this](Block& b) { LayOut(b); }) {}

void EchoStage::LayOut(const Block& block) {
  for (const Entry& e : block.entries) {
    if (!e.echo) {
      plain_(block.text.At(e.at, e.length));
      continue;
    }
    // With valuesRead 10, valuesStep 3 and length 12, the third echo gets 16 and the text 24
    // characters after the first.
    for (uint32_t i = 0; i < e.count; ++i)
      layout_(e.measNr + static_cast<int>(i), e.valuesRead + static_cast<int>(i) * e.valuesStep,
              block.text.At(e.at + i * e.length, e.length));
  }
}

}  // namespace velmora
