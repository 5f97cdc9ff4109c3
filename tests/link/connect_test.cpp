/*
 * Runs whole connections against a simulated recorder and checks what they leave behind. A test
 * gives the simulator a register image, RAM and sometimes faults or prepared answers, calls
 * Connect, and then compares the progress lines, the message boxes, the session flags, the files
 * written and the data sent back to the recorder. The fixture's progress, boxes, shell, link and
 * options objects are shared by all steps of one test, so a test that connects twice ends the
 * first session before the next and looks only at what the second one added. Expected strings are
 * matched with their tabs, padding and line ends, and the report texts of the main models are
 * compared with golden files.
 */
#include <gmock/gmock.h>

#include <bit>
#include <fstream>

#include "link/clock_files.h"
#include "link/com_host.h"
#include "core/sequence_timing.h"
#include "core/settings_report.h"
#include "platform/text_codec.h"
#include "link/connect_fixture.h"
#include "core/features.h"
#include "link/recorder_files.h"

namespace velmora::test {
namespace {

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::Not;

// Builds the progress lines expected when a recorder is found in measurement mode and answers at
// the first attempt. Order matters, because the tests compare the whole list. The tab parts the
// step from its result, and the padding blanks before some tabs belong to the text. With
// confirmVersion false the version step is left out and the later lines move up by one.
std::vector<std::string> MeasuringLines(const std::string& folder, bool confirmVersion = true) {
  std::vector<std::string> lines = {"Connecting to recorder 1\tOK", "Retrieving recorder EP-ID..\tOK"};
  if (confirmVersion) lines.push_back("Confirming type & version..\tOK");
  for (const char* l :
       {"Testing recorder ID for type..\tOK", "Retrieving recorder RID..\tOK", "Testing recorder sub-type..\tOK",
        "Making CRC test..     \tOK", "Created recorder data-directory:"})
    lines.push_back(l);
  // The data directory is a line of its own, without a result, and has to match the path exactly
  // as the connection prints it.
  lines.push_back(folder);
  for (const char* l : {"Making the MED file..\tOK", "Retrieving RAM data..\tOK", "Making the MRD file..\tOK",
                        "Testing power-down..\tOK", "Making the MID file..\tOK", "Reading Clk-data     \tOK",
                        "Making the RID file..\tOK", "Making the RIT file..\tOK", "Making the RCI file..\tOK",
                        "Updating settings to recorder  \tOK"})
    lines.push_back(l);
  return lines;
}

// Reads in binary so that the CR LF pairs the tests look for stay as they are on every platform. A
// file that cannot be opened gives an empty string, so a missing report shows up as a failed
// comparison and not as an exception.
std::string FileText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(ConnectTest, MeasuringVessaIsIdentifiedFiledAndTakenOutOfMeasurement) {
  // PSSM 0 stands for a recorder in measurement mode here: the closing box says so, and the
  // connection has to take it out of that mode. The second argument is the model selected in the
  // program, the same as the recorder's in this case.
  StartRecorder({.type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 0}, QBXVessaNr);
  ASSERT_TRUE(Connect());

  EXPECT_THAT(progress.lines(), ElementsAreArray(MeasuringLines(Folder().string())));
  EXPECT_THAT(progress.results(), ElementsAreArray({kConnectResultOk}));
  // Cancel is reported enabled once and disabled once, in that order, for the whole connection.
  EXPECT_THAT(progress.cancelStates(), ElementsAreArray({true, false}));
  EXPECT_EQ(shell.status[2], "On-line");
  EXPECT_EQ(shell.status[1], "Meas.seq.no: 5");
  EXPECT_TRUE(link.gConnected);
  EXPECT_TRUE(ProgramSession().gConnFlag36);
  EXPECT_TRUE(ProgramSession().gConnFlag37);

  // The .CLK and .CCT files exist twice, once for the recorder and once for the measurement
  // sequence. The .MID, .MED and .MRD files are looked for under the sequence.
  for (const char* ext : {".RID", ".CLK", ".CCT", ".RIT", ".RCI", ".CAT"})
    EXPECT_TRUE(std::filesystem::exists(RecorderFile(ext))) << ext;
  for (const char* ext : {".MID", ".MED", ".MRD", ".CLK", ".CCT"})
    EXPECT_TRUE(std::filesystem::exists(SequenceFile(ext))) << ext;
  // The .RID file holds one byte for each register, so its size is the register count of 319 that
  // the checksum below is also given.
  EXPECT_EQ(std::filesystem::file_size(RecorderFile(".RID")), 319u);
  EXPECT_EQ(std::filesystem::file_size(RecorderFile(".CLK")), 24u);
  EXPECT_EQ(std::filesystem::file_size(SequenceFile(".MRD")), 349u);

  // Older firmware gets the settings header back with PSSM 3 and its checksum.
  const auto writes = recorder->DataWrites(1);
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].command, 15);
  ASSERT_EQ(writes[0].data.size(), 117u);
  // The payload begins at register 16, so register n is at index n - 16: register 45 is at index
  // 29. The 117 bytes reach from register 16 to register 132.
  EXPECT_EQ(writes[0].data[45 - 16], 3);
  RegisterImage sent = RidFor(setup);
  // Register 45 has to be changed before the checksum is computed, since the recorder gets the
  // checksum of the image with the new value and not that of the image it was read with.
  sent[45] = 3;
  SettingsCrcVariant v{20, 319};
  const uint16_t crc = SettingsImageCrc(sent, QBXVessaNr, v);
  // The checksum goes out low byte first, in registers 30 and 31. A checksum of 0x1234 would put
  // 0x34 at index 14 and 0x12 at index 15.
  EXPECT_EQ(writes[0].data[30 - 16], crc & 0xFF);
  EXPECT_EQ(writes[0].data[31 - 16], crc >> 8);

