// File > Reconvert Data > Current, offscreen, after a retrieval from the simulated
// recorder: the conversion window that only the conversion ends, and the numbered
// copies in the sequence folder.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>

#include <fstream>
#include <future>

#include "conversion/conversion_entry.h"
#include "core/current_logger.h"
#include "core/global_variables.h"
#include "core/message_box.h"
#include "link/retrieval_state.h"
#include "shell/main_window_fixture.h"
#include "platform/ini_file.h"
#include "shell/production_log.h"
#include "shell/reconversion_copy.h"
#include "shell/recorder_ini.h"
#include "shell/ui/convert_working_form.h"
#include "shell/ui/main_window.h"
#include "shell/temp_dir.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

TEST(ReconversionCopy, ANumberTakenInTheFolderIsSkipped) {
  test::TempDir dir;
  const std::string data = (dir / "V1234_3.DAT").string();
  for (const char* taken : {"3-V1234_3.DAT", "4-V1234_3.DAT"}) std::ofstream(dir / taken) << "x";
  const ReconversionCopyName copy = NextReconversionCopy(dir.path(), 2, data);
  EXPECT_EQ(copy.number, 5);
  EXPECT_EQ(copy.datFilePath, dir / "5-V1234_3.DAT");
  EXPECT_EQ(NextReconversionCopy(dir.path(), 0, data).number, 1);
}

TEST(ReconversionCopy, TheRawDataStaysWithTheFirstCopyAndTheOptionalFilesFollowTheirSettings) {
  ConversionFolderModel model;
  const auto plain = ReconversionCopyExtensions(model, false, false);
  EXPECT_EQ(std::count(plain.begin(), plain.end(), ".DAD"), 0);
  EXPECT_EQ(std::count(plain.begin(), plain.end(), ".MID"), 0);
  EXPECT_EQ(std::count(plain.begin(), plain.end(), ".CIT"), 1);
  EXPECT_EQ(std::count(plain.begin(), plain.end(), ".TSD"), 0);
  const auto both = ReconversionCopyExtensions(model, true, true);
  EXPECT_EQ(std::count(both.begin(), both.end(), ".TSD"), 1);
  EXPECT_EQ(std::count(both.begin(), both.end(), ".ROC"), 1);
}

std::vector<uint8_t> Pattern(std::size_t n) {
  std::vector<uint8_t> m(n);
  for (std::size_t i = 0; i < n; ++i) m[i] = uint8_t((i * 7 + 3) & 0xFF);
  return m;
}

constexpr test::RecorderSetup kVessa{.type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 0, .calibrated = true};

// The main window with the simulated recorder plugged in.
class RecorderWindowTest : public ::testing::Test, protected test::ConnectingMainWindow {
 protected:
  void SetUp() override {
    SetUpWindow(Asked::Text);
    ResetRetrievalState();
    ConnectingMainWindow::StartRecorder(kVessa, test::RidFor(kVessa), RamWithUsedBytes(kVessa.type, 1500));
    FillRecorderMemory(kVessa, Pattern(1500));
  }
  void TearDown() override {
    TearDownWindow();
    ResetRetrievalState();
    gProductionMode = false;
  }
  static std::vector<uint8_t> RamWithUsedBytes(TLoggerType type, int64_t bytes) {
    std::vector<uint8_t> ram(gTypeTable[type].MaxRam + 1, 0);
    const int64_t address = bytes + 1 + gTypeTable[type].MaxInd;
    ram[49] = uint8_t(address >> 8);
    ram[50] = uint8_t(address & 0xFF);
    return {ram.begin() + 1, ram.end()};
  }
};

// F9 on the production line with its log in the way: the run's entry is said, not lost silently.
TEST_F(RecorderWindowTest, AProductionLogEntryThatCannotBeWrittenIsReported) {
  gProductionMode = true;
  const auto log = ProductionLogPath(window->mainForm()->Dir, QBXVessaNr);
  fs::create_directories(log);  // in the log's way
  window->action(MenuId::TestRun)->trigger();
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked.back().substr(0, asked.back().find('\r')),
            "The production log " + log.string() + " cannot be written.");
  EXPECT_TRUE(asked.back().ends_with("       OK")) << asked.back();
  EXPECT_NE(asked.back().find(CurrentLogger().RecorderName), std::string::npos);
}

class ReconversionTest : public ::testing::Test, protected test::ConnectingMainWindow {
 protected:
  void SetUp() override {
    SetUpWindow(Asked::Text);
    ResetRetrievalState();
    std::vector<uint8_t> memory = Pattern(300);
    ConnectingMainWindow::StartRecorder(kVessa, test::RidFor(kVessa), RamWithUsedBytes(kVessa.type, 300));
    FillRecorderMemory(kVessa, std::move(memory));
    window->mainForm()->typeIni.gAutoDataRetrieve = 1;  // no retrieval at once
    window->action(MenuId::RecorderConnect)->trigger();
    ASSERT_TRUE(gConnected);
    window->mainForm()->typeIni.gAfterDRView = false;
    ASSERT_TRUE(window->DoRetrieveAndConvert(false));
    asked.clear();
  }
  void TearDown() override {
    TearDownWindow();
    ResetRetrievalState();
  }

  static std::vector<uint8_t> RamWithUsedBytes(TLoggerType type, int64_t bytes) {
    std::vector<uint8_t> ram(gTypeTable[type].MaxRam + 1, 0);
    const int64_t address = bytes + 1 + gTypeTable[type].MaxInd;
    ram[49] = uint8_t(address >> 8);
    ram[50] = uint8_t(address & 0xFF);
    return {ram.begin() + 1, ram.end()};
  }

