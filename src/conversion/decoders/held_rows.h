#pragma once
// The last rows of some data sets, held back while a later measurement may still write into
// them: a data set hands its rows to its file a block at a time, and a row handed over can no
// longer change. The last row of a held set always waits; a pinned row waits with every row
// after it until it is unpinned.
#include <array>
#include <deque>
#include <initializer_list>
#include <span>
#include <vector>

#include "conversion/data_set_rows.h"

namespace velmora {

class HeldRows {
 public:
  explicit HeldRows(std::initializer_list<ConvFileKind> held);

  // Adds a row; of a held kind it waits, and the rows it no longer needs to keep go to `rows`.
  void Add(DataSetRows& rows, ConvFileKind kind, int number, std::span<const double> values, TDateTime when);
  // The rows added so far, the held ones included.
  int Count(const DataSetRows& rows, ConvFileKind kind) const;
  // Replaces a value of a row added so far, whether held or with `rows`.
  void SetValue(DataSetRows& rows, ConvFileKind kind, int row, int column, double value);
  // Row `row` of a held kind (and every later one) waits until Unpin.
  void Pin(ConvFileKind kind, int row) { pins_[Index(kind)] = row; }
  void Unpin(DataSetRows& rows, ConvFileKind kind);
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
  // Hands over the rows before the last one that no pin keeps.
  void ReleaseOld(DataSetRows& rows, ConvFileKind kind);
  static void Hand(DataSetRows& rows, ConvFileKind kind, std::deque<Row>& held);

  std::array<bool, 10> heldKinds_{};
  std::array<std::deque<Row>, 10> held_{};
  std::array<int, 10> pins_{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};

}  // namespace velmora
