/*
 * Keeps a group of recorders in memory and reads and writes it as a .GRP file. A file is a header,
 * fixed-size member records and a three-byte trailer; Decode checks each part and throws
 * GroupFileError on a mismatch, and Encode writes the same order back. Texts are held in code page
 * 1252 and converted to and from UTF-8 at the public methods. Changes are made in memory first and
 * then announced to the listeners, while the file itself is written by Save. One group can be the
 * active one, owned by this file and replaced through SetActiveGroup.
 */
#include "shell/recorder_group.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <fstream>
#include <utility>

#include "core/current_logger.h"
#include "core/utc.h"
#include "platform/paths.h"
#include "platform/text_codec.h"

namespace velmora {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kDescriptionPrefix = "Description: ";
constexpr uint8_t kTrailerMarker = 0x55;
// 8 bytes created, 1 creator, 1 radio flag, 8 start time, 1 flag and two 16-bit numbers make 23. A
// new header field changes this sum, Encode and Decode together.
constexpr std::size_t kHeaderTail = 23;  // created, creator and the radio settings
constexpr int kInitialCapacity = 256;
constexpr std::size_t kMaxMembers = 65536;  // member positions are 16-bit
constexpr std::uintmax_t kMaxFileSize = 64u << 20;
// The dates a group file can hold: day 1 of year 1 up to the last day of 9999.
constexpr double kFirstDate = -693593.0;
// Exclusive, so a time of day on the last date, such as 2958465.75, still passes.
constexpr double kAfterLastDate = 2958466.0;

// Serials unique across every group of the run.
std::atomic<uint64_t> gNextGroupSerial{1};
// The one open group, shared by the group viewer, the main window and the group steps of its actions.
std::unique_ptr<TLoggerGroup> gLoggerGroup;
// The folder the groups live under, set once at start-up.
fs::path gGroupsProgramDir;

// The cut comes after the conversion, when each character is one byte, so it cannot split a
// character and max counts characters as well as bytes.
std::string ToAnsi(std::string_view utf8, std::size_t max) {
  std::string ansi = platform::Utf8ToCp1252(utf8);
  if (ansi.size() > max) ansi.resize(max);
  return ansi;
}

// Takes off one prefix at most, and only at the very start; the comparison is case-sensitive.
std::string_view WithoutPrefix(std::string_view text) {
  if (text.substr(0, kDescriptionPrefix.size()) == kDescriptionPrefix) text.remove_prefix(kDescriptionPrefix.size());
  return text;
}

// Little-endian fields of the file.
class Writer {
 public:
  explicit Writer(std::vector<uint8_t>& out) : out_(out) {}
  template <class T>
  void put(T value) {
    // The value goes out in its memory order, and sizeof(T) is the width of the field. Callers
    // therefore name T explicitly, so that a change of a member's type does not silently shift the
    // file layout.
    uint8_t bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    out_.insert(out_.end(), bytes, bytes + sizeof(T));
  }
  void bytes(std::string_view text) { out_.insert(out_.end(), text.begin(), text.end()); }

 private:
  std::vector<uint8_t>& out_;
};

// Walks the file's bytes with a bounds check before each read. Since pos_ never passes the end,
// remaining() cannot wrap below zero. It only views the bytes, so the buffer has to outlive the
// reader and the spans from take().
class Reader {
 public:
  explicit Reader(std::span<const uint8_t> in) : in_(in) {}
  template <class T>
  T get() {
    need(sizeof(T));
    T value;
    std::memcpy(&value, in_.data() + pos_, sizeof(T));
    pos_ += sizeof(T);
    return value;
  }
  std::string text(std::size_t n) {
    need(n);
    std::string s(reinterpret_cast<const char*>(in_.data() + pos_), n);
    pos_ += n;
    return s;
  }
  std::size_t remaining() const { return in_.size() - pos_; }
  std::span<const uint8_t> take(std::size_t n) {
    need(n);
    auto part = in_.subspan(pos_, n);
    pos_ += n;
    return part;
  }

