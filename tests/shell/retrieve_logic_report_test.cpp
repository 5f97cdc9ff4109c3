// A QBX logic recorder retrieved from the Recorder menu against the simulated recorder, offscreen:
// its conversion report counts the measurements its memory holds besides those it kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/global_variables.h"
#include "modal_answer.h"
#include "retrieving_main_window.h"
#include "shell/ui/main_window.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

class RetrieveLogicReportTest : public ::testing::Test, protected test::RetrievingMainWindow {
 protected:
  void SetUp() override { SetUpWindow(Asked::Text); }
  void TearDown() override { TearDownWindow(); }

  std::vector<std::string> ReportLines() const {
    std::vector<std::string> lines;
    std::ifstream in(SequenceFile(".CIT"), std::ios::binary);
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
    return lines;
  }
};

// Temperature and pressure counts in three bytes: both low bytes, then the high nibbles.
void PutRecord(std::vector<uint8_t>& memory, int t, int p) {
  memory.insert(memory.end(), {uint8_t(t & 0xFF), uint8_t(p & 0xFF), uint8_t((p >> 8) << 4 | t >> 8)});
}

// The three logic recorders, each holding ten records (30 bytes). Their memory address says 30
// bytes are in use; at 3.125, 4.625 and 6.125 bytes a measurement that is 9, 6 and 4 measurements
// (truncated), the report's TD-equivalent count. The measurements the recorder counted are in its
// RAM, registers 87 to 89 (models 7 and 11) or 120 to 122 (model 8), low byte first; the connect
// puts them in registers 27 to 29 of the register image, which the retrieval keeps as the
// measurement image: 3·65536 + 2·256 + 1 = 197121 measurements saved.
TEST_F(RetrieveLogicReportTest, TheReportCountsTheTdEquivalentMeasurementsOfTheMemory) {
  const struct {
    TLoggerType type;
    uint16_t serial;  // a recorder, and so a folder, of its own
    const char* tdEquivalent;
    int countRegister;  // the first RAM register of the recorder's measurement count
  } cases[] = {{QBXLogicNr, 701, "9", 87}, {QBXLogicCTDNr, 801, "6", 120}, {QBXLogicPRNr, 1101, "4", 87}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.type));
    TearDownWindow();
    SetUpWindow(Asked::Text);
    std::vector<uint8_t> memory;
    for (int i = 0; i < 10; ++i) PutRecord(memory, 1500 + 10 * i, 800 + 5 * i);
    const test::RecorderSetup r{.type = c.type, .firmware = 20, .serial = c.serial, .pssm = 2};
    std::vector<uint8_t> ram = RamWithUsedBytes(r.type, int64_t(memory.size()));
    for (int i = 0; i < 3; ++i) ram.at(std::size_t(c.countRegister - 1 + i)) = uint8_t(1 + i);
    ConnectingMainWindow::StartRecorder(r, test::RidFor(r), std::move(ram));
    FillRecorderMemory(r, std::move(memory));
    ConnectAndRetrieve();

    const std::vector<std::string> report = ReportLines();
    const auto td = std::find_if(report.begin(), report.end(),
                                 [](const std::string& line) { return line.starts_with("\tTD-equivalent"); });
    ASSERT_NE(td, report.end()) << Told();
    ASSERT_NE(td + 1, report.end());
    EXPECT_EQ(*td, std::string("\tTD-equivalent nr. meas         : ") + c.tdEquivalent);
    EXPECT_EQ(td[1], "\tNumber of measurements saved   : 197121");
  }
}

// One logic recorder after another in the same program run: the second plugged in changes the
// program's model and connects; its report counts its own memory, 45 bytes at 6.125 bytes a
// measurement = 7 (truncated), not the 30 bytes at 3.125 (9) of the first.
TEST_F(RetrieveLogicReportTest, TheNextLogicRecorderOfAnotherModelCountsItsOwnMemory) {
  const auto tdLine = [this] {
    const std::vector<std::string> report = ReportLines();
    const auto td = std::find_if(report.begin(), report.end(),
                                 [](const std::string& line) { return line.starts_with("\tTD-equivalent"); });
    return td == report.end() ? std::string("no line") : *td;
  };
  const struct {
    TLoggerType type;
    uint16_t serial;
    int records;
    const char* tdEquivalent;
  } recorders[] = {{QBXLogicNr, 702, 10, "9"}, {QBXLogicPRNr, 1102, 15, "7"}};
  for (const auto& c : recorders) {
    SCOPED_TRACE(int(c.type));
    window->action(MenuId::RecorderDisconnect)->trigger();
    std::vector<uint8_t> memory;
    for (int i = 0; i < c.records; ++i) PutRecord(memory, 1500 + 10 * i, 800 + 5 * i);
    const test::RecorderSetup r{.type = c.type, .firmware = 20, .serial = c.serial, .pssm = 2};
    StartRecorder(r, memory, [](RegisterImage&) {});
    ConnectAndRetrieve();
    EXPECT_EQ(tdLine(), std::string("\tTD-equivalent nr. meas         : ") + c.tdEquivalent) << Told();
  }
}

