#include <gmock/gmock.h>

#include "conversion/conversion_entry.h"
#include "conversion/golden_job.h"
#include "core/event_log.h"
#include "core/format_settings.h"
#include "core/sequence_timing.h"
#include "core/settings_report.h"
#include "data/data_environment.h"
#include "link/retrieval_fixture.h"
#include "platform/text_codec.h"
#include "sim/wait_until.h"

#include <sstream>
#include <thread>

namespace velmora::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

// The golden model-2 memory of the conversion tests: 7 measurements of 3 bytes.
std::vector<uint8_t> Model2Memory() {
  // The golden file is text with one decimal number for each byte. Reading ends at the end of the
  // file or at the first thing that is not a number, and 7 measurements of 3 bytes make 21
  // entries.
  const auto text = ReadText(fs::path(VELMORA_TEST_DATA) / "conversion/model2/M123.DAD");
  std::vector<uint8_t> bytes;
  std::istringstream in(text);
  for (int v; in >> v;) bytes.push_back(uint8_t(v));
  return bytes;
}

// Byte i is (7i + 3) mod 256, so the memory starts 3, 10, 17 and wraps from 255 at i = 36 to 6 at
// i = 37. As 7 is odd, 256 bytes in a row are all different, and a lost or doubled byte shows in a
// comparison.
std::vector<uint8_t> Pattern(std::size_t n) {
  std::vector<uint8_t> m(n);
  for (std::size_t i = 0; i < n; ++i) m[i] = uint8_t((i * 7 + 3) & 0xFF);
  return m;
}

// Converts what the worker retrieved the way the main window does: the
// current recorder and its MID image, the settings of the golden conversion.
class Conversion {
 public:
  Conversion() {
    SetGoldenEnvironment(env);
    env.versionText = "1.0";
  }
  // Takes the recorder from the session as the retrieval left it, so it has to run while that
  // recorder is still the current one. The result is kept in the object for a test to look at, and
  // only its ok goes back to the worker.
  bool operator()(const fs::path& dataFile) {
    const auto& l = CurrentLogger();
    ConversionJob job;
    job.path = dataFile.string();
    job.recorder.typeNr = l.TypeNr();
    job.recorder.recVersion = l.RecVersion();
    job.recorder.serialNumber = uint16_t(l.SerialNumber());
    job.recorder.sequenceNr = ProgramSession().gSequenceNr;
    job.recorder.recorderName = l.RecorderName;
    job.recorder.sequenceNrText = ProgramSession().gSequenceNrText;
    // Only the registers this recorder type uses are handed on, not the whole image.
    const auto regs = ProgramSession().gMidImage.registers().first(l.GetMaxIndSize());
    job.recorder.mid.assign(regs.begin(), regs.end());
    SetGoldenSettings(job, env, 2);
    result = ConvertDad(job);
    return result.ok;
  }
  DataEnvironment env;
  ConversionResult result;
};

// The report as written, with its own path and the program title put back as
// the placeholders of the golden files, and the settings section of the MID
// image (the measurement-settings report has golden files of its own).
std::string ExpectedReport(const std::string& golden, const fs::path& file) {
  std::string expected = ReadText(fs::path(VELMORA_TEST_DATA) / "retrieve" / golden);
  TDateTime start = 0;
  // The start time comes back through the third argument, so this call has to precede the settings
  // report, which needs both times. The image is the session's own: build the expected text before
  // another recorder is connected.
  const TDateTime init = DecodeInitiationAndStartTime(ProgramSession().gMidImage, false, start);
  std::string settings;
  WriteMeasurementSettingsReport(settings, ProgramSession().gMidImage, "MIT", false, false, start, init, 0,
                                 FormatSettings::Invariant(), true);
  // Replaces the first occurrence only and leaves the text alone when the placeholder is absent,
  // so a golden file need not contain each of them.
  auto replace = [](std::string& text, const std::string& from, const std::string& to) {
    if (auto at = text.find(from); at != std::string::npos) text.replace(at, from.size(), to);
  };
  // The golden text is compared byte for byte, so the settings are brought to the code page of the
  // report first. The placeholder is removed with its line end because the settings bring their
  // own.
  replace(expected, "{SETTINGS}\r\n", platform::Utf8ToCp1252(settings));
  replace(expected, "{FILE}", file.string());
  replace(expected, "{TITLE}", applicationTitle());
  return expected;
}

// The progress lines of a retrieval that succeeds throughout, status update included. Tabs and
// trailing blanks are part of the text and are compared too.
std::vector<std::string> RetrievedLines() {
  return {"Retrieving recorder ID..\tOK", "Testing ID..\t\tOK",
          "Retrieving data..\t\tOK",      "Making the 1. MIT file..\tOK",
          "Converting the data..\tOK",    "Making the MIT file..\tOK",
          "Making the CIT file..\tOK",    "Updating settings to recorder  \tOK"};
}

