// The golden conversions of the tilt and compass recorders: every output byte for byte.
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "conversion/tilt_golden_cases.h"
#include "core/model_table.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// From the second measurement on, each accelerometer sample opens a burst of four; every sample
// adds its external acceleration to its minute, and the next minute's first sample closes it.
TEST_F(GoldenConversionTest, Model14BurstsAndActivityMinutes) {
  ExpectGolden(Model14Bursts(Job(14, 5, 140, "H140")), "model14_bursts", "H140");
}

// The compass-tilt recorder's two magnetometer axes: the vertical component from what is left
// of a unit field, below the horizon when upside down; no dip or field columns.
TEST_F(GoldenConversionTest, Model15CompassTiltHeadings) {
  ExpectGolden(Model15(Job(15, 5, 150, "I150")), "model15_compass_tilt", "I150");
}

// Headings, dip and field of the magnetometer beside the tilt, and the four magnetometer files.
TEST_F(GoldenConversionTest, Model16MagnetometerFiles) {
  ExpectGolden(Model16(Job(16, 8, 160, "J160")), "model16_magnetic", "J160");
}

// The magnetometer's calibration field and compensation come from the image the calibration
// selector names: here the recorder's register image, while the sequence's holds another field.
TEST_F(GoldenConversionTest, Model16MagnetometerCalibrationFromTheSelectedImage) {
  ConversionJob job = Model16(Job(16, 8, 160, "J160"));
  job.recorder.rid = job.recorder.mid;
  PutWord(job.recorder.mid, 510, 12345);
  job.calibrationImageSelector = 1;
  ExpectGolden(job, "model16_magnetic", "J160");
}

// An image too short for the magnetometer's constants: the conversion stops with the
// constants' error instead of converting with none.
TEST_F(GoldenConversionTest, AMagnetometerImageWithoutItsConstantsStopsTheConversion) {
  ConversionJob job = Model16(Job(16, 8, 161, "J161"));
  job.recorder.rbd.assign(400, 0);
  job.calibrationImageSelector = 2;
  {
    std::ofstream dad(dir / "J161.DAD", std::ios::binary);
    for (int v : {220, 232, 53}) dad << v << "\r\n";
  }
  const ConversionResult r = ConvertDad(job);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.failureCaption, "Conversion Error");
  EXPECT_EQ(r.failureText, "The calibration constants in the sequence file\rare erronous.");
  EXPECT_FALSE(std::filesystem::exists(dir / "J161.DAT"));
}

// The geomagnetic recorder: its calibrated field values in the .MAG file, their length in the
// field column.
TEST_F(GoldenConversionTest, Model17GeomagneticFieldValues) {
  ExpectGolden(Model17(Job(17, 8, 170, "E170")), "model17_geomagnetic", "E170");
}

// After a full first record, bursts of four axes-only records, numbered on with millisecond
// times and empty temperature and pressure cells.
TEST_F(GoldenConversionTest, Model35AxesOnlyBursts) {
  ExpectGolden(Model35Bursts(Job(35, 20, 350, "SXL350"), false), "model35_bursts", "SXL350");
}

// The newer firmware's bursts carry the depth: the temperature cell stays empty, the pressure
// is converted with the last full record's temperature.
TEST_F(GoldenConversionTest, Model35DepthAndAxesBursts) {
  ExpectGolden(Model35Bursts(Job(35, 23, 351, "SXL351"), true), "model35_depth_bursts", "SXL351");
}

// Each measurement's compass block: pitch, roll and heading in tenths, the compass point of the
// heading (none for a negative one), the compensated acceleration in mg.
TEST_F(GoldenConversionTest, Model39CompassBlocks) {
  ExpectGolden(Model39(Job(39, 20, 390, "SCL390")), "model39_compass", "SCL390");
}

}  // namespace

