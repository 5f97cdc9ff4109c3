#pragma once
// Imports the Argos messages of one satellite tag, as downloaded from the Argos service
// (a semicolon-separated text file with one message a line), into a folder of the tag:
// the accepted messages (.AT1), those whose frame check passed in date order (.AT2), the
// decoded messages without duplicates (.AT3), a statistics log (.LOG), and the payload
// bytes of the light and statistics messages for the tag's buffer readers (_LID, _STD).
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "devices/argos_fcs.h"
#include "devices/split_string.h"

namespace velmora {

struct TPackageType {
  std::int32_t M1 = 0, M2 = 0, M3 = 0, M4 = 0, M5 = 0;
};

struct TPackageStatistics {
  std::int32_t fPackages = 0, fInvalidPackages = 0, fWrongCLSID = 0, fEmptyColumns = 0, fAlarm = 0;
  std::string fFirstPackTime, fLastPackTime;
  std::int32_t fWrongSatelite = 0, fValidPackages = 0, fFailedFCS = 0, fDroppedDuplicate = 0;
  TPackageType fPackageType;
};

// The tag's folder: "Pt Hessal" in the program folder, then the tag ID in upper case.
// A tag ID that is empty or could leave that folder throws.
std::filesystem::path ArgosTagFolder(const std::filesystem::path& programDir, std::string_view tagId);

// Device time of a message (S3..S6 little-endian, shifted right by 3: seconds since
// 2014-01-01) as "yyyy-dd-mm hh:mm:ss", with `between` between date and time.
std::string ArgosDeviceTimeText(std::uint32_t word, std::string_view between = " ");

class TParseArgosData {
 public:
  explicit TParseArgosData(const ISplitString& aSplitString) : fSplitString(aSplitString) {}

  // The whole import into ArgosTagFolder(programDir, TagID). Returns false when no message
  // was accepted: the .AT1 and the first statistics of the .LOG are written then, nothing else.
  // Errors (a line with too few fields, a byte that is not hexadecimal, a file that cannot
  // be written) throw; the files written before stay.
  bool ProcessArgosFile(const std::filesystem::path& filePath, std::string_view CLSID, std::string_view hexID,
                        std::string TagID, std::span<const std::string> aSatList,
                        const std::filesystem::path& programDir);

  const TPackageStatistics& Statistics() const { return fPackageStatistics; }

  std::filesystem::path fStatisticFileName, fLightFileName, fPtHessalDir;

 private:
  using Entry = std::vector<std::string>;

  void ReadInput(const std::filesystem::path& filePath, std::string_view CLSID, std::span<const std::string> aSatList);
  void CheckFrames(std::string_view hexID, std::vector<bool>& passed);
  void BuildAt3();
  void WriteBytes(const std::filesystem::path& name, int typeA, int typeB) const;
  void WriteReadingStatistics(const std::filesystem::path& name, bool append, const std::string& title,
                              bool withFrameCheck) const;

  const ISplitString& fSplitString;
  std::vector<Entry> fPackagesAT1, fPackagesAT2, fPackagesAT3;
  TPackageStatistics fPackageStatistics;
  TFCSCheck fFCSCheck;
};

}  // namespace velmora