  const auto presented = boxes->Presented();
  ASSERT_FALSE(presented.empty());
  EXPECT_EQ(presented.back().caption, "Connection OK");
  EXPECT_THAT(presented.back().text, HasSubstr("The recorder was in measurement mode"));
}

// An estimate that gives no count (a family it does not count) leaves the count out of the
// message; the connection itself still succeeds.
TEST_F(ConnectTest, MeasuringRecorderWithoutAnEstimatedCountStillConnects) {
  StartRecorder({.type = TarvikTDNr, .firmware = 13, .serial = 321, .pssm = 0}, TarvikTDNr);
  shell.estimate.MF10St.clear();
  ASSERT_TRUE(Connect());
  const auto presented = boxes->Presented();
  ASSERT_FALSE(presented.empty());
  EXPECT_EQ(presented.back().caption, "Connection OK");
  EXPECT_THAT(presented.back().text, HasSubstr("The recorder was in measurement mode"));
  // The rest of the message is unchanged; only the sentence with the count is dropped, so an empty
  // estimate must not leave its label behind.
  EXPECT_THAT(presented.back().text, Not(HasSubstr("Number of measurements taken")));
}

// This model is taken out of measurement by a one-byte write with its own command, not by the
// 117-byte settings header the Vessa gets. The progress lines are nevertheless the same for both.
TEST_F(ConnectTest, MeasuringTarvikTdGetsStatusByteThree) {
  StartRecorder({.type = TarvikTDNr, .firmware = 13, .serial = 321, .pssm = 0}, TarvikTDNr);
  ASSERT_TRUE(Connect());
  EXPECT_THAT(progress.lines(), ElementsAreArray(MeasuringLines(Folder().string())));
  const auto writes = recorder->DataWrites(1);
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].command, 14);
  EXPECT_THAT(writes[0].data, ElementsAreArray({3}));
  EXPECT_EQ(std::filesystem::file_size(RecorderFile(".RID")), 1156u);
  EXPECT_EQ(std::filesystem::file_size(SequenceFile(".MRD")), 456u);
  // What the later operations are told of the connection.
  EXPECT_EQ(shell.pressureCorrectionsCleared, 1);
  EXPECT_TRUE(ProgramSession().gCompareRidInSnms);
}

// PSSM 2 is a recorder in sleep mode. Its connection ends with the RCI file: no settings are
// updated, nothing is written to the recorder, the clock report is a .CCD, and no .MID file is
// made for a sequence.
TEST_F(ConnectTest, SleepingRecorderWithUnacknowledgedIdentityGetsNoSettingsUpdate) {
  StartRecorder({.type = TarvikESnr, .firmware = 2, .serial = 77, .pssm = 2}, TarvikESnr);
  ASSERT_TRUE(Connect());
  const auto lines = progress.lines();
  EXPECT_EQ(lines.back(), "Making the RCI file..\tOK");
  EXPECT_THAT(shell.constantChecks, ElementsAreArray({"RID"}));
  EXPECT_THAT(FileText(RecorderFile(".RCI")), HasSubstr("\r\n\tTi Calibration range:\r\n"));
  EXPECT_THAT(recorder->DataWrites(), ::testing::IsEmpty());
  EXPECT_TRUE(std::filesystem::exists(RecorderFile(".CCD")));
  EXPECT_FALSE(std::filesystem::exists(SequenceFile(".MID")));
  const auto presented = boxes->Presented();
  ASSERT_FALSE(presented.empty());
  EXPECT_EQ(presented.back().caption, "Connection OK");
  EXPECT_EQ(presented.back().text, "The recorder is on-line!\rThe recorder was in sleep mode");
}

TEST_F(ConnectTest, SatelliteTagWritesItsOwnCalibrationReport) {
  // The deployment position as a start stores it: two single-precision reals.
  auto position = [](RegisterImage& rid) {
    // Each real takes four registers, lowest byte first. 63.5f has the bits 0x427E0000, so
    // registers 187 to 190 get 00 00 7E 42; -21.25f is 0xC1AA0000 and gives 00 00 AA C1 in 191 to
    // 194. Both values are exact in binary, so the report's four decimals show no rounding.
    for (auto [reg, degrees] : {std::pair{187, 63.5f}, {191, -21.25f}}) {
      const auto bits = std::bit_cast<uint32_t>(degrees);
      for (int i = 0; i < 4; ++i) rid[std::size_t(reg + i)] = uint8_t(bits >> (8 * i));
    }
  };
  StartRecorder({.type = PTHessalNr, .firmware = 22, .serial = 12, .pssm = 2, .fill = position}, PTHessalNr);
  ASSERT_TRUE(Connect());
  EXPECT_EQ(progress.lines().back(), "Making the RCI file..\tOK");
  // The conversion engine checks the tag's sets; the report prints them.
  EXPECT_THAT(shell.constantChecks, ElementsAreArray({"RID"}));
  const std::string rci = FileText(RecorderFile(".RCI"));
  EXPECT_THAT(rci, HasSubstr("\r\n\tDAC & ADC:\r\n"));
  EXPECT_THAT(rci, HasSubstr("\r\n\tLatitude: 63.5000\r\n\tLongitude: -21.2500\r\n"));
  EXPECT_THAT(rci, HasSubstr("\r\n\tSatellite:    NA   NA\r\n"));
  // The two orbit records' parameters stay apart, each readable on its own.
  EXPECT_THAT(rci, HasSubstr("\r\n\tdga:        0E+00 0E+00\r\n"));
  EXPECT_THAT(rci, HasSubstr("\r\n\tTemp5.C5: 0\r\n"));
  // The file is made but left empty for this tag. file_size throws when the file is absent, so the
  // check covers its existence as well.
  EXPECT_EQ(std::filesystem::file_size(RecorderFile(".CAT")), 0u);
}

