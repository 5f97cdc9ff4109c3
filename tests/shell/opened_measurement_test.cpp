// Opening the measurements of a recorder one after another from the File menu: what one
// sequence's files say of it is not carried to the next one opened.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QPushButton>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/current_logger.h"
#include "core/global_variables.h"
#include "core/model_table.h"
#include "core/ui/new_rec_form.h"
#include "link/connect_fixture.h"
#include "main_window_fixture.h"
#include "modal_answer.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

void WriteBytes(const fs::path& file, const std::vector<uint8_t>& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<uint8_t> ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class OpenedMeasurementTest : public ::testing::Test, protected test::ConnectingMainWindow {
 protected:
  void SetUp() override { SetUpWindow(Asked::Text); }
  void TearDown() override { TearDownWindow(); }

  // Recorder > Connect to `r` holding `ram`; gives the RID file.
  fs::path Connect(const test::RecorderSetup& r, std::vector<uint8_t> ram) {
    RegisterImage registers = test::RidFor(r);
    registers[2] = gTypeCodesNew[r.type];  // as the recorder's own image holds it
    test::SealSettings(registers, r);
    StartRecorder(r, registers, std::move(ram));
    window->action(MenuId::RecorderConnect)->trigger();
    EXPECT_TRUE(ProgramSession().gConnected) << ::testing::PrintToString(asked);
    return window->mainForm()->RecorderFileName;
  }

  // Connect, then Recorder > Disconnect; gives the RID file.
  fs::path ConnectAndLeave(const test::RecorderSetup& r, std::vector<uint8_t> ram) {
    const fs::path rid = Connect(r, std::move(ram));
    window->action(MenuId::RecorderDisconnect)->trigger();
    EXPECT_FALSE(ProgramSession().gConnected);
    return rid;
  }

  // File > Browse for measurement information file, choosing `mid`.
  void BrowseMeasurement(const fs::path& mid) {
    window->chooseOpenFile = [mid](const QString&, const QString&, const QString&, const QString&) {
      return mid.string();
    };
    QAction* browse = window->action(MenuId::FileBrowseMid);
    ASSERT_TRUE(browse->isEnabled());
    browse->trigger();
    ASSERT_EQ(window->mainForm()->DataFileName, mid.string()) << ::testing::PrintToString(asked);
  }

  const test::RecorderSetup vessa{.type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 2};
};

// Sequence 4 registered a power-down (register 57 of its MID counts one); sequence 5 did not,
// and its RAM dump holds an extra pressure the recorder took (flag bit 0x40, count 1000).
TEST_F(OpenedMeasurementTest, APowerDownOfOneSequenceIsNotTakenIntoTheNextOpened) {
  std::vector<uint8_t> ram = test::RamFor(vessa);  // register n at ram[n - 1]
  const std::size_t flag = gTypeTable[vessa.type].FlagA;
  ram[flag - 1] |= 0x40;
  ram[84 - 1] = 1000 & 0xFF, ram[85 - 1] = 1000 >> 8;
  const fs::path rid = ConnectAndLeave(vessa, ram);
  const fs::path folder = rid.parent_path();
  const fs::path fifth = folder / "5M1234.MID", fourth = folder / "4M1234.MID";
  WriteBytes(folder / "5M1234.MRD", ram);  // the dump saved with the sequence
  std::vector<uint8_t> image = ReadBytes(rid);
  ASSERT_GE(image.size(), 57u);
  WriteBytes(fifth, image);
  image[57 - 1] = 1;
  WriteBytes(fourth, image);

  BrowseMeasurement(fourth);
  ASSERT_TRUE(ProgramSession().gPowerDownRegistered);
  BrowseMeasurement(fifth);
  EXPECT_FALSE(ProgramSession().gPowerDownRegistered);
  EXPECT_TRUE(ProgramSession().gExtraPressValid) << "the extra pressure of sequence 5 counts in its conversion";
  EXPECT_EQ(ProgramSession().gExtraPressRaw, 1000);
}

// While the recorder is on line its sequence stays the current one: the next retrieval is
// stored under it, never under an earlier sequence picked from the File menu.
TEST_F(OpenedMeasurementTest, WhileOnLineTheConnectedSequenceStaysCurrent) {
  const fs::path rid = Connect(vessa, test::RamFor(vessa));
  const std::string connected = window->mainForm()->DataFileName;
  ASSERT_EQ(fs::path(connected).filename(), "5M1234.MID");
  const fs::path earlier = rid.parent_path() / "3M1234.MID";
  fs::copy_file(rid, earlier);  // an earlier sequence's image
  window->chooseOpenFile = [earlier](const QString&, const QString&, const QString&, const QString&) {
    return earlier.string();
  };

  window->RefreshMenus();
  QAction* browse = window->action(MenuId::FileBrowseMid);
  EXPECT_FALSE(browse->isEnabled());
  browse->trigger();
  EXPECT_EQ(window->mainForm()->DataFileName, connected);
  EXPECT_EQ(CurrentLogger().SequenceNumber(), 5);

  window->action(MenuId::RecorderDisconnect)->trigger();
  ASSERT_FALSE(ProgramSession().gConnected);
  window->RefreshMenus();
  EXPECT_TRUE(browse->isEnabled()) << "off line any sequence of the recorder can be opened";
}

// A new recorder type forgets the recorder but keeps its name, so the last recorder's
// measurements still open. Its INI is the selected recorder's: opened then, a measurement
// leaves the INI as the recorder keeps it, its recent measurements included.
TEST_F(OpenedMeasurementTest, AMeasurementOpenedWithoutASelectedRecorderLeavesItsIniAlone) {
  const fs::path rid = ConnectAndLeave(vessa, test::RamFor(vessa));
  const fs::path third = rid.parent_path() / "3M1234.MID", fourth = rid.parent_path() / "4M1234.MID";
  fs::copy_file(rid, third);  // earlier sequences' images
  fs::copy_file(rid, fourth);
  BrowseMeasurement(third);
  BrowseMeasurement(fourth);
  const fs::path ini = CurrentLogger().RecIniFileName();
  const std::vector<uint8_t> kept = ReadBytes(ini);
  ASSERT_FALSE(kept.empty());

  test::WhenShown<TNewRecForm>([](TNewRecForm& dialog) {
    dialog.recorderCombo()->setCurrentText(TNewRecForm::ItemText(QBXVessaNr));
    dialog.okButton()->click();
  });
  window->action(MenuId::FileNewRecorderType)->trigger();
  ASSERT_TRUE(CurrentLogger().RecorderNotSelected);
  BrowseMeasurement(third);
  EXPECT_EQ(ReadBytes(ini), kept);
}

}  // namespace
}  // namespace velmora
