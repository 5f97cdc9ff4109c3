#pragma once
// The main window's view of the recorder link: the port it may have to release.
#include "shell/main_form.h"

namespace velmora {

class LinkSession;

class LinkSessionPort : public MainFormLink {
 public:
  LinkSessionPort(LinkSession& session, RecorderSession& recorderSession)
      : session_(session), recorderSession_(recorderSession) {}

  bool PortPowered() const override;
  // Closing the port ends the connection: the program's on-line flag follows.
  void CloseComPort() override;
  void Wait(uint16_t milliseconds) override;
  // A setting that names no port leaves the link's port as it was.
  void ApplyCommunication(const CommunicationSettings& settings) override;
  void SelectModel(TLoggerType type) override;
  void SetBaudRate(uint32_t rate) override;
  void SetDataEchoChecks(bool snms, bool update) override;

 private:
  LinkSession& session_;
  RecorderSession& recorderSession_;  // the recorder the link is on line with
};

}  // namespace velmora
