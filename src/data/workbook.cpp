/*
 * Builds an .xlsx package in memory and writes it to disk in one go. Sheets collect typed cells
 * through SetValue; on saving, the workbook asks each sheet for its XML, generates the surrounding
 * parts from the sheet count and titles, and packs them with ZipWriter. The parts refer to each
 * other by name and relationship id, so the content types, the relations, the workbook part and
 * the names in the package must change together.
 */
#include "data/workbook.h"

#include <cstdio>

#include "core/number_text.h"
#include "data/data_errors.h"
#include "data/text_file.h"
#include "platform/zip_writer.h"

namespace velmora {
namespace {

constexpr std::string_view kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
constexpr std::string_view kMainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr std::string_view kRelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr std::string_view kPkgRelNs = "http://schemas.openxmlformats.org/package/2006/relationships";

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// "_xHHHH_" at `i`.
bool LooksEscaped(std::string_view t, size_t i) {
  // Seven characters are needed, so the length test comes first and keeps the indexing inside the
  // text; a text ending in _x00 is not taken for an escape.
  return i + 7 <= t.size() && t[i] == '_' && t[i + 1] == 'x' && IsHex(t[i + 2]) && IsHex(t[i + 3]) && IsHex(t[i + 4]) &&
         IsHex(t[i + 5]) && t[i + 6] == '_';
}

// Tells through isNumber whether the sheet writes the cell as a bare value or as an inline string.
// Numbers do not follow the user's format settings, because the file needs a decimal point in any
// locale.
std::string CellText(const WorkbookCell& cell, bool& isNumber) {
  isNumber = true;
  if (const auto* i = std::get_if<int64_t>(&cell)) return std::to_string(*i);
  if (const auto* d = std::get_if<double>(&cell)) return FloatToStr(*d, FormatSettings::Invariant());
  isNumber = false;
  if (const auto* s = std::get_if<std::string>(&cell)) return EscapeCellText(*s);
  return {};
}

// The Default entries go by extension; a part with a more specific type needs its own Override.
// Two sheets add sheet1.xml and sheet2.xml, the names SaveToString stores them under.
std::string ContentTypes(int sheets) {
  std::string x(kDecl);
  x += "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
       "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
       "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
       "<Override PartName=\"/xl/workbook.xml\" "
       "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>";
  for (int n = 1; n <= sheets; ++n)
    x += "<Override PartName=\"/xl/worksheets/sheet" + std::to_string(n) +
         ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
  x +=
      "<Override PartName=\"/xl/theme/theme1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.theme+xml\"/>"
      "<Override PartName=\"/xl/sharedStrings.xml\" "
      "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>"
      "<Override PartName=\"/docProps/core.xml\" ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>"
      "<Override PartName=\"/docProps/app.xml\" "
      "ContentType=\"application/vnd.openxmlformats-officedocument.extended-properties+xml\"/>"
      "</Types>";
  return x;
}

// Cells carry their text inline, so this table does not depend on the sheets. When an entry is
// added or removed, count and uniqueCount have to follow.
std::string SharedStrings() {
  std::string x(kDecl);
  x += "<sst xmlns=\"" + std::string(kMainNs) +
       "\" count=\"4\" uniqueCount=\"4\"><si><t>Date &amp; Time</t></si><si><t>Temperature(°C)</t></si>"
       "<si><t>X</t></si><si><t>Y</t></si></sst>";
  return x;
}

// The number of titles goes in twice, as the worksheet count and as the vector size, and both must
// equal the number of entries the loop writes.
std::string AppProperties(const std::vector<std::string>& titles) {
  std::string x(kDecl);
  const std::string n = std::to_string(titles.size());
  x +=
      "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\" "
      "xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\">"
      "<Application>Microsoft Excel</Application><DocSecurity>0</DocSecurity><ScaleCrop>false</ScaleCrop>"
      "<HeadingPairs><vt:vector size=\"2\" baseType=\"variant\"><vt:variant><vt:lpstr>Worksheets</vt:lpstr></vt:variant>"
      "<vt:variant><vt:i4>" +
      n +
      "</vt:i4></vt:variant></vt:vector></HeadingPairs>"
      "<TitlesOfParts><vt:vector size=\"" +
      n + "\" baseType=\"lpstr\">";
  for (const std::string& t : titles) x += "<vt:lpstr>" + EscapeCellText(t) + "</vt:lpstr>";
  x += "</vt:vector></TitlesOfParts><LinksUpToDate>false</LinksUpToDate><SharedDoc>false</SharedDoc>"
       "<HyperlinksChanged>false</HyperlinksChanged><AppVersion>12.0000</AppVersion></Properties>";
  return x;
}

std::string CoreProperties() {
  std::string x(kDecl);
  x += "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
       "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
       "xmlns:dcmitype=\"http://purl.org/dc/dcmitype/\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
       "<cp:lastModifiedBy>Velmora</cp:lastModifiedBy>"
       "<dcterms:modified xsi:type=\"dcterms:W3CDTF\">2020-04-04T12:51:35Z</dcterms:modified>"
       "</cp:coreProperties>";
  return x;
}

// The fill, line, effect and background lists hold three entries each, the least the DrawingML
// schema accepts, so entries can be altered but not removed.
std::string Theme() {
  std::string x(kDecl);
  x +=
      R"(<a:theme xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" name="Office Theme"><a:themeElements>)"
      R"(<a:clrScheme name="Office"><a:dk1><a:sysClr val="windowText" lastClr="000000"/></a:dk1>)"
      R"(<a:lt1><a:sysClr val="window" lastClr="FFFFFF"/></a:lt1><a:dk2><a:srgbClr val="1F497D"/></a:dk2>)"
      R"(<a:lt2><a:srgbClr val="EEECE1"/></a:lt2><a:accent1><a:srgbClr val="4F81BD"/></a:accent1>)"
      R"(<a:accent2><a:srgbClr val="C0504D"/></a:accent2><a:accent3><a:srgbClr val="9BBB59"/></a:accent3>)"
      R"(<a:accent4><a:srgbClr val="8064A2"/></a:accent4><a:accent5><a:srgbClr val="4BACC6"/></a:accent5>)"
      R"(<a:accent6><a:srgbClr val="F79646"/></a:accent6><a:hlink><a:srgbClr val="0000FF"/></a:hlink>)"
      R"(<a:folHlink><a:srgbClr val="800080"/></a:folHlink></a:clrScheme>)"
      R"(<a:fontScheme name="Office"><a:majorFont><a:latin typeface="Cambria"/><a:ea typeface=""/><a:cs typeface=""/></a:majorFont>)"
      R"(<a:minorFont><a:latin typeface="Calibri"/><a:ea typeface=""/><a:cs typeface=""/></a:minorFont></a:fontScheme>)"
      R"(<a:fmtScheme name="Office"><a:fillStyleLst><a:solidFill><a:schemeClr val="phClr"/></a:solidFill>)"
      R"(<a:solidFill><a:schemeClr val="phClr"><a:tint val="50000"/></a:schemeClr></a:solidFill>)"
      R"(<a:solidFill><a:schemeClr val="phClr"><a:shade val="95000"/></a:schemeClr></a:solidFill></a:fillStyleLst>)"
      R"(<a:lnStyleLst><a:ln w="9525"><a:solidFill><a:schemeClr val="phClr"/></a:solidFill></a:ln>)"
      R"(<a:ln w="25400"><a:solidFill><a:schemeClr val="phClr"/></a:solidFill></a:ln>)"
      R"(<a:ln w="38100"><a:solidFill><a:schemeClr val="phClr"/></a:solidFill></a:ln></a:lnStyleLst>)"
      R"(<a:effectStyleLst><a:effectStyle><a:effectLst/></a:effectStyle><a:effectStyle><a:effectLst/></a:effectStyle>)"
      R"(<a:effectStyle><a:effectLst/></a:effectStyle></a:effectStyleLst>)"
      R"(<a:bgFillStyleLst><a:solidFill><a:schemeClr val="phClr"/></a:solidFill>)"
      R"(<a:solidFill><a:schemeClr val="phClr"><a:tint val="95000"/></a:schemeClr></a:solidFill>)"
      R"(<a:solidFill><a:schemeClr val="phClr"><a:shade val="80000"/></a:schemeClr></a:solidFill></a:bgFillStyleLst>)"
      R"(</a:fmtScheme></a:themeElements><a:objectDefaults/><a:extraClrSchemeLst/></a:theme>)";
  return x;
}

std::string PackageRelations() {
  std::string x(kDecl);
  x +=
      "<Relationships xmlns=\"" + std::string(kPkgRelNs) +
      "\">"
      "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties\" Target=\"docProps/app.xml\"/>"
      "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties\" Target=\"docProps/core.xml\"/>"
      "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"xl/workbook.xml\"/>"
      "</Relationships>";
  return x;
}

// Sheet n gets the id rIdn that WorkbookPart writes for it; the other parts take ids above the
// sheet count so that they cannot collide. Two sheets give rId1 and rId2, with rId3 for the theme
// and rId5 for the shared strings.
std::string WorkbookRelations(int sheets) {
  const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
  std::string x(kDecl);
  x += "<Relationships xmlns=\"" + std::string(kPkgRelNs) + "\">";
  x += "<Relationship Id=\"rId" + std::to_string(sheets + 1) + "\" Type=\"" + rel +
       "theme\" Target=\"theme/theme1.xml\"/>";
  for (int n = sheets; n >= 1; --n)
    x += "<Relationship Id=\"rId" + std::to_string(n) + "\" Type=\"" + rel + "worksheet\" Target=\"worksheets/sheet" +
         std::to_string(n) + ".xml\"/>";
  x += "<Relationship Id=\"rId" + std::to_string(sheets + 3) + "\" Type=\"" + rel +
       "sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>";
  return x;
}

// The order of the titles is the order of the tabs. Numbering starts from 1, so the title at index
// 0 gets sheetId 1 and rId1.
std::string WorkbookPart(const std::vector<std::string>& titles) {
  std::string x(kDecl);
  x += "<workbook xmlns=\"" + std::string(kMainNs) + "\" xmlns:r=\"" + std::string(kRelNs) +
       "\">"
       "<fileVersion appName=\"xl\" lastEdited=\"4\" lowestEdited=\"4\" rupBuild=\"4507\"/>"
       "<workbookPr defaultThemeVersion=\"124226\"/><bookViews><workbookView xWindow=\"390\" yWindow=\"855\" "
       "windowWidth=\"28215\" windowHeight=\"11670\"/></bookViews><sheets>";
  for (size_t i = 0; i < titles.size(); ++i) {
    std::string name = EscapeCellText(titles[i]);
    // The name stands in an attribute, so quotes need escaping too, which EscapeCellText leaves
    // alone. It has to come second, or the ampersand of the new entity would be escaped again. The
    // step of 6 is the entity's length.
    for (size_t p = 0; (p = name.find('"', p)) != std::string::npos; p += 6) name.replace(p, 1, "&quot;");
    x += "<sheet name=\"" + name + "\" sheetId=\"" + std::to_string(i + 1) + "\" r:id=\"rId" + std::to_string(i + 1) +
         "\"/>";
  }
  x += "</sheets><calcPr calcId=\"125725\"/></workbook>";
  return x;
}

}  // namespace

