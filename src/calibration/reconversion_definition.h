#pragma once
// How the next re-conversion of a recorder's raw data is done: the sequence start, the interval
// definition and calibration image, the converted range, the out-of-range limit set, the linear
// time adjustment, the treatment of temperatures outside the calibration range, and the comment
// of the conversion report.
#include <cstdint>
#include <string>
#include <vector>

#include "core/date_time.h"

namespace velmora {

struct ReconversionDefinition {
  TDateTime gReconStartDate = 0, gReconStartTime = 0;
  TDateTime gLastReconStartDate = 0, gLastReconStartTime = 0;
  bool gConvNewData = true;  // intervals of the MID file, else the current new sequence definition
  uint8_t gReconState = 0;   // calibration constants from 0 MID, 1 RID, 2 RBD
  bool gReconAllMeas = true, gReconAllMeasLast = true;
  int32_t gConvertFromNr = 0, gConvertToNr = 0;
  int32_t gLastReconStartNr = 0, gLastReconEndNr = 0;
  uint8_t gOorUor = 2;  // 0 full scale, 1 RBD values, 2 RID values, 3 user definition
  std::string gReconComment;
  bool gTimeLinearOn = false;
  int32_t gTimeLinearMinutes = 1;  // negative subtracts
  uint16_t gTimeLinearDays = 1;
  int32_t gTimeLinearStep = 60;  // seconds per minute of adjustment
  bool gTocrClamp = false, gTocrOption2 = false;
  bool gReconvertFlag = false;  // no timestamps beyond the connection time
  bool gConvOption = false;     // skip invalid measurements
  bool gReconChBox = false;     // binary zero correction
  bool gTimeCorrectOn = false;  // time shift correction
  // The temperature response shift during a dive (the temperature definition); points 0-based.
  bool confirmed = false;  // the user has confirmed a definition for this program run
  bool gEnabledTSD = false;
  uint16_t gStartTSD = 0, gEndTSD = 0, gShiftTSD = 20;
};

// What the definition depends on of the recorder and the program.
struct ReconversionContext {
  int type = 0;
  int32_t maxMeasurements = 0;              // of the model at the recorder's firmware
  bool ridValuesOffered = false;            // gOorCorrClamp
  bool rbdValuesOffered = false;            // gOorCorrPrevious
  bool connectionTimeKnown = false;         // the clock record holds a connection time
  bool temperatureCorrectionShown = false;  // model 18 or a pressure model, outside the temperature-only edition
  int64_t lastDurationDays = 0;             // of the last conversion
};

// Which recorder switches the dialog offers.
bool OffersSkipInvalidMeasurements(int type);
bool OffersBinaryZeroCorrection(int type);
bool OffersTimeShiftCorrection(int type);

// What opening the dialog settles before it shows: the convert range completed, choices the
// recorder does not offer cleared.
void PrepareReconversionDefinition(ReconversionDefinition& d, const ReconversionContext& c);

// The user's range (From, To) as it is stored; CTD models 5 and 8 keep pairs whole.
void StoreUserConvertRange(ReconversionDefinition& d, int64_t from, int64_t to, int type);

// Today's start later than now becomes now less two minutes; true when it was corrected.
bool CorrectFutureStartTime(TDateTime date, TDateTime& time, TDateTime now);

// The linear time adjustment; returns the messages of refused entries (caption, text), each
// leaving its previous value.
struct DefinitionFault {
  std::string caption, text;
  bool error = true;  // an error box; otherwise information
};
std::vector<DefinitionFault> StoreTimeLinear(ReconversionDefinition& d, int64_t minutes, bool subtract, int64_t days);

// "Last calc. meas. time (days):  " and the day count, at least 1.
std::string LastDurationText(int64_t days);

}  // namespace velmora
