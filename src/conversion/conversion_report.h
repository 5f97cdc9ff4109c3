#pragma once
// The conversion report (.CIT): which recorder was converted and how, the settings applied,
// the out-of-range results and the statistics of the converted columns.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "conversion/conversion_job.h"
#include "core/format_settings.h"
#include "core/recorder_session.h"

namespace velmora {

// The recorder as the report describes it; `ReportRecorderFromCurrent` fills it from the
// current recorder and its images, tests build one directly.
struct ReportRecorder {
  int typeNr = 0;
  int recVersion = 0;
  std::string typeName;        // TCurrentLogger.LoggerTypeName
  std::string recorderName;    // RecorderName
  std::string clockText;       // gClockText: the firmware version text
  std::string sequenceNrText;  // gSequenceNrText
  int seqReconNr = 0;          // gSeqReconNr
  bool subTypeOn = false;      // the model has a sub-type and it is active
  uint8_t sensorMode = 0;
  bool type0Fw22 = false, type3Fw30Mode1 = false, type19Fw30 = false, type41Fw37 = false;
  bool rechargeable = false;  // IsReChargeableType and gRechargeable
  bool hasTiSensor = false;
  bool encodeFlag = false, type21Reg2 = false;
  int baudRate = 9600;
  int32_t maxMeasurements = 0, maxDataBytes = 0;  // GetRecorderCapacity
  int32_t memorySize = 0;                         // GetMaxDataBytes
  std::vector<uint8_t> mid;                       // measurement image, from register 1
};

// Out-of-range limits as the conversion applied them and where the calibration ranges came from.
struct ReportLimits {
  OorSettings oor;
  uint8_t appliedLimitSet = 0;  // gOorLimitSet of the conversion
  bool useRbd = false;
  // Source byte of each calibration-range record: 2 backup image, 1 register image.
  uint8_t tempSource = 0, pressSource = 0, tiSource = 0, condSource = 0, angle1Source = 0, angle2Source = 0;
};

// Settings and state the report prints that the conversion settings do not carry.
struct ReportExtras {
  bool fennickEdition = false;
  std::string puTotalText, puTimeText, puTempRefText, maxCo2Text;
  uint8_t puDecimals = 0, co2Decimals = 0;
  long double depthG = 9.80665L;
  bool pressDriftOn = false;
  long double pressDriftAmount = 0;  // mbar
  int pressDriftDays = 0;
  bool condDriftOn = false;
  long double condDriftAmount = 0;  // mPSU
  long double condDriftDays = 0;
  bool condCorrFlag = false;
  long double condLoadMeasured = 0, condLoadReal = 0;
  bool salNoTempCorr = false;
  uint8_t tlcTypeNumber = 1;         // gCalMinVersion
  bool tlcFromImage = false;         // the fennick model-2 coefficient could be read
  float tlcImageValue = 0;           // gCalVersionValue
  std::string measurementCountText;  // MF10St of the last battery and memory estimate
  std::string tdEquivalentText;      // gTdEquivalentText
  bool timeLinearOn = false;
  int timeLinearMinutes = 0, timeLinearDays = 0;
  int lastReconStartNr = 0, lastReconEndNr = 0;
};

// The angle and compass settings the conversion applied.
struct ReportAngles {
  int32_t angleDecimals = 0;  // gUnitsA: the tilt and activity types
  int32_t prDecimals = 1;     // gUnitsPR.FDecimals: pitch and roll, compass heading
  bool tiltAdjust = false, twoDAdjust = false;
  long double xAdjust = 0, yAdjust = 0, zAdjust = 0;  // degrees
  bool swapXZ = false;
  bool magneticAdjust = false;
  long double magneticAdjustValue = 0;  // degrees
  bool magOption2 = false, magOption3 = false;
  bool newOrigin = false;  // gMagneticNOrigo: the user's compass ranges
  CompassReportRanges ranges;
};

struct ConversionReportInputs {
  std::string fileName;
  bool isReconversion = false;
  bool offsetAdjustT = false, offsetAdjustP = false, offsetAdjustCond = false;
  bool linearEstT = false, linearEstTi = false;
  std::string applicationName, versionText;
  std::string reconComment;
  // "ddddd tt" texts: the initiation and start decoded from the image, and the conversion time.
  std::string initiationText, startText, conversionTimeText;
  uint8_t calibrationImageSelector = 0;
  bool convNewData = false;
  bool reconAllMeas = true;
  ReportRecorder recorder;
  ConversionSettings settings;
  DataFileChoices choices;
  FormatSettings systemFormat;  // for the general number format
  ReportLimits limits;
  ReportExtras extras;
  ReportAngles angles;
  const ConversionResult* result = nullptr;  // counters, durations, statistics, titles
};

// The inputs that follow from a conversion job and its result: settings, choices, limits,
// counters and the recorder's part the job knows. The caller adds the identity texts, the
// capacity and the extras.
ConversionReportInputs ReportInputsFor(const ConversionJob& job, const ConversionResult& result);

// The recorder part that core knows of the current recorder: model, firmware, name, sub-type,
// firmware variants, capacity and memory, and the measurement image. The caller adds the
// firmware text, baud rate, sequence text and reconversion number.
void FillReportRecorderFromCurrent(ReportRecorder& recorder, const RecorderSession& session = ProgramSession());
// The initiation and start decoded from the measurement image and the conversion time `now`,
// as "ddddd tt" texts (the start in local time for the recorder that keeps UTC).
void FillReportTimes(ConversionReportInputs& in, const FormatSettings& fs, TDateTime now,
                     const RecorderSession& session = ProgramSession());

// The report's text: UTF-8, lines ended by CR LF. Stores the memory-use percentages into the
// statistics it reads.
std::string ConversionInfoText(const ConversionReportInputs& in, TChannelStatistics& statistics);

// Writes FileName with the extension ".CIT" in the system's code page. False when the file
// cannot be created or written (nothing is shown). Clears `reconComment` once it is printed.
bool WriteConversionInfoFile(ConversionReportInputs& in, TChannelStatistics& statistics);

// The report path of a data file.
std::string ConversionInfoPath(const std::string& fileName);

}  // namespace velmora
