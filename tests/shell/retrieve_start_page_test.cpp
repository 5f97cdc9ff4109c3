// Settings > Retrieve Data on the production line: the page chosen there is where the next
// Recorder > Retrieve starts reading, against the simulated recorder, offscreen.
#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/current_logger.h"
#include "link/raw_data_file.h"
#include "retrieving_main_window.h"
#include "shell/ui/main_window.h"
#include "shell/ui/retrieve_options_form.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

std::string FileText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> Pattern(std::size_t n) {
  std::vector<uint8_t> m(n);
  for (std::size_t i = 0; i < n; ++i) m[i] = uint8_t((i * 5 + 1) & 0xFF);
  return m;
}

// Answers the options dialog once it shows: page `page`, then OK.
void ChoosePage(int page) {
  auto* timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, [timer, page] {
    TUplDefForm* form = TUplDefForm::Existing();
    if (!form || !form->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    EXPECT_TRUE(form->PageNr->isVisible()) << "the production line chooses the page";
    form->PageNr->setValue(page);
    form->OKBtn->click();
  });
  timer->start(1);
}

class RetrieveStartPageTest : public ::testing::Test, protected test::RetrievingMainWindow {
 protected:
  void SetUp() override {
    SetUpWindow(Asked::Text);
    ProgramSession().gProductionMode = true;
  }
  void TearDown() override {
    ProgramSession().gProductionMode = false;
    TearDownWindow();
  }
  // A Tarvik TD of 1200 bytes (five packets) connected and retrieved from its first page; its raw file.
  fs::path RetrieveTheTarvikTdWhole() {
    StartRecorder({.type = TarvikTDNr, .firmware = 13, .serial = 327}, Pattern(1200), [](RegisterImage&) {});
    ConnectAndRetrieve();
    return SequenceFile(".DAD");
  }
};

TEST_F(RetrieveStartPageTest, TheChosenPageIsWhereTheNextRetrievalGoesOn) {
  const fs::path raw = RetrieveTheTarvikTdWhole();
  const std::string first = FileText(raw);
  ASSERT_FALSE(first.empty());

  ChoosePage(3);
  window->action(MenuId::SettingsRetrieve)->trigger();
  EXPECT_EQ(ProgramSession().gRetrievePageNr, 3);
  recorder->ClearLog();
  window->action(MenuId::RecorderRetrieve)->trigger();

  // Command '1' and the address of page 3, (3 - 1) x 256, least significant byte first
  // (after the echo's acknowledgement).
  const std::vector<uint8_t> heard = recorder->ReceivedBytes();
  const std::vector<uint8_t> address{0x00, 0x02, 0x00, 0x00};
  const auto at = std::search(heard.begin(), heard.end(), address.begin(), address.end());
  ASSERT_NE(at, heard.end()) << "the recorder was asked for page 3";
  ASSERT_GE(at - heard.begin(), 2);
  EXPECT_EQ(*(at - 2), uint8_t('1'));

  // Going on from a page adds to the raw file of the earlier read, which is not moved away.
  EXPECT_TRUE(FileText(raw).starts_with(first));
  EXPECT_GT(FileText(raw).size(), first.size());
  EXPECT_FALSE(fs::exists(raw.parent_path() / ("1#" + raw.filename().string())));
}

// The page chosen for a Tarvik TD is not where a recorder of a type without the page choice
// starts: after the type change the next retrieval reads its memory from the beginning.
TEST_F(RetrieveStartPageTest, APageChosenForAnotherTypeLeavesTheNextRecorderReadWhole) {
  StartRecorder({.type = TarvikTDNr, .firmware = 13, .serial = 327}, Pattern(1200), [](RegisterImage&) {});
  ConnectAndRetrieve();
  ChoosePage(3);
  window->action(MenuId::SettingsRetrieve)->trigger();
  ASSERT_EQ(ProgramSession().gRetrievePageNr, 3);
  window->action(MenuId::RecorderDisconnect)->trigger();

  const test::RecorderSetup vessa{.type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 0, .calibrated = true};
  StartRecorder(vessa, Pattern(1200), [](RegisterImage&) {});
  ConnectAndRetrieve();
  EXPECT_EQ(ReadRawDataFile(SequenceFile(".DAD")), Pattern(1200));
}

// 1200 bytes of model 27 are five packets (4 x 256 + 176): a page before the first or after the
// last is refused before the recorder is asked, and the raw file of the earlier read stays whole.
TEST_F(RetrieveStartPageTest, APageOutsideTheDataIsRefusedAndTheRawFileKept) {
  const fs::path raw = RetrieveTheTarvikTdWhole();
  const std::string first = FileText(raw);
  ASSERT_FALSE(first.empty());

  for (const int page : {6, 0}) {
    SCOPED_TRACE(page);
    ChoosePage(page);
    window->action(MenuId::SettingsRetrieve)->trigger();
    ASSERT_EQ(ProgramSession().gRetrievePageNr, page);
    recorder->ClearLog();
    window->action(MenuId::RecorderRetrieve)->trigger();

    EXPECT_NE(Said().find("Retrieve Data: Page address " + std::to_string(page) +
                          " lies outside the data to retrieve (pages 1 to 5)\rNothing was retrieved"),
              std::string::npos)
        << Told();
    const std::vector<uint8_t> heard = recorder->ReceivedBytes();
    EXPECT_EQ(std::find(heard.begin(), heard.end(), uint8_t('1')), heard.end()) << "no packet is asked for";
    EXPECT_EQ(FileText(raw), first);
    EXPECT_TRUE(ProgramSession().gConnected) << "on line for another page";
  }
}

// The page chosen for a model that offers it does not carry over to a model whose options show
// no page: after File > New Recorder Type that model's retrieval reads its memory from the start.
TEST_F(RetrieveStartPageTest, APageChosenForAnotherModelDoesNotCarryOver) {
  window->TakeChosenRecorderType(TarvikTDNr);  // File > New Recorder Type
  ChoosePage(3);
  window->action(MenuId::SettingsRetrieve)->trigger();
  ASSERT_EQ(ProgramSession().gRetrievePageNr, 3);

  const test::RecorderSetup r{.type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 2};
  const std::vector<uint8_t> memory = Pattern(1200);
  StartRecorder(r, memory, [](RegisterImage&) {});  // the Vessa chosen as its type
  ConnectAndRetrieve();
  // The raw file: every byte of the memory from its first, a decimal line each.
  std::string whole;
  for (uint8_t byte : memory) whole += std::to_string(byte) + "\r\n";
  EXPECT_EQ(FileText(SequenceFile(".DAD")), whole);
}

}  // namespace
}  // namespace velmora
