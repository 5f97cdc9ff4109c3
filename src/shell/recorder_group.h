#pragma once
// Recorder groups: a named set of measurement sequences of several recorders
// that are started, retrieved and analysed together. Each group is one .GRP
// file in the program's "Groups" folder and a folder of the same name that
// collects its members' settings dumps (.MDD), binary data (.DAB) and data
// files (.DAT). At most one group is open at a time.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/application_type.h"
#include "core/date_time.h"
#include "core/logger_type.h"

namespace velmora {

enum eGroupField : uint8_t { GF_Open = 0, GF_Create = 1, GF_Description = 2, GF_Close = 3 };
enum eLoggerField : uint8_t {
  LF_Added = 0,
  LF_Alias = 1,
  LF_Description = 2,
  LF_Started = 3,
  LF_Retrieved = 4,
  LF_Dab = 5,
  LF_Dat = 6,
  LF_Mdd = 7,
};

inline constexpr const char* kCorruptGroupFile = "Invalid or corrupt data file!";
inline constexpr std::size_t kMemberRecordSize = 128;
inline constexpr std::size_t kAliasMax = 20;
inline constexpr std::size_t kMemberDescriptionMax = 50;
inline constexpr uint16_t kGroupFileVersion = 1;

// A group file that cannot be used.
class GroupFileError : public std::runtime_error {
 public:
  GroupFileError() : std::runtime_error(kCorruptGroupFile) {}
};

class TLoggerGroup;

// One member: one measurement sequence of one recorder. The texts are kept as
// the file holds them (Windows-1252); Alias() and Description() give UTF-8.
struct rLogger {
  TLoggerGroup* FGroup = nullptr;
  std::string FAlias;        // at most 20 bytes
  std::string FDescription;  // at most 50 bytes
  uint8_t FReconvert = 0;
  uint8_t FSequence = 0;
  uint16_t FSerial = 0;
  TLoggerType FType = TarvikZellNr;
  uint16_t FIndex = 0;  // position in the group
  TDateTime FStarted = 0;
  TDateTime FRetrieved = 0;
  // Radio members: written by the start of a radio recorder.
  TDateTime F_StartTime = 0;
  uint16_t F_Mshift = 0, F_Sshift = 0, F_RFinterval = 0;
  bool F_BlinkON = false;
  uint16_t F_CageNr = 0, F_RFboxNr = 0;

  std::string Alias() const;
  std::string Description() const;
  // The sequence number followed by the recorder name (3X0521).
  std::string RecorderString() const;
  // The member's file of an extension (".MDD", ".DAB", ".DAT") in the group folder.
  std::filesystem::path MemberFile(std::string_view extension) const;
  // "OK" when the member's file exists, else "N/A".
  std::string MddString() const;
  std::string DabString() const;
  std::string DatString() const;
  // Store at most 20 (50) characters and tell the group's listeners.
  void SetAlias(std::string_view utf8);
  void SetDescription(std::string_view utf8);
};
using pLogger = rLogger*;

// What follows every change of a group; listeners may be called on worker threads.
class IGroupListener {
 public:
  virtual ~IGroupListener() = default;
  virtual void OnGroupChanged(TLoggerGroup& group, eGroupField field) = 0;
  virtual void OnLoggerChanged(rLogger& logger, eLoggerField field) = 0;
};
using TGroupListeners = std::vector<std::shared_ptr<IGroupListener>>;

// The number the group file stores for a model, which skips 3, 8, 13 and 21.
uint32_t GroupFileTypeNumber(TLoggerType type);
// The model of a number in the file; none for a number that names no model.
std::optional<TLoggerType> TypeOfGroupFileNumber(uint32_t field);

// A group keeps a member's sequence number in one byte. A sequence above 255 has no
// member in any group: taken as its low byte it would be another sequence's member, whose
// stored files its start or retrieval would replace.
inline constexpr uint32_t kMaxGroupSequence = 255;
constexpr std::optional<uint8_t> GroupSequence(uint32_t sequenceNumber) {
  if (sequenceNumber > kMaxGroupSequence) return std::nullopt;
  return uint8_t(sequenceNumber);
}

// A sequence a group cannot keep, met where a group follows the recorder's operations.
class GroupSequenceRangeError : public std::range_error {
 public:
  explicit GroupSequenceRangeError(uint32_t sequenceNumber);
};

// The program folder whose "Groups" folder holds the groups; the data root until set.
void SetGroupsProgramDir(std::filesystem::path dir);
std::filesystem::path GroupsFolder();
// The characters a group name cannot hold; a name is also refused when it is empty,
// "." or "..", or holds a control character, so it always names a file in Groups.
inline constexpr std::string_view kInvalidGroupNameChars = "\"*/:<>?\\|";
bool IsValidGroupName(std::string_view name);
// Groups/<name>.GRP; throws std::invalid_argument for a name that is not valid.
std::filesystem::path GroupFilePath(std::string_view name);

class TLoggerGroup {
 public:
  // An empty group for the file at `path`, nothing read or written.
  TLoggerGroup(std::filesystem::path path, TGroupListeners listeners);
  TLoggerGroup(const TLoggerGroup&) = delete;
  TLoggerGroup& operator=(const TLoggerGroup&) = delete;

