/*
 * Stores a chart's look as tab-separated lines, one for the chart and one for each axis and
 * series, and reads it back into a ChartLook. The writer escapes texts and puts fields in a fixed
 * order; the reader takes them one by one in that same order, so a change to one side needs the
 * same change to the other. File names carry chart type and series count, by which fitting
 * templates are found. A separate two-line file keeps a description in Windows-1252.
 * SetTemplateProgramFolder must run before TemplateFolder, which otherwise gives a relative path.
 */
#include "data/chart_template.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include "data/data_errors.h"
#include "platform/text_codec.h"

namespace velmora {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kHeader = "Velmora chart template";
constexpr int kVersion = 1;

// A function-local static is built on first use, so it is ready even for a call made during static
// initialisation.
fs::path& ProgramFolder() {
  static fs::path folder;
  return folder;
}

// Texts are kept on one field: tab, line feed, carriage return and backslash escaped.
std::string Escape(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\\': out += "\\\\"; break;
      default: out += c;
    }
  }
  return out;
}

std::string Unescape(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // A lone backslash at the very end has nothing to escape and is kept as it is.
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    const char c = text[++i];
    // Any other escaped character stands for itself, which also covers the doubled backslash.
    out += c == 't' ? '\t' : c == 'n' ? '\n' : c == 'r' ? '\r' : c;
  }
  return out;
}

std::string Number(double value) {
  char buf[64];
  const auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
  return std::string(buf, end);
}

// Keeps empty fields, so positions do not shift, and gives one empty field for an empty line;
// front() on the result is therefore valid.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    const size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) return fields;
    start = tab + 1;
  }
}

// Reads the fields of one template line; a field that does not read marks the file damaged.
class FieldReader {
 public:
  FieldReader(std::vector<std::string> fields, const fs::path& file) : fields_(std::move(fields)), file_(file) {}
  const std::string& Text() { return Next(); }
  double Real() {
    const std::string& f = Next();
    double v = 0;
    const auto [ptr, ec] = std::from_chars(f.data(), f.data() + f.size(), v);
    // The whole field must be a number: 12x and an empty field are both refused.
    if (ec != std::errc() || ptr != f.data() + f.size()) Damaged();
    return v;
  }
  // Whole numbers are read through double, which holds every 32-bit value exactly.
  int Int() { return static_cast<int>(Real()); }
  uint32_t Color() { return static_cast<uint32_t>(Real()); }
  bool Flag() { return Real() != 0; }

 private:
  const std::string& Next() {
    // Too few fields mean damage; surplus fields at the end of a line are ignored.
    if (index_ >= fields_.size()) Damaged();
    return fields_[index_++];
  }
  [[noreturn]] void Damaged() const {
    throw DataFileError("The chart template " + file_.filename().string() + " is damaged.");
  }
  std::vector<std::string> fields_;
  // Refers to the caller's path, so a reader must not outlive it.
  const fs::path& file_;
  size_t index_ = 1;  // after the key
};

void WriteAxis(std::ostream& out, std::string_view key, const AxisLook& a) {
  out << key << '\t' << Escape(a.title) << '\t' << a.color << '\t' << a.inverted << '\t' << a.grid << '\t'
      << a.automatic << '\t' << a.autoMin << '\t' << a.autoMax << '\t' << Number(a.min) << '\t' << Number(a.max)
      << '\n';
}

// Each call moves the reader on by one field, so these statements must keep the order WriteAxis
// uses.
AxisLook ReadAxis(FieldReader& r) {
  AxisLook a;
  a.title = Unescape(r.Text());
  a.color = r.Color();
  a.inverted = r.Flag();
  a.grid = r.Flag();
  a.automatic = r.Flag();
  a.autoMin = r.Flag();
  a.autoMax = r.Flag();
  a.min = r.Real();
  a.max = r.Real();
  return a;
}

// Needs at least one character between prefix and extension. Type ordinal 2 with 3 series has the
// prefix 3_3-, so 3_3-1.sct fits and 3_3-.sct does not; the hyphen keeps 3_30-1.sct out.
bool FitsChart(const std::string& name, int typeOrdinal, int seriesCount) {
  const std::string prefix = std::to_string(typeOrdinal + 1) + "_" + std::to_string(seriesCount) + "-";
  return name.size() > prefix.size() + 4 && name.compare(0, prefix.size(), prefix) == 0 &&
         name.compare(name.size() - 4, 4, ".sct") == 0;
}

}  // namespace