namespace {

// A conversion of `raw` (one value a line) for `job`; the data rows of `extension`, each
// without its number and date-time.
std::vector<std::string> ConvertedRows(const ConversionJob& job, const std::filesystem::path& dir,
                                       const std::string& name, const std::vector<int>& raw,
                                       const std::string& extension) {
  {
    std::ofstream dad(dir / (name + ".DAD"), std::ios::binary);
    for (int v : raw) dad << v << "\r\n";
  }
  const ConversionResult r = ConvertDad(job);
  EXPECT_TRUE(r.ok) << r.failureText;
  std::vector<std::string> rows;
  std::ifstream in(dir / (name + extension), std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    if (line.back() == '\r') line.pop_back();
    const std::size_t at = line.find('\t', line.find('\t') + 1);
    rows.push_back(line.substr(at + 1));
  }
  return rows;
}

// A slot whose burst option lies beyond the recorder's burst list has no samples a burst: its
// measurements are single ones, read and timed as such, rather than a division by zero.
TEST_F(GoldenConversionTest, ATiltBurstOptionWithoutSamplesGivesSingleMeasurements) {
  ConversionJob job = Model14Bursts(Job(14, 5, 141, "H141"));
  job.recorder.burstCounts = {0};
  const std::vector<std::string> dab = ConvertedRows(
      job, dir, "H141", {220, 232, 53, 208, 7, 208, 7, 196, 9, 230, 242, 53, 208, 7, 208, 7, 246, 9}, ".DAB");
  EXPECT_EQ(dab, (std::vector<std::string>{"1500\t1000\t2000\t2000\t2500", "1510\t1010\t2000\t2000\t2550"}));
}

// The tilt recorder's first memory block ends two values before its end with two trailer values;
// where that falls inside an accelerometer record, the trailers are passed over and every
// measurement of the same counts converts alike, before the block end and after it.
TEST_F(GoldenConversionTest, ABlockEndInsideATiltRecordIsPassedOver) {
  const ConversionJob job = TiltCalibration(TemperatureDepth(Job(14, 4, 142, "H142")));
  const std::vector<int> measurement{220, 232, 53, 208, 7, 208, 7, 196, 9};
  const int dataEnd = gTypeTable[14].FEEnd - 2;  // values before the trailers
  const int before = dataEnd / 9, cut = dataEnd % 9;
  ASSERT_GT(cut, 3);  // inside the accelerometer record
  std::vector<int> raw;
  for (int i = 0; i < before; ++i) raw.insert(raw.end(), measurement.begin(), measurement.end());
  raw.insert(raw.end(), measurement.begin(), measurement.begin() + cut);
  raw.insert(raw.end(), {77, 78});  // the block's trailer values
  raw.insert(raw.end(), measurement.begin() + cut, measurement.end());
  for (int i = 0; i < 3; ++i) raw.insert(raw.end(), measurement.begin(), measurement.end());
  const std::vector<std::string> dab = ConvertedRows(job, dir, "H142", raw, ".DAB");
  ASSERT_EQ(dab.size(), std::size_t(before + 4));
  for (std::size_t i = 0; i < dab.size(); ++i) ASSERT_EQ(dab[i], "1500\t1000\t2000\t2000\t2500") << "row " << i;
  std::ifstream dac(dir / "H142.DAC", std::ios::binary);
  std::stringstream text;
  text << dac.rdbuf();
  EXPECT_NE(text.str().find("    77     78  ------------\r\n------------  2  ---"), std::string::npos);
}

// The geomagnetic recorder's field column carries the length of its three calibrated field
// values (here the counts themselves: 3000, 4000 and 0 give 5000 nT), not a value left over.
TEST_F(GoldenConversionTest, TheGeomagneticFieldColumnCarriesTheCalibratedFieldLength) {
  ConversionJob job = TiltCalibration(TemperatureDepth(Job(17, 8, 170, "G170")));
  CompassConversionSettings& m = job.compass;
  m.gCalUCenter = m.gCalVCenter = m.gCalWCenter = 2000;
  m.gCalUSpan = m.gCalVSpan = m.gCalWSpan = 1000;
  m.gCalGeoMagU = m.gCalGeoMagV = m.gCalGeoMagW = THC{0, 1};
  // U 3000, V 4000, W 0, low bytes first.
  const std::vector<std::string> dat =
      ConvertedRows(job, dir, "G170", {220, 232, 53, 208, 7, 208, 7, 196, 9, 0xB8, 0x0B, 0xA0, 0x0F, 0, 0}, ".DAT");
  ASSERT_EQ(dat.size(), 1u);
  std::vector<std::string> fields;
  std::stringstream row(dat[0]);
  for (std::string f; std::getline(row, f, '\t');) fields.push_back(f);
  ASSERT_GE(fields.size(), 10u);
  EXPECT_EQ(fields[9], "5000.0");
}

// The magnetic recorder's field column takes the field to the nearest whole nT, halves to the
// even neighbour. Spans of 4 counts make one count half a unit, so a U offset of 3 counts gives a
// field of 1.5 × 52379 = 78568.5 nT and 1 count 0.5 × 52379 = 26189.5 nT; with the newer layout
// the calibration field of the image, 50001 nT, gives 0.5 × 50001 = 25000.5 nT.
TEST_F(GoldenConversionTest, TheMagneticFieldColumnRoundsHalvesToEven) {
  struct Case {
    bool newLayout;
    uint8_t uLow;  // U = 0x4E00 + uLow around the midpoint 20000 (0x4E20)
    const char* field;
    const char* name;
  };
  for (const Case& c : {Case{false, 0x23, "78568.0", "J162"}, Case{false, 0x21, "26190.0", "J163"},
                        Case{true, 0x21, "25000.0", "J164"}}) {
    SCOPED_TRACE(c.field);
    ConversionJob job = Model16(Job(16, 8, 162, c.name));
    CompassConversionSettings& m = job.compass;
    m.gCalUSpan = m.gCalVSpan = m.gCalWSpan = 4;
    m.gMagneticNewLayout = c.newLayout;
    m.gMagCorrOn = false;
    PutWord(job.recorder.mid, 510, 50001);
    const std::vector<std::string> dat = ConvertedRows(
        job, dir, c.name, {220, 232, 53, 208, 7, 208, 7, 196, 9, c.uLow, 0x4E, 0x20, 0x4E, 0x20, 0x4E}, ".DAT");
    ASSERT_EQ(dat.size(), 1u);
    std::vector<std::string> fields;
    std::stringstream row(dat[0]);
    for (std::string f; std::getline(row, f, '\t');) fields.push_back(f);
    ASSERT_GE(fields.size(), 10u);
    EXPECT_EQ(fields[9], c.field);
  }
}

}  // namespace
