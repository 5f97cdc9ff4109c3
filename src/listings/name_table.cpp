/*
 * Fills the register name table through one bounds-checked setter: the list, range, pair, date and
 * coefficient operations work out register numbers and texts, then hand them to Set, which pads
 * and stores them. Reading goes through the subscript operator, which answers a register outside
 * the table with an empty name. A later write to a register replaces the earlier one.
 */
#include "listings/name_table.h"

namespace velmora {

std::string Padded(std::string_view name, std::size_t width) {
  std::string padded(name);
  if (padded.size() < width) padded.append(width - padded.size(), ' ');
  return padded;
}

const std::string& NameTable::operator[](std::size_t reg) const {
  // Static, because the returned reference must outlive the call.
  static const std::string kNone;
  return reg < names_.size() ? names_[reg] : kNone;
}

void NameTable::Set(std::size_t reg, std::string_view name, std::size_t width) {
  // Entry 0 has to stay empty, so register 0 is refused like one past the end.
  if (reg == 0 || reg >= names_.size()) return;
  names_[reg] = Padded(name, width);
}

void NameTable::SetList(std::size_t first, std::initializer_list<std::string_view> names, std::size_t width) {
  std::size_t reg = first;
  // The counter moves on even when Set drops a name, so names that do fit keep their registers.
  for (std::string_view name : names) Set(reg++, name, width);
}

void NameTable::Fill(std::size_t first, std::size_t last, std::string_view name, std::size_t width) {
  for (std::size_t reg = first; reg <= last && reg < names_.size(); ++reg) Set(reg, name, width);
}

void NameTable::NameLowHigh(std::string_view prefix, std::size_t r) {
  const std::string p(prefix);
  Set(r, p + "_L");
  Set(r + 1, p + "_H");
}

void NameTable::NameMaxMin(std::string_view prefix, std::size_t r) {
  const std::string p(prefix);
  NameLowHigh(p + "_max", r);
  NameLowHigh(p + "_min", r + 2);
}

void NameTable::NameDateTime(std::string_view prefix, std::size_t r) {
  const std::string p(prefix);
  for (std::string_view part : {"_Year", "_Month", "_Day", "_Hour", "_Min", "_Sec"}) Set(r++, p + std::string(part));
}

void NameTable::NameNumbered(std::string_view prefix, std::size_t r, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) Set(r + i, std::string(prefix) + std::to_string(i));
}

void NameTable::NameIndexed(std::string_view prefix, std::size_t r, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) Set(r + i, std::string(prefix) + "_" + std::to_string(i));
}

void NameTable::NameCoefficientGroups(std::string_view prefix, std::size_t r, int firstGroup, int lastGroup,
                                      int perGroup) {
  for (int g = firstGroup; g <= lastGroup; ++g)
    for (int d = 0; d < perGroup; ++d)
      Set(r++, std::string(prefix) + "_C" + std::to_string(g) + "_" + std::to_string(d));
}

void NameTable::ReferenceBlock(std::string_view prefix, std::size_t r) {
  NameIndexed(std::string(prefix) + "_REF", r, 10);
  // With r = 100 the REF names take 100 to 109, C1_0 lands on 110 and C5_9 on 159.
  NameCoefficientGroups(prefix, r + 10, 1, 5);
}

}  // namespace velmora