 private:
  void need(std::size_t n) const {
    if (n > remaining()) throw GroupFileError();
  }
  std::span<const uint8_t> in_;
  std::size_t pos_ = 0;
};

// The short strings of a member: a length byte and a fixed field.
void PutShortString(std::array<uint8_t, kMemberRecordSize>& r, std::size_t at, const std::string& s, std::size_t max) {
  // A longer text is cut to its field, and the length byte tells the reader where a shorter one
  // ends.
  const std::size_t n = std::min(s.size(), max);
  r[at] = uint8_t(n);
  std::memcpy(&r[at + 1], s.data(), n);
}

std::string GetShortString(std::span<const uint8_t> r, std::size_t at, std::size_t max) {
  const std::size_t n = r[at];
  // A length beyond the field would pull the neighbouring fields into the text, so it marks the
  // file as damaged.
  if (n > max) throw GroupFileError();
  return std::string(reinterpret_cast<const char*>(&r[at + 1]), n);
}

template <class T>
void PutAt(std::array<uint8_t, kMemberRecordSize>& r, std::size_t at, T value) {
  std::memcpy(&r[at], &value, sizeof(T));
}

// A record can start at any byte of the file buffer, so the value is copied out instead of read
// through a possibly misaligned pointer.
template <class T>
T GetAt(std::span<const uint8_t> r, std::size_t at) {
  T value;
  std::memcpy(&value, &r[at], sizeof(T));
  return value;
}

std::array<uint8_t, kMemberRecordSize> EncodeMember(const rLogger& m) {
  std::array<uint8_t, kMemberRecordSize> r{};  // reference field and padding are zero
  // The alias has 21 bytes, from 4 to 24: its length and 20 characters. The description has 51,
  // from 25 to 75. These offsets and the ones below have to match DecodeMember.
  PutShortString(r, 4, m.FAlias, kAliasMax);
  PutShortString(r, 25, m.FDescription, kMemberDescriptionMax);
  r[76] = m.FReconvert;
  r[77] = m.FSequence;
  PutAt<uint16_t>(r, 78, m.FSerial);
  // The file has its own type numbering, so the enum value is translated on the way out; Decode
  // translates it back.
  PutAt<uint32_t>(r, 80, GroupFileTypeNumber(m.FType));
  PutAt<uint16_t>(r, 84, m.FIndex);
  PutAt<double>(r, 88, m.FStarted);
  PutAt<double>(r, 96, m.FRetrieved);
  PutAt<double>(r, 104, m.F_StartTime);
  PutAt<uint16_t>(r, 112, m.F_Mshift);
  PutAt<uint16_t>(r, 114, m.F_Sshift);
  PutAt<uint16_t>(r, 116, m.F_RFinterval);
  r[118] = m.F_BlinkON ? 1 : 0;
  PutAt<uint16_t>(r, 120, m.F_CageNr);
  PutAt<uint16_t>(r, 122, m.F_RFboxNr);
  return r;
}

// The member as stored; the type field is returned apart, as the file holds it.
rLogger DecodeMember(std::span<const uint8_t> r, uint32_t& typeField) {
  // FType and FGroup are not settled here: Decode fills them in, because the meaning of the type
  // field depends on a version that is stored after the members.
  rLogger m;
  m.FAlias = GetShortString(r, 4, kAliasMax);
  m.FDescription = GetShortString(r, 25, kMemberDescriptionMax);
  m.FReconvert = r[76];
  m.FSequence = r[77];
  m.FSerial = GetAt<uint16_t>(r, 78);
  typeField = GetAt<uint32_t>(r, 80);
  m.FIndex = GetAt<uint16_t>(r, 84);
  m.FStarted = GetAt<double>(r, 88);
  m.FRetrieved = GetAt<double>(r, 96);
  m.F_StartTime = GetAt<double>(r, 104);
  m.F_Mshift = GetAt<uint16_t>(r, 112);
  m.F_Sshift = GetAt<uint16_t>(r, 114);
  m.F_RFinterval = GetAt<uint16_t>(r, 116);
  m.F_BlinkON = r[118] != 0;
  m.F_CageNr = GetAt<uint16_t>(r, 120);
  m.F_RFboxNr = GetAt<uint16_t>(r, 122);
  return m;
}

// What the program itself writes in the header: a date and a Boolean byte. Anything else is
// no group file, and the file is left alone.
double DateField(Reader& in, double from) {
  const double value = in.get<double>();
  // Written as a negated range test so that a NaN, for which both comparisons are false, is
  // refused too.
  if (!(value >= from && value < kAfterLastDate)) throw GroupFileError();
  return value;
}

bool BooleanField(Reader& in) {
  const uint8_t value = in.get<uint8_t>();
  if (value > 1) throw GroupFileError();
  return value != 0;
}

// Checks the number before the cast, so no value outside the enum reaches the tables indexed by
// type.
std::optional<TLoggerType> OrdinalOf(uint32_t field) {
  if (field >= kLoggerTypeCount) return std::nullopt;
  return TLoggerType(field);
}

std::vector<uint8_t> ReadWholeFile(const fs::path& path) {
  std::error_code ec;
  // The size is checked before the buffer is allocated, so an oversized file costs no memory.
  const std::uintmax_t size = fs::file_size(path, ec);
  if (ec || size > kMaxFileSize) throw GroupFileError();
  std::ifstream in(path, std::ios::binary);
  if (!in) throw GroupFileError();
  std::vector<uint8_t> bytes(static_cast<std::size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
  // A short read, for instance when the file shrank after its size was taken, is refused instead
  // of leaving zeros at the end of the buffer.
  if (std::size_t(in.gcount()) != bytes.size()) throw GroupFileError();
  return bytes;
}

}  // namespace

GroupSequenceRangeError::GroupSequenceRangeError(uint32_t sequenceNumber)
    : std::range_error("Range check error: sequence " + std::to_string(sequenceNumber) + " is above " +
                       std::to_string(kMaxGroupSequence) + ", the highest sequence number a group keeps") {}

// The file's numbering leaves out 3, 8, 13 and 21, so the offset grows by one at each gap: 2 stays
// 2, 3 becomes 4, 7 becomes 9, 11 becomes 14 and 18 becomes 22.
uint32_t GroupFileTypeNumber(TLoggerType type) {
  const uint32_t t = uint32_t(type);
  if (t <= 2) return t;
  if (t <= 6) return t + 1;
  if (t <= 10) return t + 2;
  if (t <= 17) return t + 3;
  return t + 4;
}

std::optional<TLoggerType> TypeOfGroupFileNumber(uint32_t field) {
  // A field of 0x104 counts as 4, and a low byte of 0x80 or more is negative and names no type.
  const int8_t low = int8_t(field & 0xFF);  // only the low byte counts, and it is signed
  if (low < 0) return std::nullopt;
  int v = low;
  // Undoes GroupFileTypeNumber, testing the highest range first: 22 gives 18, 14 gives 11 and 4
  // gives 3. A skipped number falls on the type just below it, so 3 gives 2 and 21 gives 17.
  if (v >= 21)
    v -= 4;
  else if (v >= 13)
    v -= 3;
  else if (v >= 8)
    v -= 2;
  else if (v >= 3)
    v -= 1;
  return OrdinalOf(uint32_t(v));
}

void SetGroupsProgramDir(fs::path dir) { gGroupsProgramDir = std::move(dir); }

// Until a program folder has been set, the groups live under the platform's data root.
fs::path GroupsFolder() { return (gGroupsProgramDir.empty() ? platform::DataRoot() : gGroupsProgramDir) / "Groups"; }

bool IsValidGroupName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // The bytes are taken as unsigned, so those of accented letters, 0x80 and up, do not count as
  // control characters.
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7F || kInvalidGroupNameChars.find(char(c)) != std::string_view::npos) return false;
  return true;
}