TEST_F(ConnectTest, SilentRecorderEndsAfterTheAttemptsWithCodeTwo) {
  StartRecorder({.type = QBXVessaNr}, TarvikTDNr);
  // A silent recorder answers nothing, so the attempts run out whichever model is selected. The
  // retry count of 3 is the number of attempts, as the last line's number shows.
  recorder->faults.silent = true;
  link.settings.gConnectRetries = 3;
  EXPECT_FALSE(Connect());
  // The attempts share one progress line: each new attempt replaces the text of the one before,
  // and only the last, numbered 3, is left with its result.
  EXPECT_THAT(progress.lines(), ElementsAreArray({"Connecting to recorder 3\tFault"}));
  EXPECT_EQ(link.gComError, 2);
  EXPECT_THAT(progress.results(), ElementsAreArray({kConnectResultAbort}));
  EXPECT_EQ(shell.status[2], "");
  const auto presented = boxes->Presented();
  ASSERT_EQ(presented.size(), 1u);
  EXPECT_EQ(presented[0].caption, "Communication Fault!");
  EXPECT_EQ(presented[0].text, ComErrorText(2, ""));
}

// The "x" copies of a sequence's MED and MRD keep its first connection. A copy that cannot be
// written leaves the save standing: the step is done, and the sequence's MDD is still found.
TEST_F(ConnectTest, ASequenceCopyThatCannotBeWrittenLeavesTheSaveStanding) {
  StartRecorder({.type = QBXVessaNr}, QBXVessaNr);
  ASSERT_TRUE(Connect());
  // The first session has to be ended before the recorder is started anew for a second connection
  // to the same sequence.
  link.EndSession(QBXVessaNr);
  for (const char* ext : {".MED", ".MRD"}) {
    const auto copy = XPrefixed(SequenceFile(ext));
    // A successful remove also proves that the first connection made the copy. Without this the
    // later check that no copy exists would pass even if copies were never made.
    ASSERT_TRUE(std::filesystem::remove(copy)) << copy;
    // A folder where the copy's bytes are written first keeps it from being written.
    std::filesystem::create_directory(copy.string() + ".new");
  }
  std::ofstream(SequenceFile(".MDD"), std::ios::binary) << std::string(319, '\0');

  StartRecorder({.type = QBXVessaNr}, QBXVessaNr);
  // The first connection printed the same step lines, so the search has to begin where the second
  // one starts. Otherwise an old OK line would hide a failed step.
  const std::size_t before = progress.lines().size();
  ASSERT_TRUE(Connect());
  const auto all = progress.lines();
  const std::vector<std::string> lines(all.begin() + std::ptrdiff_t(before), all.end());
  for (const char* step : {"Making the MED file..\tOK", "Making the MRD file..\tOK"})
    EXPECT_NE(std::find(lines.begin(), lines.end(), step), lines.end()) << step;
  EXPECT_TRUE(ProgramSession().gRitFlag) << "the MDD beside the MED is found";
  // The blocked copies are still absent, which shows that the obstacle worked and that the OK
  // lines above do not come from a copy that was written after all.
  for (const char* ext : {".MED", ".MRD"}) EXPECT_FALSE(std::filesystem::exists(XPrefixed(SequenceFile(ext))));
}

TEST_F(ConnectTest, ChecksumFaultIsReadAgain) {
  StartRecorder({.type = QBXVessaNr}, QBXVessaNr);
  auto bad = Bytes(RidFor(setup));
  bad[29] ^= 0xFF;  // register 30: the stored checksum
  // A queued answer serves one read only. The first RID read gets the damaged bytes, and the
  // second gets the recorder's own image, whose checksum is right.
  recorder->QueueAnswer(6, bad);
  ASSERT_TRUE(Connect());
  const auto lines = progress.lines();
  const std::vector<std::string> retry = {"Making CRC test..     \tFault", "Retrieving recorder RID 2..\tOK",
                                          "Making CRC test 2..     \tOK"};
  // The three lines must follow each other directly, which is why a sequence is searched for and
  // not three single lines.
  EXPECT_NE(std::search(lines.begin(), lines.end(), retry.begin(), retry.end()), lines.end());
  // Inverting the byte a second time gives back the original: 0x5A becomes 0xA5 and then 0x5A
  // again. The session must therefore hold the second read, not the faulty first one.
  EXPECT_EQ(ProgramSession().gRidImage[30], uint8_t(bad[29] ^ 0xFF));
}

