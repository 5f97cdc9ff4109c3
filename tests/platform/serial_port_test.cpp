#include "platform/serial_baud.h"
#include "platform/serial_port.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <thread>
#include <vector>

namespace velmora {
namespace {

using Clock = std::chrono::steady_clock;

long msSince(Clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count();
}

// Far longer than any test takes: reaching it means the behaviour under test is broken.
constexpr int kOnlyABrokenBuildMs = 60000;

// Polls `done` until it holds; false only after the generous bound.
template <class Done>
bool WaitFor(Done done) {
  const auto t0 = Clock::now();
  while (!done()) {
    if (msSince(t0) > kOnlyABrokenBuildMs) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Reads exactly `count` bytes from the recorder's end, however they are split up.
std::vector<std::uint8_t> ReadFromLine(int fd, std::size_t count) {
  std::vector<std::uint8_t> got;
  while (got.size() < count) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, kOnlyABrokenBuildMs) != 1) break;
    std::uint8_t buffer[64];
    const auto n = ::read(fd, buffer, std::min(sizeof buffer, count - got.size()));
    if (n <= 0) break;
    got.insert(got.end(), buffer, buffer + n);
  }
  return got;
}

// A pseudo-terminal pair: the port under test opens the slave by its path.
class SerialPortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    int master = -1, slave = -1;
    char name[128] = {};
    ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
    master_ = UniqueFd(master);
    slave_ = UniqueFd(slave);  // kept open so the master never sees a hang-up
    path_ = name;
  }
  SerialTimeouts quick(int constantMs) {
    SerialTimeouts t;
    t.readTotalMultiplierMs = 0;
    t.readTotalConstantMs = constantMs;
    t.readIntervalMs = 0;
    return t;
  }
  UniqueFd master_, slave_;
  std::string path_;
};

TEST_F(SerialPortTest, ExchangesBytesAtATrimmedBaudRate) {
  SerialPort port;
  port.open(path_, 9347);
  EXPECT_EQ(lineBaud(master_.get()), 9347u);
  port.setDtr(true);  // no modem lines on a pseudo-terminal: accepted quietly
  port.setRts(false);
  const std::array<std::uint8_t, 3> out{0x00, 0x55, 0xCC};
  EXPECT_EQ(port.write(out), 3u);
  EXPECT_EQ(ReadFromLine(master_.get(), 3), std::vector<std::uint8_t>(out.begin(), out.end()));

  const std::uint8_t answer[] = {10, 33};
  ASSERT_EQ(::write(master_.get(), answer, 2), 2);
  ASSERT_TRUE(WaitFor([&] { return port.inputCount() >= 2; }));  // the line may be slow to pass them on
  port.setTimeouts(quick(500));
  std::array<std::uint8_t, 4> in{};
  EXPECT_EQ(port.read(in), 2u);  // short: the total time-out ends it
  EXPECT_EQ(in[0], 10);
  EXPECT_EQ(in[1], 33);
}

TEST_F(SerialPortTest, ReadGivesUpAfterTotalTimeout) {
  SerialPort port;
  port.open(path_, 9600);
  port.setTimeouts(quick(150));
  std::array<std::uint8_t, 1> in{};
  auto t0 = Clock::now();
  EXPECT_EQ(port.read(in), 0u);
  EXPECT_GE(msSince(t0), 140);
}

TEST_F(SerialPortTest, IntervalTimeoutEndsAReadAfterTheLastByte) {
  SerialPort port;
  port.open(path_, 9600);
  SerialTimeouts t;
  t.readTotalMultiplierMs = 0;
  t.readTotalConstantMs = 0;
  t.readIntervalMs = 100;
  port.setTimeouts(t);
  const std::uint8_t b = 7;
  ASSERT_EQ(::write(master_.get(), &b, 1), 1);
  std::array<std::uint8_t, 8> in{};
  EXPECT_EQ(port.read(in), 1u);
}

