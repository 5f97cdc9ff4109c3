#pragma once
// The facts of the current recorder that the battery and memory calculators
// read, gathered in one value so that a calculation can run on any recorder
// (tests, the calculator dialog) without touching the program's globals.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/application_type.h"
#include "core/recorder_session.h"
#include "core/logger_type.h"
#include "core/recorder_families.h"

namespace velmora {

struct TCalcRecorder {
  int type = 0;  // TLoggerType ordinal
  uint8_t recVersion = 1;
  TApplicationType edition = atVelmora;
  bool notSelected = false;  // no recorder chosen yet
  std::string recorderName;
  std::string typeName;  // LoggerTypeName
  bool subTypeActive = false;
  uint8_t sensorMode = 0;

  // Capabilities.
  bool supportsNullInterval = false;
  bool continuousSupported = false;  // continuous ECG offered
  std::vector<uint8_t> burstCounts;  // burst options, entry 0 the no-burst option

  // Firmware variants found at identification.
  bool type0Fw22 = false, type3Fw30Mode1 = false, type5Fw20 = false, type16Fw8 = false;
  bool oldFwType16 = false, oldFwCharged = false, type35NewFw = false, rechargeable = false;
  bool type19Fw30 = false, type41Fw37 = false;

  // Model constants.
  double ADecay = 0, ASleep = 0, AWake = 0;
  int32_t batteryLife = 0;   // GetBatteryLife
  int32_t maxDataBytes = 0;  // GetMaxDataBytes
  uint8_t rsacn = 0;         // TRec.RSACN
  // Bytes of memory per measurement of the model, as the recorder's session
  // holds them; none: the program session's.
  std::optional<float> bytesPerMeasurement;

  // Bytes per measurement of the plain model (no sub-type).
  float modelBytesPerMeasurement() const;

  bool supportsBurst() const { return burstCounts.size() > 1; }
  uint8_t burstMeasurements(uint8_t index) const { return index < burstCounts.size() ? burstCounts[index] : 0; }
  // Activity samples of a burst index: the list entry, ×10 from index 8, ×100 from 15.
  double activitySamples(uint8_t index) const;
  bool isHeartType() const;
  bool isRfType() const { return IsRadioModel(type); }
  bool isRechargeableType() const { return IsRechargeableModel(type); }
  bool isLogicType() const { return IsLogicModel(type); }
  // The standing current while asleep: ADecay + ASleep, with 100 µA in place
  // of ASleep for the charged models' old firmware.
  double sleepCurrent() const;
};

// The current recorder of `session` (with the model tables, the
// identification flags and the continuous-measurement feature).
TCalcRecorder CurrentCalcRecorder(const RecorderSession& session = ProgramSession());

// The same facts for a model and firmware, as the model tables give them.
TCalcRecorder CalcRecorderFor(int type, uint8_t recVersion, TApplicationType edition = atVelmora);

}  // namespace velmora
