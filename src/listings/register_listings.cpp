/*
 * Turns register and RAM dumps into text listings and compares two register files. The writers
 * share one path: read the dump through the source, ask the source for the recorder's context,
 * build the names from that context, then print number, value and name line by line and save. The
 * context must be fetched after the read, because reading settles the layout. If an input cannot
 * be read, the writer returns before it sets up a report.
 */
#include "listings/register_listings.h"

#include <algorithm>
#include <cstdio>

#include "core/per_model_tables.h"
#include "core/recorder_session.h"
#include "link/report_file.h"
#include "listings/compared_ranges.h"
#include "listings/register_name_sets.h"

namespace velmora {

namespace fs = std::filesystem;

namespace {

constexpr const char* kRule = "   ---------------------------";
constexpr const char* kSeparator = "   - - - - - - - - - - - - - -";

// Works on a copy, so one base name can lead to several files: "run.MED" with ".MET" gives
// "run.MET".
fs::path WithExt(const fs::path& file, const char* ext) { return fs::path(file).replace_extension(ext); }

void Header(ReportFile& out) {
  out.line();
  out.line();
  out.line("   Filename: " + out.path().string());
  out.line();
  out.line();
  out.line();
  out.line("   Reg.   Value  Function");
  out.line(kRule);
}

// Register lines first..last of those the image and the names hold, with a
// separator line after each register of `separators`.
void RegisterLines(ReportFile& out, const NameTable& names, std::span<const uint8_t> values, std::size_t first,
                   std::size_t last, std::initializer_list<std::size_t> separators = {}) {
  // Element 0 is a placeholder because registers count from 1, so 257 elements mean 256 registers.
  // The empty case is split off since size() - 1 would wrap around.
  const std::size_t available = values.empty() ? 0 : values.size() - 1;
  for (std::size_t reg = first; reg <= last && reg <= available; ++reg) {
    out.line(RegisterLine(reg, values[reg], names[reg]));
    if (std::find(separators.begin(), separators.end(), reg) != separators.end()) out.line(kSeparator);
  }
}

// Registers 1..n of the image: n is the smaller of the file's length and the
// parameter-memory size, so a short file is listed as short.
std::vector<uint8_t> ListedRegisters(const RegisterImage& image, std::size_t registerCount) {
  const std::size_t n = std::min(image.highest(), registerCount);
  std::vector<uint8_t> values(n + 1);
  for (std::size_t reg = 1; reg <= n; ++reg) values[reg] = image[reg];
  return values;
}

// The two-bank RAM of the older microcontroller recorders is listed in its banks.
bool FlatRam(const NameContext& c) {
  // Must agree with the choice made in BuildRamNames: a model with a flat name map for which this
  // returns false would be listed with bank headings in the middle of its map.
  return register_name_sets::kHeartRam[c.type] || register_name_sets::kTelemetryRam[c.type] || c.type3Fw30Mode1 ||
         register_name_sets::kFlatRam[c.type];
}

}  // namespace

std::string RegisterLine(std::size_t reg, unsigned value, const std::string& name) {
  // The widths are minimums that keep the columns aligned up to three digits; register 1000 pushes
  // the rest of its line one place right.
  char head[32];
  std::snprintf(head, sizeof head, "   %3zu    %3u    ", reg, value);
  return head + name;
}

std::string DifferenceLine(std::size_t reg, unsigned medValue, unsigned mddValue, const std::string& name) {
  char head[40];
  std::snprintf(head, sizeof head, "   %3zu    %3u    %3u    ", reg, medValue, mddValue);
  return head + name;
}

bool RegisterListingWriter::WriteParameterListing(const fs::path& fileName, const char* inputExt,
                                                  const char* listingExt) {
  // The file first: reading it settles the register layout the names follow.
  RegisterImage image;
  if (!source_.ReadRegisters(WithExt(fileName, inputExt), image)) return false;
  const NameContext c = source_.Recorder();
  const NameTable names = BuildRegisterNames(c);
  ReportFile out(WithExt(fileName, listingExt));
  Header(out);
  RegisterLines(out, names, ListedRegisters(image, c.registers), 1, c.registers);
  out.line(kRule);
  return out.save();
}

bool RegisterListingWriter::WriteMedListing(const fs::path& fileName) {
  return WriteParameterListing(fileName, ".MED", ".MET");
}

bool RegisterListingWriter::WriteMddListing(const fs::path& fileName) {
  return WriteParameterListing(fileName, ".MDD", ".MDR");
}

// Adds a sequence number and a time to the usual heading. At the start the number is printed even
// when it is 0; otherwise 0 counts as unknown and its line is left out.
bool RegisterListingWriter::WriteRddListing(const fs::path& fileName, unsigned sequenceNumber, bool atStart) {
  RegisterImage image;
  if (!source_.ReadRegisters(WithExt(fileName, ".RDD"), image)) return false;
  const NameContext c = source_.Recorder();
  const NameTable names = BuildRegisterNames(c);
  ReportFile out(WithExt(fileName, ".RDR"));
  out.line();
  out.line();
  out.line("   Filename: " + out.path().string());
  if (atStart) {
    out.line("   Sequence number: " + std::to_string(sequenceNumber));
    out.line("   SNMS Time: " + source_.NowText());
  } else {
    if (sequenceNumber > 0) out.line("   Last known sequence number: " + std::to_string(sequenceNumber));
    out.line("   Creation Time: " + source_.NowText());
  }
  out.line();
  out.line();
  out.line("   Reg.   Value  Function");
  out.line(kRule);
  RegisterLines(out, names, ListedRegisters(image, c.registers), 1, c.registers);
  out.line(kRule);
  return out.save();
}

bool RegisterListingWriter::WriteMrdListing(const fs::path& fileName) {
  std::vector<uint8_t> ram;
  if (!source_.ReadRam(WithExt(fileName, ".MRD"), ram)) return false;
  const NameContext c = source_.Recorder();
  const NameTable names = BuildRamNames(c);
  // Only the bytes the dump holds, up to the model's RAM size.
  const std::size_t n = c.ramBytes;
  // The + 1 accounts for the unused element 0. A dump shorter than the RAM size is not extended,
  // so its listing ends early.
  if (ram.size() > n + 1) ram.resize(n + 1);
  ReportFile out(WithExt(fileName, ".MRT"));
  Header(out);
  if (FlatRam(c)) {
    RegisterLines(out, names, ram, 1, n);
  } else {
    // A bank heading appears only if the dump reaches that bank. With 200 bytes held, BANK 1 is
    // printed with registers 128 to 200, and BANK 2 is left out.
    const std::size_t held = ram.empty() ? 0 : ram.size() - 1;
    // The separators follow the name map: 31 is the last register before FLAGX, 158 below comes
    // just before S_ITC, and 269 just before the measurement registers.
    RegisterLines(out, names, ram, 1, 127, {31, 67});
    if (held >= 128) out.line("   - - - - - BANK 1 - - - - - - - - -");
    RegisterLines(out, names, ram, 128, 238, {158});
    if (held >= 239) out.line("   - - - - - BANK 2 - - - - - - - - -");
    RegisterLines(out, names, ram, 239, n, {269});
  }
  out.line(kRule);
  return out.save();
}

// Returns the number of differing registers and leaves the same number in the session. A result of
// 0 can also mean that one of the files could not be read, so a caller cannot take it alone as
// proof of equality.
uint16_t RegisterListingWriter::WriteMedMddComparison(const fs::path& fileName, RecorderSession& session) {
  // Cleared before the reads, so an early return does not leave the count of a previous
  // comparison.
  session.gCompareErrors = 0;
  RegisterImage mdd, med;
  if (!source_.ReadRegisters(WithExt(fileName, ".MDD"), mdd)) return 0;
  if (!source_.ReadRegisters(WithExt(fileName, ".MED"), med)) return 0;
  const NameContext c = source_.Recorder();
  // Only registers that both files hold are compared.
  const std::size_t common = std::min({mdd.highest(), med.highest(), std::size_t(c.registers)});
  std::vector<std::size_t> differing;
  for (std::size_t reg : ComparedRegisters(c))
    if (reg <= common && med[reg] != mdd[reg]) differing.push_back(reg);
  // Capped before the cast, since 65536 differences would otherwise wrap to 0 and look like a
  // match.
  session.gCompareErrors = uint16_t(std::min<std::size_t>(differing.size(), UINT16_MAX));
  // Equal files produce no .DMD report.
  if (differing.empty()) return 0;

  const NameTable names = BuildRegisterNames(c);
  ReportFile out(WithExt(fileName, ".DMD"));
  out.line();
  out.line();
  out.line("   Filename: " + out.path().string());
  out.line();
  out.line();
  out.line();
  out.line("   Reg.   MED    MDD    Function");
  out.line("   ----------------------------------");
  for (std::size_t reg : differing) out.line(DifferenceLine(reg, med[reg], mdd[reg], names[reg]));
  out.line(kRule);
  out.line("   Number of Errors: " + std::to_string(session.gCompareErrors));
  out.save();
  return session.gCompareErrors;
}

}  // namespace velmora
