// The Argos message import: the files of a ten-message download worked out by
// tests/data/argos/make_argos.py, and the statistics of the edge cases.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "devices/argos_fcs.h"
#include "devices/argos_import.h"
#include "devices/split_string.h"
#include "shell/temp_dir.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// The tests run the Argos importer on a recorded ten-message download and on short inputs made
// from its lines, mostly by replacing a single field. DataLines supplies the lines without their
// line ends, WithField alters one, and Join puts CR LF back. Import writes the result into a
// temporary folder and runs the importer in its constructor, so a test only inspects the output
// files, the statistics and the accepted flag afterwards.
const fs::path kData = fs::path(VELMORA_TEST_DATA) / "argos";
const std::vector<std::string> kSatellites{"MA", "SR"};

// Binary mode keeps every CR, so comparisons cover line ends too. A file that cannot be opened
// reads as an empty string.
std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Element 0 is the line that opens each input below; messages start at element 1.
std::vector<std::string> DataLines() {
  std::istringstream in(Read(kData / "ArgosData_T7.csv"));
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l.substr(0, l.size() - 1));  // without the CR
  return lines;
}

std::string Join(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\r\n";
  return s;
}

// Field `index` of a data line replaced.
std::string WithField(std::string line, std::size_t index, const std::string& value) {
  std::vector<std::string> f;
  TSplitString().Split(';', line, f);
  // `at` throws when the line has no such field, so a wrong index cannot pass unnoticed.
  f.at(index) = value;
  std::string out;
  // Separators go between fields only, so an empty last field survives as a trailing semicolon.
  // Quotes removed by Split are not restored: a field holding a semicolon would come back as two.
  for (std::size_t i = 0; i < f.size(); ++i) out += (i ? ";" : "") + f[i];
  return out;
}

struct Import {
  explicit Import(const std::vector<std::string>& lines, std::string tag = "t7") {
    input = home.path() / "ArgosData_x.csv";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // importer opens it.
    std::ofstream(input, std::ios::binary) << Join(lines);
    // An exception here would leave the constructor and no Import to inspect, so inputs that must
    // throw are given to the importer directly.
    accepted = importer.ProcessArgosFile(input, "123456", "01234567", tag, kSatellites, home.path());
  }
  // The default tag is "t7" but the path says "T7": on a case-sensitive file system this also
  // requires the importer to upper-case the tag.
  std::string File(const std::string& suffix) const {
    return Read(home.path() / "Pt Hessal" / "T7" / ("T7_123456" + suffix));
  }

  test::TempDir home;
  fs::path input;
  // Must stay declared before `importer`, which is constructed from it; members are initialised in
  // declaration order.
  TSplitString splitter;
  TParseArgosData importer{splitter};
  bool accepted = false;
};

TEST(ArgosImport, TenMessagesGiveTheWorkedFiles) {
  Import run(DataLines());
  ASSERT_TRUE(run.accepted);
  for (const char* suffix : {".AT1", ".AT2", ".AT3", ".LOG", "_LID", "_STD"})
    EXPECT_EQ(run.File(suffix), Read(kData / (std::string("T7_123456") + suffix))) << suffix;
  EXPECT_EQ(run.importer.fLightFileName, run.home.path() / "Pt Hessal" / "T7" / "T7_123456_LID");
  EXPECT_EQ(run.importer.fStatisticFileName, run.home.path() / "Pt Hessal" / "T7" / "T7_123456_STD");
  EXPECT_EQ(Read(run.home.path() / "Pt Hessal" / "T7" / "ArgosData_x.csv"), Join(DataLines())) << "the input is kept";
  const TPackageStatistics& st = run.importer.Statistics();
  EXPECT_EQ(st.fDroppedDuplicate, 1);
  EXPECT_EQ(st.fPackageType.M1 + st.fPackageType.M2 + st.fPackageType.M3 + st.fPackageType.M4 + st.fPackageType.M5, 5);
}

TEST(ArgosImport, StatisticsOfTheEdgeCases) {
  const std::vector<std::string> lines = DataLines();
  const std::string good = lines[1];  // a valid type-3 message whose check is "176F"
  // Of the fields replaced below, 0 is the CLS identifier, 5 the satellite, 6 the alarm flag, 33
  // the last two digits of the check and 40 a data byte.
  struct Case {
    const char* what;
    std::string line;
    int wrongCls, wrongSat, alarm, empty, failedFcs;
  } cases[] = {
      {"alarm and an empty byte count once each and once as invalid", WithField(WithField(good, 6, "Y"), 40, ""), 0, 0,
       1, 1, 0},
      {"a wrong CLS identifier hides a wrong satellite", WithField(WithField(good, 0, "1"), 5, "ZZ"), 1, 0, 0, 0, 0},
      {"a wrong satellite", WithField(good, 5, "ma"), 0, 1, 0, 0, 0},
      {"a lower-case check fails although its value is right", WithField(good, 33, "6f"), 0, 0, 0, 0, 1},
  };
  for (const Case& c : cases) {
    Import run({lines[0], good, c.line});
    const TPackageStatistics& st = run.importer.Statistics();
    // Alarm and empty bytes share one invalid count: the first case gives 0 + 0 + 1 = 1 although
    // both counters read 1. A failed check is added in the last expectation.
    const int invalid = c.wrongCls + c.wrongSat + (c.alarm || c.empty ? 1 : 0);
    EXPECT_EQ(st.fWrongCLSID, c.wrongCls) << c.what;
    EXPECT_EQ(st.fWrongSatelite, c.wrongSat) << c.what;
    EXPECT_EQ(st.fAlarm, c.alarm) << c.what;
    EXPECT_EQ(st.fEmptyColumns, c.empty) << c.what;
    EXPECT_EQ(st.fFailedFCS, c.failedFcs) << c.what;
    EXPECT_EQ(st.fInvalidPackages, invalid + c.failedFcs) << c.what;
  }
}

