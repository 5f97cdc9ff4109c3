#pragma once
// What the connect, retrieval, start, sleep and erase workers find out about
// the recorder on line, in one object. A worker gets the session by reference
// and is its only writer while it runs; a window reads it after the worker
// ends, or through the worker's progress interface while it runs. The field
// names are the program's own names for these values.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "core/calc_result_store.h"
#include "core/calibration_ranges.h"
#include "core/clock_record.h"
#include "core/current_logger_class.h"
#include "core/date_time.h"
#include "core/heart_filter_set.h"
#include "core/interval_slot.h"
#include "core/per_model_tables.h"
#include "core/recorder_corrections.h"
#include "core/register_image.h"
#include "core/rid_calibration.h"
#include "core/shared_records.h"
#include "core/subsystem_services.h"
#include "core/start_time_parts.h"
#include "core/uoi_data.h"

namespace velmora {

// Pages of model 12's flash that an erase walks: 2 to 255.
inline constexpr std::uint16_t kErasePageFirst = 2;
inline constexpr std::uint16_t kErasePageCount = 255;

struct RecorderSession {
  // Declared so that a braced list never reads as a session.
  RecorderSession() = default;

  // The recorder the session works on: model, serial, firmware, sequence and name.
  // Start-up creates the program's; a worker's own session is given a copy of it.
  CurrentLoggerSlot gCurrentLogger;
  // The hidden production mode, which the main window sets at start-up: the recorder's
  // production settings, menus and report lines are offered only in it.
  bool gProductionMode = false;

  // Identity and variant flags of the identified recorder.
  bool gConnected = false;  // a recorder is on line
  // 0 none, 1 temperature-only, 2 pressure-only, 3 and 4 the conductivity
  // variants of models 5 and 21; index into gSubTypeSuffixes.
  std::uint8_t gSensorMode = 0;
  bool gType0OldSerial = false, gType0Fw12to14 = false, gType0Fw15to17 = false, gType0Fw22 = false;
  bool gType0Reg15or23 = false, gType0Reg31 = false;
  bool gType2OldSerial = false, gType2Reg11 = false, gType3Fw14 = false, gType3Fw30Mode1 = false;
  bool gType4Reg11 = false, gType5Fw20 = false;
  bool gType13Fw11 = false, gType16Fw8 = false, gType19Fw30 = false, gType21Reg2 = false, gType22Fw30 = false;
  bool gType41Fw37 = false;
  bool gUsbTypeReg2 = false, gHrtExtLayout = false, gHrtExtLayout2 = false, gFwAbove12 = false;
  bool gType35NewFw = false;  // model 35 above firmware 22: depth-and-tilt burst options
  bool gEncodeFlag = true;    // identification: a model-2 recorder whose type answer carries 9 or more
  // Old firmware: model 5 below 8, model 16 below 5, model 19 below 7 and model 1 below 2.
  bool gOldFwType5 = false, gOldFwType16 = false, gOldFwType19 = false, gOldFwType1 = false;
  bool gWizardDeviceOnline = false;
  bool gRetrieveRestart = false;

  // Firmware and layout of the identified recorder, and copies of RID registers
  // that the reports and the battery estimate print.
  std::string gRecVersionText;                                // firmware version as the connect worker read it
  bool gOldFwCharged = false;                                 // rechargeable, and its firmware charges the old way
  TUOIData gUOIData;                                          // identification texts of the calibration reports
  bool gMagneticNewLayout = false, gMagneticLayout2 = false;  // register layouts of model 16 by firmware
  std::uint16_t gRidWord94 = 0, gRidWord95 = 0;               // OP-IDs read from the recorder
  std::uint8_t gRidByte196 = 0, gRidByte197 = 0;              // transmit offset and retransmit interval of the recorder
  std::int32_t gCalcBlocks2 = 0;  // acoustic retransmissions after each measurement, from the last estimate
  std::uint16_t gFirstDifferentRegister = 0;                  // where the last comparison differed, 0 when none
  // What ReadImageSettings took from the last image read.
  std::uint16_t gHrSetting = 0;              // heart-rate setting word
  std::uint16_t gImageContinuousPeriod = 0;  // continuous-measurement period
  TSatTagRegisterSettings gSatTagSettings;   // the satellite tag's settings
  // The satellite tag's settings of the new definition, as the reports print them.
  TSatTagRegisterSettings gSatTagSetup;
  // Option of model 2 from firmware 21, kept by the pressure reconversion dialog; on until the
  // user switches it off in the pressure definition.
  bool gType2Fw21Option = true;

