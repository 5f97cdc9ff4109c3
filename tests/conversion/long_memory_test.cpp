// A memory long enough that its measurements are converted and stored a block at a time while
// the next records are read (given processors enough, else on the decoding thread, alike): the corrections that carry from one measurement to the next (the
// out-of-range replacement, the pressure drift) and the out-of-range lines follow the records in
// their order. Expected values worked out here from the model-2 formulas: T = -5 + 0.01·count °C,
// P = 0.001·count bar plus the drift, one measurement a minute from 02.01.2024 12:00:00.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "conversion/conversion_entry.h"
#include "conversion/conversion_fixture.h"
#include "conversion/model2_job.h"
#include "conversion/out_of_range.h"
#include "shell/file_lines.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

struct Record {
  int t, p;
};

// A temperature count above its limits every 997th record.
std::vector<Record> Records(int n) {
  std::vector<Record> r;
  for (int i = 1; i <= n; ++i) r.push_back({i % 997 == 0 ? 4095 : 1000 + i * 7 % 2000, 100 + i * 13 % 3000});
  return r;
}

void WriteDad(const fs::path& path, const std::vector<Record>& records) {
  std::ofstream out(path, std::ios::binary);
  for (const Record& r : records)
    out << (r.t & 255) << "\r\n" << (r.p & 255) << "\r\n" << ((r.t >> 8) | ((r.p >> 8) << 4)) << "\r\n";
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The data lines of a data file, split at the tabs.
std::vector<std::vector<std::string>> Rows(const fs::path& path) {
  std::vector<std::vector<std::string>> rows;
  for (const std::string& line : test::FileLines(path)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string>& fields = rows.emplace_back();
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
  }
  return rows;
}

// The date and time text of measurement n, with the year as `year` (the data files write it
// whole, the out-of-range log in two digits).
std::string Stamp(int n, const char* year = "2024") {
  const int minutes = 12 * 60 + n - 1;
  char text[32];
  std::snprintf(text, sizeof text, "%02d.01.%s %02d:%02d:00", 2 + minutes / 1440, year, minutes % 1440 / 60,
                minutes % 60);
  return text;
}

// The checks of one conversion's outputs in `folder`.
void ExpectRecordsFollowed(const fs::path& folder, const std::vector<Record>& records, const ConversionResult& r) {
  // The raw counts of each measurement as the raw data file (.DAB) gives them: the memory's block
  // trailers take a few of the raw values.
  const std::vector<std::vector<std::string>> dab = Rows(folder / "M123.DAB");
  const std::vector<std::vector<std::string>> dat = Rows(folder / "M123.DAT");
  ASSERT_GT(dab.size(), records.size() - 5);
  ASSERT_EQ(dat.size(), dab.size());
  std::vector<std::string> expectedLog;
  int lastGoodT = 0, lastGoodP = 0, pressureLines = 0;
  // The limits of set 1 belong to the range.
  const auto outside = [](int count) { return count < 50 || count > 4050; };
  for (size_t i = 0; i < dat.size(); ++i) {
    const int n = static_cast<int>(i) + 1;
    const std::vector<std::string>& raw = dab[i];
    const std::vector<std::string>& row = dat[i];
    ASSERT_EQ(raw.size(), 4u);
    ASSERT_EQ(row.size(), 4u);
    ASSERT_EQ(row[0], std::to_string(n));
    ASSERT_EQ(row[1], Stamp(n));
    const int t = std::stoi(raw[2]), p = std::stoi(raw[3]);
    if (outside(t))
      expectedLog.push_back("\t" + std::to_string(n) + "\t" + Stamp(n, "24") + "\tTemp\t" + std::to_string(t) +
                            "\tDV-" + (t < 50 ? "min" : "max") + "  \t" + std::to_string(lastGoodT));
    else
      lastGoodT = t;
    if (outside(p))
      ++pressureLines;
    else
      lastGoodP = p;
    ASSERT_NEAR(std::stod(row[2]), -5 + 0.01 * lastGoodT, 0.0006) << "measurement " << n;
    ASSERT_NEAR(std::stod(row[3]), 0.001 * lastGoodP + 60e-6 * (n - 1), 0.0051) << "measurement " << n;
  }
  EXPECT_GT(expectedLog.size(), 15u);

  std::vector<std::string> log;
  int pressureLog = 0;
  for (const std::string& line : test::FileLines(folder / "M123.OOR")) {
    if (line.find("\tTemp\t") != std::string::npos) log.push_back(line);
    if (line.find("\tPress\t") != std::string::npos) ++pressureLog;
  }
  EXPECT_EQ(log, expectedLog);
  EXPECT_EQ(pressureLog, pressureLines);
  EXPECT_EQ(r.gOorCountDV, static_cast<int>(expectedLog.size()) + pressureLines);
}

class LongMemoryTest : public test::ConversionFolderTest {
 protected:
  LongMemoryTest() : ConversionFolderTest("velmora_long_") {}

  using Configure = std::function<void(ConversionJob&)>;
  using Check = std::function<void(const fs::path& folder, const ConversionResult&)>;

  // Converts `records` once on one processor and once on eight, each into a folder of its own
  // (named by the count), the job set up by `configure`; `check` looks at each conversion. The
  // data files and the raw echo of the two are the same byte for byte.
  void ConvertBothWays(const std::vector<Record>& records, const Configure& configure, const Check& check) {
    ConvertBothWays([&](const fs::path& dad) { WriteDad(dad, records); }, configure, check);
  }
  void ConvertBothWays(const std::function<void(const fs::path&)>& writeDad, const Configure& configure,
                       const Check& check) {
    std::vector<std::string> first;
    for (const unsigned processors : {1u, 8u}) {
      SCOPED_TRACE(std::to_string(processors) + " processors");
      const fs::path folder = dir / std::to_string(processors);
      fs::create_directories(folder);
      writeDad(folder / "M123.DAD");
      ConversionJob job = test::Model2Job(folder, env);
      job.processors = processors;
      configure(job);
      const ConversionResult r = ConvertDad(job);
      ASSERT_TRUE(r.ok) << r.failureText;
      check(folder, r);
      std::vector<std::string> outputs;
      for (const char* ext : {".DAT", ".DAB", ".BPD", ".DAC"})
        outputs.push_back(ReadText(folder / ("M123" + std::string(ext))));
      // What the raw data file held wrong is told alike.
      for (const std::string& line : r.rawRead.Lines()) outputs.push_back(line);
      outputs.push_back(std::to_string(r.rawRead.records) + " records, " + std::to_string(r.rawRead.validRecords) +
                        " whole");
      if (first.empty())
        first = outputs;
      else
        ExpectSame(outputs, first);
    }
  }

  // Told by where they part: a whole file in a failure message would swamp the log.
  static void ExpectSame(const std::vector<std::string>& outputs, const std::vector<std::string>& first) {
    ASSERT_EQ(outputs.size(), first.size());
    for (size_t i = 0; i < outputs.size(); ++i) {
      const std::string& a = outputs[i];
      const std::string& b = first[i];
      if (a == b) continue;
      const auto at = static_cast<size_t>(
          std::mismatch(a.begin(), a.begin() + std::min(a.size(), b.size()), b.begin()).first - a.begin());
      ADD_FAILURE() << "output " << i << " (" << a.size() << " against " << b.size() << " bytes) parts at byte " << at
                    << ": \"" << a.substr(at, 60) << "\" against \"" << b.substr(at, 60) << "\"";
    }
  }
};

TEST_F(LongMemoryTest, ReplacementsDriftAndLogFollowTheRecords) {
  const std::vector<Record> records = Records(20000);  // several blocks of the storing thread
  ConvertBothWays(
      records,
      [](ConversionJob& job) {
        job.oor.gOorLimitSet = 1;  // counts 50 to 4050
        job.oor.gOorDvMode = kOorLastGood;
        // The drift is a reconversion's correction, over the time since its first measurement.
        job.isReconvert = true;
        job.range.isReconversion = true;
        job.clock.isReconversion = true;
        job.clock.gReconAllMeas = true;
        job.settings.gPressDriftOn = true;
        job.settings.gPressDriftRate = 1e-6L;  // bar a second: 1.2 bar over the memory
      },
      [&](const fs::path& folder, const ConversionResult& r) { ExpectRecordsFollowed(folder, records, r); });
}

// Where no correction carries from one measurement to the next, blocks of measurements may be
// worked out side by side: the out-of-range lines still follow the records in their order, and
// the counters add up to every value out of range in the memory.
TEST_F(LongMemoryTest, LinesAndCountersOfBlocksWorkedOutSideBySide) {
  // Blocks enough for every formula thread, within January as Stamp writes it.
  const std::vector<Record> records = Records(40000);
  ConvertBothWays(
      records,
      [](ConversionJob& job) {
        // A reconversion's limits: those of an upload come from the recorder.
        job.isReconvert = true;
        job.range.isReconversion = true;
        job.clock.isReconversion = true;
        job.clock.gReconAllMeas = true;
        job.oor.gOorLimitSet = 1;  // counts 50 to 4050
        job.oor.gOorDvMode = kOorViolatedLimit;
      },
      [&](const fs::path& folder, const ConversionResult& r) {
        const std::vector<std::vector<std::string>> dab = Rows(folder / "M123.DAB");
        const std::vector<std::vector<std::string>> dat = Rows(folder / "M123.DAT");
        ASSERT_GT(dab.size(), records.size() - 5);
        ASSERT_EQ(dat.size(), dab.size());
        std::vector<std::string> expectedLog;
        for (size_t i = 0; i < dab.size(); ++i) {
          const int n = static_cast<int>(i) + 1;
          const int t = std::stoi(dab[i][2]), p = std::stoi(dab[i][3]);
          // A count out of range is replaced by the limit it passed.
          const int tLimit = std::clamp(t, 50, 4050), pLimit = std::clamp(p, 50, 4050);
          ASSERT_NEAR(std::stod(dat[i][2]), -5 + 0.01 * tLimit, 0.0006) << "measurement " << n;
          ASSERT_NEAR(std::stod(dat[i][3]), 0.001 * pLimit, 0.0051) << "measurement " << n;  // two decimals
          for (const auto& [channel, count, limit] : {std::tuple{"Temp", t, tLimit}, std::tuple{"Press", p, pLimit}}) {
            if (limit == count) continue;
            expectedLog.push_back("\t" + std::to_string(n) + "\t" + Stamp(n, "24") + "\t" + channel + "\t" +
                                  std::to_string(count) + "\tDV-" + (count < 50 ? "min" : "max") + "  \t" +
                                  std::to_string(limit));
          }
        }
        EXPECT_GT(expectedLog.size(), 55u);
        std::vector<std::string> log;
        std::vector<std::string> summary;
        for (const std::string& line : test::FileLines(folder / "M123.OOR")) {
          if (line.find("\tTemp\t") != std::string::npos || line.find("\tPress\t") != std::string::npos)
            log.push_back(line);
          if (line.find("DV-OORS") != std::string::npos) summary.push_back(line);
        }
        EXPECT_EQ(log, expectedLog);
        // The temperature's counters, then the pressure's.
        std::vector<std::string> expectedSummary;
        for (const char* channel : {"\tTemp\t", "\tPress\t"}) {
          const auto lines = std::count_if(expectedLog.begin(), expectedLog.end(), [&](const std::string& line) {
            return line.find(channel) != std::string::npos;
          });
          expectedSummary.push_back("\tDV-OORS detected :  " + std::to_string(lines));
          expectedSummary.push_back("\tDV-OORS corrected:  " + std::to_string(lines));
        }
        EXPECT_EQ(summary, expectedSummary);
        EXPECT_EQ(r.gOorCountDV, static_cast<int>(expectedLog.size()));
      });
}

// The pressure corrected for the temperature, with constants that move it: the same to the last
// digit whether the formulas run on the decoding thread or on a thread of their own, and moved.
TEST_F(LongMemoryTest, TheTemperatureCorrectedPressureIsTheSameEitherWay) {
  ConvertBothWays(
      Records(12000),
      [](ConversionJob& job) {
        // Calibrated at count 1500 (10 °C); a count moves by 0.9 and 0.0003 of a degree's first
        // and second power.
        test::PutExtended(job.recorder.mid, 260, {1500, 0.9L, 0.0003L, 0, 0, 0});
        job.recorder.rid = job.recorder.mid;
      },
      [](const fs::path& folder, const ConversionResult&) {
        // The corrected counts differ from the raw ones (.BPD's second column is their difference).
        int moved = 0;
        for (const std::vector<std::string>& row : Rows(folder / "M123.BPD"))
          if (row.size() == 4 && row[3] != "0") ++moved;
        EXPECT_GT(moved, 10000);
      });
}

// A reconversion of the first measurements of a long memory ends there: its raw echo too (the
// same byte for byte as on one processor), though the formulas run on threads of their own.
TEST_F(LongMemoryTest, APartReconvertedEndsItsRawEchoWithItsLastMeasurement) {
  for (const int last : {1, 2048, 5001}) {
    SCOPED_TRACE("to measurement " + std::to_string(last));
    ConvertBothWays(
        Records(12000),
        [&](ConversionJob& job) {
          job.isReconvert = true;
          job.range.isReconversion = true;
          job.clock.isReconversion = true;
          job.range.gReconAllMeas = job.clock.gReconAllMeas = false;
          job.range.gConvertFromNr = job.clock.gConvertFromNr = 1;
          job.range.gConvertToNr = job.clock.gConvertToNr = last;
        },
        [&](const fs::path& folder, const ConversionResult& r) {
          EXPECT_EQ(Rows(folder / "M123.DAB").size(), static_cast<size_t>(last));
          EXPECT_EQ(r.rawRead.records, last);
        });
  }
}

// Values that are no number, and a record the file ends inside, are told alike however the
// records are read, at their lines of the file (past the first memory block too).
TEST_F(LongMemoryTest, ADamagedRawFileIsToldAlikeEitherWay) {
  const std::vector<Record> records = Records(15000);
  ConvertBothWays(
      [&](const fs::path& dad) {
        WriteDad(dad, records);
        std::string text = ReadText(dad);
        size_t at = 0;
        for (int line = 1; line < 40000; ++line) at = text.find("\r\n", at) + 2;
        text.replace(at, text.find("\r\n", at) - at, "x");  // line 40000, in the second memory block
        text += "12\r\n";                                   // one value of a record that never ends
        std::ofstream(dad, std::ios::binary) << text;
      },
      [](ConversionJob& job) { (void)job; },
      [&](const fs::path&, const ConversionResult& r) {
        const std::vector<std::string> lines = r.rawRead.Lines();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0], "Raw data: 1 value(s) not a number, replaced (first in line 40000)");
        // The file's last line.
        EXPECT_EQ(lines[1], "Raw data: 1 incomplete record(s) not converted (first ending in line 45001)");
        EXPECT_EQ(r.rawRead.validRecords, r.rawRead.records - 1);
      });
}

