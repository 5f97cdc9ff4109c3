// Recorder > Retrieve Section as the user meets it: a connected satellite tag on the
// simulated recorder, each section read with its own command and byte count, its data
// sets written beside the measurement and shown.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "core/current_logger.h"
#include "core/global_variables.h"
#include "core/recorder_rules.h"
#include "core/logger_type.h"
#include "core/measurement_definition.h"
#include "data/ui/tabular_forms.h"
#include "devices/sat_tag_firmware.h"
#include "file_lines.h"
#include "setup/ui/remove_recorder_prompt.h"
#include "setup/ui/start_progress_window.h"
#include "link/retrieval_inputs.h"
#include "shell/main_window_fixture.h"
#include "start_user.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// A bulk record at 2015-01-01 01:00:00 (365 days and an hour after 2014-01-01), header
// ID 1: temperatures counts 30.. (0.0 °C on), depth counts 100.. (90 m on).
Bytes BulkRecord() {
  // The fields fill the 29 bytes exactly: 3 + 29 + 10 × 9 + 10 × 11 = 232 bits. A wider field or
  // an eleventh sample would make put write past the end of b.
  Bytes b(29, 0);
  std::size_t bit = 0;
  // Appends v with its lowest bit first and carries on at the bit where the last call stopped, so
  // fields may straddle bytes and the order of the calls is the order of the record. Bits of v
  // above width are dropped.
  auto put = [&](std::uint32_t v, int width) {
    for (int i = 0; i < width; ++i, ++bit)
      if ((v >> i) & 1) b[bit / 8] |= std::uint8_t(1u << (bit % 8));
  };
  put(1, 3);
  put(365 * 86400 + 3600, 29);
  for (int i = 0; i < 10; ++i) put(std::uint32_t(30 + i), 9);
  for (int i = 0; i < 10; ++i) put(std::uint32_t(100 + i), 11);
  return b;
}

// Tests call ConnectTag before SetBuffer, which needs both the tag and the packet layout that the
// connection leaves behind. The results of a section read are checked through the files beside
// DataFileName and the texts in asked.
class MainWindowSatTagTest : public ::testing::Test, protected test::ConnectingMainWindow {
 protected:
  void SetUp() override { SetUpWindow(Asked::Text); }
  void TearDown() override { TearDownWindow(); }

  // The tag with `ram` (from byte 1; its status block from byte 39), connected.
  void ConnectTag(Bytes ram, const std::function<void(RegisterImage&)>& adjustRid = {}) {
    const test::RecorderSetup r{.type = PTHessalNr, .firmware = 20, .serial = 1234};
    RegisterImage rid = test::RidFor(r);
    // A changed register makes the checksum of the settings stale, so the image is sealed again
    // before the recorder gets it.
    if (adjustRid) {
      adjustRid(rid);
      test::SealSettings(rid, r);
    }
    StartRecorder(r, rid, std::move(ram));
    tag = &recorder->SetSatelliteTag();
    window->mainForm()->typeIni.gAutoDataRetrieve = 1;
    window->action(MenuId::RecorderConnect)->trigger();
    ASSERT_TRUE(ProgramSession().gConnected) << (asked.empty() ? std::string() : asked.back());
    asked.clear();
    layout = CurrentLayoutRecorder(false);  // the tag as the program cuts its packets
  }
  static Bytes RamWithHeader(std::size_t offset, std::uint32_t value) {
    Bytes ram(gTypeTable[PTHessalNr].MaxRam, 0);
    // The ram vector starts at byte 1, so index 38 is byte 39, the first of the status block. The
    // value goes in low byte first: offset 14 with 33 sets ram[52] to 33 and ram[53] to ram[55] to
    // 0.
    for (int i = 0; i < 4; ++i) ram[38 + offset + std::size_t(i)] = std::uint8_t(value >> (8 * i));
    return ram;
  }
  void SetBuffer(std::uint8_t command, Bytes bytes) {
    // The trailer length comes from the layout that ConnectTag stored, so the simulated packets
    // are cut as the program expects them. A call before ConnectTag would go through a null tag.
    tag->SetBuffer(command, std::move(bytes), sim::SimPacketFormat::Flat(TrailerLength(layout)));
  }
  fs::path File(const std::string& extension) const {
    return fs::path(window->mainForm()->DataFileName).replace_extension(extension);
  }
  int ShownWindows() const { return int(window->mdiArea()->subWindowList().size()); }

