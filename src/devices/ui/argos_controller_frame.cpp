/*
 * Builds the Argos controller window, passes its buttons' commands to a worker and shows what the
 * driver and the log report back. Reports are queued to the frame's own thread, where the widgets,
 * the files and the pending step are handled. Sequences such as engage, disengage and close run
 * through RunThen: it stores one continuation in onIdle_, and Idle calls it when the worker is
 * done. Indicators and filter fields are found by object name, so the names given while building
 * must match those used by the reports. One frame exists at a time, held by gArgosFrame.
 */
#include "devices/ui/argos_controller_frame.h"

#include <QCoreApplication>
#include <QDockWidget>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <array>
#include <fstream>

namespace velmora {

namespace {

using C = TPtHessalCommand;

// The program's one frame of this kind: opening it again shows this one.
QPointer<TArgosControllerFrame> gArgosFrame;

// Grey marks an indicator that has had no report yet. IndicatorColour compares against kOn and
// kOff, so the two must stay distinct.
const QColor kGrey(Qt::gray), kOn(0, 128, 0), kOff(128, 0, 0), kMoneyGreen(0xC0, 0xDC, 0xC0);

// Rows are the register's bytes and columns its bits from the lowest up. Row 1, column 5 is
// "RX_TIMEOUT" and belongs to the indicator RegInt_13 (1 * 8 + 5).
constexpr std::array<std::array<const char*, 8>, 3> kIntBitLabels{{
    {"IDLE", "RX_IN_PROGRESS", "TX_IN_PROGRESS", "BUSY", "RX_VALID_MESSAGE", "RX_SATELLITE_DETECTED", "TX_FINISHED",
     "MCU_COMMAND_ACCEPTED"},
    {"CRC_CALCULATED deprecated", "IDLE_STATE", "RX_CALIBRATION_FINISHED", "-", "-", "RX_TIMEOUT", "SATELLITE_TIMEOUT",
     "RX_BUFFER_OVERFLOW"},
    {"TX_INVALID_MESSAGE", "MCU_COMMAND_REJECTED", "MCU_COMMAND_OVERFLOW", "-", "-", "INTERNAL_ERROR", "dsp2mcu_int1",
     "dsp2mcu_int2"},
}};

// The step log's memo as the synced list sees it.
class MemoLines : public TextLinesView {
 public:
  explicit MemoLines(QPlainTextEdit* memo) : memo_(memo) {}
  // An empty text document still counts one block, so without the isEmpty test a cleared memo
  // would report one line.
  size_t LineCount() const override { return memo_->document()->isEmpty() ? 0 : size_t(memo_->blockCount()); }
  void Clear() override { memo_->clear(); }
  void Append(const std::string& line) override { memo_->appendPlainText(QString::fromStdString(line)); }

 private:
  QPlainTextEdit* memo_;
};

QPlainTextEdit* Memo(QWidget* parent, const char* name) {
  auto* memo = new QPlainTextEdit(parent);
  memo->setObjectName(QString::fromLatin1(name));
  memo->setReadOnly(true);
  memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  return memo;
}

QSpinBox* Spin(QWidget* parent, const char* name, int low, int high, int value) {
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(QString::fromLatin1(name));
  spin->setRange(low, high);
  spin->setValue(value);
  return spin;
}

// Splitting an empty text would give one empty string, so an empty memo is answered with an empty
// list instead.
QStringList Lines(const QPlainTextEdit* memo) {
  const QString text = memo->toPlainText();
  return text.isEmpty() ? QStringList{} : text.split(QLatin1Char('\n'));
}

}  // namespace

// The widgets are built first, then the driver, and last the worker that is given the driver. The
// log calls QueueRefresh, which leaves the reading of new lines to the frame's thread.
TArgosControllerFrame::TArgosControllerFrame(ArgosFrameHost host)
    : host_(std::move(host)), log_([this] { QueueRefresh(); }) {
  setObjectName(QStringLiteral("ArgosControllerFrame"));
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, kMoneyGreen);
  setPalette(p);
  setMinimumWidth(781);