TEST_F(RetrievalTest, Model2IsRetrievedConvertedAndMarkedRetrieved) {
  const auto memory = Model2Memory();
  // The estimate is supplied by hand, which fixes the figures that the golden report is compared
  // with. The total of 21 bytes is the 7 measurements of 3 bytes in the memory.
  shell.estimate.MeasDays = 12, shell.estimate.MeasHours = 5;
  shell.estimate.Total_Byte = 21, shell.estimate.Total_MUP = 1;
  shell.estimate.P1St = "Interval 1", shell.estimate.P1_Meas = 7, shell.estimate.P1_MUP = 1;
  shell.estimate.BSP = 987, shell.estimate.BCP = 960, shell.estimate.BNP = 951;
  ConnectWithMemory({.type = QBXVessaNr, .firmware = 20, .serial = 123, .pssm = 0}, memory, int64_t(memory.size()),
                    [](RegisterImage& rid) {
                      // The calibration of the golden conversion: T = -5 + 0.01 count, P = 0.001 count.
                      PutConstants(rid, 140, {-5.0L, 0.01L, 0, 0, 0, 0});
                      PutConstants(rid, 200, {0, 0.001L, 0, 0, 0, 0});
                    });
  Conversion conversion;
  // Passed by reference, so the worker calls this very object and its result stays within reach; a
  // plain assignment would store a copy.
  retrievalShell.convert = std::ref(conversion);

  EXPECT_EQ(Retrieve(), 21);
  EXPECT_THAT(window.lines(), ElementsAreArray(RetrievedLines()));
  EXPECT_THAT(window.results(), ElementsAre(kRetrievalResultOk));
  EXPECT_EQ(window.resets, 1);
  EXPECT_THAT(window.statistics(), ElementsAre(true));
  EXPECT_EQ(window.field(RetrievalProgress::Field::TByte), "21");
  EXPECT_EQ(window.field(RetrievalProgress::Field::RByte), "21");
  EXPECT_THAT(window.waitWindow(), ElementsAre("show Converting data(DAD->DAT)", "close"));
  EXPECT_THAT(NewBoxes(), ::testing::IsEmpty());

  // The raw file is checked against the memory itself, so a fault in the transfer shows apart from
  // one in the conversion or the reports.
  EXPECT_EQ(ReadRawDataFile(SequenceFile(".DAD")), memory);
  EXPECT_EQ(ReadText(SequenceFile(".MIT")), ExpectedReport("vessa.MIT", SequenceFile(".MIT")));
  // The data file of the independent golden conversion; only the chart name
  // follows the file's own name.
  std::string dat = ReadText(fs::path(VELMORA_TEST_DATA) / "conversion/model2/M123.DAT");
  // The 7 characters replaced are "M123DAT". Were the name absent from the golden file, find would
  // give npos and replace would throw.
  dat.replace(dat.find("M123DAT"), 7, "5M0123DAT");
  EXPECT_EQ(ReadText(SequenceFile(".DAT")), dat);
  EXPECT_THAT(retrievalShell.citFiles, ElementsAre(SequenceFile(".DAT")));
  EXPECT_EQ(retrievalShell.statRecWrites, 1);
  EXPECT_EQ(retrievalShell.reconTimes, 1);

  // The older firmware gets the settings header with status 2 and its checksum.
  const auto writes = recorder->DataWrites(1);
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].command, 15);
  ASSERT_EQ(writes[0].data.size(), 117u);
  // The written block starts at register 16, so register 45 lies at index 29. Its 117 bytes reach
  // from register 16 to register 132.
  EXPECT_EQ(writes[0].data[45 - 16], 2);
  EXPECT_TRUE(ProgramSession().gDataRetrieved);
  EXPECT_TRUE(ProgramSession().gNoDataPending);
  EXPECT_TRUE(ProgramSession().gConvNewData);
  // The count is in measurements, not bytes: 21 bytes at 3 each.
  EXPECT_EQ(ProgramSession().gNrMeasRetrieved, 7);
  EXPECT_THAT(EventLogText(), HasSubstr("]Recorder data retrieved: 21 of 21 bytes\r\n"));
}

TEST_F(RetrievalTest, Model27ResendsACorruptPacketAndGetsStatusByteTwo) {
  const auto memory = Pattern(600);
  shell.estimate.MeasDays = 12, shell.estimate.MeasHours = 5;
  shell.estimate.Total_Byte = 600, shell.estimate.Total_MUP = 1;
  shell.estimate.P1St = "Interval 1", shell.estimate.P1_Meas = 100, shell.estimate.P1_MUP = 1;
  shell.estimate.BSP = 987, shell.estimate.BCP = 960, shell.estimate.BNP = 951;
  ConnectWithMemory({.type = TarvikTDNr, .firmware = 13, .serial = 321, .pssm = 0}, memory, 600);
  // Packets count from 1 and carry 256 bytes, so 600 bytes travel as 256, 256 and 88. Only the
  // first attempt at the second packet is damaged; the resend arrives intact, which is why exactly
  // one resend is expected below.
  server->SetFaults(
      [](int64_t p, int attempt) { return p == 2 && attempt == 0 ? sim::SimFault::CorruptByte : sim::SimFault::None; });
  Conversion conversion;
  retrievalShell.convert = std::ref(conversion);

  EXPECT_EQ(Retrieve(), 600);
  EXPECT_EQ(ReadRawDataFile(SequenceFile(".DAD")), memory);
  EXPECT_EQ(ReadText(SequenceFile(".MIT")), ExpectedReport("tarvik_td.MIT", SequenceFile(".MIT")));
  EXPECT_EQ(window.field(RetrievalProgress::Field::Resent), "1");
  const auto writes = recorder->DataWrites(1);
  ASSERT_EQ(writes.size(), 1u);
  // This firmware takes the status as a command with a single byte, where the Vessa above gets a
  // whole block of settings.
  EXPECT_EQ(writes[0].command, 14);
  EXPECT_THAT(writes[0].data, ElementsAre(2));
  EXPECT_TRUE(ProgramSession().gDataRetrieved);
  EXPECT_THAT(EventLogText(), HasSubstr("]Recorder data retrieved: 600 of 600 bytes\r\n"));

  // The conversion makes the data file without a box.
  EXPECT_TRUE(NewBoxes().empty());
  EXPECT_TRUE(fs::exists(SequenceFile(".DAT")));
  EXPECT_THAT(window.lines(), ElementsAreArray(RetrievedLines()));
}

