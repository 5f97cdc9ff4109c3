#pragma once
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "conversion/block_queue.h"
#include "conversion/dac_writer.h"
#include "conversion/raw_data_reader.h"
#include "core/cache_line.h"

namespace velmora {

// Reads the records of a pass on a thread of its own, a few blocks of records ahead of the
// decoding, and writes their raw echo and the echo's block ends there too. The decoding side
// takes each record's values and flags in order, as if it had read them itself.
//
// This holds only where a record's reading hangs on nothing the decoding works out, each record
// read whole is one measurement (the echo's measurement number counts them), and the decoding
// never ends the pass early but at `limit` records: the reading side stops there by itself, so
// the echo holds exactly the records decoded.
//
// The first error of the reading side stops it; the decoding side gets it (the same exception)
// once it has taken the records read before it. The destructor ends the reading thread
// wherever it is, so a pass that fails does not wait for the rest of the file.
class alignas(kCacheLine) RecordReadAhead {
 public:
  static constexpr size_t kBlockRecords = 2048;
  static constexpr size_t kBlocks = 4;
  static constexpr int64_t kNoLimit = -1;

  struct Record {
    std::array<uint16_t, 22> words;  // values 1..21; index 0 unused
    bool read;                       // false: the raw data ended inside it, and the pass ends
    bool hasData;
    bool corrupt;
    uint64_t bytesTaken;  // the source's bytes taken once the record was read
  };
  // Reads one record into `reader`; false where the pass would end without it.
  using ReadFn = std::function<bool(TDadReader&)>;
  struct Plan {
    ReadFn read;
    DacBlockEnd blockEnd = DacBlockEnd::None;
    int64_t limit = kNoLimit;  // records read at most
    // A record not read whole ends the reading; else its piece is echoed under the last
    // measurement and the reading goes on.
    bool endsAtUnread = true;
  };

  // `reader` and `dac` belong to the reading thread until Finish or the destructor.
  RecordReadAhead(TDadReader& reader, RawLineSource& source, DacWriter& dac, Plan plan);
  ~RecordReadAhead();
  RecordReadAhead(const RecordReadAhead&) = delete;
  RecordReadAhead& operator=(const RecordReadAhead&) = delete;

  // The next record; null after the last. Valid until the next call.
  const Record* Next() {
    if (at_ == taking_->size() && !NextBlock()) return nullptr;
    return &(*taking_)[at_++];
  }
  // Ends the reading thread; the reader and echo are the caller's again.
  void Finish() { Stop(); }

 private:
  using Block = std::vector<Record>;
  using BlockPtr = std::unique_ptr<Block>;

  bool NextBlock();
  void Run();
  bool Fill(Block& block);
  void Stop();

  TDadReader& reader_;
  RawLineSource& source_;
  DacWriter& dac_;
  Plan plan_;
  int64_t read_ = 0;  // records read: the measurement number of the last
  BlockQueue<BlockPtr> full_{kBlocks};
  BlockQueue<BlockPtr> free_{kBlocks + 1};
  BlockPtr taking_;
  size_t at_ = 0;
  std::exception_ptr error_;  // written by the reading thread before it closes the queue
  std::atomic<bool> failed_{false};
  std::thread thread_;
};

}  // namespace velmora