fs::path GroupFilePath(std::string_view name) {
  if (!IsValidGroupName(name)) throw std::invalid_argument("Invalid group name: " + std::string(name));
  // The extension is appended, not replaced, so a dot in the name survives: "A.B" becomes
  // "A.B.GRP".
  return GroupsFolder() / (std::string(name) + ".GRP");
}

// ---- members ----

std::string rLogger::Alias() const { return platform::Cp1252ToUtf8(FAlias); }
std::string rLogger::Description() const { return platform::Cp1252ToUtf8(FDescription); }

// This is also the base name of the member's files, so it depends on FType; Decode uses that to
// test which type fits.
std::string rLogger::RecorderString() const {
  return std::to_string(FSequence) + TCurrentLogger::GetRecorderLetterAndSerial(FType, FSerial);
}

fs::path rLogger::MemberFile(std::string_view extension) const {
  return FGroup->GetDirectory() / (RecorderString() + std::string(extension));
}

namespace {
std::string FileState(const rLogger& m, std::string_view extension) {
  // The error code keeps an unreachable folder from throwing: the state is then "N/A", as for a
  // file that is not there.
  std::error_code ec;
  return fs::exists(m.MemberFile(extension), ec) ? "OK" : "N/A";
}
}  // namespace

std::string rLogger::MddString() const { return FileState(*this, ".MDD"); }
std::string rLogger::DabString() const { return FileState(*this, ".DAB"); }
std::string rLogger::DatString() const { return FileState(*this, ".DAT"); }

