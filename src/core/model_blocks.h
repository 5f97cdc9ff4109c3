#pragma once
// Records of the model-specific parts of a measurement definition: GPS,
// logic start/stop, satellite tag and telemetry transmitter.
#include <cstdint>

#include "core/date_time.h"

namespace velmora {

// The special temperature-depth interval of the GPS recorder.
struct TGpsSi {
  uint16_t h = 0, m = 0, s = 1, n = 60;
  friend bool operator==(const TGpsSi&, const TGpsSi&) = default;
};

// GPS interval corrections.
struct TGpsCor {
  uint16_t CorH = 0, CorM = 0, CorN0 = 0, CorN1 = 0;
  friend bool operator==(const TGpsCor&, const TGpsCor&) = default;
};

// Initial position and code format of the GPS recorder (registers 25..29).
struct TFPS {
  uint8_t NS = 1;   // latitude hemisphere: 0 south, 1 north
  uint8_t EW = 0;   // longitude hemisphere: 0 west, 1 east
  uint8_t BK = 60;  // latitude degrees
  uint8_t LK = 20;  // longitude degrees
  uint8_t PRC = 0;  // primary receive code format
  friend bool operator==(const TFPS&, const TFPS&) = default;
};

// Logic start/stop of the logic recorders 7, 8 and 11.
enum TLogicType : uint8_t { ltDl = 0, ltDlCl = 1, ltCl = 2 };
enum TLogicSource : uint8_t { lsFactory = 0, lsLast = 1, lsUser = 2, lsDisabled = 3 };

// The satellite tag's definition.
struct TSatTagSettings {
  uint8_t RunMode = 0;        // 0 Normal, 1 Calibration, 2 Simulation
  TDateTime ReleaseTime = 0;  // UTC
  uint8_t TransmitMode = 0;
  uint8_t TimeSlot = 0;
  uint16_t BulkCount = 0;
  float Latitude = 0, Longitude = 0;
  uint16_t TiltLimit = 0, ConstDepthMargin = 0, ConstDepthTimeLimit = 0;
  uint16_t SurfaceDepthMargin = 0, SurfaceDepthTimeLimit = 0;
  uint8_t GoodPass = 0;
  bool Blink = false;
  bool SaltWaterSwitch = false;
};

// Pulse settings of the telemetry transmitter.
struct TKrestTxPulseConfig {
  uint16_t FPulse = 0;
  uint16_t FPulseInterval = 0;
  uint8_t FPackageInterval = 0;
};

}  // namespace velmora
