#pragma once
// The reference meter: a live chart of a reference value (such as a reference thermometer's
// reading) at the frame's interval, without a recorder and without files.
#include <string>

#include "devices/ui/online_frame.h"

class QLineEdit;

namespace velmora {

class TOnlRefMeters : public TOnlKrest2Frame {
  Q_OBJECT
 public:
  // Builds the chart of the one series "T" and starts the tick; `context` needs no link.
  static TOnlRefMeters* Open(OnlineFrameContext context);

  // The reference value as text: what the user types into the frame's reference field (the
  // reading of a reference thermometer, say), taken at each tick.
  void SetValue(std::string text);
  const std::string& GetValue() const { return FTemp; }
  QLineEdit* ValueEdit() const { return valueEdit_; }

  // One row: the value, or an empty cell while there is no number to show.
  void Execute() override;

 protected:
  void SetUp() override;
  void TearDown() override {}

 private:
  explicit TOnlRefMeters(OnlineFrameContext context);

  std::string FTemp;
  QLineEdit* valueEdit_ = nullptr;
};

}  // namespace velmora
