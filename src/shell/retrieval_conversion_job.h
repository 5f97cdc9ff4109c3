#pragma once
// The conversion that follows a retrieval, run with the job its builder made
// (conversion_job_builders.h), and the conversion report. The corrections come
// apart from the recorder INI's types (they name the offset records
// differently), so the recorder INI's values come in as plain ones.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "core/recorder_session.h"

namespace velmora {

struct ConversionJob;
struct TChannelStatistics;
struct ConversionResult;
class WaitProgress;

struct RetrievalOffset {
  double value = -1;
  bool on = false;
  bool atRetrieve = false;
  int32_t startPoint = 1;
};

// What the recorder INI holds for the conversion after a retrieval.
struct RetrievalCorrections {
  RetrievalOffset temperature, pressure, salinity, light, loadCell;
  bool linearEstimationT = false;  // at retrieval
  bool linearEstimationL = false;  // light, at retrieval
  bool disableInnerTempCorrection = true, disablePreTempCorrection = true;
  bool unitBarCorrection = false, atmCorrection = false, useSWD = true;
  bool tempCorPonly = false;
  double justPTref = 20.0, ctpRef = 0;
  bool zeroOorSal = false;  // a conductivity above its range shows 0
  // From the type INI: negative pressures and conductivities show 0.
  bool zeroNegativePressure = false, zeroNegativeConductivity = true;
  bool useFreeze = false;
  int32_t freezeFrom = 1, freezeTo = 100;
  double freezeTemp = 12.34;
};

// One conversion of a retrieval and what it left.
class RetrievalConversion {
 public:
  // The conversion reads the recorder of `session`.
  explicit RetrievalConversion(RecorderSession& session = ProgramSession());
  ~RetrievalConversion();

  // Runs `job` (see BuildRetrievalConversionJob) and keeps it for the report; true on success
  // (a failure is told by the conversion).
  bool Convert(ConversionJob job);
  // The wait window that counts the converted measurements (none when null).
  void SetWaitWindow(WaitProgress* wait) { wait_ = wait; }
  bool converted() const { return converted_; }
  const ConversionJob& job() const { return *job_; }
  const ConversionResult& result() const { return *result_; }
  // The raw minimum and maximum of data columns 3 to 8: X, Y, Z, U, V and W.
  std::array<uint16_t, 12> AxisStatistics() const;
  // The conversion report (.CIT) of the last conversion, written at `now` with the sequence's
  // reconversion number; true when written.
  bool WriteReport(const std::filesystem::path& dataFile, double now, int seqReconNr);

 private:
  RecorderSession& session_;
  std::unique_ptr<ConversionJob> job_;
  std::unique_ptr<ConversionResult> result_;
  bool converted_ = false;
  WaitProgress* wait_ = nullptr;
};

// The raw minimum and maximum of data columns 3 to 8: X, Y, Z, U, V and W.
std::array<uint16_t, 12> AxisStatisticsOf(const TChannelStatistics& statistics);

// What a finished conversion leaves in the recorder's session for the steps after it: the
// out-of-range counts of the warning and the measurement times that the reconversion
// definition shows the day count of.
void KeepConversionTotals(const ConversionResult& result, RecorderSession& session);

// The conversion report (.CIT) of `job` and its `result`, written at `now` with the number of
// the sequence's last reconversion. True when written.
bool WriteConversionReport(const ConversionJob& job, const ConversionResult& result,
                           const std::filesystem::path& dataFile, double now, int seqReconNr,
                           const RecorderSession& session = ProgramSession());

}  // namespace velmora
