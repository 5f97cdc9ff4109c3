// Starting a recorder end to end against the simulated recorder.
#include "core/byte_files.h"
#include "core/checksum.h"
#include "core/per_model_tables.h"
#include "link/erase_log.h"
#include "setup/definition_ini.h"
#include "setup/nms_report.h"
#include "setup/start_program_shell.h"
#include "sim/sim_flash.h"
#include "core/register_operations.h"
#include "setup/start_fixture.h"

namespace velmora::test {
namespace {

// Keeps failure messages short by printing the last 24 bytes; of 30 bytes the first 6 are left
// out, and a shorter list is printed whole. The bytes become int so that they print as numbers and
// not as characters.
std::string Tail(const std::vector<uint8_t>& bytes) {
  const std::size_t from = bytes.size() > 24 ? bytes.size() - 24 : 0;
  return ::testing::PrintToString(std::vector<int>(bytes.begin() + from, bytes.end()));
}

struct FullStartCase {
  RecorderSetup recorder;
  bool relative;  // relative start with the synchronisation wait
};

// Each TEST_P on this fixture runs once for every model listed in the instantiation below.
class FullStart : public StartTest, public ::testing::WithParamInterface<FullStartCase> {};

TEST_P(FullStart, WritesAVerifiedImageAndStartsTheRecorder) {
  const FullStartCase& c = GetParam();
  if (c.relative) {
    // A clock that runs 60 times faster than the real one, so the wait ends soon.
    const TDateTime base = Clock();
    // The base time is read before options.now is replaced, because Clock() follows options.now.
    // Both values are captured by copy, since the function outlives this block. One real second
    // counts as a program minute, so a wait of 55 s takes less than a second.
    const auto t0 = std::chrono::steady_clock::now();
    options.now = [base, t0] {
      const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      return base + s * 60 / 86400.0;
    };
  }
  ConnectTo(c.recorder);
  ASSERT_TRUE(RunStart()) << ::testing::PrintToString(startProgress.lines()) << " first difference at register "
                          << ProgramSession().gFirstDifferentRegister << " of " << CurrentLogger().GetHIndSize() << "/"
                          << CurrentLogger().GetMaxIndSize() << " code " << int(link.gComError) << " received "
                          << Tail(recorder->ReceivedBytes()) << " sent " << Tail(recorder->SentBytes());

  // The recorder holds the encoder's image with a valid checksum, read back and compared.
  const TLoggerType t = c.recorder.type;
  // The registers are read from the simulated recorder itself, so this compares what arrived over
  // the link with what the encoder made.
  const auto onRecorder = recorder->Registers();
  EXPECT_EQ(onRecorder, SettingsBytes());
  RegisterImage written(onRecorder.size());
  std::copy(onRecorder.begin(), onRecorder.end(), written.registers().begin());
  // The checksum is computed again from the recorder's own bytes and compared with the word stored
  // among them, at a place that depends on the model.
  EXPECT_EQ(SettingsImageCrc(written, t), written.wordAt(gTypeTable[t].CRCA));
  EXPECT_TRUE(startProgress.has("  Retrieving RID..\t\tOK"));
  EXPECT_TRUE(startProgress.has("  Making a comparison test..\tOK"));
  EXPECT_TRUE(startProgress.has("Initiating new meas. seq...\tOK"));
  // The countdown must reach 0 for a relative start and must not appear at all for an absolute
  // one, so one comparison covers both cases.
  EXPECT_EQ(startProgress.has("Synchronizing delay [sec]:\t0"), c.relative);
  EXPECT_TRUE(startProgress.closed);
  EXPECT_EQ(recorder->Ram(), std::vector<uint8_t>(recorder->Ram().size(), 0)) << "RAM cleared";

  // Sequence number, battery level, dumps, start log and prompt.
  EXPECT_EQ(ProgramSession().gNewSequenceNumber, 6);
  // The level is stored as a word with the low byte first, 0x34 then 0x12 for 0x1234.
  EXPECT_EQ(ProgramSession().gSettingsImage[16], 0x34);
  EXPECT_EQ(ProgramSession().gSettingsImage[17], 0x12);
  // Both dumps, .RDD and .MDD, must hold the same bytes as the settings sent to the recorder.
  const auto rdd = ReadFileToBytes(ProgramSession().gRecorderFileBase + ".RDD");
  EXPECT_EQ(rdd, SettingsBytes());
  EXPECT_EQ(ReadFileToBytes(ProgramSession().gMddFileBase + ".MDD"), rdd);
  EXPECT_NE(ProgramSession().gMddFileBase.find("6" + CurrentLogger().RecorderName), std::string::npos);
  const auto log = ReadLines(StartLog());
  ASSERT_EQ(log.size(), 5u);
  EXPECT_EQ(log[2], "\tRecorder  Seq.Nr.  Date  ---&---  Time  Result   Description");
  EXPECT_TRUE(log[4].ends_with("   OK")) << log[4];
  // The eight spaces are the five after the name plus the three that pad the number 6 to four
  // characters.
  EXPECT_NE(log[4].find(CurrentLogger().RecorderName + "        6  "), std::string::npos) << log[4];
  ASSERT_EQ(start.prompts.size(), 1u);
  EXPECT_EQ(start.prompts[0].second, 5);
  EXPECT_EQ(erase.erases, 1);
  // A single trim means the first attempt succeeded; a failing trim is tried three times, as a
  // later test shows.
  EXPECT_EQ(erase.trims, 1);
}

TEST_P(FullStart, WithTheLinksEraseAndClockTrim) {
  const FullStartCase& c = GetParam();
  if (c.relative) {
    const TDateTime base = Clock();
    const auto t0 = std::chrono::steady_clock::now();
    options.now = [base, t0] {
      return base + std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() * 60 / 86400.0;
    };
  }
  ConnectTo(c.recorder);
  // The steps must be exchanged before RunStart, which is when they are put to use.
  steps = &linkSteps;
  sim::SimFlash* flash = nullptr;
  if (c.recorder.type == TarvikTDNr) {
    // The smart erase probes the blocks in use and erases them.
    flash = &recorder->SetFlash(512);
    // Marks blocks as used so that the smart erase has something to find; without them the check
    // that they end up unused would prove nothing.
    flash->SetUsed(0, 4);
  }
  ASSERT_TRUE(RunStart()) << ::testing::PrintToString(startProgress.lines());
  if (flash) {
    for (int b = 0; b <= 4; ++b) EXPECT_FALSE(flash->Used(b)) << b;
    EXPECT_TRUE(startProgress.has("Smart erase:\tFinished OK"));
  }
  EXPECT_TRUE(startProgress.has("Trim settings to CLK..\tOK"));
  // The trim value must match the table entry for this model, so a trim meant for another model is
  // noticed.
  EXPECT_EQ(recorder->Trim(), gClockTrimValues[c.recorder.type]);
  EXPECT_EQ(recorder->Registers(), SettingsBytes());
}

INSTANTIATE_TEST_SUITE_P(
    Models, FullStart,
    ::testing::Values(FullStartCase{{.type = QBXVessaNr, .firmware = 20, .pssm = 2}, false},
                      FullStartCase{{.type = TarvikTDNr, .firmware = 13, .serial = 321, .pssm = 2}, false},
                      FullStartCase{{.type = TarvikZellNr, .firmware = 13, .pssm = 2}, true},
                      // The old protocol: the whole image with 2-byte echoes, plain status replies.
                      FullStartCase{{.type = TarvikZellNr, .firmware = 7, .serial = 549, .pssm = 2}, true}),
    [](const auto& info) {
      // Test names must be unique within the suite. The type alone would not do, because
      // TarvikZellNr appears twice, so the serial number tells the two apart.
      return "Model" + std::to_string(int(info.param.recorder.type)) + "Serial" +
             std::to_string(info.param.recorder.serial);
    });

// A fault the simulated recorder shows, and what the start makes of it.
struct FaultCase {
  const char* name;
  // Changes the simulated recorder after the connection is made, so that connecting works and the
  // fault first shows during the start.
  std::function<void(sim::SimRecorder&)> provoke;
  int code;
  const char* box;       // caption of the box the user sees
  const char* lastLine;  // the step's fault line
};

class StartFault : public StartTest, public ::testing::WithParamInterface<FaultCase> {};

// Checks one failure from every side: failure code, progress line, message box, report, copy of
// the report and start log must all tell of the same step.
TEST_P(StartFault, StopsWithItsFailureReport) {
  const FaultCase& c = GetParam();
  ConnectTo({.type = QBXVessaNr, .firmware = 20, .pssm = 2});
  // Taken before the fault is set up, as the reference for the check at the end that nothing was
  // written.
  const auto before = recorder->Registers();
  c.provoke(*recorder);
  EXPECT_FALSE(RunStart());
  EXPECT_EQ(worker->FailureCode(), c.code);
  EXPECT_TRUE(startProgress.has(c.lastLine)) << ::testing::PrintToString(startProgress.lines());
  EXPECT_FALSE(startProgress.closed) << "the log stays open";
  EXPECT_EQ(startProgress.stopStates.back(), true);
  const auto captions = BoxCaptions();
  // The caption is searched for in the whole list, because a start may show more than one box.
  EXPECT_NE(std::find(captions.begin(), captions.end(), c.box), captions.end()) << ::testing::PrintToString(captions);

  // The report names the failed step, the .RDT holds the same, the start log the result.
  const auto report = FailureReport();
  ASSERT_GE(report.size(), 13u);
  EXPECT_EQ(report[3], "\tMeasurement sequence number : 6");
  const auto codeLines = FailureCodeLines(c.code, {});
  // Without this an unknown code would give an empty list, and comparing an empty range with it
  // below would pass.
  ASSERT_FALSE(codeLines.empty());
  // The report has nine fixed lines, so the text for the failure starts at index 9. It takes one
  // or two lines depending on the code, hence the length from codeLines.
  EXPECT_EQ(std::vector<std::string>(report.begin() + 9, report.begin() + 9 + codeLines.size()), codeLines);
  EXPECT_EQ(ReadLines(ProgramSession().gRecorderFileBase + ".RDT"), report);
  EXPECT_TRUE(ReadLines(StartLog()).back().ends_with(StartLogResultText(c.code))) << ReadLines(StartLog()).back();
  // The register dump must be missing, as a failed start leaves only the report files behind.
  EXPECT_FALSE(std::filesystem::exists(ProgramSession().gRecorderFileBase + ".RDD"));
  EXPECT_TRUE(start.prompts.empty());
  // This relies on the numeric order of the codes. From sfSettingsWrite to sfStartCommand the
  // settings may already be on the recorder, while a code outside that range must leave its
  // registers as they were. A new code needs a number on the right side of these bounds.
  if (c.code < sfSettingsWrite || c.code > sfStartCommand) {
    EXPECT_EQ(recorder->Registers(), before) << "nothing written";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, StartFault,
    ::testing::Values(FaultCase{"IdentityEcho", [](sim::SimRecorder& r) { r.faults.corruptEchoOf = 10; }, sfIdentity,
                                "Communication Fault!", "Retrieving recorder ID..\tFault"},
                      FaultCase{"ForeignIdentity",
                                [](sim::SimRecorder& r) {
                                  // The answer keeps the model's own type code and arrives without
                                  // a link fault, so the exchange succeeds and the comparison of
                                  // the identity is what fails.
                                  r.SetAnswer(10, {r.Model().typeCode, 1, 0x99, 0x09});
                                },
                                sfIdentityTest, "Recorder ID Error", "Testing recorder ID..\t\tFault"},
                      FaultCase{"ClockWriteEcho", [](sim::SimRecorder& r) { r.faults.corruptEchoOf = 24; },
                                sfClockFault, "Communication Fault!", "Testing CLK-Write \tFault"},
                      FaultCase{"ClockReadsBackOther",
                                [](sim::SimRecorder& r) {
                                  // The exchange itself works, but the clock reads back a value
                                  // other than the one written, which gives the compare code and
                                  // not the communication code.
                                  r.SetAnswer(25, {0x00, 0x00});
                                },
                                sfClockCompare, "CLK Write/Read Error", "Testing CLK-Write/Read Compare"},
                      FaultCase{"SettingsDataEcho", [](sim::SimRecorder& r) { r.faults.corruptDataEchoAt = 5; },
                                sfSettingsWrite, "Data echo error", "New settings to recorder..\tFault"},
                      FaultCase{"SettingsRefused",
                                [](sim::SimRecorder& r) { r.faults.corruptEchoOf = gTypeTable[QBXVessaNr].CmHNr; },
                                sfSettingsWrite, "Communication Fault!", "New settings to recorder..\tFault"},
                      FaultCase{"PcClockEcho", [](sim::SimRecorder& r) { r.faults.corruptEchoOf = 22; }, sfClock,
                                "Communication Fault!", "PC-clock settings to recorder..\tFault"},
                      FaultCase{"RidReadEcho", [](sim::SimRecorder& r) { r.faults.corruptEchoOf = 6; }, sfRidRead,
                                "Communication Fault!", "  Retrieving RID..\t\tFault"},
                      FaultCase{"ReadBackDiffers",
                                [](sim::SimRecorder& r) {
                                  // The recorder answers the read-back with an image whose bytes differ from the written one.
                                  auto regs = r.Registers();
                                  // Flipping all eight bits guarantees a different byte whatever
                                  // value it held. The image is the one from before the start, so
                                  // the fixed answer cannot follow the newly written settings.
                                  regs[40] ^= 0xFF;
                                  r.SetAnswer(6, regs);
                                },
                                sfRidCompare, "Comparison Error", "  Making a comparison test..\tFault"},
                      FaultCase{"ClearRamRefused", [](sim::SimRecorder& r) { r.faults.refuseCommand = 13; }, sfClearRam,
                                "Communication Fault!", "Clearing RAM in recorder..\tFault"},
                      FaultCase{"StartRefused", [](sim::SimRecorder& r) { r.faults.refuseCommand = 28; },
                                sfStartCommand, "Initiation Error", "Initiating new meas. seq...\tFault"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartTest, CancelDuringTheSynchronisationWaitStopsWithCode14) {
  // The clock stands still, so the wait lasts until the cancel that comes once it shows.
  ConnectTo({.type = TarvikZellNr, .firmware = 13, .pssm = 2});
  // Cancelling when the countdown line appears makes the test independent of timing: the cancel
  // cannot come before the wait has begun. The worker is looked up when the line arrives, not when
  // the hook is set.
  startProgress.onLine = [&](const std::string& line) {
    if (line.starts_with("Synchronizing delay [sec]:\t")) worker->Cancel();
  };
  EXPECT_FALSE(RunStart());
  EXPECT_EQ(worker->FailureCode(), sfStartDelay);
  EXPECT_TRUE(worker->UserCancelled());
  // Codes 13 and 14 share one result text in the start log, so the report line is what tells an
  // interrupted wait from an invalid start time.
  EXPECT_EQ(FailureReport()[9], "\t   Start delay interrupted");
  EXPECT_TRUE(ReadLines(StartLog()).back().ends_with("Error   Invalid start time"));
  // The wait comes before the settings are sent, so a cancel at this point leaves the recorder's
  // settings untouched.
  EXPECT_FALSE(SettingsWritten()) << "no settings were written";
}

TEST_F(StartTest, SynchronisationTargetAfterMidnightEndsTheWait) {
  // Ten seconds before midnight, with a clock running 60 times faster than the real one.
  const TDateTime base = EncodeDateTime({2026, 12, 14}, {23, 59, 50, 0});
  const auto t0 = std::chrono::steady_clock::now();
  options.now = [base, t0] {
    return base + std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() * 60 / 86400.0;
  };
  ConnectTo({.type = TarvikZellNr, .firmware = 13, .pssm = 2});
  // The start is 3 min 55 s ahead, and the part beyond whole minutes is waited out. Counted from
  // 23:59:50, 55 s end at 00:00:45 before the programming delay comes off. A wait that compared
  // times of day without the date would go wrong here.
  gMeasurementDefinition.SetStartDateTime(base + (3 * 60 + 55) / 86400.0);  // target past 00:00
  EXPECT_TRUE(RunStart()) << ::testing::PrintToString(startProgress.lines());
  EXPECT_TRUE(startProgress.has("Synchronizing delay [sec]:\t0"));
  // Midnight is ten seconds after the base, so the clock must have passed into the next day by the
  // end of the start.
  EXPECT_GE(Clock(), base + 10 / 86400.0) << "the wait ran into the next day";
}

TEST_F(StartTest, StartTimeInThePastIsRefusedWithCode13) {
  ConnectTo({.type = QBXVessaNr, .firmware = 20, .pssm = 2});
  // One minute is 1/1440 of a day.
  gMeasurementDefinition.SetStartDateTime(Clock() - 1.0 / 1440);
  EXPECT_FALSE(RunStart());
  EXPECT_EQ(worker->FailureCode(), sfStartTime);
  EXPECT_TRUE(ProgramSession().gNmsAborted);
  EXPECT_EQ(FailureReport()[9], "\t   Invalid Start Time");
  EXPECT_FALSE(SettingsWritten());
}

TEST_F(StartTest, DataEchoErrorDuringEraseIsAFaultNotACancel) {
  ConnectTo({.type = QBXVessaNr, .firmware = 20, .pssm = 2});
  erase.eraseResult = kEraseDataEchoError;  // the erase has told the user
  erase.failCode = sfTotalErase1;
  EXPECT_FALSE(RunStart());
  const auto captions = BoxCaptions();
  // The fault box must be there and the cancel box must not: both ends stop the start, but only
  // the user's own cancel may be shown as one.
  EXPECT_NE(std::find(captions.begin(), captions.end(), "Erase operation failed"), captions.end());
  EXPECT_EQ(std::find(captions.begin(), captions.end(), "NMS operation terminated"), captions.end());
  EXPECT_EQ(FailureReport()[9], "\t   The Flash-1 Total Erase operation failed");
  EXPECT_TRUE(ReadLines(StartLog()).back().ends_with("   ")) << "code 22 has no result text";
}

TEST_F(StartTest, CancelDuringTheEraseIsCancelledByTheUser) {
  ConnectTo({.type = QBXVessaNr, .firmware = 20, .pssm = 2});
  // The cancel comes from within the erase step, so it is already registered when the erase
  // returns and the start decides which message to show.
  erase.during = [this] { worker->Cancel(); };
  erase.eraseResult = 0;
  EXPECT_FALSE(RunStart());
  EXPECT_EQ(boxes->Presented().back().caption, "NMS operation terminated");
  EXPECT_EQ(boxes->Presented().back().text, "The Erase operation was cancelled by user");
  EXPECT_FALSE(SettingsWritten());
}

TEST_F(StartTest, PageEraseThatKeepsFailingStopsWithItsPage) {
  ConnectTo({.type = QBXVessaFNr, .firmware = 14, .pssm = 2});
  steps = &linkSteps;
  // The fault stays set, so repeated attempts fail as well and the start has to give up.
  recorder->faults.corruptEchoOf = 14;  // every page erase answers with a wrong echo
  EXPECT_FALSE(RunStart());
  const auto report = FailureReport();
  ASSERT_GE(report.size(), 11u) << ::testing::PrintToString(startProgress.lines());
  EXPECT_EQ(report[9], "\t   The Page Erase operation failed");
  // The page number comes from the link's own erase here, where PageEraseFailureNamesThePage
  // supplies it by hand.
  EXPECT_EQ(report[10], "\t   on page 2 / 255");
  EXPECT_TRUE(ReadLines(StartLog()).back().ends_with("Error   Page Erase failed"));
  EXPECT_EQ(boxes->Presented().back().caption, "Erase operation failed");
  EXPECT_FALSE(SettingsWritten());
}

TEST_F(StartTest, EraseEndingAsCancelledWithoutTheUsersCancelIsAFault) {
  ConnectTo({.type = QBXVessaNr, .firmware = 20, .pssm = 2});
  // The erase result says cancelled, but nobody called Cancel on the worker. The worker's own
  // cancel state decides the message, so this is reported as a failure.
  erase.eraseResult = kEraseCancelled;
  EXPECT_FALSE(RunStart());
  EXPECT_EQ(boxes->Presented().back().caption, "Erase operation failed");
}

TEST_F(StartTest, PageEraseFailureNamesThePage) {
  ConnectTo({.type = QBXVessaNr, .firmware = 20, .pssm = 2});
  erase.eraseResult = 1;
  erase.failCode = sfPageErase;
  // The failing page travels from the erase step into the report, which prints it against the last
  // page, 255.
  erase.where.page = 12;
  EXPECT_FALSE(RunStart());
  const auto report = FailureReport();
  EXPECT_EQ(report[9], "\t   The Page Erase operation failed");
  EXPECT_EQ(report[10], "\t   on page 12 / 255");
  EXPECT_TRUE(ReadLines(StartLog()).back().ends_with("Error   Page Erase failed"));
}

TEST_F(StartTest, FailedTrimIsReportedAndTheStartGoesOn) {
  ConnectTo({.type = QBXVessaNr, .firmware = 20, .pssm = 2});
  erase.trimOk = false;
  EXPECT_TRUE(RunStart());
  // The trim is attempted three times before it is given up. Unlike an erase failure this does not
  // stop the start, which still returns true.
  EXPECT_EQ(erase.trims, 3);
  EXPECT_TRUE(startProgress.has("Trim settings to CLK..\tFault"));
  const auto captions = BoxCaptions();
  EXPECT_NE(std::find(captions.begin(), captions.end(), "Trim test failed"), captions.end());
  const auto log = ReadLines(StartLog());
  // The log gets two entries from one start: the failed trim first, then the successful start. The
  // order matters to anyone who reads the last line as the outcome.
  EXPECT_TRUE(log[log.size() - 2].ends_with("Error   Communication fault"));
  EXPECT_TRUE(log.back().ends_with("   OK"));
}

// Starts with the program's own shell, which writes the .NMS report and both summaries.
class ProgramShellStartTest : public StartTest {
 protected:
  // Builds the worker by hand, as the real ProgramShell replaces the recording one. The options
  // are new as well, so apart from the clock nothing set in the fixture's options carries over.
  // The zero delay removes the pause around the clock command.
  bool RunStartWithTheProgramShell() {
    UserSettings settings;
    ProgramShell shell(start, options.now, settings);
    StartOptions o;
    o.now = options.now;
    o.clockCommandDelay = 0;
    worker =
        std::make_unique<StartWorker>(link, ProgramSession(), startProgress, shell, erase, gMeasurementDefinition, o);
    StartThread thread(*worker);
    // Join waits for the thread to finish before returning. The shell and the user settings are
    // locals of this function, so the thread must not run on after it.
    return thread.Join();
  }
};

TEST_F(ProgramShellStartTest, WritesTheNmsReportAndBothSummaries) {
  ConnectTo({.type = QBXVessaNr, .firmware = 20, .pssm = 2});
  // This setting is shared by the whole program and not part of the fixture. It is cleared at the
  // end, or later tests would point to a temporary folder that is gone.
  SetProgramDefinitionFiles({.nmsFolder = data.path() / "NMS", .templateListFile = {}});
  std::filesystem::create_directories(data.path() / "NMS");
  ASSERT_TRUE(RunStartWithTheProgramShell()) << ::testing::PrintToString(startProgress.lines());
  EXPECT_TRUE(startProgress.has("Saving the MDT,RDT files..\tOK")) << ::testing::PrintToString(startProgress.lines());
  auto rdt = ReadLines(ProgramSession().gRecorderFileBase + ".RDT");
  auto mdt = ReadLines(ProgramSession().gMddFileBase + ".MDT");
  ASSERT_GT(rdt.size(), 10u);
  // The sizes must match before the comparison, because std::equal with three iterators reads as
  // many lines from the second list as the first one has.
  ASSERT_EQ(rdt.size(), mdt.size());
  // The first line is left out of the comparison; everything after it must be the same in both
  // files.
  EXPECT_TRUE(std::equal(rdt.begin() + 1, rdt.end(), mdt.begin() + 1)) << "the same summary under both names";
  EXPECT_NE(std::find(rdt.begin(), rdt.end(), "\tMeasurement sequence number : 6"), rdt.end());
  EXPECT_NE(std::find(rdt.begin(), rdt.end(), "\tMeasurement start time     : 2026-12-14 10:40:15"), rdt.end());
  EXPECT_TRUE(NmsCalcResult().has_value());
  SetProgramDefinitionFiles({});
}


// An old .RDT that cannot be removed: the step reports the fault, the .MDT is not attempted, and
// the recorder, already measuring, is started all the same.
TEST_F(ProgramShellStartTest, SummaryThatCannotReplaceItsOldFileIsAFault) {
  ConnectTo({.type = QBXVessaNr, .firmware = 20, .pssm = 2});
  SetProgramDefinitionFiles({.nmsFolder = data.path() / "NMS", .templateListFile = {}});
  std::filesystem::create_directories(data.path() / "NMS");
  // The inner folder keeps the obstacle from being empty, since std::filesystem::remove would
  // delete an empty folder and the summary could then be written.
  std::filesystem::create_directories(ProgramSession().gRecorderFileBase + ".RDT/inside");
  ASSERT_TRUE(RunStartWithTheProgramShell()) << ::testing::PrintToString(startProgress.lines());
  EXPECT_TRUE(startProgress.has("Saving the MDT,RDT files..\tFault")) << ::testing::PrintToString(startProgress.lines());
  EXPECT_TRUE(std::filesystem::is_directory(ProgramSession().gRecorderFileBase + ".RDT/inside"));
  // The .RDT is written first, so its failure ends the step before the .MDT is tried.
  EXPECT_FALSE(std::filesystem::exists(ProgramSession().gMddFileBase + ".MDT"));
  SetProgramDefinitionFiles({});
}

TEST_F(StartTest, SatelliteTagWithoutItsTransmitterProgramIsNotStarted) {
  ConnectTo({.type = PTHessalNr, .firmware = 6, .pssm = 2});
  // TDateTime counts days, so the release lies 30 days ahead.
  gMeasurementDefinition.NmsSatTagSettings.ReleaseTime = Clock() + 30;
  EXPECT_FALSE(RunStart());
  EXPECT_TRUE(startProgress.has("The transmitter program of the satellite tag is not available"));
  EXPECT_TRUE(startProgress.has("Write artic program to recorder..\t\tFault"));
  // The missing program is found before the settings are sent, so the recorder keeps its old ones.
  EXPECT_FALSE(SettingsWritten());
}

TEST_F(StartTest, InterruptTestOfModel13FromFirmware9) {
  ConnectTo({.type = QBXTiskNr, .firmware = 9, .pssm = 2});
  // The refused command is the interrupt test, so the start stops with that step's own code.
  recorder->faults.refuseCommand = 19;
  EXPECT_FALSE(RunStart());
  EXPECT_EQ(worker->FailureCode(), sfInterrupt);
  EXPECT_TRUE(startProgress.has("Testing Interrupt in MCU..\tFault"));
  // Communication failures take two report lines; index 9 is the general sentence and index 10
  // names the exchange.
  EXPECT_EQ(FailureReport()[10], "\t   testing the recorder Interrupt");
  EXPECT_TRUE(ReadLines(StartLog()).back().ends_with("   ")) << "code 25 has no result text";
}

TEST_F(StartTest, FullyChargedRechargeableRecorderCountsTheRecharge) {
  ConnectTo({.type = TarvikTDNr, .firmware = 13, .serial = 321, .pssm = 2});
  ProgramSession().gRechargeable = true;
  ProgramSession().MBCalcResult.setBatteryFullyCharged(true);
  // The old count is kept before the start, because the start reads the registers back and may
  // replace this image.
  const uint16_t recharges = ProgramSession().gRidReadBack.wordAt(33);
  ASSERT_TRUE(RunStart()) << ::testing::PrintToString(startProgress.lines());
  // A full charge is stored as 255 in both bytes, in place of the measured level that the other
  // models show here.
  EXPECT_EQ(ProgramSession().gSettingsImage[16], 255);
  EXPECT_EQ(ProgramSession().gSettingsImage[17], 255);
  // The sum is an int, so the cast brings it back to the width of the register; a count of 65535
  // would wrap to 0.
  EXPECT_EQ(ProgramSession().gSettingsImage.wordAt(33), uint16_t(recharges + 1));
  // Register 18 holds the day of the programming moment, so the recharge is dated with the day of
  // this start.
  EXPECT_EQ(ProgramSession().gSettingsImage[35], ProgramSession().gSettingsImage[18]);
  // The recorder's byte list counts from 0 and the image from 1, so register 33 is found at index
  // 32.
  EXPECT_EQ(recorder->Registers()[33 - 1], ProgramSession().gSettingsImage[33]);
}

}  // namespace
}  // namespace velmora::test
