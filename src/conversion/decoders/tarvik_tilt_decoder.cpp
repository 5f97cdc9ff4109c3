// The Tarvik tilt of the USB line: full records of temperature, pressure and three axes, and in
// its fast bursts records of the axes alone (older firmware) or of depth and axes (newer).
#include "conversion/decoders/decoder_makers.h"
#include "conversion/decoders/usb_tilt.h"
#include "conversion/decoders/tilt_sample_step.h"

namespace velmora {
namespace {

// The interval slot's sensor code that asks for axes-only or depth-and-axes records.
constexpr uint8_t kAxesOnlyCode = 4, kDepthAndAxesCode = 6;

// Decode picks the record layout, the chosen method reads and converts one record, and Sample
// leaves its results in when_, tilt_ and axes_counts_, from which the Write methods build the
// rows. Sample must therefore run before the Write methods, or the rows carry the previous
// record's values.
class TarvikTiltDecoder : public RecordDecoder {
 public:
  void SetUp(PassIo& io) override { zero_ = BinaryZeroCorrection(io.job.settings.gBinaryZeroCorrection); }

  void Decode(PassIo& io) override {
    // The first measurement is read as a full record whatever its slot asks for.
    if (io.gMeasNr == 0) return FirstRecord(io);
    const bool newFirmware = io.job.recorder.type35NewFw;
    const uint8_t burstIndex = CurrentSlotByte(io, 7), code = CurrentSlotByte(io, 1);
    // A running burst keeps its layout: axes_ in a burst wins over the slot's bytes, which only
    // decide whether a new one starts. With older firmware and no burst running, burst index 2 and
    // code 4 open an axes-only burst here.
    if (axes_.InBurst() ||
        (!axes_.InBurst() && !td_.InBurst() && !newFirmware && burstIndex != 0 && code == kAxesOnlyCode))
      return AxesOnly(io, axes_);
    // Code 6 opens a depth burst only on newer firmware, and not while a burst of full records
    // runs in td_.
    if (newFirmware &&
        (depth_.InBurst() || (!depth_.InBurst() && !td_.InBurst() && burstIndex != 0 && code == kDepthAndAxesCode)))
      return DepthAndAxes(io);
    // Index 0 with code 4 is a lone axes record. Whatever is left is read as a full record: index
    // 2 with code 4 on newer firmware, for example, becomes a burst sample of full records.
    if (burstIndex == 0 && code == kAxesOnlyCode) return SingleAxesOnly(io);
    FullRecord(io, td_.InBurst() || burstIndex != 0);
  }

 private:
  bool ReadFull(PassIo& io) { return ReadFullRecord(io, zero_, full_); }

  void FirstRecord(PassIo& io) {
    io.Next(true);
    if (!ReadFull(io)) return;
    td_ = axes_ = depth_ = BurstStep{};
    Sample(io, full_.axes);
    WriteFullRows(io);
  }

  void AxesOnly(PassIo& io, BurstStep& cursor) {
    // A failed read returns before the cursor steps, so it uses up no burst sample and writes no
    // row.
    if (!ReadUsbRecord(io.reader, &TDadReader::ReadRecord6, 6)) return;
    const AxisCounts axes = DecodeAxisCounts(RecordBytes<6>(io.reader));
    cursor.Step(io);
    SetRowDateTime(io, cursor.RowTime());
    Sample(io, axes, cursor.RowTime(), cursor.When(io));
    WriteAxesRows(io);
  }

  void SingleAxesOnly(PassIo& io) {
    if (!ReadUsbRecord(io.reader, &TDadReader::ReadRecord6, 6)) return;
    const AxisCounts axes = DecodeAxisCounts(RecordBytes<6>(io.reader));
    io.Next(true);
    // depth_ is not reset here because Decode hands a running depth burst to DepthAndAxes before
    // it can reach this method.
    td_ = axes_ = BurstStep{};
    Sample(io, axes);
    WriteAxesRows(io);
  }

  void DepthAndAxes(PassIo& io) {
    if (!ReadUsbRecord(io.reader, &TDadReader::ReadRecord8, 8)) return;
    const std::array<uint8_t, 8> b = RecordBytes<8>(io.reader);
    // The temperature of the last full record stands for this record's.
    io.steps.t1.raw = full_.temperature;
    // Low byte first: bytes 16 and 39 give 16 + 256 * 39 = 10000.
    io.steps.p1.raw = static_cast<uint16_t>(b[0] + 256 * b[1]);
    // The conversion is passed no counts, so both raw values must be in io.steps before this call.
    io.steps.ConvertTemperaturePressureStep(io.gMeasNr);
    // The axes follow the pressure in bytes 2 to 7, which is exactly the end of the 8-byte record.
    const AxisCounts axes = DecodeAxisCounts(std::span<const uint8_t, 6>(b.data() + 2, 6));
    depth_.Step(io);
    SetRowDateTime(io, depth_.RowTime());
    Sample(io, axes, depth_.RowTime(), depth_.When(io));
    WriteDepthRows(io);
  }

  void FullRecord(PassIo& io, bool burst) {
    if (!ReadFull(io)) return;
    if (burst) {
      td_.Step(io);
      SetRowDateTime(io, td_.RowTime());
      Sample(io, full_.axes, td_.RowTime(), td_.When(io));
    } else {
      io.Next(true);
      td_ = BurstStep{};
      Sample(io, full_.axes);
    }
    WriteFullRows(io);
  }

