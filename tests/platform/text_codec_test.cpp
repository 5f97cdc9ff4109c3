#include <gtest/gtest.h>

#include "platform/text_codec.h"

using namespace velmora::platform;

TEST(TextCodec, DegreeAndMicroAreOneByteEach) {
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
  EXPECT_EQ(ToCrLf("a\nb\r\nc\n"), "a\r\nb\r\nc\r\n");
  EXPECT_EQ(FromCrLf("a\r\nb\r\n"), "a\nb\n");
}
