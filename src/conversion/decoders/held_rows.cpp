#include "conversion/decoders/held_rows.h"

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
  const int index = Count(rows, kind);
  ReleaseKind(rows, kind);
  held_[Index(kind)] = Row{index, number, {values.begin(), values.end()}, when};
}

int HeldRows::Count(const DataSetRows& rows, ConvFileKind kind) const {
  return rows.Count(kind) + (held_[Index(kind)] ? 1 : 0);
}

void HeldRows::SetValue(DataSetRows& rows, ConvFileKind kind, int row, int column, double value) {
  std::optional<Row>& held = held_[Index(kind)];
  if (!held || held->index != row) {
    rows.SetValue(kind, row, column, value);
    return;
  }
  if (column < 0) return;
  // A row holds its values up to its last given one; a later column is filled with nulls.
  if (static_cast<size_t>(column) >= held->values.size()) held->values.resize(static_cast<size_t>(column) + 1, kNullValue);
  held->values[static_cast<size_t>(column)] = value;
}

void HeldRows::ReleaseKind(DataSetRows& rows, ConvFileKind kind) {
  std::optional<Row>& held = held_[Index(kind)];
  if (!held) return;
  rows.Add(kind, held->number, held->values, held->when);
  held.reset();
}

void HeldRows::Release(DataSetRows& rows) {
  for (size_t i = 0; i < held_.size(); ++i) ReleaseKind(rows, static_cast<ConvFileKind>(i));
}

}  // namespace velmora
