/*
 * Lists the attached recorders, reads them anew every second and hands out the device behind the
 * selected row. Row i of list_ shows the text of items_[i], and Chosen relies on that match, so
 * Refresh must keep the two in step.
 */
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
  connect(list_, &QListWidget::itemDoubleClicked, this, [this] {
    if (Chosen()) accept();
  });
  auto* layout = new QVBoxLayout(content());
  layout->addWidget(list_);
  layout->addWidget(buttons);
  resize(360, 240);
  // Fills the list at once; the timer's first tick comes a second later.
  Refresh();
  auto* timer = new QTimer(this);
  connect(timer, &QTimer::timeout, this, &TUsbDeviceForm::Refresh);
  timer->start(1000);
}

TUsbDeviceForm* TUsbDeviceForm::Existing() { return OpenWindowOf<TUsbDeviceForm>(); }

void TUsbDeviceForm::Refresh() {
  // Every listing brings new device objects, so a recorder is known again by its line.
  const int current = list_->currentRow();
  const QString selected = current >= 0 ? list_->item(current)->text() : QString();
  std::vector<UsbRecorderItem> items = lister_();
  QStringList texts;
  for (const UsbRecorderItem& item : items) texts << QString::fromStdString(item.text);
  // Replaced even when the texts are unchanged, so Chosen gives a device object of the newest
  // listing.
  items_ = std::move(items);
  QStringList shown;
  for (int i = 0; i < list_->count(); ++i) shown << list_->item(i)->text();
  if (texts == shown && current >= 0) return;
  list_->clear();
  list_->addItems(texts);
  // With "A", "B" listed and "B" selected, a new listing "B", "C" selects row 0, still "B". If "B"
  // is gone the first row is taken, and an empty listing gives -1.
  const int kept = selected.isEmpty() ? -1 : int(texts.indexOf(selected));
  const int row = kept >= 0 ? kept : (texts.isEmpty() ? -1 : 0);
  list_->setCurrentRow(row);
  // Set here as well, because currentRowChanged stays silent when the row was -1 and remains -1,
  // as on opening with no recorder.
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