  // A sample at the plain time text of its measurement, or at a burst's row time.
  void Sample(PassIo& io, const AxisCounts& a) { Sample(io, a, io.clock.gTimeText, io.clock.gMeasDateTime); }
  // WriteTiltRows checks only the range, so the tilt rows do not depend on gRecordHasData as the
  // rows behind Writes do.
  void Sample(PassIo& io, const AxisCounts& a, const std::string& rowTime, TDateTime when) {
    when_ = when;
    tilt_ = tiltStep_.Convert(io, a.x, a.y, a.z, io.clock.gDateText + " " + rowTime);
    axes_counts_ = a;
    WriteTiltRows(io, tilt_, tiltStep_.State(), when_);
  }

  bool Writes(const PassIo& io) const { return io.reader.gRecordHasData && io.InRange(); }

  void AddDat(PassIo& io, double t, double p) {
    const double dat[] = {t,         p, tilt_.AngleX, tilt_.AngleY, tilt_.AngleZ, static_cast<double>(tilt_.EalFlag),
                          tilt_.Roll};
    io.rows.Add(ConvFileKind::DAT, io.gMeasNr, dat, when_);
  }
  void AddDab(PassIo& io, double t, double p) {
    const double dab[] = {t, p, double(axes_counts_.x), double(axes_counts_.y), double(axes_counts_.z)};
    io.rows.Add(ConvFileKind::DAB, io.gMeasNr, dab, when_);
  }
  void AddBpd(PassIo& io) {
    const TTemperatureCorrectPressure& p = io.steps.p1.value;
    const double bpd[] = {static_cast<double>(p.Ptc), static_cast<double>(p.PCorDiff)};
    io.rows.Add(ConvFileKind::BPD, io.gMeasNr, bpd, when_);
  }

  // Statistics are counted inside the condition, so a measurement out of range or without data
  // does not enter them. They take Celsius and PR, while the DAT row takes the display values.
  void WriteFullRows(PassIo& io) {
    if (Writes(io)) {
      const TemperatureChannel& t = io.steps.t1;
      const TTemperatureCorrectPressure& p = io.steps.p1.value;
      const OorLineStamp stamp = io.Stamp();
      io.oorLog.WriteOorTempLines(stamp, t.dvCode, t.uvCode, io.oor.OOR_Temp.DV.TcSt, io.oor.OOR_Temp.UV.Ori, t.raw,
                                  t.sample.Display);
      io.oorLog.WriteOorPressLines(stamp, p.POOR_DV, p.POOR_UV, io.oor.OOR_Press.DV.TcSt, io.oor.OOR_Press.UV.Ori,
                                   p.Ptc, p.PressureUnit);
      AddBpd(io);
      AddDab(io, t.raw, io.steps.p1.raw);
      AddDat(io, static_cast<double>(t.sample.Display), static_cast<double>(p.PressureUnit));
      io.result.statistics.AddChannelStatistic(1, t.raw, t.sample.Celsius);
      io.result.statistics.AddChannelStatistic(2, io.steps.p1.raw, p.PR);
    }
    // Runs for skipped rows too, as it stands outside the condition.
    FinishUsbRow(io);
  }

  // Without temperature and pressure there is no BPD row, no out-of-range line and no statistic;
  // the two columns are null so that the axes keep their places.
  void WriteAxesRows(PassIo& io) {
    if (Writes(io)) {
      AddDab(io, kNullValue, kNullValue);
      AddDat(io, kNullValue, kNullValue);
    }
    FinishUsbRow(io);
  }

  // The temperature carried over from the last full record is null in the DAB and DAT rows and
  // gets no out-of-range lines, but it still counts in the statistics of channel 1.
  void WriteDepthRows(PassIo& io) {
    if (Writes(io)) {
      const TemperatureChannel& t = io.steps.t1;
      const TTemperatureCorrectPressure& p = io.steps.p1.value;
      io.oorLog.WriteOorPressLines(io.Stamp(), p.POOR_DV, p.POOR_UV, io.oor.OOR_Press.DV.TcSt, io.oor.OOR_Press.UV.Ori,
                                   p.Ptc, p.PressureUnit);
      AddBpd(io);
      AddDab(io, kNullValue, io.steps.p1.raw);
      AddDat(io, kNullValue, static_cast<double>(p.PressureUnit));
      io.result.statistics.AddChannelStatistic(1, t.raw, t.sample.Celsius);
      io.result.statistics.AddChannelStatistic(2, io.steps.p1.raw, p.PR);
    }
    FinishUsbRow(io);
  }

  BinaryZeroCorrection zero_{false};
  // One cursor for each burst layout; Decode asks them which burst is running.
  BurstStep td_, axes_, depth_;
  // Outlives its record: DepthAndAxes reuses its temperature.
  FiveCounts full_;
  AxisCounts axes_counts_;
  TiltSampleStep tiltStep_;
  TTiltResult tilt_;
  TDateTime when_ = 0;
};

}  // namespace

std::unique_ptr<RecordDecoder> MakeTarvikTiltDecoder() { return std::make_unique<TarvikTiltDecoder>(); }

}  // namespace velmora
