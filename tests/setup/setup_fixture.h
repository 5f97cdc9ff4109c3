/*
 * Gives each setup test a freshly reset program session and lets it make a recorder of any model
 * current. MakeLogger stores that recorder in the session, where code working on ProgramSession()
 * finds it. The free helpers serve tests on register images: one reads an expected image from a
 * text file, another lists where two images differ.
 */
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "core/program_reset.h"
#include "core/calibration_ranges.h"
#include "core/current_logger.h"
#include "core/features.h"
#include "core/global_variables.h"
#include "core/heart_filters.h"
#include "core/model_table.h"
#include "core/recorder_rules.h"
#include "core/register_image.h"
#include "setup/measurement_definition.h"

namespace velmora::test {

// Fresh program state for each test, and recorders of any model.
class SetupTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }

  static void Reset() { ResetProgramSession(); }

  // The session owns the recorder. The returned reference ends with the next MakeLogger call,
  // which replaces the object.
  static TCurrentLogger& MakeLogger(TLoggerType type, uint8_t firmware = 1, int32_t serial = 123) {
    RArrayOfLoggerType all;
    for (int i = 0; i < int(kLoggerTypeCount); ++i) all.push_back(TLoggerType(i));
    ProgramSession().gCurrentLogger = std::make_unique<TCurrentLogger>(all);
    ProgramSession().gCurrentLogger->SetTypeNr(type);
    ProgramSession().gCurrentLogger->SetRecVersion(firmware);
    ProgramSession().gCurrentLogger->SetSerialNumber(serial);
    ProgramSession().gCurrentLogger->SetRecorderName();
    return *ProgramSession().gCurrentLogger;
  }

  TMeasurementDefinition def;
};

// A register image described as text: "fill v" sets every register, then
// "reg: v v v ..." sets consecutive registers from reg on; "#" starts a
// comment.
inline RegisterImage ReadImageText(const std::string& path, std::size_t registers) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("Missing test data " + path);
  RegisterImage image(registers);
  std::string line;
  while (std::getline(in, line)) {
    // Without a "#" find gives npos, and substr then keeps the whole line.
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    std::string head;
    if (!(words >> head)) continue;
    if (head == "fill") {
      int v;
      words >> v;
      image.fill(uint8_t(v));
      continue;
    }
    // stoul stops at the colon, so "12: 5 6" puts 5 into register 12 and 6 into register 13. A
    // head that does not start with a number throws.
    std::size_t reg = std::stoul(head);
    int v;
    while (words >> v) image.at(reg++) = uint8_t(v);
  }
  return image;
}

inline std::string TestData(const std::string& name) { return std::string(VELMORA_TEST_DATA) + "/setup/" + name; }

// Registers that differ, as readable text.
inline std::string ImageDifferences(const RegisterImage& actual, const RegisterImage& expected) {
  std::ostringstream out;
  if (actual.registerCount() != expected.registerCount()) out << "register counts differ\n";
  int shown = 0;
  // Registers count from 1. Images of different length are compared over their common part, and
  // the list ends after 20 differences. An empty result means the images are equal.
  for (std::size_t r = 1; r <= std::min(actual.registerCount(), expected.registerCount()) && shown < 20; ++r)
    if (actual[r] != expected[r]) {
      out << "register " << r << ": " << int(actual[r]) << ", expected " << int(expected[r]) << "\n";
      ++shown;
    }
  return out.str();
}

}  // namespace velmora::test