// Status 2 needs all bytes but two at most; the user's own byte count can ask for fewer.
TEST_F(RetrievalTest, StatusTwoOnlyWhenAllButTwoBytesArrived) {
  const auto memory = Pattern(600);
  // The limit lies at 600 - 2 = 598 bytes: 598 and 600 give status 2, and 597, one byte less,
  // gives 3.
  for (auto [requested, status] : {std::pair{598, 2}, {600, 2}, {597, 3}}) {
    SCOPED_TRACE(requested);
    ConnectWithMemory({.type = TarvikTDNr, .firmware = 13, .serial = 321, .pssm = 0}, memory, 600);
    ProgramSession().gRetrieveByUserDefinition = true;
    ProgramSession().gUserNrData = requested;
    EXPECT_EQ(Retrieve(true), requested);
    // A smaller request has to yield the beginning of the memory, cut at exactly the requested
    // byte.
    EXPECT_EQ(ReadRawDataFile(SequenceFile(".DAD")), std::vector<uint8_t>(memory.begin(), memory.begin() + requested));
    const auto writes = recorder->DataWrites(1);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_THAT(writes[0].data, ElementsAre(status));
    EXPECT_THAT(ReadText(SequenceFile(".MIT")), HasSubstr("\tRetrieved according to    : User definition\r\n"));
    // Each round connects anew, so the session of this one has to end first.
    link.EndSession(TarvikTDNr);
  }
}

TEST_F(RetrievalTest, EarlierRetrievalIsKeptAsNumberedBackup) {
  const auto memory = Pattern(600);
  ConnectWithMemory({.type = TarvikTDNr, .firmware = 13, .serial = 321, .pssm = 0}, memory, 600);
  // Short texts that no retrieval would produce, so a backup can be told from a newly written file
  // by its content.
  WriteText(SequenceFile(".DAD"), "1\r\n2\r\n");
  WriteText(SequenceFile(".MIT"), "earlier report");
  EXPECT_EQ(Retrieve(), 600);
  EXPECT_EQ(ReadText(Folder() / "1#5D0321.DAD"), "1\r\n2\r\n");
  EXPECT_EQ(ReadText(Folder() / "1#5D0321.MIT"), "earlier report");
  EXPECT_EQ(ReadRawDataFile(SequenceFile(".DAD")), memory);

  // The next retrieval takes the next number and keeps both earlier ones.
  link.EndSession(TarvikTDNr);
  // The second memory is shorter than the first, so the file of 600 bytes left by the first
  // retrieval can be recognised under the number 2.
  ConnectWithMemory({.type = TarvikTDNr, .firmware = 13, .serial = 321, .pssm = 0}, Pattern(300), 300);
  EXPECT_EQ(Retrieve(), 300);
  EXPECT_EQ(ReadText(Folder() / "1#5D0321.DAD"), "1\r\n2\r\n");
  EXPECT_EQ(ReadRawDataFile(Folder() / "2#5D0321.DAD"), memory);
  EXPECT_TRUE(fs::exists(Folder() / "2#5D0321.MIT"));
}

// A start page past the first continues the earlier file with command '1' and keeps no backup.
TEST_F(RetrievalTest, LaterStartPageContinuesTheEarlierFile) {
  const auto memory = Pattern(600);
  ConnectWithMemory({.type = TarvikTDNr, .firmware = 13, .serial = 321, .pssm = 0}, memory, 600);
  {
    // Stands for an earlier retrieval that got the first page of 256 bytes. The inner block closes
    // the file before the worker opens it to continue.
    TRawDataFile head(SequenceFile(".DAD"), TRawDataFile::Mode::Rewrite);
    head.Write(std::span(memory).first(256));
    ASSERT_TRUE(head.Close());
  }
  ProgramSession().gProductionMode = true;  // the page is a choice of the production line
  ProgramSession().gRetrievePageNr = 2;
  // Only some success is asked of the return value; the comparison of the file shows that the old
  // page and the new bytes join without a gap or an overlap.
  EXPECT_GT(Retrieve(), 0);
  EXPECT_EQ(ReadRawDataFile(SequenceFile(".DAD")), memory);
  EXPECT_FALSE(fs::exists(Folder() / "1#5D0321.DAD"));
  const auto received = recorder->ReceivedBytes();
  const std::vector<uint8_t> resume = {'1', 'U', 0x00, 0x01, 0x00, 0x00};
  // The recorder's input also holds the other traffic of the session, so the six bytes of the
  // command may stand anywhere in it.
  EXPECT_NE(std::search(received.begin(), received.end(), resume.begin(), resume.end()), received.end());
}