  sim::SimSatelliteTag* tag = nullptr;
  TLayoutRecorder layout;
};

TEST_F(MainWindowSatTagTest, TheBulkSectionIsReadDecodedAndShown) {
  ConnectTag(RamWithHeader(14, 33));  // 33 bytes: a record and a 4-byte tail
  Bytes buffer = BulkRecord();
  buffer.insert(buffer.end(), {0x08, 0, 0, 0});
  SetBuffer(53, buffer);
  const int before = ShownWindows();
  window->RefreshMenus();
  ASSERT_TRUE(window->action(MenuId::RecorderSectionBulk)->isEnabled());
  window->action(MenuId::RecorderSectionBulk)->trigger();
  // The streamed asked.front() is evaluated only when the check fails, and then asked has an
  // entry, so an empty vector is not read.
  EXPECT_TRUE(asked.empty()) << asked.front();

  std::vector<std::string> dump = test::FileLines(File(".BUT.DAD"));
  ASSERT_EQ(dump.size(), 33u);
  EXPECT_EQ(dump[0], std::to_string(buffer[0]));
  const std::vector<std::string> data = test::FileLines(File(".BUT"));
  int rows = 0;
  for (const std::string& line : data) rows += line.rfind("##", 0) == 0 || line.empty() ? 0 : 1;
  EXPECT_GE(rows, 10) << "ten samples (and a heading line)";
  EXPECT_EQ(ShownWindows(), before + 1);
}

TEST_F(MainWindowSatTagTest, TheLogSectionReadsThirtySixBytesARecord) {
  // The status block counts the log in records, not in bytes as for the bulk section: 3 × 36 = 108
  // bytes have to be read.
  ConnectTag(RamWithHeader(0, 3));  // three log records
  Bytes log(108);
  for (std::size_t i = 0; i < log.size(); ++i) log[i] = std::uint8_t(i);
  SetBuffer(140, log);
  window->action(MenuId::RecorderSectionLog)->trigger();
  EXPECT_TRUE(asked.empty()) << asked.front();
  const auto dump = test::FileLines(File(".LOG.DAD"));
  ASSERT_EQ(dump.size(), 108u);
  EXPECT_EQ(dump[107], "107");
}

TEST_F(MainWindowSatTagTest, APartReadTakesTheFirstKilobyteAndEarlierFilesMoveAside) {
  ConnectTag(RamWithHeader(18, 4096));
  SetBuffer(54, Bytes(1024, 0x05));  // statistics records of header ID 5: no rows
  std::ofstream(File(".STT")) << "earlier\n";
  std::ofstream(File(".STB")) << "earlier\n";
  window->action(MenuId::RecorderSectionStatistics1024)->trigger();
  EXPECT_TRUE(asked.empty()) << asked.front();
  // Earlier files go to a folder beside the data file, named after the sequence number, with 1-
  // before their names. Both original names have to exist anew as well, even though these records
  // give no rows.
  const fs::path numbered =
      fs::path(window->mainForm()->DataFileName).parent_path() / std::to_string(CurrentLogger().SequenceNumber());
  EXPECT_TRUE(fs::exists(numbered / ("1-" + File(".STT").filename().string())));
  EXPECT_TRUE(fs::exists(numbered / ("1-" + File(".STB").filename().string())));
  EXPECT_TRUE(fs::exists(File(".STT")));
  EXPECT_TRUE(fs::exists(File(".STB")));
}

// A statistics record of the first form (header ID 3) at 2015-01-01 01:00:00 whose first
// value, Dmin, is the depth count 20 (10 m); the other values are 0.
Bytes StatRecord() {
  Bytes b(29, 0);
  // This is 31539600 × 8 + 3 = 252316803: the header ID in the low three bits and the seconds
  // above them. Written low byte first, it gives the same bits as put(3, 3) and put(31539600, 29)
  // in BulkRecord would; the first byte is 131.
  const std::uint32_t stamp = (365u * 86400 + 3600) << 3 | 3;
  for (int i = 0; i < 4; ++i) b[std::size_t(i)] = std::uint8_t(stamp >> (8 * i));
  b[4] = 20;  // bits 32..42
  return b;
}

