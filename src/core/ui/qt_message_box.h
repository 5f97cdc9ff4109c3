#pragma once
#include <QObject>

#include "core/message_box.h"

class QWidget;

namespace velmora {

// The program's message boxes as Qt boxes. A worker's request is handed to the
// GUI thread, which shows the box while the worker waits for the answer.
class QtMessageBox : public QObject, public MessageBoxService {
  Q_OBJECT
 public:
  // Created on the GUI thread; boxes are centred on `parent` when given.
  explicit QtMessageBox(QWidget* parent = nullptr);

 protected:
  int Present(const MessageBoxRequest& request) override;
  void WakeGuiThread() override;

 private:
  QWidget* parent_;
};

}  // namespace velmora
