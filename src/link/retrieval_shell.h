#pragma once
// What the retrieval worker needs of the main window and of the subsystems
// above the link (conversion, groups, statistics). The main window implements
// it; calls block the worker until done.
#include <filesystem>
#include <string>

namespace velmora {

class RetrievalShell {
 public:
  virtual ~RetrievalShell() = default;
  // The data file of the current sequence (its extension is replaced by ".DAD" for the raw file).
  virtual std::filesystem::path DataFileName() = 0;
  // Converts the retrieved raw data of `dataFile` as a first conversion (the GPS
  // conversion for a GPS recorder from firmware 10), with the offset and
  // linear-estimation switches chosen for retrieval and both out-of-range modes
  // at 0; true on success. A failure is told to the user by the conversion
  // itself; an exception is shown by the worker. The conversion keeps its
  // out-of-range records for WriteConversionInfoFile.
  virtual bool ConvertRetrievedData(const std::filesystem::path& dataFile) = 0;
  // The conversion report (.CIT) of the last conversion; true when written.
  virtual bool WriteConversionInfoFile(const std::filesystem::path& dataFile) = 0;
  // The recorder's group member takes the retrieved time and a copy of the .DAB file.
  virtual void ApplyToGroupMember() {}
  // The tilt and compass recorders: the raw-value statistics of data columns 3 to 8
  // become the X, Y, Z, U, V and W axis statistics.
  virtual void CopyRawStatisticsToAxes() {}
  // The statistics INI of the sequence.
  virtual void WriteStatRecIniFile() {}
  // The reconnection time from the MID image, without messages.
  virtual void Mid2ReConTime() {}
  // The group lines of the retrieval report for a radio recorder in a group.
  virtual void RetrievalGroupLines(std::string& text) { (void)text; }
};

}  // namespace velmora
