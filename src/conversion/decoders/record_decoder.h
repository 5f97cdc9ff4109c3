#pragma once
#include "conversion/staged_measurement.h"
#include "conversion/pass_io.h"
#include "core/cache_line.h"

namespace velmora {

// The out-of-range summaries a pass writes at its end for the channels of its kind (pressure
// only where the model has a pressure channel). The conductivity kinds sum up conductivity too;
// the conductivity sub-type has no pressure.
struct OorSummaryChannels {
  bool temperature = true;
  bool pressure = true;
  bool conductivity = false;
};

// The decoder of one conversion kind. The pass reads each record, converts its first
// temperature where the model has one and writes the raw echo after it; the decoder turns the
// record into measurements: rows, data lines, out-of-range lines and statistics. A decoder
// lives for one pass, so its state starts afresh with every pass.
class alignas(kCacheLine) RecordDecoder {
 public:
  virtual ~RecordDecoder() = default;
  // The pass converts the first temperature of each record before the decoder (a decoder of
  // multi-record frames converts its own).
  virtual bool PassConvertsTemperature() const { return true; }
  // The decoder writes the raw echo of its records itself (the pass writes none for them).
  virtual bool WritesOwnEcho() const { return false; }
  // The decoder runs the primary/secondary selection of its family itself.
  virtual bool SelectsPrimarySecondary() const { return false; }
  // The decoder stores its rows and statistics only through the pass's rows and AddStatistic,
  // and reads neither back while the loop runs: the pass may then store them on a thread of
  // its own while the decoder goes on with the next records.
  virtual bool StoresThroughStage() const { return false; }
  // Asked once before the record loop of a decoder that stores through the stage, given four
  // processors or more and no primary/secondary record: a decoder may leave the formulas and
  // outputs of its measurements to the threads behind it, through the finisher it returns (it
  // lives as long as the decoder). `temperatureStep`: the pass would convert each
  // record's first temperature before the decoder; with a finisher it leaves that to it. The
  // pass then publishes no clock seconds to the formulas either. Null: the decoder does
  // everything here.
  virtual MeasurementFinisher* FinishesOnStage(PassIo& io, bool temperatureStep) { return nullptr; }
  // Once, after the pass has opened its files and set its clock.
  virtual void SetUp(PassIo& io) {}
  // One record in, its measurements out. A record that the interval settings in force do not
  // describe is told with the reader's StopEarly, which ends the pass.
  virtual void Decode(PassIo& io) = 0;
  // After the last record, before the identity reply's closing rows.
  virtual OorSummaryChannels EndOfPass(PassIo& io) { return {}; }
  // After the identity reply's temperature and pressure closing rows, when closing rows apply.
  virtual void ClosingRows(PassIo& io) {}
};

}  // namespace velmora
