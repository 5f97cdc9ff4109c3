#include "shell/ui/convert_working_form.h"

#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QVBoxLayout>

#include "conversion/conversion_entry.h"

namespace velmora {

namespace {

// The conversion's count, carried into the GUI thread.
class WindowProgress : public ConversionProgress {
 public:
  explicit WindowProgress(TFormConvertWorking& window) : window_(window) {}
  void Update(int measNr) override {
    QMetaObject::invokeMethod(&window_, "SetPosition", Qt::QueuedConnection, Q_ARG(int, measNr));
  }

 private:
  TFormConvertWorking& window_;
};

}  // namespace

TFormConvertWorking::TFormConvertWorking(int maxMeasurements, QWidget* parent)
    : QDialog(parent),
      header_(new QLabel("Converting data (DAD->DAT)", this)),
      data_(new QLabel("0", this)),
      progress_(new QProgressBar(this)) {
  setObjectName("FormConvertWorking");
  setWindowTitle("Please Wait!");
  // No close box: only the conversion ends the window.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(true);
  header_->setObjectName("LabelHeader");
  data_->setObjectName("LabelData");
  progress_->setRange(0, std::max(0, maxMeasurements));
  progress_->setValue(0);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(header_);
  layout->addWidget(data_);
  layout->addWidget(progress_);
}

void TFormConvertWorking::SetPosition(int measNr) {
  data_->setText(QString::number(measNr));
  if (progress_->maximum() > 0) progress_->setValue(std::min(measNr, progress_->maximum()));
}

void TFormConvertWorking::ConversionEnded() { done(QDialog::Accepted); }

ConversionResult RunConversionWithWindow(ConversionJob job, int maxMeasurements, QWidget* parent,
                                         const ConvertWindowHooks& hooks) {
  TFormConvertWorking window(maxMeasurements, parent);
  WindowProgress progress(window);
  job.progress = &progress;
  // Declared after the window: the thread is joined before the window goes, and
  // posted calls to a deleted window are dropped by Qt.
  TConvertThread thread(std::move(job),
                        [&window] { QMetaObject::invokeMethod(&window, "ConversionEnded", Qt::QueuedConnection); });
  if (hooks.beforeShow) hooks.beforeShow(thread);
  // A conversion that ended already is not waited for; one that ends from here on
  // finds the window's loop running, as its close is queued behind the show.
  if (!thread.Finished()) {
    if (hooks.shown)
      QMetaObject::invokeMethod(
          &window, [&window, &hooks] { hooks.shown(window); }, Qt::QueuedConnection);
    window.exec();
  }
  thread.Wait();
  return thread.Result();
}

}  // namespace velmora
