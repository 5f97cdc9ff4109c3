#pragma once
// The calibration a recorder's register image gives the program, whether it came from
// the recorder at a connection or from its RID file.
#include <string>

#include "core/recorder_session.h"
#include "core/register_image.h"

namespace velmora {

class TMainForm;

// The conversion engine's own check of the constant sets of the inner-temperature
// compensated, load-cell and satellite-tag models on `image`; each faulty set is told
// in a box naming `fileWord`. Other models have nothing to check here.
void CheckModelConstants(const RegisterImage& image, const std::string& fileWord, const RecorderSession& session);

// The calibration sets and ranges of the session's RID, loaded before any report prints them.
void LoadRidCalibration(RecorderSession& session);

// A recorder just connected or opened starts without the fixed-temperature pressure
// correction and without the pressure-only temperature correction.
void ClearPressureCorrections(TMainForm& form);

}  // namespace velmora