void WriteChartTemplate(const fs::path& file, const ChartLook& look) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) throw DataFileError("Unable to write " + file.string());
  out << kHeader << ' ' << kVersion << '\n';
  out << "chart\t" << look.background << '\t' << Escape(look.titleFont) << '\t' << look.titleColor << '\t'
      << look.bottomGrid << '\n';
  WriteAxis(out, "bottom", look.bottom);
  for (const AxisLook& a : look.axes) WriteAxis(out, "axis", a);
  for (const SeriesLook& s : look.series)
    out << "series\t" << Escape(s.title) << '\t' << s.color << '\t' << Number(s.width) << '\t' << s.style << '\t'
        << s.visible << '\t' << s.axis << '\n';
  // Flushing brings a late failure, such as a full disk, into the stream state tested next.
  out.flush();
  if (!out) throw DataFileError("Unable to write " + file.string());
}

ChartLook ReadChartTemplate(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw DataFileError("Unable to open " + file.string());
  std::string line;
  std::getline(in, line);
  const std::string expected = std::string(kHeader) + " ";
  // Stays 0 when the header differs or no number follows it, and the check for versions below 1
  // then refuses the file.
  int version = 0;
  if (line.compare(0, expected.size(), expected) == 0) {
    const char* digits = line.data() + expected.size();
    std::from_chars(digits, line.data() + line.size(), version);
  }
  if (version < 1) throw DataFileError(file.filename().string() + " is not a chart template of this program.");
  if (version > kVersion)
    throw DataFileError(file.filename().string() + " was made by a newer version of this program.");
  // Values whose line is absent from the file keep the defaults set here.
  ChartLook look;
  while (std::getline(in, line)) {
    // Accepts files whose line ends became CR LF. A carriage return within a text was escaped on
    // writing, so none is lost.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    std::vector<std::string> fields = Fields(line);
    // Copied first, because the fields are moved into the reader on the next line.
    const std::string key = fields.front();
    FieldReader r(std::move(fields), file);
    if (key == "chart") {
      look.background = r.Color();
      look.titleFont = Unescape(r.Text());
      look.titleColor = r.Color();
      look.bottomGrid = r.Flag();
    } else if (key == "bottom") {
      look.bottom = ReadAxis(r);
    } else if (key == "axis") {
      look.axes.push_back(ReadAxis(r));
    } else if (key == "series") {
      SeriesLook s;
      s.title = Unescape(r.Text());
      s.color = r.Color();
      s.width = r.Real();
      s.style = r.Int();
      s.visible = r.Flag();
      s.axis = r.Int();
      look.series.push_back(s);
    }  // keys of later versions are passed over
  }
  return look;
}

std::string TemplateBaseName(int typeOrdinal, int seriesCount, int number) {
  return std::to_string(typeOrdinal + 1) + "_" + std::to_string(seriesCount) + "-" + std::to_string(number);
}

int NextTemplateNumber(const fs::path& folder, int typeOrdinal, int seriesCount) {
  int n = 1;
  // With an error code, exists answers false on failure instead of throwing, so an unreadable
  // folder ends the search.
  std::error_code ec;
  while (fs::exists(folder / (TemplateBaseName(typeOrdinal, seriesCount, n) + ".sct"), ec)) ++n;
  return n;
}

std::vector<std::string> TemplatesFitting(const fs::path& folder, int typeOrdinal, int seriesCount) {
  std::vector<std::string> names;
  std::error_code ec;
  // A missing folder sets ec and gives an empty list; an error midway ends the loop with the names
  // found so far.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (FitsChart(name, typeOrdinal, seriesCount)) names.push_back(name);
  }
  return names;
}

TemplateDescription ReadTemplateDescription(const fs::path& file) {
  TemplateDescription d;
  std::ifstream in(file, std::ios::binary);
  if (!in) return d;
  std::string lines[2];
  for (std::string& line : lines) {
    if (!std::getline(in, line)) break;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    line = platform::Cp1252ToUtf8(line);
  }
  d.description = lines[0];
  // Set even when the second line is missing, then as an empty text; only a file that cannot be
  // opened leaves the prefix absent.
  d.bottomPrefix = lines[1];
  return d;
}

void WriteTemplateDescription(const fs::path& file, const std::string& description, const std::string& bottomPrefix) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << platform::Utf8ToCp1252(description) << "\r\n" << platform::Utf8ToCp1252(bottomPrefix) << "\r\n";
  out.flush();
  // A failed open also leaves the stream failed, so this one test covers opening, writing and
  // flushing.
  if (!out) throw DataFileError("Unable to write " + file.string());
}

void SetTemplateProgramFolder(const fs::path& folder) { ProgramFolder() = folder; }

fs::path TemplateFolder() { return ProgramFolder() / "Templates" / "GMT"; }

}  // namespace velmora
