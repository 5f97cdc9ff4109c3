// A data file whose lines are read on several threads gives what one reader gives: the rows in
// file order, null cells, the unreadable lines with their numbers, and the first bad value's
// error.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "data/data_errors.h"
#include "data/data_set.h"
#include "data/wait_progress.h"
#include "test_support.h"

using namespace velmora;
using velmora::test::WriteBytes;

namespace {

// Four lines, so data line n stands in line n + 4 of the file, as long as a body holds one line
// for each number.
const std::string kHeader =
    "#B\tx\r\n##\tSeries\t0\tA\tclRed\t0\tA\t1\r\n##\tSeries\t1\tB\tclBlue\t0\tB\t2\r\n"
    "#7\tDate def.:\tyyyy-mm-dd\t-\r\n";

std::string Line(int n, const std::string& a, const std::string& b) {
  return std::to_string(n) + "\t2024-01-01 00:00:" + (n % 60 < 10 ? "0" : "") + std::to_string(n % 60) + "\t" + a +
         "\t" + b + "\r\n";
}

// Numbered lines with a value pattern that changes from line to line.
std::string Lines(int from, int to) {
  std::string text;
  for (int n = from; n <= to; ++n) text += Line(n, std::to_string(n) + ".5", n % 7 == 0 ? "" : std::to_string(-n));
  return text;
}

struct Case {
  const char* name;
  std::string body;
};

std::vector<Case> Cases() {
  std::string lastWithoutEnd = Lines(1, 40);
  lastWithoutEnd += "41\t2024-01-01 00:00:41\t1\t2";
  return {
      {"plain rows", Lines(1, 200)},
      {"fewer lines than threads", Lines(1, 3)},
      {"blank and unreadable lines", Lines(1, 30) + "\r\n   \r\n" + "31\tnot a date\t1\t2\r\n" + Lines(32, 60) +
                                         "\r\n" + "61\r\n" + Lines(62, 90) + "\r\n\r\n"},
      {"a last line without its end", lastWithoutEnd},
      {"lines ending in LF only", "1\t2024-01-01 00:00:01\t1\t2\n2\t2024-01-01 00:00:02\t_\t3\n" + Lines(3, 50)},
      {"quoted and null cells", Lines(1, 20) + "21\t2024-01-01 00:00:21\t\"\"\t_\r\n" + Lines(22, 50)},
      {"a bad value late in the file", Lines(1, 80) + "81\t2024-01-01 00:00:21\t1x\t2\r\n" + Lines(82, 100)},
      {"two bad values",
       Lines(1, 10) + "11\t2024-01-01 00:00:11\tx\t2\r\n" + Lines(12, 90) + "91\t2024-01-01 00:00:31\ty\t2\r\n"},
  };
}

class ParallelReading : public velmora::test::DataFixture {
 protected:
  // The whole outcome of reading a file: rows as text, the unreadable lines, or the error.
  std::string Outcome(const std::string& path, bool parallel) {
    // The limit is a file size: 0 lets a file of any size be read on several threads, INT64_MAX
    // lies beyond any real file and keeps one reader.
    env.parallelReadFromBytes = parallel ? 0 : INT64_MAX;
    std::string out;
    try {
      auto d = TData::CreateFromFile(path, env);
      for (int r = 0; r < d->DataCount(); ++r) {
        out += std::to_string(d->MeasurementNumber(r)) + " " + std::to_string(d->XValue()[r]);
        for (int s = 0; s < d->SeriesCount(); ++s)
          out += d->IsNull(s, r) ? " null" : " " + std::to_string(d->YValue(s)[r]);
        out += "\n";
      }
      for (const auto& p : d->ReadProblems()) out += "unreadable " + std::to_string(p.line) + ": " + p.text + "\n";
    } catch (const std::exception& e) {
      // The message carries the line number, so comparing two outcomes also compares where the bad
      // value was found.
      out += std::string("error: ") + e.what();
    }
    return out;
  }
};

TEST_F(ParallelReading, GivesWhatOneReaderGives) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    WriteBytes(Path("f.dat"), kHeader + c.body);
    const std::string alone = Outcome(Path("f.dat"), false);
    // Two empty outcomes would be equal as well, so the reference must hold something before it is
    // compared.
    ASSERT_FALSE(alone.empty());
    EXPECT_EQ(Outcome(Path("f.dat"), true), alone);
  }
}

TEST_F(ParallelReading, TheFirstBadValueInTheFileIsTheOneReported) {
  WriteBytes(Path("f.dat"), kHeader + Lines(1, 10) + "11\t2024-01-01 00:00:11\tx\t2\r\n" + Lines(12, 90) +
                                "91\t2024-01-01 00:00:31\ty\t2\r\n");
  env.parallelReadFromBytes = 0;
  try {
    TData::CreateFromFile(Path("f.dat"), env);
    FAIL() << "a bad value was read";
  } catch (const ConvertError& e) {
    EXPECT_EQ(std::string(e.what()), "'x' is not a valid floating point value (line 15)");
  }
}

TEST_F(ParallelReading, TheWaitWindowCountsUpToEveryLine) {
  WriteBytes(Path("f.dat"), kHeader + Lines(1, 25000));
  test::RecordingProgress progress;
  // env is given only the address, so progress has to live until the reading is done.
  env.progress = &progress;
  env.parallelReadFromBytes = 0;
  auto d = TData::CreateFromFile(Path("f.dat"), env);
  EXPECT_EQ(d->DataCount(), 25000);
  ASSERT_FALSE(progress.lines.empty());
  // Header lines are not counted: the file has 25004 lines and the last report is 25000.
  EXPECT_EQ(progress.lines.back(), 25000);
  // The counts must rise strictly, without a repeat or a step back, in whatever order the threads
  // finish.
  for (size_t i = 1; i < progress.lines.size(); ++i) EXPECT_LT(progress.lines[i - 1], progress.lines[i]);
}

}  // namespace