int DataRows(const std::vector<std::string>& lines) {
  int rows = 0;
  // A data row starts with its number, counted from 1, so a first character of 1 to 9 tells it
  // from headings, ## lines and blank lines.
  for (const std::string& line : lines) rows += !line.empty() && line[0] >= '1' && line[0] <= '9';
  return rows;
}

TEST_F(MainWindowSatTagTest, TheStatisticsSectionKeepsTheBytesReadBesideItsDataSets) {
  ConnectTag(RamWithHeader(18, 29));
  const Bytes record = StatRecord();
  SetBuffer(54, record);
  window->action(MenuId::RecorderSectionStatistics)->trigger();
  EXPECT_TRUE(asked.empty()) << asked.front();

  const std::vector<std::string> dump = test::FileLines(File(".STT.DAD"));
  ASSERT_EQ(dump.size(), 29u) << "the bytes read stay, one a line";
  EXPECT_EQ(dump[0], std::to_string(record[0]));
  EXPECT_EQ(dump[4], "20");
  const std::vector<std::string> stt = test::FileLines(File(".STT"));
  ASSERT_EQ(DataRows(stt), 1) << "one row for the one record of the first form";
  // The tab after the 1 keeps row 10 and later ones from matching.
  const auto row = std::find_if(stt.begin(), stt.end(), [](const std::string& l) { return l.rfind("1\t", 0) == 0; });
  ASSERT_NE(row, stt.end());
  // Dmin 10 m; then the zero counts: temperatures -3 °C, depths -10 m, in record order.
  const std::string values = "10\t-3\t-3\t-10\t-10\t-3\t-3\t-3\t-3\t-3\t-10\t-3\t-3\t-10\t-3\t-3\t-10\t-3\t-3";
  // The tab before the values keeps a Dmin of 110 from passing as 10; the columns in front of them
  // are left unchecked.
  EXPECT_TRUE(row->ends_with("\t" + values)) << *row;
  EXPECT_EQ(DataRows(test::FileLines(File(".STB"))), 0) << "no record of the second form";
}

// One convert block of two samples: depth, temperature and light counts 110, 230, 120
// (100 m, 20 °C, light 1) and 20, 30, 100 (10 m, 0 °C, light 0).
Bytes ConvertBlock() {
  // Two samples of 11 + 9 + 8 bits make 56 bits, 7 bytes with no padding.
  Bytes b(7, 0);
  std::size_t bit = 0;
  auto put = [&](std::uint32_t v, int width) {
    for (int i = 0; i < width; ++i, ++bit)
      if ((v >> i) & 1) b[bit / 8] |= std::uint8_t(1u << (bit % 8));
  };
  // Temperature counts are tenths of a degree from -3 °C, so 230 gives (230 - 30) / 10 = 20 °C;
  // depth counts are metres plus 10. Depth comes first in the block, while the rows of the counts
  // file list temperature first.
  for (const auto& [d, t, l] : {std::array{110u, 230u, 120u}, std::array{20u, 30u, 100u}}) {
    put(d, 11);
    put(t, 9);
    put(l, 8);
  }
  return b;
}

TEST_F(MainWindowSatTagTest, AConvertSectionMovesTheEarlierCountsAsideWithTheEarlierValues) {
  ConnectTag(RamWithHeader(6, 7));
  SetBuffer(52, ConvertBlock());
  std::ofstream(File(".COT")) << "earlier values\n";
  std::ofstream(File(".COT.DAB")) << "earlier counts\n";
  window->action(MenuId::RecorderSectionConvert)->trigger();
  EXPECT_TRUE(asked.empty()) << asked.front();

  const fs::path numbered =
      fs::path(window->mainForm()->DataFileName).parent_path() / std::to_string(CurrentLogger().SequenceNumber());
  EXPECT_EQ(test::FileLines(numbered / ("1-" + File(".COT").filename().string())),
            std::vector<std::string>{"earlier values"});
  EXPECT_EQ(test::FileLines(numbered / ("1-" + File(".COT.DAB").filename().string())),
            std::vector<std::string>{"earlier counts"});
  const std::vector<std::string> counts = test::FileLines(File(".COT.DAB"));
  ASSERT_EQ(DataRows(counts), 2) << "this read's two samples";
  const auto first =
      std::find_if(counts.begin(), counts.end(), [](const std::string& l) { return l.rfind("1\t", 0) == 0; });
  ASSERT_NE(first, counts.end());
  ASSERT_NE(first + 1, counts.end());
  EXPECT_TRUE(first->ends_with("\t230\t110\t120")) << *first;
  EXPECT_TRUE((first + 1)->ends_with("\t30\t20\t100")) << *(first + 1);
}