// A QBX logic recorder whose data was already retrieved (pssm 2) and whose RAM flags an extra
// temperature (flag byte bit 0x40, register 39 bit 0x08, count 2000 in registers 80-81):
// its 30 bytes at 3.125 bytes a measurement are 9 measurements, one more for the valid extra
// measurement = 10. The count the program keeps after the connection rereads the register image
// (the RID the first time, the sequence's MID once retrieved) says so, and so does the report.
TEST_F(RetrieveLogicReportTest, TheExtraMeasurementCountsOnceTheDataWasAlreadyRetrieved) {
  std::vector<uint8_t> memory;
  for (int i = 0; i < 10; ++i) PutRecord(memory, 1500 + 10 * i, 800 + 5 * i);
  const test::RecorderSetup r{.type = QBXLogicNr, .firmware = 20, .serial = 703, .pssm = 2};
  std::vector<uint8_t> ram = RamWithUsedBytes(r.type, int64_t(memory.size()));
  const auto reg = [&ram](int n) -> uint8_t& { return ram.at(std::size_t(n - 1)); };  // element 0 is register 1
  reg(gTypeTable[r.type].FlagA) |= 0x40;
  reg(39) = 0x08;
  reg(80) = 2000 & 0xFF, reg(81) = 2000 >> 8;
  ConnectingMainWindow::StartRecorder(r, test::RidFor(r), std::move(ram));
  FillRecorderMemory(r, std::move(memory));

  window->mainForm()->typeIni.gAutoDataRetrieve = 1;
  window->mainForm()->typeIni.gAfterDRView = false;
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected) << Told();
  ASSERT_TRUE(ProgramSession().gDataRetrieved);
  EXPECT_TRUE(ProgramSession().gExtraTempValid || ProgramSession().gExtraPressValid);
  EXPECT_EQ(ProgramSession().gLastUplNrData, 10);
  EXPECT_EQ(ProgramSession().gTdEquivalentText, "10");

  asked.clear();
  window->action(MenuId::RecorderRetrieve)->trigger();
  const std::vector<std::string> report = ReportLines();
  const auto td = std::find_if(report.begin(), report.end(),
                               [](const std::string& line) { return line.starts_with("\tTD-equivalent"); });
  ASSERT_NE(td, report.end()) << Told();
  EXPECT_EQ(*td, "\tTD-equivalent nr. meas         : 10");

  asked.clear();
  window->action(MenuId::RecorderConnect)->trigger();  // "already on-line": OK connects again
  ASSERT_TRUE(ProgramSession().gConnected) << Told();
  ASSERT_TRUE(std::filesystem::exists(SequenceFile(".MID")));
  EXPECT_EQ(ProgramSession().gLastUplNrData, 10);
  EXPECT_EQ(ProgramSession().gTdEquivalentText, "10");
}

// A QBX logic recorder that registered a power-down (register 57 of its RID) and whose address
// registers point inside its 349 registers (bank 0, 0x0100): they cannot be right. The
// connection tells it once, with the advice to read the whole memory; its measurement image
// opened after Recorder > Disconnect tells it as the image's own fault.
TEST_F(RetrieveLogicReportTest, CorruptAddressRegistersAreToldByTheConnectionAndByTheOpenedImage) {
  const test::RecorderSetup r{.type = QBXLogicNr, .firmware = 20, .serial = 704, .pssm = 2};
  RegisterImage rid = test::RidFor(r);
  rid[2] = gTypeCodesNew[r.type];  // as a file of this model holds it
  rid[57] = 1;
  rid[48] = 0, rid[49] = 1, rid[50] = 0;
  test::SealSettings(rid, r);
  ConnectingMainWindow::StartRecorder(r, rid, RamWithUsedBytes(r.type, 30));
  const std::string corrupt = "The data file size registers\rin the RID-file are corrupted\r";
  const auto told = [this](const std::string& caption, const std::string& text) {
    const auto& shown = boxes->Presented();
    return std::count_if(shown.begin(), shown.end(),
                         [&](const auto& box) { return box.caption == caption && box.text == text; });
  };

  window->mainForm()->typeIni.gAutoDataRetrieve = 1;
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected) << Told();
  ASSERT_TRUE(ProgramSession().gPowerDownRegistered);
  const std::string advice = "There may be data in the recorder\rPlease try to retreive the whole eeprom file";
  EXPECT_EQ(told("Error in RID", corrupt + advice), 1) << Told();
  EXPECT_EQ(ProgramSession().gLastUplNrByte, 0);

  window->action(MenuId::RecorderDisconnect)->trigger();
  ASSERT_FALSE(ProgramSession().gConnected) << Told();
  ASSERT_FALSE(window->mainForm()->DataFileName.empty());
  const std::filesystem::path mid = SequenceFile(".MID");
  std::filesystem::copy_file(window->mainForm()->RecorderFileName, mid);  // its image as a retrieval keeps it
  window->chooseOpenFile = [&](const QString&, const QString&, const QString&, const QString&) {
    return mid.string();
  };
  window->action(MenuId::FileBrowseMid)->trigger();
  ASSERT_EQ(window->mainForm()->DataFileName, mid.string()) << Told();
  EXPECT_EQ(told("Error in MID", corrupt), 1) << Told();
  EXPECT_EQ(ProgramSession().gLastUplNrData, 0);
}

}  // namespace
}  // namespace velmora
