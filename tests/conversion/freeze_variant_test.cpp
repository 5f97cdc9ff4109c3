// The freeze variant of model 0: its temperature count goes through the quadratic pre-correction
// kept in the pressure set (three constants from register 150) before the temperature polynomial.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "conversion/conversion_entry.h"
#include "conversion/conversion_fixture.h"
#include "core/model_table.h"

using namespace velmora;
namespace fs = std::filesystem;

namespace {

class FreezeVariantTest : public test::ConversionFolderTest {
 protected:
  FreezeVariantTest() : ConversionFolderTest("velmora_freeze_") {}
};

// The last field of each data row of a data file.
std::vector<std::string> LastFields(const std::string& text) {
  std::vector<std::string> values;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] == '#') continue;
    if (line.back() == '\r') line.pop_back();
    values.push_back(line.substr(line.rfind('\t') + 1));
  }
  return values;
}

TEST_F(FreezeVariantTest, TheTemperatureCountIsPreCorrectedByThePressureSet) {
  ConversionJob job;
  job.path = (dir / "T500.DAT").string();
  job.recorder.typeNr = 0;
  job.recorder.recVersion = 21;
  job.recorder.serialNumber = 500;
  job.recorder.sequenceNr = 2;
  job.recorder.recorderName = "T500";
  job.recorder.sequenceNrText = "2-";
  job.recorder.mid.assign(gTypeTable[0].MaxInd, 0);
  test::PutExtended(job.recorder.mid, 90, {-5.0L, 0.01L, 0, 0, 0, 0});  // T = -5 + 0.01·x
  test::PutExtended(job.recorder.mid, 150, {0, 0.5L, 0});               // x = count / 2
  job.recorder.tarvikZellFreeze = true;
  test::SetGoldenSettings(job, env, 3);
  // The raw file of the model-0 golden case: counts 788, 2570, 1500, 1499, 3000, 3210, 1234,
  // 4000, 2222, 2223, 401, 402 in measurement order.
  fs::copy_file(fs::path(VELMORA_TEST_DATA) / "conversion/model0_fw21/T500.DAD", dir / "T500.DAD");
  const ConversionResult r = ConvertDad(job);
  ASSERT_TRUE(r.ok) << r.failureText;
  // Worked out by hand: T = -5 + 0.005·count.
  EXPECT_EQ(LastFields(test::ReadFile(dir / "T500.DAT")),
            (std::vector<std::string>{"-1.060", "7.850", "2.500", "2.495", "10.000", "11.050", "1.170", "15.000",
                                      "6.110", "6.115", "-2.995", "-2.990"}));
  EXPECT_EQ(r.gOorCountUV, 0) << "the freeze variant's values are not tested against unit limits";
}

}  // namespace
