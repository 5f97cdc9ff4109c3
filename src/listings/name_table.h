#pragma once
// The name of every register of one image: entry r names register r, entry 0
// stays empty. The naming operations below are the building blocks of the
// register and RAM name layouts; a name aimed at a register outside the table
// is dropped, so a layout written for a longer image never runs past a shorter
// one (the older firmware of some models keeps fewer registers).
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// `name` with trailing blanks up to `width` characters (a longer name stays as it is).
std::string Padded(std::string_view name, std::size_t width);

class NameTable {
 public:
  // A table of registers 1..lastRegister, every name empty.
  explicit NameTable(std::size_t lastRegister = 0) : names_(lastRegister + 1) {}

  std::size_t lastRegister() const { return names_.size() - 1; }
  // The stored name; empty outside the table.
  const std::string& operator[](std::size_t reg) const;

  // One name as given; width 0 stores it without trailing blanks.
  void Set(std::size_t reg, std::string_view name, std::size_t width = 0);
  // Consecutive names from `first`, each padded to `width`.
  void SetList(std::size_t first, std::initializer_list<std::string_view> names, std::size_t width = 0);
  // The same name on first..last.
  void Fill(std::size_t first, std::size_t last, std::string_view name, std::size_t width = 0);

  // "NU" on first..last; nothing when last < first.
  void FillNotUsed(std::size_t first, std::size_t last) { Fill(first, last, "NU"); }
  // prefix_L at r, prefix_H at r + 1.
  void NameLowHigh(std::string_view prefix, std::size_t r);
  // prefix_max_L, prefix_max_H, prefix_min_L, prefix_min_H on r..r + 3.
  void NameMaxMin(std::string_view prefix, std::size_t r);
  // prefix_Year, _Month, _Day, _Hour, _Min, _Sec on r..r + 5.
  void NameDateTime(std::string_view prefix, std::size_t r);
  // prefix0, prefix1, ... on r..r + count - 1.
  void NameNumbered(std::string_view prefix, std::size_t r, std::size_t count);
  // prefix_0, prefix_1, ... on r..r + count - 1.
  void NameIndexed(std::string_view prefix, std::size_t r, std::size_t count);
  // prefix_C<g>_<d> for g = firstGroup..lastGroup, d = 0..perGroup - 1, from r on.
  void NameCoefficientGroups(std::string_view prefix, std::size_t r, int firstGroup, int lastGroup, int perGroup = 10);
  // The 60 calibration coefficients prefix_C0_0 ... prefix_C5_9 from r on.
  void CoefficientBlock(std::string_view prefix, std::size_t r) { NameCoefficientGroups(prefix, r, 0, 5); }
  // prefix_REF_0 ... prefix_REF_9, then prefix_C1_0 ... prefix_C5_9: 60 names from r on.
  void ReferenceBlock(std::string_view prefix, std::size_t r);

 private:
  std::vector<std::string> names_;
};

}  // namespace velmora