  // A new group Groups/<name>.GRP created now, capacity 256; raises GF_Create (the file
  // listener writes the file then). Throws std::invalid_argument for a name that is not valid.
  static std::unique_ptr<TLoggerGroup> Create(std::string_view name, std::string_view descriptionUtf8,
                                              TGroupListeners listeners, TApplicationType creator);
  // The same, made the open group before GF_Create is raised.
  static TLoggerGroup& CreateActive(std::string_view name, std::string_view descriptionUtf8, TGroupListeners listeners,
                                    TApplicationType creator);
  // Reads a group file and raises GF_Open; throws GroupFileError for a file that is not a
  // valid group file (no group is kept and no event raised). A missing file gives an empty
  // group and writes nothing. An old file without version trailer is rewritten at once.
  static std::unique_ptr<TLoggerGroup> LoadFromFile(const std::filesystem::path& path, TGroupListeners listeners);
  // The same, made the open group before GF_Open is raised.
  static TLoggerGroup& OpenFromFile(const std::filesystem::path& path, TGroupListeners listeners);

  // Writes the file (Windows-1252 texts, version trailer); errors of the file system propagate.
  void Save() const;

  // Appends a member and raises LF_Added; the reference stays valid until the group grows.
  pLogger AddLogger(std::string_view aliasUtf8, std::string_view descriptionUtf8, uint8_t reconvert, uint8_t sequence,
                    uint16_t serial, TLoggerType type);
  pLogger Contains(uint8_t sequence, uint16_t serial, TLoggerType type);
  rLogger& GetLogger(int i) { return loggers_[std::size_t(i)]; }
  const rLogger& GetLogger(int i) const { return loggers_[std::size_t(i)]; }
  int LoggerCount() const { return int(loggers_.size()); }
  int Capacity() const { return capacity_; }

  const std::filesystem::path& GetPath() const { return path_; }
  std::string GetName() const;
  std::filesystem::path GetDirectory() const;

  std::string Description() const;  // UTF-8
  // A leading "Description: " is dropped; raises GF_Description.
  void SetDescription(std::string_view utf8);
  TDateTime Created() const { return created_; }
  TApplicationType Creator() const { return creator_; }
  uint16_t Version() const { return version_; }
  bool VersionValid() const { return versionValid_; }
  // Tells posted events of this group apart from those of a group that has gone.
  uint64_t Serial() const { return serial_; }

  void DoLoggerUpdate(rLogger& logger, eLoggerField field);
  void DoGroupUpdate(eGroupField field);

  // Radio group settings, written by the start of a radio recorder.
  bool FG_RFgroupON = false;
  TDateTime FG_StartTime = 0;
  bool FG_MscrON = false;
  uint16_t FG_RFinterval = 1;
  uint16_t FG_E_Loggers = 0;

  // The file's bytes; Save writes exactly these.
  std::vector<uint8_t> Encode() const;

 private:
  static std::unique_ptr<TLoggerGroup> NewGroup(std::string_view name, std::string_view descriptionUtf8,
                                                TGroupListeners listeners, TApplicationType creator);
  static std::unique_ptr<TLoggerGroup> Read(const std::filesystem::path& path, TGroupListeners listeners);
  void Decode(std::span<const uint8_t> bytes);

  std::filesystem::path path_;
  std::string description_;  // Windows-1252
  TApplicationType creator_ = atInvalid;
  TDateTime created_ = 0;
  std::vector<rLogger> loggers_;
  int capacity_ = 0;
  TGroupListeners listeners_;
  bool versionValid_ = false;
  uint16_t version_ = 0;
  uint64_t serial_;
};

// The open group, or none; only the GUI thread installs one.
TLoggerGroup* ActiveGroup();
// Installs `group` (or none), freeing the previous open group; raises no event.
void SetActiveGroup(std::unique_ptr<TLoggerGroup> group);
// Raises GF_Close on the open group, then installs none.
void CloseActiveGroup();

}  // namespace velmora
