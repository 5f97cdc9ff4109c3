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
  struct Entry {
    bool echo;
    int measNr;
    int valuesRead;
    uint32_t at, length;  // in the block's text
  };
  struct Block {
    std::vector<Entry> entries;
    TextArena text;
    bool Empty() const { return entries.empty(); }
    void Clear() {
      entries.clear();
      text.Clear();
    }
  };

  void Add(bool echo, int measNr, int valuesRead, std::string_view text) {
    Block& b = blocks_.Filling();
    b.entries.push_back({echo, measNr, valuesRead, b.text.Add(text), static_cast<uint32_t>(text.size())});
    if (b.entries.size() >= kBlockEntries) blocks_.HandOver();
  }
  void LayOut(const Block& block);

  Layout layout_;
  Plain plain_;
  BlockConsumer<Block> blocks_;  // last: its thread lays out through the members above
};

}  // namespace velmora
