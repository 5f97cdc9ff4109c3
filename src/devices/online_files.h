#pragma once
// The files of one live measurement: the raw bytes of every reading (one decimal number a
// line), and the raw and unit data sets, either streamed row by row or written once at the
// end. All share the base "0" + recorder name in the recorder's folder.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/date_time.h"
#include "core/format_settings.h"

namespace velmora {

class TData;
class OnlineTextFile;

// A failure of the live measurement's preparation or files, in the system's words.
class OnlineError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class OnlineFiles {
 public:
  // `extensions` without dots, in the order raw bytes, raw data set, unit data set (and a log
  // for some telemetry frames); `recorderFileName` is the recorder's folder and name.
  OnlineFiles(std::span<const std::string> extensions, const std::string& recorderFileName);
  ~OnlineFiles();
  OnlineFiles(const OnlineFiles&) = delete;
  OnlineFiles& operator=(const OnlineFiles&) = delete;

  const std::filesystem::path& Directory() const { return FDirectory; }
  const std::string& FileName() const { return FFileName; }
  const std::vector<std::string>& Extensions() const { return FExtensions; }
  // FPath with the extension at `index` (0 raw bytes, 1 raw data set, 2 unit data set).
  std::string PathOf(std::size_t index) const;
  std::string BasePath() const { return (FDirectory / FFileName).string(); }

  // Moves the files of an earlier measurement to the next numbered names; raises when one
  // cannot move, so that no earlier file is overwritten.
  void MoveEarlierAside() const;
  void CreateDad();
  // Each byte as a decimal number on a line of its own, flushed.
  void WriteDad(std::span<const uint8_t> bytes);
  void CloseDad();

  // Streaming: the header-only files of both data sets (unit first).
  static void WriteStreamHeaders(const TData& unit, const TData& bin, std::string_view separator,
                                 const FormatSettings& fs);
  // Appends the newest row of each data set; the first call opens the files.
  void StreamNewestRows(const TData& bin, const TData& unit, TDateTime now, std::string_view separator,
                        const FormatSettings& fs);
  void CloseStreams();

 private:
  std::vector<std::string> FExtensions;  // each with its "."
  std::filesystem::path FDirectory;
  std::string FFileName;
  std::unique_ptr<OnlineTextFile> FDad, BinFile, UnitFile;
};

// One streamed line: number, time "ddddd tt" and each series' newest value ("0" for raw
// counts, the series' decimals for units); a missing value is "____".
std::string StreamedRowText(const TData& data, bool rawCounts, TDateTime now, std::string_view separator,
                            const FormatSettings& fs);

}  // namespace velmora
