/*
 * Turns a downloaded message list into the tag's files in three passes, each feeding the next.
 * ReadInput filters the lines into fPackagesAT1; those that CheckFrames marks as passed go, sorted
 * and without date, S1 and S2, into fPackagesAT2; BuildAt3 adds type and device time, drops
 * repeats and fills fPackagesAT3, the source of the byte files. The result of one pass is written
 * before the next begins, so a later error leaves the earlier files. The passes share the lists
 * and the statistics, which are not cleared here, so one object serves one import.
 */
#include "devices/argos_import.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "core/date_time.h"

namespace velmora {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kFirstByteField = 32;  // S1; S31 is field 62
constexpr std::size_t kMessageBytes = 31;
// Column positions in a split line, counted from 0; a different column order in the download has
// to be matched here and in kFirstByteField.
constexpr std::size_t kClsField = 0, kDateField = 4, kSatelliteField = 5, kAlarmField = 6;

constexpr std::string_view kAt1Header =
    "Msg date\t\t\t    S1  S2  S3  S4  S5  S6  S7  S8  S9  S10 S11 S12 S13 S14 S15 S16 S17 S18 S19 S20 S21 S22 "
    "S23 S24 S25 S26 S27 S28 S29 S30 S31";
constexpr std::string_view kAt2Header =
    "ID  Date time  \t\t\t\tS3  S4  S5  S6  S7  S8  S9  S10 S11 S12 S13 S14 S15 S16 S17 S18 S19 S20 S21 S22 "
    "S23 S24 S25 S26 S27 S28 S29 S30 S31";

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return s;
}

// A text file of CR LF lines; a failed open or write throws with the file's name.
class LineFile {
 public:
  LineFile(const fs::path& name, bool append) : name_(name) {
    out_.open(name, std::ios::binary | (append ? std::ios::app : std::ios::trunc));
    if (!out_) throw std::runtime_error("Cannot create " + name.string());
  }
  void Line(std::string_view text) {
    out_ << text << "\r\n";
    if (!out_) throw std::runtime_error("Cannot write " + name_.string());
  }
  // Called explicitly because the stream's destructor would swallow an error of the last buffered
  // write; here it throws.
  void Close() {
    out_.close();
    if (!out_) throw std::runtime_error("Cannot write " + name_.string());
  }

 private:
  fs::path name_;
  std::ofstream out_;
};

const std::string& Field(const std::vector<std::string>& fields, std::size_t index, int lineNumber) {
  if (index >= fields.size())
    throw std::runtime_error("Argos data line " + std::to_string(lineNumber) + " has too few fields");
  return fields[index];
}

int HexByte(const std::string& text) {
  std::size_t used = 0;
  int value = -1;
  try {
    // std::stoi stops at the first character it cannot use, so `used` must reach the end: "1G"
    // parses as 1 with `used` 1 and is refused below. Texts it throws on get `used` 0 and end at
    // the same message.
    value = std::stoi(text, &used, 16);
  } catch (const std::exception&) {
    used = 0;
  }
  if (text.empty() || used != text.size() || value < 0 || value > 255)
    throw std::runtime_error("'" + text + "' is not a valid message byte");
  return value;
}

// S3 is the lowest byte. With 0B 00 00 00 the word is 11: its low three bits give type 3, and 11
// >> 3 gives 1 second, so the device time is 2014-01-01 00:00:01.
std::uint32_t MessageWord(std::span<const std::string> s3ToS6) {
  std::uint32_t w = 0;
  for (std::size_t i = 0; i < 4; ++i) w |= std::uint32_t(HexByte(s3ToS6[i])) << (8 * i);
  return w;
}

std::string Number(std::int32_t v) { return std::to_string(v); }

}  // namespace