TEST_F(MainWindowSatTagTest, AFailedReadSaysSoAndWritesNoDataSet) {
  ConnectTag(RamWithHeader(22, 29));
  // Set after ConnectTag, since the connection needs the recorder's answers.
  recorder->faults.silent = true;
  window->action(MenuId::RecorderSectionLight)->trigger();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], "The LIT section could not be read from the recorder.");
  EXPECT_FALSE(fs::exists(File(".LIT")));
}

using test::StartUser;

// The measurement definition is a global, so it is reset both before and after each test;
// otherwise the start and release times set by Start would reach the next one.
class MainWindowSatTagStartTest : public MainWindowSatTagTest {
 protected:
  void SetUp() override {
    MainWindowSatTagTest::SetUp();
    gMeasurementDefinition = TMeasurementDefinition{};
    window->startOptions.now = window->connectOptions.now;
    window->startOptions.clockCommandDelay = 0;
  }
  void TearDown() override {
    MainWindowSatTagTest::TearDown();
    gMeasurementDefinition = TMeasurementDefinition{};
  }
  void Start() {
    // Dates count in days: 10.0 / 1440 is ten minutes, and the release time is 30 days ahead.
    gMeasurementDefinition.SetStartDateTime(window->startOptions.now() + 10.0 / 1440);
    gMeasurementDefinition.NmsSatTagSettings.ReleaseTime = window->startOptions.now() + 30;
    // Has to exist before the start opens its windows. The result of DoStartNewSequence is not
    // checked here, because Start serves the failing starts too; the tests judge by the start's
    // log lines.
    StartUser user;
    window->DoStartNewSequence(true);
  }
  void WriteFirmware() {
    const fs::path dir = window->mainForm()->Dir;
    auto memory = [](int lines) {
      std::string text;
      // One line carries 32 hex digits, 16 bytes with the values 0 to 15, so 20 lines are 320
      // bytes.
      for (int i = 0; i < lines; ++i) text += "@P 0000 000102030405060708090A0B0C0D0E0F\n";
      return text;
    };
    fs::create_directories(dir / "Artic");
    std::ofstream(ArticFiles::Pmem(dir)) << memory(20);  // 320 bytes
    std::ofstream(ArticFiles::Xmem(dir)) << memory(4);   // 64
    std::ofstream(ArticFiles::Ymem(dir)) << memory(2);   // 32
    std::ofstream(ArticFiles::Notes(dir)) << "ARTIC_0v105_\nCRC checksum values:\n-\n-\nP 0x0A0B0C\nX 1\nY 2\nend\n";
  }
};

TEST_F(MainWindowSatTagStartTest, AStartWithoutTheRadioProgramFilesLeavesTheFlashAlone) {
  ConnectTag(RamWithHeader(0, 0));
  // Drops the bytes of the connection, so ReceivedBytes below holds the start's traffic alone.
  recorder->ClearLog();
  Start();
  const QStringList lines = window->startLines();
  EXPECT_TRUE(lines.contains("Write artic program to recorder..\t\tFault")) << lines.join('\n').toStdString();
  EXPECT_TRUE(lines.contains(QString::fromStdString(
      "The radio program file " + ArticFiles::Pmem(window->mainForm()->Dir).string() + " is missing")));
  EXPECT_TRUE(tag->ErasedBlocks().empty());
  const auto sent = recorder->ReceivedBytes();
  // Counts the value 49 wherever it was sent, as a command or as data, so a start that sends it as
  // plain data fails this check too.
  EXPECT_EQ(std::count(sent.begin(), sent.end(), std::uint8_t(49)), 0) << "no program upload";
}