// A stop leaves the recorder and the program saying "not retrieved"; what
// arrived is still converted.
TEST_F(RetrievalTest, StopInMidTransferLeavesTheDataNotRetrieved) {
  const auto memory = Pattern(1200);
  ConnectWithMemory({.type = TarvikTDNr, .firmware = 13, .serial = 321, .pssm = 0}, memory, 1200);
  // Both flags have to be false beforehand, or finding them false after the stop would say nothing
  // about the worker.
  ASSERT_FALSE(ProgramSession().gDataRetrieved);
  ASSERT_FALSE(ProgramSession().gNoDataPending);
  // Stops from inside the progress callback, once the first packet of 256 bytes has been counted.
  window.onProgress = [&](int value) {
    if (value >= 256) link.gDelay.Cancel();
  };
  const int result = Retrieve();
  // How far the transfer gets after the stop depends on timing, so the result is held between one
  // packet and the whole memory.
  EXPECT_GE(result, 256);
  EXPECT_LT(result, 1200);
  const auto lines = window.lines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[2], "Retrieving data..\t\tStopped by user");
  EXPECT_EQ(lines.back(), "Making the CIT file..\tOK");
  EXPECT_FALSE(ProgramSession().gDataRetrieved);
  EXPECT_FALSE(ProgramSession().gNoDataPending);
  EXPECT_FALSE(ProgramSession().gConvNewData);
  EXPECT_THAT(recorder->DataWrites(), ::testing::IsEmpty());
  EXPECT_THAT(ReadText(SequenceFile(".MIT")), HasSubstr("\t\tRetrieval of data stopped by user\r\n"));
  // The expected length is taken from the file itself, so this proves that its content is an
  // unbroken beginning of the memory. The amount is covered by the limits on the result.
  EXPECT_EQ(ReadRawDataFile(SequenceFile(".DAD")),
            std::vector<uint8_t>(memory.begin(),
                                 memory.begin() + std::ptrdiff_t(ReadRawDataFile(SequenceFile(".DAD")).size())));
  const auto boxes = NewBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Data retrieval canceled");
  EXPECT_EQ(boxes[0].text, "Retrieved data converted to DAT-file");
  EXPECT_THAT(EventLogText(), HasSubstr("]Recorder data retrieved: " + std::to_string(result) + " of 1200 bytes\r\n"));
  // The stop request must not outlive the retrieval, or the next one would begin canceled.
  EXPECT_FALSE(link.gDelay.Canceled());
}

// A transfer that breaks off with an error is a faulty one, never a success.
TEST_F(RetrievalTest, TransferThatRaisesIsFaultyAndTold) {
  const auto memory = Pattern(1200);
  ConnectWithMemory({.type = TarvikTDNr, .firmware = 13, .serial = 321, .pssm = 0}, memory, 1200);
  // The exception leaves the callback in the middle of the transfer, after at least 256 bytes. The
  // worker has to catch it, show its text and still write the report.
  window.onProgress = [](int value) {
    if (value >= 256) throw std::runtime_error("The window went away");
  };
  Retrieve();
  const auto lines = window.lines();
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[2], "Retrieving data..\t\tFault");
  EXPECT_EQ(lines[3], "Making the MIT file..\tOK");
  EXPECT_FALSE(ProgramSession().gDataRetrieved);
  EXPECT_FALSE(ProgramSession().gNoDataPending);
  EXPECT_THAT(recorder->DataWrites(), ::testing::IsEmpty());
  const auto boxes = NewBoxes();
  // The box with the exception's text has to come first and the communication fault last; others
  // may lie between them.
  ASSERT_GE(boxes.size(), 2u);
  EXPECT_EQ(boxes.front().caption, "Data retrieval error");
  EXPECT_EQ(boxes.front().text, "The window went away");
  // A link still marked busy would be a leftover of the transfer that was broken off.
  EXPECT_FALSE(link.gComBusy);
  EXPECT_EQ(boxes.back().caption, "Communication Fault!");
  EXPECT_THAT(boxes.back().text, HasSubstr("Number of Data Retrieved: "));
}

