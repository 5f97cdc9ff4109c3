// Recorder > Restart recorder with the same sampling interval on the satellite tag, whose
// clock keeps UTC, with the PC in a time zone away from UTC: the start chosen in local
// time reaches the tag's start registers as that moment in UTC. The program is built once
// per zone (VELMORA_TEST_TZ), set before anything reads the zone.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "core/global_variables.h"
#include "core/logger_type.h"
#include "core/measurement_definition.h"
#include "devices/sat_tag_firmware.h"
#include "link/packet_layout.h"
#include "setup/ui/date_time_frame.h"
#include "setup/ui/nms_base_form.h"
#include "setup/ui/satellite_tag_form.h"
#include "setup/ui/template_dialogs.h"
#include "setup/ui/start_time_choosers.h"
#include "shell/main_window_fixture.h"
#include "start_user.h"

namespace velmora {
namespace {

[[maybe_unused]] const bool kZoneSet = [] {
  setenv("TZ", VELMORA_TEST_TZ, 1);
  tzset();
  return true;
}();

// The start registers the tag keeps: year since 2000, month, day, hour and minute, in UTC.
struct StoredStart {
  int year, month, day, hour, minute;
  bool operator==(const StoredStart&) const = default;
};

void PrintTo(const StoredStart& s, std::ostream* os) {
  *os << 2000 + s.year << "-" << s.month << "-" << s.day << " " << s.hour << ":" << s.minute;
}

// Answers each dialog of kind Dialog with `act` once it is shown, from its own event loop.
template <typename Dialog>
class AnswerWhenShown : public QObject {
 public:
  explicit AnswerWhenShown(std::function<void(Dialog&)> act) : act_(std::move(act)) {
    QApplication::instance()->installEventFilter(this);
  }
  ~AnswerWhenShown() override { QApplication::instance()->removeEventFilter(this); }
  int count = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show) return false;
    if (auto* dialog = qobject_cast<Dialog*>(watched)) {
      ++count;
      QTimer::singleShot(0, this, [this, shown = QPointer<Dialog>(dialog)] {
        if (shown) act_(*shown);
      });
    }
    return false;
  }

 private:
  std::function<void(Dialog&)> act_;
};

class RestartUtcRecorderTest : public ::testing::Test, protected test::ConnectingMainWindow {
 protected:
  void SetUp() override {
    SetUpWindow(Asked::CaptionAndText);
    gMeasurementDefinition = TMeasurementDefinition{};
    window->startOptions.now = window->connectOptions.now;  // 14 Dec 26, 10:30:15 local
    window->startOptions.clockCommandDelay = 0;
  }
  void TearDown() override {
    TearDownWindow();
    TNmsBaseForm::Clock() = [] { return Now(); };
    gMeasurementDefinition = TMeasurementDefinition{};
  }

  void ConnectTag() {
    const test::RecorderSetup r{.type = PTHessalNr, .firmware = 20, .serial = 1234};
    StartRecorder(r, test::RidFor(r), std::vector<std::uint8_t>(gTypeTable[PTHessalNr].MaxRam, 0));
    sim::SimSatelliteTag& tag = recorder->SetSatelliteTag();
    WriteRadioProgram();
    window->mainForm()->typeIni.gAutoDataRetrieve = 1;
    window->action(MenuId::RecorderConnect)->trigger();
    ASSERT_TRUE(ProgramSession().gConnected) << (asked.empty() ? std::string() : asked.back());
    // The tag answers the radio program's upload; its packets as the program cuts them.
    tag.SetBuffer(50, {}, sim::SimPacketFormat::Flat(TrailerLength(CurrentLayoutRecorder(false))));
  }

