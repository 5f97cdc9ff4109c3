/*
 * Loads and stores the fixed-size clock record and sets out its contents as text reports. A read
 * goes through a local buffer and reaches the caller's record only once every byte has arrived.
 * Both reports begin with the same header, are built up line by line in a ReportFile, and return
 * the result of its save.
 */
#include "link/clock_files.h"

#include <fstream>
#include <system_error>

#include "core/date_time_text.h"
#include "core/startup.h"
#include "link/recorder_files.h"
#include "link/report_file.h"

namespace velmora {

namespace {

const std::string kRule52(52, '-');
const std::string kRule42(42, '-');

// Date and time follow the formats in `fs`, so the same moment can read differently under other
// settings.
std::string Stamp(TDateTime t, const FormatSettings& fs) { return FormatDateTime("ddddd tt", t, fs); }

void Header(ReportFile& r, TDateTime now, const FormatSettings& fs) {
  r.line("\tFilename: " + r.path().string());
  r.line("\t" + applicationTitle());
  r.line("\tDate & Time: " + Stamp(now, fs));
  r.line("\t" + kRule52);
}

}  // namespace

namespace {

// Up to one record's bytes of the file; the count read.
std::size_t ReadRecordBytes(const std::filesystem::path& file, std::array<uint8_t, TClockRecord::kSize>& bytes) {
  // Binary mode keeps line-end bytes within the record from being translated on Windows. A file
  // that cannot be opened and an empty one both give 0.
  std::ifstream in(file, std::ios::binary);
  if (!in) return 0;
  in.read(reinterpret_cast<char*>(bytes.data()), bytes.size());
  return static_cast<std::size_t>(in.gcount());
}

}  // namespace

bool ReadClockFile(const std::filesystem::path& file, TClockRecord& record) {
  // A file cut short holds no record: the record kept is another connection's.
  return ReadPrevClock(file, record);
}

bool ReadPrevClock(const std::filesystem::path& file, TClockRecord& record) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return false;
  std::array<uint8_t, TClockRecord::kSize> bytes{};
  // Only a short count fails: 23 of 24 bytes are refused, while a longer file passes on its first
  // 24.
  if (ReadRecordBytes(file, bytes) != bytes.size()) return false;
  record = TClockRecord::FromBytes(bytes);
  return true;
}

bool WriteClockFile(const std::filesystem::path& file, const TClockRecord& record, bool keepExisting) {
  std::error_code ec;
  // The caller gets the same false for a file left alone as for a failed write.
  if (keepExisting && std::filesystem::exists(file, ec)) return false;
  const auto bytes = record.ToBytes();
  return WriteRegisterFile(file, bytes);
}

// `now` is the time of the report and goes into the header; the connection time comes from the
// record.
bool WriteClockReport(const std::filesystem::path& file, const TClockRecord& c, const std::string& heading,
                      TDateTime now, const FormatSettings& fs) {
  ReportFile r(file);
  Header(r, now, fs);
  r.line();
  r.line("\t" + heading + " connection time and recorder CLK data");
  r.line("\t" + kRule42);
  r.line("\tPC-connection time: " + Stamp(c.PcTime, fs));
  // The registers are printed as the record holds them, without a range check, so an implausible
  // clock reading stays visible.
  r.line("\tCLK-Year reg.    : " + std::to_string(c.Year));
  r.line("\tCLK-Month reg.   : " + std::to_string(c.Month));
  r.line("\tCLK-Day reg.     : " + std::to_string(c.Day));
  r.line("\tCLK-Hour reg.    : " + std::to_string(c.Hour));
  r.line("\tCLK-Minute reg.  : " + std::to_string(c.Minute));
  r.line("\tCLK-Second reg.  : " + std::to_string(c.Second));
  r.line("\tCLK-Contr1 reg.  : " + std::to_string(c.Contr1));
  r.line("\tCLK-Contr2 reg.  : " + std::to_string(c.Contr2));
  r.line("\tCLK-Trim reg.    : " + std::to_string(c.Trim));
  return r.save();
}

bool WriteClockDriftReport(const std::filesystem::path& file, const TClockRecord* previous, const TClockRecord& current,
                           TDateTime now, const FormatSettings& fs) {
  ReportFile r(file);
  Header(r, now, fs);
  // A null `previous` leaves this block out and the report is still written.
  if (previous) {
    r.line();
    r.line("\tLast connection time and recorder CLK data");
    r.line("\t" + kRule42);
    r.line("\tPC-connection time: " + Stamp(previous->PcTime, fs));
  }
  r.line();
  r.line("\tCurrent connection time and recorder CLK data");
  r.line("\t" + kRule42);
  r.line("\tPC-connection time: " + Stamp(current.PcTime, fs));
  return r.save();
}

}  // namespace velmora
