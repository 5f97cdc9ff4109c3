#include "data/parallel_data_lines.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <string>
#include <thread>
#include <vector>

#include "data/data_line_parser.h"

namespace velmora {
namespace {

// One thread's run of whole lines and what reading it gave.
struct Run {
  std::string_view text;
  int lines = 0;      // lines in the run, a last one without its line end included
  int firstLine = 0;  // file line number of the run's first line
  int firstRow = 0;   // row the run's first line would fill
  int rows = 0;       // rows the run filled, from firstRow on
  std::vector<TData::LineProblem> problems;
  std::exception_ptr error;
  std::atomic<int> read{0};  // lines read so far, for the progress of the whole file
};

// Cuts the text into up to `count` runs, each ending with a line end (the last one may not).
std::vector<std::string_view> CutIntoRuns(std::string_view text, unsigned count) {
  std::vector<std::string_view> runs;
  size_t begin = 0;
  for (unsigned i = 1; i <= count && begin < text.size(); ++i) {
    size_t end = text.size();
    if (i < count) {
      end = std::max(begin, text.size() / count * i);
      const size_t lineEnd = text.find('\n', end);
      end = lineEnd == std::string_view::npos ? text.size() : lineEnd + 1;
    }
    runs.push_back(text.substr(begin, end - begin));
    begin = end;
  }
  return runs;
}

int CountLines(std::string_view text) {
  const auto ends = std::count(text.begin(), text.end(), '\n');
  return static_cast<int>(ends) + (!text.empty() && text.back() != '\n' ? 1 : 0);
}

// Runs `work(i)` for every run, the first on the calling thread; waits for all.
template <typename Work>
void ForEachRun(size_t runs, Work work) {
  std::vector<std::jthread> others;
  others.reserve(runs);
  for (size_t i = 1; i < runs; ++i) others.emplace_back([&work, i] { work(i); });
  if (runs > 0) work(0);
}

class RunReader {
 public:
  RunReader(const DataLinesFormat& format, TData& data) : format_(format), data_(data) {}

  // `report` is called every so many lines with the count read so far; only the calling
  // thread's run reports.
  template <typename Report>
  void Read(Run& run, Report report) {
    try {
      DataLineParser parser(format_.header, format_.settings, format_.currentYear, format_.now);
      std::string_view rest = run.text;
      for (int i = 0; i < run.lines; ++i) {
        const size_t end = std::min(rest.find('\n'), rest.size());
        ReadLine(parser, rest.substr(0, end), run.firstLine + i, run);
        rest.remove_prefix(std::min(end + 1, rest.size()));
        if ((i + 1) % kPublishEvery == 0) {
          run.read.store(i + 1, std::memory_order_relaxed);
          report();
        }
      }
      run.read.store(run.lines, std::memory_order_relaxed);
    } catch (...) {
      run.error = std::current_exception();
    }
  }

 private:
  static constexpr int kPublishEvery = 4096;

  void ReadLine(DataLineParser& parser, std::string_view line, int lineNumber, Run& run) {
    switch (parser.Parse(line, lineNumber)) {
      case DataLineParser::Outcome::kBlank: break;
      case DataLineParser::Outcome::kUnreadable:
        run.problems.push_back({lineNumber, std::string(parser.Line())});
        [[fallthrough]];
      case DataLineParser::Outcome::kRow:
        data_.Add2GraphAt(run.firstRow + run.rows, parser.Number(), parser.When(), parser.Values());
        ++run.rows;
        break;
    }
  }

  const DataLinesFormat& format_;
  TData& data_;
};

// Lines read by all runs, for the wait window: it is told each ten thousand passed.
class ProgressOfRuns {
 public:
  ProgressOfRuns(const std::vector<Run>& runs, const std::function<void(int)>& progress)
      : runs_(runs), progress_(progress) {}
  void operator()() {
    if (!progress_) return;
    int read = 0;
    for (const Run& run : runs_) read += run.read.load(std::memory_order_relaxed);
    const int passed = read / kStep * kStep;
    if (passed > told_) progress_(told_ = passed);
  }
  void Finish(int total) {
    if (progress_ && total > told_) progress_(total);
  }

 private:
  static constexpr int kStep = 10000;
  const std::vector<Run>& runs_;
  const std::function<void(int)>& progress_;
  int told_ = 0;
};

}  // namespace

int ReadDataLinesInParallel(std::string_view text, int firstLineNumber, const DataLinesFormat& format, TData& data,
                            unsigned threads, const std::function<void(int)>& progress) {
  const std::vector<std::string_view> pieces = CutIntoRuns(text, std::max(1u, threads));
  std::vector<Run> runs(pieces.size());
  ForEachRun(runs.size(), [&](size_t i) {
    runs[i].text = pieces[i];
    runs[i].lines = CountLines(pieces[i]);
  });
  const int base = data.DataCount();
  int lines = 0;
  for (Run& run : runs) {
    run.firstLine = firstLineNumber + lines;
    run.firstRow = base + lines;
    lines += run.lines;
  }
  data.ReserveRows(base + lines);
  data.MakeRoomForRows(base + lines);

  RunReader reader(format, data);
  ProgressOfRuns tell(runs, progress);
  ForEachRun(runs.size(), [&](size_t i) {
    if (i == 0)
      reader.Read(runs[i], tell);
    else
      reader.Read(runs[i], [] {});
  });

  int rows = base;
  for (Run& run : runs) {
    if (run.error) std::rethrow_exception(run.error);
    for (TData::LineProblem& problem : run.problems) data.AddReadProblem(problem.line, std::move(problem.text));
    data.CloseRowGap(run.firstRow, rows, run.rows);
    rows += run.rows;
  }
  data.SetFilledRows(rows);
  tell.Finish(lines);
  return lines;
}

}  // namespace velmora
