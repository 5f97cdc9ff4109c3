#pragma once
// The last row of some data sets, held back while the next measurement may still write into
// it: a data set hands its rows to its file a block at a time, and a row handed over can no
// longer change.
#include <array>
#include <initializer_list>
#include <optional>
#include <span>
#include <vector>

#include "conversion/data_set_rows.h"

namespace velmora {

class HeldRows {
 public:
  explicit HeldRows(std::initializer_list<ConvFileKind> held);

  // Adds a row; of a held kind it waits, and the row it replaces goes to `rows`.
  void Add(DataSetRows& rows, ConvFileKind kind, int number, std::span<const double> values, TDateTime when);
  // The rows added so far, the held one included.
  int Count(const DataSetRows& rows, ConvFileKind kind) const;
  // Replaces a value of a row added so far, whether held or with `rows`.
  void SetValue(DataSetRows& rows, ConvFileKind kind, int row, int column, double value);
  // The held rows go to `rows`: at the end of the pass.
  void Release(DataSetRows& rows);

 private:
  struct Row {
    int index = 0;
    int number = 0;
    std::vector<double> values;
    TDateTime when = 0;
  };
  static size_t Index(ConvFileKind kind) { return static_cast<size_t>(kind); }
  void ReleaseKind(DataSetRows& rows, ConvFileKind kind);

  std::array<bool, 10> heldKinds_{};
  std::array<std::optional<Row>, 10> held_{};
};

}  // namespace velmora
