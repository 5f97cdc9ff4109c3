// The golden conversions of the tilt and compass recorders: every output byte for byte.
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "conversion/tilt_golden_cases.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// From the second measurement on, each accelerometer sample opens a burst of four; every sample
// adds its external acceleration to its minute, and the next minute's first sample closes it.
TEST_F(GoldenConversionTest, Model14BurstsAndActivityMinutes) {
  ExpectGolden(Model14Bursts(Job(14, 5, 140, "H140")), "model14_bursts", "H140");
}

// Headings, dip and field of the magnetometer beside the tilt, and the four magnetometer files.
TEST_F(GoldenConversionTest, Model16MagnetometerFiles) {
  ExpectGolden(Model16(Job(16, 8, 160, "J160")), "model16_magnetic", "J160");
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
                                       const std::string& name, std::initializer_list<int> raw,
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

}  // namespace
