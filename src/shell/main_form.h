#pragma once
// The main window's logic: folders, the current model and what a model change
// resets, the type and recorder INI files, production mode and the caption.
// The Qt window shows what this computes; tests drive it without a display.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "calibration/reconversion_definition.h"
#include "conversion/out_of_range.h"
#include "core/recorder_session.h"
#include "core/register_image.h"
#include "core/user_settings.h"
#include "core/application_type.h"
#include "core/logger_type.h"
#include "setup/definition_ini.h"
#include "setup/template_list.h"
#include "shell/conversion_choices.h"
#include "shell/recorder_ini.h"
#include "shell/type_ini.h"

namespace velmora {

namespace platform {
class SettingsStore;
}

// What the logic asks of its window.
class MainFormView {
 public:
  virtual ~MainFormView() = default;
  virtual void CloseAllChildren() = 0;
  virtual void SetCaptionText(const std::string& caption) = 0;
  virtual void SetPanel(int index, const std::string& text) = 0;
  virtual void RefreshMenus() = 0;
  // The box wizard is named after the model's connection.
  virtual void SetConnectionWizardCaption(const std::string& caption) = 0;
  virtual void ShowError(const std::string& text) = 0;
  // A type change: the window forgets what it kept for the earlier model (the connect's
  // baud trim, the raw display of the live values).
  virtual void ForgetModelChoices() {}
  // A message box with caption and flags; returns the button pressed (1 OK).
  virtual int Ask(const std::string& caption, const std::string& text, unsigned flags) {
    (void)caption;
    (void)flags;
    ShowError(text);
    return 1;
  }
};

// What the logic asks of the recorder link.
class MainFormLink {
 public:
  virtual ~MainFormLink() = default;
  // The serial port powers a recorder.
  virtual bool PortPowered() const = 0;
  virtual void CloseComPort() = 0;
  // A wait that the progress windows' Cancel can end.
  virtual void Wait(uint16_t milliseconds) = 0;
  // The port and timing of the type INI's [Communication] section.
  virtual void ApplyCommunication(const CommunicationSettings&) {}
  // The model the link talks to, at the model's own line rate; a recorder answers at no other.
  virtual void SelectModel(TLoggerType) {}
  // The line rate the user trimmed the model's rate to.
  virtual void SetBaudRate(uint32_t) {}
  // The echo checks of the settings writes (start sequence and register updates).
  virtual void SetDataEchoChecks(bool, bool) {}
};

// The hidden production mode: a registry value, or the keyword as first argument.
// The keyword is a setting ([Mode] "Keyword") whose default is the word the
// program always used; "M" equal to this value switches the mode on.
inline constexpr int kProductionModeValue = 1;
inline constexpr std::string_view kDefaultProductionKeyword = "QUINCE";
bool ReadProductionMode(const platform::SettingsStore& registry, const std::vector<std::string>& arguments);

// The model made current at start-up when the registry holds none: "Nr" - 1.
int DefaultRecorderNr(TApplicationType edition);

class TMainForm {
 public:
  // `dir` takes the place of the program folder; `session` is the recorder session the
  // opened files and the model changes set; `settings` the user's choices they reset and the
  // type INI fills.
  TMainForm(platform::SettingsStore& registry, std::filesystem::path dir, MainFormView& view, RecorderSession& session,
            UserSettings& settings);
  ~TMainForm();
  RecorderSession& Session() const { return session_; }
  UserSettings& Settings() const { return settings_; }

  // The recorder link; without one a model change has no port to release.
  void SetLink(MainFormLink* link);
  MainFormLink* Link() const { return link_; }

  // Creation: folders, production mode, registry model, type folder and type INI,
  // register buffers, menus and caption.
  void FormCreate(const std::vector<std::string>& arguments);
  // Closing: type INI and the registry's recorder type.
  void FormClose();

