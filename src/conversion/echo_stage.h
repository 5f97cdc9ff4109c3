#pragma once
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "conversion/block_queue.h"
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
  ~EchoStage();
  EchoStage(const EchoStage&) = delete;
  EchoStage& operator=(const EchoStage&) = delete;

  void Echo(int measNr, int valuesRead, std::string_view echo) { Add(true, measNr, valuesRead, echo); }
  void Text(std::string_view text) { Add(false, 0, 0, text); }
  // Lays out what is left and ends the thread; rethrows the error of that side.
  void Finish();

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
  };
  using BlockPtr = std::unique_ptr<Block>;

  void Add(bool echo, int measNr, int valuesRead, std::string_view text) {
    Block& b = *filling_;
    b.entries.push_back({echo, measNr, valuesRead, b.text.Add(text), static_cast<uint32_t>(text.size())});
    if (b.entries.size() >= kBlockEntries) HandOver();
  }
  void HandOver();
  void Rethrow();
  void Run();
  void Stop();

  Layout layout_;
  Plain plain_;
  BlockQueue<BlockPtr> full_{kBlocks};
  BlockQueue<BlockPtr> free_{kBlocks};
  BlockPtr filling_;
  std::exception_ptr error_;  // written by the layout thread before it closes the queues
  std::atomic<bool> failed_{false};
  std::thread thread_;
};

}  // namespace velmora
