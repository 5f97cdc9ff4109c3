/*
 * Keeps a table of time-stamped rows in memory, turns it into Windows-1252 text with numbered
 * header lines, and reads such a file back. NextRow opens a row sized to the channels known at
 * that moment and SetValue fills only the newest row, so the channels have to be in place before
 * the first row. Header and RowText build the text, and Write2File puts both into one file.
 * LoadFromFile hands each non-empty line to ReadLine, which fills the table through the same
 * NextRow and SetValue calls.
 */
#include "conversion/channel_file.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>
#include <stdexcept>

#include "conversion/output_file_set.h"
#include "core/number_text.h"
#include "platform/text_codec.h"

namespace velmora {

namespace {

// Each entry already holds the tab between number and label, so a split line gives "#9", "Channel
// 1:", axis, caption, decimals and orientation. ReadLine recognises a channel by its label, not by
// the number, which is not consecutive.
constexpr std::array<const char*, TChannelFile::kMaxChannels> kChannelPrefixes = {
    "#9\tChannel 1:",  "#10\tChannel 2:", "#14\tChannel 3:", "#18\tChannel 4:", "#22\tChannel 5:",
    "#23\tChannel 6:", "#24\tChannel 7:", "#25\tChannel 8:", "#32\tChannel 9:"};

// Empty fields are kept, also after a final tab, so the "#1" line with an empty recorder name
// still gives the three fields ReadLine asks for.
std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
    fields.push_back(line.substr(start, tab - start));
  fields.push_back(line.substr(start));
  return fields;
}

// A value as a data file shows it; a 0-decimals value that rounds to nothing is "0", not "-0".
std::string ValueText(long double value, int decimals, uint8_t decimalPoint) {
  std::string text = FloatToStrWidth(0, decimals, decimalPoint, double(value));
  if (text == "-0") text = "0";
  return text;
}

// Closes the file on every way out of Write2File, also when a write throws. The result of fclose
// is dropped here, which is why Write2File flushes and checks first.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

TChannelFile::TChannelFile(std::string recorder, std::filesystem::path path)
    : FRecorder(std::move(recorder)), FPath(std::move(path)), FData(kPageRows) {}

TChannelFile::~TChannelFile() = default;

void TChannelFile::NextRow(std::string time) {
  const int64_t row = FIndex + 1;
  // Row 1023 is slot 1023 of page 0, row 1024 is slot 0 of page 1. Growing FData moves only the
  // page pointers, so references to rows stay valid.
  const auto page = std::size_t(row / kPageRows);
  if (page >= FData.size()) FData.resize(FData.size() + std::size_t(kPageRows));
  if (!FData[page]) FData[page] = std::make_unique<Page>();
  TChannelRow& r = (*FData[page])[std::size_t(row % kPageRows)];
  r.FTime = std::move(time);
  r.FData.assign(FChannels.size(), 0.0L);
  FIndex = row;
}

// The pages hang on pointers, so a const method can hand out the writable row SetValue needs. On
// an empty table FIndex is −1 and every row number is refused.
TChannelRow& TChannelFile::Row(int64_t row) const {
  if (row < 0 || row > FIndex)
    throw std::out_of_range("channel file: row " + std::to_string(row) + " not in the table");
  return (*FData[std::size_t(row / kPageRows)])[std::size_t(row % kPageRows)];
}

void TChannelFile::SetValue(int channel, long double value) {
  TChannelRow& r = Row(FIndex);
  if (channel < 0 || std::size_t(channel) >= r.FData.size())
    throw std::out_of_range("channel file: channel " + std::to_string(channel) + " not in the table");
  r.FData[std::size_t(channel)] = value;
}

void TChannelFile::SetValues(std::span<const long double> values) {
  for (std::size_t i = 0; i < values.size(); ++i) SetValue(int(i), values[i]);
}

long double TChannelFile::GetValue(int64_t row, int channel) const {
  const TChannelRow& r = Row(row);
  if (channel < 0 || std::size_t(channel) >= r.FData.size())
    throw std::out_of_range("channel file: channel " + std::to_string(channel) + " not in the table");
  return r.FData[std::size_t(channel)];
}

std::string TChannelFile::Header(const ChannelFileFormat& f) const {
  if (FChannels.size() > kMaxChannels) throw std::out_of_range("channel file: more than nine channels");
  const std::size_t n = FChannels.size();
  std::string h;
  const auto line = [&h](const std::string& text) { h += text + "\r\n"; };
  line("#0\tDate-time:\t" + f.dateTimeText);
  line("#1\tRecorder:\t" + FRecorder);
  line(std::string("#2\tFile type:\t") + (f.dateAndTimeTogether ? "1" : "0"));
  line("#3\tColumns:\t" + std::to_string(f.dateAndTimeTogether ? n + 2 : n + 3));
  line("#4\tChannels:\t" + std::to_string(n));
  line("#5\tField separation:\t0");
  line(std::string("#6\tDecimal point:\t") + f.datFormat.decimalSeparator);
  line(std::string("#7\tDate def.:\t") + f.datFormat.dateSeparator);
  line(std::string("#8\tTime def.:\t") + f.datFormat.timeSeparator);
  for (std::size_t i = 0; i < n; ++i) {
    const TChannelDescription& c = FChannels[i];
    line(std::string(kChannelPrefixes[i]) + "\t" + c.FAxis + "\t" + c.FHeader + "\t" + std::to_string(c.FDecimals) +
         "\t" + (c.FInverted ? "2" : "1"));
  }
  line("#19\tLine color:\t1\t2\t3\t4");
  line("#30\tTrend Type Number:\t" + std::to_string(FTrendTypeNr));
  return h;
}

void TChannelFile::WriteHeader(OutputText& out, const ChannelFileFormat& f) const {
  out.Write(platform::Utf8ToCp1252(Header(f)));
}

std::string TChannelFile::RowText(int64_t row, const ChannelFileFormat& f) const {
  const TChannelRow& r = Row(row);
  // Row 0 carries the number convertFromNr, so a conversion begun at measurement 501 numbers its
  // rows from 501. FTime must already hold the tab when date and time have separate columns.
  std::string text = std::to_string(row + f.convertFromNr) + "\t" + r.FTime;
  for (std::size_t c = 0; c < r.FData.size(); ++c)
    text += "\t" + ValueText(r.FData[c], FChannels[c].FDecimals, DecimalPointOf(f));
  return text;
}

void TChannelFile::Write2File(const ChannelFileFormat& f) const {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(FPath.c_str(), "wb"));
  if (!file) throw std::runtime_error("Cannot create the file " + FPath.string());
  const auto put = [&](const std::string& text) {
    const std::string bytes = platform::Utf8ToCp1252(text);
    if (std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size())
      throw std::runtime_error("Cannot write the file " + FPath.string());
  };
  put(Header(f));
  for (int64_t r = 0; r <= FIndex; ++r) put(RowText(r, f) + "\r\n");
  if (std::fflush(file.get()) != 0) throw std::runtime_error("Cannot write the file " + FPath.string());
}

