#pragma once
// The golden cases of the activity recorders, set up as tests/data/conversion/activity_golden.py
// worked their files out.
#include "conversion/golden_cases.h"

namespace velmora::test {

// T = -5 + 0.01·count °C; every axis midpoint 4096 with a span of 2000 counts (1000 counts a
// g); an external-acceleration limit of 100 mg; the burst list of the activity recorders; the
// activity register of slot 1 (register 172) as given.
inline ConversionJob ActivityRecorder(ConversionJob job, uint8_t activityRegister) {
  PutExtended(job.recorder.mid, 220, {-5.0L, 0.01L, 0, 0, 0, 0});
  job.recorder.mid[171] = activityRegister;
  job.recorder.burstCounts = {2, 4, 6, 12, 30, 60, 120, 240, 30, 60};
  TiltConversionSettings& t = job.tilt;
  t.gCalXMid = t.gCalYMid = t.gCalZMid = 4096;
  t.gTiltSpanX = t.gTiltSpanY = t.gTiltSpanZ = 2000;
  t.gActivityWord = 100;
  return job;
}

// Model 36: primary and secondary measurements, every other one a secondary (N = 2), bursts of
// 4 stored with the summary.
inline ConversionJob Model36Buffers(ConversionJob job) {
  job = ActivityRecorder(std::move(job), 0x81);
  job.intervals.gIntervalSlots[0][0] = 1;
  job.intervals.gIntervalSlots[0][4] = 2;
  return job;
}

// Model 40 with firmware 3: bursts of 30 a minute, not stored.
inline ConversionJob Model40Summaries(ConversionJob job) { return ActivityRecorder(std::move(job), 0x04); }

// Model 38 with interval type 1 in measurement mode `mode`: bursts of 30 a minute, not stored,
// no ECG bursts, ECG sampled at 200 Hz.
inline ConversionJob Model38Mode(ConversionJob job, uint8_t mode) {
  job = ActivityRecorder(std::move(job), 0x04);
  job.gHrSetting = 200;
  job.intervals.gIntervalSlots[0][1] = mode;
  return job;
}

// Model 38 with interval type 1 in measurement mode `mode` storing ECG bursts at 200 Hz (long
// ones with `longBurst`), its activity register `activityRegister`.
inline ConversionJob Model38Ecg(ConversionJob job, uint8_t mode, uint8_t activityRegister, bool longBurst) {
  job = Model38Mode(std::move(job), mode);
  job.recorder.mid[171] = activityRegister;
  job.intervals.gIntervalSlots[0][5] = 1;
  job.intervals.gIntervalSlots[0][12] = longBurst ? 1 : 0;
  return job;
}

// Model 34 without primary and secondary measurements, a measurement every 15 seconds.
inline ConversionJob Model34FullPairs(ConversionJob job) {
  job = ActivityRecorder(std::move(job), 0);
  job.intervals.gIntervalSeconds[0] = 15;
  return job;
}

// Model 32 with a measurement every `seconds` seconds, ECG at 200 Hz: interval type 1 with
// primary and secondary measurements in mode `mode` (0x01 secondary temperatures, 0x04
// secondary accelerations, 0x41 alternating records), N = 3, storing short ECG bursts when
// `bursts`.
inline ConversionJob Model32Blocks(ConversionJob job, uint8_t mode, bool bursts, int seconds) {
  job = ActivityRecorder(std::move(job), 0);
  job.intervals.gIntervalSeconds[0] = seconds;
  job.gHrSetting = 200;
  TIntervalSlotSettings& slot = job.intervals.gIntervalSlots[0];
  slot[0] = 1;  // primary/secondary on
  slot[1] = mode;
  slot[4] = 3;  // N
  slot[5] = bursts ? 1 : 0;
  return job;
}

// Model 32, a measurement every 15 seconds: secondary temperatures and accelerations with short
// ECG bursts.
inline ConversionJob Model32FullBlocks(ConversionJob job) { return Model32Blocks(std::move(job), 0x05, true, 15); }

}  // namespace velmora::test
