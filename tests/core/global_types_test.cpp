/*
 * Pins down the layout of the basic data types: the six-byte measurement packet, the settings
 * byte, and the containers whose elements are numbered from one. Bit patterns go in and decoded
 * fields come out, or values are set by number and looked up in the underlying storage. The last
 * test works on the program-wide settings and session, where register images are allocated and
 * released as a group.
 */
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>

#include "core/global_variables.h"
#include "core/measurement_interval.h"
#include "core/mes_packet.h"
#include "core/register_image.h"
#include "core/user_settings.h"
#include "core_state.h"

namespace velmora {
namespace {

TEST(MesPacket, AllZeroAndAllOnes) {
  const std::array<uint8_t, 6> zero{};
  const TMesPacket z = DecodeMesPacket(zero);
  EXPECT_EQ(z.RecId, 0);
  EXPECT_EQ(z.MeasId, 0);
  EXPECT_EQ(z.Temp, 0);
  EXPECT_EQ(z.Press, 0);
  EXPECT_EQ(z.Mark, (std::array<bool, 6>{}));

  const std::array<uint8_t, 6> ones{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  const TMesPacket f = DecodeMesPacket(ones);
  // All bits set reveal the widths: 4 bits for RecId (15) and 14 for MeasId (16383). Temp and
  // Press have 11 bits and are doubled on decoding, 2047 * 2 = 4094, so they come out even.
  EXPECT_EQ(f.RecId, 15);
  EXPECT_EQ(f.MeasId, 16383);
  EXPECT_EQ(f.Temp, 4094);
  EXPECT_EQ(f.Press, 4094);
  EXPECT_EQ(f.Mark, (std::array<bool, 6>{true, true, true, true, true, true}));
}

TEST(MesPacket, FieldsTakeTheirOwnBits) {
  // The low four bits of 0x73 are RecId 3 and the next three are 7, the start of MeasId. The
  // second byte adds 8 and the third 15 << 10, which makes 7 + 8 + 15360 = 15375.
  const std::array<uint8_t, 6> bytes{0x73, 0x01, 0x0F, 0x00, 0x03, 0x10};
  const TMesPacket p = DecodeMesPacket(bytes);
  EXPECT_EQ(p.RecId, 3);
  EXPECT_EQ(p.MeasId, 7 | 8 | (15 << 10));
  EXPECT_EQ(p.Temp, 1024 << 1);
  EXPECT_EQ(p.Press, (1 | 1024) << 1);
  EXPECT_EQ(p.Mark, (std::array<bool, 6>{}));
  EXPECT_EQ(p.Raw, bytes);
}

TEST(MesPacket, HexIsLastByteFirst) {
  const std::array<uint8_t, 6> bytes{0x01, 0x02, 0x03, 0x04, 0x05, 0x06};
  EXPECT_EQ(MesPacketToHex(DecodeMesPacket(bytes)), "060504030201");
  // Zero bytes keep both digits, so the text is 12 characters long whatever the content.
  const std::array<uint8_t, 6> high{0xAB, 0, 0, 0, 0, 0xF0};
  EXPECT_EQ(MesPacketToHex(DecodeMesPacket(high)), "F000000000AB");
}

TEST(CustomSettings, NewActivityAreaByte) {
  TCustomSettings s;
  // RF is set beforehand to show that the byte does not touch it.
  s.RF = true;
  // 0x83 is 0x80 + 3: the top bit goes to SaveActBuffer and the lower seven to BurstIndex, which
  // therefore reaches at most 127.
  s.ApplyFromNewActArea(0x83);
  EXPECT_TRUE(s.SaveActBuffer);
  EXPECT_EQ(s.BurstIndex, 3);
  EXPECT_TRUE(s.RF);
  s.ApplyFromNewActArea(0x7F);
  EXPECT_FALSE(s.SaveActBuffer);
  EXPECT_EQ(s.BurstIndex, 127);
  s.Clear();
  EXPECT_EQ(s, TCustomSettings{});
}

TEST(IntSeq, StepsNumberedFromOne) {
  TIntSeq seq;
  seq[1] = 3;
  // 14 is the last step, stored at position 13. Both neighbours of the range, 0 and 15, raise an
  // exception.
  seq[14] = 7;
  EXPECT_EQ(seq.steps.front(), 3);
  EXPECT_EQ(seq.steps.back(), 7);
  EXPECT_THROW(seq[0], std::out_of_range);
  EXPECT_THROW(seq[15], std::out_of_range);
}

TEST(RegisterImage, RegistersAreNumberedFromOne) {
  RegisterImage image(319);
  EXPECT_EQ(image.highest(), 319u);
  EXPECT_EQ(image.registers().size(), 319u);
  image[1] = 0x11;
  image[319] = 0x99;
  EXPECT_EQ(image.registers().front(), 0x11);
  EXPECT_EQ(image.registers().back(), 0x99);
  EXPECT_EQ(image.at(319), 0x99);
  EXPECT_THROW(image.at(0), std::out_of_range);
  EXPECT_THROW(image.at(320), std::out_of_range);
  // Words are stored low byte first: 0x0102 puts 02 in register 43 and 01 in 44.
  image.setWordAt(43, 0x0102);
  EXPECT_EQ(image[43], 0x02);
  EXPECT_EQ(image[44], 0x01);
  EXPECT_EQ(image.wordAt(43), 0x0102);

  // A default image has no registers, so even number 1 is out of range.
  RegisterImage none;
  EXPECT_TRUE(none.empty());
  EXPECT_TRUE(none.registers().empty());
  EXPECT_THROW(none.at(1), std::out_of_range);
}

class GlobalVariablesTest : public test::CoreStateTest {};

TEST_F(GlobalVariablesTest, DefaultsAndImageAllocation) {
  const UserUnits& units = ProgramSettings().units;  // as the program's reset left them
  EXPECT_EQ(units.gUnitsT.FType, eCelsius);
  EXPECT_EQ(units.gUnitsT.FDecimals, 3);
  EXPECT_EQ(units.gUnitsP.FType, eBar);
  EXPECT_EQ(units.gUnitsP.FDecimals, 2);
  EXPECT_EQ(units.gUnitsLC.FType, eKilogram);
  EXPECT_EQ(units.gUnitsLC.FDecimals, 2);
  EXPECT_EQ(units.gUnitsTi.FDecimals, 0);
  EXPECT_FALSE(ProgramSession().gWizardDeviceOnline);

  // The first size goes to the seven images listed below, the second to gRamImage alone.
  AllocateRegisterImages(1024, 456, ProgramSession());
  for (const RegisterImage* image :
       {&ProgramSession().gRidImage, &ProgramSession().gRidReadBack, &ProgramSession().gSettingsImage,
        &ProgramSession().gMidImage, &ProgramSession().gMedImage, &ProgramSession().gRbdImage,
        &ProgramSession().gCompareImage})
    EXPECT_EQ(image->highest(), 1024u);
  EXPECT_EQ(ProgramSession().gRamImage.highest(), 456u);
  // Releasing leaves the images empty, so they must be allocated again before a register is used.
  ReleaseRegisterImages(ProgramSession());
  EXPECT_TRUE(ProgramSession().gRidImage.empty());
  EXPECT_TRUE(ProgramSession().gRamImage.empty());
}

}  // namespace
}  // namespace velmora
