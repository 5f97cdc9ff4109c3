#pragma once
#include <gtest/gtest.h>

#include "core/program_reset.h"
#include "core/current_logger.h"
#include "core/global_variables.h"
#include "core/model_table.h"
#include "core/startup.h"

namespace velmora::test {

// Puts the program-wide state of the core back to its start values before
// and after each test, so tests do not see each other's changes.
class CoreStateTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }

  static void Reset() { ResetProgramSession(); }

  // A current recorder of this build's valid models, set to `type`.
  static TCurrentLogger& MakeLogger(TLoggerType type, uint8_t firmware = 1, int32_t serial = 0) {
    ProgramSession().gCurrentLogger = std::make_unique<TCurrentLogger>(VelmoraValidLoggerTypes());
    TCurrentLogger& logger = *ProgramSession().gCurrentLogger;
    logger.SetTypeNr(type);
    logger.SetRecVersion(firmware);
    logger.SetSerialNumber(serial);
    logger.SetRecorderName();
    return logger;
  }

  // A logger not limited to one edition's models.
  static TCurrentLogger AnyModelLogger(TLoggerType type, uint8_t firmware = 1) {
    RArrayOfLoggerType all;
    for (int i = 0; i < int(kLoggerTypeCount); ++i) all.push_back(TLoggerType(i));
    TCurrentLogger logger(all);
    logger.SetTypeNr(type);
    logger.SetRecVersion(firmware);
    return logger;
  }
};

}  // namespace velmora::test
