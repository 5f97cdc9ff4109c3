#pragma once
// "Compass User Calibration": runs the magnetometer's own user calibration on a connected compass
// recorder, or puts its factory calibration back, with recorder-link commands.
#include <QDialog>

#include <cstdint>
#include <string>

class QLabel;
class QPushButton;

namespace velmora {

class LinkSession;
struct RecorderSession;

// The six factory-restore texts: "wF10E".."wF113" and the value of RID register 430..435.
std::string FactoryRestoreText(int index, uint8_t value);

class TMagUserCalForm : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kRetry = 4;  // the dialog's result after a factory restore

  // `session` holds the recorder's image, whose factory calibration a restore sends back.
  TMagUserCalForm(LinkSession& link, QWidget* parent, const RecorderSession& session);

  // Runs a fresh dialog; errors of the closing command are raised to the caller.
  static bool Execute(LinkSession& link, QWidget* parent, const RecorderSession& session);
  // Prepares the controls, shows the dialog modally and acts on the result.
  int Run();

  void StartBtnClick();
  void FinishBtnClick();
  void DefaultBtnClick();

 private:
  bool SendSub(uint8_t command, uint8_t sub, uint8_t expected);
  bool SendText(const std::string& text);
  void Wait(uint16_t ms);
  void ShowError(const std::string& text);
  void Ready();

  LinkSession& link_;
  const RecorderSession& session_;
  QLabel *start1Lbl_, *start2Lbl_, *start3Lbl_, *finishLbl_;
  QPushButton *startBtn_, *finishBtn_, *cancelBtn_, *defaultBtn_;
};

}  // namespace velmora
