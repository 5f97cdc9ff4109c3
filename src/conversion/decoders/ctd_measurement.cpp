/*
 * Converts one CTD measurement in a chain where each result feeds the next: the temperature
 * reference corrects the pressure, the pressure enters the salinity, and salinity and depth give
 * the sound speed. The results then pass two gates, erased memory first and the user's range
 * second, before they reach the log and the rows. The caller moves the clock and converts the
 * temperature beforehand, as number and time are read from io as they stand.
 */
#include "conversion/decoders/ctd_measurement.h"

#include "conversion/decoders/conductivity_step.h"
#include "conversion/temperature_pressure.h"

namespace velmora {

void WriteCtdMeasurement(PassIo& io, const CtdMeasurement& m, bool hasData, CtdStatistics statistics) {
  FormulaContext& ctx = io.ctx;
  const ConversionJob& job = io.job;
  ConversionOor& oor = io.oor;
  // The pointer is followed without a check, so the caller must set it to a channel that is
  // already converted.
  const TemperatureChannel& t = *m.temperature;
  const long double ref = GetTemperatureReference(ctx, t.sample.Reference, io.gMeasNr, ctx.settings.gUseFreeze);
  const TTemperatureCorrectPressure p = TemperatureCorrectPressure(
      ctx, m.pressureCount, ctx.cal.gPressCalTemp, ref, m.temperatureDvOor, ctx.cal.gCalTempRef, ctx.cal.gCalPres,
      job.isReconvert, job.offsetAdjustPress, oor.OOR_Press);
  // Set B can come from another measurement: for the second one of a frame, the frame decoder
  // passes the first one's temperature and flag, while set A stays the measurement's own.
  TTemperatureCorrectConductivity c = ConductivityStep(io, {.count = m.conductivityCount,
                                                            .pressureDbar = p.Pd,
                                                            .measNr = io.gMeasNr,
                                                            .celsiusA = t.sample.Celsius,
                                                            .celsiusB = m.celsiusB,
                                                            .temperatureDvOor = m.correctionDvOor});
  // The sound speed is taken before the zero rules, from the salinity as converted.
  const double sound =
      TConvVelocity::Mackenzie(static_cast<double>(t.sample.Celsius), static_cast<double>(c.SE), p.meters);
  if (!hasData) return;
  TChannelStatistics& stats = io.result.statistics;
  stats.AddChannelStatistic(1, t.raw, t.sample.Display);
  // A frame completed from the identity reply turns this flag off, which leaves out channel 4, the
  // conductivity, as well as the pressure; channels 1 and 3 are still counted.
  if (statistics.pressure) stats.AddChannelStatistic(2, m.pressureCount, p.PR);
  stats.AddChannelStatistic(3, m.conductivityCount, c.SE);
  if (statistics.pressure) stats.AddChannelStatistic(4, m.conductivityCount, c.CoE);
  // Measurements outside the range have already been counted in the statistics; they only lose
  // their log lines and rows.
  if (!io.InRange()) return;
  const OorLineStamp stamp = io.Stamp();
  io.oorLog.WriteOorTempLines(stamp, t.dvCode, t.uvCode, oor.OOR_Temp.DV.TcSt, oor.OOR_Temp.UV.Ori, t.raw,
                              t.sample.Display);
  io.oorLog.WriteOorPressLines(stamp, p.POOR_DV, p.POOR_UV, oor.OOR_Press.DV.TcSt, oor.OOR_Press.UV.Ori, p.Ptc,
                               p.PressureUnit);
  WriteConductivityOorLines(io, c);
  ApplyQbxZeroRules(io, c);
  const TDateTime when = io.clock.gMeasDateTime;
  const double bpd[] = {static_cast<double>(p.Ptc), static_cast<double>(p.PCorDiff)};
  io.rows.Add(ConvFileKind::BPD, io.gMeasNr, bpd, when);
  const double dab[] = {static_cast<double>(t.raw), static_cast<double>(m.pressureCount),
                        static_cast<double>(m.conductivityCount)};
  io.rows.Add(ConvFileKind::DAB, io.gMeasNr, dab, when);
  const double dat[] = {static_cast<double>(t.sample.Display), static_cast<double>(p.PressureUnit),
                        static_cast<double>(c.SE), static_cast<double>(c.CoE), sound};
  io.rows.Add(ConvFileKind::DAT, io.gMeasNr, dat, when);
  // The .BCD line carries the joined date-time, so the text is built from the clock's current
  // state just before it.
  io.clock.JoinDateTimeText();
  WriteBcdLine(io, c);
}

}  // namespace velmora
