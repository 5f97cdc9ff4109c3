// Coefficient files, the run's report texts, the accuracy tables and the new backup images,
// including the inputs they refuse.
#include <gtest/gtest.h>

#include <cfloat>
#include <fstream>
#include <sstream>

#include "calibration/accuracy_table.h"
#include "calibration/calibration_commands.h"
#include "calibration/coefficient_file.h"
#include "calibration/new_backup_images.h"
#include "calibration/optimisation_report.h"
#include "calibration/optimisation_run.h"
#include "core/checksum.h"
#include "core/string_split.h"
#include "core/model_table.h"
#include "core/register_image.h"
#include "shell/temp_dir.h"
#include "read_file.h"

namespace velmora {
namespace {

using test::ReadAll;

std::vector<uint8_t> Bytes(const std::filesystem::path& file) {
  const std::string s = ReadAll(file);
  return {s.begin(), s.end()};
}

TEST(CoefficientFile, TwelveExtendedValuesIn120Bytes) {
  test::TempDir dir;
  THC c{};
  c[0] = 1;
  c[1] = -2.5L;
  // 0.1 has no exact binary form and fills the whole mantissa, so the exact comparison at the end
  // fails if the file keeps less than extended precision.
  c[11] = 0.1L;
  WriteCoefficientFile(dir / "A.HCK", c);
  const std::vector<uint8_t> bytes = Bytes(dir / "A.HCK");
  // Ten bytes a value without padding, low byte first, whatever size a long double takes in
  // memory.
  ASSERT_EQ(bytes.size(), 120u);
  // 1.0: integer bit set in the top mantissa byte, exponent 16383 = 0x3FFF.
  const std::vector<uint8_t> one{0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F};
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 10), one);
  // -2.5 = -1.25 · 2^1: mantissa 0xA0.., sign and exponent 0xC000.
  const std::vector<uint8_t> minus{0, 0, 0, 0, 0, 0, 0, 0xA0, 0x00, 0xC0};
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 10, bytes.begin() + 20), minus);
  EXPECT_EQ(DecodeCoefficients(ReadCoefficientFile(dir / "A.HCK")), c);
}

TEST(CoefficientFile, MissingOrShortFilesAreRefused) {
  test::TempDir dir;
  EXPECT_THROW(ReadCoefficientFile(dir / "NONE.HCK"), std::runtime_error);
  dir.Write("SHORT.HCK", std::vector<uint8_t>(119, 0));
  try {
    ReadCoefficientFile(dir / "SHORT.HCK");
    ADD_FAILURE() << "a short coefficient file was taken";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("119 bytes instead of 120"), std::string::npos) << e.what();
  }
}

TEST(RunReports, NumbersAndLayout) {
  // The report form keeps a blank where a minus sign would stand, so columns line up; the plain
  // form below has none. Four exponent digits are needed, as normal extended values reach down to
  // about 1E-4932.
  EXPECT_EQ(FormatReportNumber(1), " 1.00000000000000E+0000");
  EXPECT_EQ(FormatReportNumber(-0.00125L), "-1.25000000000000E-0003");
  EXPECT_EQ(FormatReportNumber(LDBL_MIN), " 3.36210314311209E-4932");
  EXPECT_EQ(FormatExtendedExponent(0), "0.00000000000000E+0000");

  test::TempDir dir;
  THC c{};
  c[0] = 2;
  c[1] = 0.5L;
  WriteCoefficientReport(dir / "A.SKT", c, 1, 0.25L, 40);
  EXPECT_EQ(ReadAll(dir / "A.SKT"),
            "C0 =  2.00000000000000E+0000\r\nC1 =  5.00000000000000E-0001\r\n\r\n"
            "Max error =  2.50000000000000E-0001 at  4.00000000000000E+0001\r\n");

  // The fields are item, largest error and where it occurs. The order is by rising error; B and C
  // tie at 2 and stay as entered. D's error, above zero yet tiny, shows as 0.0000 in the summary.
  std::vector<TOptimizationReport> reports{{"B", 2, 1}, {"A", 1, 5}, {"C", 2, 3}, {"D", LDBL_MIN, 0}};
  SortReportsByMax(reports);
  EXPECT_EQ(reports[0].ItemNr, "D");
  EXPECT_EQ(reports[1].ItemNr, "A");
  EXPECT_EQ(reports[2].ItemNr, "B") << "equal errors keep their order";
  EXPECT_EQ(reports[3].ItemNr, "C");
  WriteOptimizationSummary(dir / "L._KT", "Cond", reports);
  EXPECT_EQ(ReadAll(dir / "L._KT"), (dir / "L._KT").string() +
                                        "\r\n\r\nItem nr.\tMax Cond (abs)\t@Cond\r\n"
                                        "D\t0.0000\t0.0000\r\nA\t1.0000\t5.0000\r\nB\t2.0000\t1.0000\r\n"
                                        "C\t2.0000\t3.0000\r\n");
}

