#pragma once
// The battery and memory report (.NMS) of a measurement definition: the
// simulation and its text.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "core/register_image.h"
#include "core/user_settings.h"
#include "setup/calc_report_text.h"
#include "setup/nms_simulation.h"

namespace velmora {

struct TNmsReport {
  std::string fileName;
  std::optional<TNmsSimulation> simulation;  // empty when nothing was computed
  std::optional<std::string> error;          // the box shown, when the report failed
};

// The report's lines for a finished simulation. `image` is the settings image
// encoded from the definition (a copy: the report never changes the image
// that is written to the recorder).
TextLines NmsReportText(const TCalcReportContext& c, const TNmsCalcInputs& inputs, const TNmsSimulation& sim,
                        const RegisterImage& image, const std::string& fileName);

// Replaces <folder>/<name>.NMS (name: the model's file name when no recorder
// is selected, else the recorder's name), runs the simulation and writes the
// report. `encode` fills a copy of `settingsImage` from the definition.
// When the old file cannot be replaced the "File handle error" box is shown
// and nothing is computed. The retransmissions the run counted are kept in
// `session`, the session of the context, whose settings lines print them.
TNmsReport WriteNmsCalcReport(const TCalcReportContext& c, const TNmsCalcInputs& inputs, const std::string& folder,
                              const RegisterImage& settingsImage, const std::function<void(RegisterImage&)>& encode,
                              RecorderSession& session);

// The report as a setup dialog's OK asks for it: the program's measurement
// definition, the session's calculator inputs (gCalcSetup, gCalcMemorySize) and
// gContinuousPeriod, the report context of the session and the user's settings, the
// NMS folder of the main window, and a copy of gSettingsImage encoded for the current
// recorder with the correction heart filter of the program folder `programDir` when
// there is one. Throws what the encoding throws (a heart filter not known for the firmware).
TNmsReport WriteProgramNmsCalcReport(TDateTime now, const std::filesystem::path& programDir,
                                     const UserSettings& settings, RecorderSession& session = ProgramSession());

// The last report's simulation as the setup summary reads it; empty after a
// report that failed, so that no earlier figures are printed.
std::optional<TNmsSimulation>& NmsCalcResult();

}  // namespace velmora
