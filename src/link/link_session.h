#pragma once
#include "core/per_model_tables.h"
#include "core/recorder_link.h"
#include "link/com_error.h"
#include "link/com_host.h"
#include "link/delay.h"
#include "link/protocol_type_sets.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// Bytes with a fixed meaning on the wire.
inline constexpr std::uint8_t kAck = 0x55;     // 'U': acknowledge, accept, continue
inline constexpr std::uint8_t kRefuse = 0x33;  // '3': the recorder refuses; the PC asks for a resend
inline constexpr std::uint8_t kEndOfTransfer = 0xCC;
inline constexpr std::uint8_t kConnectPrompt = 0x00;
inline constexpr std::uint8_t kCmdPcMode = 12;
inline constexpr std::uint8_t kPcModeAnswer = 2;

inline constexpr std::size_t kIoBufferSize = 1048576;

// Link settings (the Communication section of the type INI and the connection options).
struct LinkSettings {
  std::string gComPort = "/dev/ttyS0";  // device path of the recorder port
  std::uint32_t gBaudRate = 9600;
  std::uint16_t gCommandTimeout = 2000;
  std::uint16_t gPowerOnDelay = 500;
  std::uint16_t gMclrTime = 500;
  std::uint16_t gAfterMclrDelay = 50;
  std::uint16_t gCommandDelay = 100;
  std::uint8_t gConnectRetries = 3;
  std::uint16_t gConnectRetryDelay = 100;
  std::uint16_t gCommandWait = 100;
  std::uint16_t gEchoDelay = 50;
  std::uint16_t gByteDelay = 30;
  bool gUseCable = false;
  bool gCheckDataEchoSnms = true;
  bool gCheckDataEchoUpdate = true;
};

// What the link needs to know of the current recorder.
struct LinkRecorder {
  int TypeNr = 2;                                                   // TLoggerType ordinal
  int RecVersion = 0;                                               // firmware version
  TypeSet gPowOnTypes = TypeSetOf(velmora::gPowOnTypes);            // powered from the port lines
  TypeSet gCableResetTypes = TypeSetOf(velmora::gCableResetTypes);  // reset pulse when the port opens
};

// What the link tells the rest of the program (status bar, recorder state).
class LinkObserver {
 public:
  virtual ~LinkObserver() = default;
  virtual void ConnectionInfoChanged() {}
  virtual void StatusPanel2(std::string_view text) {}
  // The recorder was marked off-line.
  virtual void Disconnected() {}
};

// One recorder conversation's state: the I/O buffer, the last result code,
// the port, the waiter and the exchange routines of the byte protocol.
class LinkSession : public RecorderCommandLink {
 public:
  LinkSession();
  LinkSession(const LinkSession&) = delete;
  LinkSession& operator=(const LinkSession&) = delete;

  LinkSettings settings;
  LinkRecorder recorder;
  TDelay gDelay;
  TComHost Form2{gDelay};
  std::vector<std::uint8_t> gIoBuffer = std::vector<std::uint8_t>(kIoBufferSize);
  std::uint8_t gComError = ceOk;
  bool gPortPowered = false;
  bool gConnected = false;
  bool gComBusy = false;
  // Why the port last failed to open or close, in the system's words.
  std::string gPortErrorText;

  void SetObserver(LinkObserver* observer) { observer_ = observer; }

  // Exchange routines: each returns success and leaves the code in gComError;
  // answer bytes go to gIoBuffer from index 1.
  bool SendCommand(std::uint8_t Cmd, int N, std::uint16_t AfterAckDelay = 0, bool Force = false);
  bool SendCommandSub(std::uint8_t Cmd, int N, std::uint8_t Sub, std::uint16_t AfterAckDelay = 0, bool Force = false);
  bool SendCommandSubText(std::uint8_t Cmd, int N, std::uint8_t Sub, std::span<const std::uint8_t> Text,
                          std::uint16_t AfterAckDelay = 0, bool Force = false);
  bool SendCommandNoAck(std::uint8_t Cmd, int N);
  bool SendCommandGetStatus(std::uint8_t Cmd);
  bool SendCommandAckStatus(std::uint8_t Cmd);
  bool SendCommandAck(std::uint8_t Cmd);
  bool SendCommandEchoedData(std::uint8_t Cmd, int N, int EchoLen, bool SendAck);
  bool SendCommandAckedData(std::uint8_t Cmd, int N, int Mode) override;
  std::span<std::uint8_t> IoBuffer() override { return gIoBuffer; }
  bool CommandHandshake(std::uint8_t Cmd);
  bool SendDataBlocks(std::uint8_t Cmd, std::span<const std::uint8_t> Data);
  // True when Cmd answered with one byte 'U'.
  bool CommandAnswersAck(std::uint8_t Cmd);

  // Makes `TypeNr` the model the link talks to, at that model's own line rate: a recorder
  // answers at no other.
  void SelectModel(int TypeNr);

  // Link routines.
  bool OpenComPort(int TypeNr);
  bool OpenAndWakeComPort(int TypeNr);
  void PowerOnComPort(int TypeNr);
  void PowerOffComPort();
  void CloseComPort();
  void KeepRecorderPowered();
  void EndSession(int TypeNr);
  bool ConnectRecorder(int TypeNr);
  void DelayAfterAck();
  void CleargIoBuffer(int N);
  // Marks the recorder off-line.
  void Disconnect();

 private:
  int type() const { return recorder.TypeNr; }
  bool portPowered(int TypeNr) const { return InSet(recorder.gPowOnTypes, TypeNr); }
  void wait(std::uint16_t ms, bool force = false) { gDelay.Delay(ms, force); }
  void write(std::span<const std::uint8_t> bytes);
  void writeByte(std::uint8_t b);
  int read(ByteString& into, int count);
  bool readEcho(std::uint8_t Cmd);
  std::uint8_t shortReadCode(int got) const;
  bool fail(std::uint8_t code);
  void begin();
  bool sendCommandCore(std::uint8_t Cmd, int N, const std::uint8_t* Sub, std::span<const std::uint8_t> Text,
                       std::uint16_t AfterAckDelay, bool Force);
  bool readAckStatus();
  bool slowEcho(std::uint8_t Cmd) const;
  bool dtrOn(int TypeNr) const;

  LinkObserver* observer_ = nullptr;
};

}  // namespace velmora
