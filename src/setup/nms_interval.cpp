/*
 * Tracks which optional features are switched on for one interval and which of them lock each
 * other out. Switching a feature on marks the features it conflicts with as blocked, and switching
 * it off takes the mark away. The listener, which may be null, hears of each accepted switch and
 * of features becoming enabled or disabled.
 */
#include "setup/nms_interval.h"

#include "core/current_logger.h"
#include "core/features.h"
#include "core/logger_type.h"

namespace velmora {

using F = TFeatureSetting;

TNmsInterval::TNmsInterval(int index, IIntervalSettingsView* listener, const TCurrentLogger& logger,
                           const RecorderSession& session)
    : listener_(listener), index_(index), logger_(logger), session_(session) {}

// The three constraints mirror each other, so whichever of these features is switched on first
// blocks the other two.
std::unique_ptr<TNmsInterval> TNmsInterval::CreateDefault(int index, IIntervalSettingsView* listener,
                                                          const TCurrentLogger& logger,
                                                          const RecorderSession& session) {
  auto interval = std::make_unique<TNmsInterval>(index, listener, logger, session);
  interval->AddConstraint(F::ifsECG, {F::ifsContinuous, F::ifsPrimarySecondary});
  interval->AddConstraint(F::ifsContinuous, {F::ifsECG, F::ifsPrimarySecondary});
  interval->AddConstraint(F::ifsPrimarySecondary, {F::ifsECG, F::ifsContinuous});
  return interval;
}

bool TNmsInterval::IsFeatureSupported(TFeatureSetting feature) const {
  switch (feature) {
    case F::ifsContinuous: return TFeatureContinuous.Supported(logger_, session_);
    case F::ifsECG: return TFeatureSaveBuffer.Supported(logger_, session_);
    case F::ifsPrimarySecondary: return true;
    case F::ifsBigHrBuffer: return TFeatureBigHrBuffer.Supported(logger_, session_);
    case F::ifsNotSupported: break;
  }
  return false;
}

// An unsupported feature gets no constraints, so it can never block another.
void TNmsInterval::AddConstraint(TFeatureSetting feature, std::initializer_list<TFeatureSetting> connected) {
  if (IsFeatureSupported(feature)) constraints_[Ix(feature)] = connected;
}

void TNmsInterval::SetActive(TFeatureSetting feature, bool active) {
  // A request for a disabled feature is dropped without telling the listener.
  if (!IsEnabled(feature)) return;
  active_[Ix(feature)] = active;
  if (listener_) listener_->FeatureActiveChanged(index_, feature, active);
  // These two recorders use the primary/secondary choice as a measurement mode:
  // every combination of features is allowed there.
  const TLoggerType type = logger_.TypeNr();
  if (IsMeasurementModeModel(type)) return;
  if (active)
    Block(feature);
  else
    Unblock(feature);
}

void TNmsInterval::Block(TFeatureSetting feature) {
  for (const TFeatureSetting g : constraints_[Ix(feature)]) {
    const bool wasEnabled = IsEnabled(g);
    // Each blocker has its own bit, so a feature blocked by two others stays blocked when just one
    // lets go.
    blockers_[Ix(g)].set(Ix(feature));
    if (wasEnabled && listener_) listener_->FeatureEnabledChanged(index_, g, false);
  }
}

void TNmsInterval::Unblock(TFeatureSetting feature) {
  for (const TFeatureSetting g : constraints_[Ix(feature)]) {
    const bool wasEnabled = IsEnabled(g);
    blockers_[Ix(g)].reset(Ix(feature));
    // Reports only a real change: nothing is sent while another blocker still holds g.
    if (listener_ && wasEnabled != IsEnabled(g)) listener_->FeatureEnabledChanged(index_, g, IsEnabled(g));
  }
}

}  // namespace velmora