TEST(ArgosImport, EqualNeighboursLeaveTheLastAndTheTypeComesFromS3) {
  // Three copies of the W = 17 message (type 1, 2014-01-01 00:00:02) under three dates.
  const std::string w17 = DataLines()[3];
  // The copies differ only in field 4, so that date does not make them distinct: three copies, two
  // dropped. The dates run 03, 01, 02, so sorting by date would break the .AT1 order expected
  // below.
  Import run({DataLines()[0], WithField(w17, 4, "2024-01-03"), WithField(w17, 4, "2024-01-01"),
              WithField(w17, 4, "2024-01-02")});
  EXPECT_EQ(run.importer.Statistics().fDroppedDuplicate, 2);
  EXPECT_EQ(run.importer.Statistics().fPackageType.M1, 1);
  const std::string at3 = run.File(".AT3");
  // The leading line end pins "M1" to the start of a row.
  EXPECT_NE(at3.find("\r\nM1\t2014-01-01 00:00:02\t11\t00\t00\t00\t"), std::string::npos);
  const std::string at1 = run.File(".AT1");
  EXPECT_LT(at1.find("2024-01-03"), at1.find("2024-01-01")) << "the .AT1 keeps the file's order";
  // The second argument is the text put between date and time, here two spaces.
  EXPECT_EQ(ArgosDeviceTimeText(17, "  "), "2014-01-01  00:00:02");
}

TEST(ArgosImport, WithoutAnAcceptedMessageOnlyTheFirstStatisticsAreWritten) {
  Import run({DataLines()[0], DataLines()[2]});  // a wrong CLS identifier only
  EXPECT_FALSE(run.accepted);
  EXPECT_NE(run.File(".LOG").find("Invalid packages     : 1\r\n"), std::string::npos);
  EXPECT_EQ(run.File(".LOG").find("statisticsAT2"), std::string::npos);
  EXPECT_FALSE(fs::exists(run.home.path() / "Pt Hessal" / "T7" / "T7_123456.AT2"));
  EXPECT_TRUE(run.importer.fLightFileName.empty());
}

TEST(ArgosImport, BadInputStopsWithItsReason) {
  const std::vector<std::string> lines = DataLines();
  const struct {
    std::string line;
    const char* error;
  } cases[] = {
      {"123456;a;b", "Argos data line 2 has too few fields"},
      {lines[1].substr(0, lines[1].rfind(';')), "Argos data line 2 has too few fields"},
      {"", "Argos data line 2 has too few fields"},
      {WithField(lines[1], 40, "G1"), "'G' is not a valid hexadecimal digit"},
  };
  for (const auto& c : cases) {
    test::TempDir home;
    std::ofstream(home.path() / "ArgosData_x.csv", std::ios::binary) << Join({lines[0], c.line});
    TSplitString splitter;
    TParseArgosData importer(splitter);
    try {
      importer.ProcessArgosFile(home.path() / "ArgosData_x.csv", "123456", "01234567", "T7", kSatellites, home.path());
      ADD_FAILURE() << "no error for " << c.line;
    } catch (const std::exception& e) {
      EXPECT_STREQ(e.what(), c.error);
    }
  }
  // The tag becomes a folder name, so an empty one, a parent reference and either kind of slash
  // are refused.
  for (const char* tag : {"", "..", "a/b", "a\\b"}) {
    test::TempDir home;
    TSplitString splitter;
    TParseArgosData importer(splitter);
    EXPECT_THROW(
        importer.ProcessArgosFile(kData / "ArgosData_T7.csv", "123456", "01234567", tag, kSatellites, home.path()),
        std::runtime_error)
        << tag;
    EXPECT_FALSE(fs::exists(home.path() / "Pt Hessal" / "T7_123456.AT1"));
  }
}

TEST(ArgosImport, CheckIsTheXmodemCrcOfTheDigitsBits) {
  EXPECT_EQ(ArgosCrc16OfHexText("313233343536373839"), 0x31C3);  // the CRC of "123456789"
  EXPECT_EQ(ArgosCrc16OfHexText(""), 0);
  std::vector<std::string> f;
  // Expected pieces: a semicolon inside quotes does not split, the quotes go, spaces stay, and the
  // closing semicolon yields an empty fifth field.
  TSplitString().Split(';', "a;\"b;c\";; d ;", f);
  EXPECT_EQ(f, (std::vector<std::string>{"a", "b;c", "", " d ", ""}));
}

}  // namespace
}  // namespace velmora