  auto* row = new QHBoxLayout(this);
  auto* status = new QWidget(this);
  status->setObjectName(QStringLiteral("StatusPnl"));
  status->setFixedWidth(185);
  auto* statusLayout = new QVBoxLayout(status);
  BuildStatusPanel(statusLayout);
  row->addWidget(status);
  row->addWidget(BuildCentre(), 1);
  row->addWidget(BuildTabs());

  engagePause_ = new QTimer(this);
  engagePause_->setObjectName(QStringLiteral("EngagePauseTimer"));
  engagePause_->setSingleShot(true);
  // This is the second half of an engage: when the pause is over, the start command chosen by
  // EngageClick is given, and its end gives the buttons back.
  connect(engagePause_, &QTimer::timeout, this, [this] { RunThen(engageStart_, [this] { ChainEnded(); }); });

  hessal_ = std::make_unique<TPtHessalReport>(*host_.link, host_.layout, host_.programFolder, log_, *this);
  hessal_->formats = host_.formats;
  worker_ = std::make_unique<TArgosWorker>(*hessal_, log_, *this);
}

TArgosControllerFrame::~TArgosControllerFrame() {
  // The worker goes first: it may still be inside a driver operation.
  worker_.reset();
  // The worker was built on a reference to this driver, so the driver may go only after it.
  hessal_.reset();
}

// The object name is the key by which SetIndicator and IndicatorColour find the shape later. The
// automatic background fill is needed for the palette's window colour to be painted.
QFrame* TArgosControllerFrame::AddIndicator(QVBoxLayout* layout, const QString& name, const QString& caption) {
  auto* line = new QHBoxLayout;
  auto* shape = new QFrame(this);
  shape->setObjectName(name);
  shape->setFixedSize(12, 12);
  shape->setFrameShape(QFrame::Box);
  shape->setAutoFillBackground(true);
  QPalette p = shape->palette();
  p.setColor(QPalette::Window, kGrey);
  shape->setPalette(p);
  line->addWidget(shape);
  line->addWidget(new QLabel(caption, this), 1);
  layout->addLayout(line);
  return shape;
}

void TArgosControllerFrame::BuildStatusPanel(QVBoxLayout* into) {
  auto group = [&](const QString& title) {
    auto* box = new QGroupBox(title, this);
    into->addWidget(box);
    return new QVBoxLayout(box);
  };
  QVBoxLayout* lines = group(QStringLiteral("Interrupt Lines"));
  AddIndicator(lines, QStringLiteral("InterruptLine1"), QStringLiteral("Interrupt 1"));
  AddIndicator(lines, QStringLiteral("InterruptLine2"), QStringLiteral("Interrupt 2"));
  AddIndicator(group(QStringLiteral("Register 1")), QStringLiteral("Register1"), QStringLiteral("Register 1"));
  // The indicators are numbered through all three bytes with two digits: byte 0, bit 3 is
  // RegInt_03 and byte 1, bit 2 is RegInt_10. RegisterINTChanged builds the same names.
  for (int byte = 0; byte < 3; ++byte) {
    QVBoxLayout* bits = group(QStringLiteral("Reg INT Byte %1").arg(byte));
    for (int bit = 0; bit < 8; ++bit)
      AddIndicator(bits, QStringLiteral("RegInt_%1").arg(byte * 8 + bit, 2, 10, QLatin1Char('0')),
                   QString::fromLatin1(kIntBitLabels[std::size_t(byte)][std::size_t(bit)]));
  }
  QVBoxLayout* filter = group(QStringLiteral("Rx Filter Mode"));
  // The fields are named from 1, while the reports count the filter bytes from 0.
  for (int i = 1; i <= 3; ++i) {
    auto* edit = new QLineEdit(QStringLiteral("0"), this);
    edit->setObjectName(QStringLiteral("Edit%1").arg(i));
    edit->setReadOnly(true);
    filter->addWidget(edit);
  }
  into->addStretch(1);
}

