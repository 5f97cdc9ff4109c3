// Viewing a data file between two conversions changes nothing of what the conversion writes.
#include <gtest/gtest.h>

#include <filesystem>

#include "conversion/conversion_entry.h"
#include "conversion/conversion_fixture.h"
#include "conversion/model2_job.h"
#include "data/data_set.h"

using namespace velmora;
namespace fs = std::filesystem;

namespace {

class ViewThenConvertTest : public test::ConversionFolderTest {
 protected:
  ViewThenConvertTest() : ConversionFolderTest("velmora_viewconv_") {}
};

TEST_F(ViewThenConvertTest, AViewedFilesFormatDoesNotReachTheNextConversion) {
  const fs::path golden = fs::path(VELMORA_TEST_DATA) / "conversion/model2";
  fs::copy_file(golden / "M123.DAD", dir / "M123.DAD");
  // A file of another form: a decimal comma, month-first dates with slashes and a blank between fields.
  const auto viewed = TData::CreateFromFile(std::string(VELMORA_TEST_DATA) + "/datafile/tilt_meta.dat", env);
  ASSERT_EQ(viewed->DataCount(), 2);
  ASSERT_EQ(env.readFormatSettings.decimalSeparator, ',');

  const ConversionResult r = ConvertDad(test::Model2Job(dir, env));
  ASSERT_TRUE(r.ok) << r.failureText;
  for (const char* ext : {".DAT", ".DAB", ".BPD"}) {
    std::string expected = test::ReadFile(golden / (std::string("M123") + ext));
    if (const size_t at = expected.find("@DIR@"); at != std::string::npos) expected.replace(at, 5, dir.string());
    EXPECT_EQ(test::ReadFile(dir / (std::string("M123") + ext)), expected) << ext;
  }
}

}  // namespace
