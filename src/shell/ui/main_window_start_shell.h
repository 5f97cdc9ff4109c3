#pragma once
#include <functional>

#include "setup/start_program_shell.h"
#include "shell/register_listing_files.h"

namespace velmora {

class MainWindow;

// The main window as the start worker sees it. The worker calls from its own thread;
// what reads or changes the window runs on the GUI thread while the worker waits.
class MainWindowStartShell : public ProgramStartShell {
 public:
  MainWindowStartShell(MainWindow& window, uint32_t baudRate, std::function<TDateTime()> now);

  void SetStatusBar(std::string_view text, int index) override;
  unsigned LastUplMeasNr() override;
  std::filesystem::path DataPath() override;
  std::filesystem::path ProgramDir() override;
  void RemoveRecorderPrompt(bool boxType, int timeoutSeconds) override;
  // The open group's radio settings, on the GUI thread that owns the group.
  bool ApplyGroup(RegisterImage& image, const TMeasurementDefinition& def, uint32_t newSequence, std::string& caption,
                  std::string& text) override;
  int GroupMemberCount() override;
  std::string StartedGroupLines() override;
  void WriteRddListing(const std::string& rddFile, unsigned sequence) override;
  void WriteMddListing(const std::string& mddFile) override;
  // The satellite tag's radio program from the program folder's Artic files, checked whole,
  // then stored in the tag's flash and verified.
  std::optional<ArticProgram> WriteArticProgram(LinkSession& link, std::string& error) override;

 private:
  void OnGuiThread(const std::function<void()>& work);

  MainWindow& window_;
  CurrentRecorderListings listings_;
};

}  // namespace velmora