QWidget* TArgosControllerFrame::BuildCentre() {
  auto* splitter = new QSplitter(Qt::Vertical, this);
  auto* top = new QWidget(splitter);
  auto* topLayout = new QVBoxLayout(top);
  topLayout->setContentsMargins(0, 0, 0, 0);

  // The command panel and the burn-wire panel are kept hidden, as on the tag's bench.
  auto* commands = new QWidget(top);
  commands->setObjectName(QStringLiteral("CommandPnl"));
  auto* c = new QVBoxLayout(commands);
  AddCommandButton(c, "ArticChipPowerOffBtn", "Artic Chip Power Off", C::phcArticChipPowerOff);
  AddCommandButton(c, "ArticProgramBtn", "Artic program to PtHessal", C::phcProgramArticChip);
  AddCommandButton(c, "ArticChipPowerOnBtn", "Artic Chip Power On", C::phcPowerUpArticChipR1);
  AddCommandButton(c, "WorkAroundBtn", "Work Around", C::phcWorkAround);
  AddCommandButton(c, "ReceiveDataBtn", "Receive Data From Argos", C::phcReceiveDataFromSatellite);
  AddCommandButton(c, "TransmitArgos2Btn", "Transmit Data To Argos 2", C::phcTransmitDataToArgos2_45);
  AddCommandButton(c, "TransmitArgos3Btn", "Transmit Data To Argos 3", C::phcTransmitDataToArgos3_45);
  AddCommandButton(c, "LomarBtn", "Lomar", C::phcLomarMode);
  // The range ends at 65535 so that the value fits the 16-bit delay handed to the worker.
  QSpinBox* receiveDelay = Spin(commands, "SpinEdit1", 0, 65535, 60);
  c->addWidget(receiveDelay);
  AddButton(c, "ChangeReceiveDelayBtn", "Change Receive Delay",
            [this, receiveDelay] { worker_->SetReceiveDelay(std::uint16_t(receiveDelay->value())); });
  AddButton(c, "StopBtn", "Stop", [this] { StopClick(); });
  AddButton(c, "CommandCloseBtn", "Close", [this] { CloseClick(); });
  commands->hide();
  topLayout->addWidget(commands);

  auto* burn = new QWidget(top);
  burn->setObjectName(QStringLiteral("BurnPnl"));
  auto* b = new QVBoxLayout(burn);
  AddCommandButton(b, "BurnOnBtn", "Burn ON", C::phcBurnOn);
  AddCommandButton(b, "BurnOffBtn", "Burn OFF", C::phcBurnOff);
  AddCommandButton(b, "BurnStatusBtn", "Burn Status", C::phcBurnStatus);
  burn->hide();
  topLayout->addWidget(burn);

  memo1_ = Memo(top, "Memo1");
  topLayout->addWidget(memo1_);
  // Memo2 is created after the top panel but its place is set by the addWidget calls below, which
  // put the panel with Memo1 above it.
  memo2_ = Memo(splitter, "Memo2");
  // The buffer messages shown are bounded; the file keeps them all.
  memo2_->setMaximumBlockCount(int(ArgosControllerLog::kMaxPendingBufferMessages));
  splitter->addWidget(top);
  splitter->addWidget(memo2_);
  return splitter;
}

