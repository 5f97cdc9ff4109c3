/*
 * Names, writes and closes the files of one live measurement. Names are fixed at construction;
 * earlier files are moved aside before new ones are created. Raw bytes go to their own file, while
 * streamed rows are appended to the files whose headers WriteStreamHeaders wrote, so that call
 * comes before the first StreamNewestRows. Failed opens and writes raise OnlineError.
 */
#include "devices/online_files.h"

#include "core/file_backups.h"
#include "core/float_text.h"
#include "data/data_set.h"
#include "data/date_time_text.h"
#include "data/data_errors.h"
#include "platform/text_codec.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace velmora {

namespace fs = std::filesystem;

// A text file flushed after every write: a reading on disk is complete when its tick ends.
class OnlineTextFile {
 public:
  // Binary mode keeps the written "\r\n" as it is; text mode on Windows would turn it into
  // "\r\r\n".
  OnlineTextFile(const std::string& path, bool append)
      : path_(path), file_(std::fopen(path.c_str(), append ? "ab" : "wb")) {
    if (!file_) throw OnlineError("Cannot create file \"" + path + "\". " + std::strerror(errno));
  }
  ~OnlineTextFile() {
    if (file_) std::fclose(file_);
  }
  OnlineTextFile(const OnlineTextFile&) = delete;
  OnlineTextFile& operator=(const OnlineTextFile&) = delete;
  void Write(std::string_view text) {
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fflush(file_) != 0)
      throw OnlineError("Cannot write file \"" + path_ + "\". " + std::strerror(errno));
  }

 private:
  std::string path_;
  std::FILE* file_;
};

OnlineFiles::OnlineFiles(std::span<const std::string> extensions, const std::string& recorderFileName) {
  for (const std::string& e : extensions) FExtensions.push_back("." + e);
  const fs::path base(recorderFileName);
  FDirectory = base.parent_path();
  // For a recorder file "data/T12" the directory is "data" and the name "0T12", so the extension
  // "DAD" leads to "data/0T12.DAD".
  FFileName = "0" + base.filename().string();
}

OnlineFiles::~OnlineFiles() = default;

std::string OnlineFiles::PathOf(std::size_t index) const {
  return index < FExtensions.size() ? BasePath() + FExtensions[index] : std::string();
}

void OnlineFiles::MoveEarlierAside() const {
  if (!RenamePreviousFilesToTheNextOnlineNumber(FDirectory, FFileName, FExtensions))
    throw OnlineError("Could not move the earlier online files aside");
}

void OnlineFiles::CreateDad() { FDad = std::make_unique<OnlineTextFile>(PathOf(0), false); }

void OnlineFiles::WriteDad(std::span<const uint8_t> bytes) {
  // Without an open raw file the bytes are dropped silently. With one, the bytes 35 and 1 are
  // written as "35\r\n1\r\n" in a single write.
  if (!FDad) return;
  std::string text;
  for (uint8_t b : bytes) text += std::to_string(b) + "\r\n";
  FDad->Write(text);
}

void OnlineFiles::CloseDad() { FDad.reset(); }

void OnlineFiles::WriteStreamHeaders(const TData& unit, const TData& bin, std::string_view separator,
                                     const FormatSettings& fs) {
  unit.AssignAndHeader(separator, fs);
  bin.AssignAndHeader(separator, fs);
}

std::string StreamedRowText(const TData& data, bool rawCounts, TDateTime now, std::string_view separator,
                            const FormatSettings& fs) {
  const int row = data.DataCount() - 1;
  std::string line = std::to_string(row);
  line += separator;
  line += DateTimeFormat("ddddd tt", fs).Format(now);
  for (int s = 0; s < data.SeriesCount(); ++s) {
    line += separator;
    // The row test comes first so that an empty data set, where `row` is -1, is not read.
    if (row < 0 || data.IsNull(s, row) || data.ReadMeas(s, row) > kMissingAbove) {
      line += "____";
      continue;
    }
    AppendFixed(line, data.ReadMeas(s, row), rawCounts ? 0 : data.GetDecimals(s), fs.decimalSeparator);
  }
  line += "\r\n";
  return line;
}

void OnlineFiles::StreamNewestRows(const TData& bin, const TData& unit, TDateTime now, std::string_view separator,
                                   const FormatSettings& fs) {
  // Opened for appending, because opening for writing would erase the header already in the file.
  if (!BinFile) BinFile = std::make_unique<OnlineTextFile>(bin.FilePath(), true);
  if (!UnitFile) UnitFile = std::make_unique<OnlineTextFile>(unit.FilePath(), true);
  BinFile->Write(platform::Utf8ToCp1252(StreamedRowText(bin, true, now, separator, fs)));
  UnitFile->Write(platform::Utf8ToCp1252(StreamedRowText(unit, false, now, separator, fs)));
}

void OnlineFiles::CloseStreams() {
  BinFile.reset();
  UnitFile.reset();
}

}  // namespace velmora
