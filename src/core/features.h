#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/current_logger.h"
#include "core/measurement_interval.h"
#include "core/register_image.h"

namespace velmora {

// Continuous-measurement period in seconds (one of the period table). Whether continuous
// measurement runs in single-interval mode is gContinuousSingle of the measurement definition.
// Program-wide as long as the measurement definition it belongs to (gMeasurementDefinition) is.
extern uint16_t gContinuousPeriod;

// A recorder feature switched on per interval by bits of the interval's options byte (ITCV).
// The original passes these around as class references; here each feature is one constant
// descriptor, and gItcvFeatures lists them in report order.
struct TFeatureITCV {
  uint16_t itcv;            // the bits that switch the feature on
  std::string_view header;  // report column header
  bool (*supported)(const TCurrentLogger&, const RecorderSession&);
  std::string (*subHeader)() = nullptr;  // blanks as long as the header when not given

  bool Supported(const TCurrentLogger& logger, const RecorderSession& session) const {
    return supported(logger, session);
  }
  uint16_t GetItcv() const { return itcv; }
  std::string Header() const { return std::string(header); }
  std::string SubHeader() const;
  // Blanks as long as the header, with "x" under its middle when the feature is on.
  std::string IsActiveString(const TCurrentLogger& logger, uint8_t itcv, const RecorderSession& session) const;
  uint16_t GetItcvIfSupportedAndActive(const TCurrentLogger& logger, bool active, const RecorderSession& session) const;
  bool IsSupportedAndActive(const TCurrentLogger& logger, uint8_t itcv, const RecorderSession& session) const;
};

extern const TFeatureITCV TFeatureSaveBuffer;
extern const TFeatureITCV TFeatureNoAccelerationFilter;
extern const TFeatureITCV TFeatureBlink;
extern const TFeatureITCV TFeatureBlinkOnTx;
extern const TFeatureITCV TFeatureBlinkOnHrt;
extern const TFeatureITCV TFeatureRF;
extern const TFeatureITCV TFeatureBigHrBuffer;
extern const TFeatureITCV TFeatureContinuous;

extern const std::array<const TFeatureITCV* const, 8> gItcvFeatures;

// Class operations of continuous measurement beside its descriptor.
struct TFeatureContinuousOps {
  static constexpr std::array<uint16_t, 6> kPeriods = {5, 10, 20, 30, 60, 300};
  static int GetContinuousIndex();
  static void SetContinuousIndex(int index);
  // Register value that selects a sampling frequency in Hz; 0 for a frequency not offered.
  static uint16_t SamplingFrequencyToContinuousSetting(uint16_t samplingRate);
};

// The pressure logic limit of the logic models: a raw pressure count kept high byte first in
// registers 59/60 (working) and in a model's factory pair.
struct TFeatureLogicLevel {
  static bool Supported(const TCurrentLogger& logger);
  static bool GetFactoryIndex(const TCurrentLogger& logger, int& index);
  static uint16_t GetFactorySettingBin(const TCurrentLogger& logger, const RegisterImage& image);
  static uint16_t GetFactorySettingMeters(const TCurrentLogger& logger, const RegisterImage& image);
  static uint16_t GetWorkingSettingBin(const RegisterImage& image);
  static int GetWorkingSettingMeters(const RegisterImage& image);
  // With the depth scale of `session` (the recorder the value belongs to).
  static int BinToMeters(uint16_t value, const RecorderSession& session = ProgramSession());
  static uint16_t MetersToBin(int value, const RecorderSession& session = ProgramSession());
  static void SetWorking(uint16_t value, RegisterImage& image);
  static void SetFactory(const TCurrentLogger& logger, uint16_t value, RegisterImage& image);
  static void SetFactoryToWorking(const TCurrentLogger& logger, RegisterImage& image);
};

// Burst activity measurement.
struct TFeatureBurstACT {
  static bool Supported(const TCurrentLogger& logger);
};

// The conductivity logic limit flag of model 8.
struct TConductivityLogicLimit {
  static constexpr uint8_t kFlag = 0x80;
  static bool Supported(const TCurrentLogger& logger);
  static void SetFlag(const TCurrentLogger& logger, uint8_t& flag, bool active);
};

// The interval options an options byte (ITCV) switches on for `logger`: the
// burst index and each supported feature whose bits are set (the interval
// record's ApplyFromITCV).
TCustomSettings CustomSettingsFromItcv(const TCurrentLogger& logger, uint8_t itcv,
                                       const RecorderSession& session = ProgramSession());

// Report columns of the supported features: pads the shorter of h1 and h2 to the longer, then
// appends each supported feature's header to h1 and sub-header to h2, keeping both as long.
void AppendFeatureHeaders(std::span<const TFeatureITCV* const> features, std::string& h1, std::string& h2,
                          const RecorderSession& session = ProgramSession());
// Appends each supported feature's value for the options byte, so its "x" stands under the
// middle of its header.
void AppendFeatureValues(std::span<const TFeatureITCV* const> features, uint8_t itcv, std::string& text,
                         const RecorderSession& session = ProgramSession());

}  // namespace velmora
