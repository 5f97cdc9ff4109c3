#pragma once
// The retrieval report (.MIT) of a sequence: the recorder, how the transfer
// went, power-downs, status and mode, memory use, battery estimates, group and
// the measurement settings of the MID image.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "link/packet_retrieval.h"
#include "link/report_context.h"

namespace velmora {

struct RetrievalReportInputs {
  TRetrievalStats stats;  // counters of the last transfer
  int comError = 0;       // result code of the transfer
  uint32_t baudRate = 0;
  std::optional<uint16_t> bytesInRam;            // the satellite tag's RAM dump, when loaded
  std::function<void(std::string&)> groupLines;  // a radio recorder's group block
  // The transfer could take the user's byte count (the main window's retrieve action); the
  // others read the count the recorder gave whatever the user chose.
  bool userCountApplicable = true;
};

// Writes gSequenceFileBase + ".MIT", replacing an earlier one; true when it was
// written completely.
bool WriteRetrievalReport(const ReportContext& ctx, const RetrievalReportInputs& in);

}  // namespace velmora