  // Data path: empty, or ending with a separator.
  const std::string& GetDataPath() const { return _DataPath; }
  void SetDataPath(const std::string& value);

  // The user's choice of model: the program's session is reset for it and the
  // window shows it.
  void SelectRecorderType(TLoggerType type, bool closeChildren);
  // The window's own state for `type` (folders, settings, menus, caption); a
  // worker that found the model has already switched its session.
  void ShowRecorderType(TLoggerType type, bool closeChildren);
  void ChangeTypeFolder(bool readMeasurementDefinition);
  bool UseUserDataPath();
  // True when the folder exists or can be made; otherwise says so in an error box.
  bool TestPath(const std::filesystem::path& path);
  void AllocateRegisterBuffers();
  // The model's default firmware; the raw-count limits follow it. With
  // `sessionFlags` the program session's firmware flags follow it too.
  void SetDefaultRecVersion(bool sessionFlags = true);
  void SetRawCountLimits();
  void SetCalculatorMemoryOfModel(bool sessionFlags = true);
  // What a type change resets beyond folders and buffers: the link's rate, the
  // retrieval and conversion choices of the earlier model.
  void ResetModelChoices();
  void ForgetRecorderFlags();
  void ClearViewsAfterOperationsOfCpEdition();

  // Register files into the images; false when the file does not exist.
  bool ReadRIDFile(const std::filesystem::path& file);
  bool ReadMIDFile(const std::filesystem::path& file);
  bool ReadMEDFile(const std::filesystem::path& file);
  // A fresh recorder's battery in `image` (read from `file`) is made full and the file
  // written again; false when that write failed.
  bool NormaliseFreshBatteryFile(RegisterImage& image, const std::filesystem::path& file);
  // Decodes the session's MID image into the measurement definition and writes the definition
  // INI of `kind`; returns the sequence's start.
  TDateTime Mid2NtNms(TNmsIniKind kind, bool showMessage, const RecorderSession& session = ProgramSession());
  // Into the session's backup image (the program's own by default).
  bool ReadRBDFile(const std::filesystem::path& file, RecorderSession& session = ProgramSession());
  // Makes a measurement (its .MID file) of the current recorder the current one;
  // a file of another recorder, or one that cannot be read, is refused with a message.
  bool LoadMidFile(const std::string& midFileName);
  // The opened sequence's own clock record (its .CLK); without one no connection time is
  // known for it, and the reconversion cannot cut at one.
  void TakeSequenceClock();
  // An older firmware's extra measurement, read from the opened sequence's RAM dump as the
  // connection read it.
  void ReadOpenedExtraMeasurement();
  // Opening a recorder from its files. OpenRecorderFile takes a .RID or a recorder
  // .INI; a failed open puts back the earlier recorder, its register images and its
  // model. Only a fresh recorder's battery is written back into its file.
  enum class RecorderOpen { Failed, Opened };
  RecorderOpen OpenRecorderFile(const std::string& path, bool allowTypeSwitch, bool silent, bool closeChildren);
  // Loads a RID file as the current recorder's image; with takeFolder its folder
  // becomes the data path and its recorder INI is read.
  bool OpenRidFile(const std::string& ridFileName, bool takeFolder);
  // The recorder whose RID was just opened becomes the selected one, with no measurement of
  // its own open yet and nothing the earlier recorder's files said of it.
  void TakeRecorderSelected(const std::string& recorderName);
  // The letter code of a recorder file name against the current model; with
  // allowTypeSwitch the model that has the code is made current.
  bool MatchRecorderFileType(const std::string& fileName, bool allowTypeSwitch, bool closeChildren);
  void Settings2Last();
  void Last2Settings();

  // Copies the current measurement's files into its conversion folder (ConvDataPath);
  // datFilePath names the copy of its data file.
  void CopyToConversionFolder();

