#pragma once
// A table of time-stamped rows over a fixed set of described channels, written as a data file
// with numbered header lines; and the channel set of the 90° tilt file (.A90).
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/format_settings.h"

namespace velmora {

class OutputText;

struct TChannelDescription {
  std::string FHeader;  // column caption, e.g. "X(°)"
  std::string FAxis;    // axis caption, e.g. "XYZ(°)"
  int FDecimals = 0;
  bool FInverted = false;  // drawn inverted (orientation 2)
};

struct TChannelRow {
  std::string FTime;  // written unchanged
  std::vector<long double> FData;
};

// What the header and the rows are written with: the data files' choices.
struct ChannelFileFormat {
  std::string dateTimeText;          // the creation time, "ddddd tt" in the system's formats
  bool dateAndTimeTogether = false;  // one column for date and time
  FormatSettings datFormat;          // separators of the data files
  int convertFromNr = 1;             // number of the first row: the user's first converted measurement
};

// What the header of a file being read says about its rows.
struct ChannelFileReading {
  bool dateAndTimeTogether = false;
  char decimalSeparator = '.';
};

class TChannelFile {
 public:
  static constexpr int64_t kPageRows = 1024;
  static constexpr std::size_t kMaxChannels = 9;  // the header's channel prefixes

  TChannelFile(std::string recorder, std::filesystem::path path);
  virtual ~TChannelFile();
  TChannelFile(const TChannelFile&) = delete;
  TChannelFile& operator=(const TChannelFile&) = delete;

  // Appends a row with every value 0; rows already stored never move.
  void NextRow(std::string time);
  // Values of the current row; std::out_of_range for a channel outside the table or before
  // the first row.
  void SetValue(int channel, long double value);
  void SetValues(std::span<const long double> values);
  long double GetValue(int64_t row, int channel) const;

  int64_t Index() const { return FIndex; }  // the last row, −1 when empty
  std::size_t PageSlots() const { return FData.size(); }
  const std::vector<TChannelDescription>& Channels() const { return FChannels; }
  int Decimals() const { return Aukastafir; }

  // The header lines, CR LF ended, UTF-8; std::out_of_range beyond nine channels.
  std::string Header(const ChannelFileFormat& f) const;
  void WriteHeader(OutputText& out, const ChannelFileFormat& f) const;
  // One row as written by Write2File (without its line end).
  std::string RowText(int64_t row, const ChannelFileFormat& f) const;
  // Creates the file (replacing it) with the header and every row; std::runtime_error naming
  // the file when it cannot be written.
  void Write2File(const ChannelFileFormat& f) const;
  // Reads a file Write2File wrote: recorder, channels, trend type and rows, the values with
  // the decimal character its header names; the error "File not found\r" + path when it is
  // missing, std::runtime_error naming the file and line for a line it cannot read.
  static std::unique_ptr<TChannelFile> LoadFromFile(const std::filesystem::path& path);

 protected:
  std::string FRecorder;
  std::filesystem::path FPath;
  std::vector<TChannelDescription> FChannels;
  uint8_t FTrendTypeNr = 0;
  int Aukastafir = 0;

 private:
  using Page = std::array<TChannelRow, kPageRows>;
  void ReadLine(const std::string& line, ChannelFileReading& reading);
  TChannelRow& Row(int64_t row) const;
  std::vector<std::unique_ptr<Page>> FData;
  int64_t FIndex = -1;
};

// The 90° tilt file: raw and corrected axis angles and their sums.
class TA90File : public TChannelFile {
 public:
  // `decimals`: 0 in the Quorra edition, else the angle decimals of the pitch-and-roll units.
  TA90File(std::string recorder, std::filesystem::path path, int decimals);
};

// The values take the decimal character the header names ("." unless it names ","), so a
// reader of the header reads them right: 1 for ".", 0 for ",".
uint8_t DecimalPointOf(const ChannelFileFormat& f);

// The date-time text of an .A90 line: as it is when date and time share a column, else the
// date, a tab and the time.
std::string SplitDateTimeText(std::string_view text, bool dateAndTimeTogether);

}  // namespace velmora
