#pragma once
#include <functional>

#include "link/connect_shell.h"
#include "link/recorder_files.h"
#include "link/retrieval_shell.h"
#include "shell/register_listing_files.h"

namespace velmora {

class MainWindow;

// The main window as the connect worker sees it. The worker calls from its own
// thread; everything that changes the window or its settings runs on the GUI
// thread while the worker waits.
class MainWindowConnectShell : public ConnectShell {
 public:
  // The worker's session: what the shell loads or reads of the recorder goes there.
  explicit MainWindowConnectShell(MainWindow& window, RecorderSession& session = ProgramSession())
      : window_(window), session_(session), listings_(session) {}

  void SwitchRecorderModel(TLoggerType type) override;
  void SetStatusBar(std::string_view text, int index) override;
  std::filesystem::path RecorderDataFolder(const std::string& recorderName) override;
  void SetRecorderFiles(const std::filesystem::path& dataFolder, const std::string& recorderName,
                        unsigned sequenceNr) override;
  bool ReadRbdFile(const std::string& recorderName) override;
  TDateTime ReadRecorderIni(const std::string& recorderName) override;
  TMBC_RES EstimateBatteryAndMemory(TDateTime now) override;
  // The sequence's start becomes the reconversion start; its data files will be new.
  void TakeMidTiming() override;
  TRegisterListings& Listings() override { return listings_.writer(); }
  void ListMddFile(const std::filesystem::path& mddFile) override;
  void ConnectionSucceeded() override;
  void SetRawCountLimits() override;
  void CheckModelConstants(const RegisterImage& image, const std::string& fileWord) override;
  void ClearPressureCorrections() override;

 private:
  void OnGuiThread(const std::function<void()>& work);

  MainWindow& window_;
  RecorderSession& session_;
  CurrentRecorderListings listings_;
};

}  // namespace velmora
