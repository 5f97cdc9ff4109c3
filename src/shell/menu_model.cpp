/*
 * Turns a snapshot of the window, link and model into the caption, visibility and enabled state of
 * the menu items. A constant table gives each item its parent, name, caption and shortcut, and
 * compile-time checks on it let a lookup by id go straight to the right row. ComputeMenuState
 * copies the table's captions first and then passes the same MenuState through a series of
 * per-menu functions, which override what depends on the context. Hiding or disabling a parent
 * does not by itself rewrite the states of the items below it. Nothing is remembered between
 * calls, so a changed context needs a new computation.
 */
#include "shell/menu_model.h"

#include <algorithm>
#include <initializer_list>
#include "core/conversion_model_rows.h"
#include "core/dialog_model_rows.h"
#include "core/model_set.h"
#include "core/recorder_families.h"
#include "core/setup_model_rows.h"
#include "core/shell_model_rows.h"
#include <stdexcept>

namespace velmora {

namespace {

using M = MenuId;

// In menu order, parents before their items.
// id, parent, name, caption, shortcut, submenu
constexpr MenuEntry kEntries[] = {
    {M::File, M::File, "File1", "&File", "", true},
    {M::FileNewRecorderType, M::File, "FileNewRecorderType", "&New Recorder Type", "", false},
    {M::FileBrowseRecorder, M::File, "FileBrowseRecorder", "Browse for Recorder Information Files (*.INI && *.RID )",
     "Ctrl+O", false},
    {M::FileBrowseMid, M::File, "FileBrowseMid", "&Browse for measurement information file (*.MID)", "", false},
    {M::FileSelectMeasurement, M::File, "FileSelectMeasurement", "Select &Measurement", "", true},
    {M::FileReconvertData, M::File, "ReconvertData1", "&Reconvert Data", "", true},
    {M::FileReconvertCurrent, M::FileReconvertData, "Current16", "Current", "", false},
    {M::FileImport, M::File, "FileImport", "Browse for Datafile to Import", "", false},
    {M::FileImportArgos, M::File, "ImportArgosData", "Import Argos data", "", false},
    {M::FileRecorderBackup, M::File, "BrowseRBD", "Recorder Backup", "", false},
    {M::FilePrint, M::File, "FilePrint", "&Print", "", false},
    {M::FileCloseAll, M::File, "FileCloseAll", "Close &All", "", false},
    {M::FileExit, M::File, "FileExit1", "E&xit", "", false},

    {M::Edit, M::Edit, "Edit1", "&Edit", "", true},
    {M::EditReconvertDefinitions, M::Edit, "ReconvertDefinitions", "&Reconvert Definitions", "", true},
    {M::EditDataDefinition, M::EditReconvertDefinitions, "EditReconvertDataDefinition", "Data Definition", "", false},
    {M::EditTemperatureDefinition, M::EditReconvertDefinitions, "EditReconTemp", "Temperature Definition", "", false},
    {M::EditInnerTemperatureDefinition, M::EditReconvertDefinitions, "InnerTemperatureDefinition1",
     "Inner Temperature Definition", "", false},
    {M::EditPressureDefinition, M::EditReconvertDefinitions, "EditReconPres", "Pressure Definition", "", false},
    {M::EditLightDefinition, M::EditReconvertDefinitions, "EditReconLight", "Light Definition", "", false},
    {M::EditConductivityDefinition, M::EditReconvertDefinitions, "ReconSaltDef", "Conductivity/Salinity Def.", "",
     false},
    {M::Edit3D, M::EditReconvertDefinitions, "EditRecon3D", "Tilt Definition", "", false},
    {M::Edit2D, M::EditReconvertDefinitions, "EditRecon2D", "Compass-U,V", "", false},
    {M::EditGpsDefinition, M::EditReconvertDefinitions, "EditReconGPS", "GPS Definition", "", false},
    {M::EditMagneticDefinition, M::EditReconvertDefinitions, "SettingsPosition", "Magnetic filed Definition", "", false},
    {M::EditHeartDefinition, M::EditReconvertDefinitions, "EditReconHeart", "HR Definition", "", false},
    {M::EditActivityDefinition, M::EditReconvertDefinitions, "ActivityDefinition1", "Activity Definition", "", false},
    {M::EditLoadCellDefinition, M::EditReconvertDefinitions, "LoadCellDefinition1", "Load Cell Definition", "", false},

    {M::Recorder, M::Recorder, "Recorder1", "&Recorder", "", true},
    {M::RecorderConnect, M::Recorder, "RecorderConnect", "&Connect and get Recorder ID", "F10", false},
    {M::RecorderRetrieve, M::Recorder, "RecorderRetrieve", "&Retrieve Data", "", false},
    {M::RecorderDefine, M::Recorder, "SetStartTime1", "&New Measurement Seq. Def.", "", false},
    {M::RecorderStart, M::Recorder, "RecorderStart", "&Start New Measurement Sequence", "", false},
    {M::RecorderRestart, M::Recorder, "RecorderRestart", "Restart recorder with the same sampling interval", "", false},
    {M::RecorderSleep, M::Recorder, "RecorderSleep", "&Put Recorder in Sleep Mode", "", false},
    {M::RecorderDisconnect, M::Recorder, "RecorderDisconnect", "&Disconnect", "", false},
    {M::RecorderOnlineHeart, M::Recorder, "OnlineContinuousHeart", "Online Continuous Heart Measurements", "", false},
    {M::RecorderTestController, M::Recorder, "TestControler", "Test Controller", "", false},
    {M::RecorderTransmitEcho, M::Recorder, "OnlineMeasurementTransmitandEcho1", "Online Measurement Transmit and Echo",
     "", false},
    {M::RecorderCommand1, M::Recorder, "Command1", "Command 1", "", false},
    {M::RecorderCommand2, M::Recorder, "Command2", "Command 2", "", false},
    {M::RecorderRetrieveMes, M::Recorder, "RetrieveMesData", "Retrieve MES Data", "", false},
    {M::RecorderOnline, M::Recorder, "MeasOnline", "&Online Measurements", "", false},
    {M::RecorderCompassPitchRoll, M::Recorder, "CompassPitchRollOnlineMeasurements",
     "CompassPitchRollOnlineMeasurements", "", true},
    {M::RecorderCompassHorizontal, M::RecorderCompassPitchRoll, "CompassPRHorizontal", "Horizontal", "", false},
    {M::RecorderCompassVertical, M::RecorderCompassPitchRoll, "CompassPRVertical", "Vertical", "", false},
    {M::RecorderCompassUserCal, M::Recorder, "MagUserCal", "Compass user calibration", "", false},
    {M::RecorderOnlineSecondary, M::Recorder, "OnlineSecondaryMeasurements", "Online Secondary Measurements", "", false},
    {M::RecorderOnlineBurnWire, M::Recorder, "OnlineBurnWire1", "Online Burn Wire", "", false},
    {M::RecorderRetrieveSection, M::Recorder, "RetrieveSection", "Retrieve Section", "", true},
    {M::RecorderSectionBulk, M::RecorderRetrieveSection, "RetrieveBulkSection", "Retrieve Bulk Section", "", false},
    {M::RecorderSectionBulk1024, M::RecorderRetrieveSection, "RetrieveBulkSection10241", "Retrieve Bulk Section 1024",
     "", false},
    {M::RecorderSectionConvert, M::RecorderRetrieveSection, "RetrieveConvertSection1", "Retrieve Convert Section", "",
     false},
    {M::RecorderSectionConvert1024, M::RecorderRetrieveSection, "RetrieveConvertSection10241",
     "Retrieve Convert Section 1024", "", false},
    {M::RecorderSectionCTilt, M::RecorderRetrieveSection, "RetrieveCTiltSection1", "Retrieve CTilt Section", "", false},
    {M::RecorderSectionLight, M::RecorderRetrieveSection, "RetrieveLightSection1", "Retrieve Light Section", "", false},
    {M::RecorderSectionLight1024, M::RecorderRetrieveSection, "RetrieveLightSection10241",
     "Retrieve Light Section 1024", "", false},
    {M::RecorderSectionStatistics, M::RecorderRetrieveSection, "RetrieveStatisticsSection1",
     "Retrieve Statistics Section", "", false},
    {M::RecorderSectionStatistics1024, M::RecorderRetrieveSection, "RetrieveStatisticsSection10241",
     "Retrieve Statistics Section 1024", "", false},
    {M::RecorderSectionLog, M::RecorderRetrieveSection, "RetrieveLogSection1", "Retrieve Log Section", "", false},
    {M::RecorderReadRadioProgram, M::Recorder, "ReadArticProgram", "Read Radio Program", "", false},

    {M::Settings, M::Settings, "Settings1", "&Settings", "", true},
    {M::SettingsDirectories, M::Settings, "SettingsDirectories1", "&Directories", "", false},
    {M::SettingsCommunication, M::Settings, "Communication1", "Co&mmunication", "", true},
    {M::SettingsSerialPorts, M::SettingsCommunication, "SettingsCommPortDefinition", "Serial Ports", "", false},
    {M::SettingsParameters, M::SettingsCommunication, "SettingsComParameters", "Parameters", "", false},
    {M::SettingsBaudTrim, M::SettingsCommunication, "BaudTrim1", "Baud Trim", "", false},
    {M::SettingsConnection, M::Settings, "SettingsConnectDefinition", "&Connection", "", false},
    {M::SettingsRetrieve, M::Settings, "SettingsUploadDefinition", "&Retrieve Data", "", false},
    {M::SettingsPreferences, M::Settings, "Preferences1", "&Preferences", "", true},
    {M::SettingsUnits, M::SettingsPreferences, "SettingsPreferencesTemperatureFormat", "Units", "", false},
    {M::SettingsDataFileFormat, M::SettingsPreferences, "SettingsPreferencesDataFileFormat", "Data File F&ormat", "",
     false},
    {M::SettingsNmsCalc, M::SettingsPreferences, "SettingsBattcalc", "NMS Time and Energy calc.", "", false},
    {M::SettingsPasteurisation, M::SettingsPreferences, "Pasteurisation1", "Pasteurisation", "", false},
    {M::SettingsViewData, M::Settings, "SettingsReconvertDefinition", "View Data", "", false},
    {M::SettingsOutOfRange, M::Settings, "OutOfRange1", "Out Of Range", "", true},
    {M::SettingsOorLimits, M::SettingsOutOfRange, "SettingsOOR", "&UV and DV  definition", "", false},
    {M::SettingsOorCorrection, M::SettingsOutOfRange, "SettingsOORCorrection", "Co&rrection definition", "", false},
    {M::SettingsTsd, M::Settings, "SettingsTSD", "&TSD", "", false},
    {M::SettingsRoc, M::Settings, "SettingsROCConversion", "ROC", "", false},
    {M::SettingsMeasurementIntervals, M::Settings, "SettingsMeasIntervals", "Measurement Intervals", "", false},
    {M::SettingsOptions, M::Settings, "Update1", "Options", "", false},

    {M::View, M::View, "View1", "&View", "", true},
    {M::ViewRecorderInformation, M::View, "ViewRecorderInformation", "Recorder &Information (RIT)", "", false},
    {M::ViewCalibrationInformation, M::View, "ViewCalibrationInformation", "Recorder Calibration Information (RCI)", "",
     false},
    {M::ViewDownloadInformation, M::View, "ViewRecorderDownloadSNMS", "Recorder &Download  Information (RDT)", "",
     false},
    {M::ViewDataTrend, M::View, "DataTrend1", "Data &Trend and Table", "", true},
    {M::ViewMeasurementData, M::View, "MeasurementData1", "&Measurement Data", "", true},
    {M::ViewOnline, M::View, "ViewOnline", "&Online measurements", "", true},
    {M::ViewOnlineCurrent, M::ViewOnline, "ViewCurrent", "Current", "", false},
    {M::ViewOnlineSelect, M::ViewOnline, "ViewSelONL", "Select", "", false},
    {M::ViewApplicationLog, M::View, "VelmoraLog1", "Application Log", "", false},
    {M::ViewScreenshots, M::View, "Screenshots1", "Screenshots", "", false},

    {M::Wizards, M::Wizards, "Wizards1", "&Wizards", "", true},
    {M::WizardConnection, M::Wizards, "SimpleWizard1", "Connection Wizard", "F11", false},
    {M::WizardComBox, M::Wizards, "Wizard_ComBoxConnection", "Com Box Connection", "", false},
    {M::WizardStartRecorder, M::Wizards, "Wizard_StartRecorder", "Start Recorder", "", false},
    {M::WizardRetrieveAndView, M::Wizards, "Wizard_RetrieveandViewData", "Retrieve and View Data", "", false},
    {M::WizardQuickRetrieve, M::Wizards, "Wizard_QuickRetrieveandRestartRecorder",
     "Quick Retrieve and Restart Recorder", "", false},
    {M::WizardConvertAll, M::Wizards, "Wizard_ConvertAllFilesInDirectory", "Convert All Files In Directory", "", false},
    {M::WizardChangeBatteryLife, M::Wizards, "Wizard_ChangeBatteryLife", "Change Battery Life", "", false},
    {M::WizardInsertConstants, M::Wizards, "InsertNewConstants", "Insert New Calibration Constants", "", false},
    {M::WizardRf, M::Wizards, "WizardTelemetry", "RF-Wizard", "", false},
    {M::WizardTestHr, M::Wizards, "Wizard_TestHRcalculations", "Test HR calculations", "", false},
    {M::WizardBootLoader, M::Wizards, "Wizard_BootLoader", "BootLoader", "", false},

    {M::Window, M::Window, "mmWin", "&Window", "", true},
    {M::WindowClose, M::Window, "WindowClose", "&Close", "Ctrl+W", false},
    {M::WindowCloseAll, M::Window, "WindowCloseAll", "Close &All", "", false},
    {M::WindowCascade, M::Window, "WindowCascade", "&Cascade", "", false},
    {M::WindowTile, M::Window, "WindowTile", "&Tile", "", false},

    {M::Help, M::Help, "Help1", "&Help", "", true},
    {M::HelpUserManual, M::Help, "HelpContents1", "&User Manual", "", false},
    {M::HelpTroubleshooting, M::Help, "HelpTutorial1", "&Troubleshooting", "", false},
    {M::HelpReleaseNotes, M::Help, "HelpOnHelp1", "&Release Notes", "", false},
    {M::HelpPuCalc, M::Help, "PUCalc1", "PU-Calc", "", false},
    {M::HelpBmTelemetry, M::Help, "BMtelemetry", "BM-telemetry", "", false},
    {M::HelpDownloadHelpFiles, M::Help, "DownLoadHelpFiles1", "Download Help Files", "", false},
    {M::HelpCheckForUpdates, M::Help, "CheckforUpdates1", "Check for Updates", "", false},
    {M::HelpSubmitTicket, M::Help, "ZipSend1", "Submit Ticket", "F1", false},

    {M::Production, M::Production, "Production1", "&Production", "", true},
    {M::ProductionLogFiles, M::Production, "LogFiles1", "Log Files", "", true},
    {M::ProductionF9Log, M::ProductionLogFiles, "F9LogFile", "F9 Log File (LF9)", "", false},
    {M::ProductionConductivityOptimization, M::Production, "ConductivityOptimization1",
     "Test conversion + Conductivity Optimization + Calculate New Constants", "", false},
    {M::ProductionArc, M::Production, "ARC1", "ARC", "", true},
    {M::ProductionArcNewRbd, M::ProductionArc, "ARCNewRBD1", "New RBD", "", false},
    {M::ProductionAfterTest, M::Production, "AfterTest", "After test", "", false},
    {M::ProductionKrestTxAfterTest, M::Production, "KrestTXAfterTest", "KrestTX AfterTest", "", false},
    {M::ProductionRefMeter, M::Production, "Button12", "OnLineRefMeter", "", false},

    {M::Test, M::Test, "Test1", "&Test", "", true},
    {M::TestRun, M::Test, "RecorderF12Test", "Test Run", "F9", false},
    {M::TestRunKeepSequence, M::Test, "RecorderF8", "Test Run, Keep Sequence Number", "F8", false},

    {M::Script, M::Script, "Script", "Scrip&t", "", true},
    {M::ScriptWindow, M::Script, "Script1", "Script", "", false},
};

// The size check alone would accept one item listed twice and another left out. Together with
// EveryItemOnce it proves that each id has exactly one row, which kEntryIndex relies on.
static_assert(std::size(kEntries) == kMenuItemCount, "every menu item has one entry");

constexpr bool EveryItemOnce() {
  std::array<int, kMenuItemCount> seen{};
  // The post-increment yields the count before this row: 0 the first time an id appears, 1 the
  // second time, which ends the check with false.
  for (const MenuEntry& e : kEntries)
    if (seen[std::size_t(e.id)]++ != 0) return false;
  return true;
}
static_assert(EveryItemOnce(), "every menu item has exactly one entry");

// Maps an id to its row, so the table can follow menu order whatever the numeric order of the ids.
// FileBrowseRecorder is the third row, for example, so its index is 2. An id without a row would
// keep index 0 and be taken for File, which the assertions above rule out.
constexpr std::array<std::size_t, kMenuItemCount> kEntryIndex = [] {
  std::array<std::size_t, kMenuItemCount> index{};
  for (std::size_t i = 0; i < std::size(kEntries); ++i) index[std::size_t(kEntries[i].id)] = i;
  return index;
}();

// The item is the menu or lies in it, at any depth.
bool WithinMenu(M id, M menu) {
  // Climbs from item to parent until it meets the menu or a top-level entry, which is its own
  // parent. RecorderCompassHorizontal goes to RecorderCompassPitchRoll and then to Recorder, so it
  // lies within Recorder; File stops at itself and does not. A new table row must keep such a
  // chain: parents that point at each other in a circle would never end the loop.
  for (;;) {
    if (id == menu) return true;
    const M parent = kEntries[kEntryIndex[std::size_t(id)]].parent;
    if (parent == id) return false;
    id = parent;
  }
}

// Models that use the USB link and hide the serial-port items outside production.

void Show(MenuItemState& item, bool on) {
  // For items that are either there and usable or gone altogether. Code that sets only visible or
  // only enabled leaves the other flag as it was.
  item.visible = on;
  item.enabled = on;
}

// Sets the top-level menus and the two help items that belong to one edition each. The block for
// atVelmoraCP has to come last, because it hides Production even when production mode has just
// shown it.
void MainMenus(const MenuContext& c, MenuState& s) {
  for (M id : {M::Production, M::Test, M::Script}) s[id].visible = c.productionMode;
  s[M::HelpPuCalc].visible = c.edition == atFennick;
  s[M::HelpBmTelemetry].visible = c.edition == atQuorra;
  // Eight top-level menus disappear here, while Wizards stays under the caption "Run". Test and
  // Script are not in the list and still follow production mode.
  if (c.edition == atVelmoraCP) {
    for (M id : {M::Production, M::Edit, M::Help, M::Window, M::View, M::Settings, M::File, M::Recorder})
      s[id].visible = false;
    s[M::Wizards].caption = "Run";
  }
}

// Most of these items stay visible and are only disabled, so the menu keeps its shape while the
// link state changes. The Argos import is the exception and is shown or hidden by model.
void FileMenu(const MenuContext& c, MenuState& s) {
  s[M::FilePrint].enabled = c.hasChildWindows;
  s[M::FileCloseAll].enabled = c.hasChildWindows;
  // Needs a selected recorder and no link: with a recorder selected but on line, the submenu is
  // disabled just like the browse items below.
  s[M::FileSelectMeasurement].enabled = c.recorderSelected && !c.connected;
  // While on line the connected sequence stays current: the next retrieval is stored under it.
  s[M::FileBrowseMid].enabled = !c.connected;
  // The model and the recorder stay as they are while a recorder is on-line.
  s[M::FileNewRecorderType].enabled = !c.connected;
  s[M::FileBrowseRecorder].enabled = !c.connected;
  // Reconverting needs both a recorder and a sequence, unlike the data views in ViewMenu, for
  // which either one is enough.
  s[M::FileReconvertData].enabled = c.recorderSelected && c.sequenceSelected;
  // Visibility depends on the model alone, so connecting or selecting a sequence does not change
  // it.
  s[M::FileImportArgos].visible = IsSatelliteTagModel(c.model);
  s[M::FileImport].caption = "Browse for Datafile to Import (" + std::string(ImportDataFileMask(c.edition)) + ")";
}

// A model with a 3D tilt definition reads "Compass definition" until a type is chosen; after that,
// and for other models, the caption comes from the model's own row.
std::string_view TwoAxisCaption(const MenuContext& c) {
  if (Has3DTiltDefinition(c.model) && !c.typeChosen) return "Compass definition";
  return TwoAxisCaptionOf(c.model);
}

// Chooses the definitions that fit the model. Definitions set through Show get both flags, while
// the later group changes visibility only. The parent's enabled flag depends on a selected
// recorder and is kept apart from the items' own states.
void EditMenu(const MenuContext& c, MenuState& s) {
  const int m = c.model;
  s[M::EditReconvertDefinitions].enabled = c.recorderSelected;
  // Definitions by model
  Show(s[M::EditLightDefinition], IsLightModel(m));
  // Model 21 gets this item only while no type has been chosen. Once one is, the item depends on
  // IsQbxConductivityModel alone.
  Show(s[M::EditConductivityDefinition], IsQbxConductivityModel(m) || (!c.typeChosen && m == 21));
  Show(s[M::EditHeartDefinition], c.heartType);
  // Any one of the three tests is enough. The caption below is set whether or not the item is
  // shown, so it never lags behind the model.
  Show(s[M::Edit3D], c.tiltCompType || IsActivityModel(m) || IsTarvikTiltModel(m));
  s[M::Edit3D].caption = m == 39 ? "3D-Tilt Definition" : "Tilt Definition";
  Show(s[M::Edit2D], IsTwoAxisModel(m) || IsCompassModel(m));
  // Depends on typeChosen as well as on the model, so choosing a type can change the text while
  // the item stays visible.
  s[M::Edit2D].caption = TwoAxisCaption(c);
  Show(s[M::EditGpsDefinition], m == 6);
  Show(s[M::EditMagneticDefinition], IsMagneticFieldModel(m));
  // Adapted when the submenu opens
  s[M::EditTemperatureDefinition].visible = m != 31;
  // A pressure model loses this item while a subtype is active; both conditions must hold for it
  // to show.
  s[M::EditPressureDefinition].visible = c.pressureModel && !c.subTypeActive;
  s[M::EditInnerTemperatureDefinition].visible = m == 26;
  // Model 31 trades the temperature definition for this one: the test above hides that item for 31
  // and this one shows only for 31.
  s[M::EditLoadCellDefinition].visible = m == 31;
  s[M::EditActivityDefinition].visible = ShowsTiltActivity(m) || IsActivityModel(m);
}

// Combines what the model offers with what the link allows at the moment. The lock for live
// windows and controller frames has to stay at the end, because the assignments before it would
// otherwise enable items again. It also reaches the Recorder entry itself, since WithinMenu counts
// a menu as lying within itself.
void RecorderMenu(const MenuContext& c, MenuState& s) {
  const int m = c.model;
  const bool online = c.connected;
  // Live work needs a link, indRam and an idle program. When busy becomes true on a connected
  // recorder, live turns false while online stays true, so items tied to online alone are
  // unaffected.
  const bool live = online && c.indRam && !c.busy;
  // Replaces the whole item state at once. The model decides the first flag and the link the
  // second, and the existing caption is passed back in because leaving it out would blank the
  // text.
  s[M::RecorderOnlineHeart] = {c.continuousSupported, online, s[M::RecorderOnlineHeart].caption};
  s[M::RecorderTestController] = {IsSatelliteTagModel(m) || IsTelemetryModel(m), online,
                                  s[M::RecorderTestController].caption};
  // The transmit and command items keep their place for a matching model and are merely disabled
  // when live is false. The items set through Show below vanish instead.
  s[M::RecorderTransmitEcho] = {IsTelemetryModel(m), live, s[M::RecorderTransmitEcho].caption};
  s[M::RecorderCommand1] = {IsTelemetryReceiverModel(m), live, s[M::RecorderCommand1].caption};
  s[M::RecorderCommand2] = {IsTelemetryReceiverModel(m), live, s[M::RecorderCommand2].caption};
  s[M::RecorderRetrieveMes] = {IsTelemetryTransmitterModel(m), online, s[M::RecorderRetrieveMes].caption};
  Show(s[M::RecorderOnline], live);
  // The caption is replaced only while the item is shown; otherwise the table's text stays. Model
  // 39 names both kinds of measurement that its online window covers.
  if (live) s[M::RecorderOnline].caption = m == 39 ? "TD+3D-Tilt Online Measurements" : "Online Measurements";
  // Only the submenu's parent is set here. Its Horizontal and Vertical items are not tested
  // separately, so they depend on the parent for being reachable.
  Show(s[M::RecorderCompassPitchRoll], live && m == 39);
  Show(s[M::RecorderCompassUserCal], live && m == 39);
  Show(s[M::RecorderOnlineSecondary], live && IsSatelliteTagModel(m));
  Show(s[M::RecorderOnlineBurnWire], live && IsSatelliteTagModel(m));
  // Items missing from this list, such as RecorderConnect and RecorderDefine, keep the enabled
  // value a new state starts with, unless the lock below takes it away.
  for (M id : {M::RecorderRetrieve, M::RecorderStart, M::RecorderRestart, M::RecorderDisconnect})
    s[id].enabled = online;
  // Only the parent carries the test for model 28; the section items under it have no conditions
  // of their own.
  s[M::RecorderRetrieveSection] = {m == 28, online, s[M::RecorderRetrieveSection].caption};
  s[M::RecorderReadRadioProgram] = {IsSatelliteTagModel(m), online, s[M::RecorderReadRadioProgram].caption};
  // Nothing else may talk to the recorder while a live window or a controller frame drives it,
  // shortcuts included.
  if (c.liveWindow || c.controllerFrame)
    for (const MenuEntry& e : kEntries)
      if (WithinMenu(e.id, M::Recorder)) s[e.id].enabled = false;
}

// Settings that make no sense for the model or edition are hidden, whereas Directories stays in
// view and is disabled while a recorder is connected.
void SettingsMenu(const MenuContext& c, MenuState& s) {
  // Production mode brings the serial-port settings back for USB models. WizardsMenu applies the
  // same test to the connection box wizard, so a change here usually belongs there too.
  const bool usbOutsideProduction = IsUsbLineModel(c.model) && !c.productionMode;
  s[M::SettingsDirectories].enabled = !c.connected;
  s[M::SettingsCommunication].visible = !usbOutsideProduction;
  // On line the connected firmware decides; off line any minimum other than 255 shows the item.
  // With a minimum of 20 it is visible off line, hidden when firmware 19 connects, and visible
  // again for firmware 20. Its parent, Communication, can still be hidden independently.
  s[M::SettingsBaudTrim].visible = c.connected ? c.continuousMinVersion <= c.firmware : c.continuousMinVersion != 255;
  // Besides the models with usage figures, this shows in the neutral state where no recorder is
  // connected or selected. Selecting a recorder of another model hides it again.
  s[M::SettingsNmsCalc].visible = IsUsageFigureModel(c.model) || (!c.connected && !c.recorderSelected);
  s[M::SettingsPasteurisation].visible = HasPasteurisationVariant(c.model) && c.edition == atFennick;
}

void ViewMenu(const MenuContext& c, MenuState& s) {
  for (M id : {M::ViewRecorderInformation, M::ViewCalibrationInformation, M::ViewDownloadInformation})
    s[id].enabled = c.recorderSelected;
  // Either selection is enough here, while the three information views above insist on a recorder.
  for (M id : {M::ViewDataTrend, M::ViewMeasurementData}) s[id].enabled = c.recorderSelected || c.sequenceSelected;
  // Follows indRam without asking for a link, so it can be shown off line, unlike RecorderOnline.
  Show(s[M::ViewOnline], c.indRam);
}

// Mixes edition, model and production mode. The cp edition overrides production mode for the box,
// battery and convert-all wizards, but the calibration, RF, heart and boot loader wizards do not
// look at the edition.
void WizardsMenu(const MenuContext& c, MenuState& s) {
  const int m = c.model;
  const bool cp = c.edition == atVelmoraCP;
  // Both branches replace the table's caption, so the text always matches the link. The F11
  // shortcut belongs to the table entry and is the same for both.
  s[M::WizardConnection].caption = c.connected ? "Recorder Wizard" : "Connection Wizard";
  s[M::WizardComBox].caption = c.cableReset ? "Cable Connection" : "ComBox Connection";
  // Two separate reasons hide this item: a USB model outside production mode, or the cp edition.
  // In the cp edition it stays hidden even in production mode.
  s[M::WizardComBox].visible = !(IsUsbLineModel(m) && !c.productionMode) && !cp;
  // Production mode shows the wizard whatever the battery; otherwise the battery must be
  // replaceable.
  s[M::WizardChangeBatteryLife].visible = (c.productionMode || c.batteryReplaceable) && !cp;
  s[M::WizardConvertAll].visible = c.productionMode && !cp;
  s[M::WizardInsertConstants].visible = m == 0;
  s[M::WizardRf].visible = IsRadioModel(m);
  s[M::WizardTestHr].visible = c.heartType && c.productionMode;
  // Both conditions are required, so model 28 alone doesn't reveal the boot loader outside
  // production mode.
  s[M::WizardBootLoader].visible = m == 28 && c.productionMode;
  // This edition runs without the three recorder wizards.
  if (cp)
    for (M id : {M::WizardStartRecorder, M::WizardRetrieveAndView, M::WizardQuickRetrieve}) s[id].visible = false;
}

// Only the two closing items follow the child windows; Cascade and Tile are not changed here.
void WindowMenu(const MenuContext& c, MenuState& s) {
  s[M::WindowClose].enabled = c.hasChildWindows;
  s[M::WindowCloseAll].enabled = c.hasChildWindows;
}

// Sets the item's own flag only. In the cp edition with production mode on it is visible while the
// Production menu above it is hidden, so a reader of the state must take the parents into account.
void ProductionMenu(const MenuContext& c, MenuState& s) { s[M::ProductionF9Log].visible = c.productionMode; }

}  // namespace

// The span views a constant with static lifetime, so callers may keep it. Rows come in menu order
// with parents before their items, so a menu can be built in one pass.
std::span<const MenuEntry> MenuEntries() { return kEntries; }

// The id must be a real item below kMenuItemCount, since the index is not range-checked. The
// reference stays valid for the whole run.
const MenuEntry& MenuEntryOf(MenuId id) { return kEntries[kEntryIndex[std::size_t(id)]]; }

// Returns a view of a literal, or an empty view for an item without a hint, so callers need no
// separate check for its existence.
std::string_view MenuHintOf(MenuId id) {
  struct Hint {
    MenuId id;
    std::string_view text;
  };
  // The calibration wizard's item says what it does with which files.
  static constexpr Hint kHints[] = {{MenuId::WizardInsertConstants, "RID+NCT -> RBN -> Recorder"}};
  // A linear search is enough for this short table, and a new hint needs just one more row.
  for (const Hint& h : kHints)
    if (h.id == id) return h.text;
  return {};
}

// FileMenu puts the result between brackets in the import caption, so a changed mask changes the
// menu text as well.
std::string_view ImportDataFileMask(TApplicationType edition) {
  switch (edition) {
    case atVelmora: return "*.DAT;*.DAB;*.TSD;*.ROC;*.BCD;*.BPD;*.A90;*.TNR;*.ACC;*.MAG";
    case atQuorra: return "*.DAT;*.DAB;*.TSD;*.ROC;*.A90";
    // Covers every edition not named above. Compared with the atQuorra list it adds only *.BPD;
    // the atVelmora list has *.BCD, *.TNR, *.ACC and *.MAG on top of that.
    default: return "*.DAT;*.DAB;*.TSD;*.ROC;*.BPD;*.A90";
  }
}

// The captions must be filled in before the menu functions run: those replace some of them, and
// RecorderMenu reads others back when it assigns a whole item state. The functions themselves
// write different items or different flags, so their order among each other does not affect the
// result. Keep it that way when adding a rule, or the later call will silently win.
MenuState ComputeMenuState(const MenuContext& context) {
  MenuState state;
  // Each caption is copied into a string the state owns, so a function can replace it with built
  // text, such as the import caption with its mask, without touching the constant table.
  for (const MenuEntry& e : kEntries) state[e.id].caption = std::string(e.caption);
  MainMenus(context, state);
  FileMenu(context, state);
  EditMenu(context, state);
  RecorderMenu(context, state);
  SettingsMenu(context, state);
  ViewMenu(context, state);
  WizardsMenu(context, state);
  WindowMenu(context, state);
  ProductionMenu(context, state);
  return state;
}

}  // namespace velmora