  // The tag's radio program in the program folder, which a start writes to the tag.
  void WriteRadioProgram() {
    const std::filesystem::path dir = window->mainForm()->Dir;
    const auto memory = [](int lines) {
      std::string text;
      for (int i = 0; i < lines; ++i) text += "@P 0000 000102030405060708090A0B0C0D0E0F\n";
      return text;
    };
    std::filesystem::create_directories(dir / "Artic");
    std::ofstream(ArticFiles::Pmem(dir)) << memory(20);
    std::ofstream(ArticFiles::Xmem(dir)) << memory(4);
    std::ofstream(ArticFiles::Ymem(dir)) << memory(2);
    std::ofstream(ArticFiles::Notes(dir)) << "ARTIC_0v105_\nCRC checksum values:\n-\n-\nP 0x0A0B0C\nX 1\nY 2\nend\n";
  }

  // The restart through the menu with `hour`:`minute` chosen in the start chooser; returns
  // the start the chooser proposed, as it showed it.
  TDateTime RestartAt(int hour, int minute) {
    TDateTime proposed = 0;
    QTimer::singleShot(0, [&proposed, hour, minute] {
      TNMSDateTime* form = TNMSDateTime::Shown();
      ASSERT_NE(form, nullptr) << "the start is asked";
      proposed = form->Frame()->DateTime();
      form->Frame()->StartTimeHourSpn()->setValue(hour);
      form->Frame()->StartTimeMinSpn()->setValue(minute);
      form->OkButton()->click();
    });
    test::StartUser user;
    window->action(MenuId::RecorderRestart)->trigger();
    return proposed;
  }

  // Opens Recorder > New Measurement Seq. Def. and runs `act` on the tag's dialog.
  void Define(const std::function<void(TDefNMSHessalForm&)>& act) {
    bool opened = false;
    QTimer::singleShot(0, [&opened, act] {
      auto* form = qobject_cast<TDefNMSHessalForm*>(TNmsBaseForm::Shown());
      opened = form != nullptr;
      if (form) act(*form);
    });
    window->askSingleOrMultiple = [] { return 1; };
    window->action(MenuId::RecorderDefine)->trigger();
    EXPECT_TRUE(opened) << "the tag's setup dialog";
  }

  StoredStart Stored() const {
    const auto r = recorder->Registers();  // from register 1 on
    return {r.at(23), r.at(24), r.at(25), r.at(26), r.at(27)};
  }
};

// Worked out by hand from the zone's offset: 12:00 local on 14 Dec 26 at UTC+2 is 10:00 UTC,
// at UTC-5 it is 17:00 UTC.
StoredStart ExpectedStart() {
  const std::string zone = VELMORA_TEST_TZ;
  if (zone == "Etc/GMT-2") return {26, 12, 14, 10, 0};
  if (zone == "Etc/GMT+5") return {26, 12, 14, 17, 0};
  ADD_FAILURE() << "no start worked out for " << zone;
  return {};
}

TEST_F(RestartUtcRecorderTest, TheTagStartsAtTheChosenLocalMinuteInUtc) {
  ConnectTag();
  const TDateTime proposed = RestartAt(12, 0);
  EXPECT_NEAR(proposed, EncodeDateTime({2026, 12, 14}, {10, 36, 0, 0}), 1e-6)
      << "six minutes ahead, shown in local time";
  ASSERT_FALSE(ProgramSession().gConnected) << "started: " << window->startLines().join('\n').toStdString() << Said();
  EXPECT_EQ(Stored(), ExpectedStart()) << window->startLines().join('\n').toStdString();
}

// The start chosen in the tag's setup dialog is stored in UTC, and the dialog opened again
// offers it as the user chose it, in local time.
TEST_F(RestartUtcRecorderTest, TheSetupDialogOffersTheChosenStartAgainInLocalTime) {
  ConnectTag();
  const TDateTime chosen = EncodeDateTime({2026, 12, 14}, {12, 0, 0, 0});
  Define([chosen](TDefNMSHessalForm& form) {
    form.StartTimeConfigFrame()->SetDateTime(chosen);
    form.OKBtn2()->click();
  });
  const StoredStart utc = ExpectedStart();
  EXPECT_NEAR(gMeasurementDefinition.StartDateTime(),
              EncodeDateTime({2000 + utc.year, utc.month, utc.day}, {utc.hour, utc.minute, 0, 0}), 1e-6);
  TDateTime offered = 0;
  Define([&offered](TDefNMSHessalForm& form) {
    offered = form.StartTimeConfigFrame()->DateTime();
    form.CancelBtn2()->click();
  });
  EXPECT_NEAR(offered, chosen, 1e-6);
}