TEST_F(ConnectTest, TwoDifferentFaultyReadsEndWithTheCrcErrorBox) {
  StartRecorder({.type = QBXVessaNr}, QBXVessaNr);
  auto bad1 = Bytes(RidFor(setup));
  bad1[29] ^= 0xFF;
  auto bad2 = bad1;
  // Index 100 is register 101. Both reads fail the checksum, and this one bit makes them differ
  // from each other too, so the comparison cannot rescue the connection.
  bad2[100] ^= 0x01;
  recorder->QueueAnswer(6, bad1);
  recorder->QueueAnswer(6, bad2);
  EXPECT_FALSE(Connect());
  const auto lines = progress.lines();
  ASSERT_GE(lines.size(), 3u);
  // Only the end of the list is compared, because the steps before the second read are the same as
  // in the other tests. The size check above keeps end() - 3 inside the vector.
  EXPECT_THAT(std::vector(lines.end() - 3, lines.end()),
              ElementsAreArray({"Retrieving recorder RID 2..\tOK", "Making CRC test 2..     \tFault",
                                "Making RID comparison: \tFault"}));
  const auto presented = boxes->Presented();
  ASSERT_EQ(presented.size(), 1u);
  EXPECT_EQ(presented[0].caption, "CRC error");
  EXPECT_EQ(presented[0].text, "The CRC test and 2xRID compare failed!\rPlease try again");
  EXPECT_THAT(progress.results(), ElementsAreArray({kConnectResultAbort}));
}

TEST_F(ConnectTest, TwoEqualFaultyReadsPassOnCompare) {
  StartRecorder({.type = QBXVessaNr}, QBXVessaNr);
  auto bad = Bytes(RidFor(setup));
  bad[29] ^= 0xFF;
  // SetAnswer, unlike QueueAnswer, holds for both reads. They fail the checksum in the same way
  // but agree with each other, so the image is accepted and the session records that it passed on
  // comparison only.
  recorder->SetAnswer(6, bad);
  ASSERT_TRUE(Connect());
  const auto lines = progress.lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Making RID comparison: \tOK"), lines.end());
  EXPECT_TRUE(ProgramSession().gCrcPassedOnCompare);
}

// The two reads of a RID whose checksum fails are compared register by register, from the
// first to the model's last: equal reads pass whatever the model's register count (the Tarvik
// line's is the largest of all), and a difference at either end ends the connection.
TEST_F(ConnectTest, TwoFaultyReadsAreComparedFromTheFirstRegisterToTheLast) {
  constexpr RecorderSetup kVessa{.type = QBXVessaNr};
  constexpr RecorderSetup kTarvik{.type = TarvikTDNr, .firmware = 13, .serial = 321, .pssm = 2};
  const struct {
    RecorderSetup setup;
    std::size_t differs;  // the register that differs in the second read (0: none)
  } cases[] = {{kVessa, 1}, {kVessa, 319}, {kTarvik, 0}, {kTarvik, 1}, {kTarvik, 1156}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(gTypeTable[c.setup.type].Name) + ", register " + std::to_string(c.differs));
    StartRecorder(c.setup, c.setup.type);
    auto first = Bytes(RidFor(c.setup));
    first[29] ^= 0xFF;  // register 30: the stored checksum
    auto second = first;
    // Registers count from 1 and the bytes from 0, so register 1 is byte 0 and register 1156 is
    // byte 1155. A comparison that started one late or stopped one early would miss one of these
    // cases.
    if (c.differs != 0) second[c.differs - 1] ^= 0x01;
    recorder->QueueAnswer(6, first);
    recorder->QueueAnswer(6, second);
    // Boxes pile up over the cases of this loop, so a failing case is recognised by exactly one
    // box more than before.
    const std::size_t boxesBefore = boxes->Presented().size();
    const bool connected = Connect();
    const auto lines = progress.lines();
    ASSERT_FALSE(lines.empty());
    if (c.differs == 0) {
      EXPECT_TRUE(connected) << (boxes->Presented().empty() ? "" : boxes->Presented().back().caption);
      EXPECT_NE(std::find(lines.begin(), lines.end(), "Making RID comparison: \tOK"), lines.end());
      EXPECT_TRUE(ProgramSession().gCrcPassedOnCompare);
      // Only a connection that succeeded has a session to end before the next case starts its
      // recorder.
      link.EndSession(c.setup.type);
    } else {
      EXPECT_FALSE(connected);
      EXPECT_EQ(lines.back(), "Making RID comparison: \tFault");
      const auto presented = boxes->Presented();
      ASSERT_EQ(presented.size(), boxesBefore + 1);
      EXPECT_EQ(presented.back().caption, "CRC error");
    }
  }
}

// The program has the Tilt selected while the recorder is a TD. The identity test fails, the
// current model is switched to the one found, and the connection starts over from attempt 1.
TEST_F(ConnectTest, AnotherModelSwitchesTheCurrentModelAndRunsAgain) {
  StartRecorder({.type = TarvikTDNr, .firmware = 13, .serial = 321, .pssm = 2}, TarvikTiltNr);  // one line rate
  ASSERT_TRUE(Connect());
  EXPECT_THAT(shell.switches, ElementsAreArray({TarvikTDNr}));
  EXPECT_EQ(CurrentLogger().TypeNr(), TarvikTDNr);
  const auto lines = progress.lines();
  ASSERT_GE(lines.size(), 6u);
  EXPECT_THAT(std::vector(lines.begin(), lines.begin() + 6),
              ElementsAreArray({"Connecting to recorder 1\tOK", "Retrieving recorder EP-ID..\tOK",
                                "Confirming type & version..\tOK", "Testing recorder ID for type..\tFault",
                                "Recorder type changed to Tarvik TD", "Connecting to recorder 1\tOK"}));
  // Two runs still give one result: the run that ended in the switch reports none of its own.
  EXPECT_THAT(progress.results(), ElementsAreArray({kConnectResultOk}));
}

