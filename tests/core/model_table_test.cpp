/*
 * Checks the recorder model table and the lookups around it: from type codes to models and names,
 * the battery life, and the check made at start-up. The built-in rows are compared field by field
 * with a tab-separated file that is read when the test runs, so a changed row needs the same
 * change in that file. Cases that alter shared state, namely the start-up table, the edition or
 * the current recorder, run in fixtures derived from CoreStateTest.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/battery_life.h"
#include "core/early_rid_images.h"
#include "core/model_table.h"
#include "core/per_model_tables.h"
#include "core_state.h"

namespace velmora {
namespace {

using test::CoreStateTest;

TEST(TypeFromTypeCode, OldAndNewCodesFindTheirModel) {
  struct Case {
    uint8_t code;
    TLoggerType model;
  };
  // Several codes can lead to one model: 50 and 51 both give TarvikZellNr, and 70 and 71 both give
  // QBXWiskNr.
  const Case cases[] = {
      {52, TarvikGTnr}, {50, TarvikZellNr},      {51, TarvikZellNr},   {70, QBXWiskNr},       {71, QBXWiskNr},
      {30, QBXTiskNr},  {31, QBXTiskNr},         {72, QbxWiskHRTNr},   {75, QbxWiskHRTNr},    {1, ltRimel},
      {10, PTHessalNr}, {96, QbxUlvoHrtActG2Nr}, {98, QbxUlvoAtHrtNr}, {55, TarvikZellUsbNr},
  };
  for (const Case& c : cases) {
    // Cast to int because a uint8_t would be printed as a character.
    SCOPED_TRACE(int(c.code));
    const auto type = TypeFromTypeCode(c.code);
    // Stops the test on an empty result, since the next line dereferences the optional.
    ASSERT_TRUE(type.has_value());
    EXPECT_EQ(*type, c.model);
  }
}

TEST(TypeFromTypeCode, UnknownCodeGivesNoModel) {
  // Code 0 must find no model here, although FindTypeCode itself does match a 0 when the table it
  // is given contains one, as the next test shows.
  for (int code : {0, 2, 99, 100, 255}) EXPECT_FALSE(TypeFromTypeCode(uint8_t(code)).has_value()) << code;
}

TEST(FindTypeCode, TakesTheFirstMatchingModel) {
  // The braces set all entries to 0. Code 200 is then present at 7 and 30 and the lower index
  // wins, while a search for 0 ends at the first entry.
  PerModel<uint8_t> codes{};
  codes[7] = 200;
  codes[30] = 200;
  EXPECT_EQ(FindTypeCode(200, codes), QBXLogicNr);
  EXPECT_EQ(FindTypeCode(0, codes), TarvikZellNr);
  EXPECT_FALSE(FindTypeCode(201, codes).has_value());
}

TEST(RecorderTypeName, NamesTheModelOfEitherCodeSet) {
  EXPECT_EQ(RecorderTypeName(52), "Tarvik GT");
  EXPECT_EQ(RecorderTypeName(50), "Tarvik Zell");
  EXPECT_EQ(RecorderTypeName(75), "QBX Wisk-HRT");
  EXPECT_EQ(RecorderTypeName(1), "Rimel");
  // An unknown code yields a readable text, not an empty name or an exception.
  EXPECT_EQ(RecorderTypeName(99), "Unknown type");
}

TEST(ModelTable, RowsThatOtherTablesDependOn) {
  // Spot checks of rows whose values the link and the checksum use directly.
  EXPECT_EQ(gTypeTable[QBXVessaNr].Name, "QBX Vessa");
  EXPECT_EQ(gTypeTable[QBXVessaNr].Baud, 4800);
  EXPECT_EQ(gTypeTable[QBXVessaNr].MaxInd, 319);
  EXPECT_EQ(gTypeTable[QBXVessaNr].CRCA, 30);
  EXPECT_EQ(gTypeTable[PTHessalNr].MaxInd, 1024);
  EXPECT_EQ(gTypeTable[PTHessalNr].HInd, 306);
  EXPECT_EQ(gTypeTable[TarvikZellNr].CRCA, 88);
  EXPECT_EQ(gTypeTable[TarvikTDNr].MaxData, 33554432);
  // Allows for rounding in the last places of a float, unlike the exact comparisons of the integer
  // fields around it.
  EXPECT_FLOAT_EQ(gTypeTable[QBXVessaFNr].AMeas, 0.0075f);
  EXPECT_EQ(gTypeTable[ltRimel].NrCh, 7);
  EXPECT_EQ(gTypeTable[ltRimel].CmHNr, 15);
  EXPECT_EQ(gTypeTable[ltRimel].Baud, 0);
  EXPECT_EQ(gTypeTable[QbxUlvoHrtActG2Nr].Letter, "CAL");
  EXPECT_EQ(gTypeFileNames[QbxUlvoHrtActG2Nr], "QbxCAL2");
  EXPECT_EQ(gLatestFwVersion[PTHessalNr], 35);
  EXPECT_FLOAT_EQ(gBatteryCurrents[PTHessalNr][7], 110368248.0f);
  EXPECT_EQ(gTypeReportText[TarvikCompassNr], "Temp., Press., 3D-Tilt, Compass");
  EXPECT_EQ(gClockTrimValues[QbxVessaHrtActNr], 1);
  EXPECT_EQ(gTypeMemoryBytes[PTHessalNr], 65536000);
  EXPECT_EQ(gTypeMaxMeasurements[TarvikZellUsbNr], 33554432);
}

// The fields of a row of the written-down table by column name, as text.
std::vector<std::map<std::string, std::string>> WrittenModelRows() {
  // If the file cannot be opened, no rows are read and the row count check of the calling test
  // fails.
  std::ifstream in(std::filesystem::path(VELMORA_TEST_DATA) / "core" / "model_rows.tsv");
  const auto cells = [](const std::string& line) {
    std::vector<std::string> out;
    std::istringstream fields(line);
    // Two tabs in a row give an empty cell, so later columns keep their position. An empty cell
    // after the last tab is not produced, which makes such a row shorter than the header.
    for (std::string cell; std::getline(fields, cell, '\t');) out.push_back(cell);
    return out;
  };
  std::string line;
  std::getline(in, line);
  const std::vector<std::string> names = cells(line);
  std::vector<std::map<std::string, std::string>> rows;
  while (std::getline(in, line)) {
    const std::vector<std::string> values = cells(line);
    std::map<std::string, std::string>& row = rows.emplace_back();
    // Pairs names and values by position up to the shorter of the two. A column without a value is
    // then absent from the map, and reading it with at throws.
    for (std::size_t i = 0; i < names.size() && i < values.size(); ++i) row[names[i]] = values[i];
  }
  return rows;
}

// Every field of every row, against the model table as written down for the recorders
// (tests/data/core/model_rows.tsv), which is kept apart from the program's own table.
TEST(ModelTable, EveryRowHoldsItsModelsValues) {
  const auto rows = WrittenModelRows();
  // Stops here on a different count, because the loop indexes the rows by model number.
  ASSERT_EQ(rows.size(), kLoggerTypeCount);
  for (std::size_t m = 0; m < kLoggerTypeCount; ++m) {
    const auto& w = rows[m];
    const TRec& r = kTypeTableDefaults[m];
    SCOPED_TRACE("model " + w.at("Ord"));
    // at throws when a column is missing, so a renamed column fails the test and does not count as
    // 0.
    const auto number = [&w](const char* field) { return std::stoll(w.at(field)); };
    const auto real = [&w](const char* field) { return std::stof(w.at(field)); };
    // The file has to list its rows in model order, as the row position serves as the model
    // number.
    EXPECT_EQ(std::stoul(w.at("Ord")), m);
    EXPECT_EQ(r.Name, w.at("Name"));
    EXPECT_EQ(r.Letter, w.at("Letter"));
    // Widened to int64_t so that fields of different widths can share one loop. The last three
    // values come from separate per-model tables, not from the row itself.
    const std::pair<const char*, int64_t> integers[] = {{"NrCh", r.NrCh},
                                                        {"Baud", r.Baud},
                                                        {"MaxInd", r.MaxInd},
                                                        {"HInd", r.HInd},
                                                        {"MaxRam", r.MaxRam},
                                                        {"MaxData", r.MaxData},
                                                        {"TCA", r.TCA},
                                                        {"PCA", r.PCA},
                                                        {"PTCA", r.PTCA},
                                                        {"FEEnd", r.FEEnd},
                                                        {"CRCA", r.CRCA},
                                                        {"RSACA", r.RSACA},
                                                        {"RSACN", r.RSACN},
                                                        {"SVP", r.SVP},
                                                        {"SVA", r.SVA},
                                                        {"FlagA", r.FlagA},
                                                        {"MaxMeas", r.MaxMeas},
                                                        {"ABA", r.ABA},
                                                        {"CmVNr", r.CmVNr},
                                                        {"CmHNr", r.CmHNr},
                                                        {"DT", r.DT},
                                                        {"TLife", r.TLife},
                                                        {"TMMBVA", r.TMMBVA},
                                                        {"PMMBVA", r.PMMBVA},
                                                        {"PSensAdr", r.PSensAdr},
                                                        {"OldCode", gTypeCodesOld[m]},
                                                        {"NewCode", gTypeCodesNew[m]},
                                                        {"LatestFirmware", gLatestFwVersion[m]}};
    for (const auto& [field, value] : integers) EXPECT_EQ(value, number(field)) << field;
    const std::pair<const char*, float> reals[] = {
        {"ADecay", r.ADecay}, {"ASleep", r.ASleep}, {"AWake", r.AWake}, {"AMeas", r.AMeas}};
    // Compared exactly, as both sides are floats and the written value is parsed to the same
    // precision.
    for (const auto& [field, value] : reals) EXPECT_EQ(value, real(field)) << field;
    EXPECT_EQ(gTypeFileNames[m], w.at("FileName"));
  }
}

class ModelTableCheck : public CoreStateTest {};

TEST_F(ModelTableCheck, BuiltInTablePasses) { EXPECT_NO_THROW(CheckModelTable()); }

TEST_F(ModelTableCheck, RowAbove2048RegistersStopsStartUp) {
  // 2049 is the smallest value that is refused; 2048 below is the largest that passes.
  StartupTypeTable()[QbxTiltNr].MaxInd = 2049;
  try {
    CheckModelTable();
    // Reached only if nothing was thrown, which would otherwise pass unnoticed. The exception is
    // caught by hand so that its exact text can be compared.
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Maximum MDD is more than 2kb, must change BM-Online recorder file");
  }
  StartupTypeTable()[QbxTiltNr].MaxInd = 2048;
  EXPECT_NO_THROW(CheckModelTable());
}

TEST(BatteryLife, FirmwareAndEditionExceptions) {
  struct Case {
    TLoggerType type;
    uint8_t firmware;
    TApplicationType edition;
    int32_t life;
  };
  // The cases sit on both sides of each change. For QbxUlvoHrtActG2Nr version 37 alone differs,
  // with 36 and 38 alike, while QBXWiskNr changes between 8 and 9. QBXVessaNr at version 20
  // depends on the edition: 42500 under atFennick and 46750 under atVelmora.
  const Case cases[] = {
      {QbxUlvoHrtActG2Nr, 36, atVelmora, 153000}, {QbxUlvoHrtActG2Nr, 37, atVelmora, 425000},
      {QbxUlvoHrtActG2Nr, 38, atVelmora, 153000}, {QBXWiskNr, 8, atVelmora, 14080},
      {QBXWiskNr, 9, atVelmora, 22100},           {QbxVessaHRTnr, 1, atVelmora, 46750},
      {QbxVessaHRTnr, 2, atVelmora, 69700},       {QBXVessaNr, 19, atFennick, 46750},
      {QBXVessaNr, 20, atFennick, 42500},         {QBXVessaNr, 20, atVelmora, 46750},
      {TarvikTDNr, 25, atVelmora, 2125000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "model " << c.type << " firmware " << int(c.firmware));
    EXPECT_EQ(GetBatteryLife(c.type, c.firmware, c.edition), c.life);
  }
}

class CurrentBatteryLife : public CoreStateTest {};

TEST_F(CurrentBatteryLife, ReadsTheCurrentRecorderAndEdition) {
  gApplicationType = atVelmora;
  MakeLogger(TarvikTDNr, 25);
  EXPECT_EQ(GetBatteryLife(), 2125000);
  MakeLogger(QBXVessaNr, 20);
  // Set after the recorder was made, so the result of 42500 shows that the edition is read when
  // GetBatteryLife is called.
  gApplicationType = atFennick;
  EXPECT_EQ(GetBatteryLife(), 42500);
}

TEST(EarlyRidImages, NoneAreHeldYet) {
  // A name that is not held gives an empty optional, and so does the empty name.
  EXPECT_FALSE(FindEarlyRidImage("CAL0004").has_value());
  EXPECT_FALSE(FindEarlyRidImage("").has_value());
}

}  // namespace
}  // namespace velmora
