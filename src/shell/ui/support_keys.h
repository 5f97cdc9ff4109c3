#pragma once
#include <QObject>

#include <functional>

namespace velmora {

// The two keys that work whatever window has the focus: Print saves a screenshot, F1 starts a
// support ticket. They act when the key is released, once: auto-repeat is ignored, and a
// release travelling up to the parents counts only where it was delivered first.
class SupportKeyFilter : public QObject {
  Q_OBJECT
 public:
  SupportKeyFilter(std::function<void()> onPrint, std::function<void()> onF1, QObject* parent);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void()> onPrint_, onF1_;
};

}  // namespace velmora
