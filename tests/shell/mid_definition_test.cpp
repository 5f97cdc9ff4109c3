// The stored setup of a MID image read back into the definition.
#include <gtest/gtest.h>

#include "core/global_variables.h"
#include "core/model_table.h"
#include "core/per_model_tables.h"
#include "core/startup.h"
#include "shell/mid_definition.h"

namespace velmora::test {
namespace {

// Each test starts from a restored model table and a new logger built with the type numbers 0 to
// kLoggerTypeCount - 1, so changes to either don't carry over. The services need no real clock,
// dialog or INI: now is fixed at 2026-12-14 10:00, errors collects the messages and written keeps
// the start given to writeIni.
class MidDefinitionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RestoreModelTableDefaults();
    RArrayOfLoggerType all;
    for (int i = 0; i < int(kLoggerTypeCount); ++i) all.push_back(TLoggerType(i));
    logger = std::make_unique<TCurrentLogger>(all);
    services.now = [] { return EncodeDateTime({2026, 12, 14}, {10, 0, 0, 0}); };
    services.showError = [this](const char* text) { errors.push_back(text); };
    services.writeIni = [this](TDateTime start) { written = start; };
  }
  std::unique_ptr<TCurrentLogger> logger;
  MidDecodeServices services;
  std::vector<std::string> errors;
  // Matches no start expected here, so it shows when writeIni was not called.
  TDateTime written = -1;
  TMeasurementDefinition def;
};

TEST_F(MidDefinitionTest, OlderLayoutSlotsAndDelayedStart) {
  logger->SetTypeNr(QBXVessaNr);
  logger->SetRecVersion(10);
  RegisterImage mid(319);
  mid[18] = 14, mid[19] = 12, mid[20] = 26, mid[21] = 0, mid[22] = 30, mid[23] = 8;  // 2026-12-14 08:30:00
  mid[62] = 26, mid[63] = 0, mid[64] = 15, mid[65] = 0;                              // 26 hours 15 minutes later
  // Slot 1: primary with the secondary channel, 0 h, 2 min, 30 s, 100 measurements, G 3.
  mid[66] = 0x18, mid[67] = 0, mid[68] = 3, mid[69] = 2, mid[70] = 30, mid[71] = 100, mid[72] = 0;
  for (int step = 115; step <= 128; ++step) mid[step] = 1;
  // Must follow the loop, which writes 1 to register 128 as well.
  mid[128] = 2;
  const TDateTime start = Mid2NtNms(def, mid, *logger, true, services);
  // 08:30 on the 14th plus 26 hours is 10:30 on the 15th, and 15 minutes more give 10:45; a delay
  // over 24 hours checks that the day is carried too.
  EXPECT_DOUBLE_EQ(start, EncodeDateTime({2026, 12, 15}, {10, 45, 0, 0}));
  EXPECT_DOUBLE_EQ(written, start);
  EXPECT_EQ(def.NmsIntervalPrim[0], 2);
  EXPECT_EQ(def.NmsTemplateMeasITs[0].M, 2);
  EXPECT_EQ(def.NmsTemplateMeasITs[0].S, 30);
  EXPECT_EQ(def.NmsTemplateMeasITs[0].N, 100);
  EXPECT_EQ(def.NmsIntervalSecondary, 3);
  EXPECT_EQ(def.NmsGenIM, 1);
  EXPECT_TRUE(errors.empty());
}

TEST_F(MidDefinitionTest, AlternatingIntervalsAndRepairedDate) {
  logger->SetTypeNr(TarvikZellNr);
  logger->SetRecVersion(13);
  RegisterImage mid(209);
  mid[18] = 0, mid[19] = 13;  // no valid date: 1 January 2001
  mid[67] = 1, mid[69] = 2, mid[70] = 3, mid[71] = 10;
  // The same four values again, eight registers higher: 67, 69, 70, 71 become 75, 77, 78, 79.
  mid[75] = 1, mid[77] = 2, mid[78] = 3, mid[79] = 10;
  Mid2NtNms(def, mid, *logger, true, services);
  EXPECT_EQ(def.NmsI1H, 1);
  EXPECT_EQ(def.NmsI1N, 10);
  EXPECT_EQ(def.NmsGenIM, 0);
  EXPECT_EQ(def.NmsIntervalM, 2);
}

}  // namespace
}  // namespace velmora::test
