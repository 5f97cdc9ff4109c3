// The recorder file a connection saves, offscreen over the simulated recorder: the image as
// the recorder gave it, with a fresh battery read as full.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QPushButton>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "core/global_variables.h"
#include "core/model_table.h"
#include "link/connect_fixture.h"
#include "main_window_fixture.h"
#include "modal_answer.h"
#include "shell/ui/connection_options_form.h"

namespace velmora {
namespace {

class ConnectSavedRidTest : public ::testing::Test, protected test::ConnectingMainWindow {
 protected:
  void SetUp() override { SetUpWindow(Asked::Text); }
  void TearDown() override { TearDownWindow(); }

  // Settings > Connection Options with "Perform CRC test when retrieving RID" cleared.
  void TurnTheChecksumTestOff() {
    test::WhenShown<TConDefForm>([](TConDefForm& form) {
      form.CRCBox->setChecked(false);
      form.Button1->click();
    });
    window->action(MenuId::SettingsConnection)->trigger();
    ASSERT_FALSE(ProgramSession().gCrcTestOnRid);
  }

  // The registers of a saved register file; element r is register r.
  static std::vector<uint8_t> Registers(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> registers{0};
    registers.insert(registers.end(), std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return registers;
  }
};

TEST_F(ConnectSavedRidTest, AFreshBatteryReadsFullAndTheRidKeepsTheChecksumTheRecorderStored) {
  const test::RecorderSetup r{.type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 2, .sequence = 1};
  RegisterImage rid = test::RidFor(r);
  rid.setWordAt(16, 1000);  // a fresh battery, before a second sequence
  const int crc = gTypeTable[r.type].CRCA;
  rid[crc] ^= 0x5A;  // a checksum the settings do not give
  StartRecorder(r, rid, test::RamFor(r));
  TurnTheChecksumTestOff();
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected) << Said();

  const std::vector<uint8_t> saved = Registers(window->mainForm()->RecorderFileName);
  ASSERT_GT(saved.size(), std::size_t(crc + 1));
  EXPECT_EQ(saved[16], 255);
  EXPECT_EQ(saved[17], 255);
  // The battery word lies outside the checksum: the saved image is the recorder's own.
  EXPECT_EQ(saved[crc], rid[crc]);
  EXPECT_EQ(saved[crc + 1], rid[crc + 1]);
}

}  // namespace
}  // namespace velmora
