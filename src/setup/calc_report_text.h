#pragma once
// Text pieces shared by the battery and memory report (.NMS) and the
// measurement-setup summary (.RDT/.MDT): the type suffix, the cycle table
// and the totals of one simulation snapshot.
#include <functional>
#include <string>
#include <vector>

#include "core/format_settings.h"
#include "core/model_set.h"
#include "core/register_image.h"
#include "core/shared_records.h"
#include "setup/calc_recorder.h"
#include "setup/nms_simulation.h"

namespace velmora {

using TextLines = std::vector<std::string>;

// Models whose reports count the values of each channel.
extern const PerModel<bool> gChannelCountTypes;

// What a report needs besides the simulation: the recorder, the formats and
// the sections other parts of the program write.
struct TCalcReportContext {
  TCalcRecorder recorder;
  FormatSettings fs = FormatSettings::Invariant();
  int decimalMode = 1;  // gDatDecimalPoint: 1 writes a point
  std::string appTitle;
  TDateTime now = 0;
  bool nmsSimple = false;
  // The measurement-settings section of a settings image (start, interval
  // table, sequence, filters), written by the recorder model's report code.
  std::function<void(TextLines&, const RegisterImage&)> measurementSettings;
  // The satellite tag's settings lines (model 28 only).
  std::function<void(TextLines&)> satelliteTagSettings;
};

// " (G2)", " recharge" and the like after the model's name.
std::string TypeSuffix(const TCalcRecorder& r);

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
void WriteNmsSnapshotLines(TextLines& out, const TCalcReportContext& c, const TNmsCalcSnapshot& s,
                           const TCD_SET& setup, int32_t totMem, bool withRemaining, bool withMemory);

// Joins the lines with CR LF and writes them in the Windows code page,
// replacing the file; false when it cannot be written.
bool WriteReportFile(const std::string& path, const TextLines& lines);

}  // namespace velmora