// Too many resends end the transfer: the data converts, but the recorder keeps
// its status and the link stays up for another try.
TEST_F(RetrievalTest, TooManyCrcErrorsConvertWhatArrivedAndKeepTheStatus) {
  ConnectWithMemory({.type = TarvikTDNr, .firmware = 13, .serial = 321, .pssm = 0}, Pattern(600), 600);
  // The attempt number is ignored, so the second packet arrives damaged however often it is
  // resent. The first packet's 256 bytes are all that can be kept.
  server->SetFaults([](int64_t p, int) { return p == 2 ? sim::SimFault::CorruptByte : sim::SimFault::None; });
  retrievalOptions.limits.gMaxPacketResends = 3;
  EXPECT_EQ(Retrieve(), 256);
  // The report is made once right after the fault and again around the conversion, so its line
  // appears twice. No line for updating the settings follows.
  EXPECT_THAT(window.lines(),
              ElementsAre("Retrieving recorder ID..\tOK", "Testing ID..\t\tOK", "Retrieving data..\t\tFault",
                          "Making the MIT file..\tOK", "Making the 1. MIT file..\tOK", "Converting the data..\tOK",
                          "Making the MIT file..\tOK", "Making the CIT file..\tOK"));
  // The row keeps its wording "> 30" although the limit is lowered to 3 for this test.
  EXPECT_THAT(ReadText(SequenceFile(".MIT")), HasSubstr("\t\tError message    : Receive CRC-errors > 30\r\n"));
  const auto boxes = NewBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].caption, "Partial Data Retrieved");
  EXPECT_EQ(boxes[0].text, "Data converted to DAT-file");
  EXPECT_EQ(boxes[1].caption, "Communication Fault!");
  EXPECT_THAT(boxes[1].text, HasSubstr("Number of Data Retrieved: 256"));
  EXPECT_THAT(recorder->DataWrites(), ::testing::IsEmpty());
  EXPECT_FALSE(ProgramSession().gDataRetrieved);
  EXPECT_FALSE(ProgramSession().gNoDataPending);
  // Unlike a lost connection, a transfer given up for its resends leaves the recorder connected.
  EXPECT_TRUE(link.gConnected);
}

// The oldest Tarvik Zell firmware has its port closed while the data converts
// and is connected again before its status is written.
TEST_F(RetrievalTest, OldTarvikZellIsReconnectedAfterTheConversion) {
  const auto memory = Pattern(300);
  ConnectWithMemory({.type = TarvikZellNr, .firmware = 10, .serial = 1234, .pssm = 0}, memory, 300);
  // Starts as true, so the test also fails when the conversion is not called at all.
  bool portOpenWhileConverting = true;
  retrievalShell.convert = [&](const fs::path&) {
    portOpenWhileConverting = link.Form2.ComPort.isOpen();
    return true;
  };
  EXPECT_EQ(Retrieve(), 300);
  EXPECT_FALSE(portOpenWhileConverting);
  EXPECT_EQ(ReadRawDataFile(SequenceFile(".DAD")), memory);
  const auto lines = window.lines();
  ASSERT_GE(lines.size(), 2u);
  std::string shown;
  // Gathers the boxes as a message for the check below: when reconnecting fails, their text tells
  // why.
  for (const auto& b : NewBoxes()) shown += b.caption + ": " + b.text + "\n";
  EXPECT_EQ(lines[lines.size() - 2], "Reconnecting to the recorder..\tOK") << shown;
  EXPECT_EQ(lines.back(), "Updating settings to recorder  \tOK");
  const auto writes = recorder->DataWrites(1);
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].data[45 - 16], 2);
}

// The oldest serial numbers stream their memory: no packet statistics, and
// neither status nor settings are written back.
TEST_F(RetrievalTest, OldSerialTarvikZellDumpsItsMemory) {
  const auto memory = Pattern(300);
  // Makes the simulated recorder stream its memory as it is, without packets. It is set before
  // connecting, and the old serial number must then be recognised, which the assertion after the
  // connection makes sure of.
  rawDump = true;
  ConnectWithMemory({.type = TarvikZellNr, .firmware = 7, .serial = 549, .pssm = 0}, memory, 300);
  ASSERT_TRUE(ProgramSession().gType0OldSerial);
  EXPECT_EQ(Retrieve(), 300);
  EXPECT_EQ(ReadRawDataFile(SequenceFile(".DAD")), memory);
  EXPECT_THAT(window.statistics(), ElementsAre(false));
  // Times, packets, resends and errors belong to the packet protocol, so a plain stream has to
  // leave these fields empty.
  for (auto f : {RetrievalProgress::Field::RTime, RetrievalProgress::Field::TTime, RetrievalProgress::Field::RPacks,
                 RetrievalProgress::Field::Resent, RetrievalProgress::Field::TPacks, RetrievalProgress::Field::Errors})
    EXPECT_EQ(window.field(f), "");
  const auto lines = window.lines();
  ASSERT_GE(lines.size(), 1u);
  // Reconnecting is the last line because no update of the settings follows it.
  EXPECT_EQ(lines.back(), "Reconnecting to the recorder..\tOK");
  EXPECT_THAT(recorder->DataWrites(), ::testing::IsEmpty());
}

// The stream of the oldest serial numbers cannot be resumed: stopping it keeps what came.
TEST_F(RetrievalTest, StoppedDumpOfAnOldSerialTarvikZellKeepsWhatCame) {
  const auto memory = Pattern(1200);
  rawDump = true;
  ConnectWithMemory({.type = TarvikZellNr, .firmware = 7, .serial = 549, .pssm = 0}, memory, 1200);
  ASSERT_TRUE(ProgramSession().gType0OldSerial);
  window.onProgress = [&](int value) {
    // The stream comes in chunks of 257 bytes, so the stop falls after the first whole chunk at
    // the earliest. That is why at least 257 bytes must be kept.
    if (value >= 257) link.gDelay.Cancel();  // during the second chunk's wait at the latest
  };
  const int result = Retrieve();
  const auto kept = ReadRawDataFile(SequenceFile(".DAD"));
  ASSERT_GE(kept.size(), 257u);
  ASSERT_LT(kept.size(), 1200u);
  EXPECT_EQ(kept, std::vector<uint8_t>(memory.begin(), memory.begin() + std::ptrdiff_t(kept.size())));
  EXPECT_EQ(result, int(kept.size()));
  const auto lines = window.lines();
  // A dump that was stopped is reported as OK, not as stopped, and its bytes go on to the
  // conversion like those of a full one.
  EXPECT_THAT(lines, ::testing::Contains("Retrieving data..\t\tOK"));
  EXPECT_THAT(lines, ::testing::Not(::testing::Contains("Retrieving data..\t\tStopped by user")));
  EXPECT_EQ(retrievalShell.converted.size(), 1u) << "what came is converted";
}

