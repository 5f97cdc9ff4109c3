// What one simulated measurement of each recorder family costs and stores.
#include <algorithm>

#include "core/setup_model_rows.h"
#include "core/conversion_model_rows.h"
#include "core/dialog_model_rows.h"
#include "core/heart_filters.h"
#include "core/recorder_families.h"
#include "core/rounding.h"
#include "setup/calculator_steps.h"
#include "setup/nms_simulator.h"

namespace velmora {

void NmsSimulator::pageCheck(double samples) {
  if (const int32_t pages = TakeFullPages(save_)) energy_ += pages * AccelerometerPageCharge(r_, charges_, samples);
}

int NmsSimulator::burst() const {
  const uint8_t index = interval().Settings.BurstIndex;
  if (!r_.supportsBurst() || index == 0) return 0;
  return r_.burstMeasurements(index);
}

void NmsSimulator::measure() { RunFamilyStep(*this, r_.type); }

void NmsSimulator::familyTwoInterval() {
  const bool highRes = HasWideTemperatureFirmware(r_.type) && r_.type0Fw22;
  if (firstPass()) {
    taken_ = 1;
    ++save_;
    energy_ += S_ + C(0);
    memory_ = M(0);
    if (highRes) {
      memory_ = 2;
      energy_ = 7 * C(0);
    }
    endFirstPass();
  }
  auto one = [&] {
    count();
    ++save_;
    energy_ += S_ + C(0);
    advance();
  };
  one();
  if (highRes) {
    one();
    memory_ += 2;
    energy_ += 7 * C(0);
  } else {
    memory_ += M(0);
  }
  energy_ += C(3);
  saveRuleA();
}

void NmsSimulator::familyLoadCell() {
  if (firstPass()) {
    taken_ = 1;
    ++save_;
    energy_ += S_ + C(0);
    memory_ = M(0);
    endFirstPass();
  }
  inInterval_ += 2;
  taken_ += 2;
  save_ += 2;
  energy_ += 2 * (S_ + C(0));
  clock_ += 2 * int64_t(interval().Seconds);
  memory_ += M(0);
  energy_ += C(3);
  saveRuleA();
}

void NmsSimulator::familyCtd() {
  const double size = in_.setup.ST == 3 ? M(1) : M(0);
  if (firstPass()) {
    taken_ = 1;
    ++save_;
    energy_ += S_ + C(0);
    memory_ += size;
    endFirstPass();
  }
  count();
  ++save_;
  energy_ += S_ + C(0);
  advance();
  energy_ += C(3);
  memory_ += size;
  saveRuleA();
}

void NmsSimulator::familyTarvikCtd() {
  if (firstPass()) {
    taken_ = 1;
    ++save_;
    energy_ += S_ + C(0);
    memory_ += in_.setup.ST == 3 ? M(1) : M(0);
    endFirstPass();
  }
  count();
  ++save_;
  energy_ += S_ + C(0);
  advance();
  memory_ += in_.setup.ST == 4 ? M(1) : M(0);
  if (save_ == 25 || (save_ == 32 && r_.subTypeActive)) {
    energy_ += C(3);
    save_ = 0;
  }
}

void NmsSimulator::familyTarvikBurst() {
  if (firstPass()) {
    taken_ = 1;
    ++save_;
    energy_ += S_ + C(0);
    memory_ += M(0);
    endFirstPass();
  }
  const int b = burst();
  if (b != 0) {
    taken_ += b;
    save_ += b;
    ++inInterval_;
    energy_ += S_ + TarvikBurstCharge(b, charges_);
    memory_ += b * M(0);
  } else {
    count();
    ++save_;
    energy_ += S_ + C(0);
    memory_ += M(0);
  }
  saveRuleB();
  advance();
  blink();
}

void NmsSimulator::familySatelliteTag() {
  count();
  energy_ += S_ + C(0);
  advance();
  memory_ += M(0);
}

void NmsSimulator::familyTarvikTilt() {
  if (firstPass()) {
    taken_ = 1;
    ++save_;
    energy_ += S_ + C(0);
    memory_ += M(0);
    ++ch_[1];
    ++ch_[2];
    endFirstPass();
  }
  const int b = burst();
  if (b != 0) {
    taken_ += b;
    save_ += b;
    ++inInterval_;
    const TBurstCost cost = TarvikTiltBurst(b, charges_, r_.type35NewFw);
    energy_ += cost.energy;
    memory_ += cost.memory;
    ch_[1] += cost.channel1;
    ch_[2] += cost.channel2;
    ch_[3] += cost.channel3;
  } else {
    count();
    ++save_;
    energy_ += S_ + C(0);
    memory_ += M(0);
    ++ch_[1];
    ++ch_[2];
  }
  saveRuleB();
  advance();
  blink();
}

void NmsSimulator::familyTarvikCompass() {
  if (firstPass()) {
    taken_ = 1;
    ++save_;
    energy_ = S_ + C(0) + C(1);
    memory_ += M(0) + M(1);
    endFirstPass();
  }
  const int b = burst();
  if (b != 0) {
    taken_ += b;
    save_ += b;
    ++inInterval_;
    const TBurstCost cost = TarvikCompassBurst(b, charges_);
    energy_ += cost.energy;
    memory_ += cost.memory;
  } else {
    count();
    ++save_;
    energy_ += S_ + C(0) + C(1);
    memory_ += M(0) + M(1);
  }
  saveRuleB();
  advance();
  blink();
}

void NmsSimulator::gpsStep() {
  save_ = 0;
  const TCD_SET& s = in_.setup;
  if (s.NGPS == 0 || gpsCounter_ >= s.NGPS) return;
  ++gpsCounter_;
  memory_ += M(2);
  taken_ += 19;
  energy_ += C(2) + C(5) + C(6);
  if (s.NSI != 0 && siCounter_ < s.NSI) {
    ++siCounter_;
    clock_ += s.SITTS;
    taken_ += s.SINTDM;
    store(1, s.SINTDM, M(0));
    energy_ += (C(0) + C(6)) * s.SINTDM;
  }
}

void NmsSimulator::familyGps() {
  if (firstPass()) {
    taken_ = 1;
    ++save_;
    store(1, 1, M(0));
    energy_ += S_ + C(0) + C(3) + C(6);
    endFirstPass();
  }
  count();
  ++save_;
  ++secondary_;
  advance();
  // Channel 1 pays C0, C3 and C6, channel 2 (the fix) C1, C4 and C7 and
  // brings the GPS step.
  auto measured = [&](int channel) {
    store(channel, 1, M(channel - 1));
    if (channel == 2) gpsStep();
  };
  auto everyGth = [&](int each, int gth) {
    energy_ += S_ + C(each - 1) + C(each + 2) + C(each + 5);
    measured(each);
    if (gStep()) {
      ++taken_;
      energy_ += C(gth - 1) + C(gth + 2) + C(gth + 5);
      measured(gth);
    }
  };
  switch (interval().Kind) {
    case 0: everyGth(1, 2); break;
    case 1: everyGth(2, 1); break;
    default: break;
  }
}

void NmsSimulator::familyLogic() {
  if (firstPass()) {
    taken_ = 1;
    ++save_;
    energy_ += S_ + C(0);
    memory_ += M(0);
    endFirstPass();
  }
  const int ltp = std::min<int>(in_.setup.LTP, 100);
  count();
  energy_ += S_ + C(0);
  advance();
  if (phaseCounter_ == 0) {
    memory_ += M(1);
    energy_ += C(4) + C(7);
  }
  ++phaseCounter_;
  if (inWater_) {
    memory_ += M(0);
    energy_ += IsLogicPitchRollModel(r_.type) ? C(1) + C(3) + C(4) + C(6) : C(3) + C(6);
    ++saved_;
    if (phaseCounter_ == 100 - ltp) {
      phaseCounter_ = 0;
      if (ltp != 0) inWater_ = false;
    }
  } else {
    energy_ += C(7);
    if (phaseCounter_ == ltp) {
      phaseCounter_ = 0;
      if (100 - ltp != 0) inWater_ = true;
    }
  }
}

void NmsSimulator::familyTwoSensors() {
  if (firstPass()) {
    taken_ = 1;
    ++save_;
    store(1, 1, M(0));
    store(2, 1, M(1));
    energy_ += S_ + C(0) + C(1) + C(3) + C(4);
    endFirstPass();
  }
  count();
  ++save_;
  advance();
  ++secondary_;
  const int b = burst();
  auto both = [&] {
    if (b != 0) {
      taken_ += b - 1;
      store(1, 1, M(0));
      store(2, b, M(1));
      energy_ += S_ + C(0) + C(3) + (C(1) + C(4)) * b;
    } else {
      store(1, 1, M(0));
      store(2, 1, M(1));
      energy_ += S_ + C(0) + C(1) + C(3) + C(4);
    }
  };
  switch (interval().Kind) {
    case 0:
      secondary_ = 0;
      both();
      break;
    case 1:
      if (gStep()) {
        both();
      } else {
        store(1, 1, M(0));
        energy_ += S_ + C(0) + C(3);
      }
      break;
    case 2:
      if (gStep()) {
        both();
      } else if (b != 0) {
        taken_ += b - 1;
        store(2, b, M(1));
        energy_ += S_ + (C(1) + C(4)) * b;
      } else {
        store(2, 1, M(1));
        energy_ += S_ + C(1) + C(4);
      }
      break;
    default: break;
  }
  saveRuleA();
}

void NmsSimulator::familyTemperaturePressure() {
  const bool mode16 = r_.type3Fw30Mode1 && TakesSixteenBitMode(r_.type);
  const uint8_t st = in_.setup.ST;
  if (firstPass()) {
    taken_ = 1;
    ++save_;
    if (mode16) {
      energy_ += S_ + (C(1) + C(3)) * 3.8;
      memory_ += 2;
    } else if (st == 1) {
      energy_ += S_ + C(0) + C(3) / 2;
      store(1, 1, M(0));
    } else {
      store(1, 1, M(0));
      store(2, 1, M(1));
      energy_ += S_ + C(0) + C(3);
    }
    endFirstPass();
  }
  auto one = [&] {
    count();
    ++save_;
    advance();
  };
  if (mode16) {
    energy_ += S_ + (C(0) + C(3)) * 3.8;
    memory_ += 2;
    one();
    secondary_ = 0;
  } else if (st != 0) {
    one();
    secondary_ = 0;
    if (st == 1) {
      store(1, 1, M(0));
      energy_ += S_ + C(0) + C(3) / 2;
    } else {
      store(2, 1, M(1));
      energy_ += S_ + C(1) + C(3) / 2;
    }
  } else {
    one();
    ++secondary_;
    const uint8_t kind = interval().Kind;
    const int b = burst();
    if (kind == 0 && b != 0) {
      secondary_ = 0;
      taken_ += b - 1;
      store(1, b, M(0));
      store(2, b, M(1));
      energy_ += (S_ + C(0) + C(3)) * b;
    } else if (kind == 0 || ((kind == 1 || kind == 2) && gStep())) {
      secondary_ = 0;
      store(1, 1, M(0));
      store(2, 1, M(1));
      energy_ += S_ + C(0) + C(3);
    } else if (kind == 1 || kind == 2) {
      one();
      ++secondary_;
      if (kind == 1) {
        store(1, 2, M(0));
        energy_ += (S_ + C(0) + C(3) / 2) * 2;
      } else {
        store(2, 2, M(1));
        energy_ += (S_ + C(1) + C(4) / 2) * 2;
      }
    }
  }
  saveRuleA();
}

void NmsSimulator::continuousHeartRate() {
  const double period = in_.continuousPeriod;
  const int32_t q = int32_t(hrRate_ * period);
  store(4, q, 1.25);
  memory_ += 5;
  energy_ += period * kContinuousHeartChargePerSecond;
  count();
  secondary_ = 0;
  energy_ += ContinuousHeartRecordCharge(q);
  advance();
  energy_ += S_;
}

void NmsSimulator::familyHeartRate() {
  const TCustomSettings& set = interval().Settings;
  const double heart = set.BigHrBufferOn ? (C(1) + C(7)) * 2.5 : C(1) + C(7);
  if (firstPass()) {  // the regular step waits for the next pass
    taken_ = 1;
    store(1, 1, M(0));
    store(2, 1, M(1));
    energy_ += S_ + C(0) + C(4) + heart;
    if (set.RF || (IsHeartRateModel(r_.type) && IsRadioModel(r_.type))) energy_ += C(2);
    blink();
    if ((IsHeartRateModel(r_.type) && IsRadioModel(r_.type))) ++rf_;
    endFirstPass();
    return;
  }
  if (set.ContinuousMeasurement) {
    continuousHeartRate();
    return;
  }
  count();
  ++secondary_;
  advance();
  store(1, 1, M(0));
  energy_ += S_ + C(0);
  evenRule();
  const uint8_t kind = interval().Kind;
  if (!(kind == 0 || ((kind == 1 || kind == 2) && gStep()))) return;
  secondary_ = 0;
  store(2, 1, M(1));
  energy_ += C(4) + heart;
  if (set.SaveBuff) {
    const double f = set.BigHrBufferOn ? 2.5 : 1.0;
    energy_ += C(5) * f;
    memory_ += M(2) * f;
    ++ecg_;
  }
  if (set.RF || (IsHeartRateModel(r_.type) && IsRadioModel(r_.type))) {
    energy_ += C(2);
    ++rf_;
  }
  if (HasAcousticTransmitter(r_.type) && in_.acousticOn) {
    const int re = RetransmissionsPerInterval(interval().Seconds, in_.reTransmitInterval, r_.recVersion);
    out_.calcBlocks = re;
    energy_ += (re + 1) * 18.0;
    at_ += re + 1;
  }
  blink();
}

void NmsSimulator::familyRf() {
  if (firstPass()) {
    taken_ = 1;
    ++save_;
    store(1, 1, M(0));
    energy_ += S_ + C(0) + C(2);
    ++rf_;
    endFirstPass();
  }
  count();
  ++secondary_;
  advance();
  store(1, 1, M(0));
  energy_ += S_ + C(0);
  evenRule();
  const uint8_t kind = interval().Kind;
  if (kind == 0 || ((kind == 1 || kind == 2) && gStep())) {
    secondary_ = 0;
    energy_ += C(2);
    blink();
    ++rf_;
  }
}

void NmsSimulator::familyTransmitter() {
  count();
  secondary_ = 0;
  ++save_;
  advance();
  store(1, 1, M(0));
  store(2, 1, M(1));
  energy_ += S_ + C(0) + C(1) + C(3);
  saveRuleA();
  blink();
}

void NmsSimulator::familyHeartActivity() {
  const TCustomSettings& set = interval().Settings;
  if (firstPass()) {  // the regular step waits for the next pass
    taken_ = 1;
    secondary_ = 0;
    ++save_;
    store(1, 1, M(0));
    store(2, 1, M(1));
    energy_ += S_ + C(0) + C(1) + C(2) + C(3) + C(4) + C(6) + C(7);
    blink();
    endFirstPass();
    return;
  }
  if (set.ContinuousMeasurement) {
    continuousHeartRate();
    return;
  }
  count();
  ++secondary_;
  advance();
  energy_ += S_;
  auto ecgBuffer = [&] {
    if (!set.SaveBuff) return;
    ++ecg_;
    store(3, 1, M(2));
    energy_ += C(5);
  };
  switch (interval().Kind) {
    case 0:
      secondary_ = 0;
      store(1, 1, M(0));
      store(2, 1, M(1));
      energy_ += S_ + C(0) + C(1) + C(2) + C(3) + C(4) + C(6) + C(7);
      ecgBuffer();
      blink();
      break;
    case 1:
      store(2, 1, M(1));
      energy_ += S_ + C(2) + C(6);
      if (gStep()) {
        store(1, 1, M(0));
        energy_ += C(0) + C(1) + C(3) + C(4) + C(7);
        ecgBuffer();
        blink();
      }
      break;
    default: break;
  }
}

void NmsSimulator::familyActivity() {
  if (firstPass()) {
    taken_ = 1;
    ++save_;
    store(1, 1, M(0));
    store(2, 1, M(1));
    energy_ += S_ + C(0) + C(1) + C(3) + C(4);
    endFirstPass();
  }
  count();
  ++secondary_;
  ++save_;
  advance();
  switch (interval().Kind) {
    case 0:
      secondary_ = 0;
      store(1, 1, M(0));
      store(2, 1, M(1));
      energy_ += S_;
      evenRule();
      energy_ += C(0) + C(1) + C(4);
      blink();
      break;
    case 1:
      store(1, 1, M(0));
      energy_ += S_;
      evenRule();
      energy_ += C(0);
      if (gStep()) {
        store(2, 1, M(1));
        energy_ += C(1) + C(4);
        blink();
      }
      break;
    case 2:
      store(2, 1, M(1));
      energy_ += S_ + C(1) + C(4);
      if (gStep()) {
        store(1, 1, M(0));
        evenRule();
        energy_ += C(0);
        blink();
      }
      break;
    default: break;
  }
}

void NmsSimulator::familyActivityBurst() {
  const TCustomSettings& set = interval().Settings;
  const double t = r_.activitySamples(set.BurstIndex);
  const int32_t m0 = int32_t(Round(M(0))), m1 = int32_t(Round(M(1))), m2 = int32_t(Round(M(2)));
  if (firstPass()) {
    taken_ = 1;
    save_ = 44;
    secondary_ = 0;
    store(1, 1, M(0));
    store(2, 1, M(1));
    storeBuffer(3, 4, M(2));
    energy_ = S_ + C(0) + 0.75 * C(1) + C(7);
    endFirstPass();
  }
  auto activityRecord = [&](int32_t fixedBytes) {
    if (set.SaveActBuffer) {
      storeBuffer(3, t, M(2));
      save_ += fixedBytes + int32_t(m2 * t);
    } else {
      save_ += fixedBytes;
    }
    energy_ += ActivityEnergy(t, C(1));
  };
  switch (interval().Kind) {
    case 0:
      count();
      secondary_ = 0;
      advance();
      store(1, 1, M(0));
      store(2, 1, M(1));
      energy_ += S_ + C(0) + C(7);
      activityRecord(m0 + m1);
      break;
    case 1:
      count();
      ++secondary_;
      advance();
      store(1, 1, M(0));
      save_ += m0;
      energy_ += S_ + C(0);
      if (gStep()) {
        store(2, 1, M(1));
        energy_ += C(7);
        activityRecord(m1);
      }
      break;
    default:  // no kind of its own: the recorder still sleeps through the interval
      count();
      advance();
      energy_ += S_;
      break;
  }
  pageCheck(t);
  blink();
}

void NmsSimulator::familyHeartActivityBurst() {
  const TCustomSettings& set = interval().Settings;
  const double t = r_.activitySamples(set.BurstIndex);
  const int32_t m0 = int32_t(Round(M(0))), m1 = int32_t(Round(M(1))), m2 = int32_t(Round(M(2)));
  if (firstPass()) {
    taken_ = 1;
    save_ = 45;
    secondary_ = 0;
    ecg_ = 0;
    store(1, 1, 1.5);
    store(2, 1, 1.5);
    store(3, 1, M(1));
    storeBuffer(4, 4, M(2));
    energy_ = S_ + C(0) + C(1) + C(2) + C(4) + C(7) + 0.09;
    endFirstPass();
  }
  count();
  ++secondary_;
  ++save_;
  advance();
  const double heart = HeartRecordCharge(charges_, set.BigHrBufferOn);
  auto ecgRecord = [&] {
    if (!set.SaveBuff) return;
    if (set.BigHrBufferOn) {
      energy_ += C(5) * 2.5;
      storeBuffer(5, 2.5, 750);
      save_ += 1875;
    } else {
      energy_ += C(5);
      storeBuffer(5, 1, 750);
      save_ += 750;
    }
    ++ecg_;
  };
  auto activity = [&](int32_t fixedBytes) {
    energy_ += ActivityEnergy(t, C(1));
    if (set.SaveActBuffer) {
      storeBuffer(4, t, M(2));
      save_ += fixedBytes + int32_t(m2 * t);
    } else {
      save_ += fixedBytes;
    }
  };
  switch (interval().Kind) {
    case 1:
      secondary_ = 0;
      store(1, 1, 1.5);
      store(2, 1, 1.5);
      energy_ += S_ + C(0) + heart;
      if (set.SaveBuff) save_ += m0;
      ecgRecord();
      break;
    case 2:
      secondary_ = 0;
      store(1, 1, 2);
      store(3, 1, M(1));
      energy_ += S_ + C(0) + 0.09;
      activity(m1 + 2);
      break;
    case 0:
      secondary_ = 0;
      store(1, 1, 1.5);
      store(2, 1, 1.5);
      store(3, 1, M(1));
      energy_ += S_ + C(0) + heart + 0.09;
      activity(set.SaveActBuffer ? m0 + m1 : int32_t(Round(M(0) + M(1))));
      ecgRecord();
      break;
    default: break;
  }
  pageCheck(t);
}

}  // namespace velmora
