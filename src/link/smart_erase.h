#pragma once
// The smart erase of flash recorders: when more than half of the data area is
// used the whole flash is erased, otherwise only the used blocks, one by one from
// the last used block down to the first (the whole flash again when a used block lies
// beyond the 256 the block erase can name). TSmartEraseIterator does it step by step
// so that the start sequence can show progress and stop between steps.
#include <cstdint>
#include <string>

#include "core/recorder_session.h"
#include "core/current_logger.h"
#include "link/block_probe.h"
#include "link/erase_log.h"
#include "link/link_session.h"

namespace velmora {

struct TFeatureSmartErase : TFeatureBlocksUsed {
  // Erases one block (0..255: the block number travels in one byte).
  static bool BlockErase(LinkSession& link, const TCurrentLogger& logger, int block);
  // Erases the whole flash; false for models without an erase command of their own.
  static bool TotalErase(LinkSession& link, const TCurrentLogger& logger, EraseLog& log,
                         const RecorderSession& session = ProgramSession());
  // The smart erase in one call.
  static bool Erase(LinkSession& link, const TCurrentLogger& logger, EraseLog& log,
                    const RecorderSession& session = ProgramSession());
};

enum TSmartEraseIteratorStatus : std::uint8_t { seInit, seDone, seError, seAnalysis, seTotalErase, seBlockErase };

class TSmartEraseIterator {
 public:
  // `flashChips` is the number of flash chips (register 11 of the RID). The link and
  // the log belong to the caller.
  TSmartEraseIterator(LinkSession& link, const TCurrentLogger& logger, EraseLog& log, std::uint8_t flashChips,
                      const RecorderSession& session = ProgramSession());

  // Performs one step; true while more steps are to come, false once done or failed.
  bool Next();

  TSmartEraseIteratorStatus Status() const { return FStatus; }
  int FirstBlock() const { return FFirst; }
  int LastBlock() const { return FLast; }
  int StartBlock() const { return FStart; }
  // The name of the current phase, for messages.
  std::string TextStatus = "Init";

 private:
  void Init();
  void Analyse();
  void EraseAll();
  void EraseNextBlock();
  bool Probe(int block, bool& used);

  TSmartEraseIteratorStatus FStatus = seInit;
  LinkSession& link_;
  const TCurrentLogger& FLogger;
  const RecorderSession& session_;  // the recorder's memory variant
  EraseLog& log_;
  int FStart = 0, FFirst = 0, FLast = 0;
  std::uint8_t FNrOfFlash;
};

}  // namespace velmora