// At 9600 baud a dump spends its time inside reads: the Cancel button stops the pending
// read, and the bytes that chunk had taken are kept with the ones before.
TEST_F(RetrievalTest, DumpStoppedInsideAReadKeepsWhatThatReadTook) {
  const auto memory = Pattern(1200);
  rawDump = true;
  ConnectWithMemory({.type = TarvikZellNr, .firmware = 7, .serial = 549, .pssm = 0}, memory, 1200);
  ASSERT_TRUE(ProgramSession().gType0OldSerial);
  // Adds up as 2 * 257 + 86 = 600, so the hold falls inside the third chunk and not between two of
  // them.
  constexpr int kBeforeHold = 600;  // two whole chunks of 257 and 86 bytes of the third
  recorder->hold.AfterBytes(1 + kBeforeHold);  // the command's echo, then the data
  // Retrieve blocks this thread inside the read, so the stop has to come from another one.
  std::thread cancel([&] {
    ASSERT_TRUE(recorder->hold.WaitHolding());
    // The third read is waiting, with every byte sent so far taken.
    ASSERT_TRUE(sim::WaitUntil([&] {
      // The progress shows at least 514 bytes, the two finished chunks. A pending read with an
      // empty input buffer means that the other 86 are already in the hands of the third read.
      return window.GetProgress() >= 2 * 257 && link.Form2.ComPort.readPending() &&
             link.Form2.ComPort.inputCount() == 0;
    }));
    // The cancel comes before the release, so it is the stop that ends the waiting read.
    link.gDelay.Cancel();  // as the Cancel button does
    recorder->hold.Release(false);  // the rest never arrives
  });
  const int result = Retrieve();
  // The thread uses the window, the link and the recorder, so it has to finish before the results
  // are checked and the fixture goes away.
  cancel.join();
  EXPECT_EQ(ReadRawDataFile(SequenceFile(".DAD")),
            std::vector<uint8_t>(memory.begin(), memory.begin() + kBeforeHold));
  // All 600 bytes count, the 86 of the interrupted read included; keeping whole chunks only would
  // give 514.
  EXPECT_EQ(result, kBeforeHold);
  const auto lines = window.lines();
  EXPECT_THAT(lines, ::testing::Contains("Retrieving data..\t\tOK"));
  EXPECT_THAT(lines, ::testing::Not(::testing::Contains("Retrieving data..\t\tStopped by user")));
  EXPECT_EQ(retrievalShell.converted.size(), 1u) << "what came is converted";
}

// A recorder whose data was already retrieved keeps its mode: nothing is written back.
TEST_F(RetrievalTest, SleepingRetrievedRecorderIsNotRewritten) {
  const auto memory = Pattern(600);
  // The recorder connects in mode 2, the one that the report words as data already retrieved. The
  // data still comes over in full.
  ConnectWithMemory({.type = TarvikTDNr, .firmware = 13, .serial = 321, .pssm = 2}, memory, 600);
  EXPECT_EQ(Retrieve(), 600);
  EXPECT_EQ(ReadRawDataFile(SequenceFile(".DAD")), memory);
  EXPECT_EQ(window.lines().back(), "Making the CIT file..\tOK");
  EXPECT_THAT(recorder->DataWrites(), ::testing::IsEmpty());
  EXPECT_THAT(ReadText(SequenceFile(".MIT")), HasSubstr("\t                         : Data already retrieved\r\n"));
}

TEST_F(RetrievalTest, SilentRecorderFailsAndIsLogged) {
  ConnectWithMemory({.type = TarvikTDNr, .firmware = 13, .serial = 321, .pssm = 0}, Pattern(600), 600);
  // Silenced after the connection was made, so the failure falls on the worker's own first step,
  // reading the recorder ID.
  recorder->faults.silent = true;
  EXPECT_EQ(Retrieve(), 0);
  // A single line proves that the worker gave up at once: neither the ID test nor the transfer was
  // begun, and no data file was made.
  EXPECT_THAT(window.lines(), ElementsAre("Retrieving recorder ID..\tFault"));
  EXPECT_THAT(window.results(), ElementsAre(kRetrievalResultAbort));
  const auto boxes = NewBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Communication Fault!");
  EXPECT_THAT(boxes[0].text, HasSubstr("Fault retrieving recorder ID"));
  EXPECT_FALSE(fs::exists(SequenceFile(".DAD")));
  EXPECT_THAT(EventLogText(), HasSubstr("]Failed to retrieve recorder data\r\n"));
}

