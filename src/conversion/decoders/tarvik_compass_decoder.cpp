// The Tarvik compass of the USB line: full records of temperature, pressure and three axes, each
// single measurement followed by the compass block the recorder computed, and fast bursts of
// axes-only or full records.
#include <algorithm>
#include <cmath>

#include "conversion/decoders/decoder_makers.h"
#include "conversion/decoders/usb_tilt.h"
#include "conversion/decoders/tilt_sample_step.h"

namespace velmora {
namespace {

// The compass block of a single measurement, all signed 16-bit values, low byte first.
struct CompassBlock {
  int16_t u = 0, v = 0, w = 0;
  int16_t compX = 0, compY = 0, compZ = 0;  // the compensated acceleration in mg
  // Heading, pitch and roll are in tenths: 1234 is written as 123.4 in the DAT row. The DAB row
  // takes them unscaled.
  int16_t headingRaw = 0, pitchRaw = 0, rollRaw = 0, tiRaw = 0;
};

// The 20 values of the block: values 1 to 10 and 12 to 21 of the record words.
CompassBlock SplitCompassRecord(const TDadReader& reader) {
  const auto& w = reader.gRecordWords;
  const auto word = [&w](int k) {
    // For k = 4 this gives words 9 and 10, for k = 5 words 12 and 13, and for k = 9 words 20 and
    // 21.
    const int at = k < 5 ? 1 + 2 * k : 2 + 2 * k;  // value 11 is not part of the block
    return SignedWordFromBytes(static_cast<uint8_t>(w[static_cast<size_t>(at)]),
                               static_cast<uint8_t>(w[static_cast<size_t>(at + 1)]));
  };
  // The stored acceleration is in 1/1024 g: in mg, to the nearest, halves to even.
  const auto mg = [](int16_t stored) { return static_cast<int16_t>(std::nearbyint(stored / 1024.0 * 1000.0)); };
  CompassBlock b;
  b.u = word(0);
  b.v = word(1);
  b.w = word(2);
  b.compX = mg(word(3));
  b.compY = mg(word(4));
  b.compZ = mg(word(5));
  b.headingRaw = word(6);
  b.pitchRaw = word(7);
  b.rollRaw = word(8);
  b.tiRaw = word(9);
  return b;
}

// Each call of Decode takes one of four routes: the first record of the pass, a single measurement
// with its compass block, a step of a full-record burst or a step of an axes-only burst. The
// routes share tilt_ and when_, which each must set before it writes rows.
class TarvikCompassDecoder : public RecordDecoder {
 public:
  void SetUp(PassIo& io) override { zero_ = BinaryZeroCorrection(io.job.settings.gBinaryZeroCorrection); }

  void Decode(PassIo& io) override {
    // The first measurement is read as a full record with a compass block, whatever burst index
    // its slot holds.
    if (io.gMeasNr == 0) return FirstRecord(io);
    const uint8_t burstIndex = CurrentSlotByte(io, 7);
    // A burst under way goes on before the slot byte counts: a running axes burst stays one, and a
    // running full-record burst is not turned into one. With neither running, an index above 2
    // starts an axes burst, 1 or 2 a full-record burst, and 0 means a single measurement.
    if (axes_.InBurst() || (!axes_.InBurst() && !td_.InBurst() && burstIndex > 2)) return AxesBurst(io);
    if (!ReadFull(io)) return;
    if (td_.InBurst() || burstIndex != 0) {
      // The step comes first, since the row time and date-time read after it belong to the
      // measurement it moves to.
      td_.Step(io);
      SetRowDateTime(io, td_.RowTime());
      when_ = td_.When(io);
      tilt_ = tiltStep_.Convert(io, full_.axes.x, full_.axes.y, full_.axes.z, TimeText(io, td_.RowTime()));
      WriteCompassTdRows(io);
    } else {
      io.Next(true);
      // A single measurement ends the full-record burst state, so the next burst starts afresh.
      // axes_ needs no reset: a running axes burst has already returned above.
      td_ = BurstStep{};
      when_ = io.clock.gMeasDateTime;
      if (!ReadBlock(io)) return;
      // An empty record has no tilt of its own: it gets no tilt rows rather than the last
      // sample's.
      if (!Writes(io)) return FinishUsbRow(io);
      tilt_ = tiltStep_.Convert(io, full_.axes.x, full_.axes.y, full_.axes.z, TimeText(io, io.clock.gTimeText));
      WriteCompassRows(io);
    }
    WriteTiltRows(io, tilt_, tiltStep_.State(), when_);
  }