TEST_F(ConnectTest, ModelSwitchThatDoesNotTakeEffectRunsNoMore) {
  StartRecorder({.type = TarvikTDNr, .firmware = 13, .serial = 321, .pssm = 2}, TarvikTiltNr);  // one line rate
  // The shell turns the switch down, so the selected model stays the wrong one. Running again
  // would only fail at the same test, and the connection has to end there instead.
  shell.acceptSwitch = false;
  EXPECT_FALSE(Connect());
  EXPECT_EQ(progress.lines().back(), "Testing recorder ID for type..\tFault");
  EXPECT_THAT(progress.results(), ElementsAreArray({kConnectResultAbort}));
}

TEST_F(ConnectTest, ModelFoundAgainAfterTheSwitchIsNotFollowed) {
  StartRecorder({.type = TarvikTDNr, .firmware = 13, .serial = 321, .pssm = 2}, TarvikTiltNr);  // one line rate
  const uint8_t tilt = sim::SimTypeCode(TarvikTiltNr);
  // The identity answer carries the serial number low byte first in its last two bytes: 321 is 65
  // and 1, since 1 * 256 + 65 = 321. The first run is told TD and the second Tilt, so each run
  // finds a model other than the one selected.
  recorder->QueueAnswer(10, {sim::SimTypeCode(TarvikTDNr), 1, 321 & 0xFF, 321 >> 8});
  recorder->QueueAnswer(10, {tilt, 1, 321 & 0xFF, 321 >> 8});
  // The version answers are queued in the same order as the identities, so that type and version
  // agree within each run and the identity test is the step that fails.
  recorder->QueueAnswer(gTypeTable[TarvikTDNr].CmVNr, {sim::SimTypeCode(TarvikTDNr), 13});
  recorder->QueueAnswer(gTypeTable[TarvikTDNr].CmVNr, {tilt, gLatestFwVersion[TarvikTiltNr]});
  EXPECT_FALSE(Connect());
  // One switch is allowed for a connection. If the second find were followed too, a recorder with
  // changing answers could keep the program switching back and forth.
  EXPECT_THAT(shell.switches, ElementsAreArray({TarvikTDNr}));
  const auto lines = progress.lines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Testing recorder ID for type..\tFault"), 2);
  EXPECT_EQ(lines.back(), "Testing recorder ID for type..\tFault");
  EXPECT_THAT(progress.results(), ElementsAreArray({kConnectResultAbort}));
}

TEST_F(ConnectTest, CancelDuringTheAttemptsEndsWithoutMessage) {
  StartRecorder({.type = QBXVessaNr}, QBXVessaNr);
  recorder->faults.silent = true;
  // With 50 attempts allowed, ending at the second can only come from the cancel and not from
  // running out of attempts.
  link.settings.gConnectRetries = 50;
  progress.onLine = [this](const std::string& l) {
    if (l == "Connecting to recorder 2") link.gDelay.Cancel();
  };
  EXPECT_FALSE(Connect());
  // The line has no result behind it: the attempt was broken off, so neither OK nor Fault is
  // added, and no box tells the user what they asked for.
  EXPECT_EQ(progress.lines().back(), "Connecting to recorder 2");
  EXPECT_THAT(progress.results(), ElementsAreArray({kConnectResultAbort}));
  EXPECT_TRUE(boxes->Presented().empty());
}

// Cancel pressed while the last attempt waits for an answer: the attempts end as at any
// other attempt, without the fault box.
TEST_F(ConnectTest, CancelDuringTheLastAttemptEndsWithoutMessage) {
  // A model with one line rate: no second call in the attempt checks the Cancel button.
  StartRecorder({.type = TarvikTDNr, .firmware = 13}, TarvikTDNr);
  recorder->faults.silent = true;
  // Two attempts make the second one the last, where giving up and being cancelled happen at the
  // same point. Only the cancel may suppress the fault box.
  link.settings.gConnectRetries = 2;
  progress.onLine = [this](const std::string& l) {
    if (l == "Connecting to recorder 2") link.gDelay.Cancel();
  };
  EXPECT_FALSE(Connect());
  EXPECT_EQ(progress.lines().back(), "Connecting to recorder 2");
  EXPECT_THAT(progress.results(), ElementsAreArray({kConnectResultAbort}));
  EXPECT_TRUE(boxes->Presented().empty());
}

TEST_F(ConnectTest, SecondConnectionOfARunningSequenceKeepsTheFirstMidClock) {
  StartRecorder({.type = TarvikTDNr, .firmware = 13, .serial = 321, .pssm = 0}, TarvikTDNr);
  ASSERT_TRUE(Connect());
  TClockRecord first;
  ASSERT_TRUE(ReadPrevClock(SequenceFile(".CLK"), first));
  // The PC clock is moved to the next day between the two connections, so the clock files show
  // which connection wrote them.
  options.now = [] { return EncodeDateTime({2026, 12, 15}, {8, 0, 0, 0}); };
  link.EndSession(TarvikTDNr);
  ASSERT_TRUE(Connect());
  TClockRecord mid, rid;
  ASSERT_TRUE(ReadPrevClock(SequenceFile(".CLK"), mid));
  ASSERT_TRUE(ReadPrevClock(RecorderFile(".CLK"), rid));
  // The sequence's clock record keeps the time of the first connection, while the recorder's own
  // is overwritten by each. The sequence report therefore still names the earlier date.
  EXPECT_EQ(mid.PcTime, first.PcTime);
  EXPECT_EQ(rid.PcTime, EncodeDateTime({2026, 12, 15}, {8, 0, 0, 0}));
  EXPECT_THAT(FileText(SequenceFile(".CCT")), HasSubstr("\tPC-connection time: 2026-12-14 10:30:15"));
}

