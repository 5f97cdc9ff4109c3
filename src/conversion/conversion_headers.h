#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "conversion/conversion_settings.h"
#include "data/data_environment.h"

namespace velmora {

// The correction remarks of the data-file header that the conversion settings do not carry.
struct HeaderCorrections {
  long double condDriftDays = 1.0L;              // gCondDriftDays
  int condDriftAmount = 0;                       // gCondDriftAmount (µS/cm over the days)
  int pressDriftAmount = 0, pressDriftDays = 1;  // gPressDriftAmount (mbar), gPressDriftDays
  bool timeLinearOn = false;                     // gTimeLinearOn
  int timeLinearDays = 1;                        // gTimeLinearDays
  bool condCorrFlag = false;                     // gCondCorrFlag
  long double condLoadMeasured = 0, condLoadReal = 0;
};

// What the data-file headers of a conversion read.
struct HeaderInputs {
  int typeNr = 0;
  bool subTypeActive = false;  // the model has a sub-type and it is active
  uint8_t sensorMode = 0;
  int recVersion = 0;
  std::string recorderText;  // gSequenceNrText + RecorderName
  std::string dateTimeText;  // the creation time, "ddddd tt" in the system's format
  DataFileChoices choices;
  const ConversionSettings* settings = nullptr;
  uint8_t compassDefinition = 0;  // gUnitsPR.FType
  uint8_t angleDecimals = 1;      // gUnitsPR.FDecimals
  int hrSetting = 0;              // gHrSetting
  int heartBurst = 600;           // gHeartBurst
  HeaderCorrections corrections;
};

// Titles of the converted columns, for the conversion report.
struct ColumnTitles {
  std::array<std::string, 13> gColumnTitles, gBinColumnTitles;  // index 1..12
  int gConvSeriesCount = 0;
};

struct DatHeaderFlags {
  bool reconvert = false, offsetTemp = false, offsetPress = false, offsetCond = false;
  int dataSetSeries = -1;  // series of the DAT data set; -1 when there is none
};

// Each returns the header's lines, CR LF ended, UTF-8.
std::string DatHeader(const HeaderInputs& in, const DatHeaderFlags& flags, ColumnTitles& titles);
std::string DabHeader(const HeaderInputs& in);
// The .DAT header of the pasteurisation variant (model 2 in the pasteurisation edition). It
// titles the measured channels (temperature, and pressure when the sub-type is off) for the
// report.
std::string PuDatHeader(const HeaderInputs& in, const DatHeaderFlags& flags, const TUnitsPu& pu, ColumnTitles& titles);
// The two extra bin files: ".BTD" or ".BCD".
std::string BinFileHeader(const HeaderInputs& in, bool conductivity);

}  // namespace velmora
