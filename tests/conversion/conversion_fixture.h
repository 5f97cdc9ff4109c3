#pragma once
// A conversion test with a folder of its own, the data environment of the
// golden files and message boxes answered headless.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "conversion/golden_job.h"
#include "core/message_box.h"
#include "data/data_environment.h"

namespace velmora::test {

class ConversionFolderTest : public ::testing::Test {
 protected:
  // The folder is temp/<prefix><pid>_<test name>.
  explicit ConversionFolderTest(std::string prefix) : prefix_(std::move(prefix)) {}

  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          (prefix_ + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    SetGoldenEnvironment(env);
    env.versionText = "1.0";
    boxes = std::make_shared<HeadlessMessageBox>();
    SetMessageBoxService(boxes);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  std::filesystem::path dir;
  DataEnvironment env;
  std::shared_ptr<HeadlessMessageBox> boxes;

 private:
  std::string prefix_;
};

}  // namespace velmora::test