TEST_F(SerialPortTest, AbortEndsABlockedReadAtOnce) {
  SerialPort port;
  port.open(path_, 9600);
  port.setTimeouts(quick(2 * kOnlyABrokenBuildMs));
  std::thread canceller([&] {
    while (!port.readPending()) std::this_thread::yield();  // the read is blocked now
    port.abortPendingIo();
  });
  std::array<std::uint8_t, 1> in{};
  auto t0 = Clock::now();
  EXPECT_EQ(port.read(in), 0u);
  canceller.join();
  EXPECT_LT(msSince(t0), kOnlyABrokenBuildMs);
  // The abort was for that read only: the next one waits again.
  port.setTimeouts(quick(100));
  t0 = Clock::now();
  EXPECT_EQ(port.read(in), 0u);
  EXPECT_GE(msSince(t0), 90);
}

// Reads block in the driver while bytes come; a silent line hands over to the exact wait.
TEST_F(SerialPortTest, ReadCollectsBytesThatComeInPieces) {
  SerialPort port;
  port.open(path_, 9600);
  port.setTimeouts(quick(2 * kOnlyABrokenBuildMs));
  const std::uint8_t first[] = {1, 2}, rest[] = {3, 4};
  ASSERT_EQ(::write(master_.get(), first, 2), 2);
  std::thread recorder([&] {
    while (!port.readPending()) std::this_thread::yield();
    ASSERT_EQ(::write(master_.get(), rest, 2), 2);
  });
  std::array<std::uint8_t, 4> in{};
  EXPECT_EQ(port.read(in), 4u);
  recorder.join();
  EXPECT_EQ(in, (std::array<std::uint8_t, 4>{1, 2, 3, 4}));
}

TEST_F(SerialPortTest, SilenceLongerThanABlockingReadStillWaitsTheWholeTimeout) {
  SerialPort port;
  port.open(path_, 9600);
  port.setTimeouts(quick(600));
  const std::uint8_t b = 9;
  ASSERT_EQ(::write(master_.get(), &b, 1), 1);
  ASSERT_TRUE(WaitFor([&] { return port.inputCount() >= 1; }));
  std::array<std::uint8_t, 2> in{};
  const auto t0 = Clock::now();
  EXPECT_EQ(port.read(in), 1u);
  EXPECT_GE(msSince(t0), 590);
}

// A device that will send nothing more ends a waiting read through the hook, keeping what
// came: no wall-time time-out is waited out. The counts the hook is given see every byte.
TEST_F(SerialPortTest, AReadWaitHookEndsAWaitingReadWithWhatCame) {
  SerialPort port;
  port.open(path_, 9600);
  port.setTimeouts(quick(2 * kOnlyABrokenBuildMs));
  const std::uint8_t out[] = {5, 6};
  EXPECT_EQ(port.write(out), 2u);
  EXPECT_EQ(port.bytesWritten(), 2u);
  const std::uint8_t answer[] = {1, 2, 3};
  ASSERT_EQ(::write(master_.get(), answer, 3), 3);
  int asked = 0;
  port.setReadWaitHook([&] {
    ++asked;
    return port.bytesTaken() == 3;  // the device sent three bytes and stopped
  });
  std::array<std::uint8_t, 8> in{};
  const auto t0 = Clock::now();
  EXPECT_EQ(port.read(in), 3u);
  EXPECT_LT(msSince(t0), kOnlyABrokenBuildMs);
  EXPECT_GE(asked, 1);
  EXPECT_EQ((std::vector<std::uint8_t>(in.begin(), in.begin() + 3)), (std::vector<std::uint8_t>{1, 2, 3}));
  // Bytes a clear drops count as taken.
  port.setReadWaitHook(nullptr);
  ASSERT_EQ(::write(master_.get(), answer, 2), 2);
  ASSERT_TRUE(WaitFor([&] { return port.inputCount() >= 2; }));
  port.clearInput();
  EXPECT_EQ(port.bytesTaken(), 5u);
}