 private:
  static std::string TimeText(const PassIo& io, const std::string& rowTime) {
    return io.clock.gDateText + " " + rowTime;
  }

  bool ReadFull(PassIo& io) { return ReadFullRecord(io, zero_, full_); }

  // The compass block after its full record; the two make one echo line.
  bool ReadBlock(PassIo& io) {
    // Kept before the next read, because the reader's echo then holds the block's text. The two
    // are put back in stored order, full record first.
    const std::string full = io.reader.gRecordEcho.str();
    if (!io.reader.ReadRecord20()) return false;
    const std::string block = io.reader.gRecordEcho.str();
    io.reader.gRecordEcho.clear();
    io.reader.gRecordEcho.AppendText(full);
    io.reader.gRecordEcho.AppendText(block);
    block_ = SplitCompassRecord(io.reader);
    return true;
  }

  // Unlike the later records, this one moves the clock before it reads. Its tilt rows are written
  // before the compass block is read, so they are kept even when the data ends inside the
  // measurement.
  void FirstRecord(PassIo& io) {
    io.Next(true);
    if (!ReadFull(io)) return;
    td_ = axes_ = BurstStep{};
    when_ = io.clock.gMeasDateTime;
    tilt_ = tiltStep_.Convert(io, full_.axes.x, full_.axes.y, full_.axes.z, TimeText(io, io.clock.gTimeText));
    if (io.reader.gRecordHasData) WriteTiltRows(io, tilt_, tiltStep_.State(), when_);
    if (!ReadBlock(io)) return;
    WriteCompassRows(io);
  }

  void AxesBurst(PassIo& io) {
    // Six bytes hold the axes only. io.steps and full_ are not filled here, so nothing on this
    // route may use them.
    if (!ReadUsbRecord(io.reader, &TDadReader::ReadRecord6, 6)) return;
    const AxisCounts a = DecodeAxisCounts(RecordBytes<6>(io.reader));
    axes_.Step(io);
    SetRowDateTime(io, axes_.RowTime());
    when_ = axes_.When(io);
    tilt_ = tiltStep_.Convert(io, a.x, a.y, a.z, TimeText(io, axes_.RowTime()));
    WriteTiltRows(io, tilt_, tiltStep_.State(), when_);
    if (io.reader.gRecordHasData && io.InRange()) {
      // The row keeps the 15 columns of a single measurement's DAB row, with the axes in their
      // usual places 2 to 4 and null in the others.
      double dab[15];
      std::fill(std::begin(dab), std::end(dab), kNullValue);
      dab[2] = a.x;
      dab[3] = a.y;
      dab[4] = a.z;
      io.rows.Add(ConvFileKind::DAB, io.gMeasNr, dab, when_);
    }
    FinishUsbRow(io);
  }

  // Both tests matter: a record can be empty, and a filled one can lie outside the range being
  // converted.
  bool Writes(const PassIo& io) const { return io.reader.gRecordHasData && io.InRange(); }

  // The temperature and pressure lines, the pressure bin row and the statistics of channels 1, 2.
  void WriteTemperaturePressure(PassIo& io) {
    const TemperatureChannel& t = io.steps.t1;
    const TTemperatureCorrectPressure& p = io.steps.p1.value;
    const OorLineStamp stamp = io.Stamp();
    io.oorLog.WriteOorTempLines(stamp, t.dvCode, t.uvCode, io.oor.OOR_Temp.DV.TcSt, io.oor.OOR_Temp.UV.Ori, t.raw,
                                t.sample.Display);
    io.oorLog.WriteOorPressLines(stamp, p.POOR_DV, p.POOR_UV, io.oor.OOR_Press.DV.TcSt, io.oor.OOR_Press.UV.Ori, p.Ptc,
                                 p.PressureUnit);
    const double bpd[] = {static_cast<double>(p.Ptc), static_cast<double>(p.PCorDiff)};
    io.rows.Add(ConvFileKind::BPD, io.gMeasNr, bpd, when_);
  }

  void AddStatistics(PassIo& io) {
    // The statistics take degrees Celsius, not the display value that the DAT row gets, so the
    // chosen temperature unit does not change them.
    io.result.statistics.AddChannelStatistic(1, io.steps.t1.raw, io.steps.t1.sample.Celsius);
    io.result.statistics.AddChannelStatistic(2, io.steps.p1.raw, io.steps.p1.value.PR);
  }

