// What one replayed round of each recorder family costs and stores.
#include <algorithm>

#include "core/setup_model_rows.h"
#include "core/conversion_model_rows.h"
#include "core/dialog_model_rows.h"
#include "core/heart_filters.h"
#include "core/recorder_families.h"
#include "core/rounding.h"
#include "setup/calculator_steps.h"
#include "setup/estimate_replay.h"

namespace velmora {

void EstimateReplay::pageCheck(double period) {
  if (const int32_t pages = TakeFullPages(event_)) energy_ += pages * AccelerometerPageCharge(r_, charges_, period);
}

void EstimateReplay::stepRule() { RunFamilyStep(*this, r_.type); }

void EstimateReplay::familyTwoInterval() {
  const bool highRes = HasWideTemperatureFirmware(r_.type) && r_.type0Fw22;
  if (taken_ == 0) {
    startBookkeeping();
    energy_ += S_ + C(0);
    memory_ = M(0);
    if (highRes) {
      memory_ = 2;
      energy_ = 7 * C(0);
    }
  }
  count();
  energy_ += S_ + C(0);
  if (CountsLowResTemperatureTwice(r_.type) && !highRes) {
    count();
    energy_ += S_ + C(0);
  }
  if (highRes) {
    memory_ += 2;
    energy_ += 7 * C(0);
  } else {
    memory_ += M(0);
  }
  energy_ += C(3);
  rsacCheck();
}

void EstimateReplay::familyCtd() {
  if (taken_ == 0) {
    startBookkeeping();
    energy_ += S_ + C(0);
    memory_ += in_.SensorMode == 3 ? M(1) : M(0);
    ch_[1] = taken_;
    chBytes_[1] = double(memory_);
  }
  count();
  energy_ += S_ + C(0) + C(3);
  memory_ += in_.SensorMode < 3 ? M(0) : M(1);
  rsacCheck();
  ch_[1] = taken_;
  chBytes_[1] = double(memory_);
}

void EstimateReplay::familyGps() {
  if (taken_ == 0) {
    ch_[3] = in_.GpsFixes;
    const double b = in_.GpsFixes * 36.0 + in_.GpsShortCount * 3.0;
    chBytes_[3] = b;
    memory_ += b;
    energy_ += (S_ + C(2) + C(5) + C(6)) * in_.GpsFixes;
  }
  // One channel every time, the other every G-th time; channel 1 pays C0, C3
  // and C6, channel 2 C1, C4 and C7.
  auto everyGth = [&](int each, int gth) {
    count();
    ++g_;
    store(each, 1, M(each - 1));
    energy_ += S_ + C(each - 1) + C(each + 2) + C(each + 5);
    if (g_ == t_->G) {
      g_ = 0;
      ++taken_;
      store(gth, 1, M(gth - 1));
      energy_ += C(gth - 1) + C(gth + 2) + C(gth + 5);
    }
  };
  switch (t_->Kind) {
    case 0:
      count();
      g_ = 0;
      store(1, 1, M(0));
      store(2, 1, M(1));
      energy_ += S_ + C(0) + C(1) + C(3) + C(4) + C(6);
      break;
    case 1: everyGth(1, 2); break;
    case 2: everyGth(2, 1); break;
    default:
      count();
      ++g_;
      break;
  }
}

void EstimateReplay::familyLogic() {
  if (taken_ == 0) {
    startBookkeeping();
    energy_ += S_;
  }
  ++inStep_;
  ++taken_;
  time_ += dT_;
  energy_ += S_;
  if (taken_ >= limitCount_) limit_ = true;
}

void EstimateReplay::familyTwoSensors() {
  if (taken_ == 0) {
    startBookkeeping();
    store(1, 1, M(0));
    store(2, 1, M(1));
    energy_ += S_ + C(0) + C(1) + C(3) + C(4);
  }
  count();
  ++g_;
  const int n = burst();
  auto full = [&] {
    store(1, 1, M(0));
    store(2, 1, M(1));
    energy_ += S_ + C(0) + C(1) + C(3) + C(4);
  };
  auto burstAction = [&] {
    taken_ += n - 1;
    store(1, 1, M(0));
    store(2, n, M(1));
    energy_ += S_ + C(0) + C(3) + (C(1) + C(4)) * n;
  };
  auto secondaryReached = [&] {
    if (n != 0) {
      burstAction();
    } else {
      g_ = 0;
      full();
    }
  };
  switch (t_->Kind) {
    case 0:
      g_ = 0;
      if (n != 0 && taken_ > 0)
        burstAction();
      else
        full();
      break;
    case 1:
      if (gReached()) {
        secondaryReached();
      } else {
        store(1, 1, M(0));
        energy_ += S_ + C(0) + C(3);
      }
      break;
    case 2:
      if (gReached()) {
        secondaryReached();
      } else if (n != 0) {
        taken_ += n - 1;
        store(2, n, M(1));
        energy_ += S_ + (C(1) + C(4)) * n;
      } else {
        store(2, 1, M(1));
        energy_ += S_ + C(1) + C(4);
      }
      break;
    default: break;
  }
  rsacCheck();
}

bool EstimateReplay::continuousHeartRate() {
  if (!t_->Settings.ContinuousMeasurement || taken_ == 0) return false;
  const int32_t samples = int32_t(src_.hrSetting) * src_.continuousPeriod;
  store(4, samples, 1.25);
  memory_ += 5;
  energy_ += src_.continuousPeriod * kContinuousHeartChargePerSecond;
  ++inStep_;
  ++taken_;
  g_ = 0;
  energy_ += ContinuousHeartRecordCharge(samples);
  time_ += dT_;
  energy_ += S_;
  return true;
}

void EstimateReplay::familyHeartRate() {
  const TCustomSettings& set = t_->Settings;
  const bool big = set.BigHrBufferOn;
  if (taken_ == 0) {  // start only
    taken_ = 1;
    g_ = 0;
    inStep_ = 0;
    store(1, 1, M(0));
    store(2, 1, M(1));
    energy_ += S_ + C(0);
    energy_ += big ? (C(1) + C(7)) * 2.5 : C(1) + C(7);
    energy_ += C(4);
    if (set.RF || (IsHeartRateModel(r_.type) && IsRadioModel(r_.type))) energy_ += C(2);
    blink();
    return;
  }
  if (continuousHeartRate()) return;
  count();
  ++g_;
  store(1, 1, M(0));
  energy_ += S_ + C(0);
  evenRule();
  const uint8_t kind = t_->Kind;
  if (!(kind == 0 || ((kind == 1 || kind == 2) && gReached()))) return;
  g_ = 0;
  store(2, 1, M(1));
  energy_ += big ? (C(1) + C(7)) * 2.5 + C(4) : C(1) + C(7) + C(4);
  blink();
  if (set.SaveBuff) {
    const double f = big ? 2.5 : 1.0;
    energy_ += C(5) * f;
    store(3, 1, f * M(2));
    ++hrBuffers_;
  }
  if ((set.RF && r_.isRfType()) || (IsHeartRateModel(r_.type) && IsRadioModel(r_.type))) energy_ += C(2);
  if (HasAcousticTransmitter(r_.type) && src_.acousticOn) {
    const int re = RetransmissionsPerInterval(t_->Seconds, src_.retransmitMinutes, r_.recVersion);
    est_.calcBlocks2 = re;
    energy_ += (re + 1) * 18.0;
  }
}

void EstimateReplay::familyRf() {
  if (taken_ == 0) {
    startBookkeeping();
    store(1, 1, M(0));
    energy_ += S_ + C(0) + C(2);
  }
  count();
  ++g_;
  store(1, 1, M(0));
  energy_ += S_ + C(0);
  evenRule();
  const uint8_t kind = t_->Kind;
  if (kind == 0 || ((kind == 1 || kind == 2) && gReached())) {
    g_ = 0;
    energy_ += C(2);
    blink();
  }
}

void EstimateReplay::familyTarvikCtd() {
  if (taken_ == 0) {
    startBookkeeping();
    energy_ += S_ + C(0);
    memory_ += in_.SensorMode == 3 ? M(1) : M(0);
  }
  count();
  energy_ += S_ + C(0) + C(3);
  memory_ += in_.SensorMode < 3 ? M(0) : M(1);
  rsacCheck();
}

void EstimateReplay::familyTarvikBurst() {
  if (taken_ == 0) {
    startBookkeeping();
    energy_ += S_ + C(0);
    memory_ += M(0);
  }
  const int n = burst();
  if (n != 0 && taken_ > 0) {
    ++inStep_;
    taken_ += n;
    event_ += n;
    energy_ += S_ + TarvikBurstCharge(n, charges_);
    memory_ += n * M(0);
  } else {
    ++inStep_;
    ++taken_;
    ++event_;
    energy_ += S_ + C(0);
    memory_ += M(0);
  }
  sarCheck();
  time_ += dT_;
  blink();
}

void EstimateReplay::familySatelliteTag() {
  count();
  energy_ += S_ + C(0);
  memory_ += satTagRunMode_ == 1 ? M(1) : M(0);
  if (event_ == rsac_) event_ = 0;
}

void EstimateReplay::familyTransmitter() {
  count();
  g_ = 0;
  store(1, 1, M(0));
  store(2, 1, M(1));
  energy_ += S_ + C(0) + C(1) + C(3) + C(4) + C(5);
  blink();
  rsacCheck();
}

void EstimateReplay::familyLoadCell() {
  if (taken_ == 0) {
    startBookkeeping();
    energy_ += S_ + C(0);
    memory_ = M(0);
  }
  inStep_ += 2;
  taken_ += 2;
  event_ += 2;
  energy_ += 2 * (S_ + C(0));
  time_ += 2 * dT_;
  memory_ += M(0);
  energy_ += C(3);
  rsacCheck();
}

void EstimateReplay::familyHeartActivity() {
  const TCustomSettings& set = t_->Settings;
  if (taken_ == 0) {  // start only
    startBookkeeping();
    store(1, 1, M(0));
    store(2, 1, M(1));
    energy_ += S_ + C(0) + C(1) + C(3) + C(4) + C(7) + C(2) + C(6);
    blink();
    return;
  }
  if (continuousHeartRate()) return;
  count();
  ++g_;
  energy_ += S_;
  auto heartBuffer = [&] {
    if (!set.SaveBuff) return;
    ++hrBuffers_;
    store(3, 1, M(2));
    energy_ += C(5);
  };
  switch (t_->Kind) {
    case 1:
    case 2:
      store(2, 1, M(1));
      energy_ += S_ + C(2) + C(6);
      if (gReached()) {
        g_ = 0;
        store(1, 1, M(0));
        energy_ += C(0) + C(1) + C(3) + C(4) + C(7);
        heartBuffer();
        blink();
      }
      break;
    case 0:
      g_ = 0;
      store(1, 1, M(0));
      store(2, 1, M(1));
      energy_ += S_ + C(0) + C(1) + C(2) + C(3) + C(4) + C(6) + C(7);
      heartBuffer();
      blink();
      break;
    default: break;
  }
}

void EstimateReplay::familyActivity() {
  if (taken_ == 0) {
    startBookkeeping();
    store(1, 1, M(0));
    store(2, 1, M(1));
    energy_ += S_ + C(0) + C(1) + C(3) + C(4);
  }
  count();
  ++g_;
  switch (t_->Kind) {
    case 1:
      store(1, 1, M(0));
      energy_ += S_;
      evenRule();
      energy_ += C(0);
      if (gReached()) {
        g_ = 0;
        store(2, 1, M(1));
        energy_ += C(1) + C(4);
        blink();
      }
      break;
    case 2:
      store(2, 1, M(1));
      energy_ += S_ + C(1) + C(4);
      if (gReached()) {
        g_ = 0;
        store(1, 1, M(0));
        evenRule();
        energy_ += C(0);
        blink();
      }
      break;
    case 0:
      g_ = 0;
      store(1, 1, M(0));
      store(2, 1, M(1));
      energy_ += S_;
      evenRule();
      energy_ += C(0) + C(1) + C(4);
      blink();
      break;
    default: break;
  }
}

void EstimateReplay::familyTarvikTilt() {
  // Values of 4, 6 and 2 bytes on channels 1 to 3.
  auto channels = [&](int32_t q1, int32_t q2, int32_t q3) {
    ch_[1] += q1;
    ch_[2] += q2;
    ch_[3] += q3;
    chBytes_[1] += 4.0 * q1;
    chBytes_[2] += 6.0 * q2;
    chBytes_[3] += 2.0 * q3;
  };
  if (taken_ == 0) {
    startBookkeeping();
    energy_ += S_ + C(0);
    memory_ += M(0);
    channels(1, 1, 0);
  }
  const int n = burst();
  if (n != 0 && taken_ > 0) {
    ++inStep_;
    taken_ += n;
    event_ += n;
    const TBurstCost cost = TarvikTiltBurst(n, charges_, r_.type35NewFw);
    energy_ += cost.energy;
    memory_ += cost.memory;
    channels(cost.channel1, cost.channel2, cost.channel3);
  } else {
    ++inStep_;
    ++taken_;
    ++event_;
    energy_ += S_ + C(0);
    memory_ += M(0);
    channels(1, 1, 0);
  }
  sarCheck();
  time_ += dT_;
  blink();
}

void EstimateReplay::familyActivityBurst() {
  const TCustomSettings& set = t_->Settings;
  const int32_t m0 = int32_t(Round(M(0))), m1 = int32_t(Round(M(1))), m2 = int32_t(Round(M(2)));
  if (taken_ == 0) {
    taken_ = 1;
    event_ = 44;
    g_ = 0;
    inStep_ = 0;
    store(1, 1, M(0));
    store(2, 1, M(1));
    storeBuffer(3, 4, M(2));
    ++accBuffers_;
    energy_ = S_ + C(0) + C(1) + C(7);
  }
  const double p = activityPeriod();
  auto activity = [&](int32_t fixedBytes) {
    if (set.SaveActBuffer) {
      storeBuffer(3, p, M(2));
      ++accBuffers_;
      event_ += fixedBytes + int32_t(m2 * p);
    } else {
      event_ += fixedBytes;
    }
    energy_ += ActivityEnergy(p, C(1));
  };
  switch (t_->Kind) {
    case 0:
      ++inStep_;
      ++taken_;
      g_ = 0;
      time_ += dT_;
      store(1, 1, M(0));
      store(2, 1, M(1));
      energy_ += S_ + C(0) + C(7);
      activity(m0 + m1);
      break;
    case 1:
      ++inStep_;
      ++taken_;
      ++g_;
      time_ += dT_;
      store(1, 1, M(0));
      energy_ += S_ + C(0);
      if (gReached()) {
        g_ = 0;
        store(2, 1, M(1));
        energy_ += C(7);
        activity(m1);
      }
      break;
    default:  // no kind of its own: the recorder still measures its temperature
      ++inStep_;
      ++taken_;
      time_ += dT_;
      store(1, 1, M(0));
      event_ += m0;
      energy_ += S_ + C(0);
      break;
  }
  pageCheck(p);
}

void EstimateReplay::familyHeartActivityBurst() {
  const TCustomSettings& set = t_->Settings;
  const bool big = set.BigHrBufferOn;
  const int32_t m0 = int32_t(Round(M(0))), m1 = int32_t(Round(M(1))), m2 = int32_t(Round(M(2)));
  if (taken_ == 0) {
    taken_ = 1;
    event_ = 45;
    g_ = 0;
    inStep_ = 0;
    hrBuffers_ = 0;
    store(1, 1, 1.5);
    store(2, 1, 1.5);
    store(3, 1, M(1));
    storeBuffer(4, 4, M(2));
    ++accBuffers_;
    energy_ = S_ + C(0) + C(1);
    energy_ += C(2) + C(4) + C(7) + 0.09;
  }
  count();
  ++g_;
  const double heart = HeartRecordCharge(charges_, big);
  const double f = big ? 2.5 : 1.0;
  const double p = activityPeriod();
  auto activity = [&](int32_t fixedBytes) {
    energy_ += ActivityEnergy(p, C(1));
    if (set.SaveActBuffer) {
      storeBuffer(4, p, M(2));
      ++accBuffers_;
      event_ += fixedBytes + int32_t(m2 * p);
    } else {
      event_ += fixedBytes;
    }
  };
  switch (t_->Kind) {
    case 1:
      g_ = 0;
      store(1, 1, 1.5);
      store(2, 1, 1.5);
      energy_ += S_ + C(0) + heart;
      if (set.SaveBuff) {
        energy_ += C(5) * f;
        storeBuffer(5, f, 750);
        event_ += m0 + int32_t(750 * f);
        ++hrBuffers_;
      }
      break;
    case 2:
      g_ = 0;
      store(1, 1, 2);
      store(3, 1, M(1));
      energy_ += S_ + C(0) + 0.09;
      activity(m1 + 2);
      break;
    case 0:
      g_ = 0;
      store(1, 1, 1.5);
      store(2, 1, 1.5);
      store(3, 1, M(1));
      energy_ += S_ + C(0) + heart + 0.09;
      activity(set.SaveActBuffer ? m0 + m1 : int32_t(Round(M(0) + M(1))));
      if (set.SaveBuff) {
        energy_ += C(5) * f;
        storeBuffer(5, f, 750);
        event_ += int32_t(750 * f);
        ++hrBuffers_;
      }
      break;
    default: break;
  }
  pageCheck(p);
}

void EstimateReplay::familyTarvikCompass() {
  if (taken_ == 0) {
    startBookkeeping();
    energy_ += S_ + C(0) + C(1);
    memory_ += M(0) + M(1);
  }
  const int n = burst();
  if (n != 0 && taken_ > 0) {
    ++inStep_;
    taken_ += n;
    event_ += n;
    const TBurstCost cost = TarvikCompassBurst(n, charges_);
    energy_ += cost.energy;
    memory_ += cost.memory;
  } else {
    ++inStep_;
    ++taken_;
    ++event_;
    energy_ += S_ + C(0) + C(1);
    memory_ += M(0) + M(1);
  }
  sarCheck();
  time_ += dT_;
  blink();
}

void EstimateReplay::familyTemperaturePressure() {
  const bool mode16 = HasSixteenBitModeFirmware(r_.type) && r_.type3Fw30Mode1;
  const uint8_t sensor = in_.SensorMode;
  if (taken_ == 0) {
    startBookkeeping();
    if (mode16) {
      energy_ += S_ + (C(1) + C(3)) * 3.8;
      store(1, 1, 2);
    } else if (sensor == 1) {
      energy_ += S_ + C(0) + 0.5 * C(3);
      store(1, 1, M(0));
    } else {
      energy_ += S_ + C(0) + C(3);
      store(1, 1, M(0));
      store(2, 1, M(1));
    }
  }
  if (mode16) {
    energy_ += S_ + (C(3) + C(0)) * 3.8;
    count();
    g_ = 0;
    store(1, 1, 2);
  } else if (sensor != 0) {
    if (sensor == 1)
      store(1, 1, M(0));
    else
      store(2, 1, M(1));
    count();
    g_ = 0;
    energy_ += S_ + C(0) + 0.5 * C(3);
  } else {
    count();
    ++g_;
    const uint8_t kind = t_->Kind;
    const int n = burst();
    if (kind == 0) {
      g_ = 0;
      if (n != 0) {
        taken_ += n - 1;
        store(1, n, M(0));
        store(2, n, M(1));
        energy_ += (S_ + C(0) + C(3)) * n;
      } else {
        store(1, 1, M(0));
        store(2, 1, M(1));
        energy_ += S_ + C(0) + C(3);
      }
    } else if ((kind == 1 || kind == 2) && gReached()) {
      g_ = 0;
      store(1, 1, M(0));
      store(2, 1, M(1));
      energy_ += S_ + C(0) + C(3);
    } else if (kind == 1 || kind == 2) {
      count();
      ++g_;
      if (kind == 1) {
        store(1, 2, M(0));
        energy_ += 2 * (S_ + C(0) + 0.5 * C(3));
      } else {
        store(2, 2, M(1));
        energy_ += 2 * (S_ + C(1) + 0.5 * C(4));
      }
    }
  }
  rsacCheck();
}

}  // namespace velmora
