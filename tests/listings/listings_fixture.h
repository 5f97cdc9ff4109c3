/*
 * Sets up the session state that the register listings depend on and gives each test a writer
 * whose clock stands still. A test first calls UseRecorder, then writes listings through writer_,
 * and reads the results back with ReadBytes. The recorder and its flags live in the global
 * ProgramSession(), so they are reset before and after each test.
 */
#pragma once
// The current recorder of the listings tests: a model and firmware of any
// edition, the variant flags at their start values, and a fixed clock for the
// .RDR header.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/current_logger.h"
#include "core/global_variables.h"
#include "core/register_operations.h"
#include "link/info_report.h"
#include "link/recorder_identity.h"
#include "shell/register_listing_files.h"

namespace velmora::test {

inline constexpr const char* kFixedNow = "2026-12-14 10:29:05";

class FixedClockRecorderFiles : public CurrentRecorderRegisterFiles {
 public:
  std::string NowText() override { return kFixedNow; }
};

// Designated initializers let a test name just the flags it needs, as in {.type0Fw22 = true}.
struct RecorderVariant {
  bool type0Fw22 = false;
  bool type3Fw30Mode1 = false;
  bool magneticNewLayout = false;
  bool magneticLayout2 = false;
  bool rechargeable = false;
};

class ListingsTest : public ::testing::Test {
 public:
  // Binary mode keeps \r\n as written, which the byte-for-byte comparisons need. A file that
  // cannot be opened reads as an empty string.
  static std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

 protected:
  void SetUp() override { Reset(); }
  void TearDown() override {
    Reset();
    ProgramSession().gCurrentLogger.reset();
  }

  // The gOldFw flags matter here because writing a listing can set them, as an old image of model
  // 5 does, and UseRecorder leaves them alone.
  static void Reset() {
    ProgramSession().gOldFwType5 = ProgramSession().gOldFwType16 = ProgramSession().gOldFwType19 =
        ProgramSession().gOldFwType1 = false;
    ProgramSession().gType0Fw22 = ProgramSession().gType3Fw30Mode1 = ProgramSession().gMagneticNewLayout =
        ProgramSession().gMagneticLayout2 = ProgramSession().gRechargeable = false;
    ProgramSession().gCompareErrors = 0;
  }

  // Makes `type` with `firmware` the current recorder.
  static void UseRecorder(int type, int firmware, RecorderVariant v = {}) {
    // Every known type is offered to the logger before one is selected. The variant flags are
    // overwritten too, so a second call keeps nothing of the first call's variant.
    RArrayOfLoggerType all;
    for (int i = 0; i < int(kLoggerTypeCount); ++i) all.push_back(TLoggerType(i));
    ProgramSession().gCurrentLogger = std::make_unique<TCurrentLogger>(all);
    ProgramSession().gCurrentLogger->SetTypeNr(TLoggerType(type));
    ProgramSession().gCurrentLogger->SetRecVersion(uint8_t(firmware));
    ProgramSession().gType0Fw22 = v.type0Fw22;
    ProgramSession().gType3Fw30Mode1 = v.type3Fw30Mode1;
    ProgramSession().gMagneticNewLayout = v.magneticNewLayout;
    ProgramSession().gMagneticLayout2 = v.magneticLayout2;
    ProgramSession().gRechargeable = v.rechargeable;
  }

  // Must stay declared before writer_, which is constructed from it.
  FixedClockRecorderFiles files_;
  RegisterListingWriter writer_{files_};
};

}  // namespace velmora::test