  void WriteTypeIniFile();
  void ReadTypeIniFile(bool readMeasurementDefinition);
  void ApplyCalculatorChoices() const;
  void WriteRecIniFile();
  // The recorder INI, while a recorder is selected. A new recorder type forgets the recorder but
  // keeps its name: an INI written then would give that recorder another data path and the
  // type's fresh settings, or be a stray file in another type's folder. Until a recorder is
  // selected, what the user sets holds for the program run.
  void WriteSelectedRecorderIni();
  // With the variant flags of `session` (the connecting worker's).
  void ReadRecIniFile(const RecorderSession& session = ProgramSession());
  void ApplyRecorderIniChoices(const RecorderSession& session = ProgramSession());
  // The template list: with `onlyOne` the definition's template is appended,
  // otherwise the list is rewritten from `listed` (the selection dialog's lists).
  void WriteTemplateListFile(bool onlyOne, std::span<const TemplateListEntry> listed = {});

  // Title, model and data path; the recorder's name once a recorder is selected.
  std::string Caption() const;
  void RefreshCaption();

  TypeIniContext TypeContext() const;
  RecorderIniContext RecorderContext(const RecorderSession& session = ProgramSession()) const;

  std::filesystem::path Dir, PriTypeDir, NMSPath, RBDPath, ImportPath;
  std::string TypeIniFileName, TemplateListFileName;
  std::string UserDataPath;
  std::string DataFileName, RecorderFileName;
  // The RAM dump of the opened sequence (its .MRD, index 0 unused); empty without one.
  std::vector<uint8_t> openedRamDump;
  std::string LastRecorderName;
  uint32_t LastUplMeasNr = 0;
  bool reconvFlag = false;  // the last reconversion's results ...
  bool reconvCopy = false;  // ... were copied to the conversion folder
  std::string datFilePath;  // ... as this file
  std::filesystem::path ConvDataPath;
  bool typeChosen = false;  // a type was chosen since start-up (menu captions differ)
  // The battery calculator's parameters are asked before the first definition made without
  // a recorder after a type change.
  bool gAskCalcParameters = false;
  TypeIniSettings typeIni;
  OorSettings oorSettings;  // the out-of-range limits conversions start from
  RecorderIniSettings recorderIni;
  ConversionChoices gConversionChoices;  // of the current model; a model change resets them
  // The data reconversion definition; its start, limit set, range and time adjustment are taken
  // from and given back to their own homes (see reconversion_settings.h).
  ReconversionDefinition reconDefinition;

 private:
  void WriteRegistryRecorderType();
  void TakeRecorderIniCounts();
  // The last sequence number of the recorder just opened: the one its INI keeps when the INI
  // names a data folder, else the one of its image.
  uint32_t OpenedRecorderLastSequence(bool iniExists) const;
  bool OpenFromRecorderIni(const std::string& path, bool silent);
  bool OpenFromRidFile(const std::string& path);

  // The earlier recorder, put back when an open fails.
  struct SavedRecorder {
    std::string lastRecorderName, recorderName, recorderFileName, typeDir, dataPath, userDataPath;
    std::filesystem::path priTypeDir;
    uint32_t lastUplMeasNr = 0;
    // The counts the last retrieval left, taken over from a recorder INI before its RID is read.
    int32_t lastUplNrByte = 0, userNrData = 0;
    int64_t lastUplNrData = 0;
    RecorderIniSettings recorderIni;  // what the recorder's INI gave, read again by a failing open
    std::vector<std::string> recentMeasurements;
    RegisterImage rid, mid;
    TLoggerType model{};
    int32_t serial = 0;  // an INI's name sets it before the open can fail
    bool recorderNotSelected = true;
  };
  SavedRecorder saved_;
  void ReleasePoweredPort();

  platform::SettingsStore& registry_;
  MainFormView& view_;
  RecorderSession& session_;
  UserSettings& settings_;
  MainFormLink* link_ = nullptr;
  std::string _DataPath;
};

}  // namespace velmora
