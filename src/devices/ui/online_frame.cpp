#include "devices/ui/online_frame.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>

#include <algorithm>
#include <exception>

#include "core/online_model_rows.h"
#include "data/data_environment.h"
#include "data/data_set_chart.h"
#include "data/ui/data_chart_frame.h"
#include "data/ui/data_chart_window.h"
#include "devices/online_chart_data.h"
#include "link/link_session.h"

namespace velmora {

namespace {

constexpr int kFrameWidth = 125;

// Ends the measurement when the user closes the chart window, while both data sets still stand.
class ChartCloseWatch : public QObject {
 public:
  ChartCloseWatch(QObject* parent, std::function<void()> closing) : QObject(parent), closing_(std::move(closing)) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Close && closing_) closing_();
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> closing_;
};

}  // namespace

TOnlKrest2Frame::TOnlKrest2Frame(std::vector<std::string> extensions, bool binary, OnlineFrameContext context)
    : context_(std::move(context)), files_(extensions, context_.recorderFileName) {
  gDataEnvironment().dataNullFlag = true;  // gOnlineMeasuring
  streamFormats_ = context_.dataFormats;
  const std::string base = files_.BasePath();
  auto prepared = [&](std::size_t index) {
    const std::string kind = files_.Extensions().at(index).substr(1);
    std::unique_ptr<TData> data = context_.makeData ? context_.makeData(kind, base) : nullptr;
    if (!data) {
      data = std::make_unique<TData>();
      data->SetFilePath(files_.PathOf(index));
    }
    return std::make_shared<TDataChartData>(std::move(data));
  };
  FBin = prepared(1);
  FUnit = prepared(2);
  FChart = new TDataChart(std::make_unique<SharedChartData>(binary ? FBin : FUnit), false, context_.dataFormats);
  FChart->setAttribute(Qt::WA_DeleteOnClose);
  FChart->SetOnLineGraph(true);
  setParent(FChart);
  setObjectName(QStringLiteral("OnlineMeasurementFrame"));
  if (auto* box = qobject_cast<QBoxLayout*>(FChart->layout())) {
    box->setDirection(QBoxLayout::LeftToRight);
    box->insertWidget(0, this);
  }
  FChart->installEventFilter(new ChartCloseWatch(this, [this] { Finish(true); }));
  BuildControls();
  // As wide as its texts need where the font is wider than the frame was drawn for.
  setFixedWidth(std::max(kFrameWidth, sizeHint().width()));
  if (context_.showChart)
    context_.showChart(FChart);
  else
    FChart->show();
}

TOnlKrest2Frame::~TOnlKrest2Frame() {
  // Destroyed with its window at the program's end: the readings go to disk, but the window
  // that started the measurement and its link may already be gone.
  if (ended_) return;
  ended_ = true;
  gDataEnvironment().dataNullFlag = false;
  if (!started_) return;
  try {
    WriteOnlineFiles();
  } catch (const std::exception&) {
    // Nobody is left to tell at this point.
  }
}

