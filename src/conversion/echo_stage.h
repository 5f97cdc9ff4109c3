#pragma once
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "conversion/block_consumer.h"
#include "conversion/text_arena.h"

namespace velmora {

// The raw echo file's text laid out on a thread of its own: the decoding thread hands over, in
// order, each record's echo with its measurement number and the raw values read before it, and
// any other text of the file; `layout` writes an echo, `plain` the other text, there.
//
// The first error of that side (a write error) stops it; the decoding side gets it at its next
// hand-over or at Finish. Without Finish, the destructor drops what is still queued.
class EchoStage {
 public:
  using Layout = std::function<void(int measNr, int valuesRead, std::string_view echo)>;
  using Plain = std::function<void(std::string_view text)>;
  static constexpr size_t kBlockEntries = 8192;
  static constexpr size_t kBlocks = 4;

  EchoStage(Layout layout, Plain plain);
  EchoStage(const EchoStage&) = delete;
  EchoStage& operator=(const EchoStage&) = delete;

  void Echo(int measNr, int valuesRead, std::string_view echo) { Add(true, measNr, valuesRead, echo); }
  void Text(std::string_view text) { Add(false, 0, 0, text); }
  // Lays out what is left and ends the thread; rethrows the error of that side.
  void Finish() { blocks_.Finish(); }

 private:
  // Echoes of measurements one after another, as long each and as many values apart, share an
  // entry: a record hands over little more than its text.
  struct Entry {
    bool echo;
    int measNr;           // the first's
    int valuesRead;       // the first's
    int valuesStep;       // from one to the next
    uint32_t at, length;  // in the block's text, the first's
    uint32_t count;       // echoes in the entry
  };
  struct Block {
    std::vector<Entry> entries;
    TextArena text;
    size_t items = 0;  // echoes and texts: a block is full by these
    bool Empty() const { return entries.empty(); }
    void Clear() {
      entries.clear();
      text.Clear();
      items = 0;
    }
  };

  void Add(bool echo, int measNr, int valuesRead, std::string_view text) {
    Block& b = blocks_.Filling();
    const uint32_t at = b.text.Add(text);
    const auto length = static_cast<uint32_t>(text.size());
    if (echo && !b.entries.empty() && Continues(b.entries.back(), measNr, valuesRead, length)) {
      ++b.entries.back().count;
      return Added(b);
    }
    b.entries.push_back({echo, measNr, valuesRead, 0, at, length, 1});
    Added(b);
  }
  static bool Continues(Entry& last, int measNr, int valuesRead, uint32_t length) {
    const auto count = static_cast<int>(last.count);
    if (!last.echo || last.measNr + count != measNr || last.length != length) return false;
    if (count == 1) last.valuesStep = valuesRead - last.valuesRead;
    return last.valuesRead + count * last.valuesStep == valuesRead;
  }
  void Added(Block& b) {
    if (++b.items >= kBlockEntries) blocks_.HandOver();
  }
  void LayOut(const Block& block);

  Layout layout_;
  Plain plain_;
  BlockConsumer<Block> blocks_;  // last: its thread lays out through the members above
};

}  // namespace velmora
