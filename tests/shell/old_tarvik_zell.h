#pragma once
// The old Tarvik Zell the connect and sleep tests plug in.

#include <cstdint>
#include <utility>
#include <vector>

#include "core/model_table.h"
#include "link/connect_fixture.h"
#include "main_window_fixture.h"

namespace velmora::test {

// An old Tarvik Zell (firmware 7, serial 500) initiated 2026-12-12 08:30:00 with no start delay
// and 0 s intervals, its battery full when initiated and its memory empty, on the simulated
// recorder.
inline void PlugFreshOldTarvikZell(ConnectingMainWindow& home) {
  const RecorderSetup r{.type = TarvikZellNr, .firmware = 7, .serial = 500, .pssm = 2};
  RegisterImage rid = RidFor(r);
  rid[16] = rid[17] = 0xFF;
  SealSettings(rid, r);
  // The memory pointer at the first address after the registers, in bank 0.
  std::vector<uint8_t> ram(gTypeTable[TarvikZellNr].MaxRam, 0);
  const int address = gTypeTable[TarvikZellNr].MaxInd + 1;
  ram[49 - 1] = uint8_t(address >> 8);
  ram[50 - 1] = uint8_t(address & 0xFF);
  home.StartRecorder(r, rid, std::move(ram));
}

}  // namespace velmora::test
