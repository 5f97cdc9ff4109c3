#pragma once
// The calibration of the current recorder's register image into its session, the
// same whether the image was just read from the recorder or opened from its file.
#include <functional>
#include <string>

#include "core/recorder_session.h"
#include "core/register_image.h"

namespace velmora {

// The conversion engine's own check of a model's constant sets (inner-temperature
// compensated, load cell, satellite tag); `fileWord` names the image in its messages.
using ModelConstantsCheck = std::function<void(const RegisterImage& image, const std::string& fileWord)>;

// The session's gRidImage (with its backup image when gUseRbd is set): the models with
// checks of their own run `modelChecks` and keep the sets the calibration reports print;
// every other model the general loader.
void LoadCalibrationOfRid(RecorderSession& session, const ModelConstantsCheck& modelChecks);

}  // namespace velmora
