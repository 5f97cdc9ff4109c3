#pragma once
// The conversion job of each purpose, built in one place: after a retrieval, and for a
// reconversion (File > Reconvert Data, an earlier raw file, and the folder-conversion wizard,
// which reconverts each recorder's newest sequence). Each builder is a sequence of steps that
// take their settings from one source each, in this order: the program (edition, formats,
// clock), the recorder's session (its images and what the connect settled), the recorder INI
// with the type INI, then the user's definitions kept for the program run; a reconversion's own
// definition comes last. A step that sets what an earlier one set says that it wins.
#include <filesystem>
#include <string>
#include <vector>

#include "calibration/pressure_definition.h"
#include "calibration/sensor_definitions.h"
#include "conversion/conversion_job.h"
#include "conversion/out_of_range.h"
#include "core/recorder_session.h"
#include "core/user_settings.h"
#include "shell/conversion_choices.h"
#include "shell/recorder_ini.h"
#include "shell/retrieval_conversion_job.h"

namespace velmora {

class TMainForm;

// What the conversion after a retrieval reads of the user's settings. The retrieval copies them
// as it starts: a settings dialog that changes them meanwhile does not reach its conversion.
struct RetrievalJobSources {
  RetrievalCorrections corrections;      // the recorder INI's corrections, the type INI's zeroing
  RecorderIniSettings recorderIni;       // the angle offsets and ranges chosen for the retrieval
  std::vector<double> activityCategory;  // the type INI's activity levels
  OorSettings oor;                       // the user's out-of-range limits
  PressureSettings pressure;             // the pressure definition of the program run
  SensorDefinitions sensors;             // the inner temperature, conductivity and light definitions
  ConversionChoices choices;             // the user's conversion choices
  // "Skip invalid measurements" and "Enable binary zero correction" of the data definition:
  // they hold for every conversion of the recorder type, the retrieval's too.
  bool skipInvalidMeasurements = false;
  bool binaryZeroCorrection = false;
};

// The sources as the main form holds them now.
RetrievalJobSources RetrievalJobSourcesOf(const TMainForm& form);

// The first conversion of `dataFile` after a retrieval from the recorder of `session`: the
// corrections chosen for retrieval, the out-of-range tests only counting, the sensor definitions
// and conversion choices as a reconversion takes them, in the units of `settings`.
ConversionJob BuildRetrievalConversionJob(const std::filesystem::path& dataFile, const RetrievalJobSources& sources,
                                          const UserSettings& settings, RecorderSession& session = ProgramSession());

// A reconversion of the main form's current measurement (of `testFile` instead of its raw data
// when given): the corrections the user switched on, the sensor, pressure and light definitions,
// the conversion choices, then the reconversion definition; in the units of `settings`.
ConversionJob BuildReconversionJob(const TMainForm& form, const std::string& testFile, const UserSettings& settings);

}  // namespace velmora
