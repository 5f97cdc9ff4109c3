// The sequence's conversion folder: names, the files copied, and missing sources.
#include <gtest/gtest.h>

#include <fstream>

#include "shell/conversion_folder.h"
#include "temp_dir.h"

namespace velmora {
namespace {

// Each test builds its own temporary data folder or model description and checks the copy step
// from outside: which files arrive under the "0-" prefix, which extensions a model description
// yields, and what is thrown when the target folder cannot be created.
TEST(ConversionFolder, CopiesTheSequencesFilesUnderZeroNames) {
  test::TempDir dir;
  const std::string data = dir.path().string() + "/";
  // Each file holds its own extension as text, so reading ".CIT" back below proves the copy came
  // from the matching source. The temporary streams close at once, so the contents are on disk
  // before the copy.
  for (const char* ext : {".DAT", ".CIT", ".MID", ".BPD", ".TXT"})
    std::ofstream(dir / (std::string("12T0125") + ext)) << ext;
  ConversionFolderModel model;
  model.model = 27;
  model.pressureModel = true;
  const ConversionCopy copy = CopyToConversionFolder(data, 12, data + "12T0125.MID", model);
  EXPECT_EQ(copy.folder, dir / "12");
  EXPECT_EQ(copy.datFilePath, dir / "12" / "0-12T0125.DAT");
  for (const char* ext : {".DAT", ".CIT", ".MID", ".BPD"})
    EXPECT_TRUE(std::filesystem::exists(dir / "12" / (std::string("0-12T0125") + ext))) << ext;
  EXPECT_FALSE(std::filesystem::exists(dir / "12" / "0-12T0125.TXT")) << "not a sequence file";
  EXPECT_FALSE(std::filesystem::exists(dir / "12" / "0-12T0125.DAB")) << "missing sources are skipped";
  std::ifstream in(dir / "12" / "0-12T0125.CIT");
  std::string text;
  in >> text;
  EXPECT_EQ(text, ".CIT");
}

TEST(ConversionFolder, ExtensionsByModel) {
  auto has = [](const ConversionFolderModel& m, const std::string& ext) {
    const auto list = ConversionCopyExtensions(m);
    return std::find(list.begin(), list.end(), ext) != list.end();
  };
  ConversionFolderModel m;
  m.model = 5;
  EXPECT_TRUE(has(m, ".BCD"));
  EXPECT_FALSE(has(m, ".BPD"));
  m.pressureModel = true;
  EXPECT_TRUE(has(m, ".BPD"));
  // The pressure flag is still set here, so it is the active subtype alone that drops .BPD.
  m.subTypeActive = true;
  EXPECT_FALSE(has(m, ".BPD"));
  // The reset clears the pressure and subtype flags, which would otherwise carry over into the
  // cases below.
  m = {};
  m.model = 16;
  m.tiltCompType = true;
  EXPECT_TRUE(has(m, ".MNR"));
  m.model = 1;
  m.firmware = 2;
  EXPECT_TRUE(has(m, ".BTD"));
  m.firmware = 1;
  EXPECT_FALSE(has(m, ".BTD"));
  // The setup extension is given without its dot and listed with one.
  m.setupExtensions = {"ONL"};
  EXPECT_TRUE(has(m, ".ONL"));
  EXPECT_FALSE(SetupExtensionsOf("QBX Vessa").empty());
}

TEST(ConversionFolder, AFolderThatCannotBeMadeIsAnError) {
  test::TempDir dir;
  // A regular file already holds the name "12", so no directory can be created there.
  std::ofstream(dir / "12") << "a file in the way";
  const std::string data = dir.path().string() + "/";
  try {
    CopyToConversionFolder(data, 12, data + "12T0125.MID", {});
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot create " + (dir / "12").string());
  }
}

}  // namespace
}  // namespace velmora