// A start too early for the tag is moved to the earliest start, and the box that tells it
// shows that start on the user's clock: 10:30:15 local plus five minutes and one is 10:36.
TEST_F(RestartUtcRecorderTest, TheStartTimeCorrectionShowsTheNewStartInLocalTime) {
  ConnectTag();
  const std::size_t before = boxes->Presented().size();
  Define([](TDefNMSHessalForm& form) {
    form.StartTimeConfigFrame()->SetDateTime(EncodeDateTime({2026, 12, 14}, {10, 31, 0, 0}));
    form.OKBtn2()->click();
  });
  const auto shown = boxes->Presented();
  std::string correction;
  for (std::size_t i = before; i < shown.size(); ++i)
    if (shown[i].caption == "Start time correction") correction = shown[i].text;
  ASSERT_FALSE(correction.empty()) << Said();
  EXPECT_NE(correction.find("Start date: "), std::string::npos) << correction;
  EXPECT_NE(correction.find("Start time: 10:36"), std::string::npos) << correction;
}

// Outside production the tag measures every 20 seconds, also when the restart takes the
// default definition unseen (whose interval, without a default file, is 2 minutes). A bulk
// storage interval of 2 minutes then holds 2 * 60 / 20 = 6 measurements (worked out by
// hand); the 2-minute interval would give 1.
TEST_F(RestartUtcRecorderTest, ARestartOutsideProductionKeepsTheTagsTwentySecondInterval) {
  ConnectTag();
  ASSERT_FALSE(ProgramSession().gProductionMode);
  Define([](TDefNMSHessalForm& form) {
    form.BulkStorageInterval()->setValue(2);
    form.StartTimeConfigFrame()->SetDateTime(EncodeDateTime({2026, 12, 14}, {12, 0, 0, 0}));
    form.OKBtn2()->click();
  });
  RestartAt(12, 0);
  ASSERT_FALSE(ProgramSession().gConnected) << "started: " << window->startLines().join('\n').toStdString() << Said();
  const auto r = recorder->Registers();  // register n at n - 1
  EXPECT_EQ(r.at(134) | (r.at(135) << 8), 6) << "bulk count, registers 135..136";
}

// In production mode the tag's definition can be saved as a template. Chosen again with
// "Use Template", the template shows its start as the user chose it, in local time.
TEST_F(RestartUtcRecorderTest, ATemplateOfTheTagShowsItsStartInLocalTime) {
  ConnectTag();
  ProgramSession().gProductionMode = true;
  const TDateTime chosen = EncodeDateTime({2026, 12, 14}, {12, 0, 0, 0});
  {
    AnswerWhenShown<TTplaForm> describe([](TTplaForm& form) { form.OKBtn()->click(); });
    Define([chosen](TDefNMSHessalForm& form) {
      form.StartTimeConfigFrame()->SetDateTime(chosen);
      form.SaveAsTemplateChk()->setChecked(true);
      form.OKBtn2()->click();
    });
    ASSERT_EQ(describe.count, 1) << "the template is described and saved";
  }
  AnswerWhenShown<TTemplateForm> choose([](TTemplateForm& form) { form.OKBtn()->click(); });
  TDateTime shown = 0;
  Define([&shown](TDefNMSHessalForm& form) {
    form.TemplateBtn()->click();
    shown = form.StartTimeConfigFrame()->DateTime();
    form.CancelBtn2()->click();
  });
  ASSERT_EQ(choose.count, 1) << "the template is chosen";
  EXPECT_NEAR(shown, chosen, 1e-6);
}

}  // namespace
}  // namespace velmora
