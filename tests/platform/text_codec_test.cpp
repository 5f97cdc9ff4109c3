/*
 * Checks the conversion between UTF-8 and code page 1252 and between LF and CRLF line ends, with
 * input that mixes plain ASCII, longer sequences and invalid bytes.
 */
#include <gtest/gtest.h>

#include "platform/text_codec.h"

using namespace velmora::platform;

TEST(TextCodec, DegreeAndMicroAreOneByteEach) {
  // The literal is split because a hex escape would otherwise swallow the following "C" as another
  // digit.
  const std::string utf8 =
      "20 \xC2\xB0"
      "C, 5 \xC2\xB5S, \xE2\x82\xAC";
  const std::string cp = Utf8ToCp1252(utf8);
  EXPECT_EQ(cp, std::string("20 \xB0"
                            "C, 5 \xB5S, \x80"));
  EXPECT_EQ(Cp1252ToUtf8(cp), utf8);
}

TEST(TextCodec, EveryByteRoundTrips) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
  EXPECT_EQ(Utf8ToCp1252("\xE4\xB8\xAD"), "?");  // outside the code page
}

TEST(TextCodec, LineEnds) {
  // The CRLF already after b must not gain a second CR.
  EXPECT_EQ(ToCrLf("a\nb\r\nc\n"), "a\r\nb\r\nc\r\n");
  EXPECT_EQ(FromCrLf("a\r\nb\r\n"), "a\nb\n");
}

// ASCII runs of every length around the eight-byte steps, between a two-byte sign and an
// invalid byte.
TEST(TextCodec, AsciiRunsOfEveryLengthAroundOtherBytes) {
  // Lengths 0 to 17 cover two whole eight-byte steps and one byte more.
  for (size_t lead = 0; lead < 18; ++lead) {
    for (size_t middle = 0; middle < 18; ++middle) {
      const std::string utf8 = std::string(lead, 'a') + "\xC2\xB0" + std::string(middle, 'b') + "\xFF" + "z";
      const std::string expected = std::string(lead, 'a') + "\xB0" + std::string(middle, 'b') + "?z";
      EXPECT_EQ(Utf8ToCp1252(utf8), expected) << lead << " " << middle;
    }
  }
}
