// Defining a measurement sequence from the main window's Recorder menu: the
// setup dialog chosen for the model, filled and confirmed offscreen.
#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <filesystem>

#include "core/measurement_definition.h"
#include "core/model_table.h"
#include "core/startup.h"
#include "main_window_fixture.h"
#include "setup/ui/nms_base_form.h"
#include "setup/ui/setup_dialog_table.h"
#include "setup/ui/single_interval_form.h"
#include "shell/start_actions.h"

namespace velmora {
namespace {

class MainWindowDefineTest : public ::testing::Test, protected test::ConnectingMainWindow {
 protected:
  void SetUp() override {
    SetUpWindow(Asked::CaptionAndText);
    gMeasurementDefinition = TMeasurementDefinition{};
    window->startOptions.now = window->connectOptions.now;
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
      dialogTitle = form ? form->windowTitle() : QString();
      if (!form) return;
      act(*form);
      if (form->isVisible()) form->reject();
    });
  }
  QString dialogTitle;
};

TEST_F(MainWindowDefineTest, TheRecorderMenuDefinesASingleInterval) {
  window->mainForm()->SelectRecorderType(QBXCTDNr, false);
  window->askSingleOrMultiple = [] { return 1; };
  OnDialog<TDefNMSForm>([](TDefNMSForm& form) {
    form.HSpin()->setValue(0);
    form.MSpin()->setValue(15);
    form.SSpin()->setValue(0);
    form.OKBtn2()->click();
  });
  window->action(MenuId::RecorderDefine)->trigger();
  EXPECT_EQ(dialogTitle, "Set New Measurement Sequence");
  EXPECT_FALSE(gMeasurementDefinition.NmsMultiInterval);
  EXPECT_EQ(gMeasurementDefinition.gIntervalText, "00:15:00");
  EXPECT_EQ(gMeasurementDefinition.NmsIntervals[0].Seconds, 900);
  // The start is measured against the window's clock: now + 4 minutes, on the minute.
  EXPECT_NEAR(gMeasurementDefinition.StartDateTime(), EncodeDateTime({2026, 12, 14}, {10, 34, 0, 0}), 1e-6);
  const std::filesystem::path report =
      window->mainForm()->NMSPath / (std::string(gTypeFileNames[QBXCTDNr]) + ".NMS");
  EXPECT_TRUE(std::filesystem::exists(report)) << "the battery and memory report follows";
  for (const std::string& question : asked) EXPECT_EQ(question.find("not available"), std::string::npos) << question;
}

TEST_F(MainWindowDefineTest, ACancelledDialogDefinesNothing) {
  window->mainForm()->SelectRecorderType(QBXCTDNr, false);
  gMeasurementDefinition.NmsMultiInterval = true;
  window->askSingleOrMultiple = [] { return 1; };
  gMeasurementDefinition.NmsSiM = 7;
  OnDialog<TDefNMSForm>([](TDefNMSForm& form) {
    form.MSpin()->setValue(1);
    form.CancelBtn2()->click();
  });
  window->action(MenuId::RecorderDefine)->trigger();
  EXPECT_EQ(dialogTitle, "Set New Measurement Sequence");
  EXPECT_TRUE(gMeasurementDefinition.NmsMultiInterval) << "the interval choice is put back";
  EXPECT_EQ(gMeasurementDefinition.NmsSiM, 7);
}

}  // namespace
}  // namespace velmora