// The new text is in place before the listeners hear of it. FGroup has to be set, so this works
// only on a member that belongs to a group.
void rLogger::SetAlias(std::string_view utf8) {
  FAlias = ToAnsi(utf8, kAliasMax);
  FGroup->DoLoggerUpdate(*this, LF_Alias);
}

// The 13 characters of the prefix count towards the cut, so a long text that carries it keeps 13
// fewer than the maximum.
void rLogger::SetDescription(std::string_view utf8) {
  // Cut first, then the prefix goes: as the viewer's edits have always been stored.
  FDescription = std::string(WithoutPrefix(ToAnsi(utf8, kMemberDescriptionMax)));
  FGroup->DoLoggerUpdate(*this, LF_Description);
}

// ---- the group ----

TLoggerGroup::TLoggerGroup(fs::path path, TGroupListeners listeners)
    : path_(std::move(path)), listeners_(std::move(listeners)), serial_(gNextGroupSerial++) {}

// Builds the group without announcing it, so that Create and CreateActive can each choose the
// moment. An invalid name throws from GroupFilePath before anything exists.
std::unique_ptr<TLoggerGroup> TLoggerGroup::NewGroup(std::string_view name, std::string_view descriptionUtf8,
                                                     TGroupListeners listeners, TApplicationType creator) {
  auto group = std::make_unique<TLoggerGroup>(GroupFilePath(name), std::move(listeners));
  group->creator_ = creator;
  group->created_ = Now();
  group->description_ = platform::Utf8ToCp1252(descriptionUtf8);
  group->capacity_ = kInitialCapacity;
  group->loggers_.reserve(kInitialCapacity);
  return group;
}

// The listeners are told while the group is not the active one; the caller owns the result.
std::unique_ptr<TLoggerGroup> TLoggerGroup::Create(std::string_view name, std::string_view descriptionUtf8,
                                                   TGroupListeners listeners, TApplicationType creator) {
  auto group = NewGroup(name, descriptionUtf8, std::move(listeners), creator);
  group->DoGroupUpdate(GF_Create);
  return group;
}