TEST(AccuracyTable, RowsKeepTheirCoefficientsAndAccuracy) {
  THC c{};
  for (int i = 0; i < 6; ++i) c[std::size_t(i)] = i + 1;
  // A LAP row of degree 5 has 15 columns: c0..c5 in 8..13, the date in 14.
  TLAP lap(std::vector<std::string>(15));
  lap.SetSerial("M1234");
  // The coefficients are placed from the end: 15 columns less the date and six values start at 15
  // − 7 = 8. With 14 columns the same count starts at 7.
  lap.HC(c, 5);
  // 12.5 becomes 13, so a half is rounded up and not to the even 12.
  lap.Accuracy(12.5);
  lap.Reference(4.98, '.');
  lap.AccuracyAvg(3.4, 5);
  EXPECT_EQ(lap.Columns[5], "13");
  EXPECT_EQ(lap.Columns[6], "5.0");
  lap.Reference(4.98, ',');
  EXPECT_EQ(lap.Columns[6], "5,0") << "the system's decimal separator";
  EXPECT_EQ(lap.Columns[7], "3");
  EXPECT_EQ(lap.Columns[8], "1.00000000000000E+0000");
  EXPECT_EQ(lap.Columns[13], "6.00000000000000E+0000");
  EXPECT_EQ(lap.Columns[14], "");
  // A LAS row is one column shorter: c0 stands in column 7 and is not overwritten by the mean.
  TLAP las(std::vector<std::string>(14));
  las.HC(c, 5);
  las.AccuracyAvg(3.4, 5);
  EXPECT_EQ(las.Columns[7], "1.00000000000000E+0000");
  EXPECT_EQ(TLAP().ToString(), "NA");
  EXPECT_THROW(TLAP(std::vector<std::string>(4)).Accuracy(1), std::out_of_range);

  test::TempDir dir;
  // Leading blanks and tabs are trimmed and the empty line makes no row, so two rows remain with
  // M1 and M2 first.
  const auto file = dir.WriteText("L.LAP", "  M1\tx\t\r\n\r\n\tM2\ty\r\n");
  const TLAPs table = ReadLapFile(file);
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(table[0].Columns, (std::vector<std::string>{"M1", "x"})) << "the trailing empty column is trimmed";
  EXPECT_EQ(table[1].GetSerial(), "M2");
  EXPECT_TRUE(ReadLapFile(dir / "NONE.LAP").empty());
  std::string many;
  for (int i = 0; i < 1025; ++i) many += "M\r\n";
  EXPECT_THROW(ReadLapFile(dir.WriteText("BIG.LAP", many)), std::out_of_range);
}

// Takes the place of the windows so a run can be tested without a screen. It counts the charts and
// notes the table files; the chart data, passed by unique_ptr, is freed once ShowChart has
// returned.
struct NoWindows : OptimisationOutput {
  void ShowChart(std::unique_ptr<TData>) override { ++charts; }
  void ShowTable(const std::string& file) override { tables.push_back(file); }
  int charts = 0;
  std::vector<std::string> tables;
};

TEST(OptimisationRun, AnEmptyListWritesTheHeadingsAndCopiesTheLasTable) {
  test::TempDir dir;
  // This line has no position code, so the list holds no recorder and no coefficient or conversion
  // file is needed.
  const auto list = dir.WriteText("EMPTY.SSM", "no entries\r\n");
  dir.WriteText("EMPTY.LAS", "S0001\ta\tb\r\n");
  NoWindows windows;
  RunConductivityOptimization(list, {.fitNew = false, .rawSamples = false, .lasTable = true, .binStep = 50}, windows,
                              DatFileFormat{});
  EXPECT_EQ(ReadAll(dir / "EMPTY._KO"), (dir / "EMPTY._KO").string() + "\r\n\r\nItem nr.\tMax Cond (abs)\t@Cond\r\n");
  EXPECT_EQ(ReadAll(dir / "EMPTY.LS1"), "S0001\ta\tb\r\n");
  EXPECT_EQ(windows.tables, std::vector<std::string>{(dir / "EMPTY._KO").string()});
  EXPECT_EQ(windows.charts, 0);
  // The file exists but its name ends in the dot: there is no letter to take the kind from, hence
  // out_of_range.
  EXPECT_THROW(RunConductivityOptimization(dir.WriteText("NOKIND.", ""), {}, windows, DatFileFormat{}),
               std::out_of_range);
}

