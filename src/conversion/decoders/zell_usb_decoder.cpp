// One temperature a record, low byte first: the Tarvik Zell USB, with its bursts.
#include "conversion/decoders/decoder_makers.h"
#include "conversion/decoders/usb_line.h"

namespace velmora {
namespace {

class ZellUsbDecoder : public RecordDecoder {
 public:
  // The rows and statistics go only through the pass, so that a long USB memory stores them
  // on a thread of their own.
  bool StoresThroughStage() const override { return true; }
  void Decode(PassIo& io) override {
    TDadReader& reader = io.reader;
    // Erased memory (255, 255) is skipped like the other kinds' empty records; a value that is
    // not a byte cannot make a count.
    if (!reader.ReadTestedRecord2()) return;
    const auto& w = reader.gRecordWords;
    TemperatureSteps& steps = io.steps;
    steps.t1.raw = static_cast<uint16_t>(w[1] + 256 * w[2]);
    steps.ConvertTemperature1(io.gMeasNr);
    burst_.Step(io);
    const TemperatureChannel& t = steps.t1;
    if (reader.gRecordHasData && io.InRange()) {
      io.oorLog.WriteOorTempLines(io.Stamp(), t.dvCode, t.uvCode, io.oor.OOR_Temp.DV.TcSt, io.oor.OOR_Temp.UV.Ori,
                                  t.raw, t.sample.Display);
      SetRowDateTime(io, burst_.RowTime());
      const TDateTime when = burst_.When(io);
      const double dab[] = {static_cast<double>(t.raw)};
      io.rows.Add(ConvFileKind::DAB, io.gMeasNr, dab, when);
      const double dat[] = {static_cast<double>(t.sample.Display)};
      io.rows.Add(ConvFileKind::DAT, io.gMeasNr, dat, when);
      io.AddStatistic(1, t.raw, t.sample.Display);
    }
    FinishUsbRow(io);
  }

 private:
  BurstStep burst_;
};

}  // namespace

std::unique_ptr<RecordDecoder> MakeZellUsbDecoder() { return std::make_unique<ZellUsbDecoder>(); }

}  // namespace velmora