  // Needs block_ and tilt_ of this same record, so ReadBlock and the tilt conversion must have run
  // before it.
  void WriteCompassRows(PassIo& io) {
    if (Writes(io)) {
      WriteTemperaturePressure(io);
      const CompassBlock& b = block_;
      const double t = static_cast<double>(io.steps.t1.sample.Display);
      const double p = static_cast<double>(io.steps.p1.value.PressureUnit);
      const double dab[] = {double(io.steps.t1.raw),
                            double(io.steps.p1.raw),
                            double(full_.axes.x),
                            double(full_.axes.y),
                            double(full_.axes.z),
                            double(b.u),
                            double(b.v),
                            double(b.w),
                            double(b.compX),
                            double(b.compY),
                            double(b.compZ),
                            double(b.headingRaw),
                            double(b.pitchRaw),
                            double(b.rollRaw),
                            double(b.tiRaw)};
      io.rows.Add(ConvFileKind::DAB, io.gMeasNr, dab, when_);
      const double heading = AdjustedHeading(io, b.headingRaw / 10.0);
      // The sector is found from the adjusted heading with its fraction cut off: 359.9 goes in as
      // 359.
      const double point = RoundHeadingToSector(io.job.gUnitsPR.FType, static_cast<int64_t>(std::trunc(heading)));
      const double dat[] = {t, p, b.pitchRaw / 10.0, b.rollRaw / 10.0, heading, point};
      io.rows.Add(ConvFileKind::DAT, io.gMeasNr, dat, when_);
      // These angles are worked out from the raw axes by tiltStep_, whereas the DAT row holds the
      // recorder's own pitch and roll.
      const double dax[] = {t, p, tilt_.AngleX, tilt_.AngleY, tilt_.AngleZ, static_cast<double>(tilt_.EalFlag)};
      io.rows.Add(ConvFileKind::DAX, io.gMeasNr, dax, when_);
      AddStatistics(io);
    }
    // Called for a record without rows too, so that each record that gets here is finished.
    FinishUsbRow(io);
  }

  void WriteCompassTdRows(PassIo& io) {
    if (Writes(io)) {
      WriteTemperaturePressure(io);
      double dab[15];
      // Burst records carry no compass block, so its ten columns stay null.
      std::fill(std::begin(dab), std::end(dab), kNullValue);
      dab[0] = io.steps.t1.raw;
      dab[1] = io.steps.p1.raw;
      dab[2] = full_.axes.x;
      dab[3] = full_.axes.y;
      dab[4] = full_.axes.z;
      io.rows.Add(ConvFileKind::DAB, io.gMeasNr, dab, when_);
      const double dat[] = {static_cast<double>(io.steps.t1.sample.Display),
                            static_cast<double>(io.steps.p1.value.PressureUnit), kNullValue, kNullValue, kNullValue};
      io.rows.Add(ConvFileKind::DAT, io.gMeasNr, dat, when_);
      AddStatistics(io);
    }
    FinishUsbRow(io);
  }

  // The heading offset adjustment: once round, a heading below 0 gains 360 and one above 360
  // loses it (360 itself stays).
  static double AdjustedHeading(const PassIo& io, double heading) {
    if (!io.job.compass.gMagneticAdjust) return heading;
    // The offset is rounded to whole degrees first. A heading of 350.5 with offset 15 gives 365.5
    // and so 5.5; 3 with offset -10 gives -7 and so 353. One turn is enough while the sum lies
    // between -360 and 720.
    heading += std::nearbyint(static_cast<double>(io.job.compass.gMagneticAdjustValue));
    if (heading < 0)
      heading += 360;
    else if (heading > 360)
      heading -= 360;
    return heading;
  }

  BinaryZeroCorrection zero_{false};
  // At most one of the two is in a burst at a time; Decode's choice of route keeps it so.
  BurstStep td_, axes_;
  FiveCounts full_;
  CompassBlock block_;
  TiltSampleStep tiltStep_;
  // Both outlive the record they were set for, so a route that writes without setting them would
  // repeat the previous sample's tilt or time.
  TTiltResult tilt_;
  TDateTime when_ = 0;
};

}  // namespace

std::unique_ptr<RecordDecoder> MakeTarvikCompassDecoder() { return std::make_unique<TarvikCompassDecoder>(); }

}  // namespace velmora