fs::path ArgosTagFolder(const fs::path& programDir, std::string_view tagId) {
  const std::string id = Upper(std::string(tagId));
  const bool unsafe = id.empty() || id == "." || id == ".." || std::any_of(id.begin(), id.end(), [](char c) {
                        return c == '/' || c == '\\' || unsigned(c) < 32;
                      });
  if (unsafe) throw std::runtime_error("\"" + std::string(tagId) + "\" is not a valid tag ID");
  return programDir / "Pt Hessal" / id;
}

std::string ArgosDeviceTimeText(std::uint32_t word, std::string_view between) {
  // The 29 bits left hold up to 536870911 seconds, so device times end on 5 January 2031.
  const std::uint32_t seconds = word >> 3;
  const DateParts d = DecodeDate(TDateTime(double(EncodeDateDays(2014, 1, 1) + seconds / 86400)));
  const std::uint32_t s = seconds % 86400;
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d%.*s%02u:%02u:%02u", d.year, d.day, d.month, int(between.size()),
                between.data(), s / 3600, s / 60 % 60, s % 60);
  return text;
}

void TParseArgosData::ReadInput(const fs::path& filePath, std::string_view CLSID,
                                std::span<const std::string> aSatList) {
  std::ifstream in(filePath, std::ios::binary);
  if (!in) throw std::runtime_error("Cannot open " + filePath.string());
  TPackageStatistics& st = fPackageStatistics;
  std::string line;
  std::getline(in, line);  // the header
  std::vector<std::string> fields;
  for (int lineNumber = 2; std::getline(in, line); ++lineNumber) {
    // The file is open in binary mode, so the CR of a CR LF ending would otherwise stay on the
    // last field.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    ++st.fPackages;
    fSplitString.Split(';', line, fields);
    bool invalid = true;
    // The tests form a chain: a foreign CLSID is counted before the satellite is looked at, so a
    // line adds to only one of these two counters. Alarm and empty columns can both count for the
    // same line, while fInvalidPackages rises by one.
    if (Field(fields, kClsField, lineNumber) != CLSID) {
      ++st.fWrongCLSID;
    } else if (std::find(aSatList.begin(), aSatList.end(), Field(fields, kSatelliteField, lineNumber)) ==
               aSatList.end()) {
      ++st.fWrongSatelite;
    } else {
      const bool alarm = Field(fields, kAlarmField, lineNumber) != "N";
      // Called only for its exception: once field 62 is known to exist, the iterator ranges below
      // stay inside `fields`. Lines refused above are not measured this far.
      Field(fields, kFirstByteField + kMessageBytes - 1, lineNumber);
      const bool empty = std::any_of(fields.begin() + kFirstByteField, fields.begin() + kFirstByteField + kMessageBytes,
                                     [](const std::string& f) { return f.empty(); });
      st.fAlarm += alarm;
      st.fEmptyColumns += empty;
      invalid = alarm || empty;
    }
    if (invalid) {
      ++st.fInvalidPackages;
    } else {
      Entry entry{fields[kDateField] + "\t"};
      entry.insert(entry.end(), fields.begin() + kFirstByteField, fields.begin() + kFirstByteField + kMessageBytes);
      fPackagesAT1.push_back(std::move(entry));
    }
    st.fValidPackages = st.fPackages - st.fInvalidPackages;
  }
  if (!fPackagesAT1.empty()) {
    // First and last in file order, as the sort by date comes later; the texts keep the tab added
    // above.
    st.fFirstPackTime = fPackagesAT1.front()[0];
    st.fLastPackTime = fPackagesAT1.back()[0];
  }
}

void TParseArgosData::CheckFrames(std::string_view hexID, std::vector<bool>& passed) {
  passed.clear();
  for (const Entry& entry : fPackagesAT1) {
    passed.push_back(fFCSCheck.CheckFCS(entry, hexID));
    if (!passed.back()) ++fPackageStatistics.fFailedFCS;
  }
}

