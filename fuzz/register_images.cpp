// Register files (.RID, .MID, .MED, .MDD and the RAM dump .MRD) of any model, read as the
// program reads them and described in the settings report. The first byte picks the model,
// the second the firmware, the rest is the file.
#include <exception>
#include <memory>

#include "core/current_logger.h"
#include "core/format_settings.h"
#include "core/global_variables.h"
#include "core/model_table.h"
#include "core/recorder_session.h"
#include "core/settings_report.h"
#include "fuzz_input.h"
#include "shell/register_file_readers.h"

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const TLoggerType type = TLoggerType(data[0] % kLoggerTypeCount);
  const uint8_t firmware = data[1];
  const std::filesystem::path file = fuzz::WriteFile("Fuzz.RID", fuzz::AsText(data + 2, size - 2));

  RArrayOfLoggerType all;
  for (int i = 0; i < int(kLoggerTypeCount); ++i) all.push_back(TLoggerType(i));
  // The harness is the program here: its recorder is the program session's.
  std::unique_ptr<TCurrentLogger>& logger = ProgramSession().gCurrentLogger;
  logger = std::make_unique<TCurrentLogger>(all);
  logger->SetTypeNr(type);
  logger->SetRecVersion(firmware);
  RegisterImage image(gTypeTable[type].MaxInd);
  if (ReadRegisterFile(file, type, image)) {
    std::string report;
    try {
      // Read from a file: no recorder on line.
      WriteMeasurementSettingsReport(report, image, "RIT", true, false, 45000, 45000, 45010,
                                     FormatSettings::Invariant(), false);
    } catch (const std::exception&) {
      // A setting the report cannot describe is told, not drawn.
    }
  }
  std::vector<uint8_t> ram;
  RamDumpState state;
  (void)ReadRAMFile(file, type, firmware, ram, state);
  return 0;
}