TEST_F(ConnectTest, TruncatedEarlierClockFileCountsAsAbsent) {
  StartRecorder({.type = TarvikTDNr, .firmware = 13, .serial = 321, .pssm = 2}, TarvikTDNr);
  // The folder and file names depend on the current logger's type and serial number, so these are
  // set before the connection would do it. Otherwise the broken file would be put where the
  // connection does not look.
  CurrentLogger().SetTypeNr(TarvikTDNr);
  CurrentLogger().SetSerialNumber(321);
  CurrentLogger().SetRecorderName();
  std::filesystem::create_directories(Folder());
  // Five bytes are less than the 24 of a full clock record. The file must count as absent, be
  // replaced by a full one, and give the report no last connection time.
  std::ofstream(RecorderFile(".CLK"), std::ios::binary) << "short";
  ASSERT_TRUE(Connect());
  EXPECT_FALSE(ProgramSession().gRidClockFileRead);
  EXPECT_EQ(std::filesystem::file_size(RecorderFile(".CLK")), 24u);
  EXPECT_THAT(FileText(RecorderFile(".CCD")), ::testing::Not(HasSubstr("Last connection time")));
}

TEST_F(ConnectTest, OldTarvikZellSkipsTheVersionAndTheSettingsUpdate) {
  StartRecorder({.type = TarvikZellNr, .firmware = 7, .serial = 549, .pssm = 0}, TarvikZellNr);
  ASSERT_TRUE(Connect());
  EXPECT_TRUE(ProgramSession().gType0OldSerial);
  EXPECT_EQ(CurrentLogger().RecVersion(), 7);
  EXPECT_EQ(ProgramSession().gRecVersionText, "7");
  auto lines = progress.lines();
  EXPECT_EQ(std::find(lines.begin(), lines.end(), "Confirming type & version..\tOK"), lines.end());
  // With the version step missing, the identity test moves up to index 2, directly after the
  // connect and EP-ID lines.
  EXPECT_EQ(lines[2], "Testing recorder ID for type..\tOK");
  EXPECT_EQ(lines.back(), "Making the RCI file..\tOK");
  EXPECT_THAT(recorder->DataWrites(), ::testing::IsEmpty());
  EXPECT_EQ(std::filesystem::file_size(RecorderFile(".RID")), 209u);
}

// In a production test a successful connection brings up no box at all, though the session flags
// are set as usual.
TEST_F(ConnectTest, ProductionTestShowsNoStateBoxForASleepingRecorder) {
  StartRecorder({.type = TarvikTDNr, .firmware = 13, .serial = 321, .pssm = 3}, TarvikTDNr);
  options.productionTest = true;
  ASSERT_TRUE(Connect());
  EXPECT_TRUE(boxes->Presented().empty());
  EXPECT_TRUE(ProgramSession().gConnFlag36);
  EXPECT_FALSE(ProgramSession().gNoDataPending);
  EXPECT_FALSE(ProgramSession().gDataRetrieved);
}

TEST_F(ConnectTest, FreshBatteryRegistersKeepTheSavedRidValid) {
  RecorderSetup r{.type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 2, .sequence = 1};
  StartRecorder(r, QBXVessaNr);
  RegisterImage rid = RidFor(r);
  rid.setWordAt(16, 1000);
  SettingsCrcVariant v{20, 319};
  // The checksum is stored again after the battery word was changed. Without it the read would
  // fail its CRC test and the connection would go into the second read and the comparison.
  StoreImageCrc(rid, SettingsImageCrc(rid, QBXVessaNr, v), 30);
  recorder->SetAnswer(6, Bytes(rid));
  ASSERT_TRUE(Connect());
  const auto saved = ReadRegisterFile(RecorderFile(".RID"));
  RegisterImage image(saved.size());
  std::copy(saved.begin(), saved.end(), image.registers().begin());
  // The saved file holds 65535 where the recorder had 1000. The image was changed after the read,
  // so it would fail its own checksum had that not been renewed before saving.
  EXPECT_EQ(image.wordAt(16), 65535);
  EXPECT_TRUE(RidCrcOk(image, 319, QBXVessaNr));
}

TEST_F(ConnectTest, PressureRangeWithoutResolutionKeepsTheDepthFactor) {
  RecorderSetup r{.type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 2, .calibrated = true};
  StartRecorder(r, QBXVessaNr);
  RegisterImage rid = RidFor(r);
  const TRec& row = gTypeTable[QBXVessaNr];
  // Both pressure bins 2000: the range has no resolution.
  rid[row.PMMBVA] = 2000 & 0xFF, rid[row.PMMBVA + 1] = (2000 >> 8) << 4 | 2000 >> 8, rid[row.PMMBVA + 2] = 2000 & 0xFF;
  StoreImageCrc(rid, SettingsImageCrc(rid, QBXVessaNr, SettingsCrcVariant{20, 319}), row.CRCA);
  recorder->SetAnswer(6, Bytes(rid));
  // An arbitrary value that the connection must leave alone. If a factor were worked out from the
  // empty range, 41 would be gone afterwards.
  ProgramSession().gMsFactor = 41;
  ASSERT_TRUE(Connect());
  EXPECT_EQ(ProgramSession().gMsFactor, 41);
  EXPECT_THAT(FileText(RecorderFile(".RCI")), HasSubstr("\t\tAvg.resol.: 0(mbar)   0.0(mm)\r\n"));
}