TEST_F(SerialPortTest, HungUpLineEndsARead) {
  SerialPort port;
  port.open(path_, 9600);
  port.setTimeouts(quick(2 * kOnlyABrokenBuildMs));
  master_.reset();
  std::array<std::uint8_t, 1> in{};
  const auto t0 = Clock::now();
  EXPECT_EQ(port.read(in), 0u);
  EXPECT_LT(msSince(t0), kOnlyABrokenBuildMs);
}

TEST_F(SerialPortTest, ClearBuffersDropsPendingInput) {
  SerialPort port;
  port.open(path_, 9600);
  const std::uint8_t junk[] = {1, 2, 3};
  ASSERT_EQ(::write(master_.get(), junk, 3), 3);
  ASSERT_TRUE(WaitFor([&] { return port.inputCount() >= 3; }));
  EXPECT_EQ(port.inputCount(), 3u);
  port.clearBuffers();
  EXPECT_EQ(port.inputCount(), 0u);
}

// The end byte of a transfer followed at once by the next command's clearing
// must still reach the recorder.
TEST_F(SerialPortTest, ClearBuffersKeepsWrittenOutput) {
  SerialPort port;
  port.open(path_, 9600);
  const std::uint8_t end[] = {0xCC};
  ASSERT_EQ(port.write(end), 1u);
  port.clearBuffers();
  std::uint8_t got = 0;
  pollfd p{master_.get(), POLLIN, 0};
  ASSERT_EQ(::poll(&p, 1, kOnlyABrokenBuildMs), 1);
  ASSERT_EQ(::read(master_.get(), &got, 1), 1);
  EXPECT_EQ(got, 0xCC);
}

// A port closed right after its last byte and opened again still delivers it.
TEST_F(SerialPortTest, ReopeningKeepsTheLastByteWrittenBeforeClosing) {
  SerialPort port;
  port.open(path_, 9600);
  const std::uint8_t end[] = {0xCC};
  ASSERT_EQ(port.write(end), 1u);
  port.close();
  port.open(path_, 9600);
  std::uint8_t got = 0;
  pollfd p{master_.get(), POLLIN, 0};
  ASSERT_EQ(::poll(&p, 1, kOnlyABrokenBuildMs), 1);
  ASSERT_EQ(::read(master_.get(), &got, 1), 1);
  EXPECT_EQ(got, 0xCC);
}

TEST(SerialPortOpen, FailureNamesTheDeviceAndReason) {
  SerialPort port;
  try {
    port.open("/dev/velmora-no-such-port", 9600);
    FAIL() << "open succeeded";
  } catch (const SerialPortError& e) {
    std::string text = e.what();
    EXPECT_NE(text.find("/dev/velmora-no-such-port"), std::string::npos) << text;
    EXPECT_NE(text.find("No such file"), std::string::npos) << text;
  }
  EXPECT_FALSE(port.isOpen());
}

TEST(SerialPortOpen, LackOfRightsNamesTheDialoutGroup) {
  std::string text = serialOpenFailureText("/dev/ttyUSB0", EACCES);
  EXPECT_NE(text.find("/dev/ttyUSB0"), std::string::npos) << text;
  EXPECT_NE(text.find("dialout"), std::string::npos) << text;
}

TEST(SerialPortOpen, NotATerminalIsRefused) {
  SerialPort port;
  EXPECT_THROW(port.open("/dev/null", 9600), SerialPortError);
}

TEST_F(SerialPortTest, SecondOpenOfTheSamePortIsRefusedAsInUse) {
  SerialPort first, second;
  first.open(path_, 9600);
  try {
    second.open(path_, 9600);
    FAIL() << "second open succeeded";
  } catch (const SerialPortError& e) {
    EXPECT_NE(std::string(e.what()).find("in use"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace velmora
