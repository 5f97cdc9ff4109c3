// A temperature and a pressure a record, low byte first: the Tarvik TD of the USB line, with its
// bursts and the binary zero correction.
#include "conversion/decoders/decoder_makers.h"
#include "conversion/decoders/usb_line.h"

namespace velmora {
namespace {

// Each record is read, zero-corrected, converted, stepped in time and then written. burst_ carries
// the burst state from one record to the next.
class TarvikTdDecoder : public RecordDecoder {
 public:
  void SetUp(PassIo& io) override { zero_ = BinaryZeroCorrection(io.job.settings.gBinaryZeroCorrection); }

  void Decode(PassIo& io) override {
    TDadReader& reader = io.reader;
    // Nothing has been changed yet at this point, so a failed read leaves the burst state and
    // clock as they were.
    if (!ReadUsbRecord(reader, &TDadReader::ReadRecord4, 4)) return;
    const auto& w = reader.gRecordWords;
    TemperatureSteps& steps = io.steps;
    // Low byte, high byte, then the channel's index for the correction: 0 for temperature, 1 for
    // pressure.
    steps.t1.raw = zero_.Count(w[1], w[2], 0);
    steps.p1.raw = zero_.Count(w[3], w[4], 1);
    steps.ConvertTemperaturePressureStep(io.gMeasNr);
    // Comes after the conversion, which uses gMeasNr as it stood before the step, and before
    // WriteRows, which needs the new row time.
    burst_.Step(io);
    WriteRows(io);
  }

 private:
  void WriteRows(PassIo& io) {
    const TemperatureChannel& t = io.steps.t1;
    const uint16_t pressCount = io.steps.p1.raw;
    const TTemperatureCorrectPressure& p = io.steps.p1.value;
    if (io.reader.gRecordHasData && io.InRange()) {
      ConversionOor& oor = io.oor;
      const OorLineStamp stamp = io.Stamp();
      io.oorLog.WriteOorTempLines(stamp, t.dvCode, t.uvCode, oor.OOR_Temp.DV.TcSt, oor.OOR_Temp.UV.Ori, t.raw,
                                  t.sample.Display);
      io.oorLog.WriteOorPressLines(stamp, p.POOR_DV, p.POOR_UV, oor.OOR_Press.DV.TcSt, oor.OOR_Press.UV.Ori, p.Ptc,
                                   p.PressureUnit);
      // The out-of-range stamp is taken before this call; the three rows below share the one
      // date-time read after it.
      SetRowDateTime(io, burst_.RowTime());
      const TDateTime when = burst_.When(io);
      const double bpd[] = {static_cast<double>(p.Ptc), static_cast<double>(p.PCorDiff)};
      io.rows.Add(ConvFileKind::BPD, io.gMeasNr, bpd, when);
      const double dab[] = {static_cast<double>(t.raw), static_cast<double>(pressCount)};
      io.rows.Add(ConvFileKind::DAB, io.gMeasNr, dab, when);
      const double dat[] = {static_cast<double>(t.sample.Display), static_cast<double>(p.PressureUnit)};
      io.rows.Add(ConvFileKind::DAT, io.gMeasNr, dat, when);
      // Celsius and PR go in here rather than the display values of the DAT row.
      io.result.statistics.AddChannelStatistic(1, t.raw, t.sample.Celsius);
      io.result.statistics.AddChannelStatistic(2, pressCount, p.PR);
    }
    // Outside the test above, so an empty or out-of-range record is finished too.
    FinishUsbRow(io);
  }

  BinaryZeroCorrection zero_{false};
  BurstStep burst_;
};

}  // namespace

std::unique_ptr<RecordDecoder> MakeTarvikTdDecoder() { return std::make_unique<TarvikTdDecoder>(); }

}  // namespace velmora