void TParseArgosData::BuildAt3() {
  std::vector<Entry> decoded;
  for (const Entry& at2 : fPackagesAT2) {
    const std::uint32_t w = MessageWord(std::span(at2).first(4));
    for (const std::string& byte : at2) HexByte(byte);  // every byte must decode
    Entry entry{std::to_string(w & 7), ArgosDeviceTimeText(w)};
    entry.insert(entry.end(), at2.begin(), at2.end());
    decoded.push_back(std::move(entry));
  }
  // Of each run of neighbours with equal type and time the last one stays.
  for (std::size_t i = 0; i < decoded.size(); ++i) {
    // Only direct neighbours are compared: A A B A becomes A B A with one drop counted. Entry i
    // may be moved out below because later rounds never look back at it.
    const bool duplicate =
        i + 1 < decoded.size() && decoded[i][0] == decoded[i + 1][0] && decoded[i][1] == decoded[i + 1][1];
    if (duplicate)
      ++fPackageStatistics.fDroppedDuplicate;
    else
      fPackagesAT3.push_back(std::move(decoded[i]));
  }
}

void TParseArgosData::WriteBytes(const fs::path& name, int typeA, int typeB) const {
  LineFile out(name, false);
  for (const Entry& entry : fPackagesAT3) {
    const int type = std::stoi(entry[0]);
    if (type != typeA && type != typeB) continue;
    // Type and time come first in an entry, so index 2 is S3; a message gives 29 lines, one
    // decimal number for each byte.
    for (std::size_t i = 2; i < entry.size(); ++i) out.Line(std::to_string(HexByte(entry[i])));
  }
  out.Close();
}

// A statistics section of the .LOG: the counts of reading, and after the frame check its failures.
void TParseArgosData::WriteReadingStatistics(const fs::path& name, bool append, const std::string& title,
                                             bool withFrameCheck) const {
  const TPackageStatistics& st = fPackageStatistics;
  LineFile log(name, append);
  log.Line(title);
  log.Line("");
  log.Line("Total packages       : " + Number(st.fPackages));
  log.Line("Valid packages       : " + Number(st.fValidPackages));
  if (withFrameCheck) log.Line("Failed FCS           : " + Number(st.fFailedFCS));
  log.Line("Invalid packages     : " + Number(st.fInvalidPackages));
  log.Line("Wrong CLSID          : " + Number(st.fWrongCLSID));
  log.Line("Empty sensor columns : " + Number(st.fEmptyColumns));
  log.Line("Alarm                : " + Number(st.fAlarm));
  log.Line("Wrong satelite       : " + Number(st.fWrongSatelite));
  log.Line("Time of first package: " + st.fFirstPackTime);
  log.Line("Time of last package : " + st.fLastPackTime);
  log.Line("");
  log.Close();
}

