#pragma once
// The per-model tables beside the model table, each indexed by TLoggerType.
// A firmware threshold of 255 means "never"; a recorder passes such a test
// when its firmware version is at least the entry.
#include <array>
#include <cstdint>
#include <string_view>

#include "core/logger_type.h"
#include "core/model_set.h"

namespace velmora {

extern const PerModel<bool> gHasSubType;                  // a temperature- or pressure-only variant exists
extern const PerModel<std::string_view> gTypeDataText;    // variant name of the active sub-type
extern const PerModel<uint8_t> gMsoMinVersion;            // newer layout of start time and intervals
extern const PerModel<uint8_t> gRstMinVersion;            // IsRstType and the blink feature
extern const PerModel<uint8_t> gNullIntervalMinVersion;   // SupportsNullInterval
extern const PerModel<uint8_t> gContinuousMinVersion;     // continuous measurement, burst activity
extern const PerModel<uint8_t> gClockTrimValues;          // clock trim byte (register 56, command 26)
extern const PerModel<uint8_t> gBigHrBufferMinVersion;    // long heart-rate buffer
extern const PerModel<uint8_t> gAccHzMinVersion;          // burst setting given in Hz
extern const PerModel<bool> gPowOnTypes;                  // powered from the serial port lines
extern const PerModel<bool> gAltEncoderTypes;             // alternative definition encoding and layout
extern const PerModel<bool> gCableResetTypes;             // reset pulse when the port opens
extern const PerModel<bool> gMultiIntervalTypes;          // multiple measurement intervals
extern const PerModel<std::string_view> gTypeReportText;  // channels as reports describe them
extern const PerModel<bool> gSetupKindTypes;
extern const PerModel<bool> gPressureTypes;           // a pressure channel whose settings apply
extern const PerModel<bool> gOnlinePrepTypes;         // online measurement prepares with commands 9 and 12
extern const PerModel<uint8_t> gLayoutMinVersion;     // newer register layout
extern const PerModel<uint8_t> gTypeDataFormat;       // data and RAM format number
extern const PerModel<uint8_t> gCapacityMinVersion;   // capacity rules
extern const PerModel<int32_t> gTypeMemoryBytes;      // memory of newer firmware (255: not applicable)
extern const PerModel<int32_t> gTypeMaxMeasurements;  // measurements of newer firmware (255: not applicable)
extern const PerModel<int32_t> gTypeDataEnd;          // last data address of older models (255: not applicable)
extern const PerModel<uint8_t> gTypeCalLevel;         // calibration-constant level
extern const PerModel<uint8_t> gRangeMinVersion;      // calibration count ranges taken from the RID
extern const PerModel<bool> gIndRamTypes;             // the "IND -> RAM" step exists

using TBatteryCurrents = std::array<float, 8>;

// Tables that start-up (per edition) and identification (per firmware)
// change; the k...Defaults hold the built-in values.
extern const PerModel<float> kBytesPerMeasurementDefaults;
extern const PerModel<TBatteryCurrents> kBatteryCurrentsDefaults;
extern const PerModel<bool> kTypeFwFlagsDefaults;
// Bytes of memory per measurement as start-up leaves them (the edition's
// changes made): every recorder session starts from these.
const PerModel<float>& StartupBytesPerMeasurement();
PerModel<float>& StartupBytesPerMeasurementTable();
// Calculator currents (divided by 1000 there): read-only after start-up.
extern const PerModel<TBatteryCurrents>& gBatteryCurrents;
PerModel<TBatteryCurrents>& StartupBatteryCurrents();

void RestorePerModelDefaults();

}  // namespace velmora