TEST_F(RetrievalTest, IdentityMismatchAsksWhetherToContinue) {
  for (int answer : {IDNO, IDYES}) {
    SCOPED_TRACE(answer);
    ConnectWithMemory({.type = TarvikTDNr, .firmware = 13, .serial = 321, .pssm = 0}, Pattern(300), 300);
    // Flips the lowest bit of one register in the settings image, which is enough to make it
    // differ from what the recorder sends.
    ProgramSession().gSettingsImage[4] ^= 1;  // the program expects another serial number
    // The answer is laid ready before the worker starts, since the question comes up in the middle
    // of the retrieval.
    boxes->Script({answer});
    // Clears what the round before left in the window, because the lines are compared as a whole
    // below.
    window.Reset();
    const int result = Retrieve();
    const auto lines = window.lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(NewBoxes().at(0).caption, "Recorder ID error");
    EXPECT_EQ(NewBoxes().at(0).text, "The ID does not match!\rContinue anyway?");
    EXPECT_EQ(window.status()[2], "");
    // No ends the retrieval with 0 bytes and marks the ID test as a fault. Yes passes the same
    // test as OK and fetches all 300 bytes.
    if (answer == IDNO) {
      EXPECT_EQ(result, 0);
      EXPECT_THAT(lines, ElementsAre("Retrieving recorder ID..\tOK", "Testing ID..\t\tFault"));
    } else {
      EXPECT_EQ(result, 300);
      EXPECT_EQ(lines[1], "Testing ID..\t\tOK");
    }
    link.EndSession(TarvikTDNr);
  }
}

// An error past the transfer is told to the user, and the result still counts the bytes.
TEST_F(RetrievalTest, ErrorInsideTheWorkerIsReported) {
  ConnectWithMemory({.type = TarvikTDNr, .firmware = 13, .serial = 321, .pssm = 0}, Pattern(300), 300);
  // The CIT file is made after the transfer and the conversion, so the error comes when the data
  // is already stored. The window therefore still gets the OK result, beside the box and the log
  // entry.
  retrievalShell.citFails = true;
  EXPECT_EQ(Retrieve(), 300);
  const auto boxes = NewBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Data retrieval error");
  EXPECT_EQ(boxes[0].text, "The CIT file could not be written");
  EXPECT_THAT(window.results(), ElementsAre(kRetrievalResultOk));
  EXPECT_THAT(EventLogText(), HasSubstr("Data retrieval error: The CIT file could not be written"));
}

TEST_F(RetrievalTest, TestRetrievalTakes1200BytesAndNothingElse) {
  const auto memory = Pattern(1500);
  ConnectWithMemory({.type = TarvikTDNr, .firmware = 13, .serial = 321, .pssm = 0}, memory, 1500);
  // The second argument asks for the test retrieval. The memory holds 1500 bytes, so a result of
  // 1200 shows that the limit comes from the test retrieval and not from the data.
  EXPECT_EQ(Retrieve(false, true), 1200);
  EXPECT_EQ(ReadRawDataFile(SequenceFile(".DAD")), std::vector<uint8_t>(memory.begin(), memory.begin() + 1200));
  EXPECT_THAT(window.lines(),
              ElementsAre("Retrieving recorder ID..\tOK", "Testing ID..\t\tOK", "Retrieving data..\t\tOK"));
  EXPECT_FALSE(fs::exists(SequenceFile(".MIT")));
  EXPECT_THAT(retrievalShell.converted, ::testing::IsEmpty());
  EXPECT_THAT(recorder->DataWrites(), ::testing::IsEmpty());
  EXPECT_THAT(window.results(), ElementsAre(kRetrievalResultOk));
}

// Splits a report at its line ends and drops the carriage returns, so the expected rows can be
// written without them.
std::vector<std::string> TextLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> PowerDownPointerRows(const std::string& text) {
  std::vector<std::string> rows;
  for (const std::string& line : TextLines(text))
    if (line.find("Occured") != std::string::npos && line.find("meas") != std::string::npos) rows.push_back(line);
  return rows;
}

// A Vessa that lost power, its pointers at 192 bytes (bank 0, address 0x0200) and 32703 bytes
// (bank 1, address 0x0100): 3 bytes a measurement make measurements 64 and 10901. After a
// power-down the program takes the memory address from the registers, not from the RAM:
// 300 bytes in bank 0 end at 300 + 1 + 319 registers.
void LostPower(RegisterImage& rid, uint8_t downs) {
  rid[57] = downs;
  // The memory address goes in as bank, high byte and low byte: 300 + 1 + 319 = 620 = 0x026C gives
  // 0, 0x02 and 0x6C.
  rid[48] = 0, rid[49] = (300 + 1 + 319) >> 8, rid[50] = (300 + 1 + 319) & 0xFF;
  // The first pointer has the same layout. Address 0x0200 is 512, and less the 1 + 319 registers
  // this makes 192 bytes, or 192 / 3 = measurement 64.
  rid[33] = 0, rid[34] = 0x02, rid[35] = 0x00;
  // The last pointer, in bank 1: its 32703 bytes make 32703 / 3 = measurement 10901.
  rid[36] = 1, rid[37] = 0x01, rid[38] = 0x00;
}

