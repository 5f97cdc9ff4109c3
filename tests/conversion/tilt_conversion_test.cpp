// The golden conversions of the tilt and compass recorders: every output byte for byte.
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