// The start that stops at the missing radio program leaves this attempt's failure report (its
// frame: no recorder exchange failed) and start-log line, and the window shows that report,
// not an error that the report does not exist.
TEST_F(MainWindowSatTagStartTest, AStartWithoutTheRadioProgramLeavesItsOwnFailureReport) {
  ConnectTag(RamWithHeader(0, 0));
  Start();
  ASSERT_TRUE(window->startLines().contains("Write artic program to recorder..\t\tFault"));
  const std::string mdt = ProgramSession().gMddFileBase + ".MDT";
  const auto report = test::FileLines(mdt);
  ASSERT_EQ(report.size(), 13u) << ::testing::PrintToString(report);
  EXPECT_EQ(report[6], "\t   There was an ERROR in the SNMS procedure");
  EXPECT_EQ(report[9], "\t" + std::string(46, '-'));
  EXPECT_EQ(report[12], "\t            Please try again.");
  EXPECT_EQ(test::FileLines(ProgramSession().gRecorderFileBase + ".RDT"), report);
  for (const std::string& text : asked) EXPECT_EQ(text.find("does not exist"), std::string::npos) << text;
  const TTabularForm* pages = gTextFormList().Find(CurrentLogger().RecorderName);
  ASSERT_NE(pages, nullptr);
  EXPECT_EQ(pages->FilePaths().back(), mdt);
}

TEST_F(MainWindowSatTagStartTest, AStartStoresTheRadioProgramInTheTag) {
  ConnectTag(RamWithHeader(0, 0));
  SetBuffer(50, {});
  WriteFirmware();
  Start();
  const QStringList lines = window->startLines();
  EXPECT_TRUE(lines.contains("Write artic program to recorder..\t\tOK")) << lines.join('\n').toStdString();
  EXPECT_EQ(tag->ErasedBlocks(), (std::vector<int>{0, 1}));
  // Three lengths, low byte first: 0x0140 = 320 bytes, 0x0040 = 64 and 0x0020 = 32, the sizes
  // WriteFirmware gave its files.
  EXPECT_EQ(tag->Header(), (Bytes{0x40, 0x01, 0x40, 0x00, 0x20, 0x00}));
  const auto flash = tag->Flash();
  ASSERT_EQ(flash.size(), 512u);
  // Byte 17 is the second byte of the second line, hence 1. The three files take 320 + 64 + 32 =
  // 416 bytes, so byte 511 lies in the filling up to 512.
  EXPECT_EQ(flash[17], 0x01);
  EXPECT_EQ(flash[511], 0x00);
}

// The tag counts its bytes in its memory; its RID's pointer registers may still hold its
// start's empty memory. The battery its next start writes is reckoned from the bytes its
// memory holds either way.
TEST_F(MainWindowSatTagStartTest, TheStartWritesTheBatteryTheTagsMemorySays) {
  constexpr std::uint32_t kTagBytes = 90000;
  std::vector<std::uint16_t> started;
  for (const bool ridHoldsTheCount : {true, false}) {
    SCOPED_TRACE(ridHoldsTheCount ? "the RID holds the memory's count" : "the RID holds the start's empty memory");
    TearDown();
    SetUp();
    ConnectTag(RamWithHeader(2, kTagBytes), [&](RegisterImage& rid) {  // the count in RAM registers 41..44
      rid.setWordAt(16, 60000);                                         // the battery at the last start
      rid[45] = 2;                                                      // its data retrieved
      for (int i = 0; ridHoldsTheCount && i < 3; ++i) rid[std::size_t(48 + i)] = std::uint8_t(kTagBytes >> (8 * i));
    });
    // An ASSERT that fails inside ConnectTag leaves only that helper, so the test has to stop here
    // by itself.
    if (HasFailure()) return;
    ASSERT_EQ(ProgramSession().gLastUplNrByte, int32_t(kTagBytes));
    SetBuffer(50, {});
    WriteFirmware();
    Start();
    const QStringList lines = window->startLines();
    ASSERT_TRUE(lines.contains("New settings to recorder..\tOK")) << lines.join(QChar(10)).toStdString() << Said();
    const auto onTag = recorder->Registers();
    // Register 16 is the low byte and 17 the high one, while the vector counts from 0. The 60000
    // of the last start would read 0x60 in 16 and 0xEA in 17.
    started.push_back(std::uint16_t(onTag[17 - 1] * 256 + onTag[16 - 1]));
  }
  EXPECT_LT(started[0], 60000) << "the measurements took their share";
  // A start that reckoned from the RID's pointer would find another count in the second case, and
  // so another battery.
  EXPECT_EQ(started[1], started[0]);
}

}  // namespace
}  // namespace velmora