QTabWidget* TArgosControllerFrame::BuildTabs() {
  auto* tabs = new QTabWidget(this);
  tabs->setObjectName(QStringLiteral("PageControl1"));
  tabs->setTabPosition(QTabWidget::East);
  tabs->setFixedWidth(196);
  // Each page gets an object name because the code at the end finds the pages by name to hide or
  // select them. The returned layout belongs to the page.
  auto page = [&](const char* name, const char* title) {
    auto* w = new QWidget(tabs);
    w->setObjectName(QString::fromLatin1(name));
    tabs->addTab(w, QString::fromLatin1(title));
    auto* layout = new QVBoxLayout(w);
    return layout;
  };
  QVBoxLayout* buffer = page("BufferTab", "Buffer");
  AddCommandButton(buffer, "ConvertDataBtn", "Convert data", C::phcReadBufferConvertData);
  AddCommandButton(buffer, "TestSurfaceBtn", "Test surface", C::phcReadBufferTestSurface);
  AddCommandButton(buffer, "Calc2MinBtn", "Calc 2min", C::phcReadBufferCalc2Min);
  AddCommandButton(buffer, "CalcLightBtn", "Calc light", C::phcReadBufferCalcLight);
  AddCommandButton(buffer, "CalcStatBtn", "Calc stat", C::phcReadBufferCalcStat);

  QVBoxLayout* functional = page("FunctionalTestTab", "Functional Test");
  AddCommandButton(functional, "SatelliteDetectionBtn", "Satellite Detection", C::phcSatelliteDetection);
  AddCommandButton(functional, "FunctionalTest4Btn", "Test Nr 4", C::phcFunctionalTest4);
  AddCommandButton(functional, "FunctionalTest4_5Btn", "OSR: (Nr 4,5)", C::phcFunctionalTest4_5);
  AddCommandButton(functional, "FunctionalTest5Btn", "Tx Pack+RX ACK ( Nr 5)", C::phcFunctionalTest5);

  QVBoxLayout* basic = page("BasicTab", "Basic");
  struct BasicButton {
    const char* name;
    const char* caption;
    C command;
  };
  static constexpr BasicButton kBasic[] = {
      {"PowerOnBtn", "PowerOn", C::phcArticChipPowerOn},
      {"TxToArticTxBtn", "Tx > Artic Tx", C::phcTxPackageToArticTxBuffer},
      {"TransmitAndSleepBtn", "Artic Tx Transmit and Sleep", C::phcArticTransmitTxBufferAndSleep},
      {"ReadTxBufferBtn", "ReadTxBuffer", C::phcReadTxBuffer},
      {"ArticVersionBtn", "Artic version", C::phcReadArticProgramVersion},
      {"SizeOfPXYBtn", "Size of PXY", C::phcReadSizeOfPXY},
      {"Argos2TxModeBtn", "Argos2TxMode", C::phcArgos2TxMode},
      {"Argos3TxModeBtn", "Argos3TxMode", C::phcArgos3TxMode},
      {"SWResetBtn", "SWReset", C::phcSWReset},
      {"SleepBtn", "Sleep", C::phcArticChipIdleMode},
      {"ClearInterruptLinesBtn", "ClearArticInterruptLines", C::phcClearArticInterruptLines},
      {"ReadRxBufferBtn", "ReadRxBuffer", C::phcReadRxBuffer},
      {"SetTransparentModeBtn", "SetTransparentMode", C::phcSetTransparentMode},
      {"ArgosRxModeBtn", "ArgosRxMode", C::phcArgos3RxMode},
      {"ReadInterruptLinesBtn", "ReadInterruptLines", C::phcReadInterruptLines},
      {"Set1MesRxBtn", "Set1MesRx", C::phcSet1MesRx},
      {"ReadINTRegBtn", "ReadINTReg", C::phcReadINTReg},
  };
  for (const BasicButton& button : kBasic) AddCommandButton(basic, button.name, button.caption, button.command);
  basic->addStretch(1);

  QVBoxLayout* pass = page("PassPredictionTab", "Pass Prediction");
  AddCommandButton(pass, "Do82Btn", "#82", C::phc82);
  AddCommandButton(pass, "Do84Btn", "#84", C::phc84);
  AddCommandButton(pass, "Do87Btn", "#87", C::phc87);

  QVBoxLayout* test = page("TestTab", "Test");
  engageBtn_ = AddButton(test, "EngageBtn", "Engage Artic Chip", [this] { EngageClick(C::phcPowerUpArticChipR1); });
  AddButton(test, "EngageR2Btn", "Engage R2", [this] { EngageClick(C::phcPowerUpArticChipR2); });
  AddButton(test, "DisengageBtn", "Disengage Artic Chip", [this] { DisengageClick(); });
  AddCommandButton(test, "ReprogramBtn", "Reprogram,  CRC Interrupt failed", C::phcProgramArticChip);
  // Each box's TX button captures its own interval field and command, so the two Argos generations
  // do not share a value.
  for (int argos : {2, 3}) {
    auto* box = new QGroupBox(QStringLiteral("Argos %1").arg(argos), this);
    auto* layout = new QVBoxLayout(box);
    QSpinBox* interval = Spin(box, argos == 2 ? "Argos2TxSpn" : "Argos3TxSpn", 0, 600, 60);
    layout->addWidget(interval);
    const C command = argos == 2 ? C::phcTransmitDataToArgos2_Custom : C::phcTransmitDataToArgos3_Custom2;
    AddButton(layout, argos == 2 ? "Argos2TxBtn" : "Argos3TxBtn", "TX",
              [this, interval, command] { ArgosTxClick(interval, command); });
    test->addWidget(box);
  }
  AddCommandButton(test, "RxBtn", "RX", C::phcLomarMode);
  AddCommandButton(test, "InteractiveTestBtn", "Interactive Test", C::phcInteractiveTest);
  AddButton(test, "CloseBtn", "Close", [this] { CloseClick(); });
  test->addStretch(1);

  // The hidden pages are still built in full, so their buttons can be found by object name like
  // the others.
  tabs->setTabVisible(tabs->indexOf(tabs->findChild<QWidget*>(QStringLiteral("BufferTab"))), false);
  tabs->setTabVisible(tabs->indexOf(tabs->findChild<QWidget*>(QStringLiteral("PassPredictionTab"))), false);
  tabs->setCurrentWidget(tabs->findChild<QWidget*>(QStringLiteral("BasicTab")));
  return tabs;
}

