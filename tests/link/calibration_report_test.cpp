// Calibration report sections of the sensor families, each from a small
// register image of its model. The expected texts are worked out by hand.
#include <gmock/gmock.h>

#include <bit>
#include <fstream>
#include <limits>
#include <sstream>

#include "core/program_reset.h"
#include "core/application_type.h"
#include "core/current_logger.h"
#include "core/features.h"
#include "core/extended_float.h"
#include "core/global_variables.h"
#include "core/message_box.h"
#include "core/model_table.h"
#include "core/register_operations.h"
#include "core/startup.h"
#include "core/subsystem_services.h"
#include "link/calibration_report.h"
#include "link/recorder_identity.h"
#include "link/rid_calibration.h"
#include "platform/temp_folder.h"
#include "platform/text_codec.h"

namespace velmora {
namespace {

using ::testing::ElementsAreArray;

// Checks calibration reports end to end. A test picks a recorder model, writes constants and range
// bins into a register image, has them loaded into the program session, writes the report and
// compares the text files read back from a temporary folder. The fixture's encoders put values in
// the stored byte layouts, and its readers split the files into lines. Image, flags and file base
// all live in the session, so the model and the registers must be set before loading, and loading
// must precede writing. Several tests call SetUp() again to get a fresh session between cases.
const std::string k54 = "\t" + std::string(54, '-');
const std::string k25 = "\t" + std::string(25, '-');

class CalibrationReportTest : public ::testing::Test {
 protected:
  // Also called by tests in mid-body to start a new case. The folder and the file base stay the
  // same, so the next report goes to the same paths, while both images are created anew and
  // registers of the previous case cannot leak into the next.
  void SetUp() override {
    ResetProgramSession();
    // Every model, also those this edition does not offer.
    RArrayOfLoggerType all;
    for (int t = 0; t < 45; ++t) all.push_back(TLoggerType(t));
    ProgramSession().gCurrentLogger = std::make_unique<TCurrentLogger>(all);
    // Kept in a member as well as handed to the service, so that a test can ask afterwards which
    // boxes were presented.
    boxes = std::make_shared<HeadlessMessageBox>(true);
    SetMessageBoxService(boxes);
    // A path without extension; the readers below add ".RCI" or ".CAT" to it.
    ProgramSession().gRecorderFileBase = (folder.path() / "R1").string();
    ProgramSession().gRidImage = RegisterImage(1156);
    ProgramSession().gRbdImage = RegisterImage(1156);
    ProgramSession().gUseRbd = false;
    ProgramSession().gOldFwType5 = false;
    ProgramSession().gProductionMode = false;
    ProgramSession().gMagneticNewLayout = false;
  }
  // These settings are program-wide and outlive the fixture object, so values changed by a test
  // are put back here; otherwise the next test would start with them.
  void TearDown() override {
    SetMessageBoxService(nullptr);
    ProgramSession().gCurrentLogger.reset();
    gApplicationType = savedEdition;
    ProgramSession().gType2Fw21Option = true;
    ProgramSession().gProductionMode = false;
    ProgramSession().gMagneticNewLayout = false;
    ProgramSession().gUseRbd = false;
  }
  void Use(TLoggerType type, uint8_t firmware) {
    CurrentLogger().SetTypeNr(type);
    CurrentLogger().SetRecVersion(firmware);
  }
  static void Word(RegisterImage& image, int reg, uint16_t value) { image.setWordAt(std::size_t(reg), value); }
  // Packs two 12-bit bins into three registers: the low byte of bin2, a byte with the top four
  // bits of bin1 in its high half and those of bin2 in its low half, then the low byte of bin1.
  // For 1000 (0x3E8) and 3000 (0xBB8) this gives B8 3B E8. Bins must be below 4096, as higher bits
  // would spill over or get lost.
  static void Packed(RegisterImage& image, int reg, uint16_t bin1, uint16_t bin2) {
    image[reg] = uint8_t(bin2 & 0xFF);
    image[reg + 1] = uint8_t((bin1 >> 8) << 4 | (bin2 >> 8));
    image[reg + 2] = uint8_t(bin1 & 0xFF);
  }
  // Stores the values one after another, ten bytes each, so constant n of a set starts at reg + 10
  // * n. Registers after the last value are left alone; tests list only the leading constants and
  // rely on the rest of a new image reading as 0.
  static void Extended(RegisterImage& image, int reg, std::initializer_list<long double> values) {
    int i = 0;
    for (long double v : values) {
      const auto bytes = EncodeExtended(v);
      for (int b = 0; b < 10; ++b) image[reg + 10 * i + b] = bytes[b];
      ++i;
    }
  }
  // Stores four-byte floats back to back with the lowest byte first, whatever the byte order of
  // the host, because the bytes are shifted out of the bit pattern instead of being copied from
  // memory.
  static void Singles(RegisterImage& image, int reg, std::initializer_list<float> values) {
    int i = 0;
    for (float v : values) {
      const uint32_t bits = std::bit_cast<uint32_t>(v);
      for (int b = 0; b < 4; ++b) image[reg + 4 * i + b] = uint8_t(bits >> (8 * b));
      ++i;
    }
  }
  // Opens the file in binary mode so that the CR LF pairs arrive unchanged, and converts to UTF-8
  // so that signs such as ° match the literals here. A CR LF at the very end adds no empty last
  // line. A file that is missing or empty gives an empty list, so callers cannot tell the two
  // apart.
  static std::vector<std::string> Lines(const std::string& ext) {
    std::ifstream in(ProgramSession().gRecorderFileBase + ext, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    const std::string text = platform::Cp1252ToUtf8(s.str());
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t end = text.find("\r\n", at);
      lines.push_back(text.substr(at, end - at));
      at = end == std::string::npos ? text.size() : end + 2;
    }
    return lines;
  }
  // The .RCI after its identification block.
  static std::vector<std::string> Body() {
    auto lines = Lines(".RCI");
    // Nine lines is the length of the identification block; the report must have at least that
    // many, or the erase would run past the end.
    lines.erase(lines.begin(), lines.begin() + 9);
    return lines;
  }
  // The .RCI from the empty line before `heading` to the end.
  static std::vector<std::string> From(const std::string& heading) {
    const auto lines = Lines(".RCI");
    auto at = std::find(lines.begin(), lines.end(), heading);
    // A missing heading is recorded as a failure together with the whole report, and an empty list
    // is returned so that no iterator is taken from the end position. The caller goes on running,
    // hence the size checks before some tests index the result.
    EXPECT_NE(at, lines.end()) << heading << "\n" << ::testing::PrintToString(lines);
    if (at == lines.end()) return {};
    // Element 0 is the line before the heading, element 1 the heading itself. The heading may
    // therefore not be the first line of the file.
    return {at - 1, lines.end()};
  }
  static std::vector<std::string> Tail(std::vector<std::string> lines, std::size_t n) {
    // Limits n to the number of lines, so a report that is too short shows up as a mismatch and
    // not as an iterator before the start.
    return {lines.end() - std::ptrdiff_t(std::min(n, lines.size())), lines.end()};
  }
  // The calibration as the connect worker loads it, then the report.
  void Report(bool loadSets = true) {
    // Tests that have called a model's own loader pass false, so the general loader does not run
    // over the sets they loaded. The backup image is handed over only when gUseRbd is set,
    // otherwise a null pointer.
    if (loadSets)
      CheckCalibrationConstants(ProgramSession().gRidImage,
                                ProgramSession().gUseRbd ? &ProgramSession().gRbdImage : nullptr, ProgramSession());
    // A fatal assertion leaves only this helper, not the test that called it; the test then
    // continues with whatever files exist.
    ASSERT_TRUE(WriteCalibrationReport(ReportContext{}));
  }

