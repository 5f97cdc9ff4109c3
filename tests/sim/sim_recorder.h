#pragma once
#include "platform/unique_fd.h"
#include "platform/wake_event.h"
#include "sim/sim_memory.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace velmora::sim {

// How the simulated recorder answers one command byte.
enum class SimForm {
  Ignore,       // unknown command: no answer
  Prompt,       // echo, then 'U' (the connect prompt and test command 0)
  NoAck,        // echo and the answer at once
  Ack,          // echo, wait for 'U', then the answer
  Status,       // echo and a status byte
  AckStatus,    // echo, wait for 'U', then a status byte
  AckedData,    // echo, wait for 'U', then per data byte: echo, wait for 'U' or 0xCC, maybe read-back
  BlockUpload,  // echo, wait for 'U', count, 256-byte blocks each confirmed by CRC
};

struct SimCommand {
  SimForm form = SimForm::Ignore;
  int dataLength = 0;      // AckedData: bytes the PC sends
  bool readBack = false;   // AckedData: send each byte back once more after the acknowledge
};

// One recorder model, by plain parameters.
struct SimModel {
  std::uint8_t typeCode = 33;
  std::uint8_t productionNumber = 1;
  std::uint16_t serial = 1234;
  std::uint8_t firmware = 10;
  int registerCount = 256;
  int ramSize = 64;
  int checksumRegister = 0;
  std::uint32_t baud = 0;  // 0: answers at any rate
  std::map<std::uint8_t, SimCommand> commands = DefaultCommands();

  static std::map<std::uint8_t, SimCommand> DefaultCommands();
};

// Faults the test can switch on while the recorder runs.
struct SimFaults {
  std::atomic<bool> silent{false};           // answers nothing
  std::atomic<int> refuseCommand{-1};        // status '3' for this command
  std::atomic<int> corruptEchoOf{-1};        // wrong echo for this command
  std::atomic<int> corruptDataEchoAt{-1};    // wrong echo of this data byte (1-based) of acked data
  std::atomic<int> stallAfterBytes{-1};      // stops answering after this many received bytes
  std::atomic<int> answerDelayMs{0};         // pause before each answer
  std::atomic<int> corruptBlockCrc{-1};      // wrong CRC for this upload block (0-based)
};

struct SimEvent {
  std::chrono::steady_clock::time_point time;
  std::uint8_t byte;
};

// One completed acked data write as the recorder saw it.
struct SimDataWrite {
  std::uint8_t command;
  std::vector<std::uint8_t> data;
  std::vector<std::uint8_t> terminators;  // the 'U' or 0xCC after each byte
};

// A recorder on a pseudo-terminal, on its own thread. The program opens
// DevicePath() with its real serial port.
class SimRecorder {
public:
  explicit SimRecorder(SimModel model = {});
  ~SimRecorder();
  SimRecorder(const SimRecorder&) = delete;
  SimRecorder& operator=(const SimRecorder&) = delete;

  const std::string& DevicePath() const { return path_; }
  SimFaults faults;

  // The answer bytes of an Ack or NoAck command (identity and PC mode have defaults).
  void SetAnswer(std::uint8_t command, std::vector<std::uint8_t> answer);
  void SetStatus(std::uint8_t command, std::uint8_t status);
  // An answer given once, before the answer set above (queued answers go first, in order).
  void QueueAnswer(std::uint8_t command, std::vector<std::uint8_t> answer);

  std::vector<SimEvent> Received() const;
  std::vector<std::uint8_t> ReceivedBytes() const;
  std::vector<std::uint8_t> SentBytes() const;
  // The writes so far; waits up to a few seconds for at least `atLeast` of them,
  // since the recorder records a write after the program's last byte.
  std::vector<SimDataWrite> DataWrites(std::size_t atLeast = 0) const;
  // The last completed upload; waits a few seconds for one when none is complete.
  std::vector<std::uint8_t> Uploaded(bool wait = true) const;
  void ClearLog();
  const SimModel& Model() const { return model_; }
  std::vector<std::uint8_t> Registers() const;
  // Gives the recorder a measurement memory served with commands 7 and '1';
  // set before the program talks to it.
  SimMemoryServer& SetMemory(std::vector<std::uint8_t> memory, SimPacketFormat format);

private:
  int next(int timeoutMs);
  void send(std::vector<std::uint8_t> bytes);
  void run();
  void handle(std::uint8_t cmd);
  bool waitAck();
  std::vector<std::uint8_t> answerFor(std::uint8_t cmd);
  void ackedData(std::uint8_t cmd, const SimCommand& c);
  void blockUpload();
  void serveMemory(std::uint8_t cmd);

  SimModel model_;
  UniqueFd master_, slave_;
  std::string path_;
  WakeEvent stop_;
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::map<std::uint8_t, std::vector<std::uint8_t>> answers_;
  std::map<std::uint8_t, std::uint8_t> statuses_;
  std::map<std::uint8_t, std::vector<std::vector<std::uint8_t>>> queued_;
  std::vector<SimEvent> received_;
  std::vector<std::uint8_t> sent_;
  std::vector<SimDataWrite> writes_;
  std::vector<std::uint8_t> uploaded_;
  std::vector<std::uint8_t> registers_;
  int receivedCount_ = 0;
  std::unique_ptr<SimMemoryServer> memory_;
  std::thread thread_;
};

}  // namespace velmora::sim