TEST_F(ConnectTest, RecorderAtTheOtherBaudRateIsFoundInTheFirstAttempt) {
  RecorderSetup r{.type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 2};
  setup = r;
  // The simulator is built by hand here because its line rate has to differ from the model's. The
  // rate, registers and RAM are set before the move, after which the local model must not be used
  // again.
  sim::SimModel model = sim::SimModelFor(r.type, {.firmware = r.firmware, .serial = r.serial});
  model.baud = 9600;
  model.registers = Bytes(RidFor(r));
  model.ram = RamFor(r);
  recorder = std::make_unique<sim::SimRecorder>(std::move(model));
  recorder->EndReadsItLeavesWaiting(link.Form2.ComPort);
  CurrentLogger().SetTypeNr(QBXVessaNr);
  link.settings.gComPort = recorder->DevicePath();
  link.SelectModel(QBXVessaNr);  // the model's own rate: 4800
  link.gDelay.SetWaitScale(0);
  ASSERT_TRUE(Connect());
  // Both line rates are tried within attempt 1, so the number in the line does not go up. The rate
  // that got an answer stays in the settings.
  EXPECT_EQ(progress.lines().front(), "Connecting to recorder 1\tOK");
  EXPECT_EQ(link.settings.gBaudRate, 9600u);
}

// The report as written, with its own path and the program title put back as
// the placeholders of the golden files.
std::string WithPlaceholders(std::string text, const std::filesystem::path& file) {
  // Only the first occurrence is replaced, and a text without it is left as it is, so a missing
  // path or title shows up as a difference from the golden file.
  auto replace = [&](const std::string& from, const std::string& to) {
    if (auto at = text.find(from); at != std::string::npos) text.replace(at, from.size(), to);
  };
  replace(file.string(), "{FILE}");
  replace(applicationTitle(), "{TITLE}");
  return text;
}

std::string Golden(const std::string& name) {
  return FileText(std::filesystem::path(VELMORA_TEST_DATA) / "connect" / name);
}

TEST_F(ConnectTest, InformationReportsOfTheMainModels) {
  // Fixed numbers for the estimate, so that the report does not depend on a calculation and can be
  // compared byte for byte.
  shell.estimate.MeasDays = 12;
  shell.estimate.MeasHours = 5;
  shell.estimate.Total_Byte = 192;
  shell.estimate.Total_MUP = 1;
  shell.estimate.P1St = "Interval 1";
  shell.estimate.P1_Meas = 96;
  shell.estimate.P1_MUP = 1;
  shell.estimate.BSP = 987;
  shell.estimate.BNP = 951;
  struct Case {
    RecorderSetup setup;
    std::string golden;
  };
  for (const Case& c : {Case{{.type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 2}, "vessa"},
                        Case{{.type = TarvikTDNr, .firmware = 13, .serial = 321, .pssm = 2}, "tarvik_td"}}) {
    SCOPED_TRACE(c.golden);
    StartRecorder(c.setup, c.setup.type);
    ASSERT_TRUE(Connect());
    // Where a golden file leaves the settings section open, it is the
    // measurement-settings report of the same image.
    TDateTime start = 0;
    // Has to run after Connect, which fills the session's image, and before the settings report,
    // because it also sets start, which the report is given.
    const TDateTime init = DecodeInitiationAndStartTime(ProgramSession().gRidImage, false, start);
    std::string settings;
    WriteMeasurementSettingsReport(settings, ProgramSession().gRidImage, "RIT", false, false, start, init, 0,
                                   FormatSettings::Invariant(), true);
    std::string expected = Golden(c.golden + ".RIT");
    // The 12 characters replaced are the ten of the placeholder and its CR LF, as the inserted
    // section brings its own line ends. The section is converted to code page 1252 to match the
    // bytes of the report file.
    if (auto at = expected.find("{SETTINGS}\r\n"); at != std::string::npos)
      expected.replace(at, 12, platform::Utf8ToCp1252(settings));
    EXPECT_EQ(WithPlaceholders(FileText(RecorderFile(".RIT")), RecorderFile(".RIT")), expected);
    link.EndSession(c.setup.type);
  }
}

TEST_F(ConnectTest, CalibrationReportsOfTheMainModels) {
  struct Case {
    RecorderSetup setup;
    std::string golden;
  };
  for (const Case& c :
       {Case{{.type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 2, .calibrated = true}, "vessa"},
        Case{{.type = TarvikTDNr, .firmware = 13, .serial = 321, .pssm = 2, .calibrated = true}, "tarvik_td"}}) {
    SCOPED_TRACE(c.golden);
    StartRecorder(c.setup, c.setup.type);
    ASSERT_TRUE(Connect());
    EXPECT_EQ(WithPlaceholders(FileText(RecorderFile(".RCI")), RecorderFile(".RCI")), Golden(c.golden + ".RCI"));
    // The .CAT file is compared as it stands, without putting placeholders back.
    EXPECT_EQ(FileText(RecorderFile(".CAT")), Golden(c.golden + ".CAT"));
    link.EndSession(c.setup.type);
  }
}

}  // namespace
}  // namespace velmora::test