  fs::path Folder() const {
    return fs::path(window->mainForm()->GetDataPath() + std::to_string(CurrentLogger().SequenceNumber()));
  }
  fs::path CopyNamed(int number, const char* extension) const {
    const fs::path data(window->mainForm()->DataFileName);
    return Folder() / (std::to_string(number) + "-" + data.stem().string() + extension);
  }
  int StoredNumber() const {
    return ReadSequenceReconNr(platform::IniFile(CurrentLogger().RecIniFileName()), CurrentLogger().SequenceNumber());
  }
  // The conversion holds at its end until the window shows; `fail` then throws there.
  void HoldUntilShown(bool fail) {
    window->prepareReconversion = [this, fail](ConversionJob& job) {
      job.copyDatToGroups = [this, fail](int, uint16_t, int, const std::string&) {
        shownFuture.wait();
        if (fail) throw std::runtime_error("The disk is full");
      };
    };
    window->conversionWindowShown = [this](TFormConvertWorking& form) {
      visibleWhenShown = form.isVisible() && form.isModal();
      shown.set_value();
    };
  }
  bool NoConversionWindowLeft() const {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<TFormConvertWorking*>(w)) return false;
    return true;
  }

  std::promise<void> shown;
  std::shared_future<void> shownFuture = shown.get_future().share();
  bool visibleWhenShown = false;
};

TEST_F(ReconversionTest, TheWindowClosesWhenTheConversionSucceedsAndTheCopiesAreNumbered) {
  HoldUntilShown(false);
  window->action(MenuId::FileReconvertCurrent)->trigger();  // returns only once the window closed
  EXPECT_TRUE(visibleWhenShown) << "the conversion window was up while the conversion ran";
  EXPECT_TRUE(NoConversionWindowLeft());
  EXPECT_TRUE(fs::exists(CopyNamed(1, ".DAT")));
  EXPECT_TRUE(fs::exists(CopyNamed(1, ".CIT")));
  EXPECT_EQ(StoredNumber(), 1);
  EXPECT_TRUE(window->mainForm()->reconvFlag);
  EXPECT_EQ(window->mainForm()->datFilePath, CopyNamed(1, ".DAT").string());

  // Copies 3 and 4 are in the folder and the stored number is 2: the new copy is 5.
  for (int n : {3, 4}) std::ofstream(CopyNamed(n, ".DAT")) << "x";
  platform::UpdateIniFile(CurrentLogger().RecIniFileName(), [](platform::IniFile& ini) {
    WriteSequenceReconNr(ini, CurrentLogger().SequenceNumber(), 2);
  });
  window->prepareReconversion = nullptr;
  window->conversionWindowShown = nullptr;
  EXPECT_TRUE(window->ReconvertData({}, true));
  EXPECT_TRUE(fs::exists(CopyNamed(5, ".DAT")));
  EXPECT_FALSE(fs::exists(CopyNamed(2, ".DAT")));
  EXPECT_EQ(StoredNumber(), 5);
}

TEST_F(ReconversionTest, TheTimeSynchronousAndRateOfChangeFilesComeWithTheReconversion) {
  window->mainForm()->typeIni.gTsdMake = true;  // as Settings > TSD and Settings > ROC store them
  window->mainForm()->typeIni.gRocMake = true;
  window->action(MenuId::FileReconvertCurrent)->trigger();
  const fs::path data(window->mainForm()->DataFileName);
  EXPECT_TRUE(fs::exists(fs::path(data).replace_extension(".TSD")));
  EXPECT_TRUE(fs::exists(fs::path(data).replace_extension(".ROC")));
  EXPECT_TRUE(fs::exists(CopyNamed(1, ".TSD")));
  EXPECT_TRUE(fs::exists(CopyNamed(1, ".ROC")));
}

TEST_F(ReconversionTest, TheWindowClosesWhenTheConversionFailsWithAnException) {
  HoldUntilShown(true);
  EXPECT_FALSE(window->ReconvertData({}, true));
  EXPECT_TRUE(visibleWhenShown);
  EXPECT_TRUE(NoConversionWindowLeft());
  const auto boxes_ = boxes->Presented();
  ASSERT_FALSE(boxes_.empty());
  EXPECT_EQ(boxes_.back().caption, "Conversion Error");
  EXPECT_EQ(boxes_.back().text, "The disk is full");
  EXPECT_FALSE(fs::exists(CopyNamed(1, ".DAT"))) << "a failed conversion makes no copy";
  EXPECT_EQ(StoredNumber(), 0);
}

TEST_F(ReconversionTest, AConversionThatEndsBeforeTheWindowShowsDoesNotLeaveItWaiting) {
  bool finishedFirst = false;
  window->beforeConversionWindow = [&](TConvertThread& thread) {
    thread.Wait();
    finishedFirst = thread.Finished();
  };
  bool shownAtAll = false;
  window->conversionWindowShown = [&](TFormConvertWorking&) { shownAtAll = true; };
  window->action(MenuId::FileReconvertCurrent)->trigger();
  EXPECT_TRUE(finishedFirst);
  EXPECT_FALSE(shownAtAll);
  EXPECT_TRUE(NoConversionWindowLeft());
  EXPECT_TRUE(fs::exists(CopyNamed(1, ".DAT")));
}

}  // namespace
}  // namespace velmora
