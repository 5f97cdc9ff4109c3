/*
 * Works out what one measurement step costs in charge and storage, for the calculators of battery
 * life and memory use. The burst functions turn a burst size into entries of the charge and size
 * tables, and the rest price page writes and heart-rate records. Nothing is kept between calls;
 * only TakeFullPages changes its argument.
 */
#include "setup/calculator_steps.h"

#include "setup/calc_recorder.h"
#include "core/setup_model_rows.h"

namespace velmora {

double TarvikBurstCharge(int n, const TCalcCharges& c) {
  switch (n) {
    case 5: return c.C[2];
    case 10: return c.C[3];
    case 15: return c.C[4];
    case 20: return c.C[5];
    default: return c.C[0] * n;
  }
}

// Sizes 5 and 10 fill channels 1 and 2 under either firmware; 20 does so only with the new one and
// otherwise goes to channel 2 alone. A size not listed costs n times C[0] and stores nothing.
TBurstCost TarvikTiltBurst(int n, const TCalcCharges& c, bool newFirmware) {
  TBurstCost cost;
  if (n == 5 || n == 10 || (n == 20 && newFirmware)) {
    cost.energy = n == 5 ? c.C[2] : n == 10 ? c.C[3] : c.C[1];
    cost.memory = n * c.M[0];
    cost.channel1 = n;
    cost.channel2 = n;
  } else if (n == 20) {
    cost.energy = c.C[4];
    cost.memory = 20 * c.M[2];
    cost.channel2 = 20;
  } else if (n == 50 || n == 100) {
    cost.energy = c.C[5];
    cost.channel2 = n;
    if (newFirmware) {
      cost.memory = n * c.M[1];
      cost.channel3 = n;
    } else {
      cost.memory = n * c.M[2];
    }
  } else {
    cost.energy = c.C[0] * n;
  }
  return cost;
}

TBurstCost TarvikCompassBurst(int n, const TCalcCharges& c) {
  switch (n) {
    case 5: return {.energy = c.C[2], .memory = 5 * c.M[0]};
    case 10: return {.energy = c.C[3], .memory = 10 * c.M[0]};
    case 20: return {.energy = c.C[4], .memory = 20 * c.M[2]};
    case 50:
    case 100: return {.energy = c.C[5], .memory = n * c.M[2]};
    default: return {.energy = c.C[0] * n};
  }
}

double AccelerometerPageCharge(const TCalcRecorder& recorder, const TCalcCharges& c, double samples) {
  if (!HasFallingPageCharge(recorder.type)) return c.C[6];
  return samples <= 60 ? c.C[6] : samples <= 300 ? 0.064 : 0.04;
}

// Exactly 256 bytes stay waiting, yet 512 gives 2 pages and leaves 0, and 600 gives 2 and leaves
// 88.
int32_t TakeFullPages(int32_t& bytes) {
  if (bytes < 257) return 0;
  const int32_t pages = bytes / 256;
  bytes -= 256 * pages;
  return pages;
}

double HeartRecordCharge(const TCalcCharges& c, bool bigBuffer) {
  return bigBuffer ? c.C[4] + (c.C[2] + c.C[7]) * 2.5 : c.C[2] + c.C[4] + c.C[7];
}

double ContinuousHeartRecordCharge(int32_t samples) { return samples / 256.0 * 0.00179444444444444 + 0.006; }

}  // namespace velmora
