// The banks of every model's packet layout, against the first packets and bank
// sizes of the recorder documentation written out here by hand.
#include <gtest/gtest.h>

#include <set>

#include "core/packet_layout_model_rows.h"

namespace velmora {
namespace {

// One line of a hand-written table: the models in the set share the layout. `other` counts only
// when `when` names a condition, so short entries can leave the last three fields to their
// defaults.
struct BankCase {
  std::set<int> models;
  TBankLayout layout;
  TBankVariant when = TBankVariant::None;
  TBankLayout other{};
  uint8_t version = 0;
};

// The model number is streamed into each check, because a failure inside the loop over models
// would otherwise not tell which row is wrong.
void ExpectSame(const TBankLayout& a, const TBankLayout& b, int m) {
  EXPECT_EQ(a.firstLen, b.firstLen) << m;
  EXPECT_EQ(a.firstPage, b.firstPage) << m;
  EXPECT_EQ(a.bank1Bytes, b.bank1Bytes) << m;
}

// Every model not in `cases` has `others`.
void ExpectBanks(const TBankRow& (*rowOf)(int), std::initializer_list<BankCase> cases, const TBankLayout& others) {
  for (int m = 0; m < int(kLoggerTypeCount); ++m) {
    // Starts from the fallback and is overwritten by a matching case. If a model stood in two
    // cases the later one would win without notice, so keep the sets disjoint.
    BankCase expected{{}, others, TBankVariant::None, {}, 0};
    for (const BankCase& c : cases)
      if (c.models.contains(m)) expected = c;
    const TBankRow& row = rowOf(m);
    ExpectSame(row.layout, expected.layout, m);
    EXPECT_EQ(row.when, expected.when) << m;
    // A row without a condition may hold anything in `other`; it is compared only where a
    // condition can select it.
    if (expected.when != TBankVariant::None) ExpectSame(row.other, expected.other, m);
    EXPECT_EQ(row.version, expected.version) << m;
  }
  // One number below the table and one just past its end must give the fallback layout, so rowOf
  // has to check its argument at both ends.
  ExpectSame(rowOf(-1).layout, others, -1);
  ExpectSame(rowOf(int(kLoggerTypeCount)).layout, others, int(kLoggerTypeCount));
}

TEST(PacketLayoutModelRows, BanksOf32KiBForEveryModel) {
  // Many rows can be checked by arithmetic: {36, 2, 32292} is 32768 - (2 * 256 - 36). Others, such
  // as model 14 with 64960, do not fit this, so take a new value from the documentation rather
  // than from the formula.
  ExpectBanks(Bank32KRowOf,
              {
                  {{0, 26, 31}, {36, 2, 32292}},
                  {{1}, {36, 2, 32292}, TBankVariant::FirstFirmware, {114, 2, 32370}},
                  {{2, 4, 18}, {192, 2, 32448}},
                  {{3, 20}, {192, 2, 32448}, TBankVariant::Type3Fw14, {192, 2, 65216}},
                  {{5}, {36, 3, 32036}, TBankVariant::OldCtdFirmware, {36, 2, 32292}},
                  {{8}, {36, 3, 32036}},
                  {{6}, {112, 2, 32368}},
                  {{7, 11}, {162, 2, 32418}},
                  {{9, 10, 15}, {192, 3, 32192}},
                  {{13}, {192, 2, 65216}, TBankVariant::BelowVersion, {192, 2, 7872}, 9},
                  {{14}, {192, 2, 64960}},
                  {{16}, {192, 3, 64704}, TBankVariant::OldMagneticFirmware, {192, 2, 32192}},
                  {{17}, {256, 4, 31936}},
                  {{23}, {192, 2, 65216}, TBankVariant::BelowVersion, {192, 2, 32448}, 2},
              },
              {46, 1, 32558});
}

TEST(PacketLayoutModelRows, BanksOf64KiBForEveryModel) {
  // Here the page is often one lower for the same arithmetic: {46, 0, 65326} is 65536 - (1 * 256 -
  // 46). Model 12, with 65217, is one byte off it.
  ExpectBanks(Bank64KRowOf,
              {
                  {{1}, {114, 2, 65426}},
                  {{2, 4}, {192, 1, 65216}},
                  {{3}, {192, 2, 65216}, TBankVariant::SixteenBitMode, {256, 0, 65216}},
                  {{5, 8}, {36, 2, 64804}},
                  {{6}, {112, 1, 65136}},
                  {{7, 11}, {162, 1, 65186}},
                  {{9, 10, 14, 15}, {192, 2, 64960}},
                  {{12}, {192, 1, 65217}},
                  {{13}, {192, 2, 16064}},
                  {{16}, {192, 3, 64704}, TBankVariant::OldMagneticFirmware, {192, 2, 64960}},
                  {{17}, {256, 4, 64511}},
                  {{20, 23}, {192, 2, 32448}},
              },
              {46, 0, 65326});
}

}  // namespace
}  // namespace velmora
