// Two loads a record: the load cell.
#include "conversion/calibration_polynomial.h"
#include "conversion/decoders/decoder_makers.h"
#include "conversion/decoders/sample_pair.h"
#include "conversion/units.h"

namespace velmora {
namespace {

class LoadCellDecoder : public RecordDecoder {
 public:
  void Decode(PassIo& io) override {
    const ConversionJob& job = io.job;
    // The load counts are not assembled by the pass: the high count is the first measurement.
    uint16_t first = 0, second = 0;
    SamplePair(io.reader.gRecordWords, first, second);
    for (uint16_t count : {first, second}) {
      io.Next(true);
      long double load = CalibrationPolynomial(io.ctx.cal.gCalLoadCell, 1, count);
      if (job.offsetAdjustLoadCell) load -= job.gOffsetLC.FValue;
      if (job.gUnitsLC.FType == ePound) load = KilogramsToPounds(load);
      if (io.InRange()) {
        const TDateTime when = io.clock.gMeasDateTime;
        const double raw[] = {static_cast<double>(count)};
        const double value[] = {static_cast<double>(load)};
        io.rows.Add(ConvFileKind::DAB, io.gMeasNr, raw, when);
        io.rows.Add(ConvFileKind::DAT, io.gMeasNr, value, when);
      }
      io.result.statistics.AddChannelStatistic(1, count, load);
    }
    io.dac.FinishDacFirstBlock();
    io.RecordLast();
  }
};

}  // namespace

std::unique_ptr<RecordDecoder> MakeLoadCellDecoder() { return std::make_unique<LoadCellDecoder>(); }

}  // namespace velmora
