#pragma once
// What a live measurement asks of the recorder around its readings: the preparation before the
// first reading, the return to normal operation after the last, and one reading per tick as
// each recorder family answers it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "conversion/tilt_from_accelerometer.h"
#include "data/data_set.h"

namespace velmora {

class LinkSession;

// The recorder on line, as the connection left it.
struct OnlineRecorder {
  int type = 0;
  int recVersion = 0;
  uint16_t serial = 0;
  bool subTypeActive = false;
  uint8_t sensorMode = 0;
  bool quorraEdition = false;  // the edition with the temperature-only frames
  // The pasteurisation edition: its Vessa corrects the pressure with the load coefficient the
  // recorder stores, taken from the backup image first while that image is in use.
  bool pasteurisationEdition = false;
  bool useRbd = false;
  std::vector<uint8_t> rbd;  // backup image from register 1
  bool type5Fw20 = false, oldFwType5 = false, type3Fw30Mode1 = false;
  bool onlineFlag = false;   // compass: horizontal
  bool onlineFlag2 = false;  // type 39 measures tilt
  std::vector<uint8_t> rid;  // register image from register 1
  uint8_t sensorLevel = 1;   // the pressure sensor's level the connect read: its load correction
  // The tilt axes' calibration midpoints and spans the connection read, with the user's tilt
  // definition, as a reconversion takes them.
  TiltConversionSettings tilt;
};

// One reading: the raw counts, the values in units (a value the recorder did not give is
// empty, never made up), and the bytes for the raw-bytes file.
struct OnlineSample {
  std::vector<Cell> raw, unit;
  std::vector<uint8_t> dad;
};

// The models that stream their data-set rows to disk on every reading.
bool IsStreamingOnlineModel(int type, bool onlineFlag2);
// The models that copy their register image into RAM and go to PC mode before live readings.
bool PreparesWithRidToRam(int type);

// Puts the recorder in the mode of a live measurement (register image into RAM and PC mode,
// the compass's measurement mode); raises OnlineError "Could not setup logger".
void PrepareRecorderForOnline(LinkSession& link, const OnlineRecorder& recorder);
// Returns the recorders that need it to normal operation; the results are not looked at.
void RestoreRecorderAfterOnline(LinkSession& link, const OnlineRecorder& recorder);

inline constexpr const char* kCouldNotSetupLogger = "Could not setup logger";
inline constexpr const char* kCommunicationErrorText =
    "Communication error!\rPlease check the connection\rOnline measurements are discontinued";

// A recorder family's side of a live measurement.
class OnlineSampler {
 public:
  virtual ~OnlineSampler() = default;
  // The family's own preparation after the common one; raises OnlineError.
  virtual void SetUp(LinkSession&) {}
  // One reading; empty when the recorder did not answer (the measurement then ends).
  virtual std::optional<OnlineSample> Execute(LinkSession& link) = 0;
  // Rows whose empty values leave a gap in the chart.
  virtual bool Add2Graph() const { return false; }
};

}  // namespace velmora
