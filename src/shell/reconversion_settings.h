#pragma once
// The data reconversion definition between its homes in the program (the recorder INI, the
// sequence start, the connection's corrections) and the dialog, and from there into the job
// of File > Reconvert Data.
#include "calibration/reconversion_definition.h"
#include "conversion/measurement_clock.h"

namespace velmora {

class TMainForm;
struct ConversionJob;
struct ConversionRecorder;
struct RecorderSession;
struct TMeasurementDefinition;

// The definition as the program holds it now.
ReconversionDefinition CurrentReconversionDefinition(const TMainForm& form);
// Gives the definition back to its homes.
// `confirmed`: the user pressed OK (a cancelled dialog still hands back what opening settled).
void TakeReconversionDefinition(TMainForm& form, const ReconversionDefinition& d, bool confirmed = true);
// What the dialog needs to know of the current recorder.
ReconversionContext CurrentReconversionContext(const RecorderSession& session);
// The definition in a reconversion's job: start, intervals, constants, range, limits, time
// adjustment, temperature correction, recorder switches and the report's comment. The start and
// the alternating intervals it sets are left in the job's session; `definition` is the new
// measurement definition, whose alternating intervals apply when the user chose it.
void ApplyReconversionDefinition(ConversionJob& job, const ReconversionDefinition& d,
                                 const TMeasurementDefinition& definition);
// The interval table of the new measurement definition for the recorder: its intervals, steps
// and primary choices (multiple intervals), or its single interval in every slot.
IntervalTable IntervalTableOfDefinition(const TMeasurementDefinition& definition, const ConversionRecorder& recorder);

}  // namespace velmora