// The button's parent is the frame until the layout places it. It stays a descendant of the frame,
// which is how Button and CloseClick find it.
QPushButton* TArgosControllerFrame::AddButton(QVBoxLayout* layout, const char* name, const char* caption,
                                              std::function<void()> click) {
  auto* button = new QPushButton(QString::fromLatin1(caption), this);
  button->setObjectName(QString::fromLatin1(name));
  layout->addWidget(button);
  connect(button, &QPushButton::clicked, this, [click = std::move(click)] { click(); });
  return button;
}

QPushButton* TArgosControllerFrame::AddCommandButton(QVBoxLayout* layout, const char* name, const char* caption,
                                                     TPtHessalCommand command) {
  return AddButton(layout, name, caption, [this, command] { Give(command); });
}

// A continuation stored by RunThen is left in place, since a single command has no next step of
// its own.
void TArgosControllerFrame::Give(TPtHessalCommand command) { worker_->SetCommand(command); }

// There is one slot for a continuation, so a new chain drops the pending step of an earlier one.
// It is stored before the command is given, so the command's end finds it.
void TArgosControllerFrame::RunThen(TPtHessalCommand command, std::function<void()> then) {
  onIdle_ = std::move(then);
  worker_->SetCommand(command);
}

// The steps are power-off, idle report, pause of engagePauseMs, the start command, idle report and
// ChainEnded. The start command is kept in engageStart_ because the timer's handler takes no
// arguments. EngageBtn is the button disabled for both start commands.
void TArgosControllerFrame::EngageClick(TPtHessalCommand start) {
  engageBtn_->setEnabled(false);
  engageStart_ = start;
  // The chip is given time to lose its power before it is started again.
  RunThen(C::phcArticChipPowerOff, [this] { engagePause_->start(host_.engagePauseMs); });
}

