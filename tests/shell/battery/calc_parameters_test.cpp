// "Set NMS Batt. Calc.  parameters ": the memory variants of every model and what OK
// makes of the user's choice, without a window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/model_table.h"
#include "core/per_model_tables.h"
#include "setup/calc_parameters.h"

namespace velmora {
namespace {

// The separator goes only between items, so an empty list gives an empty string, which is how the
// table below marks models without memory items.
std::string Joined(const std::vector<std::string>& items) {
  std::string all;
  for (const std::string& item : items) all += (all.empty() ? "" : " | ") + item;
  return all;
}

// The remaining fields keep their defaults. Among them calcMemoryMode is -1, meaning no earlier
// choice, so PrepareCalcParams falls back to the model's own preselected item.
TCalcParamsGlobals ModelWithoutChoice(int type, TApplicationType edition = atVelmora) {
  TCalcParamsGlobals g;
  g.type = type;
  g.edition = edition;
  return g;
}

TEST(CalcParameters, TheMemoryVariantsOfEveryModel) {
  // The index counts from 0 in the order of the listed items, and it is -1 exactly where a model
  // has no items. A change to a model's capacities or default has to be made here as well.
  const struct {
    int type;
    const char* items;
    int item;  // chosen before any choice
  } cases[] = {
      {0, "130 kB / 87 kmeas | 260 kB / 175 kmeas | 525 kB / 349 kmeas | 790 kB / 524 kmeas | 1050 kB / 700 kmeas", 2},
      {1, "", -1},
      {2, "65 kB / 22 kmeas | 130 kB / 43 kmeas | 260 kB / 87 kmeas", 0},
      {3, "65 kB / 21 kmeas | 130 kB / 43 kmeas", 0},
      {4, "130 kB / 43 kmeas | 260 kB / 87 kmeas | 390 kB / 130 kmeas | 790 kB / 262 kmeas", 1},
      {5, "200 kB / 43 kmeas | 390 kB / 87 kmeas", 1},
      {6, "130 kB / 30 kmeas | 260 kB / 54 kmeas", 1},
      {7, "390 kB / 125 kmeas | 790 kB / 251 kmeas", 1},
      {8, "200 kB / 43 kmeas | 390 kB / 87 kmeas", 1},
      {9, "260 kB / 43 kmeas | 525 kB / 87 kmeas", 1},
      {10, "260 kB / 43 kmeas | 525 kB / 87 kmeas", 0},
      {11, "260 kB / 43 kmeas | 525 kB / 87 kmeas", 1},
      {12, "1050 kB / 350 kmeas | 2100 kB / 700 kmeas", 1},
      {13, "16 kB / 5 kmeas | 65 kB / 21 kmeas | 131 kB / 43 kmeas", 1},
      {14, "260 kB / 29 kmeas | 390 kB / 43 kmeas", 1},
      {15, "", -1},
      {16, "260 kB / 17 kmeas | 390 kB / 26 kmeas", 1},
      {17, "", -1},
      {18, "65 kB / 26 kmeas", 0},
      {19, "65 kB / 21 kmeas | 130 kB / 43 kmeas | 262 kB / 87 kmeas (G2)", 2},
      {20, "", -1},
      {21, "33000 kB / 5590 kmeas | 66000 kB / 11185 kmeas", 1},
      {22, "65 kB / 43 kmeas | 130 kB / 86 kmeas", 1},
      {23, "", -1},
      {24, "", -1},
      {25, "65 kB / 21 kmeas | 130 kB / 43 kmeas | 2048 kB / 699 kmeas", 2},
      {26, "", -1},
      {27, "33000 kB / 8389 kmeas | 66000 kB / 16777 kmeas", 0},
      {28, "", -1},
      {29, "131 kB / 32 kmeas", 0},
      {30, "", -1},
      {31, "", -1},
      {32, "2048 kB / 699 kmeas", 0},
      {33, "2048 kB / 699 kmeas", 0},
      {34, "2048 kB / 699 kmeas", 0},
      {35, "33000 kB / 3355 kmeas | 66000 kB / 6710 kmeas", 0},
      {36, "2048 kB / 105 kmeas", 0},
      {37, "131 kB / 32 kmeas", 0},
      {38, "2048 kB / 100 kmeas | 16777 kB / 799 kmeas", 0},
      {39, "33000 kB / 1118 kmeas | 66000 kB / 2236 kmeas", 1},
      {40, "1048 kB / 52 kmeas", 0},
      {41, "2048 kB / 100 kmeas | 16777 kB / 799 kmeas (Dremo)", 0},
      {42, "33000 kB / 16777 kmeas | 66000 kB / 33556 kmeas", 0},
      {43, "2048 kB / 105 kmeas", 0},
      {44, "2048 kB / 699 kmeas", 0},
  };
  for (const auto& c : cases) {
    // The second argument says whether a recorder is on line. With false the memory panel is shown
    // even for models whose list is empty.
    const TCalcParamsView v = PrepareCalcParams(ModelWithoutChoice(c.type), false);
    EXPECT_EQ(Joined(CalcMemoryItems(v, c.type)), c.items) << "model " << c.type;
    EXPECT_EQ(v.itemIndex, c.item) << "model " << c.type;
    EXPECT_TRUE(v.memoryPanel);
  }
}

TEST(CalcParameters, TheCheckBoxesChooseTheCapacities) {
  TCalcParamsView v = PrepareCalcParams(ModelWithoutChoice(0), false);
  EXPECT_EQ(v.burst.caption, "High Res type");
  EXPECT_TRUE(v.burst.shown);
  EXPECT_FALSE(v.tempOnly.shown);
  EXPECT_EQ(CalcMemoryItems(v, 0)[2], "525 kB / 349 kmeas");
  // CalcMemoryItems reads the boxes from the view on each call, so changing a box and asking again
  // gives the new labels without preparing the view anew.
  v.burst.checked = true;
  EXPECT_EQ(CalcMemoryItems(v, 0)[2], "525 kB / 260 kmeas");

  TCalcParamsView ct = PrepareCalcParams(ModelWithoutChoice(5), false);
  ASSERT_TRUE(ct.ct.shown);
  // The CT variant doubles the number of measurements in the same memory: 43 becomes 86 and 87
  // becomes 174.
  ct.ct.checked = true;
  EXPECT_EQ(Joined(CalcMemoryItems(ct, 5)), "200 kB / 86 kmeas | 390 kB / 174 kmeas");
  TCalcParamsView temp = PrepareCalcParams(ModelWithoutChoice(3), false);
  ASSERT_TRUE(temp.tempOnlyPanel && temp.tempOnly.shown && temp.tempOnly.enabled);
  // With temperature only, the same bytes hold about twice the measurements: 65 kB goes from 21 to
  // 43 thousand and 130 kB from 43 to 87.
  temp.tempOnly.checked = true;
  EXPECT_EQ(Joined(CalcMemoryItems(temp, 3)), "65 kB / 43 kmeas | 130 kB / 87 kmeas");
  temp.burst.checked = true;  // only model 0 reads the burst box
  EXPECT_EQ(Joined(CalcMemoryItems(temp, 3)), "65 kB / 43 kmeas | 130 kB / 87 kmeas");

  // The edition changes the list too: this model has three items in the Velmora edition and a
  // single one, 130 kB, in this one. The burst box takes another caption as well.
  TCalcParamsGlobals edition = ModelWithoutChoice(2, atFennick);
  edition.firmware = 21;
  const TCalcParamsView fennick = PrepareCalcParams(edition, false);
  EXPECT_EQ(Joined(CalcMemoryItems(fennick, 2)), "130 kB / 43 kmeas");
  EXPECT_EQ(fennick.burst.caption, "High Temp. Batt.");
  EXPECT_TRUE(fennick.burst.checked) << "firmware above 20";
}

TEST(CalcParameters, TheEarlierChoiceAndTheModelsOwnBoxes) {
  TCalcParamsGlobals g = ModelWithoutChoice(25);
  TCalcParamsView v = PrepareCalcParams(g, false);
  EXPECT_EQ(v.itemIndex, 2) << "the last item, 2048 kB";
  EXPECT_FALSE(v.burst.checked);
  EXPECT_EQ(v.burst.caption, "Long ECG option");
  // An earlier choice wins over the model's default: mode 1 selects the second item where the last
  // one was preselected before.
  g.calcMemoryMode = 1;
  // The version equals the minimum exactly, so this also shows that the limit is inclusive.
  g.firmware = gBigHrBufferMinVersion[25];
  v = PrepareCalcParams(g, false);
  EXPECT_EQ(v.itemIndex, 1);
  EXPECT_TRUE(v.burst.checked) << "the long-buffer firmware";

  g = ModelWithoutChoice(18);
  // Mode 3 can remain from a model with more items. Model 18 has a single one, so the index is cut
  // to 0 instead of pointing past the list.
  g.calcMemoryMode = 3;
  EXPECT_EQ(PrepareCalcParams(g, false).itemIndex, 0) << "never beyond the last item";
  g = ModelWithoutChoice(19);
  v = PrepareCalcParams(g, false);
  EXPECT_EQ(v.itemIndex, 2);
  // For model 19 the box mirrors the chosen item and is disabled, so the user cannot set it apart
  // from the item: ticked for the G2 memory, unticked with mode 1.
  EXPECT_TRUE(v.burst.checked);
  EXPECT_FALSE(v.burst.enabled);
  g.calcMemoryMode = 1;
  EXPECT_FALSE(PrepareCalcParams(g, false).burst.checked);

  g = ModelWithoutChoice(3, atQuorra);
  // The flag and the firmware together stand for an assumed recorder with the T16 variant, and
  // they lead to the third item with the box ticked.
  g.type3Fw30Mode1 = true;
  g.firmware = 40;
  v = PrepareCalcParams(g, false);
  EXPECT_EQ(v.itemIndex, 2);
  EXPECT_TRUE(v.burst.checked);
  EXPECT_EQ(v.burst.caption, "T16 type");
  // Assigning the index does not touch the boxes. CalcMemoryItemClicked must be called after it to
  // bring them in line, as a click in the window would.
  v.itemIndex = 0;
  CalcMemoryItemClicked(v, g);
  EXPECT_FALSE(v.burst.checked) << "the first item has no T16";

  g = ModelWithoutChoice(35);
  // The same box serves different purposes per model. Here the flag ticks it, and the temperature
  // box carries the charger version in its caption, with a limit of 26 for model 35 and 16 for
  // model 39.
  g.type35NewFw = true;
  v = PrepareCalcParams(g, false);
  EXPECT_EQ(v.burst.caption, "Extended Burst");
  EXPECT_TRUE(v.burst.checked);
  EXPECT_EQ(v.tempOnly.caption, "Recharge version<26");
  EXPECT_EQ(PrepareCalcParams(ModelWithoutChoice(39), false).tempOnly.caption, "Recharge version<16");

  v = PrepareCalcParams(ModelWithoutChoice(37), false);
  EXPECT_TRUE(v.dremoShown);
  EXPECT_EQ(v.dremoTemperature, 25);
}

TEST(CalcParameters, OnLineOnlyTheUsageFigure) {
  // Of these four models only 6 asks for GPS fixes; the other three ask for the time on deck.
  // Memory and temperature panels are hidden as the recorder itself is connected.
  for (int type : {6, 7, 8, 11}) {
    const TCalcParamsView v = PrepareCalcParams(ModelWithoutChoice(type), true);
    EXPECT_FALSE(v.memoryPanel) << type;
    EXPECT_FALSE(v.tempOnlyPanel) << type;
    EXPECT_TRUE(v.usagePanel) << type;
    EXPECT_EQ(v.gpsShown, type == 6) << type;
    EXPECT_EQ(v.logicShown, type != 6) << type;
  }
  TCalcParamsGlobals g = ModelWithoutChoice(6);
  g.calcMemorySize = 4242;
  g.ltp = 60;
  TCalcParamsView v = PrepareCalcParams(g, true);
  // All three fields are changed although the dialog for model 6 shows only the GPS fixes.
  // ApplyCalcParams must take ngps and ignore the time on deck and the item, so the mode stays -1.
  v.ngps = 500, v.nlogic = 10, v.itemIndex = 1;
  ApplyCalcParams(v, g);
  EXPECT_EQ(g.ngps, 500);
  EXPECT_EQ(g.ltp, 60);
  EXPECT_EQ(g.calcMemorySize, 4242);
  EXPECT_EQ(g.calcMemoryMode, -1);
  // The globals are kept from the first half on purpose: ngps still holds 500, and the 7 entered
  // for the hidden field must not replace it.
  g.type = 7;
  v = PrepareCalcParams(g, true);
  v.nlogic = 10, v.ngps = 7;
  ApplyCalcParams(v, g);
  EXPECT_EQ(g.ltp, 10);
  EXPECT_EQ(g.ngps, 500);
}

// What OK stores for a model, an item and the check boxes.
struct OkCase {
  const char* name;
  int type;
  TApplicationType edition;
  // An index into the model's item list, or -1 for a model without items.
  int item;
  // The order matters, because the cases below fill these by position: burst, then temperature
  // only, then CT.
  bool burst, tempOnly, ct;
  // A plain function pointer, so the lambdas below cannot capture anything and see only the
  // globals passed to them.
  void (*expect)(const TCalcParamsGlobals&);
};

TEST(CalcParameters, OkStoresTheMemoryFirmwareAndVariantFlags) {
  // Differs from every size expected from a stored choice, so finding it afterwards shows that OK
  // left the memory size alone.
  const int32_t kEarlier = 4242;
  const OkCase cases[] = {
      {"high-res 525 kB", 0, atVelmora, 2, true, false, false,
       [](const TCalcParamsGlobals& g) {
         EXPECT_EQ(g.calcMemorySize, 524063);
         EXPECT_EQ(g.firmware, 23);
         EXPECT_TRUE(g.type0Fw22);
       }},
      {"130 kB is old firmware", 0, atVelmora, 0, true, false, false,
       [](const TCalcParamsGlobals& g) {
         // The box is ticked, yet the flag stays false: the smallest memory stands for firmware
         // 11, and the high-res variant does not apply to it.
         EXPECT_EQ(g.calcMemorySize, 130859);
         EXPECT_EQ(g.firmware, 11);
         EXPECT_FALSE(g.type0Fw22);
       }},
      {"1050 kB", 0, atVelmora, 4, false, false, false,
       [](const TCalcParamsGlobals& g) {
         EXPECT_EQ(g.calcMemorySize, 1048335);
         EXPECT_EQ(g.firmware, 17);
       }},
      {"high temperature battery", 2, atFennick, 0, true, false, false,
       [](const TCalcParamsGlobals& g) {
         // Index 0 means 130 kB here because this edition lists a single item. The ticked box
         // becomes firmware 21, just above the limit of 20 that ticks it when the dialog is
         // prepared.
         EXPECT_EQ(g.calcMemorySize, 130751);
         EXPECT_EQ(g.firmware, 21);
       }},
      {"model 2, 260 kB", 2, atVelmora, 2, false, false, false,
       [](const TCalcParamsGlobals& g) { EXPECT_EQ(g.calcMemorySize, 261821); }},
      {"Quorra model 3, second item", 3, atQuorra, 1, false, false, false,
       [](const TCalcParamsGlobals& g) {
         // The item decides and not the box: the flag is set with the box unticked, while in the
         // next case the first item clears it with the box ticked.
         EXPECT_EQ(g.calcMemorySize, 131070);
         EXPECT_EQ(g.firmware, 31);
         EXPECT_TRUE(g.type3Fw30Mode1);
       }},
      {"Quorra model 3, first item", 3, atQuorra, 0, true, false, false,
       [](const TCalcParamsGlobals& g) {
         EXPECT_EQ(g.calcMemorySize, 65215);
         EXPECT_EQ(g.firmware, 18);
         EXPECT_FALSE(g.type3Fw30Mode1);
       }},
      {"model 4 with burst", 4, atVelmora, 3, true, false, false,
       [](const TCalcParamsGlobals& g) {
         EXPECT_EQ(g.calcMemorySize, 786101);
         EXPECT_EQ(g.firmware, 14);
       }},
      {"model 5 with CT", 5, atVelmora, 1, false, false, true,
       [](const TCalcParamsGlobals& g) {
         // The CT box is stored as an active subtype plus a sensor mode, and that mode depends on
         // the model: 3 here, but 4 for model 21.
         EXPECT_EQ(g.calcMemorySize, 392478);
         EXPECT_TRUE(g.subTypeActive);
         EXPECT_EQ(g.sensorMode, 3);
       }},
      {"model 12, 2100 kB", 12, atVelmora, 1, false, false, false,
       [](const TCalcParamsGlobals& g) {
         EXPECT_EQ(g.calcMemorySize, 2096640);
         EXPECT_EQ(g.firmware, gLatestFwVersion[12]);
       }},
      {"model 13, third item, not temperature only", 13, atVelmora, 2, false, false, false,
       [](const TCalcParamsGlobals& g) {
         // The choice of item is recorded although the size keeps its earlier value. With
         // temperature only, the next case, the same item does store a size and a newer firmware.
         EXPECT_EQ(g.calcMemoryMode, 2);
         EXPECT_EQ(g.calcMemorySize, 4242);
         EXPECT_EQ(g.firmware, 9);
         EXPECT_EQ(g.sensorMode, 0);
         EXPECT_FALSE(g.type13Fw11);
       }},
      {"model 13, third item, temperature only", 13, atVelmora, 2, false, true, false,
       [](const TCalcParamsGlobals& g) {
         EXPECT_EQ(g.calcMemorySize, 130749);
         EXPECT_EQ(g.firmware, 11);
         EXPECT_EQ(g.sensorMode, 1);
         EXPECT_TRUE(g.type13Fw11);
         EXPECT_TRUE(g.subTypeActive);
         EXPECT_TRUE(g.tempOnly);
       }},
      {"model 14 with burst", 14, atVelmora, 0, true, false, false,
       [](const TCalcParamsGlobals& g) {
         EXPECT_EQ(g.calcMemorySize, 261575);
         EXPECT_EQ(g.firmware, 5);
       }},
      {"model 16, new magnetometer chip", 16, atVelmora, 1, true, false, false,
       [](const TCalcParamsGlobals& g) {
         EXPECT_EQ(g.calcMemorySize, 392379);
         EXPECT_EQ(g.firmware, 8);
         EXPECT_TRUE(g.type16Fw8);
         EXPECT_FALSE(g.oldFwType16);
       }},
      {"model 16, old firmware", 16, atVelmora, 0, false, false, false,
       [](const TCalcParamsGlobals& g) {
         EXPECT_EQ(g.calcMemorySize, 261575);
         EXPECT_EQ(g.firmware, 4);
         EXPECT_TRUE(g.oldFwType16);
       }},
      {"model 19, G2", 19, atVelmora, 2, true, false, false,
       [](const TCalcParamsGlobals& g) {
         // The G2 memory is exactly 256 * 1024 bytes, and it goes with firmware 30 and its flag.
         EXPECT_EQ(g.calcMemorySize, 262144);
         EXPECT_EQ(g.firmware, 30);
         EXPECT_TRUE(g.type19Fw30);
       }},
      {"model 19, first item", 19, atVelmora, 0, false, false, false,
       [](const TCalcParamsGlobals& g) {
         EXPECT_EQ(g.calcMemorySize, gTypeTable[19].MaxData);
         EXPECT_EQ(g.firmware, 16);
         EXPECT_FALSE(g.type19Fw30);
       }},
      {"model 21, 66000 kB with CT", 21, atVelmora, 1, false, false, true,
       [](const TCalcParamsGlobals& g) {
         // The label says 66000 kB, but the value stored is 64 * 1024 * 1024 bytes. The first
         // item, as in the model 39 case, is half of that and leaves usbTypeReg2 false.
         EXPECT_EQ(g.calcMemorySize, 67108864);
         EXPECT_TRUE(g.usbTypeReg2);
         EXPECT_TRUE(g.subTypeActive);
         EXPECT_EQ(g.sensorMode, 4);
       }},
      {"model 22, long ECG on the first item", 22, atVelmora, 0, true, false, false,
       [](const TCalcParamsGlobals& g) {
         // The ticked box overrides the item: index 0 was chosen, yet mode 1 and the larger memory
         // are stored. Unticked, as in the next case, the item stands.
         EXPECT_EQ(g.calcMemoryMode, 1);
         EXPECT_EQ(g.calcMemorySize, gTypeMemoryBytes[22]);
         EXPECT_EQ(g.firmware, gBigHrBufferMinVersion[22]);
       }},
      {"model 22, short ECG", 22, atVelmora, 0, false, false, false,
       [](const TCalcParamsGlobals& g) {
         EXPECT_EQ(g.calcMemoryMode, 0);
         EXPECT_EQ(g.calcMemorySize, gTypeTable[22].MaxData);
         EXPECT_EQ(g.firmware, gLatestFwVersion[22]);
       }},
      {"model 25, 65 kB", 25, atVelmora, 0, false, false, false,
       [](const TCalcParamsGlobals& g) {
         EXPECT_EQ(g.calcMemorySize, 65535);
         EXPECT_EQ(g.firmware, 4);
       }},
      {"model 25, long ECG", 25, atVelmora, 0, true, false, false,
       [](const TCalcParamsGlobals& g) {
         // Same rule as for model 22, but this model has three items, so the long buffer moves the
         // mode from 0 to 2.
         EXPECT_EQ(g.calcMemoryMode, 2);
         EXPECT_EQ(g.calcMemorySize, gTypeMemoryBytes[25]);
         EXPECT_EQ(g.firmware, gBigHrBufferMinVersion[25]);
       }},
      {"model 35, new firmware and old charger", 35, atVelmora, 1, true, true, false,
       [](const TCalcParamsGlobals& g) {
         EXPECT_EQ(g.calcMemorySize, 67108864);
         EXPECT_TRUE(g.usbTypeReg2);
         EXPECT_TRUE(g.type35NewFw);
         // For this model the temperature box is the one captioned with the charger version, so
         // ticking it sets this flag.
         EXPECT_TRUE(g.oldFwCharged);
       }},
      {"model 39, new charger", 39, atVelmora, 0, false, false, false,
       [](const TCalcParamsGlobals& g) {
         EXPECT_EQ(g.calcMemorySize, 33554432);
         EXPECT_FALSE(g.usbTypeReg2);
         EXPECT_FALSE(g.oldFwCharged);
       }},
      {"model 33, long ECG", 33, atVelmora, 0, true, false, false,
       [](const TCalcParamsGlobals& g) {
         EXPECT_EQ(g.calcMemorySize, gTypeTable[33].MaxData);
         EXPECT_EQ(g.firmware, gBigHrBufferMinVersion[33]);
       }},
      {"model 41, Dremo memory", 41, atVelmora, 1, false, false, false,
       [](const TCalcParamsGlobals& g) {
         EXPECT_EQ(g.calcMemorySize, gTypeMemoryBytes[41]);
         EXPECT_EQ(g.firmware, 37);
         EXPECT_TRUE(g.type41Fw37);
       }},
      {"model 37, temperature only", 37, atVelmora, 0, false, true, false,
       [](const TCalcParamsGlobals& g) {
         EXPECT_EQ(g.calcMemorySize, gTypeTable[37].MaxData);
         EXPECT_EQ(g.sensorMode, 1);
         EXPECT_TRUE(g.subTypeActive);
         // The 40 comes from the loop below, which enters it for every case; it differs from the
         // default of 25.
         EXPECT_EQ(g.dremoTemperature, 40);
       }},
      {"model 20 has no items", 20, atVelmora, -1, false, false, false,
       [](const TCalcParamsGlobals& g) {
         // An index of -1 is not stored as it is: the mode becomes 0 and the size comes from the
         // model table.
         EXPECT_EQ(g.calcMemoryMode, 0);
         EXPECT_EQ(g.calcMemorySize, gTypeTable[20].MaxData);
       }},
  };
  for (const OkCase& c : cases) {
    // The checks sit in lambdas shared with no other case, and the name in the trace tells which
    // row and inputs a failure belongs to.
    SCOPED_TRACE(c.name);
    TCalcParamsGlobals g = ModelWithoutChoice(c.type, c.edition);
    g.calcMemorySize = kEarlier;
    // The view is prepared first and then overwritten with the row's choices, as a user would
    // change the opened dialog. Preparing it afterwards would put the defaults back.
    TCalcParamsView v = PrepareCalcParams(g, false);
    v.itemIndex = c.item;
    v.burst.checked = c.burst, v.tempOnly.checked = c.tempOnly, v.ct.checked = c.ct;
    v.dremoTemperature = 40;
    ApplyCalcParams(v, g);
    // Left out are the model without items, where -1 becomes 0, and models 22 and 25, where the
    // long ECG box can move the mode. Their own checks cover the mode where it matters.
    if (c.item >= 0 && c.type != 22 && c.type != 25) {
      EXPECT_EQ(g.calcMemoryMode, c.item);
    }
    c.expect(g);
  }
}

}  // namespace
}  // namespace velmora