TLoggerGroup& TLoggerGroup::CreateActive(std::string_view name, std::string_view descriptionUtf8,
                                         TGroupListeners listeners, TApplicationType creator) {
  auto group = NewGroup(name, descriptionUtf8, std::move(listeners), creator);
  TLoggerGroup& active = *group;
  // The group becomes active before GF_Create goes out, so a listener that asks ActiveGroup() gets
  // this group. The reference is taken before the move, which empties the pointer but leaves the
  // object where it is.
  SetActiveGroup(std::move(group));
  active.DoGroupUpdate(GF_Create);
  return active;
}

std::unique_ptr<TLoggerGroup> TLoggerGroup::Read(const fs::path& path, TGroupListeners listeners) {
  auto group = std::make_unique<TLoggerGroup>(path, std::move(listeners));
  std::error_code ec;
  if (!fs::exists(path, ec)) return group;  // nothing is created for a group that is not there
  group->Decode(ReadWholeFile(path));
  // A file without a trailer is rewritten at once, after Decode has settled the types, so the
  // choice between the two numberings is not needed again. If it cannot be written, opening fails.
  if (group->version_ == 0) {
    try {
      group->Save();  // the current format, with its trailer
    } catch (const std::exception&) {
      throw GroupFileError();
    }
  }
  return group;
}

std::unique_ptr<TLoggerGroup> TLoggerGroup::LoadFromFile(const fs::path& path, TGroupListeners listeners) {
  auto group = Read(path, std::move(listeners));
  group->DoGroupUpdate(GF_Open);
  return group;
}

TLoggerGroup& TLoggerGroup::OpenFromFile(const fs::path& path, TGroupListeners listeners) {
  auto group = Read(path, std::move(listeners));
  TLoggerGroup& active = *group;
  // As in CreateActive, the group is made active first and announced second. A file that cannot be
  // read throws from Read, and the previous active group stays.
  SetActiveGroup(std::move(group));
  active.DoGroupUpdate(GF_Open);
  return active;
}

void TLoggerGroup::Decode(std::span<const uint8_t> bytes) {
  Reader in(bytes);
  const int32_t n = in.get<int32_t>();
  if (n < 0) throw GroupFileError();
  if (n > 0) {
    // The first test guards the second: with n above the remaining bytes the unsigned subtraction
    // would wrap to a huge number and pass.
    if (std::size_t(n) > in.remaining() || in.remaining() - std::size_t(n) < kHeaderTail) throw GroupFileError();
    description_ = in.text(std::size_t(n));
  }
  created_ = DateField(in, 0);  // 0 for a group saved before it was ever created
  const uint8_t creator = in.get<uint8_t>();
  if (creator >= kApplicationTypeCount) throw GroupFileError();
  creator_ = TApplicationType(creator);
  FG_RFgroupON = BooleanField(in);
  FG_StartTime = DateField(in, kFirstDate);
  FG_MscrON = BooleanField(in);
  FG_RFinterval = in.get<uint16_t>();
  FG_E_Loggers = in.get<uint16_t>();

  // What follows the header is whole member records plus either nothing, in the old format, or the
  // 3 trailer bytes. Any other remainder means a damaged file.
  const std::size_t count = in.remaining() / kMemberRecordSize;
  const std::size_t tail = in.remaining() % kMemberRecordSize;
  if (count > kMaxMembers || (tail != 0 && tail != 3)) throw GroupFileError();
  capacity_ = count <= std::size_t(kInitialCapacity) ? kInitialCapacity : int(count);
  loggers_.reserve(std::size_t(capacity_));
  // The raw type fields wait here until the trailer has been read, because the version decides how
  // to interpret them.
  std::vector<uint32_t> typeFields;
  for (std::size_t i = 0; i < count; ++i) {
    uint32_t field = 0;
    rLogger m = DecodeMember(in.take(kMemberRecordSize), field);
    m.FGroup = this;
    // The stored index is overridden, so positions run from 0 without gaps whatever the file says.
    m.FIndex = uint16_t(i);  // the viewer finds a member by its position
    loggers_.push_back(std::move(m));
    typeFields.push_back(field);
  }
  if (tail == 3) {
    if (in.get<uint8_t>() != kTrailerMarker) throw GroupFileError();
    version_ = in.get<uint16_t>();
    versionValid_ = true;
  }

  // This second pass needs the complete list and the version. It also needs FGroup, set above,
  // since looking for a member's .MDD goes through the group's folder.
  for (std::size_t i = 0; i < count; ++i) {
    rLogger& m = loggers_[i];
    std::optional<TLoggerType> type;
    if (version_ == 1) {
      type = TypeOfGroupFileNumber(typeFields[i]);
    } else if (version_ == 0) {
      // Old files may hold either numbering: the member's .MDD in the group folder decides.
      const std::optional<TLoggerType> stored = OrdinalOf(typeFields[i]);
      const std::optional<TLoggerType> mapped = TypeOfGroupFileNumber(typeFields[i]);
      if (stored) {
        // MddString builds the file name from FType, so the candidate type is set before the test.
        // For a field of 4, type 4 is tried first and type 3, its mapped meaning, only if that
        // file is missing; if neither exists, 4 stays.
        m.FType = *stored;
        if (m.MddString() == "OK") type = stored;
      }
      if (!type && mapped) {
        // The second candidate is tried on a copy, so a failed test leaves the member as it was.
        rLogger probe = m;
        probe.FType = *mapped;
        if (probe.MddString() == "OK") type = mapped;
      }
      // A number that names no model can only be in the file's numbering.
      if (!type) type = stored ? stored : mapped;
    } else {
      type = OrdinalOf(typeFields[i]);
    }
    // One member of unknown type refuses the whole file, so no group opens with members missing.
    if (!type) throw GroupFileError();
    m.FType = *type;
  }
}

