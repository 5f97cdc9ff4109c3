#pragma once
// A conversion test with a folder of its own, the data environment of the
// golden files and message boxes answered headless.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "conversion/golden_job.h"
#include "core/message_box.h"
#include "data/data_environment.h"

namespace velmora::test {

class ConversionFolderTest : public ::testing::Test {
 protected:
  // The folder is temp/<prefix><pid>_<test name>.
  explicit ConversionFolderTest(std::string prefix) : prefix_(std::move(prefix)) {}

  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / (prefix_ + std::to_string(::getpid()) + "_" +
                                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    SetGoldenEnvironment(env);
    env.versionText = "1.0";
    boxes = std::make_shared<HeadlessMessageBox>();
    SetMessageBoxService(boxes);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // The folder holds exactly the files of `golden`, byte for byte ("@DIR@" in
  // a golden file stands for the folder); files of `golden` ending in
  // `otherExtension` are not outputs and are left out.
  void ExpectGoldenFiles(const std::filesystem::path& golden, std::string_view otherExtension = {}) const {
    std::set<std::string> expected, produced;
    for (const auto& e : std::filesystem::directory_iterator(golden))
      if (otherExtension.empty() || e.path().extension() != otherExtension)
        expected.insert(e.path().filename().string());
    for (const auto& e : std::filesystem::directory_iterator(dir)) produced.insert(e.path().filename().string());
    EXPECT_EQ(produced, expected);
    for (const std::string& file : expected) {
      std::string want = ReadFile(golden / file);
      if (const size_t at = want.find("@DIR@"); at != std::string::npos) want.replace(at, 5, dir.string());
      EXPECT_EQ(ReadFile(dir / file), want) << golden.filename().string() << "/" << file;
    }
  }

  std::filesystem::path dir;
  DataEnvironment env;
  std::shared_ptr<HeadlessMessageBox> boxes;

 private:
  std::string prefix_;
};

}  // namespace velmora::test
