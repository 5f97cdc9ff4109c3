#pragma once
// "Set Battery Life": how much battery a recorder has left, typed in or computed from the
// last battery and memory report, the weeks measured and the time asleep since production.
// One window for the whole run, so the mode, the weeks and the figures stay as the user
// left them.
#include <functional>

#include "core/date_time.h"
#include "core/recorder_session.h"
#include "core/ui/master_form.h"
#include "core/user_settings.h"
#include "setup/battery_life.h"

class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace velmora {

struct RecorderSession;

class TBatteryLifeForm : public TMasterForm {
  Q_OBJECT
 public:
  // Shows the window (made on first use, owned by `owner`); true on OK with `battery`
  // set to 0..65535, else `battery` unchanged. `defineSequence` is the main window's
  // define action ("Calculate NMS"): true when a sequence was defined and reported.
  // The window shows the estimate of `session` and marks there that a battery life was set;
  // the weekly usage is written with the decimal point of the user's `settings`.
  static bool Execute(uint16_t& battery, QWidget* owner, std::function<bool()> defineSequence,
                      const UserSettings& settings, RecorderSession& session);
  // The window of the run, if made.
  static TBatteryLifeForm* Instance();
  // The clock of the sleep time (the PC clock unless a test sets one).
  static std::function<TDateTime()> clock;

  explicit TBatteryLifeForm(RecorderSession& session, QWidget* parent = nullptr);

  uint16_t GetBatteryValue() const;

  QRadioButton* UserDefRb() const { return userDefRb_; }
  QSpinBox* UserTotBattLeft() const { return userTotBattLeft_; }
  QRadioButton* CalcFromNMSRb() const { return calcFromNmsRb_; }
  QSpinBox* Weeks() const { return weeks_; }
  QPushButton* UseNmsBtn() const { return useNmsBtn_; }
  QLabel* RecorderDefBattLeftlb() const { return recorderDefBattLeftLb_; }
  QLabel* CalcTotSleepWeeksLb() const { return calcTotSleepWeeksLb_; }
  QLabel* CalcSleepUsedLb() const { return calcSleepUsedLb_; }
  QLabel* NmsPerWeekLb() const { return nmsPerWeekLb_; }
  QLabel* WeeksUseageLb() const { return weeksUseageLb_; }
  QLabel* CalcbattleftLb() const { return calcBattLeftLb_; }
  QPushButton* OkBtn() const { return okBtn_; }
  QPushButton* CancelBtn() const { return cancelBtn_; }

 private:
  bool ShowDialog(uint16_t& battery);
  void PrepareDialog();
  void CalculateSleepTime();
  void CalculateFromNms();
  void SetMode(bool direct);
  void UseNmsBtnClick();
  void OkBtnClick();

  QRadioButton* userDefRb_;
  QSpinBox* userTotBattLeft_;
  QRadioButton* calcFromNmsRb_;
  QSpinBox* weeks_;
  QPushButton* useNmsBtn_;
  QLabel* recorderDefBattLeftLb_;
  QLabel* calcTotSleepWeeksLb_;
  QLabel* calcSleepUsedLb_;
  QLabel* nmsPerWeekLb_;
  QLabel* weeksUseageLb_;
  QLabel* calcBattLeftLb_;
  QPushButton* okBtn_;
  QPushButton* cancelBtn_;
  std::function<bool()> defineSequence_;
  const UserSettings* settings_ = nullptr;  // those of the last Execute
  RecorderSession& session_;
  TSleepFigures sleep_;
  TNmsFigures nms_;
};

}  // namespace velmora
