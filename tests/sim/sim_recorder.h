#pragma once
#include "platform/unique_fd.h"
#include "platform/wake_event.h"
#include "sim/sim_boot_loader.h"
#include "sim/sim_continuous_heart.h"
#include "sim/sim_flash.h"
#include "sim/sim_hold.h"
#include "sim/sim_mes_pages.h"
#include "sim/sim_memory.h"
#include "sim/sim_sat_tag.h"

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

namespace velmora {
class SerialPort;
}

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
  EchoedData,   // echo, maybe wait for 'U', then each data byte echoed once or twice
  TotalErase,   // echo, wait for 'U', then one byte 1 per erased unit and 'U' (or '3' when refused)
  SubCommand,   // echo, wait for 'U', a sub-command byte and dataLength text bytes, then the answer
};

struct SimCommand {
  SimForm form = SimForm::Ignore;
  int dataLength = 0;        // AckedData, EchoedData: bytes the PC sends
  bool readBack = false;     // AckedData: send each byte back once more after the acknowledge
  int echoLength = 1;        // EchoedData: copies of each byte sent back
  bool ackFirst = true;      // EchoedData: the PC acknowledges the command before the data
  bool subIsLength = false;  // SubCommand: the sub-command byte counts the text bytes that follow
  bool echoSub = false;      // SubCommand: without a set answer, the sub-command byte and 'U'
};

// Commands whose answers and writes the simulated recorder keeps in its state.
inline constexpr std::uint8_t kSimCmdRam = 5;
inline constexpr std::uint8_t kSimCmdRid = 6;
inline constexpr std::uint8_t kSimCmdSettings = 8;
inline constexpr std::uint8_t kSimCmdIdentity = 10;
inline constexpr std::uint8_t kSimCmdPcMode = 12;
inline constexpr std::uint8_t kSimCmdClearRam = 13;
inline constexpr std::uint8_t kSimCmdWriteClock = 22;
inline constexpr std::uint8_t kSimCmdReadClock = 23;
inline constexpr std::uint8_t kSimCmdWriteControl = 24;
inline constexpr std::uint8_t kSimCmdReadControl = 25;
inline constexpr std::uint8_t kSimCmdWriteTrim = 26;
inline constexpr std::uint8_t kSimCmdReadTrim = 27;
inline constexpr std::uint8_t kSimCmdOldProbe = 138;
// The online reading of the older online windows: the counts the test gives with SetAnswer.
inline constexpr std::uint8_t kSimCmdOnlineReading = 2;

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
  // The model's own answers of Ack or NoAck commands (SetAnswer and QueueAnswer go first).
  std::map<std::uint8_t, std::vector<std::uint8_t>> answers;
  // Command that answers the type code and the firmware version.
  std::uint8_t versionCommand = 4;
  // Register image from register 1 (empty: registerCount zeros) and RAM from byte 1
  // (empty: ramSize zeros).
  std::vector<std::uint8_t> registers;
  std::vector<std::uint8_t> ram;
  // The clock as command 23 reads it (BCD day, month, year, second, minute, hour),
  // its two control bytes (command 25) and the trim byte (command 27).
  std::vector<std::uint8_t> clock{0x15, 0x03, 0x24, 0x56, 0x34, 0x12};
  std::vector<std::uint8_t> clockControl{0x00, 0x20};
  std::uint8_t trim = 31;
  // Units a total erase reports with a byte 1 each.
  int eraseUnits = 13;
  // Command that writes the leading registers (the settings header); 0: none.
  std::uint8_t headerCommand = 0;
  // Register before the first one the header write fills, and for the heart-rate
  // models the header length after which the bytes go on at register 201 (0: none).
  int headerOffset = 15;
  int headerSplit = 0;
  // Command that takes the retrieved or stopped state; 0: none. One data byte is the sleep
  // mode (register 45), as the newer layouts take it; three are the settings checksum (low
  // byte first, kept at checksumRegister) and then the sleep mode, as the MSO layout takes it.
  std::uint8_t statusCommand = 0;

  static std::map<std::uint8_t, SimCommand> DefaultCommands();
};

// Faults the test can switch on while the recorder runs.
struct SimFaults {
  std::atomic<bool> silent{false};         // answers nothing
  std::atomic<int> refuseCommand{-1};      // status '3' for this command
  std::atomic<int> corruptEchoOf{-1};      // wrong echo for this command
  std::atomic<int> corruptDataEchoAt{-1};  // wrong echo of this data byte (1-based) of acked data
  std::atomic<int> stallAfterBytes{-1};    // stops answering after this many received bytes
  std::atomic<int> answerDelayMs{0};       // pause before each answer
  std::atomic<int> corruptBlockCrc{-1};    // wrong CRC for this upload block (0-based)
  // In measurement mode: every command but the test (0) and PC mode (12) is refused with
  // '3' until PC mode is asked for.
  std::atomic<bool> refuseUntilPcMode{false};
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
  // Stops the recorder before a chosen answer or packet until the test releases it.
  SimHold hold;

  // The answer bytes of an Ack or NoAck command (identity and PC mode have defaults).
  void SetAnswer(std::uint8_t command, std::vector<std::uint8_t> answer);
  void SetStatus(std::uint8_t command, std::uint8_t status);
  // An answer given once, before the answer set above (queued answers go first, in order).
  void QueueAnswer(std::uint8_t command, std::vector<std::uint8_t> answer);
  // Bytes the device sends of its own accord (a receiver passing on what it picks up).
  void Stream(std::vector<std::uint8_t> bytes) { send(std::move(bytes)); }

