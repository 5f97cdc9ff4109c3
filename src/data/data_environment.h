#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/date_time.h"
#include "core/format_settings.h"
#include "core/shared_records.h"

namespace velmora {

class WaitProgress;

// What data sets need of one recorder model: its display name, serial-number letters and
// channel count. The program fills the list from the model table, one entry per model ordinal.
struct ModelIdentity {
  std::string name;
  std::string letter;
  int channels = 1;
};

// The user's data-file choices (gDatDecimalPoint, gDatDateFormat, ...): 1 = "." decimal point,
// date order 1 = month first, date separator 1 = "/" 2 = "-" else ".", time separator 1 = ".",
// field separator 1 = blank, date and time in one field when dateTimeTogether is 0.
struct DataFileChoices {
  uint8_t decimalPoint = 1;
  uint8_t dateFormat = 0;
  uint8_t dateSepChoice = 0;
  uint8_t timeSepChoice = 0;
  uint8_t fieldSepChoice = 0;
  uint8_t dateTimeTogether = 0;
};

// The pasteurisation block the main window takes from a data file before opening it.
struct PuHeader {
  bool flag1 = false;  // gPuHeaderFlag1: show the block
  bool flag2 = false;  // gPuHeaderFlag2: show the CO2 value
  std::string tempRefText, totalText, timeText, maxCo2Text;
};

// The program-wide state that data sets read and write. The program has one
// (gDataEnvironment()); tests make their own.
struct DataEnvironment {
  DataEnvironment();  // the chart titles start at their defaults, as at program start

  std::vector<ModelIdentity> models;  // by model ordinal
  int currentModel = 0;               // gCurrentLogger.TypeNr
  int currentSequence = -1;
  uint16_t currentSerial = 0;

  bool dataNullFlag = false;         // gDataNullFlag: an online measurement runs
  uint32_t dataRowLimit = 0;         // gDataRowLimit
  bool dataRowLimitReached = false;  // gDataRowLimitReached
  bool dataAppendMode = false;       // gDataAppendMode

  DataFileChoices datChoices;        // gDat* choices
  FormatSettings datFormatSettings;  // gDatFormatSettings: what the conversion writes with
  // The form of the last data file read (its decimal point, date form and time with
  // milliseconds). Viewing keeps it apart: the next conversion writes as the user chose.
  FormatSettings readFormatSettings;
  std::string applicationName = "Velmora";  // gApplicationNames[gApplicationType]
  std::string versionText;                  // gVersionText

  // What the header of the file being read gave; each read starts from the defaults.
  TChTType chartTitles;            // ChartTitles
  std::string chartSubTitle;       // gChartSubTitle
  uint8_t datTrendTypeNumber = 1;  // gDatTrendTypeNumber
  PuHeader pu;

  WaitProgress* progress = nullptr;     // the wait window, when one is shown
  std::function<TDateTime()> now;       // the clock; unset means the system's local time
  int currentYearForTwoDigitYears = 0;  // 0: the current year
  // Data lines past this many bytes are read on all processors; below it one thread is
  // sooner than several starting.
  int64_t parallelReadFromBytes = int64_t{16} << 20;

  // The models whose data sets the conversion writes in batches (the USB line).
  static bool IsRowLimitedModel(int model);
  const ModelIdentity* Model(int ordinal) const;
  TDateTime Now() const;
  int CurrentYear() const;
  bool DateAndTimeTogether() const { return datChoices.dateTimeTogether == 0; }
};

// The program's environment; its models come from the model table.
DataEnvironment& gDataEnvironment();
std::vector<ModelIdentity> ModelsFromTypeTable();

// The system's local date and time as a TDateTime.
TDateTime LocalNow();

}  // namespace velmora