  // Register images, numbered from 1 (see RegisterImage), and the RAM.
  RegisterImage gRidImage;       // the recorder's register image as read or loaded
  RegisterImage gRidReadBack;    // read back after a settings write
  RegisterImage gSettingsImage;  // what the start and sleep sequences write
  RegisterImage gMidImage;       // register image of a measurement sequence
  RegisterImage gMedImage;       // copy taken at connection; listings
  RegisterImage gRbdImage;       // recorder backup image
  RegisterImage gCompareImage;   // second image of the comparison listing
  RegisterImage gRamImage;       // the recorder's RAM

  // What a connection found out, kept for the reports, the retrieval and the main window.
  bool gDeviceFromWizard = false;    // the link was chosen on a connection-wizard tile
  bool gCrcTestOnRid = true;         // "Perform CRC test when retrieving RID"
  std::string gPcConnectionTime;     // "ddddd tt" of this connection
  std::string gRidFilePcTime;        // the PC time stored with a RID file opened instead of read
  bool gTypeSwitched = false;        // the worker switched the main window's model
  bool gCrcPassedOnCompare = false;  // both checksum tests failed but two reads agreed
  bool gPowerDownRegistered = false;
  bool gConnFlag36 = false;     // the recorder holds data and is not in power-saving sleep
  bool gConnFlag37 = false;     // the recorder was in measurement mode
  bool gDataRetrieved = false;  // its data was already retrieved
  bool gNoDataPending = false;  // no unretrieved data waits in the recorder
  bool gRetrieveByUserDefinition = false;
  bool gRecorderOpFailed = false;
  bool gRitFlag = false;  // a .MDD file of this sequence exists
  std::uint16_t gCompareErrors = 0;  // differences between the RID and the .MDD file of the sequence
  bool gCalReportOk = false;
  bool gUseRbd = false;              // the recorder's backup image is in use
  bool gRechargeable = false;        // the connected recorder is rechargeable
  std::array<std::uint8_t, 5> gGpsSettings = {1, 0, 60, 20, 0};  // GPS setting bytes (registers 25..29)
  std::int32_t gLastUplNrByte = 0;   // bytes of data in the recorder's memory
  bool gMeasBytesCorrected = false;  // the memory address was corrupt and set to the maximum
  bool gCompareRidInSnms = false;    // the start sequence compares its settings with this RID
  bool gFlashErasePostTest = false;  // connection option: probe block 0 after the smart erase
  bool gRid38Is70 = false;           // model 39: RID register 38 holds 70
  std::uint8_t gReconState = 0;      // reconversion state; a connection starts it afresh
  std::int64_t gLastUplNrData = 0;   // measurements in the recorder's memory
  // Those measurements as text, kept from the last memory-use decoder that tells it; the
  // conversion report of the logic recorders prints it.
  std::string gTdEquivalentText;
  std::uint16_t gSequenceNr = 0;
  std::string gSequenceNrText;
  std::string gRecorderFileBase;  // data path + recorder name
  std::string gSequenceFileBase;  // data path + sequence number + recorder name
  // Extra measurement that some recorders report with their registers.
  std::uint16_t gExtraTempRaw = 0, gExtraPressRaw = 0, gExtraCondRaw = 0;
  bool gExtraTempValid = false, gExtraPressValid = false, gExtraCondValid = false;
  // The battery and memory estimate made at the connection, and the interval
  // mode of the definition it was made for (1 one interval, 2 two).
  TMBC_RES gConnectEstimate;
  std::uint8_t gConnectIntervalMode = 1;
  // The recorder's clock read at the connection, and the earlier record of
  // its clock files (read when the file held a whole record).
  TClockRecord gClockRecord, gPrevClockRecord;
  bool gRidClockFileRead = false, gMidClockFileRead = false;
  // The two calibration count ranges of the image the connection decoded them from.
  std::uint16_t gBinRange1Max = 0, gBinRange1Min = 0, gBinRange2Max = 0, gBinRange2Min = 0;
  std::int32_t gMsFactor = 33;  // depth scale of the pressure logic limit, millimetres per count
  // The calibration the connect worker read from the register image, and the
  // status of the ranges it found, per channel.
  TRidCalibration gRidCalibration;
  TRangeBins gTempRangeBins, gPressRangeBins, gCondRangeBins, gLightRangeBins;
  // Every channel's calibration range is clamped (status 1) / taken from the previous (status 2).
  bool gOorCorrClamp = false, gOorCorrPrevious = false;
  // The GPS receive codes of model 6 as the last image read gave them, and whether the
  // user's codes replace them.
  TGpsCodeFormats gGpsCodeFormats;
  bool gGpsUseCodeFormats = false;
  // The linear time correction the user set for this recorder (minutes over days, one
  // minute every step seconds), and the durations the reconversion dialog starts from.
  bool gTimeLinearOn = false;
  long double gTimeLinearMinutes = 1, gTimeLinearDays = 1, gTimeLinearStep = 0;
  TDuration gMeasDuration1, gMeasDuration2;
  // The last battery and memory estimate of the calculator.
  MBCalcResultStore MBCalcResult;
  // The calculator's inputs for the current recorder, and the sensor calibration level they
  // were made with.
  TCD_SET gCalcSetup;
  std::uint8_t gCalMinVersion = 1;
  // Battery choice of the setup for this recorder: a battery life was set.
  bool gBatteryLifeSet = false;
  // The calculators' memory size in bytes and memory choice (-1: none yet) when no recorder is
  // selected; the calculator parameters set them, a change of recorder type resets them.
  std::int32_t gCalcMemorySize = 87236, gCalcMemoryMode = -1;
  // Retransmissions of the new definition's last battery run.
  std::int32_t gCalcBlocks = 0;
  std::uint8_t gSatTagRunMode = 0;  // the satellite tag's run mode, kept from one estimate to the next

