// The listings a connection writes beside the recorder's files: connecting
// from the main window's Recorder menu to the simulated recorder, offscreen.
#include <gtest/gtest.h>

#include <QAction>

#include <filesystem>
#include <fstream>

#include "core/current_logger.h"
#include "core/global_variables.h"
#include "data/ui/tabular_forms.h"
#include "link/info_report.h"
#include "shell/main_window_fixture.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

class ConnectListingsTest : public ::testing::Test, protected test::ConnectingMainWindow {
 protected:
  void SetUp() override { SetUpWindow(Asked::Text); }
  void TearDown() override { TearDownWindow(); }
};

TEST_F(ConnectListingsTest, ConnectListsTheRegistersAndComparesThemWithTheSequencesSettings) {
  const test::RecorderSetup r{.type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 2, .sequence = 5};
  const RegisterImage rid = test::RidFor(r);
  StartRecorder(r, rid, test::RamFor(r));
  // The settings written at the start of sequence 5 differ from the recorder in register 3.
  const std::string name = TCurrentLogger::GetRecorderLetterAndSerial(r.type, r.serial);
  const fs::path folder = fs::path(gTypeDir) / name;
  fs::create_directories(folder);
  std::vector<uint8_t> mdd = test::Bytes(rid);
  mdd[2] ^= 0x10;
  std::ofstream(folder / ("5" + name + ".MDD"), std::ios::binary)
      .write(reinterpret_cast<const char*>(mdd.data()), std::streamsize(mdd.size()));
  ProgramSession().gCrcTestOnRid = false;

  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected) << (asked.empty() ? std::string() : asked.back());

  const fs::path base = folder / ("5" + name);
  for (const char* ext : {".MET", ".MRT", ".MDR", ".DMD"})
    EXPECT_TRUE(fs::exists(fs::path(base).replace_extension(ext))) << ext;
  EXPECT_TRUE(fs::exists(folder / ("x5" + name + ".MET")));
  EXPECT_EQ(window->session().gCompareErrors, 1);
  TTabularForm* reports = gTextFormList().Find(name);
  ASSERT_NE(reports, nullptr);
  EXPECT_EQ(reports->FilePaths().back(), fs::path(base).replace_extension(".DMD").string());
}

}  // namespace
}  // namespace velmora
