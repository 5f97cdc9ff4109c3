#include "conversion/echo_stage.h"

namespace velmora {

EchoStage::EchoStage(Layout layout, Plain plain)
    : layout_(std::move(layout)), plain_(std::move(plain)), blocks_(kBlocks, [this](Block& b) { LayOut(b); }) {}

void EchoStage::LayOut(const Block& block) {
  for (const Entry& e : block.entries) {
    const std::string_view text = block.text.At(e.at, e.length);
    if (e.echo)
      layout_(e.measNr, e.valuesRead, text);
    else
      plain_(text);
  }
}

}  // namespace velmora