// The USB line's decoder reads its own records, two bytes each. A record with a value that is
// no number is converted with the substitute, one with a value above 255 makes no row yet keeps
// its place in time, and the piece of a record the file ends inside is echoed: on many
// processors as on one.
TEST_F(LongMemoryTest, AUsbMemoryKeepsEveryRecordInItsPlaceEitherWay) {
  ConvertBothWays(
      [](const fs::path& dad) {
        std::ofstream out(dad, std::ios::binary);
        for (int i = 1; i <= 20000; ++i) {
          const int count = 1000 + i * 37 % 50000;
          const std::string low = i == 7501 ? "x" : i == 15001 ? "300" : std::to_string(count & 255);
          out << low << "\r\n" << (count >> 8) << "\r\n";
        }
        out << "7\r\n";  // one byte of a record that never ends
      },
      [](ConversionJob& job) {
        job.recorder.typeNr = 42;  // Tarvik Zell USB: T = -5 + 0.001 count
        job.recorder.mid.assign(gTypeTable[42].MaxInd, 0);
        test::PutExtended(job.recorder.mid, 140, {-5.0L, 0.001L, 0, 0, 0, 0});
        job.recorder.rid = job.recorder.mid;
        job.oor.gOorUvTemp = {-5, 65};
        job.gConvOption = true;
      },
      [](const fs::path& folder, const ConversionResult& r) {
        const std::vector<std::string> lines = r.rawRead.Lines();
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[0], "Raw data: 1 value(s) not a number, replaced (first in line 15001)");
        EXPECT_EQ(lines[1], "Raw data: 1 incomplete record(s) not converted (first ending in line 40001)");
        EXPECT_EQ(lines[2], "Raw data: 1 value(s) above 255, their record(s) not converted (first in line 30001)");
        const std::vector<std::vector<std::string>> dab = Rows(folder / "M123.DAB");
        ASSERT_EQ(dab.size(), 19999u);
        EXPECT_EQ(dab[7500][0], "7501");
        EXPECT_EQ(dab[14999][0], "15000");
        EXPECT_EQ(dab[15000][0], "15002");
        EXPECT_EQ(dab.back()[0], "20000");
      });
}

}  // namespace
}  // namespace velmora