namespace velmora::test {
namespace {

// A recorder whose register image is adjusted after it was sealed as `r` keeps it.
class ConnectBranchTest : public ConnectTest {
 protected:
  // Starts the fixture as usual and then replaces its recorder with one that has the changed
  // image. The image is sealed after adjust has run, so the change is covered by the checksum and
  // the connection does not stop at the CRC test.
  void StartAdjusted(const RecorderSetup& r, const std::function<void(RegisterImage&)>& adjust) {
    StartRecorder(r, r.type);
    RegisterImage rid = RidFor(r);
    adjust(rid);
    SealSettings(rid, r);
    sim::SimModel model = sim::SimModelFor(r.type, {.firmware = r.firmware, .serial = r.serial});
    model.registers = Bytes(rid);
    model.ram = RamFor(r);
    model.clock = {0x14, 0x12, 0x26, 0x05, 0x29, 0x10};
    model.clockControl = {0x00, 0x20};
    model.trim = 0x42;
    // The assignment destroys the recorder StartRecorder made. The steps tied to that object have
    // to be repeated for the new one, and the link must be given the new device path, or it would
    // still call the old port.
    recorder = std::make_unique<sim::SimRecorder>(std::move(model));
    recorder->EndReadsItLeavesWaiting(link.Form2.ComPort);
    link.settings.gComPort = recorder->DevicePath();
  }
};

// A power-down the recorder registered: the memory pointer comes from the RID (bank 0's
// pointer at 3 in the RID against 2 in the RAM: 448 bytes, not 192), the line says where
// the power-down showed, and the warning box comes before the state box.
TEST_F(ConnectBranchTest, APowerDownTakesTheMemoryPointerFromTheRidAndWarns) {
  const RecorderSetup r{.type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 2};
  StartAdjusted(r, [](RegisterImage& rid) {
    // Register 57 marks the power-down. The next test changes register 49 alone and gets no
    // warning.
    rid[57] = 1;
    rid[49] = 3;
  });
  ASSERT_TRUE(Connect());
  EXPECT_TRUE(ProgramSession().gPowerDownRegistered);
  EXPECT_THAT(progress.lines(), ::testing::Contains("Testing for power-down..\tfault"));
  // One step in register 49 is worth 256 bytes: 192 from the RAM pointer plus 256 gives 448.
  EXPECT_EQ(ProgramSession().gLastUplNrByte, 448);
  const auto presented = boxes->Presented();
  ASSERT_GE(presented.size(), 2u);
  // The warning is the last box but one. The size check above is an ASSERT because size() - 2 is
  // unsigned and would wrap round with fewer than two boxes.
  const auto& warning = presented[presented.size() - 2];
  EXPECT_EQ(warning.caption, "Power down fault");
  EXPECT_EQ(warning.text,
            "A power down was registered by the recorder\rThis can be caused by an expired battery\r"
            "or a circuitry failure in the recorder\rConnection was OK and the recorder is on-line\r");
  EXPECT_EQ(presented.back().text, "The recorder is on-line!\rThe recorder was in sleep mode");
}

// The counterpart of the test before: the same differing pointer in the RID, but no power-down
// registered. The RID value must then be ignored and the 192 bytes of the RAM kept.
TEST_F(ConnectBranchTest, NoPowerDownKeepsTheRamPointer) {
  const RecorderSetup r{.type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 2};
  StartAdjusted(r, [](RegisterImage& rid) { rid[49] = 3; });
  ASSERT_TRUE(Connect());
  EXPECT_FALSE(ProgramSession().gPowerDownRegistered);
  EXPECT_THAT(progress.lines(), ::testing::Contains("Testing power-down..\tOK"));
  EXPECT_EQ(ProgramSession().gLastUplNrByte, 192);
}

// Initiated but never started (register 47 at 0, measurement mode): the warning that the
// connection took it out of measurement mode; from the connection wizard nothing is shown.
TEST_F(ConnectBranchTest, AnInitiatedRecorderThatNeverStartedIsWarnedOf) {
  const RecorderSetup r{.type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 0, .status = 0};
  // Nothing is changed in the image; the never-started state comes from the status value of the
  // setup alone.
  StartAdjusted(r, [](RegisterImage&) {});
  ASSERT_TRUE(Connect());
  const auto presented = boxes->Presented();
  ASSERT_FALSE(presented.empty());
  EXPECT_EQ(presented.back().caption, "Connection OK");
  // The advice depends on how the model is powered, so the expected text is chosen from the same
  // table entry and stays right if that entry changes.
  const std::string unplugged = gPowOnTypes[QBXVessaNr] ? "If disconnected or removed from the ComBox"
                                                        : "If disconnect function used or cable unplugged";
  EXPECT_EQ(presented.back().text, "The recorder is on-line!\rThe recorder was initiated\rbut NOT STARTED !\r\r"
                                   "                  Warning\rThe recorder has been REMOVED from measurement mode\r" +
                                       unplugged + "\rthe recorder will goto sleep mode");
  // The mask keeps only the icon bits, so the check does not depend on the buttons or other flags
  // of the box.
  EXPECT_EQ(presented.back().flags & kMessageBoxIconMask, uint32_t(MB_ICONWARNING));
}

}  // namespace
}  // namespace velmora::test
