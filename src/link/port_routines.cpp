// Opening, powering, waking and releasing the recorder port, and the connect prompt.
#include "link/link_session.h"

#include "core/model_table.h"

namespace velmora {
namespace {

constexpr int kType5 = 5;
constexpr int kType28 = 28;
constexpr int kConnectPrompts = 3;
constexpr std::uint16_t kAfterPromptPause = 500;

}  // namespace

// False in one of the four cases: portPowered(TypeNr) is true and gUseCable is false. With the
// cable in use, or for a type that is not port powered, DTR goes on.
bool LinkSession::dtrOn(int TypeNr) const { return !(portPowered(TypeNr) && !settings.gUseCable); }

void LinkSession::Disconnect() {
  gConnected = false;
  if (observer_) observer_->Disconnected();
}

void LinkSession::SelectModel(int TypeNr) {
  recorder.TypeNr = TypeNr;
  // This only stores the rate; OpenComPort passes it to the port. TypeNr must be a valid index of
  // gTypeTable.
  settings.gBaudRate = static_cast<std::uint32_t>(gTypeTable[TypeNr].Baud);
}

bool LinkSession::OpenComPort(int TypeNr) {
  if (Form2.UsbActive()) return true;
  try {
    SerialTimeouts timeouts = Form2.ComPort.timeouts();
    // Starts from the port's current timeouts, so that only this one value changes.
    timeouts.readTotalConstantMs = settings.gCommandTimeout;
    Form2.ComPort.setTimeouts(timeouts);
    // A port that stays open keeps what was written to it: the last bytes of the
    // previous exchange may not have left yet.
    if (Form2.ComPort.isOpen() && Form2.ComPort.device() == settings.gComPort) {
      Form2.ComPort.setBaud(settings.gBaudRate);
      Form2.ComPort.clearInput();
    } else {
      Form2.ComPort.open(settings.gComPort, settings.gBaudRate);
      Form2.ComPort.clearBuffers();
    }
    Form2.ComPort.setDtr(dtrOn(TypeNr));
    Form2.ComPort.setRts(true);
  } catch (const SerialPortError& e) {
    // A failure in any step above ends here, with the session marked unpowered and disconnected
    // before the observer is told.
    gPortErrorText = e.what();
    gComError = ceDeviceError;
    gPortPowered = false;
    Disconnect();
    gDelay.Reset();
    if (observer_) observer_->ConnectionInfoChanged();
    return false;
  }
  gPortErrorText.clear();
  // The wait comes after DTR and RTS are set, so the recorder has had its power-on time before a
  // caller sends the first byte.
  wait(settings.gPowerOnDelay);
  gPortPowered = true;
  if (observer_) observer_->ConnectionInfoChanged();
  return true;
}

bool LinkSession::OpenAndWakeComPort(int TypeNr) {
  const bool opened = OpenComPort(TypeNr);
  const bool cableReset = !Form2.UsbActive() && InSet(recorder.gCableResetTypes, TypeNr) && type() != kType28;
  if (opened && (cableReset || (TypeNr == kType5 && settings.gUseCable))) {
    try {
      // Reset pulse: RTS goes off for gMclrTime, PowerOnComPort raises it again, and
      // gAfterMclrDelay passes before the caller may talk to the recorder.
      Form2.ComPort.setRts(false);
    } catch (const SerialPortError& e) {
      gPortErrorText = e.what();
    }
    wait(settings.gMclrTime);
    PowerOnComPort(TypeNr);
    wait(settings.gAfterMclrDelay);
  }
  return Form2.ComPort.isOpen() || Form2.UsbActive();
}

void LinkSession::PowerOnComPort(int TypeNr) {
  try {
    Form2.ComPort.setDtr(dtrOn(TypeNr));
    Form2.ComPort.setRts(true);
  } catch (const SerialPortError& e) {
    gPortErrorText = e.what();
    gComError = ceDeviceError;
  }
  gPortPowered = true;
}

void LinkSession::PowerOffComPort() {
  // Makes a repeated call harmless: with the power already off, the lines are not touched.
  if (!gPortPowered) return;
  try {
    Form2.ComPort.setDtr(false);
    Form2.ComPort.setRts(false);
  } catch (const SerialPortError& e) {
    gPortErrorText = e.what();
    gComError = ceDeviceError;
  }
  gPortPowered = false;
}

void LinkSession::CloseComPort() {
  // The session state is cleared before the close, so it is right even when close throws.
  gPortPowered = false;
  Disconnect();
  try {
    Form2.ComPort.close();
  } catch (const SerialPortError& e) {
    gPortErrorText = e.what();
    gComError = ceDeviceError;
  }
  gDelay.Reset();
  if (observer_) observer_->ConnectionInfoChanged();
}

void LinkSession::KeepRecorderPowered() {
  // The lines stay up and the port stays open; only the logical connection ends.
  if (!Form2.UsbActive()) PowerOnComPort(type());
  Disconnect();
}

void LinkSession::EndSession(int TypeNr) {
  if (portPowered(TypeNr)) {
    if (observer_) observer_->StatusPanel2("PowOn");
    KeepRecorderPowered();
  } else {
    if (observer_) observer_->StatusPanel2("");
    CloseComPort();
  }
}

bool LinkSession::ConnectRecorder(int TypeNr) {
  if (!Form2.UsbActive() && !OpenAndWakeComPort(TypeNr)) return fail(ceDeviceError);
  if (InSet(gProtocolTypeSets().connectWait, TypeNr)) wait(settings.gCommandWait);
  bool answered = false;
  for (int prompt = 0; prompt < kConnectPrompts && !answered; ++prompt) {
    writeByte(kConnectPrompt);
    ByteString reply;
    // Any single byte counts as an answer, whatever its value. If the second prompt is answered,
    // the third is not sent, and gCommandDelay has passed twice.
    answered = read(reply, 1) > 0;
    wait(settings.gCommandDelay);
  }
  if (!answered) {
    gComError = ceTimeoutOnCommandEcho;
    EndSession(TypeNr);
    return false;
  }
  wait(kAfterPromptPause);
  // Late answers to earlier prompts may still be waiting; left there, one could be taken for the
  // answer to the command below.
  Form2.ClearBuffer();
  CleargIoBuffer(1);
  if (!SendCommandNoAck(kCmdPcMode, 1)) {
    // EndSession can set gComError itself, for example when closing the port fails, so the
    // command's own error is saved and put back.
    const auto code = gComError;
    EndSession(TypeNr);
    gComError = code;
    return false;
  }
  if (gIoBuffer[1] != kPcModeAnswer) return fail(ceWrongData);
  gConnected = true;
  return true;
}

}  // namespace velmora
