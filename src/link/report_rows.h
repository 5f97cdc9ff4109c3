#pragma once
// Rows that the recorder information report (.RIT) and the retrieval report
// (.MIT) write alike, each from its own register image; the recorder type
// suffix is shared with the calibration report too. Rows whose texts differ
// between the reports stay with each report.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "core/logger_type.h"
#include "core/model_set.h"
#include "core/register_image.h"
#include "core/recorder_session.h"
#include "link/report_context.h"
#include "link/report_file.h"

namespace velmora {

class TCurrentLogger;

// Appends a block of CR LF or LF ended lines, one report line each.
void AddTextLines(ReportFile& r, const std::string& text);

// After the model name: "16", " (G2)", " (Dremo)" or " recharge" for the
// firmware variants found at connection, else nothing.
std::string RecorderTypeSuffix(const TCurrentLogger& l, const RecorderSession& session);
// The version text with its capacity, checksum, baud rate and firmware marks.
std::string RecorderVersionText(const TCurrentLogger& l, uint32_t baud, const RecorderSession& session);

// A percentage given in tenths, as the battery estimate rows show it.
std::string BatteryPercent(const ReportContext& ctx, uint16_t tenths);

// The heart recorder's bad and extra measurement counts of the session's RID image.
void AddHeartCounts(ReportFile& r, const RecorderSession& session);
// Measurement time, memory used and the corrected-address note.
void AddMemoryUse(ReportFile& r, const RecorderSession& session);

// How a report words its power-down rows.
struct PowerDownTexts {
  std::string_view causeLabel;  // leads each cause line
  int pointerSource;            // MemoryUsedFromPointer's image: 1 the RID, 2 the MID
  // The measurement numbers of the power-down pointers: after a single power-down, and the
  // first and the last of several.
  std::string_view onlyOne, first, last;
};
// The reports' wording of the power-down rows.
extern const PowerDownTexts kRitPowerDownTexts;
extern const PowerDownTexts kMitPowerDownTexts;

// The power-down count with its likely cause and, where the recorder keeps them, the
// measurement numbers at its power-down pointers; the RAM detection and the power-down at
// connection.
void AddPowerDowns(ReportFile& r, const RecorderSession& session, const RegisterImage& image, TLoggerType t,
                   const PowerDownTexts& texts);

// Where the reports' measurement tables part ways.
struct MeasurementCountRows {
  bool thirdRowForNewTilt = false;  // row P3 also for Tarvik Tilt with the newer firmware
};
// The measurement counts: the GPS counts, the logic recorder's counts, or the
// table of the estimate's intervals and buffers.
void AddMeasurementCounts(ReportFile& r, const RecorderSession& session, const TCurrentLogger& l,
                          const RegisterImage& image, const MeasurementCountRows& rows);

// The GPS recorder's receive code and its resolution.
void AddGpsReceiveCode(ReportFile& r, const TCurrentLogger& l, const RegisterImage& image);

}  // namespace velmora