TEST(OptimisationRun, AMissingConversionFileEndsTheRun) {
  test::TempDir dir;
  const auto list = dir.WriteText("L.HTD", "   A1  61001234\r\n");
  NoWindows windows;
  // The list names recorder 61001234, whose files are not in the folder. The exception leaves the
  // run before the summary is written, which the check below confirms.
  EXPECT_THROW(RunConductivityOptimization(list, {.fitNew = true}, windows, DatFileFormat{}), std::runtime_error);
  EXPECT_FALSE(std::filesystem::exists(dir / "L._KT"));
}

TEST(OptimisationRun, AConductivityRunConvertsTheReferenceReadingsAndKeepsItsLasTable) {
  test::TempDir dir;
  const auto list = dir.WriteText("C.SSM", "   C3  82000042\r\n");
  // Two points of two samples: reference readings of twice the conductivity ratio, and counts.
  dir.WriteText("82000042.SCD", "2 2\r\n1 1 2.0 30000\r\n1 2 2.0 30002\r\n2 1 1.0 20000\r\n2 2 1.0 20000\r\n");
  const std::string dashes(79, '-'), label(28, ' ');
  dir.WriteText("82000042.SCS", dashes + "\r\nheading\r\n" + label + "15\r\n" + label + "0\r\n" + label + "15\r\n");
  THC present{};
  // With this slope and c0 = 0 the count 30001 gives back 42.914 up to rounding, so point 1
  // carries practically no error.
  present[1] = 42.914L / 30001;  // conductivity proportional to the count
  WriteCoefficientFile(dir / "82000042.S11", present);
  NoWindows windows;
  // Without a new fit the run keeps the coefficients just written to the .S11 file. The counts
  // span 10001, so a step of 50000 adds no row between the ends.
  RunConductivityOptimization(list, {.fitNew = false, .rawSamples = false, .lasTable = true, .binStep = 50000}, windows,
                              DatFileFormat{});

  // Reading 2.0 at 15 °C is standard seawater: 42.914 mS/cm at 15 °C.
  const std::string converted = ReadAll(dir / "82000042.SCO");
  // Rows come in rising order, so the first line belongs to point 2 and is skipped; the rest of
  // the file must be just the row of point 1.
  EXPECT_EQ(converted.substr(converted.find("\r\n") + 2), "42.91400\t30001.00000\t\r\n") << converted;
  EXPECT_TRUE(std::filesystem::exists(dir / "82000042.SCI"));
  EXPECT_TRUE(std::filesystem::exists(dir / "82000042.SKO"));
  EXPECT_EQ(windows.charts, 1);
  // The new LAS row: the serial, the accuracy columns and c0..c7 from column 7 on, where c0 stays.
  const std::string table = ReadAll(dir / "C.LS1");
  // The empty last field is lost in the split, so 15 columns come back from a row of 16; the tab
  // checked below proves that the field is there.
  const TLAP row(SplitByChar(table.substr(0, table.find("\r\n")), '\t'));
  ASSERT_EQ(row.Columns.size(), 15u) << "16 columns, the empty date last";
  EXPECT_EQ(table.substr(table.find("\r\n") - 1, 1), "\t");
  EXPECT_EQ(row.Columns[0], std::string(gTypeTable[QBXCTDNr].Letter) + "0042");
  EXPECT_EQ(row.Columns[7], "0.00000000000000E+0000") << "c0, not the mean error";
  EXPECT_EQ(row.Columns[8], FormatExtendedExponent(present[1]));
}