  // The timing of the sequence in gMidImage, as the conversion's clock reads it.
  TDateTime gReconStartDate = 0, gReconStartTime = 0;
  TStartTimeParts gStartDateTimeParts;
  long double gStartDelay = 0;                       // seconds
  long double gAltInterval1 = 0, gAltInterval2 = 0;  // seconds
  std::int32_t gAltInterval1Count = 0, gAltInterval2Count = 0;
  // Slots of the interval types 1..7 (index 0..6) of the image last loaded.
  std::array<TIntervalSlot, 7> gIntervalSlots{};
  bool gSaveBuffInFirstSlot = false;

  // What a data retrieval leaves for the reports and the main window.
  std::int64_t gRetrievePageNr = 1;     // packet at which the transfer starts; 1 from the beginning
  std::int32_t gRetrieveByteCount = 0;  // bytes this retrieval requests
  std::int64_t gNrDataRetrieved = 0;    // bytes received
  std::string gNrDataRetrievedText;
  std::int64_t gNrMeasRetrieved = 0;  // measurements received
  std::string gNrMeasRetrievedText;
  std::int32_t gUserNrData = 0;  // bytes the user chose to retrieve
  bool gConvNewData = false;     // the data files were made from a new retrieval
  // Values outside the calibration range and outside the unit value range
  // counted by the last conversion, and whether the user wants to hear of them
  // (the recorder INI's choice, once one was read).
  std::int32_t gOorCountDV = 0, gOorCountUV = 0;
  bool gOorShow = true;

  // How far the last flash erase came: pages and sectors of model 12, blocks of
  // the flash chips of the others.
  std::uint16_t gErasePageCount = kErasePageCount, gErasePage = 0;
  bool gErasePagesDone = false;  // the last page has been erased
  std::uint16_t gEraseSectorCount = 15, gEraseSector = 0;
  bool gEraseSectorsDone = false;                                  // the last sector has been erased
  std::array<std::uint16_t, 2> gEraseBlock{}, gEraseBlockCount{};  // per flash chip
  std::array<bool, 2> gEraseBlockStarted{};
  bool gSecondFlash = false;  // the recorder has a second flash chip

  // What the last start of a measurement sequence leaves for the main window.
  std::uint16_t gNewSequenceNumber = 0;
  std::string gMddFileBase;  // data path + new sequence number + recorder name
  bool gNmsAborted = false;
  bool gNmsRunFlag = false;
  std::uint8_t NmsExtraDelay = 10;  // seconds, measured by the last start
  std::int32_t NmsMeasDD = 0;       // milliseconds, measured by the last start
  // The heart filters the settings image is encoded with: the tables, the filter the user
  // imported and the correction filter chosen for the recorder.
  HeartFilters gHeartFilters;

  // Per-model values that identification rewrites from the firmware.
  PerModel<float> gBytesPerMeasurement = StartupBytesPerMeasurement();  // bytes of memory per measurement
  PerModel<bool> gTypeFwFlags = kTypeFwFlagsDefaults;                   // the recorder takes an absolute start time

  // Everything above back to its state before the first connection; the
  // images are released.
  void Reset();

  // Sizes every register image for `registerCount` registers and the RAM
  // image for `ramSize` bytes, all cleared.
  void AllocateImages(std::size_t registerCount, std::size_t ramSize);
  void ReleaseImages();
};

// The session of the program's own recorder, made before start-up: the entry point
// hands it to the main window, which passes it to its workers and dialogs.
extern RecorderSession gProgramSession;
inline RecorderSession& ProgramSession() { return gProgramSession; }

}  // namespace velmora
