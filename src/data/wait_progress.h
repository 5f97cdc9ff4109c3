#pragma once
#include <string>

namespace velmora {

// What the wait window ("Please Wait !") shows for a long conversion or file read. Callable
// from any thread: the window's implementation hands each call to the GUI thread, where a later
// count replaces an earlier one that has not been shown yet.
class WaitProgress {
 public:
  virtual ~WaitProgress() = default;
  // Sets the progress bar's maximum; read when the conversion caption is shown.
  virtual void SetNumberOfMeasurements(int count) = 0;
  virtual void ExecuteShowConMes(const std::string& caption) = 0;
  virtual void ExecuteCloseMes() = 0;
  virtual void ExecuteShowLoadMes() = 0;
  virtual void ExecuteUpdLine(int line) = 0;
  virtual void ExecuteShowInitDBinMF() = 0;
  virtual void ExecuteClose() = 0;
};

// The texts the wait window shows.
inline constexpr const char* kWaitCaption = "Please Wait !";
inline constexpr const char* kConvertingText = "Converting data (DAD->DAT) ";
inline constexpr const char* kDownloadingHelpText = "Downloading Help Files";
inline constexpr const char* kLoadingText = "Loading data ";
inline constexpr const char* kFinishedText = "Finished";

}  // namespace velmora
