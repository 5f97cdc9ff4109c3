#pragma once
// What the settings-image encoder needs to know of the recorder besides its
// model and firmware: feature support, firmware variants found at
// connection, the recorder group and the heart-rate filters.
#include <array>
#include <cstdint>
#include <functional>

#include "core/register_image.h"

namespace velmora {

class TCurrentLogger;

// Whether the recorder supports each optional feature the encoder writes.
struct RecorderFeatures {
  bool burstAct = false;              // a burst-activity byte per interval type (172..178)
  bool continuous = false;            // continuous ECG measurement (ITC 0x05)
  bool noAccelerationFilter = false;  // unfiltered acceleration (ITC 0x20)
  bool blink = false;                 // ITC 0x80
  bool blinkOnTx = false;             // ITC 0x80
  bool blinkOnHrt = false;            // ITC 0x80
  bool bigHrBuffer = false;           // long ECG (ITC 0x40)
  bool primarySecondary = false;      // primary/secondary interval settings
  bool conductivityLogicLimit = false;  // bit 0x80 of the settings flag byte
};

// A heart-rate filter file: bytes 1..29 the coefficients, 30..31 the
// continuous setting word (low byte first); element 0 unused.
using HeartFilterBytes = std::array<uint8_t, 32>;

struct EncoderContext {
  RecorderFeatures features;
  uint16_t newSequenceNumber = 0;
  bool productionMode = false;
  bool encodeFlag = true;
  bool type3Fw30Mode1 = false;
  bool type35NewFw = false;
  bool oldFwType5 = false;
  bool oldFwType16 = false;
  bool oldFwType19 = false;
  int groupMemberCount = -1;  // recorders of the current group; -1 without a group
  const RegisterImage* ridImage = nullptr;  // the recorder's own image (logic level "last")

  // Heart-rate filters.
  bool heartFilterChosen = false;  // a correction filter was loaded
  HeartFilterBytes correctionFilter{};
  HeartFilterBytes importedFilter{};
  uint16_t continuousPeriod = 5;  // seconds
  std::function<uint16_t(uint16_t)> continuousSettingOf;  // sampling frequency in Hz to the setting word

  // Logic level of the logic recorders.
  std::function<void(RegisterImage&)> setFactoryLevelToWorking;
  std::function<uint16_t(int32_t)> metersToBin;
};

// The context as the program's state describes the current recorder
// (identification flags, production mode).
EncoderContext ProgramEncoderContext();

}  // namespace velmora
