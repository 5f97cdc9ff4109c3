/*
 * Rows of the chosen kinds pass through a queue per kind on their way to the data sets, oldest
 * first, so each kind keeps the order in which its rows were added. Add and Unpin both trim the
 * queue through ReleaseOld, while SetValue looks in the queue before turning to the data set.
 * Release has to end the pass, because trimming leaves at least one row behind.
 */
#include "conversion/decoders/held_rows.h"

#include <algorithm>

namespace velmora {

HeldRows::HeldRows(std::initializer_list<ConvFileKind> held) {
  for (ConvFileKind kind : held) heldKinds_[Index(kind)] = true;
}

void HeldRows::Add(DataSetRows& rows, ConvFileKind kind, int number, std::span<const double> values,
                   TDateTime when) {
  if (!heldKinds_[Index(kind)] || !rows.Has(kind)) {
    rows.Add(kind, number, values, when);
    return;
  }
  // Count runs before the push, so it yields the new row's own index: with 10 rows handed over and
  // 2 waiting, it is 12.
  held_[Index(kind)].push_back(Row{Count(rows, kind), number, {values.begin(), values.end()}, when});
  ReleaseOld(rows, kind);
}

int HeldRows::Count(const DataSetRows& rows, ConvFileKind kind) const {
  return rows.Count(kind) + static_cast<int>(held_[Index(kind)].size());
}

void HeldRows::SetValue(DataSetRows& rows, ConvFileKind kind, int row, int column, double value) {
  std::deque<Row>& held = held_[Index(kind)];
  const auto at = std::find_if(held.begin(), held.end(), [row](const Row& r) { return r.index == row; });
  if (at == held.end()) {
    rows.SetValue(kind, row, column, value);
    return;
  }
  if (column < 0) return;
  // A row holds its values up to its last given one; a later column is filled with nulls.
  if (static_cast<size_t>(column) >= at->values.size()) at->values.resize(static_cast<size_t>(column) + 1, kNullValue);
  at->values[static_cast<size_t>(column)] = value;
}

void HeldRows::Unpin(DataSetRows& rows, ConvFileKind kind) {
  pins_[Index(kind)] = -1;
  ReleaseOld(rows, kind);
}

// With rows 3 to 7 held and a pin on 5, rows 3 and 4 go; without a pin only 7 stays.
void HeldRows::ReleaseOld(DataSetRows& rows, ConvFileKind kind) {
  std::deque<Row>& held = held_[Index(kind)];
  const int pin = pins_[Index(kind)];
  while (held.size() > 1 && (pin < 0 || held.front().index < pin)) Hand(rows, kind, held);
}

void HeldRows::Hand(DataSetRows& rows, ConvFileKind kind, std::deque<Row>& held) {
  const Row& row = held.front();
  rows.Add(kind, row.number, row.values, row.when);
  // `row` refers into the queue, so the pop must come after the Add.
  held.pop_front();
}

void HeldRows::Release(DataSetRows& rows) {
  for (size_t i = 0; i < held_.size(); ++i) {
    pins_[i] = -1;
    while (!held_[i].empty()) Hand(rows, static_cast<ConvFileKind>(i), held_[i]);
  }
}

}  // namespace velmora
