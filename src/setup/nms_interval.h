#pragma once
// The optional recording features of one interval of a heart-rate or
// activity recorder (continuous ECG, saved ECG, a primary/secondary counter
// pair, long ECG), which of them are switched on, and which are blocked
// because a feature that excludes them is on. A view (the dialog's row) is
// told of every change so that its boxes follow.
#include <array>
#include <bitset>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

namespace velmora {

class TCurrentLogger;
struct RecorderSession;

enum class TFeatureSetting : uint8_t {
  ifsNotSupported,
  ifsContinuous,
  ifsECG,
  ifsPrimarySecondary,
  ifsBigHrBuffer,
};
inline constexpr std::size_t kFeatureSettingCount = 5;

class IIntervalSettingsView {
 public:
  virtual ~IIntervalSettingsView() = default;
  virtual void FeatureActiveChanged(int index, TFeatureSetting feature, bool active) = 0;
  virtual void FeatureEnabledChanged(int index, TFeatureSetting feature, bool enabled) = 0;
};

class TNmsInterval {
 public:
  // `listener` may be null; it is not owned. `logger` is the recorder the features are for.
  TNmsInterval(int index, IIntervalSettingsView* listener, const TCurrentLogger& logger,
               const RecorderSession& session);
  // With the exclusions every dialog uses: saved ECG, continuous ECG and the
  // primary/secondary pair exclude each other; long ECG goes with everything.
  static std::unique_ptr<TNmsInterval> CreateDefault(int index, IIntervalSettingsView* listener,
                                                     const TCurrentLogger& logger, const RecorderSession& session);

  // The features `feature` blocks while it is on; ignored for a feature the recorder lacks.
  void AddConstraint(TFeatureSetting feature, std::initializer_list<TFeatureSetting> connected);
  // A blocked feature keeps its flag, on or off.
  void SetActive(TFeatureSetting feature, bool active);
  bool IsActive(TFeatureSetting feature) const { return active_[Ix(feature)]; }
  bool IsEnabled(TFeatureSetting feature) const { return blockers_[Ix(feature)].none(); }
  bool IsFeatureSupported(TFeatureSetting feature) const;

 private:
  static std::size_t Ix(TFeatureSetting f) { return std::size_t(f); }
  void Block(TFeatureSetting feature);
  void Unblock(TFeatureSetting feature);

  IIntervalSettingsView* listener_;
  int index_;
  const TCurrentLogger& logger_;
  const RecorderSession& session_;
  std::array<std::vector<TFeatureSetting>, kFeatureSettingCount> constraints_{};
  std::array<std::bitset<kFeatureSettingCount>, kFeatureSettingCount> blockers_{};
  std::array<bool, kFeatureSettingCount> active_{};
};

}  // namespace velmora
