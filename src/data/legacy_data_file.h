#pragma once
#include <string>
#include <string_view>

#include "data/colour_text.h"
#include "data/dat_header.h"
#include "data/data_environment.h"
#include "data/data_set.h"

namespace velmora {

// Channel titles of files without meta lines, reset before each header is read.
void InitChartTitles(TChTType& titles);
TChTType DefaultChartTitles();

// Line colour index 0..9 to a colour; above 9 raises RangeError.
TColor LineColour(int index);

// Adjusts the header to the first data line of a file without header; False when anything
// disagreed with what the header held.
bool DetectLineFormat(std::string_view line, TDatHeader& header);

// The recorder model of a file without header, from the serial-number letters in its name:
// exactly one matching model gives it, otherwise the current recorder's model.
int ModelFromFileName(std::string_view path, const DataEnvironment& environment);

struct LegacyInputs {
  std::string chartCaption, chartSubTitle;
  int type = 0;
  int sequence = 0, serial = 0;
  int trendNr = 1;
  TChTType chartTitles;
  int channels = 1;
  int histogramSetting = 1;  // the file's kind number
  bool gmtChart = false;
  bool showPu = false, showCo2 = false;
  std::string tempLimit, pu, puTime, maxCo2;
};

// Whether a file of this model and kind is drawn as a GMT chart.
bool IsGmtChart(int type, int kindNumber);

// Sizes the data set and appends the meta lines of a file that has none.
void Legacy(TDataOld& data, const LegacyInputs& in);

}  // namespace velmora