void TOnlKrest2Frame::BuildControls() {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  GroupBox1 = new QGroupBox(QStringLiteral("Online Measurement"), this);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  outer->addWidget(GroupBox1);
  auto* v = new QVBoxLayout(GroupBox1);
  TextInfo = new QLabel(GroupBox1);
  TextInfo->setObjectName(QStringLiteral("TextInfo"));
  v->addWidget(TextInfo);
  RadioGroup1 = new QGroupBox(QStringLiteral("Time unit"), GroupBox1);
  RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
  auto* rv = new QVBoxLayout(RadioGroup1);
  radioButtons_ = new QButtonGroup(RadioGroup1);
  const char* items[] = {"Min (1-10)", "Sec (1-59)", "mSec (200-2000)"};
  for (int i = 0; i < 3; ++i) {
    auto* r = new QRadioButton(QString::fromUtf8(items[i]), RadioGroup1);
    r->setObjectName(QStringLiteral("TimeUnit%1").arg(i));
    radioButtons_->addButton(r, i);
    rv->addWidget(r);
  }
  radioButtons_->button(OnlineInterval::Milliseconds)->setChecked(true);
  connect(radioButtons_, &QButtonGroup::idClicked, this, [this](int id) { RadioGroup1Click(id); });
  v->addWidget(RadioGroup1);
  Label1 = new QLabel(QStringLiteral("Interval (mSec)"), GroupBox1);
  Label1->setObjectName(QStringLiteral("Label1"));
  v->addWidget(Label1);
  SpinEdit1 = new QSpinBox(GroupBox1);
  SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
  // The lowest value is applied by the handler, so that a value typed below it is raised.
  SpinEdit1->setRange(0, 2000);
  SpinEdit1->setSingleStep(10);
  SpinEdit1->setValue(2000);
  // A typed value counts once it is confirmed: raised digit by digit, "500" could never be typed.
  SpinEdit1->setKeyboardTracking(false);
  connect(SpinEdit1, &QSpinBox::valueChanged, this, [this](int value) { SpinEdit1Change(value); });
  v->addWidget(SpinEdit1);
  Button1 = new QPushButton(QStringLiteral("Pause"), GroupBox1);
  Button1->setObjectName(QStringLiteral("Button1"));
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  v->addWidget(Button1);
  Clbut = new QPushButton(QStringLiteral("Exit"), GroupBox1);
  Clbut->setObjectName(QStringLiteral("Clbut"));
  Clbut->setDefault(true);
  connect(Clbut, &QPushButton::clicked, this, [this] { ClbutClick(); });
  v->addWidget(Clbut);
  v->addStretch(1);
  Timer1 = new QTimer(this);
  Timer1->setInterval(OnlineInterval::kFirstIntervalMs);
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
}

TData& TOnlKrest2Frame::Bin() const { return FBin->Data(); }
TData& TOnlKrest2Frame::Unit() const { return FUnit->Data(); }
bool TOnlKrest2Frame::TimerActive() const { return Timer1->isActive(); }
int TOnlKrest2Frame::TimerInterval() const { return Timer1->interval(); }

TDateTime TOnlKrest2Frame::Now() const { return context_.now ? context_.now() : LocalNow(); }

void TOnlKrest2Frame::Start() {
  try {
    SetUp();
    started_ = true;
  } catch (...) {
    // No file of this measurement exists yet and the earlier ones stay as they are.
    Finish(false);
    // A recorder already put into its live mode goes back to normal as after a measurement.
    if (prepared_) RestoreRecorderAfterOnline(Link(), Recorder());
    CloseChart();
    throw;
  }
}

void TOnlKrest2Frame::SetUp() {
  const OnlineRecorder& r = Recorder();
  PrepareRecorderForOnline(Link(), r);
  prepared_ = true;
  if (HasSwitchableCompassMode(r.type) && !r.onlineFlag2)
    TextInfo->setText(r.onlineFlag ? QStringLiteral("Horizontal") : QStringLiteral("Vertical"));
  else
    TextInfo->clear();
  files_.MoveEarlierAside();
  streamFormats_ = context_.dataFormats;
  files_.CreateDad();
  if (Streaming()) {
    // Streamed rows are timed to the millisecond.
    streamFormats_.longTimeFormat += std::string(1, streamFormats_.decimalSeparator) + "zzz";
    OnlineFiles::WriteStreamHeaders(Unit(), Bin(), context_.fieldSeparator, streamFormats_);
  }
  Timer1->start();
}

void TOnlKrest2Frame::StartTimer() { Timer1->start(); }

void TOnlKrest2Frame::TearDown() {
  std::exception_ptr notWritten;
  try {
    WriteOnlineFiles();
  } catch (...) {
    notWritten = std::current_exception();
  }
  // Line errors of the recorder's way back to normal operation are not reported: the
  // measurement is over for the user before the commands go out.
  TellEnded();
  // The recorder goes back to normal operation also when its files could not be written.
  RestoreRecorderAfterOnline(Link(), Recorder());
  if (notWritten) std::rethrow_exception(notWritten);
}

void TOnlKrest2Frame::WriteOnlineFiles() {
  files_.CloseDad();
  if (Streaming()) {
    files_.CloseStreams();
  } else {
    Unit().WriteToFile(context_.fieldSeparator, context_.dataFormats);
    Bin().WriteToFile(context_.fieldSeparator, context_.dataFormats);
  }
}

