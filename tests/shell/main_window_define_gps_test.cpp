// The GPS recorder's setup dialogs, opened from Recorder > New Measurement Seq. Def. of a
// program started with the GPS model in its list and a simulated GPS recorder connected:
// corrections shown before OK passes, the STDI placed, and the settings image the
// definition encodes to, worked out by hand.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include "core/measurement_definition.h"
#include "core/message_box.h"
#include "main_window_fixture.h"
#include "start_user.h"
#include "setup/encoder_context.h"
#include "setup/settings_encoder.h"
#include "setup/ui/gps_interval_forms.h"
#include "setup/ui/nms_base_form.h"

namespace velmora {
namespace {

class DefineGpsTest : public ::testing::Test, protected test::ConnectingMainWindow {
 protected:
  void SetUp() override {
    SetUpWindow(Asked::CaptionAndText);
    // The GPS model is not in this edition's list: the program is started with it added.
    window.reset();
    RArrayOfLoggerType types = VelmoraValidLoggerTypes();
    types.push_back(QBXGPSNr);
    StartApplication(types, atVelmora, ProgramSession(), ProgramSettings());
    CreateLinkedWindow(Asked::CaptionAndText);
    window->connectOptions.now = [] { return EncodeDateTime({2026, 12, 14}, {10, 30, 15, 0}); };
    window->startOptions.now = window->connectOptions.now;
    gMeasurementDefinition = TMeasurementDefinition{};
    boxes = std::make_shared<HeadlessMessageBox>(true);
    SetMessageBoxService(boxes);

    const test::RecorderSetup r{.type = QBXGPSNr, .firmware = 20, .serial = 1234, .pssm = 2};
    StartRecorder(r, test::RidFor(r), test::RamFor(r));
    window->action(MenuId::RecorderConnect)->trigger();
    ASSERT_TRUE(ProgramSession().gConnected) << ::testing::PrintToString(asked);
    ASSERT_EQ(CurrentLogger().TypeNr(), QBXGPSNr);
  }
  void TearDown() override {
    TearDownWindow();
    TNmsBaseForm::Clock() = [] { return Now(); };
    gMeasurementDefinition = TMeasurementDefinition{};
  }

  // Runs `act` on the setup dialog once the menu item has opened it.
  template <typename Form>
  void OnDialog(std::function<void(Form&)> act) {
    QTimer::singleShot(0, [this, act] {
      auto* form = qobject_cast<Form*>(TNmsBaseForm::Shown());
      opened = form != nullptr;
      if (!form) return;
      act(*form);
      if (form->isVisible()) {
        ADD_FAILURE() << "the dialog is still open";
        form->reject();
      }
    });
  }

  void Define(int singleOrMultiple) {
    window->askSingleOrMultiple = [singleOrMultiple] { return singleOrMultiple; };
    window->action(MenuId::RecorderDefine)->trigger();
  }

  static RegisterImage Encoded() {
    RegisterImage image(CurrentLogger().GetMaxIndSize());
    TMeasurementDefinition copy = gMeasurementDefinition;
    EncodeMeasurementSetup(image, copy, CurrentLogger(), ProgramEncoderContext());
    return image;
  }
  static std::vector<int> Registers(const RegisterImage& image, std::size_t first, std::size_t last) {
    std::vector<int> out;
    for (std::size_t i = first; i <= last; ++i) out.push_back(image.at(i));
    return out;
  }

  // Presses OK and returns the captions of the boxes it showed.
  template <typename Form>
  std::vector<std::string> PressOk(Form& form) {
    const std::size_t before = boxes->Presented().size();
    form.OKBtn2()->click();
    std::vector<std::string> captions;
    const auto shown = boxes->Presented();
    for (std::size_t i = before; i < shown.size(); ++i) captions.push_back(shown[i].caption + ": " + shown[i].text);
    return captions;
  }

