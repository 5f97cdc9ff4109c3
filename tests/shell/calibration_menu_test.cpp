// The Production menu's calibration commands, offscreen, over a calibration batch whose expected
// outputs were worked out apart from the program (tests/data/calibration/make_arc_batch.py).
#include <gtest/gtest.h>

#include <QAction>
#include <QMdiArea>
#include <QMenu>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include "core/current_logger.h"
#include "core/format_settings.h"
#include "core/model_table.h"
#include "core/string_split.h"
#include "data/ui/tabular_forms.h"
#include "main_window_fixture.h"
#include "shell/ui/main_window.h"
#include "read_file.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

const fs::path kBatch = fs::path(VELMORA_TEST_DATA) / "calibration" / "arc_batch";

using test::ReadAll;

// The expected text with its folder placeholder filled in.
std::string Expected(const std::string& name, const fs::path& folder) {
  std::string text = ReadAll(kBatch / "expected" / name);
  const std::string placeholder = "{DIR}/";
  for (std::size_t at; (at = text.find(placeholder)) != std::string::npos;)
    text.replace(at, placeholder.size(), (folder / "").string());
  return text;
}

class CalibrationMenuTest : public ::testing::Test, protected test::MainWindowHome {
 protected:
  void SetUp() override {
    test::App();
    RestoreModelTableDefaults();
    test::StartProgram();
    ProgramSession().gProductionMode = true;
    CreateWindow(Asked::Text);
    window->mainForm()->SelectRecorderType(QBXVessaNr, false);
    fs::copy(kBatch / "input", batch, fs::copy_options::recursive);
    window->chooseOpenFiles = [this](const QString& title, const QString& folder, const QString& filter) {
      dialogs.push_back((title + "|" + filter).toStdString());
      chosenIn = folder.toStdString();
      return QStringList{QString::fromStdString((batch / "BATCH.HTD").string())};
    };
  }
  void TearDown() override {
    window.reset();
    ProgramSession().gProductionMode = false;
  }

  void Trigger(MenuId id) {
    window->RefreshMenus();
    ASSERT_TRUE(window->action(id)->isVisible()) << "hidden: " << int(id);
    window->action(id)->trigger();
  }

  void ExpectSameFile(const std::string& name) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(fs::exists(batch / name));
    EXPECT_EQ(ReadAll(batch / name), Expected(name, batch));
  }

  fs::path batch = dir / "batch";
  std::vector<std::string> dialogs;
  std::string chosenIn;
};

TEST_F(CalibrationMenuTest, OptimisationThenNewBackupImagesOverACalibrationBatch) {
  EXPECT_EQ(window->action(MenuId::ProductionConductivityOptimization)->text(),
            "Test conversion + Conductivity Optimization + Calculate New Constants");
  Trigger(MenuId::ProductionConductivityOptimization);
  ASSERT_EQ(dialogs, std::vector<std::string>{"Select ARC file|Calibration Result (*.HTD *.PPD *.SSM)"});
  EXPECT_EQ(chosenIn, window->mainForm()->ImportPath.string());
  EXPECT_TRUE(asked.empty()) << asked.front();

  // A QBX Vessa batch: a test run and a fit run, both with the raw samples.
  for (const char* item : {"61001234", "61000012"})
    for (const char* ext : {".HCA", ".HCI", ".HKO2", ".HKT2", ".HCK"}) ExpectSameFile(item + std::string(ext));
  ExpectSameFile("BATCH._KO2");
  ExpectSameFile("BATCH._KT2");
  EXPECT_TRUE(fs::exists(batch / "61001234.DAT_KT2"));
  EXPECT_TRUE(fs::exists(batch / "61000012.DAT_KO2"));
  EXPECT_FALSE(fs::exists(batch / "61000099.HCK")) << "a line without a rig position is no recorder";
  ASSERT_NE(gTextFormList().Find(TabularKeyOf((batch / "BATCH._KT2").string())), nullptr);
  EXPECT_FALSE(window->mdiArea()->subWindowList().isEmpty());

  Trigger(MenuId::ProductionArcNewRbd);
  ASSERT_EQ(asked, std::vector<std::string>{"OK"});
  for (const char* image : {"RBD_New/M1234.RBD", "RBD_New/M12.RBD"}) ExpectSameFile(image);
  ExpectSameFile("BATCH.HTD.txt");
  EXPECT_EQ(ReadAll(batch / "RBD/M12.RBD"), ReadAll(kBatch / "input/RBD/M12.RBD")) << "the old image stays";
}