std::vector<uint8_t> TLoggerGroup::Encode() const {
  std::vector<uint8_t> out;
  // The exact size of the file: 4 for the description's length, the text, the header's rest, the
  // members and 3 for the trailer.
  out.reserve(4 + description_.size() + kHeaderTail + loggers_.size() * kMemberRecordSize + 3);
  Writer w(out);
  w.put<int32_t>(int32_t(description_.size()));
  w.bytes(description_);
  w.put<double>(created_);
  w.put<uint8_t>(creator_);
  w.put<uint8_t>(FG_RFgroupON ? 1 : 0);
  w.put<double>(FG_StartTime);
  w.put<uint8_t>(FG_MscrON ? 1 : 0);
  w.put<uint16_t>(FG_RFinterval);
  w.put<uint16_t>(FG_E_Loggers);
  for (const rLogger& m : loggers_) {
    const auto r = EncodeMember(m);
    out.insert(out.end(), r.begin(), r.end());
  }
  w.put<uint8_t>(kTrailerMarker);
  // The version tells Decode which numbering the type fields use, so it has to stay in step with
  // what EncodeMember writes.
  w.put<uint16_t>(kGroupFileVersion);
  return out;
}

void TLoggerGroup::Save() const {
  const fs::path folder = path_.parent_path();
  // Only the last folder level is created; its parent has to exist already.
  if (!folder.empty() && !fs::exists(folder)) fs::create_directory(folder);
  const std::vector<uint8_t> bytes = Encode();
  // Written beside and renamed over the old file, so a full disk never leaves half a group.
  fs::path temporary = path_;
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out)
      throw fs::filesystem_error("Cannot create the group file", temporary,
                                 std::make_error_code(std::errc::permission_denied));
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Closing flushes the buffer, so a write error that shows up only then is still caught by the
    // test below, before the old file is replaced.
    out.close();
    if (!out) {
      std::error_code ignored;
      fs::remove(temporary, ignored);
      throw fs::filesystem_error("Cannot write the group file", temporary,
                                 std::make_error_code(std::errc::no_space_on_device));
    }
  }
  // The rename replaces an existing group file, and it comes after the stream is closed, since
  // Windows does not generally rename a file that is open.
  fs::rename(temporary, path_);
}