// Acts only while the pause between power-off and start is running. With the timer stopped the
// chain no longer reaches ChainEnded, so the engage button has to be given back here.
void TArgosControllerFrame::CancelEngage() {
  if (!engagePause_->isActive()) return;
  engagePause_->stop();
  engageBtn_->setEnabled(true);
}

// A waiting engage is cancelled and the worker told to stop before the new chain is given, so that
// the power-off is the last command set. After it the interrupt register is read, and the end of
// that read enables the buttons.
void TArgosControllerFrame::DisengageClick() {
  QPushButton* button = Button(QStringLiteral("DisengageBtn"));
  button->setEnabled(false);
  CancelEngage();
  worker_->Stop();
  RunThen(C::phcArticChipPowerOff, [this] { RunThen(C::phcReadINTReg, [this] { ChainEnded(); }); });
}

// A later chain replaces an earlier one: whichever ends gives back the buttons of both.
void TArgosControllerFrame::ChainEnded() {
  engageBtn_->setEnabled(true);
  Button(QStringLiteral("DisengageBtn"))->setEnabled(true);
}

// Does not wait for the worker: the message tells the user that the last command still has to
// finish. The inform callback is optional.
void TArgosControllerFrame::StopClick() {
  CancelEngage();
  worker_->Stop();
  if (host_.inform)
    host_.inform("You pressed Stop\rPlease wait for the last command to finish\rThis window will not close itself");
}

void TArgosControllerFrame::CloseClick() {
  // No button may replace the power-off that the frame waits for before it goes.
  for (QPushButton* button : findChildren<QPushButton*>()) button->setEnabled(false);
  CancelEngage();
  worker_->Stop();
  // The chip is powered off before the frame goes; the worker is then stopped and waited for.
  RunThen(C::phcArticChipPowerOff, [this] {
    // The queued call deletes the frame, so its context must be an object that outlives it: the
    // owning window or, without one, the application. Running it later also keeps the frame from
    // being deleted inside its own Idle.
    QObject* context = host_.owner ? static_cast<QObject*>(host_.owner) : QCoreApplication::instance();
    // The frame goes once the report that ended its last command has been handled.
    QMetaObject::invokeMethod(
        context,
        [frame = QPointer<TArgosControllerFrame>(this), closed = host_.closed] {
          // The guarded pointer is null when the frame was deleted in the meantime, for example by
          // Kill, and the deletion is then skipped.
          if (frame) {
            QWidget* dock = frame->parentWidget();
            // A docked frame is a child of its dock, so deleting the dock takes both away and
            // leaves no empty dock behind.
            delete (qobject_cast<QDockWidget*>(dock) ? dock : static_cast<QWidget*>(frame.data()));
          }
          // This is a copy taken before the deletion, as host_ goes with the frame.
          if (closed) closed();
        },
        Qt::QueuedConnection);
  });
}

// The interval is set before the command so that it is in place when the transmission begins.
void TArgosControllerFrame::ArgosTxClick(QSpinBox* interval, TPtHessalCommand command) {
  worker_->SetTxInterval(std::uint32_t(interval->value()));
  Give(command);
}

// --- reports from the worker ---

void TArgosControllerFrame::QueueRefresh() {
  // Many log lines may arrive before the frame's thread runs. The first one sets the flag and
  // queues a refresh, and the others return here, since that one refresh shows them all.
  if (refreshQueued_.exchange(true)) return;
  QMetaObject::invokeMethod(
      this, [this] { ShowNewLines(); }, Qt::QueuedConnection);
}

