#pragma once
// The battery and memory estimate of a recorder's running (or last)
// sequence: it replays what the register image describes up to the memory
// the recorder reports as used and derives the battery left now.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/recorder_session.h"
#include "core/calculator_inputs.h"
#include "core/date_time.h"
#include "core/interval_slots.h"
#include "core/register_image.h"
#include "core/shared_records.h"
#include "setup/calc_recorder.h"
#include "setup/measurement_definition.h"

namespace velmora {

struct TMBCalcInput {
  int32_t MemorySize = 0;
  int32_t MemoryUsed = 0;
  long double BatteryAtInit = 0;
  long double BatteryLife = 0;
  TDateTime InitTime = 0;
  TDateTime StartTime = 0;
  uint16_t RsacCount = 0;
  uint8_t SensorMode = 0;
  int32_t LogCount = 80;
  int32_t LogicBytes = 10;
  int32_t GpsFixes = 10;
  int32_t GpsShortCount = 1;
  bool PrimSecUsed = false;
  uint8_t TextKind = 2;
};

// What the estimate needs of the image's reader besides the image itself:
// the memory pointer's count, the decoded start times and the recorder
// features that are decided elsewhere.
struct TEstimateSource {
  const RegisterImage* image = nullptr;  // the RID (mode 1) or MID (mode 2) image
  uint8_t mode = 1;
  int64_t memoryUsed = 0;   // bytes used, as the memory-pointer check left it
  TDateTime initTime = 0;   // initiation, registers 18..23
  TDateTime startTime = 0;  // measurement start
  TDateTime now = 0;
  // Primary/secondary interval settings: supported, used by the image's
  // sequence, and the seven slots (Enabled, Primary, and Extra as the
  // secondary ratio).
  bool supportsPrimarySecondary = false;
  bool usesPrimarySecondary = false;
  std::array<TIntervalSlot, 7> intervalSlots{};
  // The options of an interval's settings byte; without it all are off.
  std::function<TCustomSettings(uint8_t)> settingsFromItcv;
  uint16_t continuousPeriod = 5;  // seconds
  uint16_t hrSetting = 0;         // heart-rate sampling setting of the image
  uint16_t calcSar = 0;           // measurements per memory write (TRec.RSACN of the model)
  uint8_t retransmitMinutes = 0;  // RID register 197
  bool acousticOn = false;        // bit 5 of RID register 66
};

struct TBatteryEstimate {
  TMBCalcInput input;
  TCalcIntervals intervals{};
  TIntSeq sequence;
  TMBC_RES result;
  int32_t calcBlocks2 = 0;  // acoustic retransmissions after a measurement; 0 when none transmits
  // Set when the model cannot be estimated; the result then holds the reset values.
  std::optional<std::string> unsupported;
};

// The measurements between two periodic extra events of a sequence.
uint16_t GetRsacCount(const RegisterImage& image, int type);

// The seven interval types and the 14-step sequence of an image; returns
// whether primary/secondary settings are in use.
bool DecodeIntervals(const RegisterImage& image, const TCalcRecorder& recorder, const TEstimateSource& source,
                     TCalcIntervals& intervals, TIntSeq& sequence);

// The inputs of the replay; the satellite tag's run mode of the image is kept in `session`.
void PrepareEstimation(const TCalcRecorder& recorder, const TEstimateSource& source, TBatteryEstimate& estimate,
                       RecorderSession& session);

// PrepareEstimation and the replay; the satellite tag's run mode comes from `session`, which
// keeps it from one estimate to the next. `previous` gives the fields a run does not reset
// (P4, P5, the texts, BatteryFullyCharged).
TBatteryEstimate EstimateBattery(const TCalcRecorder& recorder, const TEstimateSource& source, RecorderSession& session,
                                 const TMBC_RES& previous = {});

// Runs the estimate and publishes its result in the session's MBCalcResult; an
// unsupported model shows "Batt. calc. Error" and publishes the reset values.
TBatteryEstimate EstimateBatteryAndMemory(const TCalcRecorder& recorder, const TEstimateSource& source,
                                          RecorderSession& session = ProgramSession());

// The program's inputs from the register image of `mode` (1 gRidImage, 2
// gMidImage): the bytes used (with the used-bytes check, its box shown when
// `report`), initiation and start, the image applied to the current
// recorder, the primary/secondary slots and the options of the program
// state. The recorder is described afterwards, from the applied image.
TEstimateSource ProgramEstimateSource(uint8_t mode, bool report, TDateTime now,
                                      RecorderSession& session = ProgramSession());

// The inputs of a connection's estimate from the RID: the bytes used are the count the
// connection has just read from the recorder's memory and checked, not the RID's own pointer,
// which a recorder of the later families keeps from its start.
TEstimateSource ConnectionEstimateSource(TDateTime now, RecorderSession& session = ProgramSession());

// The estimate as the workers and the main window run it: the program's
// inputs, the current recorder, the result published in MBCalcResult.
TBatteryEstimate EstimateBatteryAndMemory(uint8_t mode, bool report, TDateTime now,
                                          RecorderSession& session = ProgramSession());

// The estimate of the connected recorder as a start reckons it: from the RID, but a recorder of
// the later families (the USB line, the satellite tag) keeps its start's memory pointer there,
// so its bytes used are the ones the connection's estimate replayed.
TBatteryEstimate EstimateBatteryAndMemoryOfConnected(bool report, TDateTime now,
                                                     RecorderSession& session = ProgramSession());

// The connection's estimate: ConnectionEstimateSource, the current recorder, the result
// published in MBCalcResult.
TBatteryEstimate EstimateBatteryAndMemoryAtConnection(TDateTime now, RecorderSession& session = ProgramSession());

}  // namespace velmora
