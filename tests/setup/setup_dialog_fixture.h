#pragma once
// The setup dialogs offscreen: a recorder of any model, a fixed clock, the
// definition files in a folder of their own and a headless message box
// that keeps every box shown.
#include <QApplication>
#include <QTimer>

#include <functional>
#include <memory>
#include <sstream>

#include "core/message_box.h"
#include "core/utc.h"
#include "setup/definition_ini.h"
#include "setup/encoder_context.h"
#include "setup/settings_encoder.h"
#include "setup/template_list.h"
#include "setup/ui/nms_base_form.h"
#include "setup_fixture.h"
#include "shell/mid_definition.h"
#include "shell/temp_dir.h"
#include "qt_test_app.h"

namespace velmora::test {

class SetupDialogTest : public SetupTest {
 protected:
  void SetUp() override {
    App();
    SetupTest::SetUp();
    boxes = std::make_shared<HeadlessMessageBox>(true);
    SetMessageBoxService(boxes);
    TNmsBaseForm::Clock() = [this] { return now; };
    SetProgramDefinitionFiles({dir.path() / "NMS", dir.path() / "Templets.INI"});
    std::filesystem::create_directories(dir.path() / "NMS");
    gTemplateListState = {};
    ExecuteSaveNmsTemplate = nullptr;
  }
  void TearDown() override {
    SetMessageBoxService(std::make_shared<HeadlessMessageBox>(true));
    TNmsBaseForm::Clock() = [] { return Now(); };
    gTemplateListState = {};
    ExecuteSaveNmsTemplate = nullptr;
    SetupTest::TearDown();
  }

  // A recorder of `type` with its own settings image, as a connect leaves it.
  static TCurrentLogger& Recorder(TLoggerType type, uint8_t firmware) {
    TCurrentLogger& logger = MakeLogger(type, firmware);
    ProgramSession().gRidImage = RegisterImage(logger.GetMaxIndSize());
    return logger;
  }

  // Runs `act` on the dialog once it is shown; a dialog still open after it
  // is cancelled and counted as a failure.
  template <typename Form>
  bool Run(const std::function<bool()>& execute, const std::function<void(Form&)>& act) {
    bool acted = false;
    QTimer::singleShot(0, [&] {
      auto* form = qobject_cast<Form*>(TNmsBaseForm::Shown());
      if (!form) return;
      acted = true;
      act(*form);
      if (form->isVisible()) {
        ADD_FAILURE() << "the dialog is still open";
        form->reject();
      }
    });
    const bool result = execute();
    EXPECT_TRUE(acted) << "the dialog was not shown";
    return result;
  }

  // Answers every dialog of kind Dialog (found by Dialog::Shown()) that opens
  // while it lives, once each, with `act`.
  template <typename Dialog>
  class Answer {
   public:
    explicit Answer(std::function<void(Dialog&)> act) : act_(std::move(act)) {
      QObject::connect(&timer_, &QTimer::timeout, [this] {
        Dialog* shown = Dialog::Shown();
        if (!shown || !shown->isVisible() || shown == last_) return;
        last_ = shown;
        ++count;
        act_(*shown);
      });
      timer_.start(5);
    }
    int count = 0;

   private:
    std::function<void(Dialog&)> act_;
    QTimer timer_;
    Dialog* last_ = nullptr;
  };

  // The captions and first lines of the boxes shown since `from`.
  std::vector<std::string> Boxes(std::size_t from = 0) const {
    std::vector<std::string> out;
    const auto presented = boxes->Presented();
    for (std::size_t i = from; i < presented.size(); ++i)
      out.push_back(presented[i].caption + ": " + presented[i].text.substr(0, presented[i].text.find('\r')));
    return out;
  }

  // The definition encoded into the recorder's settings image and read back
  // as the program reads a recorder's stored setup.
  TMeasurementDefinition EncodedAndReadBack(RegisterImage* encoded = nullptr) {
    const TCurrentLogger& logger = *ProgramSession().gCurrentLogger;
    RegisterImage image(logger.GetMaxIndSize());
    TMeasurementDefinition copy = gMeasurementDefinition;
    EncodeMeasurementSetup(image, copy, logger, ProgramEncoderContext());
    if (encoded) *encoded = image;
    TMeasurementDefinition back;
    MidDecodeServices services{[this] { return now; }, [](const char*) {}, [](TDateTime) {}};
    Mid2NtNms(back, image, logger, false, services);
    return back;
  }

  // The definition as text, so that "unchanged" compares every variable a
  // dialog can touch.
  static std::string Text(const TMeasurementDefinition& d) {
    std::ostringstream s;
    s << d.NmsStartDate << ' ' << d.NmsStartTime << ' ' << d.NmsDefaultStartDate << ' ' << d.NmsDefaultStartTime << ' '
      << d.NmsMultiMode << d.NmsMultiInterval << ' ' << d.NmsCalcDays << ' ' << d.NmsSiH << ':' << d.NmsSiM << ':'
      << d.NmsSiS << 'x' << d.NmsSiN << ' ' << d.gIntervalText << ' ' << d.NmsMiH1 << d.NmsMiM1 << d.NmsMiS1
      << d.NmsMiN1 << d.NmsMiH2 << d.NmsMiM2 << d.NmsMiS2 << d.NmsMiN2 << ' ' << int(d.gBurstIndex) << d.gBlinkOn
      << d.NmsSaveActBuffer << d.NmsOrientation << d.gRechargeChk << ' ' << d.NmsTemplateName << '|' << d.NmsDescription
      << '|' << d.NmsGenIM << ' ' << d.NmsIntervalH << d.NmsIntervalM << d.NmsIntervalS << ' ' << d.NmsI1H << d.NmsI1M
      << d.NmsI1S << d.NmsI1N << d.NmsI2H << d.NmsI2M << d.NmsI2S << d.NmsI2N;
    for (const TMeasITs* its : {&d.NmsMeasITs, &d.NmsTemplateMeasITs})
      for (const TMeasIT& it : *its)
        s << " [" << it.H << ':' << it.M << ':' << it.S << 'x' << it.N << 'g' << it.G << 'b'
          << int(it.Settings.BurstIndex) << it.Settings.Blink << it.Settings.SaveActBuffer << ']';
    for (const TIntSeq* seq : {&d.NmsIntSeq, &d.NmsTemplateIntSeq, &d.NmsCalcIntSeq})
      for (uint8_t step : seq->steps) s << int(step);
    for (const TCalcInterval& c : d.NmsIntervals) s << ' ' << c.N << '/' << c.Seconds;
    return s.str();
  }

  TempDir dir;
  std::shared_ptr<HeadlessMessageBox> boxes;
  TDateTime now = EncodeDate(2026, 12, 14) + EncodeTime(10, 30, 15, 0);
};

}  // namespace velmora::test