TEST(OptimisationRun, TheRecorderTypeChoosesTheRunsOfACommand) {
  struct Case {
    TLoggerType type;
    std::vector<std::string> made, notMade;
  };
  // The first two types write the plain names, and only the first also writes the .LS1 table; the
  // third has its names end in 2.
  const std::vector<Case> cases{
      {QBXCTDNr, {"L._KO", "L._KT", "L.LS1"}, {"L._KO2", "L.LP1"}},
      {QBXLogicCTDNr, {"L._KO", "L._KT"}, {"L.LS1", "L._KT2"}},
      {QBXVessaNr, {"L._KO2", "L._KT2"}, {"L._KT", "L.LS1"}},
  };
  for (const Case& c : cases) {
    // A fresh folder per case: files left by the one before would break the check for names that
    // must not appear.
    test::TempDir dir;
    const std::filesystem::path lists[] = {dir.WriteText("L.SSM", "")};
    NoWindows windows;
    OptimiseCalibrationLists(lists, c.type, windows, DatFileFormat{}, '.');
    for (const std::string& name : c.made) EXPECT_TRUE(std::filesystem::exists(dir / name)) << c.type << " " << name;
    for (const std::string& name : c.notMade)
      EXPECT_FALSE(std::filesystem::exists(dir / name)) << c.type << " " << name;
  }
}

// An old image of QBX Vessa recorder `serial`, `size` bytes.
std::vector<uint8_t> OldImage(int serial, std::size_t size) {
  std::vector<uint8_t> bytes(size);
  // The pattern differs from byte to byte and from recorder to recorder, so a misplaced block
  // shows: byte 0 of recorder 1 is 1 · 7 + 1 = 8, byte 1 is 15.
  for (std::size_t i = 0; i < size; ++i) bytes[i] = uint8_t((i + 1) * 7 + serial);
  return bytes;
}

TEST(NewBackupImages, IncompleteInputsAreLeftOutWithAReason) {
  test::TempDir dir;
  std::filesystem::create_directories(dir / "RBD");
  const auto list =
      dir.WriteText("L.HTD", "   A1  61000001\r\n   A2  61000002\r\n   A3  61000003\r\n   A4  61000004\r\n");
  THC c{};
  c[0] = 3;
  for (const char* item : {"61000001", "61000003", "61000004"})
    WriteCoefficientFile(dir / (std::string(item) + ".HCK"), c);
  dir.Write("61000002.HCK", std::vector<uint8_t>(100, 1));  // cut short
  dir.Write("RBD/M1.RBD", OldImage(1, 319));
  dir.Write("RBD/M2.RBD", OldImage(2, 319));
  // The block takes 120 bytes from offset 139, so an image needs at least 259; this one has 258.
  dir.Write("RBD/M3.RBD", OldImage(3, 139 + 119));  // one byte short of the block
  // M4.RBD is missing.

  const NewRbdResult result = ArcNewRbd(list, QBXVessaNr);
  EXPECT_EQ(result.written, std::vector<std::string>{"H1.RBD"});
  // A refusal does not end the run: the recorders after it are still tried, and the reasons come
  // in list order.
  ASSERT_EQ(result.refused.size(), 3u);
  EXPECT_NE(result.refused[0].find("M2.RBD: The coefficient file"), std::string::npos) << result.refused[0];
  EXPECT_NE(result.refused[1].find("M3.RBD: The image"), std::string::npos) << result.refused[1];
  EXPECT_NE(result.refused[2].find("M4.RBD"), std::string::npos) << result.refused[2];
  EXPECT_FALSE(std::filesystem::exists(dir / "RBD_New/M2.RBD"));
  EXPECT_FALSE(std::filesystem::exists(dir / "RBD_New/M3.RBD"));
  EXPECT_EQ(ReadAll(dir / "L.HTD.txt"), (dir / "L.HTD.txt").string() + "\r\n\r\nH1.RBD\r\n");

  // The new image: the block at register 140 and a settings checksum that fits it again.
  const std::vector<uint8_t> image = Bytes(dir / "RBD_New/M1.RBD");
  ASSERT_EQ(image.size(), 319u);
  const CoefficientBlock block = EncodeCoefficients(c);
  EXPECT_TRUE(std::equal(block.begin(), block.end(), image.begin() + 139));
  RegisterImage registers(image.size());
  std::copy(image.begin(), image.end(), registers.registers().begin());
  // The stored checksum is compared with one computed over the new image, so a block copied in
  // without updating the checksum would fail here.
  EXPECT_EQ(StoredImageCrc(registers, gTypeTable[QBXVessaNr].CRCA), SettingsImageCrc(registers, QBXVessaNr));
  const std::vector<uint8_t> old = OldImage(1, 319);
  EXPECT_TRUE(std::equal(old.begin(), old.begin() + 29, image.begin())) << "bytes before the checksum unchanged";

  EXPECT_THROW(ArcNewRbd(dir.WriteText("L.XTD", ""), QBXVessaNr), std::runtime_error);
  EXPECT_TRUE(std::filesystem::exists(dir / "RBD_New"));
}

}  // namespace
}  // namespace velmora
