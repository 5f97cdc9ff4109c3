#pragma once
// The measurement-setup summary (.RDT/.MDT) that a start leaves next to the
// recorder's and the sequence's files.
#include <functional>
#include <string>

#include "core/recorder_session.h"
#include "core/register_image.h"
#include "setup/calc_report_text.h"
#include "setup/nms_simulation.h"

namespace velmora {

struct TSetupSummaryInputs {
  TCalcIntervals intervals{};  // NmsIntervals
  TIntSeq sequence;            // NmsCalcIntSeq
  TCD_SET setup;               // gCalcSetup
  // The battery and memory report of this start; without one no battery
  // or memory figures are written.
  const TNmsSimulation* nms = nullptr;
  std::string recVersionText;  // gRecVersionText
  uint32_t baudRate = 0;
  uint8_t capacityMinVersion = 255, crc16MinVersion = 255;
  int32_t newSequenceNumber = 0;
  int32_t serialNumber = 0;
  bool multiInterval = false;
  std::string intervalText;  // gIntervalText
  bool productionMode = false;
  int32_t erasePages = 0, eraseSectors = 0;
  bool batteryFullyCharged = false;
  int32_t recorderAgeDays = 0;
  // The group lines of the RF models, written by the group.
  std::function<void(TextLines&)> groupLines;
};

// The inputs as the program's state holds them after a start: the
// definition, gCalcSetup, the last .NMS simulation, the recorder's version,
// serial number and age, the recharge state of the last estimate. The start
// sequence adds what only it knows (erase counts, group lines).
// A manufacturing date in the RID that is no date gives age 0.
TSetupSummaryInputs ProgramSummaryInputs(uint32_t baudRate, int32_t newSequenceNumber, TDateTime now,
                                         const RecorderSession& session = ProgramSession());

// The summary's lines. The image is read only: a satellite tag's orbit
// name that is not printable is shown as "NA" without touching the image.
TextLines SetupSummaryText(const TCalcReportContext& c, const TSetupSummaryInputs& in, const RegisterImage& image,
                           const std::string& fileName);

// Writes the summary, replacing the file; false when an old file cannot be
// removed or the new one cannot be written. Writing an .MDT warns of a low
// or aged battery.
bool WriteSetupSummaryFile(const std::string& fileName, const TCalcReportContext& c, const TSetupSummaryInputs& in,
                           const RegisterImage& image);

// The real as text files write it with width 5: " 1.5E+0000".
std::string RealWidth5(double value);

}  // namespace velmora