TEST_F(RetrievalTest, TheReportsNameTheMeasurementsAtWhichTheRecorderLostPower) {
  const auto memory = Pattern(300);
  ConnectWithMemory({.type = QBXVessaNr, .firmware = 20, .serial = 123, .pssm = 0}, memory, int64_t(memory.size()),
                    [](RegisterImage& rid) { LostPower(rid, 2); });
  // Read before Retrieve is called, because connecting has already written the information report.
  const auto rit = TextLines(ReadText(RecorderFile(".RIT")));
  const auto ritCount = std::find(rit.begin(), rit.end(), "\tPower-down count     : 2");
  ASSERT_NE(ritCount, rit.end());
  // Four rows are compared as one block, so their order and the absence of rows between them are
  // checked as well.
  EXPECT_EQ(std::vector<std::string>(ritCount, std::min(ritCount + 4, rit.end())),
            (std::vector<std::string>{"\tPower-down count     : 2", "\tPossibly caused by   : Bad battery connection",
                                      "\tOccured first after meas. nr: 64", "\tOccured last after meas. nr : 10901"}));
  Conversion conversion;
  retrievalShell.convert = std::ref(conversion);
  EXPECT_EQ(Retrieve(), 300);
  const auto mit = TextLines(ReadText(SequenceFile(".MIT")));
  const auto count = std::find(mit.begin(), mit.end(), "\tPower-down count     : 2");
  ASSERT_NE(count, mit.end());
  // The same measurements as in the information report, but this one words them as "before" where
  // the other has "after", and it indents them further.
  EXPECT_EQ(std::vector<std::string>(count, std::min(count + 4, mit.end())),
            (std::vector<std::string>{"\tPower-down count     : 2", "\t Possibly caused by   : Bad battery connection",
                                      "\t\tOccured first before meas. nr: 64",
                                      "\t\tOccured last before meas. nr.: 10901"}));
}

TEST_F(RetrievalTest, ASinglePowerDownNamesOneMeasurementAndAnOldVessaNone) {
  struct Case {
    uint8_t firmware;
    std::vector<std::string> rit, mit;
  };
  // With a count of 1 only the first pointer is named, although LostPower fills in both. Firmware
  // 10 gets the same registers and must name neither.
  const Case cases[] = {
      {11, {"\tOccured after measurement nr: 64"}, {"\t\tOccured before measurement nr: 64"}},
      {10, {}, {}},  // this firmware keeps no pointers
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.firmware));
    const auto memory = Pattern(300);
    ConnectWithMemory({.type = QBXVessaNr, .firmware = c.firmware, .serial = 123, .pssm = 0}, memory,
                      int64_t(memory.size()), [](RegisterImage& rid) { LostPower(rid, 1); });
    // The whole list is compared, so a surplus row fails the test, and for the older firmware the
    // list has to be empty.
    EXPECT_EQ(PowerDownPointerRows(ReadText(RecorderFile(".RIT"))), c.rit);
    Conversion conversion;
    retrievalShell.convert = std::ref(conversion);
    EXPECT_EQ(Retrieve(), 300);
    EXPECT_EQ(PowerDownPointerRows(ReadText(SequenceFile(".MIT"))), c.mit);
    link.Disconnect();
  }
}

// In production mode the debug list notes each file the conversion prepares, with its
// recorder; outside it the list stays unwritten.
TEST_F(RetrievalTest, TheProductionDebugListNotesTheConvertedFilesOfTheRecorder) {
  auto log = std::make_unique<EventLog>(EventLog::ProgramSetup("Velmora", FormatSettings::Invariant()));
  // The debug list lies in the folder of the event log, so its path has to be taken before the log
  // is handed over with move.
  const fs::path debugList = log->LogPath().parent_path() / "debug.xls";
  SetProgramEventLog(std::move(log));
  // The round without production mode comes first: once the other has written the list, its
  // absence could no longer be checked.
  for (const bool production : {false, true}) {
    SCOPED_TRACE(production);
    ProgramSession().gProductionMode = production;
    // The mode is kept in two places, the session and the program's own setting, and both are
    // switched together.
    SetProgramProductionMode(production);
    const auto memory = Model2Memory();
    ConnectWithMemory({.type = QBXVessaNr, .firmware = 20, .serial = 123, .pssm = 0}, memory,
                      int64_t(memory.size()));
    Conversion conversion;
    retrievalShell.convert = std::ref(conversion);
    Retrieve();
    // The data file proves that the conversion ran, so a missing debug list cannot be explained by
    // a conversion that was skipped.
    ASSERT_TRUE(fs::exists(SequenceFile(".DAT")));
    if (!production) {
      EXPECT_FALSE(fs::exists(debugList));
      link.Disconnect();
      continue;
    }
    const std::string text = ReadText(debugList);
    EXPECT_THAT(text, HasSubstr("]\tConv.SetupDataFiles\t" + SequenceFile(".DAT").string() + "\t" +
                                CurrentLogger().RecorderName + "\r\n"));
    EXPECT_EQ(text.front(), '[') << "each line begins with its time stamp";
  }
  // Both settings outlive the test, so they are put back for the tests that follow.
  ProgramSession().gProductionMode = false;
  SetProgramProductionMode(false);
}

}  // namespace
}  // namespace velmora::test