bool TParseArgosData::ProcessArgosFile(const fs::path& filePath, std::string_view CLSID, std::string_view hexID,
                                       std::string TagID, std::span<const std::string> aSatList,
                                       const fs::path& programDir) {
  TagID = Upper(std::move(TagID));
  const fs::path dir = ArgosTagFolder(programDir, TagID);
  fs::create_directories(dir);
  fPtHessalDir = dir;
  const fs::path copy = dir / filePath.filename();
  // An earlier copy of the same name is kept as it is; the import itself reads the original
  // `filePath`.
  if (!fs::exists(copy)) fs::copy_file(filePath, copy);
  const fs::path base = dir / (TagID + "_" + std::string(CLSID));
  // Suffixes are appended as text, since _LID and _STD are not extensions and replacing an
  // extension would cut a CLSID that holds a dot.
  auto named = [&](std::string_view suffix) { return fs::path(base.string() + std::string(suffix)); };
  TPackageStatistics& st = fPackageStatistics;

  ReadInput(filePath, CLSID, aSatList);
  {
    LineFile at1(named(".AT1"), false);
    at1.Line(kAt1Header);
    for (const Entry& entry : fPackagesAT1) {
      std::string text;
      for (const std::string& s : entry) text += s + "\t";
      at1.Line(text);
    }
    at1.Close();
  }
  WriteReadingStatistics(named(".LOG"), false, "Argos-" + TagID + " package statistics:", false);
  if (fPackagesAT1.empty()) return false;  // nothing to check, sort or decode

  // From here the total covers only the messages accepted by ReadInput. With 100 read, 10 invalid
  // and 5 failing the CRC, the second section shows total 90, valid 85, failed 5 and invalid 15.
  st.fPackages -= st.fInvalidPackages;
  std::vector<bool> passed;
  CheckFrames(hexID, passed);
  st.fValidPackages -= st.fFailedFCS;
  st.fInvalidPackages += st.fFailedFCS;

  // Indices are sorted instead of entries, so passed[i] still belongs to fPackagesAT1[i]. Dates
  // compare as text, which follows time only when they are written year first with fixed width;
  // equal dates keep their file order.
  std::vector<std::size_t> order(fPackagesAT1.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return fPackagesAT1[a][0] < fPackagesAT1[b][0]; });
  for (const std::size_t i : order)
    if (passed[i]) fPackagesAT2.emplace_back(fPackagesAT1[i].begin() + 3, fPackagesAT1[i].end());
  {
    LineFile at2(named(".AT2"), false);
    at2.Line(kAt2Header);
    for (const Entry& entry : fPackagesAT2) {
      const std::uint32_t w = MessageWord(std::span(entry).first(4));
      std::string text = "M" + std::to_string(w & 7) + "\t" + ArgosDeviceTimeText(w, "  ") + "\t";
      for (const std::string& s : entry) text += s + "\t";
      at2.Line(text);
    }
    at2.Close();
  }
  WriteReadingStatistics(named(".LOG"), true, "Argos-" + TagID + " package statisticsAT2:", true);

  BuildAt3();
  std::int32_t* counters[] = {&st.fPackageType.M1, &st.fPackageType.M2, &st.fPackageType.M3, &st.fPackageType.M4,
                              &st.fPackageType.M5};
  for (const Entry& entry : fPackagesAT3) {
    // The type is three bits wide, so 0, 6 and 7 can occur too; they appear in .AT3 and its total
    // but in no M counter.
    const int type = std::stoi(entry[0]);
    if (type >= 1 && type <= 5) ++*counters[type - 1];
  }
  {
    LineFile at3(named(".AT3"), false);
    at3.Line(kAt2Header);
    for (const Entry& entry : fPackagesAT3) {
      std::string text = "M" + entry[0] + "\t" + entry[1] + "\t";
      for (std::size_t i = 2; i < entry.size(); ++i) text += entry[i] + "\t";
      at3.Line(text);
    }
    at3.Close();
  }
  {
    LineFile log(named(".LOG"), true);
    log.Line("Argos-" + TagID + " package statisticsAT3");
    log.Line("");
    log.Line("Total dropped duplicates : " + Number(st.fDroppedDuplicate));
    log.Line("Total packages           : " + Number(std::int32_t(fPackagesAT3.size())));
    log.Line("Total M1                 : " + Number(st.fPackageType.M1));
    log.Line("Total M2                 : " + Number(st.fPackageType.M2));
    log.Line("Total M3                 : " + Number(st.fPackageType.M3));
    log.Line("Total M4                 : " + Number(st.fPackageType.M4));
    log.Line("Total M5                 : " + Number(st.fPackageType.M5));
    log.Line("");
    log.Close();
  }
  // Set only on this path: after a false return the two names keep their earlier values. M5
  // messages go into neither file.
  fLightFileName = named("_LID");
  WriteBytes(fLightFileName, 1, 2);
  fStatisticFileName = named("_STD");
  WriteBytes(fStatisticFileName, 3, 4);
  return true;
}

}  // namespace velmora