uint8_t DecimalPointOf(const ChannelFileFormat& f) { return f.datFormat.decimalSeparator == ',' ? 0 : 1; }

std::unique_ptr<TChannelFile> TChannelFile::LoadFromFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("File not found\r" + path.string());
  auto file = std::make_unique<TChannelFile>("", path);
  ChannelFileReading reading;
  std::string line;
  for (int lineNr = 1; std::getline(in, line); ++lineNr) {
    // Binary reading can leave the CR of a CR LF on the line; kept, it would end up in the last
    // field and fail the number check.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    // A parsing failure, be it a bad number or a wrong field count, leaves as one error with the
    // line number, which counts empty lines too.
    try {
      file->ReadLine(platform::Cp1252ToUtf8(line), reading);
    } catch (const std::exception&) {
      throw std::runtime_error("The channel file " + path.string() + " cannot be read at line " +
                               std::to_string(lineNr));
    }
  }
  return file;
}

// A header line sets what the rows are read with; any other line is a row. The header comes
// before every row and names at most nine channels, as the writer writes it: a file read is
// written back as it was.
void TChannelFile::ReadLine(const std::string& line, ChannelFileReading& reading) {
  const std::vector<std::string> f = SplitTabs(line);
  if (line.starts_with('#')) {
    if (FIndex >= 0) throw std::runtime_error("channel file: a header line after the rows");
    if (f.size() < 3) return;
    if (f[0] == "#1") FRecorder = f[2];
    if (f[0] == "#2") reading.dateAndTimeTogether = f[2] == "1";
    if (f[0] == "#6" && !f[2].empty()) reading.decimalSeparator = f[2][0];
    if (f[0] == "#30") FTrendTypeNr = uint8_t(std::stoi(f[2]));
    if (f[1].starts_with("Channel ") && f.size() >= 6) {
      if (FChannels.size() == kMaxChannels) throw std::runtime_error("channel file: more than nine channels");
      FChannels.push_back({f[3], f[2], std::stoi(f[4]), f[5] == "2"});
    }
    return;
  }
  const std::size_t timeFields = reading.dateAndTimeTogether ? 1 : 2;
  // With eight channels and separate date and time a row needs 1 + 2 + 8 = 11 fields. The check
  // also keeps the indexing below inside f.
  if (f.size() != 1 + timeFields + FChannels.size()) throw std::runtime_error("channel file: wrong field count");
  // The row number f[0] is not stored; RowText numbers the rows anew from convertFromNr. Date and
  // time are joined by their tab again so that they are written back the same.
  NextRow(reading.dateAndTimeTogether ? f[1] : f[1] + "\t" + f[2]);
  for (std::size_t c = 0; c < FChannels.size(); ++c) {
    std::string value = f[1 + timeFields + c];
    std::replace(value.begin(), value.end(), reading.decimalSeparator, '.');
    std::size_t used = 0;
    const long double v = std::stold(value, &used);
    // stold stops at the first character it cannot use: "12x" gives 12 with 2 of 3 characters
    // used, and the line is refused.
    if (used != value.size()) throw std::runtime_error("channel file: not a number");
    SetValue(int(c), v);
  }
}

