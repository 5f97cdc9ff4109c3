#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>

#include "core/date_time.h"
#include "core/heart_filter_set.h"
#include "core/recorder_session.h"
#include "core/register_image.h"

namespace velmora {

class TCurrentLogger;

// Nominal ECG sampling frequency of the heart-rate settings 1..12 (element 0 unused).
extern const std::array<uint16_t, 13> gHrTargetFrequencies;
// Heart-rate buffer length of the long ECG for the settings 1..12 (element 0 unused).
extern const std::array<uint8_t, 13> gHrBufferLengths;
// Filter names: entries 1..12 for firmware below the long-buffer threshold, 13..24 from it on.
extern const std::array<const char* const, 25> gHrSampleTable;

enum HrFilterBlock { kHrBlockOldFirmware = 0, kHrBlockNewFirmware = 1, kHrBlockModels38And41 = 2 };

// Whether the filter bytes of a built-in record are known (see DefaultHrFilterTables).
bool HrFilterRecordKnown(int block, int setting);
// The actual sampling frequency of a record (settings 1..12).
uint16_t HrRecordFrequency(int block, int setting);
// The block a recorder's firmware takes its filter records from.
HrFilterBlock HrFilterBlockOf(const TCurrentLogger& logger);

// Reads a filter file (".FLT" or ".HRF") into `filter`. False when it holds no list or a list
// of other than 31 integers (the filter bytes are then not to be used). Throws
// std::runtime_error when the file cannot be read and std::invalid_argument, naming the line,
// when a value is not an integer; `filter` may then be partly filled.
bool LoadHeartFilterFile(const std::filesystem::path& fileName, TImportHeartFilter& filter);

// Old type code, "_", firmware, "_", target frequency, ".HRF".
std::string CorrectionFilterFileName(uint8_t oldTypeCode, uint8_t version, uint16_t targetFrequency);

// Days since the production date in registers 6 (day), 7 (month), 8 (year - 2000); `now` is
// rounded to the nearest day. Throws std::invalid_argument for an invalid date.
int RecorderAgeInDays(const RegisterImage& image, TDateTime now);

// Acoustic retransmissions that fit strictly inside one interval; firmware 36 has none.
int RetransmissionsPerInterval(int intervalSeconds, uint8_t retransmitMinutes, uint8_t firmware);

// Bit 7 of the settings flag register (`flagRegister` is the model's FlagA).
bool SalinitySwitchOn(const RegisterImage& image, int flagRegister);

// The same checks for the current recorder.
int RetransmissionsPerInterval(int intervalSeconds, uint8_t retransmitMinutes);
bool SalinitySwitchOn(const RegisterImage& image, const RecorderSession& session = ProgramSession());
std::string CorrectionFilterFileName(uint8_t version);

// The correction filter of `logger` for heart-rate setting `calcType` from the folder
// "Filters" of `programDir` into the heart filters of `session`; true when one was loaded.
bool LoadCorrectionHeartFilter(const std::filesystem::path& programDir, const TCurrentLogger& logger, uint8_t calcType,
                               RecorderSession& session);
// Before the settings image of a start or a report is encoded: gHeartFilterChosen tells
// whether a correction filter was loaded (never for a model without heart rate, nor for
// setting 12, the imported filter). `load` looks for the filter.
void ChooseCorrectionHeartFilter(const TCurrentLogger& logger, uint8_t calcType, const std::function<bool()>& load,
                                 RecorderSession& session);

}  // namespace velmora