  bool opened = false;
  std::shared_ptr<HeadlessMessageBox> boxes;
};

bool Contains(const std::vector<std::string>& shown, std::size_t i, const std::string& part) {
  return i < shown.size() && shown[i].find(part) != std::string::npos;
}

TEST_F(DefineGpsTest, TheSingleIntervalDialogCorrectsThenPlacesTheStdi) {
  OnDialog<TDefGPSForm>([this](TDefGPSForm& form) {
    EXPECT_EQ(form.windowTitle(), "Set New Measurement Sequence");
    const GpsSharedControls& c = form.Shared();
    form.HSpin()->setValue(2);
    form.MSpin()->setValue(1);
    form.SSpin()->setValue(0);
    form.GSpin()->setValue(0);
    form.CbGPSPry()->setChecked(true);
    c.SIHSpin->setValue(0);
    c.SIMSpin->setValue(10);
    c.SISSpin->setValue(0);
    c.SINSpin->setValue(3);
    form.RGSI()->Item(2)->click();  // "Always"
    form.RbAG()->Item(1)->click();  // "Swap primary and secondary"
    c.RbGood->Item(2)->click();     // "3 Equal Codes (and SPOK) "
    c.NS->Item(0)->click();         // south
    c.EW->Item(1)->click();         // east
    c.BK->setValue(30);
    c.LK->setValue(120);
    c.Tmode->Item(2)->click();  // "FPS-2             "

    // 2:01:00 with GPS: the hours are cleared and OK refused.
    std::vector<std::string> shown = PressOk(form);
    EXPECT_TRUE(form.isVisible());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(Contains(shown, 0, "Hour meas. def. correction: GPS measurements are not allowed with H > 0 and M = 1"))
        << shown[0];
    EXPECT_TRUE(Contains(shown, 0, "hour measurement def. was cleared"));
    EXPECT_EQ(form.HSpin()->value(), 0);

    // 0:01:00 leaves one minute: the 30 minutes of STDI are too big (1 <= 31).
    shown = PressOk(form);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(Contains(shown, 0, "Error in SI definition: SI = always, and too big to fit in meas. interval"))
        << shown[0];

    // One hour holds them: accepted.
    form.HSpin()->setValue(1);
    form.MSpin()->setValue(0);
    shown = PressOk(form);
    EXPECT_TRUE(shown.empty()) << shown[0];
    EXPECT_FALSE(form.isVisible());
  });
  Define(1);
  ASSERT_TRUE(opened);
  const TMeasurementDefinition& d = gMeasurementDefinition;
  EXPECT_EQ(d.gIntervalText, "01:00:00");
  EXPECT_EQ(d.gGpsCor, (TGpsCor{0, 30, 0, 0}));
  EXPECT_TRUE(d.NmsGpsPrim);
  EXPECT_EQ(d.NmsGpsDoSI, 2);
  EXPECT_EQ(d.NmsGpsAG, 1);
  EXPECT_EQ(d.NmsGpsGood, 2);
  EXPECT_EQ(d.gGpsSettings, (TFPS{0, 1, 30, 120, 2}));
  EXPECT_EQ(d.gGpsSi, (TGpsSi{0, 10, 0, 3}));
  EXPECT_EQ(window->session().gCalcSetup.SITTS, 600);
  EXPECT_EQ(window->session().gCalcSetup.SINTDM, 3);

  const RegisterImage image = Encoded();
  EXPECT_EQ(image.at(59), 2) << "what a good fix is";
  EXPECT_EQ(image.at(60), 10) << "the digital filter";
  EXPECT_EQ(Registers(image, 133, 136), (std::vector<int>{0, 30, 0, 0})) << "the STDI 30 minutes into the hour";
  // The STDI 0:10:00 x 3: minutes only (2), h, 0, m, s, count low and high byte.
  EXPECT_EQ(Registers(image, 165, 171), (std::vector<int>{2, 0, 0, 10, 0, 3, 0}));
}

TEST_F(DefineGpsTest, WithoutAGpsFixTheStdiIsSetToNever) {
  OnDialog<TDefGPSForm>([this](TDefGPSForm& form) {
    form.HSpin()->setValue(0);
    form.MSpin()->setValue(10);
    form.SSpin()->setValue(0);
    form.GSpin()->setValue(0);
    form.CbGPSPry()->setChecked(false);
    form.RGSI()->Item(1)->click();  // "Only once"
    const std::vector<std::string> shown = PressOk(form);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(Contains(shown, 0, "Error in SI definition: No GPS measurements scheduled and SI <> Never"));
    EXPECT_TRUE(form.RGSI()->Item(0)->isChecked());
    EXPECT_TRUE(PressOk(form).empty());
  });
  Define(1);
  ASSERT_TRUE(opened);
  EXPECT_EQ(gMeasurementDefinition.NmsGpsDoSI, 0);
  EXPECT_FALSE(gMeasurementDefinition.NmsGpsPrim);
}

TEST_F(DefineGpsTest, TheSequenceDialogChecksTheStdiTheTypesAndTheSteps) {
  OnDialog<TDefMGPSForm>([this](TDefMGPSForm& form) {
    const GpsSharedControls& c = form.Shared();
    for (int k = 1; k <= 14; ++k) form.IntervalSpn(k)->setValue(k == 2 ? 2 : 1);
    for (int t = 1; t <= 7; ++t) {
      form.HS(t)->setValue(0);
      form.MS(t)->setValue(10);
      form.SS(t)->setValue(0);
      form.NS(t)->setValue(6);
      form.GS(t)->setValue(0);
      form.CbGP(t)->setChecked(false);
      form.CombSI(t)->setCurrentIndex(0);
    }
    c.SIHSpin->setValue(0);
    c.SIMSpin->setValue(0);
    c.SISSpin->setValue(0);
    c.SINSpin->setValue(1);

    // An empty STDI becomes ten seconds six times.
    std::vector<std::string> shown = PressOk(form);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(
        Contains(shown, 0, "SI interval correction: Only the combinations hour, min, sec or hour-min is allowed"))
        << shown[0];
    EXPECT_EQ(c.SISSpin->value(), 10);
    EXPECT_EQ(c.SINSpin->value(), 6);

    // Type 3 with a primary GPS fix every 30 s: refused, its box unchecked.
    form.MS(3)->setValue(0);
    form.SS(3)->setValue(30);
    form.NS(3)->setValue(60);
    form.CbGP(3)->setChecked(true);
    shown = PressOk(form);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(
        Contains(shown, 0, "GPS primary meas. def. correction: Primary GPS measurements are not allowed with sec"));
    EXPECT_FALSE(form.CbGP(3)->isChecked());

    // Type 1 with GPS followed by type 2 of 1 h 1 min: the sequence refuses it.
    form.CbGP(1)->setChecked(true);
    form.HS(2)->setValue(1);
    form.MS(2)->setValue(1);
    shown = PressOk(form);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(Contains(shown, 0,
                         "Time correction error due to Sequence def./ Interval def.: Not allowed to have GPS meas. in "
                         "sequence.nr/interval.nr: 1/1"))
        << shown[0];
    EXPECT_TRUE(Contains(shown, 0, "and followed by (H > 0) and (M = 1) in sequence.nr/interval.nr: 2/2"));

    // Type 2 of 30 min x 4 with GPS; the STDI always after type 1.
    form.HS(2)->setValue(0);
    form.MS(2)->setValue(30);
    form.NS(2)->setValue(4);
    form.CbGP(2)->setChecked(true);
    form.CombSI(1)->setCurrentIndex(2);
    form.CombAG(1)->setCurrentIndex(2);
    c.RbGood->Item(1)->click();
    shown = PressOk(form);
    EXPECT_TRUE(shown.empty()) << shown[0];
    EXPECT_FALSE(form.isVisible());
  });
  Define(2);
  ASSERT_TRUE(opened);
  const TMeasurementDefinition& d = gMeasurementDefinition;
  EXPECT_TRUE(d.NmsMultiInterval);
  EXPECT_EQ(d.NmsMeasITs[1].M, 30);
  EXPECT_EQ(d.NmsMeasITs[1].N, 4);
  EXPECT_EQ(d.NmsMeasITs[2].S, 30);
  EXPECT_EQ(d.gMgpsSiDef[0], 2);
  EXPECT_EQ(d.gMgpsAG[0], 2);
  EXPECT_TRUE(d.gMgpsPrim[1]);
  EXPECT_FALSE(d.gMgpsPrim[2]);
  // The STDI is one minute (10 s x 6). Type 1 after type 1 (steps 1, 4..14): 1 + 2 <= 10 min,
  // minute 1. Type 2 after type 1 (step 2): 1 + 2 <= 30 min, minute 1. Type 1 after type 2
  // (step 3) has no STDI placement, but step 14 comes later.
  EXPECT_EQ(d.gMgpsCor[0], (TGpsCor{0, 1, 0, 0}));
  EXPECT_EQ(d.gMgpsCor[1], (TGpsCor{0, 1, 0, 0}));
  EXPECT_EQ(d.gMgpsCor[2], TGpsCor{});

  const RegisterImage image = Encoded();
  EXPECT_EQ(image.at(59), 1);
  EXPECT_EQ(Registers(image, 133, 144), (std::vector<int>{0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Registers(image, 165, 171), (std::vector<int>{1, 0, 0, 0, 10, 6, 0})) << "10 s x 6";
  EXPECT_EQ(Registers(image, 115, 118), (std::vector<int>{1, 2, 1, 1}));
}

// A correction box of the sequence dialog lists the interval types the stored sequence uses,
// each with its GPS count, as the start listing does.
TEST_F(DefineGpsTest, TheCorrectionBoxListsTheStoredSequencesTypesWithTheirGpsCounts) {
  // A sequence of types 1 and 2 (step 2 type 2, every other step type 1) is defined first.
  OnDialog<TDefMGPSForm>([this](TDefMGPSForm& form) {
    const GpsSharedControls& c = form.Shared();
    for (int k = 1; k <= 14; ++k) form.IntervalSpn(k)->setValue(k == 2 ? 2 : 1);
    const int minutes[] = {10, 30, 0, 10, 10, 10, 10};
    const int seconds[] = {0, 0, 30, 0, 0, 0, 0};
    const int counts[] = {6, 4, 60, 6, 6, 6, 6};
    for (int t = 1; t <= 7; ++t) {
      form.HS(t)->setValue(0);
      form.MS(t)->setValue(minutes[t - 1]);
      form.SS(t)->setValue(seconds[t - 1]);
      form.NS(t)->setValue(counts[t - 1]);
      form.GS(t)->setValue(0);
      form.CbGP(t)->setChecked(t <= 2);
      form.CombSI(t)->setCurrentIndex(0);
    }
    form.CombSI(1)->setCurrentIndex(2);
    form.CombAG(1)->setCurrentIndex(2);
    c.RbGood->Item(1)->click();
    c.SIHSpin->setValue(0);
    c.SIMSpin->setValue(0);
    c.SISSpin->setValue(10);
    c.SINSpin->setValue(6);
    const std::vector<std::string> shown = PressOk(form);
    EXPECT_TRUE(shown.empty()) << shown[0];
  });
  Define(2);
  ASSERT_TRUE(opened);

  // Opened again, an empty STDI is corrected and the box lists the stored types 1 and 2 only.
  opened = false;
  OnDialog<TDefMGPSForm>([this](TDefMGPSForm& form) {
    const GpsSharedControls& c = form.Shared();
    c.SISSpin->setValue(0);
    const std::vector<std::string> shown = PressOk(form);
    ASSERT_EQ(shown.size(), 1u);
    const std::string lines =
        "---------------------------------------------\r"
        "1. Measurement interval : 00:10:00      00006     000\r"
        "2. Measurement interval : 00:30:00      00004     000\r"
        "\r\r  Measurement interval sequence: ";
    EXPECT_NE(shown[0].find(lines), std::string::npos) << shown[0];
    form.reject();
  });
  Define(2);
  ASSERT_TRUE(opened);
}

// The initial position and receive code format chosen in either dialog are what the start
// writes into the recorder's registers 25..29 (hemispheres, degrees, code format), and what
// the dialog shows when it is opened again.
TEST_F(DefineGpsTest, ThePositionChosenIsWhatTheRecorderIsStartedWith) {
  struct Case {
    int singleOrMultiple;
    TFPS position;  // hemisphere items, degrees, code format item
  };
  for (const Case& c : {Case{1, {0, 1, 30, 120, 2}}, Case{2, {1, 0, 40, 150, 3}}}) {
    SCOPED_TRACE(c.singleOrMultiple == 1 ? "single interval" : "multiple intervals");
    if (!ProgramSession().gConnected) {
      window->action(MenuId::RecorderConnect)->trigger();
      ASSERT_TRUE(ProgramSession().gConnected) << ::testing::PrintToString(asked);
    }
    const auto choose = [&c](const GpsSharedControls& shared, TNmsBaseForm& form) {
      shared.NS->Item(c.position.NS)->click();
      shared.EW->Item(c.position.EW)->click();
      shared.BK->setValue(c.position.BK);
      shared.LK->setValue(c.position.LK);
      shared.Tmode->Item(c.position.PRC)->click();
      // A start far enough ahead for the start sequence's own check.
      form.StartTimeConfigFrame()->SetDateTime(form.StartTimeConfigFrame()->DateTime() + 10.0 / 1440);
      form.OKBtn2()->click();
    };
    TFPS shown;
    const auto read = [&shown](const GpsSharedControls& shared, TNmsBaseForm& form) {
      shown = {uint8_t(shared.NS->ItemIndex()), uint8_t(shared.EW->ItemIndex()), uint8_t(shared.BK->value()),
               uint8_t(shared.LK->value()), uint8_t(shared.Tmode->ItemIndex())};
      form.CancelBtn2()->click();
    };
    const auto onDialog = [&](const std::function<void(const GpsSharedControls&, TNmsBaseForm&)>& act) {
      if (c.singleOrMultiple == 1)
        OnDialog<TDefGPSForm>([act](TDefGPSForm& form) { act(form.Shared(), form); });
      else
        OnDialog<TDefMGPSForm>([act](TDefMGPSForm& form) { act(form.Shared(), form); });
      Define(c.singleOrMultiple);
    };

    onDialog(choose);
    ASSERT_TRUE(opened);
    test::StartUser user;
    ASSERT_TRUE(window->DoStartNewSequence(true)) << window->startLines().join('\n').toStdString();
    const std::vector<uint8_t> onRecorder = recorder->Registers();  // register 1 at 0
    const std::vector<int> written(onRecorder.begin() + 24, onRecorder.begin() + 29);
    const TFPS& p = c.position;
    EXPECT_EQ(written, (std::vector<int>{p.NS, p.EW, p.BK, p.LK, p.PRC}));

    onDialog(read);
    ASSERT_TRUE(opened);
    EXPECT_EQ(shown, p);
  }
}

TEST_F(DefineGpsTest, CancelKeepsTheDefinition) {
  const TMeasurementDefinition before = gMeasurementDefinition;
  OnDialog<TDefMGPSForm>([](TDefMGPSForm& form) {
    form.Shared().SISSpin->setValue(0);
    form.Shared().SIMSpin->setValue(0);
    form.Shared().SIHSpin->setValue(0);
    form.OKBtn2()->click();  // corrects the STDI
    form.CancelBtn2()->click();
  });
  Define(2);
  ASSERT_TRUE(opened);
  EXPECT_EQ(gMeasurementDefinition.gGpsSi, before.gGpsSi);
  EXPECT_EQ(gMeasurementDefinition.gMgpsCor, before.gMgpsCor);
  EXPECT_FALSE(gMeasurementDefinition.NmsMultiInterval);
}

}  // namespace
}  // namespace velmora
