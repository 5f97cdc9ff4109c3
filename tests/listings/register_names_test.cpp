// Register and RAM names of the models and firmware whose layouts differ most.
#include <gtest/gtest.h>

#include <string>

#include "core/model_table.h"
#include "listings/compared_ranges.h"
#include "listings/register_names.h"

namespace velmora {
namespace {

// Fills the context from the model's row in gTypeTable, so the name builders see the register and
// RAM sizes the table gives that model. The type is used directly as an index, so it must be an
// existing row. A test that needs an older, shorter image or a layout flag changes the returned
// context before it builds a table.
NameContext Recorder(int type, int firmware = 1) {
  NameContext c;
  c.type = type;
  c.firmware = firmware;
  c.registers = gTypeTable[type].MaxInd;
  c.ramBytes = gTypeTable[type].MaxRam;
  return c;
}

// One expected name at one table index. The padding blanks belong to the name, so "NU" and "NU
// " are different expectations.
struct Expect {
  std::size_t reg;
  const char* name;
};

// Uses EXPECT, not ASSERT, so one run reports each wrong register of the list. A failure points at
// this shared line, which is why the register number is added to the message.
void ExpectNames(const NameTable& n, std::initializer_list<Expect> expected) {
  for (const Expect& e : expected) EXPECT_EQ(n[e.reg], e.name) << "register " << e.reg;
}

// The same register changes its meaning with the firmware: 67 is "1_CNTH0  " at 10, "1_M0     " at
// 11 and "1_ICO    " at 20. A change to one version's layout must leave the others alone.
TEST(RegisterNames, InterfaceVersionsOfModel3) {
  ExpectNames(BuildRegisterNames(Recorder(3, 10)),
              {{24, "NU"}, {62, "S_CNTH0  "}, {67, "1_CNTH0  "}, {74, "2_CNTH0  "}, {70, "1_CNTS   "}});
  ExpectNames(BuildRegisterNames(Recorder(3, 11)),
              {{62, "S_M0     "}, {67, "1_M0     "}, {74, "2_M0  "}, {75, "2_M1  "}, {76, "2_Scnt   "}});
  ExpectNames(BuildRegisterNames(Recorder(3, 17)), {{24, "S_Year   "}, {29, "S_second "}, {65, "S_Minute "}});
  ExpectNames(BuildRegisterNames(Recorder(3, 20)), {{67, "1_ICO    "}, {72, "1_N1     "}, {108, "7_ITCV   "}});
}

TEST(RegisterNames, CommonLayoutsOfTheTable) {
  // The coefficient blocks hold six groups of ten, so C5_9 lies 5 * 10 + 9 = 59 registers after
  // the start: 140 + 59 = 199 for TEMP. The PTR block has the same length, but its first entry is
  // named PTR_REF_0.
  const NameTable type2 = BuildRegisterNames(Recorder(2));
  EXPECT_EQ(type2.lastRegister(), 319u);
  ExpectNames(type2, {{1, "SubTYPE  "},
                      {23, "I_Time_h "},
                      {29, "NU"},
                      {30, "CRC_L    "},
                      {140, "TEMP_C0_0"},
                      {199, "TEMP_C5_9"},
                      {200, "Pres_C0_0"},
                      {260, "PTR_REF_0"},
                      {319, "PTR_C5_9"}});
  // Recorder sets no layout flags, so the firmware number alone does not select this layout in the
  // test; the flag is set by hand.
  NameContext type0 = Recorder(0, 22);
  type0.type0Fw22 = true;
  ExpectNames(BuildRegisterNames(type0), {{84, "TBmin_L"},
                                          {87, "TBmax_H"},
                                          {88, "CRC_L"},
                                          {89, "CRC_H"},
                                          {90, "TEMP_C0_0"},
                                          {150, "------  "},
                                          {209, "------  "}});
  // Registers 230 and 231 have no name, yet lastRegister counts them: the table's length is not
  // the position of its last name.
  const NameTable type19 = BuildRegisterNames(Recorder(19, 7));
  EXPECT_EQ(type19.lastRegister(), 231u);
  ExpectNames(type19, {{129, "MAXTB_L  "},
                       {132, "NU       "},
                       {139, "PSensType"},
                       {200, "NU       "},
                       {201, "Fs_l     "},
                       {229, "HP-IIRB_h"},
                       {230, ""},
                       {231, ""}});
  ExpectNames(BuildRegisterNames(Recorder(42, 3)), {{200, "------  "}, {259, "------  "}, {260, ""}, {1156, ""}});
}

TEST(RegisterNames, ModelStages) {
  // The SA11 block keeps ten registers to a group across the change of spelling: 565 is group 3,
  // entry 5 (530 + 35) and 640 is group 11, entry 0 (530 + 110). The two-digit group drops the
  // underscore, which keeps the name at nine characters.
  const NameTable type5 = BuildRegisterNames(Recorder(5, 8));
  ExpectNames(type5, {{320, "Salt_C0_0"},
                      {380, "STR_REF_0"},
                      {439, "STR_C5_9"},
                      {565, "SA11_C3_5"},
                      {640, "SA11C11_0"},
                      {650, "NU       "},
                      {731, "NU       "}});
  const NameTable type21 = BuildRegisterNames(Recorder(21, 5));
  ExpectNames(type21, {{460, "Ctch_REF_0"},
                       {519, "Ctch_C5_9"},
                       {565, "SA11_C3_5"},
                       {700, "Ti_C0_0"},
                       {759, "Ti_C5_9"},
                       {760, "NU       "},
                       {836, "MaxCrtcH_H"}});
  // One context is built twice with only magneticNewLayout changed between, so the flag alone
  // accounts for the difference. The unused registers then start at 516 instead of 358.
  NameContext type16 = Recorder(16, 5);
  ExpectNames(BuildRegisterNames(type16), {{356, "MVec_L"}, {357, "MVec_H"}, {358, "NU       "}, {831, "NU       "}});
  type16.magneticNewLayout = true;
  ExpectNames(BuildRegisterNames(type16),
              {{356, "       "}, {360, "UTR_C1_0"}, {515, "MagTr_H "}, {516, "NU       "}, {831, "NU       "}});
  // Firmware 1 and 2 of this model place the Ti block differently: it starts at 270 in the first
  // and at 210 in the second, where Paine follows from 250.
  ExpectNames(BuildRegisterNames(Recorder(1, 1)), {{270, "Ti_C0_0"}, {329, "Ti_C5_9"}, {330, ""}});
  ExpectNames(BuildRegisterNames(Recorder(1, 2)),
              {{90, "Ttic_C0_0"}, {150, "Ptic_C0_0"}, {210, "Ti_C0_0"}, {250, "Paine_C0_0"}});
  ExpectNames(
      BuildRegisterNames(Recorder(28, 3)),
      {{37, "CalibMode"}, {60, "Rel-Status"}, {304, "Max elevation in Pass (\u00B0)"}, {659, "NU"}, {1024, "NU"}});
}

// The blocks of the GPS, telemetry, conductivity, load, tilt and compass, light, inner
// temperature, three-axis and heart-rate recorders, a few registers of each.
TEST(RegisterNames, BlocksOfTheOtherModels) {
  // The name lists refer to arrays whose lifetime is tied to `cases` by its aggregate
  // initialization. A Case copied out of this test would be left with a dangling list.
  struct Case {
    int type, firmware;
    std::initializer_list<Expect> names;
  };
  // Several rows test both sides of a block's end, such as 655 and 656 of model 8, where a length
  // wrong by one shows up. Block lengths differ between models: LCcc of model 31 runs from 140 to
  // 189, five groups of ten, not six.
  const Case cases[] = {
      {6, 1, {{25, "N/S      "}, {67, "1_CNTH   "}, {161, "GPSMC_L  "}, {199, "MINTB_L  "}, {383, "Gain2_H  "}}},
      {29, 1, {{54, "ISC_Cnt  "}, {60, "Tx_ID    "}, {153, "Tx_Cnt_h  "}, {169, "PSensType"}, {230, "Pres_C0_0"}}},
      {30, 1, {{40, "NU       "}, {230, ""}, {352, "NU        "}}},
      {37, 1, {{133, "MAXPB_L  "}, {154, "NU        "}, {163, "MAXPB_L  "}}},
      {8, 1, {{24, "LCAdr_E  "}, {32, "LC_CNT   "}, {59, "PLR_H    "}, {655, "RPLR_L   "}, {656, "NU       "}}},
      {7, 1, {{320, "PTCBL_H  "}, {325, "RPLR_L   "}, {326, "NU       "}, {349, "NU       "}}},
      {11, 1, {{59, "PLR_H    "}, {320, "OrigoX_L "}, {330, "PTCBL_H  "}, {336, "NU       "}}},
      {14, 1, {{59, "BU/AV_CNT"}, {60, "Z1"}, {354, "MinWB_L"}, {356, "MVec_L"}, {516, "NU       "}}},
      {17, 1, {{356, "       "}, {537, "GeoMTr_L"}, {540, "XTR_C1_0"}, {690, "NU       "}, {1022, "NU       "}}},
      {18, 5, {{59, "MxCnt    "}, {259, "Ligh_C5_9"}, {260, "LTR_REF_0"}}},
      {26, 1, {{90, "Ttic_C0_0"}, {140, "Ptic_C0_0"}, {190, "Ti_C0_0"}, {470, "Pcor_C1_7"}, {475, "PaineSN_2"}}},
      {31, 1, {{32, "LC-Snr_0"}, {37, "NU      "}, {140, "LCcc_C0_0"}, {189, "LCcc_C4_9"}}},
      {39, 1, {{38, "Comp-Pos "}, {426, "H_Dev_L "}, {450, "MinX_L "}, {461, "MaxZ_H "}, {462, "NU       "}}},
      {44, 1, {{140, "NU       "}, {188, "T_OpId_L "}, {196, "Tx_Offset"}, {323, "T_5\u00B0_C5_3"}}},
      {34, 1, {{54, "FLAG2    "}, {136, "MAXTB_L  "}, {201, "X_b_max_L"}, {212, "Z_b_min_H"}}},
  };
  for (const Case& c : cases) {
    // ExpectNames reports only the register, so the trace adds the model whose row failed.
    SCOPED_TRACE("model " + std::to_string(c.type));
    ExpectNames(BuildRegisterNames(Recorder(c.type, c.firmware)), c.names);
  }
}

// Old firmware keeps fewer registers; layouts written for the longer image stop at its end.
TEST(RegisterNames, OldFirmwareImagesGetNamesUpToTheirEndOnly) {
  NameContext type19 = Recorder(19, 6);
  // Replaces the size from the table, as an image of that length would have. The last register is
  // still included: index 200 must hold a name.
  type19.registers = 200;
  const NameTable names19 = BuildRegisterNames(type19);
  EXPECT_EQ(names19.lastRegister(), 200u);
  EXPECT_EQ(names19[200], "NU       ");
  NameContext type5 = Recorder(5, 7);
  // This end falls inside a block: 475 is group 1, entry 5 of a block that starts at 460. The
  // layout must be cut there, not dropped as a whole or written past the end.
  type5.registers = 475;
  const NameTable names5 = BuildRegisterNames(type5);
  EXPECT_EQ(names5.lastRegister(), 475u);
  EXPECT_EQ(names5[475], "STR1_C1_5");
}

// RAM names come in the same NameTable type, so lastRegister here gives the last RAM address.
TEST(RamNames, Layouts) {
  const NameTable type2 = BuildRamNames(Recorder(2));
  EXPECT_EQ(type2.lastRegister(), 349u);
  ExpectNames(type2, {{60, "          "},
                      {119, "-------   "},
                      {231, "--------  "},
                      {250, "------    "},
                      {271, "MT1_H     "},
                      {313, "MP1_H     "},
                      {349, "-------   "}});
  ExpectNames(BuildRamNames(Recorder(0)), {{37, "NCNT0     "},
                                           {51, "MES_DEF   "},
                                           {60, "L_ROM     "},
                                           {171, "          "},
                                           {184, "--------  "},
                                           {333, "MT32_H    "}});
  ExpectNames(BuildRamNames(Recorder(27, 12)), {{13, "Data[  1]  "}, {325, "SubTYPE  "}, {456, "DAC2_H   "}});
  // The data cells are numbered from 1, so cell n is at 144 + n: Data[  1] at 145 and Data[280] at
  // 424. Firmware 12 puts the first cell at 13 instead.
  ExpectNames(BuildRamNames(Recorder(27, 13)), {{1, "SubTYPE  "}, {145, "Data[  1]  "}, {424, "Data[280]  "}});
  ExpectNames(BuildRamNames(Recorder(35, 11)), {{1, "Flag_Serial"}});
  ExpectNames(BuildRamNames(Recorder(35, 12)), {{1, "SubTYPE  "}, {433, "X_L       "}});
  const NameTable type39 = BuildRamNames(Recorder(39, 1));
  ExpectNames(type39, {{433, "X_L       "}, {438, "Z_H       "}, {457, ""}, {476, ""}});
  NameContext heart3 = Recorder(3, 30);
  // Selects the layout together with the firmware number. Its names end at 114, and the addresses
  // from 115 up to 349 stay readable as empty names.
  heart3.type3Fw30Mode1 = true;
  ExpectNames(BuildRamNames(heart3), {{1, "FlagHeartL"}, {114, "CLKerror  "}, {115, ""}, {349, ""}});
  // Names need not be unique within a table: "255_1" is at both 391 and 430, because the numbering
  // starts again. Code that looks up an address by name cannot rely on a single match.
  const NameTable tag = BuildRamNames(Recorder(28));
  ExpectNames(tag, {{10, "NU"},
                    {29, "NU"},
                    {30, "NU"},
                    {368, "255"},
                    {391, "255_1"},
                    {421, "255_31"},
                    {430, "255_1"},
                    {440, "255_11"},
                    {456, "Tilt-Z_H"}});
  ExpectNames(BuildRamNames(Recorder(29)), {{114, "CLKerror  "}, {60, "TX_ID     "}});
}

// The two-bank RAM of the models whose variables take the place of the common ones.
TEST(RamNames, VariablesOfTheOtherModels) {
  struct Case {
    int type;
    std::initializer_list<Expect> names;
  };
  // Padding differs between models even at the same address: LC_CNT at 47 has nine characters for
  // model 7 and ten for model 8.
  const Case cases[] = {
      {6,
       {{32, "FLGX/TEST1"},
        {108, "SPCNT      "},
        {126, "CRC/FLAG3 "},
        {165, "1_CNTH    "},
        {231, "GPSMC_L   "},
        {270, "T1_L /HG1_1"},
        {326, "MP8_L/TDC_3"}}},
      {7, {{47, "LC_CNT   "}, {82, "PRES1_L  "}, {122, "NU       "}}},
      {8, {{47, "LC_CNT    "}, {107, "Mon/RXCNT "}, {116, "LC       "}}},
      {14, {{59, "DEG_REF"}, {100, "Z2       "}, {106, "X1 /DAY  "}, {119, "TiltZ_L   "}, {121, "TEST1  "}}},
      {18, {{59, "mxCnt     "}, {61, "RTCNT_L   "}, {124, "D_CNT     "}}},
      {20, {{60, "RFD_REF   "}, {76, "RFD_CNT  "}}},
      {5, {{82, "SALT1_L   "}, {87, "SALT0_H   "}}},
      {9, {{84, "PITCH_L  "}}},
      {1, {{62, "RTCNT_H   "}, {100, "Ti1_L     "}, {112, "NU        "}, {180, "DAC1_L    "}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("model " + std::to_string(c.type));
    ExpectNames(BuildRamNames(Recorder(c.type)), c.names);
  }
}

TEST(ComparedRegisters, RangesOfTheModels) {
  // Counts occurrences instead of testing for presence, so a register listed twice by overlapping
  // ranges gives 2 and fails the checks that expect 1.
  const auto has = [](const NameContext& c, std::size_t reg) {
    const auto regs = ComparedRegisters(c);
    return std::count(regs.begin(), regs.end(), reg);
  };
  EXPECT_EQ(has(Recorder(6), 162), 0);
  EXPECT_EQ(has(Recorder(6), 160), 1);
  EXPECT_EQ(has(Recorder(6), 165), 1);
  EXPECT_EQ(has(Recorder(19), 100), 1);  // in two ranges, compared once
  EXPECT_EQ(has(Recorder(0), 55), 1);
  EXPECT_EQ(has(Recorder(2), 55), 0);
  EXPECT_EQ(has(Recorder(1, 1), 398), 0);
  // Shortens the image so that the list must end exactly at its last register, 475, whatever
  // longer ranges the model has.
  NameContext old5 = Recorder(5);
  old5.registers = 475;
  EXPECT_EQ(ComparedRegisters(old5).back(), 475u);
}

}  // namespace
}  // namespace velmora
