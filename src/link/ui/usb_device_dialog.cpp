#include "link/ui/usb_device_dialog.h"
#include "core/ui/open_window.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace velmora {

TUsbDeviceForm::TUsbDeviceForm(UsbItemLister lister, QWidget* parent)
    : TMasterForm(parent), lister_(std::move(lister)), list_(new QListWidget), ok_(nullptr) {
  setObjectName(QStringLiteral("UsbDeviceForm"));
  setWindowTitle(QStringLiteral("Select USB device"));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  ok_ = buttons->button(QDialogButtonBox::Ok);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(list_, &QListWidget::currentRowChanged, this, [this](int row) { ok_->setEnabled(row >= 0); });
  auto* layout = new QVBoxLayout(content());
  layout->addWidget(list_);
  layout->addWidget(buttons);
  resize(360, 240);
  Refresh();
  auto* timer = new QTimer(this);
  connect(timer, &QTimer::timeout, this, &TUsbDeviceForm::Refresh);
  timer->start(1000);
}

TUsbDeviceForm* TUsbDeviceForm::Existing() { return OpenWindowOf<TUsbDeviceForm>(); }

void TUsbDeviceForm::Refresh() {
  const std::shared_ptr<UsbBusDevice> selected = Chosen();
  items_ = lister_();
  list_->clear();
  int row = items_.empty() ? -1 : 0;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    list_->addItem(QString::fromStdString(items_[i].text));
    if (selected && items_[i].device == selected) row = int(i);
  }
  list_->setCurrentRow(row);
  ok_->setEnabled(row >= 0);
}

std::shared_ptr<UsbBusDevice> TUsbDeviceForm::Chosen() const {
  const int row = list_->currentRow();
  return row >= 0 && row < int(items_.size()) ? items_[std::size_t(row)].device : nullptr;
}

std::shared_ptr<UsbBusDevice> QtUsbDeviceChooser::Choose(const UsbItemLister& list) {
  TUsbDeviceForm form(list, parent_);
  const bool ok = form.ShowModal() == QDialog::Accepted;
  return ok ? form.Chosen() : nullptr;
}

}  // namespace velmora
