#pragma once
// What the settings-image encoder needs to know of the recorder besides its
// model and firmware: feature support, firmware variants found at
// connection, the recorder group and the heart-rate filters.
#include <cstdint>

#include "core/heart_filters.h"
#include "core/recorder_session.h"
#include "core/register_image.h"

namespace velmora {

class TCurrentLogger;

// Whether the recorder supports each optional feature the encoder writes;
// the recorder features of the core decide (RecorderFeaturesOf).
struct RecorderFeatures {
  bool burstAct = false;              // a burst-activity byte per interval type (172..178)
  bool continuous = false;            // continuous ECG measurement
  bool noAccelerationFilter = false;  // unfiltered acceleration
  bool blink = false;
  bool blinkOnTx = false;
  bool blinkOnHrt = false;
  bool bigHrBuffer = false;             // long ECG
  bool primarySecondary = false;        // primary/secondary interval settings
  bool conductivityLogicLimit = false;  // bit 0x80 of the settings flag byte
};

// The features of `logger`. Primary/secondary support is that of the current
// recorder, the only one the program describes.
RecorderFeatures RecorderFeaturesOf(const TCurrentLogger& logger, const RecorderSession& session = ProgramSession());

struct EncoderContext {
  RecorderFeatures features;
  uint16_t newSequenceNumber = 0;
  bool productionMode = false;
  bool encodeFlag = true;
  bool type3Fw30Mode1 = false;
  bool type35NewFw = false;
  bool oldFwType5 = false;
  bool oldFwType16 = false;
  bool oldFwType19 = false;
  int groupMemberCount = -1;                // recorders of the current group; -1 without a group
  const RegisterImage* ridImage = nullptr;  // the recorder's own image (logic level "last")
  // The session of the recorder (its sub-type and burst options); none: the program's.
  const RecorderSession* session = nullptr;
  const RecorderSession& recorderSession() const { return session ? *session : ProgramSession(); }

  // Heart-rate filters: the tables, the imported filter and, when
  // gHeartFilterChosen, the correction filter.
  HeartFilters heartFilters;
  uint16_t continuousPeriod = 5;  // seconds
};

// The context as the program's state and `session` describe the current
// recorder (features, identification flags, production mode, heart filters).
EncoderContext ProgramEncoderContext(const RecorderSession& session = ProgramSession());

}  // namespace velmora
