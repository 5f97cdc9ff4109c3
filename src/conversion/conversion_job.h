#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "conversion/activity_accumulator.h"
#include "conversion/calibration_check.h"
#include "conversion/compass_heading.h"
#include "conversion/conversion_headers.h"
#include "conversion/conversion_settings.h"
#include "conversion/heart_rate_filter.h"
#include "conversion/gps/gps_counters.h"
#include "conversion/gps/gps_plan.h"
#include "conversion/gps/gps_positions.h"
#include "conversion/light_channel_settings.h"
#include "conversion/measurement_clock.h"
#include "conversion/out_of_range.h"
#include "conversion/tilt_from_accelerometer.h"
#include "conversion/raw_data_reader.h"
#include "conversion/value_pipeline.h"
#include "core/channel_statistics.h"
#include "core/conversion_model_rows.h"
#include "core/format_settings.h"
#include "core/recorder_session.h"
#include "data/data_environment.h"
#include "data/data_set_stream.h"

namespace velmora {

// What a conversion reports while it runs; called on the conversion's thread.
class ConversionProgress {
 public:
  virtual ~ConversionProgress() = default;
  virtual void Update(int measNr) = 0;
};

// The recorder being converted, as the current recorder and its register images describe it.
struct ConversionRecorder {
  int typeNr = 0;
  int recVersion = 0;
  uint16_t serialNumber = 0;
  int sequenceNr = 0;
  std::string recorderName;    // RecorderName: letters and serial
  std::string sequenceNrText;  // gSequenceNrText
  bool subTypeActive = false;
  uint8_t sensorMode = 0;
  bool type0Fw22 = false, type3Fw14 = false, type3Fw30Mode1 = false, type13Fw11 = false;
  bool oldFwType1 = false, oldFwType5 = false, oldFwType16 = false;
  bool type5Fw20 = false;         // model 5 with the newer firmware: conductivity counts inverted
  bool type35NewFw = false;       // model 35 with the newer firmware: depth-and-axes bursts
  bool tarvikZellFreeze = false;  // model 0 whose register image marks the freeze variant
  bool supportsPrimarySecondary = false;
  uint8_t satTagRunMode = 0;         // the satellite tag: 0 normal, 1 calibration, 2 simulation
  uint8_t sensorLevel = 1;           // gCalMinVersion: the pressure sensor's level the connect read
  bool productionMode = false;       // the program runs in production mode
  std::vector<uint8_t> burstCounts;  // measurements per burst, by burst option
  // The register images, indexed from register 1.
  std::vector<uint8_t> mid, rid, rbd;
  // The extra measurement of the identity reply.
  bool extraTempValid = false, extraPressValid = false;
  uint16_t extraTempRaw = 0, extraPressRaw = 0;
  bool extraCondValid = false;
  uint16_t extraCondRaw = 0;
};

// A compass axis's range as the conversion report tells it.
struct CompassAxisRange {
  int32_t min = 0, max = 0, mid = 0;
};

// The compass ranges the conversion report tells: the user's (U, V, W) and the calibration's.
struct CompassReportRanges {
  std::array<CompassAxisRange, 3> user{};            // gUmin, gUmax, gUMid .. gWmin, gWmax, gWMid
  std::array<CompassAxisRange, 3> calibrationUvw{};  // gCalUMin, gCalUMax, gCalUCenter ..
  std::array<CompassAxisRange, 2> calibrationXy{};   // gCalXMin, gCalXMax, gCalXMid ..
};

// Everything one call of the conversion entry needs: the caller's arguments and the settings
// in force. Tests build one directly.
struct ConversionJob {
  // Model 2 converted in the pasteurisation edition.
  bool IsPuVariant() const { return applicationType == 2 && HasPasteurisationVariant(recorder.typeNr); }

  std::string path;      // APath: the outputs are named after it
  std::string testFile;  // an input to convert instead of APath with ".DAD"
  bool isReconvert = false;
  bool offsetAdjustTemp = false, offsetAdjustPress = false, offsetAdjustTi = false, offsetAdjustLight = false,
       offsetAdjustLoadCell = false, offsetAdjustCond = false, linearCorrectionT = false, linearCorrectionTi = false;

