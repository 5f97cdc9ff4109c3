#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "core/date_time.h"
#include "core/logger_type.h"
#include "core/register_image.h"
#include "core/shared_records.h"
#include "link/recorder_files.h"

namespace velmora {

// What the connect worker needs of the main window. The main window implements
// it on the GUI thread; calls that change its state block the worker until done.
class ConnectShell {
 public:
  virtual ~ConnectShell() = default;

  // The worker found a recorder of `type` and has switched its own session to
  // it: the window makes `type` its current model and reloads its settings,
  // touching no recorder session; returns when done.
  virtual void SwitchRecorderModel(TLoggerType type) = 0;
  // Status-bar panel `index` (1 sequence, 2 connection state); index 3 refreshes the
  // connection panels instead.
  virtual void SetStatusBar(std::string_view text, int index) = 0;
  // The recorder's data folder (it may not exist yet); the worker creates it.
  virtual std::filesystem::path RecorderDataFolder(const std::string& recorderName) = 0;
  // Remembers the data folder, the recorder's file names and its sequence number.
  virtual void SetRecorderFiles(const std::filesystem::path& dataFolder, const std::string& recorderName,
                                unsigned sequenceNr) = 0;
  // Loads the recorder's backup image into gRbdImage; true when one was loaded.
  virtual bool ReadRbdFile(const std::string& recorderName) = 0;
  // Reads the recorder INI (defaults when it does not exist) and makes the choices kept for a
  // retrieval the active ones; returns the transmission start the program now holds for a
  // telemetry transmitter, which its reports tell.
  virtual TDateTime ReadRecorderIni(const std::string& recorderName) = 0;
  // The battery and memory estimate of the connected recorder from its RID at the worker's
  // clock; a bytes-used count beyond the recorder's capacity is corrected and told.
  virtual TMBC_RES EstimateBatteryAndMemory(TDateTime now) = 0;
  // A measurement sequence with unretrieved data was found: its timing and definition.
  virtual void TakeMidTiming() = 0;
  // Listings written beside the register files.
  virtual TRegisterListings& Listings() = 0;
  // The listing and comparison of an existing .MDD file of the sequence.
  virtual void ListMddFile(const std::filesystem::path& mddFile) { (void)mddFile; }
  // The raw-count maxima of the out-of-range limits follow the connected recorder's model and
  // firmware; called before its calibration ranges are loaded and before its INI restores the
  // user's limits.
  virtual void SetRawCountLimits() {}
  // The conversion engine's own checks of the constants of the inner-temperature,
  // load-cell and satellite-tag models.
  virtual void CheckModelConstants(const RegisterImage& image, const std::string& fileWord) {
    (void)image;
    (void)fileWord;
  }
  // The connection succeeded: refresh the connection panels.
  virtual void ConnectionSucceeded() {}
  // Near the end of a successful connection: the pressure temperature correction and
  // the pressure-only temperature correction are switched off (the conversion's choices).
  virtual void ClearPressureCorrections() {}
};

}  // namespace velmora
