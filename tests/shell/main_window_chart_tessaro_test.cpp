// The chart window's "Open file in Tessaro" as the user meets it: the data file of a chart
// opened in the main window goes to a running Tessaro over its socket.
#include <gtest/gtest.h>

#include <QAction>
#include <QMdiArea>

#include <filesystem>
#include <fstream>
#include <future>

#include "core/date_time.h"
#include "data/memory_chart_data.h"
#include "data/ui/data_chart_frame.h"
#include "data/ui/tabular_forms.h"
#include "main_window_fixture.h"
#include "platform/sibling_handover.h"
#include "platform/temp_folder.h"
#include "shell/group_handover.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

TEST(ChartTessaroButton, SendsTheChartsDataFileToTessaro) {
  // Declared first, so it is destroyed last, after the environment variables and the window that
  // use paths inside it.
  testkit::TempFolder run;
  // Both variables are redirected before the application starts, so the socket and settings
  // locations derived from them fall inside the temporary folder. The runtime folder is then
  // limited to its owner, as XDG requires.
  testkit::ScopedEnv runtime("XDG_RUNTIME_DIR", (run / "run").c_str());
  testkit::ScopedEnv config("XDG_CONFIG_HOME", (run / "config").c_str());
  fs::create_directories(run / "run");
  fs::permissions(run / "run", fs::perms::owner_all);
  const fs::path tessaro = run / "Tessaro";
  // The temporary stream closes at the end of the statement, so the script is complete before it
  // is made executable.
  std::ofstream(tessaro) << "#!/bin/sh\n";
  fs::permissions(tessaro, fs::perms::owner_all);
  RecordTessaroExecutable(tessaro);

  test::App();
  test::StartProgram();
  test::MainWindowHome home;
  home.CreateWindow(test::MainWindowHome::Asked::Text);
  auto data = std::make_unique<test::MemoryChartData>();
  data->path = (home.dir / "12C0042.DAT").string();
  data->caption = "Harbour mooring";
  data->axes = {{"Temperature (°C)", 0x0000FF, false}};
  data->series = {{"Temp", 0x0000FF, 0, "Temp(°C)", 2}};
  // Five hourly rows, from 08:00 with 10.0 to 12:00 with 14.0.
  for (int r = 0; r < 5; ++r) data->Add(EncodeDateTime({2026, 5, 10}, {8, r, 0}), {10.0 + r});
  TTabularGraphForm* form = TTabularGraphForm::OpenGraphFile(std::move(data), false);
  ASSERT_NE(form, nullptr);
  auto* button = form->findChild<QAction*>("TZButton");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->toolTip(), "Open file in Tessaro");

  // The receiver exists before the button is pressed, so the handover finds a Tessaro already
  // listening. ReceiveOne waits, hence the second thread, while the click stays on the GUI thread.
  // `got` is destroyed before `receiver` and its destructor joins the task, so the captured
  // reference stays valid even if the test ends early.
  platform::HandoverReceiver receiver(ApplicationName(atTessaro));
  auto got = std::async(std::launch::async, [&] {
    return receiver.ReceiveOne(std::chrono::seconds(30), [](const platform::HandoverMessage&) { return true; });
  });
  button->trigger();
  const auto message = got.get();
  ASSERT_TRUE(message.has_value());
  EXPECT_EQ(message->tag, platform::kHandoverFileTag);
  EXPECT_EQ(message->text, (home.dir / "12C0042.DAT").string());
  home.window->mdiArea()->closeAllSubWindows();
}

}  // namespace
}  // namespace velmora
