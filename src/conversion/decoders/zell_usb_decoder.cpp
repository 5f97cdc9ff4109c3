// One temperature a record, low byte first: the Tarvik Zell USB, with its bursts.
#include "conversion/decoders/decoder_makers.h"
#include "conversion/decoders/usb_line.h"
#include "conversion/formula_lane.h"
#include "conversion/staged_outputs.h"

namespace velmora {
namespace {

// A measurement's temperature and its out-of-range lines on a formula lane, its rows and
// statistic on the storing thread.
class UsbTemperatureFinisher final : public MeasurementFinisher {
 public:
  explicit UsbTemperatureFinisher(PassIo& io) : out_(io) {}

  void Finish(FormulaLane& lane, const StagedMeasurement& m, FinishedMeasurement& done) override {
    const TemperatureChannel& t = lane.Temperature(m);
    done.writesRow = m.writesRow;
    if (!m.writesRow) return;
    if ((t.dvCode | t.uvCode) != 0) {
      const ConversionOor& oor = lane.Oor();
      lane.Log().WriteOorTempLines(lane.Stamp(m), t.dvCode, t.uvCode, oor.OOR_Temp.DV.TcSt, oor.OOR_Temp.UV.Ori, t.raw,
                                   t.sample.Display);
    }
    done.measNr = m.measNr;
    done.plain = m.plain;
    done.milliseconds = m.milliseconds;
    done.raw[0] = t.raw;
    done.statistics[0] = t.sample.Display;
  }

  void StoreLines(std::string_view lines) override { out_.Lines(lines); }
  void Flush() override { out_.FlushLog(); }

  void Store(const FinishedMeasurement& done) override {
    if (!done.writesRow) return;
    const double dab[] = {static_cast<double>(done.raw[0])};
    out_.Row(ConvFileKind::DAB, done.measNr, dab, done.When());
    const double dat[] = {static_cast<double>(done.statistics[0])};
    out_.Row(ConvFileKind::DAT, done.measNr, dat, done.When());
    out_.Statistic(1, done.raw[0], done.statistics[0]);
  }

 private:
  StagedOutputs out_;
};

class ZellUsbDecoder : public RecordDecoder {
 public:
  // The rows and statistics go only through the pass, so that a long USB memory stores them
  // on a thread of their own; the temperature formula and its outputs go there too.
  bool StoresThroughStage() const override { return true; }
  MeasurementFinisher* FinishesOnStage(PassIo& io, bool /*temperatureStep*/) override {
    finisher_ = std::make_unique<UsbTemperatureFinisher>(io);
    return finisher_.get();
  }
  void Decode(PassIo& io) override {
    TDadReader& reader = io.reader;
    // Erased memory (255, 255) is skipped like the other kinds' empty records; a value that is
    // not a byte cannot make a count, yet its record keeps its place in time.
    if (!ReadUsbRecord(reader, &TDadReader::ReadTestedRecord2, 2)) return;
    const auto& w = reader.gRecordWords;
    const auto count = static_cast<uint16_t>(w[1] + 256 * w[2]);
    if (finisher_ != nullptr) return Stage(io, count);
    TemperatureSteps& steps = io.steps;
    steps.t1.raw = count;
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
  // The count and the clock to the finisher; the temperature is read under the measurement
  // number before the burst step moves it.
  void Stage(PassIo& io, uint16_t count) {
    const int countMeasNr = io.gMeasNr;
    burst_.Step(io, false);
    // The rows go to data sets, which take their date-time as a number: no joined text here.
    io.storing->AddMeasurement([&](StagedMeasurement& m) {
      m.countMeasNr = countMeasNr;
      m.measNr = io.gMeasNr;
      m.temperatureCount = count;
      m.plain = io.clock.gMeasDateTime;
      m.milliseconds = static_cast<int16_t>(burst_.Milliseconds());
      m.writesRow = io.reader.gRecordHasData && io.InRange();
    });
    FinishUsbRow(io);
  }

  BurstStep burst_;
  std::unique_ptr<UsbTemperatureFinisher> finisher_;  // set when a thread of its own runs the formulas
};

}  // namespace

std::unique_ptr<RecordDecoder> MakeZellUsbDecoder() { return std::make_unique<ZellUsbDecoder>(); }

}  // namespace velmora
