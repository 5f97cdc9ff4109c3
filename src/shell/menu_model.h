#pragma once
// The main window's menus as data: which items exist, where they sit, and which
// of them are visible, enabled and how they read for a recorder model, its
// firmware, the edition and the connection state. The window builds its menus
// from this table and asks it again whenever a menu opens or the model changes.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/application_type.h"

namespace velmora {

enum class MenuId : uint16_t {
  // Main menu
  File,
  Edit,
  Recorder,
  Settings,
  View,
  Wizards,
  Window,
  Help,
  Production,
  Test,
  Script,
  // File
  FileNewRecorderType,
  FileBrowseRecorder,
  FileBrowseMid,
  FileSelectMeasurement,
  FileReconvertData,
  FileReconvertCurrent,
  FileImport,
  FileImportArgos,
  FileRecorderBackup,
  FilePrint,
  FileCloseAll,
  FileExit,
  // Edit
  EditReconvertDefinitions,
  EditDataDefinition,
  EditTemperatureDefinition,
  EditInnerTemperatureDefinition,
  EditPressureDefinition,
  EditLightDefinition,
  EditConductivityDefinition,
  Edit3D,
  Edit2D,
  EditGpsDefinition,
  EditMagneticDefinition,
  EditHeartDefinition,
  EditActivityDefinition,
  EditLoadCellDefinition,
  // Recorder
  RecorderConnect,
  RecorderRetrieve,
  RecorderDefine,
  RecorderStart,
  RecorderRestart,
  RecorderSleep,
  RecorderDisconnect,
  RecorderOnlineHeart,
  RecorderTestController,
  RecorderTransmitEcho,
  RecorderCommand1,
  RecorderCommand2,
  RecorderRetrieveMes,
  RecorderOnline,
  RecorderCompassPitchRoll,
  RecorderCompassHorizontal,
  RecorderCompassVertical,
  RecorderCompassUserCal,
  RecorderOnlineSecondary,
  RecorderOnlineBurnWire,
  RecorderRetrieveSection,
  RecorderSectionBulk,
  RecorderSectionBulk1024,
  RecorderSectionConvert,
  RecorderSectionConvert1024,
  RecorderSectionCTilt,
  RecorderSectionLight,
  RecorderSectionLight1024,
  RecorderSectionStatistics,
  RecorderSectionStatistics1024,
  RecorderSectionLog,
  RecorderReadRadioProgram,
  // Settings
  SettingsDirectories,
  SettingsCommunication,
  SettingsSerialPorts,
  SettingsParameters,
  SettingsBaudTrim,
  SettingsConnection,
  SettingsRetrieve,
  SettingsPreferences,
  SettingsUnits,
  SettingsDataFileFormat,
  SettingsNmsCalc,
  SettingsPasteurisation,
  SettingsViewData,
  SettingsOutOfRange,
  SettingsOorLimits,
  SettingsOorCorrection,
  SettingsTsd,
  SettingsRoc,
  SettingsMeasurementIntervals,
  SettingsOptions,
  // View
  ViewRecorderInformation,
  ViewCalibrationInformation,
  ViewDownloadInformation,
  ViewDataTrend,
  ViewMeasurementData,
  ViewOnline,
  ViewOnlineCurrent,
  ViewOnlineSelect,
  ViewApplicationLog,
  ViewScreenshots,
  // Wizards
  WizardConnection,
  WizardComBox,
  WizardStartRecorder,
  WizardRetrieveAndView,
  WizardQuickRetrieve,
  WizardConvertAll,
  WizardChangeBatteryLife,
  WizardInsertConstants,
  WizardRf,
  WizardTestHr,
  WizardBootLoader,
  // Window
  WindowClose,
  WindowCloseAll,
  WindowCascade,
  WindowTile,
  // Help
  HelpUserManual,
  HelpTroubleshooting,
  HelpReleaseNotes,
  HelpPuCalc,
  HelpBmTelemetry,
  HelpDownloadHelpFiles,
  HelpCheckForUpdates,
  HelpSubmitTicket,
  // Production
  ProductionLogFiles,
  ProductionF9Log,
  ProductionConductivityOptimization,
  ProductionArc,
  ProductionArcNewRbd,
  ProductionAfterTest,
  ProductionKrestTxAfterTest,
  ProductionRefMeter,
  // Test
  TestRun,
  TestRunKeepSequence,
  // Script
  ScriptWindow,
  Count
};

inline constexpr std::size_t kMenuItemCount = std::size_t(MenuId::Count);

// One item of the menu tree. A top-level menu has itself as parent.
struct MenuEntry {
  MenuId id;
  MenuId parent;
  std::string_view name;      // object name of the window's item
  std::string_view caption;   // caption as built; rules may change it
  std::string_view shortcut;  // key sequence text, empty for none
  bool submenu;               // holds other items
};

// The fixed table of items, parents before children, in menu order.
std::span<const MenuEntry> MenuEntries();
const MenuEntry& MenuEntryOf(MenuId id);
// The hint an item shows in the status bar; empty for most.
std::string_view MenuHintOf(MenuId id);

// Everything the menu rules look at. Model predicates come from the model table
// and the current recorder; the window fills them (see MenuContextFor...).
struct MenuContext {
  int model = 0;     // recorder model ordinal
  int firmware = 0;  // firmware version of the current recorder
  TApplicationType edition = atVelmora;
  bool productionMode = false;
  bool connected = false;         // a recorder answers on the link
  bool busy = false;              // a recorder operation runs (serial errors shown)
  bool liveWindow = false;        // a live window polls the recorder: the Recorder menu waits
  bool controllerFrame = false;   // a test controller frame drives the recorder: so does the Recorder menu
  bool recorderSelected = false;  // not RecorderNotSelected
  bool sequenceSelected = false;  // a measurement sequence is current
  bool hasChildWindows = false;   // data windows are open in the MDI area
  bool typeChosen = false;        // false at start-up, true after a type selection

  // Model predicates
  bool heartType = false;            // IsHeartType
  bool tiltCompType = false;         // IsTiltCompType
  bool batteryReplaceable = false;   // IsBatteryReplaceable
  bool continuousSupported = false;  // continuous measurement feature
  bool indRam = false;               // the model offers online measurement
  bool cableReset = false;           // cable-connected model
  bool pressureModel = false;        // the model's pressure settings apply
  bool subTypeActive = false;        // temperature- or pressure-only variant active
  int continuousMinVersion = 255;    // first firmware with baud trim; 255 never
};

struct MenuItemState {
  bool visible = true;
  bool enabled = true;
  std::string caption;
};

class MenuState {
 public:
  MenuItemState& operator[](MenuId id) { return items_[std::size_t(id)]; }
  const MenuItemState& operator[](MenuId id) const { return items_[std::size_t(id)]; }

 private:
  std::array<MenuItemState, kMenuItemCount> items_{};
};

// Visibility, enabled state and caption of every item for the context.
MenuState ComputeMenuState(const MenuContext& context);

// The mask of the import dialog's "Data files" entry in the edition.
std::string_view ImportDataFileMask(TApplicationType edition);

}  // namespace velmora
