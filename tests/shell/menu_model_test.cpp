/*
 * Checks the table of menu items and the state computed from it for a given situation. A test
 * fills a MenuContext with a model number, an edition and flags, passes it to ComputeMenuState and
 * reads visibility, enabling and caption by menu id, so no window is needed. The state is a result
 * of its own: a change to the context shows only after another call. Definition and wizard items
 * are driven by rows of values, one test per row, while the other tests change one context step by
 * step and compute again.
 */
#include "shell/menu_model.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace velmora {
namespace {

using M = MenuId;

// Sets the model and leaves the rest at the defaults of MenuContext. The tests rely on these
// meaning no connection, no recorder selected and no production mode, so a changed default would
// upset many of them.
MenuContext Model(int model) {
  MenuContext c;
  c.model = model;
  return c;
}

// The order of the table matters: a menu must stand before its items, so that one pass from the
// top always meets the parent first. A top-level menu is marked by being its own parent.
TEST(MenuTable, EveryItemHangsUnderAnEarlierMenu) {
  std::set<M> seen;
  for (const MenuEntry& e : MenuEntries()) {
    if (e.parent != e.id) {
      EXPECT_TRUE(seen.count(e.parent)) << e.name;
      EXPECT_TRUE(MenuEntryOf(e.parent).submenu) << e.name;
    }
    seen.insert(e.id);
    // Looking an entry up by its id must lead back to the same row.
    EXPECT_EQ(MenuEntryOf(e.id).name, e.name);
  }
  // The set drops repeated ids, so a missing item cannot be made up for by one that is listed
  // twice.
  EXPECT_EQ(seen.size(), kMenuItemCount);
}

// One situation and what a single item must look like in it. typeChosen is part of the situation
// because it changes results: for model 39 the Edit2D caption is "Compass definition" without it
// and "Compass" with it.
struct DefinitionRow {
  int model;
  bool typeChosen;
  M item;
  bool visible;
  std::string caption;  // empty: not checked
};

// Empty on purpose: it just ties the row type to the parameterised test, and the rows are supplied
// further down.
class DefinitionItems : public ::testing::TestWithParam<DefinitionRow> {};

TEST_P(DefinitionItems, FollowTheModel) {
  const DefinitionRow& row = GetParam();
  MenuContext c = Model(row.model);
  c.typeChosen = row.typeChosen;
  // ComputeMenuState gets these two as facts in the context, so the test has to supply them. Model
  // 16, for example, gives tiltCompType true and heartType false. A new row for another such model
  // needs its number added here.
  c.tiltCompType = row.model >= 14 && row.model <= 17;  // as the model table answers for these rows
  c.heartType = row.model == 19 || row.model == 33;
  const MenuState s = ComputeMenuState(c);
  EXPECT_EQ(s[row.item].visible, row.visible);
  // The definitions set by model are enabled exactly when shown; the others only show or hide.
  const std::set<M> enabledWithVisibility = {
      M::EditLightDefinition, M::EditConductivityDefinition, M::EditHeartDefinition, M::Edit3D, M::Edit2D,
      M::EditGpsDefinition,   M::EditMagneticDefinition};
  // Items outside the set, such as the temperature or load cell definition, are checked for
  // visibility alone.
  if (enabledWithVisibility.count(row.item)) {
    EXPECT_EQ(s[row.item].enabled, row.visible);
  }
  if (!row.caption.empty()) {
    EXPECT_EQ(s[row.item].caption, row.caption);
  }
}

// Many rows come in pairs that hold both sides of a rule. Light is shown for models 18 and 28 but
// not for 27; conductivity is shown for 21 until typeChosen is set, yet stays for 5 and 8 with it
// set. The "&&" in a caption is Qt's way of writing one visible ampersand, as a single one would
// mark a shortcut key.
INSTANTIATE_TEST_SUITE_P(MainMenu, DefinitionItems,
                         ::testing::Values(DefinitionRow{39, false, M::Edit3D, true, "3D-Tilt Definition"},
                                           DefinitionRow{39, false, M::Edit2D, true, "Compass definition"},
                                           DefinitionRow{39, true, M::Edit2D, true, "Compass"},
                                           DefinitionRow{35, false, M::Edit3D, true, "Tilt Definition"},
                                           DefinitionRow{35, false, M::Edit2D, false, ""},
                                           DefinitionRow{14, false, M::Edit3D, true, "Tilt Definition"},
                                           DefinitionRow{9, false, M::Edit2D, true, "Pitch && Roll"},
                                           DefinitionRow{11, false, M::Edit2D, true, "Pitch && Roll"},
                                           DefinitionRow{10, false, M::Edit2D, true, "Compass-X,Y"},
                                           DefinitionRow{16, false, M::Edit2D, true, "Compass-U,V,W"},
                                           DefinitionRow{15, false, M::Edit2D, true, "Compass-U,V"},
                                           DefinitionRow{13, false, M::Edit2D, false, ""},
                                           DefinitionRow{13, false, M::Edit3D, false, ""},
                                           DefinitionRow{18, false, M::EditLightDefinition, true, ""},
                                           DefinitionRow{28, false, M::EditLightDefinition, true, ""},
                                           DefinitionRow{27, false, M::EditLightDefinition, false, ""},
                                           DefinitionRow{5, true, M::EditConductivityDefinition, true, ""},
                                           DefinitionRow{8, true, M::EditConductivityDefinition, true, ""},
                                           DefinitionRow{21, false, M::EditConductivityDefinition, true, ""},
                                           DefinitionRow{21, true, M::EditConductivityDefinition, false, ""},
                                           DefinitionRow{6, false, M::EditGpsDefinition, true, ""},
                                           DefinitionRow{5, false, M::EditGpsDefinition, false, ""},
                                           DefinitionRow{16, false, M::EditMagneticDefinition, true, ""},
                                           DefinitionRow{14, false, M::EditMagneticDefinition, false, ""},
                                           DefinitionRow{19, false, M::EditHeartDefinition, true, ""},
                                           DefinitionRow{3, false, M::EditHeartDefinition, false, ""},
                                           DefinitionRow{31, false, M::EditTemperatureDefinition, false, ""},
                                           DefinitionRow{31, false, M::EditLoadCellDefinition, true, ""},
                                           DefinitionRow{26, false, M::EditInnerTemperatureDefinition, true, ""},
                                           DefinitionRow{40, false, M::EditActivityDefinition, true, ""},
                                           DefinitionRow{39, false, M::EditActivityDefinition, false, ""}));

// The rows are filled by position, and the four flags between edition and item are all bool, so
// two of them swapped would still compile. Their order is production, heart, cable,
// batteryReplaceable.
struct WizardRow {
  int model;
  TApplicationType edition;
  bool production;
  bool heart;
  bool cable;
  bool batteryReplaceable;
  M item;
  bool visible;
};

class WizardItems : public ::testing::TestWithParam<WizardRow> {};

// The flags are copied from the row and not derived from the model, so a row may combine them
// freely; what it claims is only the visibility of its one item.
TEST_P(WizardItems, FollowModelEditionAndMode) {
  const WizardRow& row = GetParam();
  MenuContext c = Model(row.model);
  c.edition = row.edition;
  c.productionMode = row.production;
  c.heartType = row.heart;
  c.cableReset = row.cable;
  c.batteryReplaceable = row.batteryReplaceable;
  EXPECT_EQ(ComputeMenuState(c)[row.item].visible, row.visible);
}

// Neighbouring rows differ in as little as possible, to show what decides. WizardComBox for model
// 42 is hidden until production mode is on. WizardConvertAll for model 13 needs production mode
// and is still hidden in atVelmoraCP. WizardChangeBatteryLife appears with either a replaceable
// battery or production mode.
INSTANTIATE_TEST_SUITE_P(
    MainMenu, WizardItems,
    ::testing::Values(WizardRow{0, atVelmora, false, false, true, false, M::WizardInsertConstants, true},
                      WizardRow{3, atVelmora, false, false, false, false, M::WizardInsertConstants, false},
                      WizardRow{42, atVelmora, false, false, true, false, M::WizardComBox, false},
                      WizardRow{42, atVelmora, true, false, true, false, M::WizardComBox, true},
                      WizardRow{13, atVelmora, false, false, false, false, M::WizardComBox, true},
                      WizardRow{13, atVelmoraCP, true, false, false, false, M::WizardComBox, false},
                      WizardRow{13, atVelmora, false, false, false, false, M::WizardConvertAll, false},
                      WizardRow{13, atVelmora, true, false, false, false, M::WizardConvertAll, true},
                      WizardRow{13, atVelmoraCP, true, false, false, false, M::WizardConvertAll, false},
                      WizardRow{13, atVelmora, false, false, false, true, M::WizardChangeBatteryLife, true},
                      WizardRow{13, atVelmora, false, false, false, false, M::WizardChangeBatteryLife, false},
                      WizardRow{13, atVelmora, true, false, false, false, M::WizardChangeBatteryLife, true},
                      WizardRow{22, atVelmora, false, true, false, false, M::WizardRf, true},
                      WizardRow{21, atVelmora, false, false, false, false, M::WizardRf, false},
                      WizardRow{19, atVelmora, true, true, false, false, M::WizardTestHr, true},
                      WizardRow{19, atVelmora, false, true, false, false, M::WizardTestHr, false},
                      WizardRow{28, atVelmora, true, false, false, false, M::WizardBootLoader, true},
                      WizardRow{28, atVelmora, false, false, false, false, M::WizardBootLoader, false},
                      WizardRow{13, atVelmoraCP, false, false, false, false, M::WizardStartRecorder, false},
                      WizardRow{13, atVelmora, false, false, false, false, M::WizardStartRecorder, true}));

// The cable flag decides between "Cable Connection" and "ComBox Connection", and the connection
// decides between the two wizard names.
TEST(WizardsMenu, CaptionsFollowConnectionAndCable) {
  MenuContext c = Model(0);
  c.cableReset = true;
  EXPECT_EQ(ComputeMenuState(c)[M::WizardComBox].caption, "Cable Connection");
  EXPECT_EQ(ComputeMenuState(c)[M::WizardConnection].caption, "Connection Wizard");
  c.connected = true;
  EXPECT_EQ(ComputeMenuState(c)[M::WizardConnection].caption, "Recorder Wizard");
  // Assigning a new context also clears the cable and connection flags set above.
  c = Model(13);
  EXPECT_EQ(ComputeMenuState(c)[M::WizardComBox].caption, "ComBox Connection");
}

// The context is made anew inside the loop, so production mode set for one model does not carry
// over to the next. Model 13 at the end is the counter-example, shown without production mode.
TEST(SettingsMenu, CommunicationHiddenForUsbModelsOutsideProduction) {
  for (int model : {21, 27, 35, 39, 42}) {
    MenuContext c = Model(model);
    EXPECT_FALSE(ComputeMenuState(c)[M::SettingsCommunication].visible) << model;
    c.productionMode = true;
    EXPECT_TRUE(ComputeMenuState(c)[M::SettingsCommunication].visible) << model;
  }
  EXPECT_TRUE(ComputeMenuState(Model(13))[M::SettingsCommunication].visible);
}

// The calculator is hidden for model 13 once a recorder is selected. Model 7 shows it although the
// selection and the connection are both still set, so there the model decides.
TEST(SettingsMenu, DirectoriesOnlyOffLineAndCalculatorByModelOrState) {
  MenuContext c = Model(13);
  EXPECT_TRUE(ComputeMenuState(c)[M::SettingsDirectories].enabled);
  EXPECT_TRUE(ComputeMenuState(c)[M::SettingsNmsCalc].visible);
  c.recorderSelected = true;
  EXPECT_FALSE(ComputeMenuState(c)[M::SettingsNmsCalc].visible);
  c.connected = true;
  EXPECT_FALSE(ComputeMenuState(c)[M::SettingsDirectories].enabled);
  c.model = 7;
  EXPECT_TRUE(ComputeMenuState(c)[M::SettingsNmsCalc].visible);
}

// Off line the limit alone decides: 255 hides the item and 20 shows it. On line the firmware is
// held against the same limit, which is inclusive: 19 is below 20 and hides the item, 20 shows it.
TEST(SettingsMenu, BaudTrimByModelOffLineAndByFirmwareOnLine) {
  MenuContext c = Model(13);
  c.continuousMinVersion = 255;
  EXPECT_FALSE(ComputeMenuState(c)[M::SettingsBaudTrim].visible);
  c.continuousMinVersion = 20;
  EXPECT_TRUE(ComputeMenuState(c)[M::SettingsBaudTrim].visible);
  c.connected = true;
  c.firmware = 19;
  EXPECT_FALSE(ComputeMenuState(c)[M::SettingsBaudTrim].visible);
  c.firmware = 20;
  EXPECT_TRUE(ComputeMenuState(c)[M::SettingsBaudTrim].visible);
}

// The model stays 2 and the edition alone changes, so the difference between the two answers comes
// from the edition.
TEST(SettingsMenu, PasteurisationOnlyForModel2InFennick) {
  MenuContext c = Model(2);
  EXPECT_FALSE(ComputeMenuState(c)[M::SettingsPasteurisation].visible);
  c.edition = atFennick;
  EXPECT_TRUE(ComputeMenuState(c)[M::SettingsPasteurisation].visible);
  EXPECT_TRUE(ComputeMenuState(c)[M::HelpPuCalc].visible);
}

TEST(RecorderMenu, OnlineItemsNeedALiveRecorderOfTheModel) {
  MenuContext c = Model(39);
  // Set from the start, so that the missing connection is what hides or disables the items in the
  // first state.
  c.indRam = true;
  MenuState off = ComputeMenuState(c);
  EXPECT_FALSE(off[M::RecorderOnline].visible);
  EXPECT_FALSE(off[M::RecorderCompassPitchRoll].visible);
  EXPECT_FALSE(off[M::RecorderRetrieve].enabled);
  EXPECT_FALSE(off[M::RecorderDisconnect].enabled);

  c.connected = true;
  MenuState on = ComputeMenuState(c);
  EXPECT_TRUE(on[M::RecorderOnline].visible);
  EXPECT_EQ(on[M::RecorderOnline].caption, "TD+3D-Tilt Online Measurements");
  EXPECT_TRUE(on[M::RecorderCompassPitchRoll].visible);
  EXPECT_TRUE(on[M::RecorderCompassUserCal].enabled);
  EXPECT_TRUE(on[M::RecorderRetrieve].enabled);

  c.busy = true;  // a recorder operation runs
  // The recorder is still connected here, so being busy is enough to take the online items away.
  MenuState busy = ComputeMenuState(c);
  EXPECT_FALSE(busy[M::RecorderOnline].visible);
  EXPECT_FALSE(busy[M::RecorderCompassPitchRoll].visible);

  // A new context, which also drops the busy flag. The longer online caption belongs to model 39;
  // model 27 gets the plain one.
  c = Model(27);
  c.indRam = true;
  c.connected = true;
  EXPECT_EQ(ComputeMenuState(c)[M::RecorderOnline].caption, "Online Measurements");
}

// Models 28 and 30 are checked under the same conditions and answer in opposite ways for
// RecorderCommand1 and FileImportArgos, so these items depend on the model and not merely on the
// connection.
TEST(RecorderMenu, ModelItems) {
  MenuContext c = Model(28);
  c.indRam = true;
  c.connected = true;
  MenuState s = ComputeMenuState(c);
  EXPECT_TRUE(s[M::RecorderTestController].visible);
  EXPECT_TRUE(s[M::RecorderRetrieveSection].visible);
  EXPECT_TRUE(s[M::RecorderOnlineSecondary].visible);
  EXPECT_TRUE(s[M::RecorderOnlineBurnWire].visible);
  EXPECT_FALSE(s[M::RecorderCommand1].visible);
  EXPECT_TRUE(s[M::FileImportArgos].visible);

  c = Model(30);
  c.indRam = true;
  c.connected = true;
  s = ComputeMenuState(c);
  EXPECT_TRUE(s[M::RecorderCommand1].visible && s[M::RecorderCommand1].enabled);
  EXPECT_TRUE(s[M::RecorderTransmitEcho].visible);
  EXPECT_FALSE(s[M::RecorderRetrieveMes].visible);
  EXPECT_FALSE(s[M::FileImportArgos].visible);
}

// Production mode brings the Production and Script menus. It is still on when the edition changes
// to atVelmoraCP, which shows that this edition outweighs it: Production is hidden again, and
// Wizards remains under the caption "Run".
TEST(MainMenus, ProductionAndEditions) {
  MenuContext c = Model(13);
  MenuState s = ComputeMenuState(c);
  EXPECT_FALSE(s[M::Production].visible);
  EXPECT_FALSE(s[M::Script].visible);
  EXPECT_TRUE(s[M::File].visible);
  EXPECT_EQ(s[M::Wizards].caption, "&Wizards");
  c.productionMode = true;
  s = ComputeMenuState(c);
  EXPECT_TRUE(s[M::Production].visible);
  EXPECT_TRUE(s[M::Script].visible);
  EXPECT_TRUE(s[M::ProductionF9Log].visible);

  c.edition = atVelmoraCP;
  s = ComputeMenuState(c);
  for (M id : {M::Production, M::Edit, M::Help, M::Window, M::View, M::Settings, M::File, M::Recorder})
    EXPECT_FALSE(s[id].visible);
  EXPECT_TRUE(s[M::Wizards].visible);
  EXPECT_EQ(s[M::Wizards].caption, "Run");
}

// One context gains flags in steps, so each step shows what was lacking before.
TEST(FileAndViewMenus, FollowSelectionAndWindows) {
  MenuContext c = Model(13);
  MenuState s = ComputeMenuState(c);
  EXPECT_FALSE(s[M::FileCloseAll].enabled);
  EXPECT_FALSE(s[M::FileSelectMeasurement].enabled);
  EXPECT_FALSE(s[M::ViewRecorderInformation].enabled);
  EXPECT_FALSE(s[M::EditReconvertDefinitions].enabled);
  EXPECT_EQ(s[M::FileImport].caption,
            "Browse for Datafile to Import (*.DAT;*.DAB;*.TSD;*.ROC;*.BCD;*.BPD;*.A90;*.TNR;*.ACC;*.MAG)");
  c.recorderSelected = true;
  c.hasChildWindows = true;
  s = ComputeMenuState(c);
  EXPECT_TRUE(s[M::FileCloseAll].enabled);
  EXPECT_TRUE(s[M::WindowClose].enabled);
  EXPECT_TRUE(s[M::FileSelectMeasurement].enabled);
  // A selected recorder is not enough for this item; it becomes enabled in the next step, once a
  // sequence is selected too.
  EXPECT_FALSE(s[M::FileReconvertData].enabled);
  EXPECT_TRUE(s[M::ViewRecorderInformation].enabled);
  EXPECT_TRUE(s[M::EditReconvertDefinitions].enabled);
  c.sequenceSelected = true;
  c.connected = true;
  s = ComputeMenuState(c);
  EXPECT_TRUE(s[M::FileReconvertData].enabled);
  // The recorder is still selected, so it is the connection that disables choosing another
  // measurement, type or recorder.
  EXPECT_FALSE(s[M::FileSelectMeasurement].enabled);
  EXPECT_FALSE(s[M::FileNewRecorderType].enabled);
  EXPECT_FALSE(s[M::FileBrowseRecorder].enabled);
}

// The whole string is compared, so the order of the patterns and the semicolons count too. The two
// editions differ by *.BPD, which is in the Fennick mask and not in the Quorra one.
TEST(ImportMask, ByEdition) {
  EXPECT_EQ(ImportDataFileMask(atQuorra), "*.DAT;*.DAB;*.TSD;*.ROC;*.A90");
  EXPECT_EQ(ImportDataFileMask(atFennick), "*.DAT;*.DAB;*.TSD;*.ROC;*.BPD;*.A90");
}

}  // namespace
}  // namespace velmora
