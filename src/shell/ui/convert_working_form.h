#pragma once
// The modal window of a reconversion: "Please Wait!" with the count of converted
// measurements. Only the conversion thread ends it, and it ends it whenever the
// conversion ends: on success, on a failure or exception, and also when the
// conversion is done before the window would show.
#include <QDialog>
#include <functional>

#include "conversion/conversion_job.h"

class QLabel;
class QProgressBar;

namespace velmora {

class TConvertThread;

class TFormConvertWorking : public QDialog {
  Q_OBJECT
 public:
  TFormConvertWorking(int maxMeasurements, QWidget* parent);
  QProgressBar* progressBar() const { return progress_; }

 public slots:
  void SetPosition(int measNr);
  // The thread's end: the window closes (a close before it shows is kept for the show).
  void ConversionEnded();

 protected:
  void reject() override {}  // Escape and the close box cannot leave the conversion running

 private:
  QLabel* header_;
  QLabel* data_;
  QProgressBar* progress_;
};

// Points where tests meet the window without timers.
struct ConvertWindowHooks {
  // After the thread started, before the window shows (a test may wait for the thread here).
  std::function<void(TConvertThread&)> beforeShow;
  // While the window shows modally.
  std::function<void(TFormConvertWorking&)> shown;
};

// Converts `job` on the conversion thread behind the modal window; returns when the
// thread has ended, with its result.
ConversionResult RunConversionWithWindow(ConversionJob job, int maxMeasurements, QWidget* parent,
                                         const ConvertWindowHooks& hooks = {});

}  // namespace velmora