void TOnlKrest2Frame::Finish(bool writeFiles) {
  if (ended_) return;
  ended_ = true;
  if (Timer1) Timer1->stop();
  gDataEnvironment().dataNullFlag = false;
  if (writeFiles && started_) {
    try {
      TearDown();
    } catch (const std::exception& e) {
      if (context_.showError) context_.showError(e.what());
    }
  }
  TellEnded();
}

void TOnlKrest2Frame::TellEnded() {
  if (toldEnded_) return;
  toldEnded_ = true;
  if (context_.ended) context_.ended();
}

void TOnlKrest2Frame::AddRows(std::span<const Cell> raw, std::span<const Cell> unit, bool add2Graph) {
  // A family without raw counts (the compass) adds no raw row.
  const auto add = [add2Graph, this](TData& data, std::span<const Cell> values) {
    if (add2Graph)
      data.Add2Graph(double(data.DataCount() + 1), Now(), values);
    else
      data.Add(double(data.DataCount() + 1), Now(), values);
  };
  if (!raw.empty()) add(Bin(), raw);
  add(Unit(), unit);
}

void TOnlKrest2Frame::StreamAndRefresh() {
  if (Streaming()) files_.StreamNewestRows(Bin(), Unit(), Now(), context_.fieldSeparator, streamFormats_);
  RefreshChart();
}

void TOnlKrest2Frame::RefreshChart() {
  if (FChart) FChart->Frame()->LoadData2Series();
}

void TOnlKrest2Frame::Timer1Timer() {
  try {
    Execute();
  } catch (const std::exception& e) {
    // A reading that cannot be stored would fail again on every tick: the measurement ends
    // with the reason, and the readings so far are written. Its rows may already stand in
    // the data sets, moved to more room: the chart, which stays open, takes them where they lie.
    RefreshChart();
    EndWithError(e.what());
  }
}

void TOnlKrest2Frame::EndWithCommunicationError() { EndWithError(kCommunicationErrorText); }

void TOnlKrest2Frame::EndWithError(const std::string& text) {
  Timer1->stop();
  if (context_.showError) context_.showError(text);
  EndMeasurement();
}

void TOnlKrest2Frame::EndMeasurement() {
  Finish(true);
  hide();
  deleteLater();
}

void TOnlKrest2Frame::Button1Click() {
  if (ended_) return;
  if (Timer1->isActive()) {
    Timer1->stop();
    Button1->setText(QStringLiteral("Continue"));
  } else {
    Timer1->start();
    Button1->setText(QStringLiteral("Pause"));
  }
}

void TOnlKrest2Frame::CloseChart() {
  if (!FChart) return;
  QWidget* top = FChart;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(FChart->parentWidget())) top = sub;
  top->close();
}

void TOnlKrest2Frame::ClbutClick() {
  // A chart without a single reading has nothing to show but an empty time axis: it goes
  // with the frame. With readings it stays open for the user to look at.
  const bool nothingRead = Unit().DataCount() == 0;
  EndMeasurement();
  if (nothingRead) CloseChart();
}

void TOnlKrest2Frame::ShowInterval(const OnlineIntervalView& view) {
  Label1->setText(QString::fromStdString(view.label));
  const QSignalBlocker block(SpinEdit1);
  SpinEdit1->setRange(0, view.maximum);
  SpinEdit1->setSingleStep(view.increment);
  SpinEdit1->setValue(view.value);
}

void TOnlKrest2Frame::RadioGroup1Click(int index) {
  if (index < 0 || index > 2) return;
  if (auto* b = radioButtons_->button(index)) b->setChecked(true);
  const OnlineIntervalView view = interval_.ChooseUnit(static_cast<OnlineInterval::Unit>(index));
  ShowInterval(view);
  SpinEdit1Change(view.value);
}

void TOnlKrest2Frame::SpinEdit1Change(int value) {
  const int applied = interval_.ChangeValue(value);
  if (applied != SpinEdit1->value()) {
    const QSignalBlocker block(SpinEdit1);
    SpinEdit1->setValue(applied);
  }
  if (FChart) FChart->Frame()->gChartRefreshEvery = interval_.RefreshEvery();
  Timer1->setInterval(interval_.IntervalMs());
}

}  // namespace velmora