// Present coefficients that give every reference exactly (all zero, against zero references):
// no row is worse than the start, so the report keeps the tiny start value at reference 0.
TEST_F(CalibrationMenuTest, AnExactTestRunReportsTheStartErrorAtReferenceZero) {
  std::ifstream in(batch / "61000012.HCD");
  std::string line, zeroed;
  std::getline(in, line);
  zeroed = line + "\n";
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string point, sample, reference, bin;
    fields >> point >> sample >> reference >> bin;
    zeroed += point + " " + sample + " 0.00 " + bin + "\n";
  }
  in.close();
  std::ofstream(batch / "61000012.HCD", std::ios::binary | std::ios::trunc) << zeroed;
  std::ofstream(batch / "61000012.HCC", std::ios::binary | std::ios::trunc) << std::string(120, '\0');

  Trigger(MenuId::ProductionConductivityOptimization);
  EXPECT_TRUE(asked.empty()) << asked.front();
  std::string expected;
  for (int i = 0; i <= 5; ++i) expected += "C" + std::to_string(i) + " =  0.00000000000000E+0000\r\n";
  expected += "\r\nMax error =  3.37000000000000E-4932 at  0.00000000000000E+0000\r\n";
  EXPECT_EQ(ReadAll(batch / "61000012.HKO2"), expected);
  EXPECT_NE(ReadAll(batch / "BATCH._KO2").find("61000012\t0.0000\t0.0000\r\n"), std::string::npos);
}

TEST_F(CalibrationMenuTest, NewBackupImagesSayWhichRecorderWasLeftOut) {
  Trigger(MenuId::ProductionConductivityOptimization);
  fs::resize_file(batch / "61000012.HCK", 60);
  Trigger(MenuId::ProductionArcNewRbd);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].rfind("Not every new backup image was written:\rM12.RBD: The coefficient file", 0), 0u)
      << asked[0];
  EXPECT_FALSE(fs::exists(batch / "RBD_New/M12.RBD"));
  ExpectSameFile("RBD_New/M1234.RBD");
}

// With a QBX CTD chosen the runs keep the LAS table. A row of seven columns has no room for
// the accuracy figures: the run stops there rather than write c0 over the row's serial.
TEST_F(CalibrationMenuTest, AnAccuracyRowTooShortForItsFiguresEndsTheRuns) {
  window->mainForm()->SelectRecorderType(QBXCTDNr, false);
  std::ofstream(batch / "BATCH.LAS", std::ios::binary) << "M1234\ta\tb\tc\td\te\tf\r\n";
  Trigger(MenuId::ProductionConductivityOptimization);
  EXPECT_EQ(asked, std::vector<std::string>{"Accuracy table column 7 outside 0..6"});
  EXPECT_FALSE(fs::exists(batch / "BATCH.LS1"));
  EXPECT_EQ(ReadAll(batch / "BATCH.LAS"), "M1234\ta\tb\tc\td\te\tf\r\n");
}

// A conductivity batch of one QBX CTD: three points of three samples, reference readings of
// twice the conductivity ratio taken at 20.5 °C and the recorder at 18.25 °C, both written with
// their unit after the number.
class ConductivityBatchTest : public CalibrationMenuTest {
 protected:
  void SetUp() override {
    CalibrationMenuTest::SetUp();
    window->mainForm()->SelectRecorderType(QBXCTDNr, false);
    fs::create_directories(cond);
    std::ofstream(cond / "C.SSM", std::ios::binary) << "   A1  05000042\r\n";
    std::ofstream(cond / "05000042.SCD", std::ios::binary)
        << "3 3\r\n1 1 0.52 9000\r\n1 2 0.52 9010\r\n1 3 0.52 9400\r\n2 1 1.21 17000\r\n2 2 1.21 17004\r\n"
           "2 3 1.21 17002\r\n3 1 2.03 29500\r\n3 2 2.03 29510\r\n3 3 2.03 29490\r\n";
    const std::string dashes(79, '-');
    const auto labelled = [](std::string label, const char* value) {
      label.resize(28, ' ');
      return label + value + "\r\n";
    };
    std::ofstream(cond / "05000042.SCS", std::ios::binary)
        << "Bath log\r\n" + dashes + "\r\nTemperatures\r\n" + labelled("Bath temperature", "20.5 C") +
               labelled("Bath salinity", "35 PSU") + labelled("Recorder temperature", "18.25 C");
    std::ofstream(cond / "05000042.S11", std::ios::binary) << std::string(120, '\0');
    window->chooseOpenFiles = [this](const QString&, const QString&, const QString&) {
      return QStringList{QString::fromStdString((cond / "C.SSM").string())};
    };
  }
  fs::path cond = dir / "cond";
};