void TArgosControllerFrame::ShowNewLines() {
  // Cleared before the log is read: a line added during the reading then queues another refresh.
  // Clearing it afterwards could leave such a line unshown until the next one arrives.
  refreshQueued_.store(false);
  MemoLines lines(memo1_);
  log_.Steps().Update(lines);
  // The messages are taken out of the log, so each has to be both shown and written in this pass.
  // With none, the file is not opened.
  const std::vector<std::string> messages = log_.TakeBufferMessages();
  if (messages.empty()) return;
  const std::filesystem::path path = TestBufferFile();
  // The path is asked for at each refresh, so it follows a change of the host's folder. Binary
  // mode keeps the "\r\n" as written.
  std::ofstream file(path, std::ios::app | std::ios::binary);
  for (const std::string& message : messages) {
    memo2_->appendPlainText(QString::fromStdString(message));
    if (file) file << message << "\r\n";
  }
  // Write errors can stay hidden in the stream's buffer, so it is flushed before its state is
  // tested.
  file.flush();
  // The flag keeps a file that goes on failing from adding the same line at every refresh.
  if (!file && !bufferFileFailed_) {
    bufferFileFailed_ = true;
    // Through the step log, so that the memo keeps showing each of its lines once.
    log_.AddLine("The file " + path.string() + " could not be written");
  }
}

// Both states are read at the time of the report and passed by value, so the indicators show the
// lines as they were then. Qt drops the queued call if the frame is destroyed first.
void TArgosControllerFrame::InterruptLinesChanged() {
  const bool line1 = hessal_->IsInterruptLineOn(1), line2 = hessal_->IsInterruptLineOn(2);
  QMetaObject::invokeMethod(
      this,
      [this, line1, line2] {
        SetIndicator(QStringLiteral("InterruptLine1"), line1);
        SetIndicator(QStringLiteral("InterruptLine2"), line2);
      },
      Qt::QueuedConnection);
}

void TArgosControllerFrame::Register1Changed(int index, bool) {
  // The one indicator for this register follows reports with index 0, and other indexes change
  // nothing on screen.
  if (index != 0) return;
  const bool active = hessal_->IsRegister1Active();
  QMetaObject::invokeMethod(
      this, [this, active] { SetIndicator(QStringLiteral("Register1"), active); }, Qt::QueuedConnection);
}

void TArgosControllerFrame::RegisterINTChanged(int index, std::uint8_t value) {
  // The frame has indicators for three bytes, so another index is ignored.
  if (index < 0 || index > 2) return;
  QMetaObject::invokeMethod(
      this,
      [this, index, value] {
        // All eight bits are set at each report. Index 1 with value 0x21 turns RegInt_08 and
        // RegInt_13 green and the other six of that byte maroon.
        for (int bit = 0; bit < 8; ++bit)
          SetIndicator(QStringLiteral("RegInt_%1").arg(index * 8 + bit, 2, 10, QLatin1Char('0')), (value >> bit) & 1);
      },
      Qt::QueuedConnection);
}

void TArgosControllerFrame::RxFilterModeChanged(int index, std::uint8_t value) {
  if (index < 0 || index > 2) return;
  QMetaObject::invokeMethod(
      this,
      [this, index, value] {
        // Index 0 goes to Edit1 and index 2 to Edit3, as a decimal number.
        if (auto* edit = findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(index + 1)))
          edit->setText(QString::number(value));
      },
      Qt::QueuedConnection);
}

void TArgosControllerFrame::CommandStarting(TPtHessalCommand) {}

// Queued because the continuation touches widgets, gives new commands and reads onIdle_, which the
// button handlers use on the frame's thread.
void TArgosControllerFrame::WentIdle() {
  QMetaObject::invokeMethod(
      this, [this] { Idle(); }, Qt::QueuedConnection);
}

void TArgosControllerFrame::Idle() {
  // The finished command's lines are shown first, before the next step can add its own or close
  // the frame.
  ShowNewLines();
  // An idle report from before the last command was given is not the end of that command.
  if (!onIdle_ || !worker_->IsDone()) return;
  // The slot is emptied before the call because the continuation may itself call RunThen and fill
  // it again, as the disengage chain does. Emptying it afterwards would lose that next step. The
  // explicit null is needed since a moved-from function has no defined content.
  auto then = std::move(onIdle_);
  onIdle_ = nullptr;
  then();
}