// Eight channels, within the header's limit of nine, on three axis captions: SumCor shares the
// axis of Sum.
TA90File::TA90File(std::string recorder, std::filesystem::path path, int decimals)
    : TChannelFile(std::move(recorder), std::move(path)) {
  Aukastafir = decimals;
  FTrendTypeNr = 90;
  const std::array<std::pair<const char*, const char*>, 8> channels{{{"X(°)", "XYZ(°)"},
                                                                     {"Y(°)", "XYZ(°)"},
                                                                     {"Z(°)", "XYZ(°)"},
                                                                     {"Xc(°)", "XYZc(°)"},
                                                                     {"Yc(°)", "XYZc(°)"},
                                                                     {"Zc(°)", "XYZc(°)"},
                                                                     {"Sum(°)", "Sum(°)"},
                                                                     {"SumCor(°)", "Sum(°)"}}};
  for (const auto& [header, axis] : channels) FChannels.push_back({header, axis, decimals, false});
}

// Only the first blank splits, so a time such as "10:15 PM" stays whole after its date. Without a
// blank the leading tab leaves the date column empty and the field count unchanged.
std::string SplitDateTimeText(std::string_view text, bool dateAndTimeTogether) {
  if (dateAndTimeTogether) return std::string(text);
  const std::size_t blank = text.find(' ');
  if (blank == std::string_view::npos) return "\t" + std::string(text);  // no date part
  return std::string(text.substr(0, blank)) + "\t" + std::string(text.substr(blank + 1));
}

}  // namespace velmora