TEST_F(ConductivityBatchTest, TheReferenceTemperaturesAreReadWithTheirUnitAfterThem) {
  Trigger(MenuId::ProductionConductivityOptimization);
  EXPECT_TRUE(asked.empty()) << asked.front();
  // Reduced counts 9005 (9400 lies beyond one deviation), 17002 and 29500; PSS-78 at 20.5 °C
  // gives the salinities, and their conductivities at 18.25 °C are 11.983434, 27.902082 and
  // 46.838172 mS/cm (worked out apart from the program).
  EXPECT_EQ(ReadAll(cond / "05000042.SCO"),
            "11.98343\t9005.00000\t\r\n27.90208\t17002.00000\t\r\n46.83817\t29500.00000\t\r\n");
  EXPECT_TRUE(fs::exists(cond / "05000042.SCK"));
  EXPECT_TRUE(fs::exists(cond / "C.LS1"));
}

TEST_F(ConductivityBatchTest, AReferenceTemperatureFileWithoutItsTemperaturesEndsTheRuns) {
  std::ofstream(cond / "05000042.SCS", std::ios::binary | std::ios::trunc) << "Bath log\r\nno readings today\r\n";
  Trigger(MenuId::ProductionConductivityOptimization);
  EXPECT_EQ(asked, std::vector<std::string>{"No reference temperatures in " + (cond / "05000042.SCS").string()});
  EXPECT_TRUE(fs::exists(cond / "05000042.SCA")) << "files already written stay";
  EXPECT_FALSE(fs::exists(cond / "05000042.SCO")) << "no conductivities at a temperature nobody gave";
  EXPECT_FALSE(fs::exists(cond / "05000042.SCK"));
}

// A desktop in a German locale (compiled into the test's own folder; skipped where the system
// has no locale sources): the accuracy table's reference figure takes the decimal comma, the
// coefficients keep the decimal point.
TEST_F(ConductivityBatchTest, TheAccuracyTableWritesItsFiguresInTheSystemsNumberFormat) {
  const test::TempDir locales;
  const std::string compile =
      "localedef -i de_DE -f UTF-8 '" + (locales / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
  if (std::system(compile.c_str()) != 0 || !fs::exists(locales / "de_DE.UTF-8" / "LC_NUMERIC"))
    GTEST_SKIP() << "no German locale can be made here";
  struct Environment {
    explicit Environment(const fs::path& path) {
      setenv("LOCPATH", path.c_str(), 1);
      setenv("LC_ALL", "de_DE.UTF-8", 1);
    }
    ~Environment() {
      unsetenv("LC_ALL");
      unsetenv("LOCPATH");
    }
  } german(locales.path());
  ASSERT_EQ(FormatSettings::FromUserLocale().decimalSeparator, ',') << "the compiled locale is in use";

  Trigger(MenuId::ProductionConductivityOptimization);
  EXPECT_TRUE(asked.empty()) << asked.front();
  const std::string table = ReadAll(cond / "C.LS1");
  const std::vector<std::string> row = SplitByChar(table.substr(0, table.find("\r\n")), '\t');
  ASSERT_EQ(row.size(), 15u) << table;
  EXPECT_TRUE(std::regex_match(row[6], std::regex("[0-9]+,[0-9]"))) << row[6];
  for (std::size_t c = 7; c < row.size(); ++c)
    EXPECT_TRUE(std::regex_match(row[c], std::regex("-?[0-9]\\.[0-9]{14}E[-+][0-9]{4}"))) << c << ": " << row[c];
}

TEST_F(CalibrationMenuTest, AnUnreadableInputEndsTheRunsWithItsMessage) {
  fs::remove(batch / "61000012.HCC");
  Trigger(MenuId::ProductionConductivityOptimization);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_NE(asked[0].find("61000012.HCC"), std::string::npos) << asked[0];
  EXPECT_TRUE(fs::exists(batch / "61001234.HKO2")) << "files already written stay";
  EXPECT_FALSE(fs::exists(batch / "BATCH._KO2"));
  EXPECT_FALSE(fs::exists(batch / "61001234.HCK")) << "the fit run is not reached";
}

}  // namespace
}  // namespace velmora
