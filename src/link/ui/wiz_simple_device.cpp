/*
 * Draws the wizard's device tiles and hands the chosen device to a callback. The base tile keeps
 * the ready colour, the selection frame and the mouse handling. The COM tile reads its scanner's
 * state at each Refresh, while the USB tile knows its recorder from the start and is ready at
 * once. UseDevice passes on the port name with its baud rate, or the shared USB device.
 */
#include "link/ui/wiz_simple_device.h"

#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "core/current_logger.h"
#include "core/model_table.h"

namespace velmora {

namespace {

const QColor kMaroon(0x80, 0, 0);
const QColor kGreen(0, 0x80, 0);

void Paint(QWidget* w, const QColor& colour) {
  QPalette p = w->palette();
  p.setColor(QPalette::Window, colour);
  p.setColor(QPalette::WindowText, Qt::white);
  w->setPalette(p);
  // Without this a child widget lets its parent's background show and the Window colour would not
  // appear.
  w->setAutoFillBackground(true);
}

}  // namespace

TWizSimpleDevice::TWizSimpleDevice(const QString& caption, QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("WizSimpleDevice"));
  setFixedSize(150, 110);
  Shape1 = new QFrame(this);
  Shape1->setObjectName(QStringLiteral("Shape1"));
  Shape1->setFrameShape(QFrame::Box);
  Shape1->setLineWidth(3);
  Shape1->setGeometry(0, 0, 150, 110);
  Shape1->hide();
  // The frame covers the whole tile, so mouse input has to pass through it to what lies beneath.
  Shape1->setAttribute(Qt::WA_TransparentForMouseEvents);
  Label1 = new QLabel(caption, this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setAlignment(Qt::AlignCenter);
  Panel1 = new QFrame(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  TypeLbl = new QLabel(Panel1);
  TypeLbl->setObjectName(QStringLiteral("TypeLbl"));
  SerialLbl = new QLabel(Panel1);
  SerialLbl->setObjectName(QStringLiteral("SerialLbl"));
  for (QLabel* l : {TypeLbl, SerialLbl}) {
    l->setAlignment(Qt::AlignCenter);
    l->hide();
  }
  auto* panelLayout = new QVBoxLayout(Panel1);
  panelLayout->addWidget(TypeLbl);
  panelLayout->addWidget(SerialLbl);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->addWidget(Label1);
  layout->addWidget(Panel1, 1);
  // Created first, the frame would otherwise lie under the label and the panel.
  Shape1->raise();
  Paint(Panel1, kMaroon);
}

void TWizSimpleDevice::SetReady(bool ready) {
  ready_ = ready;
  Paint(Panel1, ready ? kGreen : kMaroon);
}

// FOnSelect runs only on a change from unselected to selected, after the state and frame are
// updated. A handler may therefore call SetSelected(false) on other tiles without being called
// again.
void TWizSimpleDevice::SetSelected(bool value) {
  if (value == FSelected) return;
  FSelected = value;
  Shape1->setVisible(value);
  if (value && FOnSelect) FOnSelect(this);
}

void TWizSimpleDevice::mousePressEvent(QMouseEvent* event) {
  SetSelected(true);
  QFrame::mousePressEvent(event);
}

void TWizSimpleDevice::mouseDoubleClickEvent(QMouseEvent* event) {
  // Does nothing when the first press has already selected the tile. The queued call below has the
  // tile as its context, so Qt drops it if the tile is destroyed first.
  SetSelected(true);
  // Queued, as the wizard frees the tile while using it.
  if (onDoubleClick)
    QMetaObject::invokeMethod(
        this, [this] { onDoubleClick(this); }, Qt::QueuedConnection);
  QFrame::mouseDoubleClickEvent(event);
}

TWizSimpleDeviceCOM::TWizSimpleDeviceCOM(const std::string& device, const std::string& caption, bool usbSerial,
                                         const ScanOptions& options, UseLink useLink, QWidget* parent)
    : TWizSimpleDevice(QString::fromStdString(caption) + (usbSerial ? QStringLiteral(" (USB)") : QString()), parent),
      device_(device),
      useLink_(std::move(useLink)),
      FScanner(std::make_unique<TComScanner>(device, options)) {}

TWizSimpleDeviceCOM::~TWizSimpleDeviceCOM() = default;

bool TWizSimpleDeviceCOM::Refresh() {
  // UseDevice gives the scanner up; from then on the tile keeps its last text and colour and
  // reports false.
  if (!FScanner) return false;
  const TScanResult status = FScanner->Status();
  const bool ok = status == TScanResult::rOK;
  SetReady(ok);
  if (ok) {
    // A type code without a known type still leaves the tile green and usable, but it reads
    // "Unknown" with an empty serial.
    const std::optional<TLoggerType> type = TypeFromTypeCode(FScanner->LoggerTypeNr());
    TypeLbl->setText(type ? QString::fromUtf8(gTypeTable[*type].Name.data(), qsizetype(gTypeTable[*type].Name.size()))
                          : QStringLiteral("Unknown"));
    SerialLbl->setText(
        type ? QString::fromStdString(TCurrentLogger::GetRecorderLetterAndSerial(*type, FScanner->LoggerSerialNr()))
             : QString());
    TypeLbl->show();
    SerialLbl->show();
  } else {
    SerialLbl->hide();
    TypeLbl->setText(QStringLiteral("Unavailable"));
    // Only rError shows "Unavailable"; with other states that are not rOK both labels stay hidden
    // on the maroon panel.
    TypeLbl->setVisible(status == TScanResult::rError);
  }
  return ok;
}

void TWizSimpleDeviceCOM::UseDevice() {
  // Read before the reset, which destroys the scanner that holds it. This needs a live scanner, so
  // it may run once per tile.
  const std::uint32_t baud = FScanner->Baud();
  FScanner.reset();  // the scanner lets go of the port first
  if (useLink_) useLink_(device_, baud);
}

TWizSimpleDeviceUSB::TWizSimpleDeviceUSB(const UsbWizardDevice& device, UseLink useLink, QWidget* parent)
    : TWizSimpleDevice(QStringLiteral("USB"), parent),
      FDevice(device.device),
      FSerial(device.serial),
      useLink_(std::move(useLink)) {
  setObjectName(QStringLiteral("WizSimpleDeviceUSB"));
  const UsbTileText text = UsbTileTextOf(device.modelIndex);
  TypeLbl->setText(QString::fromUtf8(text.type.data(), qsizetype(text.type.size())));
  SerialLbl->setText(QString::fromUtf8(text.prefix.data(), qsizetype(text.prefix.size())) +
                     QString::number(device.serial));
  TypeLbl->show();
  SerialLbl->show();
  SetReady(true);
}

// Swaps the device object only. The labels and FSerial stay, so the new object must stand for the
// same recorder.
void TWizSimpleDeviceUSB::Renew(std::shared_ptr<UsbBusDevice> device) {
  FDevice = std::move(device);
  stale = false;
}

void TWizSimpleDeviceUSB::UseDevice() {
  // Passes a device the tile also keeps, so unlike the COM tile it can be used again.
  if (useLink_) useLink_(FDevice);
}

}  // namespace velmora