  ConversionRecorder recorder;
  // The session whose recorder this is: the slots decoded during the pass are left in it.
  RecorderSession* session = &ProgramSession();
  uint8_t calibrationImageSelector = 0;  // 0 MID, 1 RID, 2 RBD
  bool gUseRbd = false;                  // the backup image may serve calibration ranges
  ConversionSettings settings;
  // The user's tilt and compass definitions; the pass puts the recorder's calibration beside them.
  TiltConversionSettings tilt;
  CompassConversionSettings compass;
  TUnitsPR gUnitsPR{e4Points, 1};  // compass points and angle decimals
  CompassReportRanges compassRanges;
  TUnitsLC gUnitsLC;
  TSettingsOffset gOffsetLC;
  OorSettings oor;
  bool gOorCorrClamp = false, gOorCorrPrevious = false;  // the limit set of an upload
  ClockSettings clock;                                   // start and formats of the measurement clock
  IntervalTable intervals;                               // the interval table of the sequence
  ConvertRange range;                                    // the user's range of a reconversion
  uint8_t applicationType = 1;                           // gApplicationType: the running edition (1 the main one)
  // The pasteurisation variant (model 2 in the pasteurisation edition, 2).
  TUnitsPu gUnitsPu{2, 2};
  uint16_t gPuLimit = 60;  // °C
  std::string gPuTempRefText = "60";
  HeaderCorrections headerCorrections;  // remarks of the .DAT header (time: the clock's switch)
  bool gConvNewData = false;
  // The GPS recorder's plan by the user's new definition, for a reconversion without gConvNewData.
  std::optional<GpsPlanDefinition> gpsDefinition;
  // The GPS receive code formats in force; without them those of the sequence's image.
  std::optional<GpsCodeChoice> gpsCodes;
  // The GPS recorder's raw limits of the backup and register sets as the connect loaded them,
  // and where each channel's came from (2 backup image, 1 register image, 0 none).
  std::optional<GpsRangeLimits> gpsRanges;
  bool gConvOption = false;       // skip empty records
  uint32_t dataRowLimit = 10000;  // rows a USB-line data set holds before they go to its file
  // Rows every other data set holds before they go to its file.
  int dataSetBlockRows = DataSetStream::kBlockRows;
  // Processors the conversion may keep busy; 0: those the process may run on.
  unsigned processors = 0;
  int timeLinearMinutes = 0;      // the linear time adjustment, for the report (negative subtracts)
  std::string reconComment;       // the user's comment, printed in the conversion report
  DataFileChoices choices;
  FormatSettings systemFormat;  // the computer's formats for creation times
  std::function<TDateTime()> now;
  DataEnvironment* dataEnvironment = nullptr;  // gDataEnvironment() when null
  ConversionProgress* progress = nullptr;
  int gHrSetting = 0;
  // The activity levels of the "ACT" column, largest first (the activity definition).
  std::vector<double> activityLevels = kDefaultActivityLevels;
  // "Use AvgEA and MaxEA correction (0.5Hz min Fs)" of the activity definition.
  bool gActivityFlag = true;
  bool gSwapXZ = false;  // the magnetic recorders' data file swaps the X and Z angles
  bool gMagneticLayout2 = false, gMagCorr2On = false;
  uint16_t gImageContinuousPeriod = 0;      // seconds of a continuous ECG block
  HeartRateFilterSettings heartRateFilter;  // acts on a reconversion only
  LightChannelSettings light;               // the light channel's settings
  // Hands the finished .DAT to the recorder's group (sequence, serial, type, path); called
  // once the outputs are in place, never after a failed conversion.
  std::function<void(int, uint16_t, int, const std::string&)> copyDatToGroups;
};

// What a conversion leaves for the report and the caller.
struct ConversionResult {
  bool ok = false;
  std::string failureCaption, failureText;
  int gMeasNr = 0, gCountedMeas = 0;
  int gMeasReadCount = 0, gMeasConvertedCount = 0;
  ConversionOor oor;
  int gOorCountDV = 0, gOorCountUV = 0;
  uint8_t gOorLimitSet = 0;
  // The limits the pass tested with: the recorder's calibration ranges in sets 1 and 2.
  OorSettings appliedOor;
  TChannelStatistics statistics;
  ColumnTitles titles;
  TMeasDuration gMeasDuration1, gMeasDuration2;
  TDateTime gLastMeasTime = 0, gNextMeasTime = 0;
  // The pasteurisation variant's totals: PU, minutes above the limit, the largest CO2.
  std::string gPuTotalText, gPuTimeText, gMaxCo2Text;
  FormulaCounters counters;
  int passes = 0;
  GpsCounters gps;  // the GPS recorder's own conversion only
  // What the reader met in the raw file: corrupt values and incomplete records.
  RawReadReport rawRead;
  // Where the calibration ranges came from: 0 defaults, 1 register image, 2 backup image.
  struct RangeSources {
    uint8_t temperature = 0, pressure = 0, innerTemperature = 0, conductivity = 0, angle1 = 0, angle2 = 0;
  } ranges;
};

// The limit set of an upload's raw tests: the register values when the recorder's calibration
// ranges are clamped to, else the backup values when the previous ones are kept, else full scale.
inline uint8_t UploadLimitSet(const ConversionJob& job) { return job.gOorCorrClamp ? 2 : job.gOorCorrPrevious ? 1 : 0; }

}  // namespace velmora
