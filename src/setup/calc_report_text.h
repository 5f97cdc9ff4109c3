#pragma once
// Text pieces shared by the battery and memory report (.NMS) and the
// measurement-setup summary (.RDT/.MDT): the type suffix, the cycle table
// and the totals of one simulation snapshot.
#include <string>
#include <string_view>
#include <vector>

#include "core/recorder_session.h"
#include "core/format_settings.h"
#include "core/model_set.h"
#include "core/register_image.h"
#include "core/shared_records.h"
#include "core/user_settings.h"
#include "core/subsystem_services.h"
#include "core/user_settings.h"
#include "setup/calc_recorder.h"
#include "setup/nms_simulation.h"

namespace velmora {

using TextLines = std::vector<std::string>;

// Models whose reports count the values of each channel.
extern const PerModel<bool> gChannelCountTypes;

// What a report needs besides the simulation: the recorder, the formats and
// the satellite tag's settings of the new definition. The measurement-settings
// section is written from the current recorder (CurrentLogger), which must
// be the recorder described by `recorder`.
struct TCalcReportContext {
  TCalcRecorder recorder;
  FormatSettings fs = FormatSettings::Invariant();
  int decimalMode = 1;  // gDatDecimalPoint: 1 writes a point
  std::string appTitle;
  TDateTime now = 0;
  bool nmsSimple = false;
  // The satellite tag's settings of the new definition (gSatTagSetup).
  TSatTagRegisterSettings satTagSetup{};
  // The telemetry transmitter's transmission start of the new definition.
  TDateTime transmissionTime = 0;
  // The session of the recorder; none: the program's.
  const RecorderSession* session = nullptr;
  const RecorderSession& recorderSession() const { return session ? *session : ProgramSession(); }
};

// The context as the program describes it: the current recorder, the
// regional formats with the data-file decimal choice, the application title,
// NmsSimple and the satellite tag's settings of the new definition
// (gSatTagSetup, as the satellite-tag setup leaves it, with the run mode,
// release time and saltwater start the encoder takes from the definition) and the
// transmitter's transmission start of the definition.
TCalcReportContext ProgramReportContext(TDateTime now, const UserSettings& settings,
                                        const RecorderSession& session = ProgramSession());

// Appends text whose lines end in CR LF as separate lines.
void AppendCrLfText(TextLines& out, std::string_view text);

// " (G2)", " recharge" and the like after the model's name.
std::string TypeSuffix(const TCalcRecorder& r);

// The calculator inputs as the reports of a definition show them: the .NMS report heads the cycle
// table of a sub-type measuring temperature and conductivity with "    CT    ", and the summary
// written after it keeps that heading.
TCD_SET ReportSetup(const TCalcRecorder& r, const TCD_SET& setup);

// R(x): width 5, one decimal.
std::string R1(const TCalcReportContext& c, double value);
// D(t): the program's date-time text, local time for the UTC model.
std::string D(const TCalcReportContext& c, TDateTime t);

// Battery life of the recorder, 1 when the model has none.
double ReportBatteryLife(const TCalcRecorder& r);

// The cycle table; `summary` selects the labels of the setup summary.
void WriteCycleTable(TextLines& out, const TCalcReportContext& c, const TNmsCalcResult& result,
                     const TCalcIntervals& intervals, const TIntSeq& sequence, const TCD_SET& setup, bool summary);

// The totals of one snapshot.
void WriteNmsSnapshotLines(TextLines& out, const TCalcReportContext& c, const TNmsCalcSnapshot& s, const TCD_SET& setup,
                           int32_t totMem, bool withRemaining, bool withMemory);

// Joins the lines with CR LF and writes them in the Windows code page,
// replacing the file; false when it cannot be written.
bool WriteReportFile(const std::string& path, const TextLines& lines);

}  // namespace velmora