pLogger TLoggerGroup::AddLogger(std::string_view aliasUtf8, std::string_view descriptionUtf8, uint8_t reconvert,
                                uint8_t sequence, uint16_t serial, TLoggerType type) {
  if (loggers_.size() >= kMaxMembers) throw std::length_error("A group holds at most 65536 members");
  // Growth doubles the capacity: 256 becomes 512, and a group loaded with 300 members goes to 600.
  // Growing moves the members, so pointers from earlier AddLogger or Contains calls are invalid
  // afterwards.
  if (int(loggers_.size()) >= capacity_) {
    capacity_ = 2 * std::max(capacity_, kInitialCapacity);
    loggers_.reserve(std::size_t(capacity_));
  }
  rLogger m;
  m.FGroup = this;
  m.FAlias = ToAnsi(aliasUtf8, kAliasMax);
  m.FDescription = ToAnsi(descriptionUtf8, kMemberDescriptionMax);
  m.FReconvert = reconvert;
  m.FSequence = sequence;
  m.FSerial = serial;
  m.FType = type;
  // Taken before the push, so the index equals the member's position; the limit above keeps the
  // highest one at 65535, which still fits in 16 bits.
  m.FIndex = uint16_t(loggers_.size());
  loggers_.push_back(std::move(m));
  rLogger& added = loggers_.back();
  // The listeners hear of the member once it is in the list, so they see the group complete.
  DoLoggerUpdate(added, LF_Added);
  return &added;
}

// Sequence, serial and type must all match; the first match in list order is returned, or null if
// there is none. The pointer leads into the list itself, so it holds only until the list grows.
pLogger TLoggerGroup::Contains(uint8_t sequence, uint16_t serial, TLoggerType type) {
  for (rLogger& m : loggers_)
    if (m.FSequence == sequence && m.FSerial == serial && m.FType == type) return &m;
  return nullptr;
}

std::string TLoggerGroup::GetName() const { return path_.stem().string(); }

// The members' files lie in a folder named like the group file without its extension:
// "Groups/A.GRP" gives "Groups/A".
fs::path TLoggerGroup::GetDirectory() const {
  fs::path dir = path_;
  return dir.replace_extension();
}

std::string TLoggerGroup::Description() const { return platform::Cp1252ToUtf8(description_); }

void TLoggerGroup::SetDescription(std::string_view utf8) {
  // Unlike a member's description, this one is not cut, because the header stores its length in 32
  // bits. The prefix goes first, while the text is still UTF-8.
  description_ = platform::Utf8ToCp1252(WithoutPrefix(utf8));
  DoGroupUpdate(GF_Description);
}

void TLoggerGroup::DoLoggerUpdate(rLogger& logger, eLoggerField field) {
  // The loop runs over a copy, so a listener that changes the group's listener list during the
  // call does not disturb the iteration.
  const TGroupListeners copy = listeners_;
  for (const auto& listener : copy) listener->OnLoggerChanged(logger, field);
}

void TLoggerGroup::DoGroupUpdate(eGroupField field) {
  const TGroupListeners copy = listeners_;
  for (const auto& listener : copy) listener->OnGroupChanged(*this, field);
}

TLoggerGroup* ActiveGroup() { return gLoggerGroup.get(); }

void SetActiveGroup(std::unique_ptr<TLoggerGroup> group) {
  // The exchange installs the new group first; the previous one is destroyed on return, when
  // ActiveGroup() no longer leads to it. No GF_Close is sent here, as only CloseActiveGroup does
  // that.
  std::unique_ptr<TLoggerGroup> previous = std::exchange(gLoggerGroup, std::move(group));
}

void CloseActiveGroup() {
  if (!gLoggerGroup) return;
  // The listeners hear of the close while the group is still active and intact; it is destroyed
  // only after that. Without an open group the call does nothing.
  gLoggerGroup->DoGroupUpdate(GF_Close);
  SetActiveGroup(nullptr);
}

}  // namespace velmora
