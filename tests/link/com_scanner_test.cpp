// The scanner of a connection-wizard tile against the simulated recorder on its
// pseudo-terminal: it finds the recorder at the recorder's own line rate, brings a
// refusing recorder into PC mode, and reads the registers as the model's serial asks.
#include "link/com_scanner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/model_table.h"
#include "sim/sim_models.h"
#include "sim/sim_recorder.h"

namespace velmora::test {
namespace {

// Waits for the scanner's verdict; the bound only keeps a broken build from hanging.
TScanResult Verdict(const TComScanner& scanner, TScanResult until = TScanResult::rOK) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(90);
  while (scanner.Status() != until && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  return scanner.Status();
}

// The bytes the recorder got after the first PC-mode command.
std::vector<uint8_t> AfterPcMode(const sim::SimRecorder& recorder) {
  const std::vector<uint8_t> got = recorder.ReceivedBytes();
  const auto pc = std::find(got.begin(), got.end(), uint8_t(12));
  return pc == got.end() ? std::vector<uint8_t>{} : std::vector<uint8_t>(pc, got.end());
}

bool Has(const std::vector<uint8_t>& bytes, uint8_t b) {
  return std::find(bytes.begin(), bytes.end(), b) != bytes.end();
}

// The byte after the first `b`, or -1.
int After(const std::vector<uint8_t>& bytes, uint8_t b) {
  const auto it = std::find(bytes.begin(), bytes.end(), b);
  return it == bytes.end() || it + 1 == bytes.end() ? -1 : it[1];
}

sim::SimModel Model(TLoggerType type, uint16_t serial) {
  sim::SimModel model = sim::SimModelFor(type, {.serial = serial});
  model.commands[4] = {sim::SimForm::Ack};
  model.commands[11] = {sim::SimForm::Ack};
  return model;
}

// A read the recorder leaves unanswered (a wrong rate, a refusal) ends once it is known to
// send nothing, instead of waiting the scanner's time-out out.
ScanOptions Hooked(const sim::SimRecorder& recorder, ScanOptions options = {}) {
  options.preparePort = [&recorder](SerialPort& port) { recorder.EndReadsItLeavesWaiting(port); };
  return options;
}

void Prepare(sim::SimRecorder& recorder) {
  recorder.SetAnswer(4, {recorder.Model().typeCode, recorder.Model().firmware});
  recorder.SetAnswer(11, {1});
}

TEST(ComScannerTest, TheRatesTriedAndTheBaudTrim) {
  EXPECT_EQ(ScanBaudRates({}), (std::vector<uint32_t>{4800, 38400, 2400, 19200, 9600}));
  ScanOptions trimmed;
  trimmed.baudTrimOn = true;
  trimmed.preferredBaud = 38200;
  EXPECT_EQ(ScanBaudRates(trimmed),
            (std::vector<uint32_t>{38200, 38400, 2400, 19200, 9600}));
}

TEST(ComScannerTest, FindsTheRecorderAtItsOwnRate) {
  sim::SimRecorder recorder(Model(TLoggerType(0), 1234));  // Tarvik Zell: 38400 baud
  Prepare(recorder);
  TComScanner scanner(recorder.DevicePath(), Hooked(recorder));
  ASSERT_EQ(Verdict(scanner), TScanResult::rOK);
  EXPECT_EQ(scanner.Baud(), 38400u);
  EXPECT_GT(recorder.BytesAtWrongRate(), 0) << "4800 came first, and the recorder stayed silent";
  EXPECT_EQ(scanner.LoggerTypeNr(), sim::SimTypeCode(TLoggerType(0)));
  EXPECT_EQ(scanner.LoggerSerialNr(), 1234);
}

TEST(ComScannerTest, ARefusingRecorderIsPutIntoPcModeAndRead) {
  sim::SimModel model = Model(TLoggerType(33), 4321);
  model.registers[44] = 0;  // register 45: not in power-saving sleep, so command 11 follows
  sim::SimRecorder recorder(std::move(model));
  Prepare(recorder);
  recorder.faults.refuseUntilPcMode = true;
  TComScanner scanner(recorder.DevicePath(), Hooked(recorder));
  ASSERT_EQ(Verdict(scanner), TScanResult::rOK);
  EXPECT_EQ(scanner.Baud(), uint32_t(gTypeTable[33].Baud));
  EXPECT_EQ(scanner.LoggerSerialNr(), 4321);
  const std::vector<uint8_t> after = AfterPcMode(recorder);
  ASSERT_FALSE(after.empty()) << "PC mode asked for";
  EXPECT_EQ(After(after, 4), 'U');
  EXPECT_EQ(After(after, 6), 'U');
  EXPECT_TRUE(Has(after, 11)) << "register 45 is 0";
}

TEST(ComScannerTest, ARecorderInSleepModeGetsNoPowerCheck) {
  sim::SimRecorder recorder(Model(TLoggerType(33), 4321));  // register 45 is not 0
  Prepare(recorder);
  recorder.faults.refuseUntilPcMode = true;
  TComScanner scanner(recorder.DevicePath(), Hooked(recorder));
  ASSERT_EQ(Verdict(scanner), TScanResult::rOK);
  EXPECT_TRUE(Has(AfterPcMode(recorder), 6));
  EXPECT_FALSE(Has(AfterPcMode(recorder), 11));
}

TEST(ComScannerTest, OldType0RecordersUpToSerial549GetNoVersionCommandAndNoAcknowledge) {
  struct Case {
    uint16_t serial;
    bool versionAsked;
    int afterRegisterCommand;
  };
  for (const Case c : {Case{549, false, -1}, Case{550, true, 'U'}}) {
    sim::SimRecorder recorder(Model(TLoggerType(0), c.serial));
    Prepare(recorder);
    recorder.faults.refuseUntilPcMode = true;
    TComScanner scanner(recorder.DevicePath(), Hooked(recorder));
    ASSERT_EQ(Verdict(scanner), TScanResult::rOK) << c.serial;
    const std::vector<uint8_t> after = AfterPcMode(recorder);
    EXPECT_EQ(Has(after, 4), c.versionAsked) << c.serial;
    ASSERT_TRUE(Has(after, 6)) << c.serial;
    EXPECT_EQ(After(after, 6), c.afterRegisterCommand) << c.serial;
  }
}

TEST(ComScannerTest, ARecorderThatNeverLeavesMeasurementModeFails) {
  sim::SimRecorder recorder(Model(TLoggerType(33), 4321));
  recorder.faults.refuseUntilPcMode = true;
  recorder.SetAnswer(12, {1});  // PC mode refused: the answer is not 2
  TComScanner scanner(recorder.DevicePath(), Hooked(recorder));
  EXPECT_EQ(Verdict(scanner, TScanResult::rFailed), TScanResult::rFailed);
}

TEST(ComScannerTest, APortThatCannotOpenIsAnError) {
  TComScanner scanner("/dev/velmora-no-such-port", {});
  EXPECT_EQ(Verdict(scanner, TScanResult::rError), TScanResult::rError);
}

TEST(ComScannerTest, DestroyingTheScannerEndsItsPass) {
  sim::SimRecorder recorder(Model(TLoggerType(33), 4321));
  recorder.faults.silent = true;
  auto scanner = std::make_unique<TComScanner>(recorder.DevicePath(), ScanOptions{});
  scanner.reset();  // returns once the thread has ended
  SUCCEED();
}

}  // namespace
}  // namespace velmora::test