  // True when the recorder will send nothing until the program writes again: it waits for
  // the program's next byte (or for its own wait on the program to end), has read every byte the program wrote (`written`) and everything
  // it sent was taken (`taken`). A read that waits then would only wait its time-out out.
  bool Quiet(std::uint64_t written, std::uint64_t taken) const;
  // Lets every read of `port` that the recorder leaves without an answer end at once, as at its
  // time-out (SerialPort::setReadWaitHook). The recorder outlives the port's reads.
  void EndReadsItLeavesWaiting(velmora::SerialPort& port) const;
  // Waits until the recorder has answered all the program wrote to `port`: it waits for the
  // program again and every byte it sent was taken or waits in the port's input.
  void WaitUntilAnswered(const velmora::SerialPort& port) const;

  std::vector<SimEvent> Received() const;
  std::vector<std::uint8_t> ReceivedBytes() const;
  std::vector<std::uint8_t> SentBytes() const;
  // The writes so far; waits for at least `atLeast` of them (the bound only stops a broken
  // build), since the recorder records a write after the program's last byte and its own
  // last answer.
  std::vector<SimDataWrite> DataWrites(std::size_t atLeast = 0) const;
  // The last completed upload; waits for one when none is complete.
  std::vector<std::uint8_t> Uploaded(bool wait = true) const;
  void ClearLog();
  const SimModel& Model() const { return model_; }
  std::vector<std::uint8_t> Registers() const;
  // Gives the recorder a measurement memory served with commands 7 and '1';
  // set before the program talks to it.
  SimMemoryServer& SetMemory(std::vector<std::uint8_t> memory, SimPacketFormat format);
  std::vector<std::uint8_t> Ram() const;
  // Gives the recorder a flash of `blocks` 64 KiB blocks for the block probe ('1' with a
  // block address), the block erases and the total erases; set before the program talks
  // to it, and not together with a measurement memory.
  SimFlash& SetFlash(int blocks);
  // Makes the recorder a satellite tag: its radio and buffer commands answer as the tag's.
  SimSatelliteTag& SetSatelliteTag();
  // Gives the satellite tag its boot loader, which moves the line rate the recorder hears at.
  SimBootLoader& SetBootLoader();
  // Gives a telemetry transmitter its page memory of MES packets ('*' starts the
  // transfer); set before the program talks to it.
  SimMesPages& SetMesPages(std::vector<std::uint8_t> data, int pageCount);
  // Whether the last page transfer was ended with 0xCC; waits for the end,
  // since the recorder sees it after the program's last byte.
  bool MesTransferEnded() const;
  // Gives a heart-rate recorder its on-line continuous measurement, which collects
  // `collectedBytes`; set before the program talks to it.
  SimContinuousHeart& SetContinuousHeart(std::uint32_t collectedBytes);
  // Ends the collection: the recorder answers its count. False when none had started.
  bool EndContinuousHeartCollection();
  std::vector<std::uint8_t> Clock() const;
  std::uint8_t Trim() const;
  // Bytes that arrived at a line rate other than the model's (heard as noise).
  int BytesAtWrongRate() const { return wrongRateBytes_.load(); }

 private:
  int next(int timeoutMs);
  void send(std::vector<std::uint8_t> bytes);
  void run();
  void handle(std::uint8_t cmd);
  bool waitAck();
  std::vector<std::uint8_t> answerFor(std::uint8_t cmd);
  void ackedData(std::uint8_t cmd, const SimCommand& c);
  void blockUpload();
  void serveMemory(SimMemoryServer& memory, std::uint8_t cmd);
  void sendWithHold(std::vector<std::uint8_t> answer);
  void serveFlash(SimFlash& flash, std::uint8_t cmd);
  void serveOldProbe(SimFlash& flash);
  void serveMesPages(SimMesPages& pages);
  void flashWrite(std::uint8_t cmd, const std::vector<std::uint8_t>& data);
  void echoedData(std::uint8_t cmd, const SimCommand& c);
  void totalErase(std::uint8_t status);
  void subCommand(std::uint8_t cmd, const SimCommand& c);
  void store(std::uint8_t cmd, const std::vector<std::uint8_t>& data);
  void storeHeader(const std::vector<std::uint8_t>& data);
  void storeStatus(const std::vector<std::uint8_t>& data);
  void clearRamOn(std::uint8_t cmd, std::uint8_t status);
  void commit(std::uint8_t cmd, SimDataWrite write);
  void logWrite(SimDataWrite write);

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
  std::vector<std::uint8_t> ram_;
  std::vector<std::uint8_t> clock_;
  std::vector<std::uint8_t> clockControl_;
  std::uint8_t trim_ = 0;
  int receivedCount_ = 0;
  // Every byte read from the program and every byte sent (counted before it goes), never cleared.
  std::uint64_t readTotal_ = 0;
  std::uint64_t sentTotal_ = 0;
  bool waitingForProgram_ = false;  // in next(), waiting for the program's next byte
  std::atomic<int> wrongRateBytes_{0};
  // The parts a test gives the recorder, handed over under mutex_: the recorder's thread
  // takes its own reference before it serves one, so a part replaced or set while a
  // transfer ends lives until that transfer is done.
  template <class Part>
  std::shared_ptr<Part> attached(const std::shared_ptr<Part>& part) const {
    std::lock_guard lock(mutex_);
    return part;
  }
  std::shared_ptr<SimMemoryServer> memory_;
  std::shared_ptr<SimFlash> flash_;
  std::shared_ptr<SimSatelliteTag> tag_;
  std::shared_ptr<SimBootLoader> bootLoader_;
  std::atomic<std::uint32_t> lineRate_{0};  // the rate the recorder hears at now; 0: any
  std::shared_ptr<SimMesPages> mesPages_;
  std::shared_ptr<SimContinuousHeart> continuousHeart_;
  bool mesEnded_ = false;
  std::thread thread_;
};

}  // namespace velmora::sim