  velmora::testkit::TempFolder folder;
  std::shared_ptr<HeadlessMessageBox> boxes;
  // Read once when the fixture is constructed, not in SetUp(), so a repeated SetUp() cannot
  // replace the saved edition with one that a test has set.
  TApplicationType savedEdition = gApplicationType;
};

TEST_F(CalibrationReportTest, ConductivityOfTheCtdWithDefaultReferenceRanges) {
  Use(QBXCTDNr, 9);
  auto& rid = ProgramSession().gRidImage;
  rid[138] = 2;                      // cell type
  Extended(rid, 140, {40, -0.01L});  // temperature: 25 °C at count 1500
  Extended(rid, 530, {1, 0.01L, 0, 0, 0, 0, 1e-18L, 0, 0, 0, 0, 0});
  // The first constant of this set is a count, not a factor: 1500 goes through the temperature
  // polynomial and appears as the 25.00 °C reference, 40 - 0.01 × 1500. The TCR lines of the
  // report thus begin at C1 with 0.25.
  Extended(rid, 380, {1500, 0.25L});
  Extended(rid, 460, {0, -0.5L, 0.125L});
  Packed(rid, 446, 1000, 3000);  // 1 + 10 + 1 = 12 and 1 + 30 + 729 = 760 mS/cm
  Report();
  EXPECT_THAT(
      From("\tConduct Calibration constants:"),
      ElementsAreArray<std::string>(
          {"", "\tConduct Calibration constants:", k54, "\tConduc.C0: 1", "\tConduc.C1: 0.01", "\tConduc.C2: 0",
           "\tConduc.C3: 0", "\tConduc.C4: 0", "\tConduc.C5: 0", "\tConduc.C6: 1E-18", "",
           "\tConductivity Calibration Temperature reference (°C): 25.00", "\tConductivity Cell Type: 2",
           "\tConductivity Cell Range (mS/cm): 13 - 63", "", "\tConductivity Calibration range:",
           "\t\t      Decimal Conduc.(mS/cm)", "\t\tMin:\t3000      760", "\t\tMax:\t1000       12",
           // 748 mS/cm over 2000 counts
           "\t\tAvg.resol.(uS/cm): 374", "", "\tConductivity Temperature Regulation constants", k25, "\tTCR.C1: 0.25",
           "\tTCR.C2: 0", "\tTCR.C3: 0", "\tTCR.C4: 0", "\tTCR.C5: 0", "", "\tTCR1.C1: -0.5", "\tTCR1.C2: 0.125",
           "\tTCR1.C3: 0", "\tTCR1.C4: 0", "\tTCR1.C5: 0", "", "\tTCR/TCR1 DV range not found. Default values used",
           "\tTCR  Decimal Value Range :  500 - 1500", "\tTCR1 Decimal Value Range : 2500 - 3500"}));
  // The .CAT holds bare values: eight conductivity constants, where the .RCI prints seven here,
  // then C1 to C5 of TCR and of TCR1, the reference temperature, and finally 1500 and 2500.
  EXPECT_THAT(Tail(Lines(".CAT"), 21), ElementsAreArray<std::string>(
                                           {"1", "0.01", "0",     "0", "0", "0", "1E-18", "0",    "0.25", "0", "0", "0",
                                            "0", "-0.5", "0.125", "0", "0", "0", "25.00", "1500", "2500"}));
}

TEST_F(CalibrationReportTest, ConductivityOfTheOldCtdAndOfTheTarvik) {
  // Old firmware: six constants, no TCR1 block; a cell type of 0 writes no cell lines.
  Use(QBXCTDNr, 7);
  ProgramSession().gOldFwType5 = true;
  // The old firmware keeps its conductivity constants at 320, not at 530 as in the test above.
  Extended(ProgramSession().gRidImage, 320, {2, 0.5L});
  Report();
  const auto old = From("\tConductivity Temperature Regulation constants");
  // Eight lines are the empty line, the heading, the rule and C1 to C5. With TCR.C5 as the very
  // last line there is no room for a TCR1 block or a default range notice.
  EXPECT_EQ(old.size(), 8u);
  EXPECT_EQ(old.back(), "\tTCR.C5: 0");
  // Counted from the end: eight lines of the TCR block, before them eight lines with the reference
  // temperature and the calibration range, so the 17th from the end is the last conductivity
  // constant. A sixth constant or a cell type line would shift it.
  EXPECT_EQ(Lines(".RCI").end()[-17], "\tConduc.C5: 0");
  ProgramSession().gOldFwType5 = false;

  // The Tarvik CTD: fixed range line, no range block, and its inner temperature for the reference.
  Use(TarvikCTDnr, 13);
  // A new image, so that the constants written at 320 for the old layout play no part in the
  // second half.
  ProgramSession().gRidImage = RegisterImage(1156);
  Extended(ProgramSession().gRidImage, 700, {10, 0.001L});  // Ti: 10 + 2 = 12 °C at count 2000
  Extended(ProgramSession().gRidImage, 380, {2000});
  Report();
  const auto tarvik = From("\tConductivity Calibration Temperature reference (°C): 12.00");
  ASSERT_GE(tarvik.size(), 3u);
  // Element 1 is the reference line that was searched for, so the fixed range comes directly below
  // it, and a single empty line separates it from the regulation heading.
  EXPECT_EQ(tarvik[2], "\tConductivity Range (mS/cm): 2 - 70");
  EXPECT_EQ(tarvik[3], "");
  EXPECT_EQ(tarvik[4], "\tConductivity Temperature Regulation constants");
}

TEST_F(CalibrationReportTest, PressureLogicLimitOfTheLogicRecorder) {
  Use(QBXLogicNr, 5);
  auto& rid = ProgramSession().gRidImage;
  // The tolerance line follows from this type alone; the calibrated range of 1 to 40 bar does not
  // change it.
  rid[139] = 2;                      // sensor type 2: 7 bar
  Extended(rid, 200, {0, 0.01L});    // 0.01 bar a count
  Packed(rid, 133, 100, 4000);       // 1 .. 40 bar
  // Both limits are stored high byte first: 0x07D0 is 2000 and 0x0FA0 is 4000.
  rid[59] = 0x07, rid[60] = 0xD0;    // used limit 2000
  rid[324] = 0x0F, rid[325] = 0xA0;  // factory limit 4000
  Report();
  // 39 bar over 3900 counts: t = 100 (10 mbar), 102 mm a count, which the
  // limits are converted with: (2000 - 100) × 0.102 = 193.8, (4000 - 100) × 0.102 = 397.8.
  EXPECT_THAT(From("\tPressure Sensor Type: 2"),
              ElementsAreArray<std::string>(
                  {"", "\tPressure Sensor Type: 2", "\tMax pressure tolerance(Bar):0 - 7", "",
                   "\tPressure Calibration range:", "\t\t      Decimal   (Bar) / (m)",
                   "\t\tMin:\t 100        1.00      10.2", "\t\tMax:\t4000        40.0       408",
                   "\t\tAvg.resol.: 10(mbar)  102(mm)", "", "\tPressure logic limit:   (bin) / (m)",
                   "\t                Used:     2000 / 194", "\t             Factory:     4000 / 398"}));
  // Writing the report leaves the millimetres per count in the session: 0.01 bar a count at 10.2 m
  // a bar is 0.102 m.
  EXPECT_EQ(ProgramSession().gMsFactor, 102);
}

// Runs one report per coefficient and compares everything from the TLC heading to the end of the
// file, so the two lines must also be the last ones. The RID or RBD label has to name the image
// the coefficient was read from.
TEST_F(CalibrationReportTest, TemperatureLoadCorrectionOfTheFennickVessa) {
  struct Case {
    float coefficient;
    bool backup;
    std::vector<std::string> tail;
  };
  const std::vector<Case> cases = {
      {0.125f, false, {"\tTLC (Temp. Load Correction)    : Enabled", "\tRID TLC definition  : 0.125"}},
      {0.25f, true, {"\tTLC (Temp. Load Correction)    : Enabled", "\tRBD TLC definition  : 0.25"}},
      // 0.5 and above is not a stored correction.
      {0.5f, false, {}},
  };
  for (const Case& c : cases) {
    SetUp();
    Use(QBXVessaNr, 21);
    gApplicationType = atFennick;
    ProgramSession().gType2Fw21Option = true;
    ProgramSession().gUseRbd = c.backup;
    // Only the image in use gets the coefficient; the other stays at 0, so reading the wrong one
    // would not give the expected value.
    Singles(c.backup ? ProgramSession().gRbdImage : ProgramSession().gRidImage, 24, {c.coefficient});
    Report();
    const auto lines = Lines(".RCI");
    const auto tlc = std::find(lines.begin(), lines.end(), "\tTLC (Temp. Load Correction)    : Enabled");
    // Without the heading, find returns the end and the list is empty, which is just what the 0.5
    // case expects.
    EXPECT_EQ(std::vector<std::string>(tlc, lines.end()), c.tail) << c.coefficient;
  }
  // Another edition writes no such lines.
  SetUp();
  Use(QBXVessaNr, 21);
  ProgramSession().gType2Fw21Option = true;
  Singles(ProgramSession().gRidImage, 24, {0.125f});
  Report();
  EXPECT_THAT(Lines(".RCI"), ::testing::Not(::testing::Contains("\tTLC (Temp. Load Correction)    : Enabled")));
}

// Each axis has its range in a packed group of three registers, X at 324 and Y at 327. X is filled
// in the RID only and Y in the backup only, so the result shows a fallback per axis and the
// heading that marks it. The Y mid-point is 1300 + 1501 / 2 = 2050.5, shown as 2050.
TEST_F(CalibrationReportTest, CompassRangesFromTheRidAndTheBackupImage) {
  Use(QBXCompassNr, 5);
  ProgramSession().gUseRbd = true;
  Packed(ProgramSession().gRidImage, 324, 1000, 3000);
  Packed(ProgramSession().gRbdImage, 327, 1300, 2801);  // the RID's second range is missing
  Report();
  EXPECT_THAT(From("\tCompass-X desimal range:"),
              ElementsAreArray<std::string>(
                  {"", "\tCompass-X desimal range:", "\t\t      Decimal", "\t\tMin:\t1000", "\t\tMax:\t3000", "",
                   "\tCompass-Y decimal (RBD-file):", "\t\t      Decimal", "\t\tMin:\t1300", "\t\tMax:\t2801",
                   "\tMidrange values:", "\tCompass-X Midrange:  2000", "\tCompass-Y Midrange:  2050"}));
}

// Magnetic range words: the second word of each pair is the first value.
void MagneticWords(RegisterImage& rid) {
  // In each pair the maximum comes first, then the minimum. The W pair has its maximum, 15000,
  // below its minimum, 16000, so the mid-point has to be computed with a signed difference: 16000
  // - 1000 / 2 = 15500.
  rid.setWordAt(344, 17000), rid.setWordAt(346, 15000);
  rid.setWordAt(348, 16900), rid.setWordAt(350, 15900);
  rid.setWordAt(352, 15000), rid.setWordAt(354, 16000);
}

TEST_F(CalibrationReportTest, MagneticRangesAndCompensation) {
  Use(QbxMagneticNr, 5);
  ProgramSession().gMagneticNewLayout = true;
  auto& rid = ProgramSession().gRidImage;
  Extended(rid, 140, {40, -0.01L});
  MagneticWords(rid);
  // The compensation sets hold C1 to C5 without a C0, fifty registers a set: U at 360, V at 410, W
  // at 460, then X at 540 and Z at 640. A value in third place is thus C3, and the fifth value at
  // 640 is Ztc.C5.
  Extended(rid, 360, {0.5L});
  Extended(rid, 410, {-2});
  Extended(rid, 540, {0, 0.25L});
  Extended(rid, 640, {0, 0, 0, 0, 1.5L});
  // Above 32767, so the field reference shows correctly only if the word is taken as unsigned.
  Word(rid, 510, 48000);
  Word(rid, 514, 1000);  // 40 - 10 = 30 °C
  Report();
  std::vector<std::string> expected = {
      "", "\tMagnetic-U desimal range:", "\t\t      Decimal", "\t\tMin:\t15000", "\t\tMax:\t17000", "",
      "\tMagnetic-V decimal range:", "\t\t      Decimal", "\t\tMin:\t15900", "\t\tMax:\t16900", "",
      "\tMagnetic-W decimal range:", "\t\t      Decimal", "\t\tMin:\t16000", "\t\tMax:\t15000",
      "\tMidrange values:", "\tMagnetic-U Midrange:  16000", "\tMagnetic-V Midrange:  16400",
      // Centre = Min + (Max - Min) / 2, below Min when Max is smaller.
      "\tMagnetic-W Midrange:  15500"};
  // Appends the block of one axis to `expected`, so the calls must stand in the order of the
  // report. `values` needs five entries, as the loop reads that many.
  auto regulation = [&](const std::string& axis, const std::string& name, std::vector<std::string> values) {
    expected.insert(expected.end(), {"", "\t" + axis + "-axis Temperature Regulation constants", k25});
    for (int i = 1; i <= 5; ++i) expected.push_back("\t" + name + ".C" + std::to_string(i) + ": " + values[i - 1]);
  };
  regulation("U", "Utc", {"0.5", "0", "0", "0", "0"});
  regulation("V", "Vtc", {"-2", "0", "0", "0", "0"});
  regulation("W", "Wtc", {"0", "0", "0", "0", "0"});
  expected.insert(expected.end(),
                  {"\tMag.Relative Cal. Temperature reference (°C):  30.0", "\tMagnetic reference (nT): 48000"});
  regulation("X", "Xtc", {"0", "0.25", "0", "0", "0"});
  regulation("Y", "Ytc", {"0", "0", "0", "0", "0"});
  regulation("Z", "Ztc", {"0", "0", "0", "0", "1.5"});
  EXPECT_THAT(From("\tMagnetic-U desimal range:"), ElementsAreArray(expected));
  EXPECT_TRUE(boxes->Presented().empty());

  // Values that are no numbers read as 0: the compensation is loaded and reported all the same.
  Extended(rid, 410, {std::numeric_limits<long double>::quiet_NaN(), 3});
  Extended(rid, 460, {std::numeric_limits<long double>::infinity()});
  Report();
  const auto lines = Lines(".RCI");
  EXPECT_THAT(lines, ::testing::IsSupersetOf({"\tVtc.C1: 0", "\tVtc.C2: 3", "\tWtc.C1: 0", "\tZtc.C5: 1.5",
                                              "\tMag.Relative Cal. Temperature reference (°C):  30.0"}));
}

TEST_F(CalibrationReportTest, MagneticOfTheCompassTiltAndTheGeoMag) {
  // Two axes, and the report ends after the mid-points.
  Use(QbxCompTiltNr, 5);
  // Fills the W pair too, but this model reports U and V only.
  MagneticWords(ProgramSession().gRidImage);
  // With the backup in use, both range headings carry the RBD-file mark.
  ProgramSession().gUseRbd = true;
  Report();
  EXPECT_THAT(
      From("\tMagnetic-U decimal range (RBD-file):"),
      ElementsAreArray<std::string>(
          {"", "\tMagnetic-U decimal range (RBD-file):", "\t\t      Decimal", "\t\tMin:\t15000", "\t\tMax:\t17000", "",
           "\tMagnetic-V decimal (RBD-file):", "\t\t      Decimal", "\t\tMin:\t15900", "\t\tMax:\t16900",
           "\tMidrange values:", "\tMagnetic-U Midrange:  16000", "\tMagnetic-V Midrange:  16400"}));

  // The GeoMag: its absolute calibration, then the compensation without a field reference.
  SetUp();
  Use(QBXGeoMagNr, 5);
  auto& rid = ProgramSession().gRidImage;
  Extended(rid, 140, {40, -0.01L});
  MagneticWords(rid);
  // The absolute sets have six constants, C0 to C5, and so lie sixty registers apart: U at 690, V
  // at 750, W at 810. Each gets one non-zero value in a different place, so swapped axes or
  // shifted constants would be noticed.
  Extended(rid, 690, {1});
  Extended(rid, 750, {0, 2});
  Extended(rid, 810, {0, 0, 0, 0, 0, -3});
  Word(rid, 537, 2000);  // 40 - 20 = 20 °C
  Word(rid, 510, 48000);
  Report();
  auto lines = From("\tMagnetic Calibration constants:");
  ASSERT_GE(lines.size(), 26u);
  // Cuts off the sections that follow. The size is asserted first because resize would fill a
  // shorter list up with empty strings.
  lines.resize(26);
  EXPECT_THAT(lines, ElementsAreArray<std::string>({"",
                                                    "\tMagnetic Calibration constants:",
                                                    k54,
                                                    "\tU.C0: 1",
                                                    "\tU.C1: 0",
                                                    "\tU.C2: 0",
                                                    "\tU.C3: 0",
                                                    "\tU.C4: 0",
                                                    "\tU.C5: 0",
                                                    "",
                                                    "\tV.C0: 0",
                                                    "\tV.C1: 2",
                                                    "\tV.C2: 0",
                                                    "\tV.C3: 0",
                                                    "\tV.C4: 0",
                                                    "\tV.C5: 0",
                                                    "",
                                                    "\tW.C0: 0",
                                                    "\tW.C1: 0",
                                                    "\tW.C2: 0",
                                                    "\tW.C3: 0",
                                                    "\tW.C4: 0",
                                                    "\tW.C5: -3",
                                                    "",
                                                    "\tMagnetic Abs.Cal. Temperature reference (°C):  20.0",
                                                    ""}));
  EXPECT_THAT(Lines(".RCI"), ::testing::Not(::testing::Contains("\tMagnetic reference (nT): 48000")));
  // No count is stored for the relative reference, so count 0 gives the constant term, 40.0. This
  // is separate from the absolute reference of 20.0 at count 2000.
  EXPECT_THAT(Lines(".RCI"), ::testing::Contains("\tMag.Relative Cal. Temperature reference (°C):  40.0"));
}

// Covers nearly the whole body of the report in one comparison, so a new, missing or moved line in
// any section fails it. The tag's sets are four-byte floats, mostly a short set of two constants
// and a longer one of six for each quantity.
TEST_F(CalibrationReportTest, SatelliteTag) {
  Use(PTHessalNr, 3);
  ProgramSession().gProductionMode = true;
  auto& rid = ProgramSession().gRidImage;
  rid[1] = 8;
  rid[139] = 3;  // sensor type 3: 20 bar
  Word(rid, 129, 1234), Word(rid, 131, 2345);
  // Six words from 175 to 185 with 10 to 60, all different, so that each limit line is tied to its
  // own register.
  for (int i = 0; i < 6; ++i) Word(rid, 175 + 2 * i, uint16_t(10 * (i + 1)));
  Singles(rid, 187, {63.5f}), Singles(rid, 191, {-21.25f});  // the position as the start stores it
  // Orbit records: the second has an unprintable name.
  rid[195] = 'A', rid[196] = '1';
  for (auto [reg, v] : {std::pair{197, 2026}, {199, 12}, {201, 14}, {203, 11}, {205, 30}, {207, -1}})
    Word(rid, reg, uint16_t(v));
  Singles(rid, 209, {1.5f, 98.75f, -20.0f, 0.0f, 0.25f, 0.001f});
  rid[233] = 1, rid[234] = 2;
  // The byte order differs by field. The hex ID is shown in register order and the checksums are
  // three bytes, high byte first: 1, 2, 3 is 0x010203 = 66051. The CLS number is low byte first:
  // 78 56 34 12 is 0x12345678 = 305419896. The version is 317 and 318 joined by a point.
  for (auto [reg, v] : {std::pair{277, 0xDE},
                        {278, 0xAD},
                        {279, 0xBE},
                        {280, 0xEF},
                        {281, 0x78},
                        {282, 0x56},
                        {283, 0x34},
                        {284, 0x12},
                        {291, 1},
                        {292, 2},
                        {293, 3},
                        {294, 0xFF},
                        {299, 1},
                        {317, 2},
                        {318, 7}})
    rid[reg] = uint8_t(v);
  Word(rid, 285, 100), Word(rid, 287, 200), Word(rid, 289, 300);
  // Sets and ranges; each pair of range words holds the second bin first.
  Singles(rid, 353, {0.5f, 2.0f});              // Ti1
  // Bins are converted with the six-constant set: -8 + 5120 / 128 = 32 and -8 + 1024 / 128 = 0 °C.
  // The two-constant set at 353 would give quite different values.
  Singles(rid, 329, {-8.0f, 0.0078125f});       // Ti5
  Word(rid, 321, 5120), Word(rid, 323, 1024);   // Ti: 32 and 0 °C
  Singles(rid, 425, {1.0f, 0.5f});              // Temp1
  Singles(rid, 401, {40.0f, -0.0078125f});      // Temp5
  Word(rid, 361, 2048), Word(rid, 363, 1024);   // temperature: 24 and 32 °C
  Singles(rid, 501, {-1.0f, 0.0009765625f});    // Press5
  // This reference is a count that passes through the temperature set: 40 - 1024 / 128 = 32 °C,
  // the reference line of the pressure section.
  Singles(rid, 469, {1024.0f});                 // PressTcor5: reference count, 32 °C
  Word(rid, 433, 11264), Word(rid, 435, 1024);  // pressure: 10 and 0 bar
  Singles(rid, 601, {0.0f, 0.001953125f});      // Light5
  Word(rid, 533, 1536), Word(rid, 535, 512);    // light: 3 and 1 (the plain set's values)
  Word(rid, 633, 3000), Word(rid, 635, 1000);   // pitch
  Word(rid, 637, 2901), Word(rid, 639, 1100);   // roll
  Word(rid, 641, 2800), Word(rid, 643, 1300);   // tilt-Z
  // Called directly with the RID image alone, and followed by Report(false), which writes without
  // loading again.
  LoadSatelliteTagCalibration(rid, nullptr, ProgramSession());
  Report(false);

  // Expected lines C0 to C(n-1) of a set that was never filled, n being 2 or 6 here.
  auto zeros = [](const std::string& name, int n) {
    std::vector<std::string> v;
    for (int i = 0; i < n; ++i) v.push_back("\t" + name + ".C" + std::to_string(i) + ": 0");
    return v;
  };
  // Built up in the order of the report, since the final comparison is made line by line over the
  // whole body.
  std::vector<std::string> expected = {
      "", "\tDAC & ADC:", k54, "\tDAC1: 1234", "\tDAC2: 2345", "", "\tLimits def.:", k54,
      "\tTilt-limit:               10", "\tWet-dry limit:            20", "\tConst depth margin:       30",
      "\tConst depth time limit:   40", "\tSurface depth margin:     50", "\tSurface depth time limit: 60",
      "\tReg[1]=8 => Tout replaced by Ti", "", "\tLogger location:", k54, "\tLatitude: 63.5000",
      "\tLongitude: -21.2500", "", "\tOrbital:", k54, "\tSatellite:    A1   NA", "\tYear:       2026    0",
      "\tMonth:        12    0", "\tDay:          14    0", "\tHour:         11    0", "\tMinute:       30    0",
      "\tSecond:       -1    0",
      // A value too long for its 5 characters still stands apart from its neighbour.
      "\tdga:        1.5E+00 0E+00", "\tinc:        9.875E+01 0E+00", "\tlon_asc:    -2E+01 0E+00",
      "\td_noeud:    0E+00 0E+00", "\tts:         2.5E-01 0E+00", "\tdgap:       1E-03 0E+00", "", "\tArtic:", k54,
      "\tVersion: 2.7", "\tCRC-P: 66051", "\tCRC-X: 16711680", "\tCRC-Y: 1", "\tSize-P: 100", "\tSize-X: 200",
      "\tSize-Y: 300", "\tID Hex: DEADBEEF", "\tID CLS: 305419896",
      // Inner temperature.
      "", "\tTi Calibration constants:", k54, "\tTi1.C0: 0.5", "\tTi1.C1: 2", "", "\tTi5.C0: -8", "\tTi5.C1: 0.0078125",
      "\tTi5.C2: 0", "\tTi5.C3: 0", "\tTi5.C4: 0", "\tTi5.C5: 0", "",
      "\tTemp. inner Calibration range:", "\t\t      Decimal Temp.(°C)/(°F)", "\t\tMin:\t5120       32 /   90",
      "\t\tMax:\t1024        0 /   32", "\t\tAvg.resol.: 7(m°C) / 45(m°F)",
      // Temperature.
      "", "\tTemperature Calibration constants:", k54, "\tTemp1.C0: 1", "\tTemp1.C1: 0.5", "", "\tTemp5.C0: 40",
      "\tTemp5.C1: -0.0078125", "\tTemp5.C2: 0", "\tTemp5.C3: 0", "\tTemp5.C4: 0", "\tTemp5.C5: 0", ""};
  auto add = [&](std::vector<std::string> v) { expected.insert(expected.end(), v.begin(), v.end()); };
  add(zeros("TempTicor1", 2));
  expected.push_back("");
  add(zeros("TempTicor5", 6));
  add({"", "\tTemperature sensor: Thermistor", "",
       "\tTemperature Calibration range:", "\t\t      Decimal Temp.(°C)/(°F)", "\t\tMin:\t2048       24 /   75",
       "\t\tMax:\t1024       32 /   90", "\t\tAvg.resol.: 7(m°C) / 45(m°F)"});
  // Pressure.
  add({"", "\tPressure Calibration constants:", k54});
  add(zeros("Press1", 2));
  add({"", "\tPress5.C0: -1", "\tPress5.C1: 0.0009765625", "\tPress5.C2: 0", "\tPress5.C3: 0", "\tPress5.C4: 0",
       "\tPress5.C5: 0", ""});
  add(zeros("PressTcor1", 2));
  add({"", "\tPressTcor5.C0: 1024", "\tPressTcor5.C1: 0", "\tPressTcor5.C2: 0", "\tPressTcor5.C3: 0",
       "\tPressTcor5.C4: 0", "\tPressTcor5.C5: 0", ""});
  add(zeros("PressTicor1", 2));
  expected.push_back("");
  add(zeros("PressTicor5", 6));
  // 10 bar over 10240 counts: t = Round(9.77) = 10 tenths of a mbar, 10 mm.
  add({"", "\tPressure Sensor Type: 3", "\tMax pressure tolerance(Bar):0 - 20", "",
       "\tPressure Calibration range:", "\t\t      Decimal   (Bar) / (m)", "\t\tMin:\t1024        0.00       0.0",
       "\t\tMax:\t11264        10.0       102", "\t\tAvg.resol.: 1(mbar)  10(mm)",
       "\tPressure Calibration Temperature reference (°C): 32.00"});
  // Light: the satellite tag shows the second bin on the Min line.
  add({"", "\tLight Calibration constants:", k54});
  add(zeros("Light1", 2));
  add({"", "\tLight5.C0: 0", "\tLight5.C1: 0.001953125", "\tLight5.C2: 0", "\tLight5.C3: 0", "\tLight5.C4: 0",
       "\tLight5.C5: 0", ""});
  add(zeros("LightTcor1", 2));
  expected.push_back("");
  add(zeros("LightTcor5", 6));
  expected.push_back("");
  add(zeros("LightTicor1", 2));
  expected.push_back("");
  add(zeros("LightTicor5", 6));
  add({"", "\tLight Calibration range:", "\t\t      Decimal   (Lux)", "\t\tMin:\t1536        3.00",
       "\t\tMax:\t 512         1.0", "\t\tAvg.resol.: 2(mLux)  "});
  // Tilt.
  add({"",
       "\tPitch-angle range:",
       "\t\t      Decimal Angle(°)",
       "\t\tMin:\t1000\t     -90",
       "\t\tMax:\t3000\t      90",
       "\t\tAv.res.(m°): 90",
       "",
       "\tRoll-angle range:",
       "\t\t      Decimal Angle(°)",
       "\t\tMin:\t1100\t     -90",
       "\t\tMax:\t2901\t      90",
       "\t\tAv.res.(m°): 99",
       "",
       "\tTilt-Z-angle range:",
       "\t\t      Decimal Angle(°)",
       "\t\tMin:\t1300\t     -90",
       "\t\tMax:\t2800\t      90",
       "\t\tAv.res.(m°): 120",
       "\tMidrange values:",
       "\tPitch Midrange:   2000",
       "\tRoll Midrange:    2000",
       "\tTilt-Z Midrange:  2050"});
  EXPECT_THAT(Body(), ElementsAreArray(expected));
  EXPECT_TRUE(Lines(".CAT").empty());
  // The unprintable name is replaced in the session's image itself, not only in the printed text.
  EXPECT_EQ(ProgramSession().gRidImage[233], 'N');
  EXPECT_EQ(ProgramSession().gRidImage[234], 'A');
}

TEST_F(CalibrationReportTest, InnerTemperatureReportOfTheTarvikEs) {
  // Both serial numbers get identical registers, so the pressure correction section, expected for
  // 4 and not for 5, depends on the serial number alone.
  for (int serial : {4, 5}) {
    SetUp();
    Use(TarvikESnr, 3);
    CurrentLogger().SetSerialNumber(serial);
    auto& rid = ProgramSession().gRidImage;
    // The first constant of the two correction sets is the reference. The report prints it last,
    // as Tref, while the .CAT keeps it in first place.
    Extended(rid, 90, {20, 0.5L, 0, 0, -0.25L});          // Ttic
    Extended(rid, 140, {1000, 0, 2});                     // Ptic
    Extended(rid, 190, {-8, 0.0078125L});                 // Ti
    Extended(rid, 250, {1, 2, 3, 4, 5, 6, 7, 8, 9});      // Paine
    Extended(rid, 340, {1000, 0.5L});                     // T2ohm
    Extended(rid, 380, {0, 0.125L});                      // P2volt
    Extended(rid, 400, {-245, 0.25L});                    // Pt1000
    for (auto [i, v] : {std::pair{0, 1.5}, {1, -0.5}}) {  // Pcor, doubles
      // Unlike the other sets of this model, these two are eight-byte doubles, written lowest byte
      // first.
      const uint64_t bits = std::bit_cast<uint64_t>(v);
      for (int b = 0; b < 8; ++b) rid[455 + 8 * i + b] = uint8_t(bits >> (8 * b));
    }
    Packed(rid, 452, 1024, 3072);  // Ti: 0 and 16 °C
    Word(rid, 471, 2047);
    // The sensor number is three bytes, lowest first: 0x002710 = 10000.
    rid[473] = 0x10, rid[474] = 0x27, rid[475] = 0;
    LoadTiCorrectedCalibration(rid, nullptr, ProgramSession());
    ASSERT_TRUE(WriteTiCalibrationReport(ReportContext{}));
    std::vector<std::string> expected = {
        " " + std::string(50, '-'), "", "\tTi Calibration constants:", "\t-------------------------", "\tTi.C0: -8",
        "\tTi.C1: 0.0078125", "\tTi.C2: 0", "\tTi.C3: 0", "\tTi.C4: 0", "\tTi.C5: 0", "",
        "\tTi Calibration range:", "\t\t      Decimal Temp.(°C)/(°F)", "\t\tMin:\t3072       16 /   61",
        "\t\tMax:\t1024        0 /   32",
        // 16000 m°C over 2048 counts
        "\t\tAvg.resol.: 7(m°C) / 45(m°F)", "", "\tTemp.meas.circuitry Ti correction constants",
        "\t-------------------------------------------", "\tTtic.C1 : 0.5", "\tTtic.C2 : 0", "\tTtic.C3 : 0",
        "\tTtic.C4 : -0.25", "\tTref    : 20", "", "\tPress.meas.circuitry Ti correction constants",
        "\t--------------------------------------------", "\tPtic.C1 : 0", "\tPtic.C2 : 2", "\tPtic.C3 : 0",
        "\tPtic.C4 : 0", "\tTref    : 1000", "", "\tTbin to ohm conversion constants",
        "\t--------------------------------", "\tT2ohm.C0 : 1000", "\tT2ohm.C1 : 0.5", "\tT2ohm.C2 : 0",
        "\tT2ohm.C3 : 0", "", "\tPt1000(ohm) to temperature conversion constants",
        "\t-----------------------------------------------", "\tPt1000.C0 : -245", "\tPt1000.C1 : 0.25",
        "\tPt1000.C2 : 0", "", "\tPbin to mVolt conversion constants", "\t----------------------------------",
        "\tP2mV.C0 :  0", "\tP2mV.C1 :  0.125", "\tPbin.zero: 2047", "", "\tPaine sensor nr.: 10000",
        "\tPaine pressure conversion constants", "\t-----------------------------------", "\td : 1", "\te : 2",
        "\tf : 3", "\ti : 4", "\tj : 5", "\tk : 6", "\tq : 7", "\tr : 8", "\ts : 9"};
    if (serial == 4)
      expected.insert(expected.end(),
                      {"", "\tPressure correction conversion constants", "\t----------------------------------",
                       "\tPcor.C0 :  1.5", "\tPcor.C1 :  -0.5"});
    EXPECT_THAT(Body(), ElementsAreArray(expected)) << serial;
    // The same 34 values for both serial numbers: the pressure correction does not go into the
    // .CAT, even where the report prints it.
    EXPECT_THAT(Lines(".CAT"),
                ElementsAreArray<std::string>({"-8", "0.0078125", "0",    "0",    "0", "0", "20",    "0.5",  "0",
                                               "0",  "-0.25",     "1000", "0",    "2", "0", "0",     "1000", "0.5",
                                               "0",  "0",         "-245", "0.25", "0", "0", "0.125", "1",    "2",
                                               "3",  "4",         "5",    "6",    "7", "8", "9"}));
  }
}

TEST_F(CalibrationReportTest, LoadCellReport) {
  Use(TarvikLCnr, 2);
  Extended(ProgramSession().gRidImage, 140, {-12.5L, 0.0625L});
  Word(ProgramSession().gRidImage, 35, 512);  // zero bin
  // The sensor number, lowest byte first: 0x01E240 = 123456.
  ProgramSession().gRidImage[32] = 0x40, ProgramSession().gRidImage[33] = 0xE2, ProgramSession().gRidImage[34] = 0x01;
  LoadLoadCellCalibration(ProgramSession().gRidImage, ProgramSession());
  ASSERT_TRUE(WriteLoadCellCalibrationReport(ReportContext{}));
  EXPECT_THAT(Body(), ElementsAreArray<std::string>(
                          {" " + std::string(50, '-'), "", "\tLCbin to load(kg) conversion constants",
                           "\t----------------------------------", "\tLC.C0 :  -12.5", "\tLC.C1 :  0.0625", "",
                           "\tLoad Cell zero-bin: 512", "", "\tLoad Cell sensor nr.: 123456"}));
  EXPECT_THAT(Lines(".CAT"), ElementsAreArray<std::string>({"-12.5", "0.0625"}));
  // Written again, both files are replaced.
  ASSERT_TRUE(WriteLoadCellCalibrationReport(ReportContext{}));
  // Two constants give two lines; appending to the old file would have made four.
  EXPECT_EQ(Lines(".CAT").size(), 2u);
}

TEST_F(CalibrationReportTest, AmbientPressureOutsideItsRangeIsReportedAs1000) {
  // The limits 700 and 1500 themselves are still accepted; one step outside either of them gives
  // 1000, as does a register that was never filled.
  for (auto [value, shown] : {std::pair{0, 1000}, {650, 1000}, {699, 1000}, {700, 700}, {1500, 1500}, {1501, 1000}}) {
    SetUp();
    Use(QBXLogicNr, 5);
    // High byte first, as the recorder keeps it.
    ProgramSession().gRidImage[gTypeTable[QBXLogicNr].ABA] = uint8_t(value >> 8);
    ProgramSession().gRidImage[gTypeTable[QBXLogicNr].ABA + 1u] = uint8_t(value & 0xFF);
    Report();
    EXPECT_THAT(Lines(".RCI"), ::testing::Contains("\tAmbient pressure (mBar): " + std::to_string(shown))) << value;
  }
}

// Types 1 and 3 each have a range of their own, while 0 and 4 leave out both cell lines. No
// temperature set is filled, so the reference reads 0.00.
TEST_F(CalibrationReportTest, ConductivityCellTypeOfTheLogicCtd) {
  struct Case {
    uint8_t ridType, rbdType;
    bool backup;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {1, 0, false, {"\tConductivity Cell Type: 1", "\tConductivity Cell Range (mS/cm): 3 - 37"}},
      // With a backup image its cell type is the one reported.
      {1, 3, true, {"\tConductivity Cell Type: 3", "\tConductivity Cell Range (mS/cm): 3 - 68"}},
      {0, 0, false, {}},
      {4, 0, false, {}},
  };
  for (const Case& c : cases) {
    SetUp();
    Use(QBXLogicCTDNr, 5);
    ProgramSession().gRidImage[138] = c.ridType;
    ProgramSession().gRbdImage[138] = c.rbdType;
    ProgramSession().gUseRbd = c.backup;
    Report();
    auto lines = From("\tConductivity Calibration Temperature reference (°C): 0.00");
    ASSERT_GE(lines.size(), 2u);
    // Drops the empty line and the reference line, so that the list begins where the cell lines
    // would be.
    lines.erase(lines.begin(), lines.begin() + 2);
    lines.resize(c.lines.size());
    EXPECT_EQ(lines, c.lines) << int(c.ridType);
    // The range block follows at once.
    EXPECT_EQ(From("\tConductivity Calibration range:").size() + c.lines.size() + 2,
              From("\tConductivity Calibration Temperature reference (°C): 0.00").size());
  }
}

TEST_F(CalibrationReportTest, RechargeableRecorderTypeCarriesItsSuffix) {
  Use(TarvikTDNr, 13);
  ProgramSession().gRechargeable = true;
  Report();
  // The type is the fourth line of the identification block, which Body() leaves out, so this test
  // reads the whole file.
  EXPECT_EQ(Lines(".RCI")[3], "\tRecorder type              : " + CurrentLogger().LoggerTypeName() + " recharge");
  ProgramSession().gRechargeable = false;
  Report();
  EXPECT_EQ(Lines(".RCI")[3], "\tRecorder type              : " + CurrentLogger().LoggerTypeName());
}

}  // namespace
}  // namespace velmora
