#pragma once
// The golden cases of the tilt and compass recorders, set up as
// tests/data/conversion/tilt_golden.py worked their files out.
#include "conversion/ctd_golden_cases.h"

namespace velmora::test {

// Every tilt axis with its midpoint at 2000 counts and a span of 1000 (500 counts are 1 g);
// the external-acceleration limit 100 mg; angles with one decimal.
inline ConversionJob TiltCalibration(ConversionJob job) {
  TiltConversionSettings& t = job.tilt;
  t.gCalXMid = t.gCalYMid = t.gCalZMid = 2000;
  t.gTiltSpanX = t.gTiltSpanY = t.gTiltSpanZ = 1000;
  t.gActivityWord = 100;
  job.gUnitsPR.FDecimals = 1;
  return job;
}

// Model 14 from firmware 5: T = -5 + 0.01·count °C, P = 0.001·count bar; slot 1 records bursts
// of four accelerometer samples.
inline ConversionJob Model14Bursts(ConversionJob job) {
  job = TemperatureDepth(std::move(job));
  job.intervals.gIntervalSlots[0][6] = 1;
  job.intervals.gIntervalSlots[0][7] = 1;
  job.recorder.burstCounts = {0, 4};
  return TiltCalibration(std::move(job));
}

// Model 15 from firmware 5: T = -5 + 0.01·count °C, P = 0.001·count bar; magnetometer midpoints
// 20000, spans 10000.
inline ConversionJob Model15(ConversionJob job) {
  job = TiltCalibration(TemperatureDepth(std::move(job)));
  CompassConversionSettings& m = job.compass;
  m.gCalUCenter = m.gCalVCenter = m.gCalWCenter = 20000;
  m.gCalUSpan = m.gCalVSpan = m.gCalWSpan = 10000;
  return job;
}

// A word of a register image, low byte at `reg`.
inline void PutWord(std::vector<uint8_t>& image, std::size_t reg, uint16_t value) {
  image.at(reg - 1) = static_cast<uint8_t>(value & 0xFF);
  image.at(reg) = static_cast<uint8_t>(value >> 8);
}

// Model 16 from firmware 8 with the newer register layout and the magnetometer's temperature
// correction on: T = -5 + 0.01·count °C, P = 0.001·count bar; magnetometer midpoints 20000, spans
// 10000; the sequence's image holds the calibration field, 50000 nT, and empty compensation sets.
inline ConversionJob Model16(ConversionJob job) {
  job = TiltCalibration(TemperatureDepth(std::move(job)));
  CompassConversionSettings& m = job.compass;
  m.gCalUCenter = m.gCalVCenter = m.gCalWCenter = 20000;
  m.gCalUSpan = m.gCalVSpan = m.gCalWSpan = 10000;
  m.gMagneticNewLayout = true;
  m.gMagCorrOn = true;
  PutWord(job.recorder.mid, 510, 50000);
  return job;
}

// Model 17 from firmware 8 with the magnetometer's temperature correction on (the sequence's
// image holds empty sets): T = -5 + 0.01·count °C, P = 0.001·count bar; magnetometer midpoints
// 20000, spans 10000; each axis's field value -20000 + 1.5·count nT.
inline ConversionJob Model17(ConversionJob job) {
  job = TiltCalibration(TemperatureDepth(std::move(job)));
  CompassConversionSettings& m = job.compass;
  m.gCalUCenter = m.gCalVCenter = m.gCalWCenter = 20000;
  m.gCalUSpan = m.gCalVSpan = m.gCalWSpan = 10000;
  m.gMagCorrOn = true;
  m.gCalGeoMagU = m.gCalGeoMagV = m.gCalGeoMagW = THC{-20000, 1.5L};
  return job;
}

// Model 35: T = -5 + 0.001·count °C, P = 0.001·count bar; slot 1 records bursts of four,
// axes only (older firmware, sensor code 4) or depth and axes (newer, sensor code 6).
inline ConversionJob Model35Bursts(ConversionJob job, bool newFirmware) {
  PutExtended(job.recorder.mid, 140, {-5.0L, 0.001L, 0, 0, 0, 0});
  PutExtended(job.recorder.mid, 200, {0, 0.001L, 0, 0, 0, 0});
  job.intervals.gIntervalSlots[0][1] = newFirmware ? 6 : 4;
  job.intervals.gIntervalSlots[0][6] = 1;
  job.intervals.gIntervalSlots[0][7] = 1;
  job.recorder.burstCounts = {0, 4};
  job.recorder.type35NewFw = newFirmware;
  return TiltCalibration(UsbLine(std::move(job)));
}

// Model 39: T = -5 + 0.001·count °C, P = 0.001·count bar, sixteen compass points.
inline ConversionJob Model39(ConversionJob job) {
  PutExtended(job.recorder.mid, 140, {-5.0L, 0.001L, 0, 0, 0, 0});
  PutExtended(job.recorder.mid, 200, {0, 0.001L, 0, 0, 0, 0});
  job.gUnitsPR.FType = e16Points;
  return TiltCalibration(UsbLine(std::move(job)));
}

}  // namespace velmora::test
