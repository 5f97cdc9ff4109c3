#pragma once
// The boot loader's small progress window: the phase in the caption and the state of the flash
// erase, the records sent and the records read back.
#include <QWidget>

#include "devices/boot_loader.h"

class QLabel;

namespace velmora {

class TBLForm : public QWidget, public BootLoaderView {
  Q_OBJECT
 public:
  // The single window, created on first use and shown without blocking.
  static TBLForm& Execute();
  // The window while it exists; nullptr once it was freed.
  static TBLForm* Existing();
  // Closes and frees the window.
  static void Free();

  void SetCaption(std::string_view caption) override;
  void SetValue(Value value, std::string_view text) override;
  // Frees the window: nothing of it may be touched afterwards.
  void Close() override;
  QString ValueText(Value value) const;

 private:
  TBLForm();
  QLabel* valueLabel(Value value) const;

  QLabel* eraseValue_;
  QLabel* hexValue_;
  QLabel* hxiValue_;
};

}  // namespace velmora