// Works byte by byte and copies what needs no change. The control character 0x01 becomes _x0001_,
// and a literal _x0041_ becomes _x005F_x0041_, so that a reader decoding the escapes gets the
// original text back.
std::string EscapeCellText(std::string_view t) {
  std::string out;
  out.reserve(t.size());
  char buf[8];
  for (size_t i = 0; i < t.size(); ++i) {
    // Unsigned, because with a signed char the bytes of multi-byte UTF-8 characters would be
    // negative and pass the test for control characters below.
    const auto c = static_cast<unsigned char>(t[i]);
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else if ((c < 0x20 && c != '\t' && c != '\n') || c == 0x7F) {
      std::snprintf(buf, sizeof buf, "_x%04X_", c);
      out += buf;
    } else if (c == '_' && LooksEscaped(t, i)) {
      out += "_x005F_";
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

TExcelSheet::TExcelSheet(std::string title) : FTitle(std::move(title)) { FValues.resize(10); }

// Column letters have no zero digit, so the number is shifted to start from 1, and 1 is taken off
// before each division. Column 27 gives n = 28: the remainder 1 is B, n becomes 1, which gives A,
// and the result is AB. Column 701 gives ZZ and 702 gives AAA.
std::string TExcelSheet::GetColText(int column) {
  if (column < 0) throw RangeError();
  std::string letters;
  int n = column + 1;
  while (n > 0) {
    const int r = (n - 1) % 26;
    letters.insert(letters.begin(), static_cast<char>('A' + r));
    n = (n - 1) / 26;
  }
  return letters;
}

void TExcelSheet::SetValue(WorkbookCell value, int row, int column) {
  if (row < 0 || column < 0) throw RangeError();
  // Grows by ten rows at most per call, which is why the check is repeated: with ten rows, row 19
  // fits after growing, but row 20 is refused.
  if (static_cast<size_t>(row) >= FValues.size()) FValues.resize(FValues.size() + 10);
  if (static_cast<size_t>(row) >= FValues.size()) throw RangeError();
  // The maxima change only once the row is accepted, so a refused call does not widen the sheet's
  // extent.
  FMaxRow = std::max(FMaxRow, row);
  FMaxCol = std::max(FMaxCol, column);
  auto& cells = FValues[static_cast<size_t>(row)];
  // Each row is widened on its own, up to the widest column used so far, so rows may differ in
  // length. A column already within the row is overwritten.
  if (cells.size() < static_cast<size_t>(column) + 1) cells.resize(static_cast<size_t>(FMaxCol) + 1);
  cells[static_cast<size_t>(column)] = std::move(value);
}

// Rows go out from the top and cells from the left, as the format expects. The dimension reaches
// the furthest row and column used: maxima 2 and 1 give A1:B3, while an unused sheet keeps A1
// alone.
std::string TExcelSheet::SaveToString() const {
  std::string x(kDecl);
  x += "<worksheet xmlns=\"" + std::string(kMainNs) + "\" xmlns:r=\"" + std::string(kRelNs) +
       "\" xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" mc:Ignorable=\"x14ac\" "
       "xmlns:x14ac=\"http://schemas.microsoft.com/office/spreadsheetml/2009/9/ac\"><dimension ref=\"A1";
  if (FMaxRow >= 0 && FMaxCol >= 0) x += ":" + GetColText(FMaxCol) + std::to_string(FMaxRow + 1);
  x += "\"/><sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\"><selection activeCell=\"A1\" sqref=\"A1\"/>"
       "</sheetView></sheetViews><sheetFormatPr defaultRowHeight=\"15\" x14ac:dyDescent=\"0.25\"/><sheetData>";
  for (int r = 0; r <= FMaxRow; ++r) {
    const std::string rowNumber = std::to_string(r + 1);
    bool opened = false;
    const auto& cells = FValues[static_cast<size_t>(r)];
    for (size_t c = 0; c < cells.size(); ++c) {
      bool isNumber = false;
      const WorkbookCell& cell = cells[c];
      // Empty cells are left out, so the reference on a cell, not its position, tells where it
      // belongs.
      if (std::holds_alternative<std::monostate>(cell)) continue;
      const std::string text = CellText(cell, isNumber);
      if (!opened) {
        x += "<row r=\"" + rowNumber + "\" spans=\"1:3\" x14ac:dyDescent=\"0.25\">";
        opened = true;
      }
      const std::string ref = GetColText(static_cast<int>(c)) + rowNumber;
      if (isNumber)
        x += "<c r=\"" + ref + "\"><v>" + text + "</v></c>";
      else
        x += "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
    }
    if (opened) x += "</row>";
  }
  x +=
      "</sheetData><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/>"
      "</worksheet>";
  return x;
}

TExcelWorkBook::TExcelWorkBook() { FSheets.reserve(2); }

// The sheets are held by pointer, so the returned reference stays valid when later calls make the
// vector grow; it lasts as long as the workbook.
TExcelSheet& TExcelWorkBook::CreateSheet(std::string title) {
  FSheets.push_back(std::make_unique<TExcelSheet>(std::move(title)));
  return *FSheets.back();
}

// The titles are gathered in the order of FSheets, which also numbers the sheet parts below, so
// title, relation id and sheet file stay matched.
std::string TExcelWorkBook::SaveToString() const {
  std::vector<std::string> titles;
  for (const auto& s : FSheets) titles.push_back(s->Title());
  const int n = SheetCount();
  platform::ZipWriter zip;
  zip.Add("[Content_Types].xml", ContentTypes(n));
  zip.Add("xl\\sharedStrings.xml", SharedStrings());
  zip.Add("docProps\\app.xml", AppProperties(titles));
  zip.Add("docProps\\core.xml", CoreProperties());
  zip.Add("xl\\theme\\theme1.xml", Theme());
  zip.Add("_rels\\.rels", PackageRelations());
  zip.Add("xl\\_rels\\workbook.xml.rels", WorkbookRelations(n));
  zip.Add("xl\\workbook.xml", WorkbookPart(titles));
  // The same lower-case name as the content types and the relations give it.
  for (int i = 0; i < n; ++i)
    zip.Add("xl\\worksheets\\sheet" + std::to_string(i + 1) + ".xml", FSheets[static_cast<size_t>(i)]->SaveToString());
  return zip.Finish();
}

void TExcelWorkBook::SaveAs(const std::string& path) const {
  // The package is finished before the file is opened, so an exception while building it leaves an
  // existing file as it was.
  const std::string bytes = SaveToString();
  OutputFile file(path, OutputFile::Mode::Create);
  file.Write(bytes);
  file.Close();
}

}  // namespace velmora