// An unknown name is ignored. After its first report an indicator is green or maroon and does not
// return to grey.
void TArgosControllerFrame::SetIndicator(const QString& name, bool on) {
  auto* shape = findChild<QFrame*>(name);
  if (!shape) return;
  QPalette p = shape->palette();
  p.setColor(QPalette::Window, on ? kOn : kOff);
  shape->setPalette(p);
}

// --- queries ---

QPushButton* TArgosControllerFrame::Button(const QString& objectName) const {
  // Gives null for an unknown name, so callers that use the result directly must pass the name of
  // a button that has been built.
  return findChild<QPushButton*>(objectName);
}

QStringList TArgosControllerFrame::StepLines() const { return Lines(memo1_); }

QStringList TArgosControllerFrame::BufferLines() const { return Lines(memo2_); }

QString TArgosControllerFrame::IndicatorColour(const QString& objectName) const {
  const auto* shape = findChild<QFrame*>(objectName);
  if (!shape) return {};
  const QColor c = shape->palette().color(QPalette::Window);
  // An indicator still without a report answers "grey", and a name that is not found answers an
  // empty string above.
  return c == kOn ? QStringLiteral("green") : c == kOff ? QStringLiteral("maroon") : QStringLiteral("grey");
}

// The index counts from 0 as in RxFilterModeChanged, so 2 reads Edit3. An index without a field
// gives an empty text.
QString TArgosControllerFrame::FilterModeText(int index) const {
  const auto* edit = findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(index + 1));
  return edit ? edit->text() : QString();
}

// Without a folder callback the path is the bare file name, which is taken relative to the current
// directory.
std::filesystem::path TArgosControllerFrame::TestBufferFile() const {
  return (host_.folder ? host_.folder() : std::filesystem::path()) / "Test buffer.txt";
}

// --- the one instance ---

TArgosControllerFrame* TArgosControllerFrame::Execute(ArgosFrameHost host) {
  // When a frame already exists, the host passed in is not used and the existing frame keeps its
  // own.
  if (!gArgosFrame) {
    // The owner is read before the host is moved into the frame.
    QMainWindow* owner = host.owner;
    gArgosFrame = new TArgosControllerFrame(std::move(host));
    if (owner) {
      auto* dock = new QDockWidget(QStringLiteral("Argos Controller"), owner);
      dock->setObjectName(QStringLiteral("ArgosControllerFrameDock"));
      dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
      // The dock becomes the frame's parent here. CloseClick and Kill rely on this when they look
      // at parentWidget to decide what to delete.
      dock->setWidget(gArgosFrame);
      owner->addDockWidget(Qt::LeftDockWidgetArea, dock);
    }
  }
  gArgosFrame->show();
  // Showing the frame does not bring back a hidden dock, so the dock is shown as well. Without an
  // owner there is no parent.
  if (QWidget* dock = gArgosFrame->parentWidget()) dock->show();
  return gArgosFrame;
}

// The guarded pointer turns null when the frame is deleted, so this gives null before the first
// Execute and again after the frame has closed.
TArgosControllerFrame* TArgosControllerFrame::Instance() { return gArgosFrame; }

// Deletes the frame at once: it does not give the power-off command that CloseClick waits for and
// does not call the closed callback. The destructor still ends the worker before the driver.
void TArgosControllerFrame::Kill() {
  if (!gArgosFrame) return;
  QWidget* dock = gArgosFrame->parentWidget();
  // The parent is deleted only when it is a dock, and otherwise the frame goes alone.
  delete (qobject_cast<QDockWidget*>(dock) ? dock : static_cast<QWidget*>(gArgosFrame.data()));
}

}  // namespace velmora
