// Opening the acoustic heart-rate recorder from its RID file: its information report tells the
// transmit offset and retransmit interval of that RID and the retransmissions they give.
#include <gtest/gtest.h>

#include <QAction>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/current_logger_class.h"
#include "core/global_variables.h"
#include "core/interval_slots.h"
#include "core/model_table.h"
#include "link/connect_fixture.h"
#include "main_window_fixture.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

struct AcousticRid {
  uint16_t serial;
  uint8_t offset, interval;  // registers 196, 197
};

class OpenedAcousticRecorderTest : public ::testing::Test, protected test::ConnectingMainWindow {
 protected:
  // The acoustic recorder is listed by another edition's line.
  void SetUp() override { SetUpWindow(Asked::Text, {QbxUlvoAtHrtNr}); }
  void TearDown() override { TearDownWindow(); }

  // One interval of 30 minutes with acoustic transmission, in a folder without a .RIT.
  fs::path WriteAcousticRid(const AcousticRid& a) {
    const test::RecorderSetup r{
        .type = QbxUlvoAtHrtNr, .firmware = 20, .serial = a.serial, .pssm = 2, .calibrated = true};
    RegisterImage rid = test::RidFor(r);
    rid[2] = gTypeCodesNew[QbxUlvoAtHrtNr];  // as a RID file of this model holds it
    const std::size_t slot = std::size_t(IntervalSlotRegister(1));
    rid[slot] = 0x22;  // acoustic transmission on (0x20), the period in minutes (0x02)
    rid.setWordAt(slot + 1, 30);
    rid.setWordAt(slot + 5, 100);
    for (std::size_t step = 115; step <= 128; ++step) rid[step] = 1;
    rid[49] = 2;  // the memory pointer the last connection stored: measurements in the memory
    rid[196] = a.offset;
    rid[197] = a.interval;
    test::SealSettings(rid, r);
    const auto folder = dir / ("acoustic" + std::to_string(a.serial));
    fs::create_directories(folder);
    const auto file = folder / (TCurrentLogger::GetRecorderLetterAndSerial(QbxUlvoAtHrtNr, a.serial) + ".RID");
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(rid.registers().data()), std::streamsize(rid.registers().size()));
    return file;
  }

  // The line of the opened recorder's .RIT (made, as it was missing) that holds `label`.
  static std::string RitLine(const fs::path& rid, const std::string& label) {
    std::ifstream in(fs::path(rid).replace_extension(".RIT"), std::ios::binary);
    for (std::string line; std::getline(in, line);)
      if (line.find(label) != std::string::npos) return line;
    return "(no line)";
  }
};

// Retransmitting every 10 minutes inside a 30-minute interval: at 10 and 20 minutes, two after
// each measurement; every 20 minutes: one; every 0 minutes: none.
TEST_F(OpenedAcousticRecorderTest, TheInformationReportTellsTheTransmitSettingsOfTheOpenedRid) {
  window->TakeChosenRecorderType(QbxUlvoAtHrtNr);  // File > New Recorder Type
  const struct {
    AcousticRid rid;
    const char *offset, *interval, *each;
  } kOpenedAcousticCases[] = {
      {{1001, 4, 10}, "\tTransmit offset (sec)       : 4\r", "\tReTransmit interval (min)   : 10\r",
       "\tReTransmit each measurement : 2\r"},
      {{1002, 7, 20}, "\tTransmit offset (sec)       : 7\r", "\tReTransmit interval (min)   : 20\r",
       "\tReTransmit each measurement : 1\r"},
  };
  for (const auto& c : kOpenedAcousticCases) {
    SCOPED_TRACE(::testing::Message() << "serial " << c.rid.serial);
    const fs::path rid = WriteAcousticRid(c.rid);
    BrowseRecorderFile(rid);
    EXPECT_EQ(RitLine(rid, "Transmit offset (sec)"), c.offset);
    EXPECT_EQ(RitLine(rid, "ReTransmit interval (min)"), c.interval);
    EXPECT_EQ(RitLine(rid, "ReTransmit each measurement"), c.each);
  }
}

}  // namespace
}  // namespace velmora
