// The rules behind the preference dialogs: the user's list of data folders, the
// communication parameters as shown and stored, the retrieval after connecting,
// the baud trim and the manuals of the Help menu. Expected values are worked out
// by hand from the dialogs' descriptions.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/model_table.h"
#include "platform/ini_file.h"
#include "shell/baud_trim.h"
#include "shell/com_parameters.h"
#include "shell/connection_options.h"
#include "shell/help_manuals.h"
#include "shell/user_paths.h"
#include "temp_dir.h"

namespace velmora {
namespace {

using Strings = std::vector<std::string>;

// Parses the text into an IniFile in memory, so each case states its stored keys inline and no
// file on disk is needed.
platform::IniFile IniOf(std::string_view text) {
  platform::IniFile ini;
  ini.SetText(text);
  return ini;
}

// Four numbered entries shrink to three. Entry 3 has an empty path and is dropped although it has
// a description, and entry 2 stays although its trimmed path repeats entry 1. The unnamed entry 4
// becomes "Path-4": the number is that of its key in the file, not its place in the list, which is
// third. LastIdent "Bee" is not used for it, even though LastPath names the same folder.
TEST(UserPaths, TheCurrentFolderShowsItsCurrentDescriptionAndUnnamedEntriesAreNumbered) {
  const platform::IniFile ini = IniOf(
      "[Count]\nNumber=4\n[Last]\nLastPath=/d/b\nLastIdent=Bee\n"
      "[UserPaths]\n1 Path=/d/a\n1 DeSc=Alpha\n2 Path= /d/a \n2 DeSc=Again\n3 Path=\n3 DeSc=Gone\n"
      "4 Path=/d/b\n4 DeSc=\n");
  // Both strings must be variables, because ReadUserPaths writes the trimmed values back into
  // them.
  std::string current = "  /d/a ", identity = " Mine ";
  const UserPathList list = ReadUserPaths(ini, current, identity);
  EXPECT_EQ(current, "/d/a") << "trimmed in place";
  EXPECT_EQ(identity, "Mine");
  EXPECT_EQ(list.paths, (Strings{"/d/a", "/d/a", "/d/b"}));
  // Only the first entry that matches the current folder takes the caller's description: "Alpha"
  // becomes "Mine", while the duplicate keeps "Again".
  EXPECT_EQ(list.descriptions, (Strings{"Mine", "Again", "Path-4"}));
  EXPECT_EQ(list.index, 0);
}

// The list is completed with the current folder and the last folder when the entries lack them. In
// the row with Number=-7 only entry 1 is read, so "/b" counts as not stored, although its key is
// in the text, and is added second with the caller's "Id" and index 1.
TEST(UserPaths, FoldersNotStoredAreAddedAtTheEnd) {
  struct Case {
    const char* text;
    std::string current;
    Strings paths, descriptions;
    // The zero-based place of the current folder in the resulting list, not the number used in the
    // keys.
    int index;
  } cases[] = {
      // No entries: the current folder, then the last folder, twice when equal.
      {"[Count]\nNumber=0\n[Last]\nLastPath=/y\nLastIdent=Why\n", "/x", {"/x", "/y"}, {"Id", "Why"}, 0},
      {"[Count]\nNumber=0\n", "/x", {"/x", "/x"}, {"Id", "Id"}, 0},
      // A missing file reads as one empty entry: the current folder twice, once when it is empty.
      {"", "/x", {"/x", "/x"}, {"Id", "Id"}, 0},
      {"", "", {""}, {"Id"}, 0},
      // The current folder not stored comes after the entries; the last folder was stored.
      {"[Count]\nNumber=2\n[Last]\nLastPath=/a\n[UserPaths]\n1 Path=/a\n1 DeSc=A\n2 Path=/b\n2 DeSc=B\n",
       "/c",
       {"/a", "/b", "/c"},
       {"A", "B", "Id"},
       2},
      // "Number" bounds the read: entry 2 is left over from an earlier, longer list.
      {"[Count]\nNumber=1\n[Last]\nLastPath=/a\n[UserPaths]\n1 Path=/a\n1 DeSc=A\n2 Path=/b\n",
       "/a",
       {"/a"},
       {"Id"},
       0},
      // A count that is no 16-bit number reads as the default of one entry.
      {"[Count]\nNumber=-7\n[Last]\nLastPath=/a\n[UserPaths]\n1 Path=/a\n1 DeSc=A\n2 Path=/b\n",
       "/b",
       {"/a", "/b"},
       {"A", "Id"},
       1},
  };
  for (const Case& c : cases) {
    // Fresh copies for each row: the read may change both strings, and the row itself is const.
    std::string current = c.current, identity = "Id";
    const UserPathList list = ReadUserPaths(IniOf(c.text), current, identity);
    EXPECT_EQ(list.paths, c.paths) << c.text;
    EXPECT_EQ(list.descriptions, c.descriptions) << c.text;
    EXPECT_EQ(list.index, c.index) << c.text;
  }
}

// Keys count from 1 while the list counts from 0, so paths[1] is stored as "2 Path". Reading back
// gives the same list only because the current folder and description passed in, "/b" and "B", are
// those already stored at index 1.
TEST(UserPaths, WrittenListsReadBackAndDeletingKeepsOneEntry) {
  platform::IniFile ini;
  UserPathList list{{"/a", "/b"}, {"A", "B"}, 1};
  WriteUserPaths(ini, list, "/b", "B");
  // The default of 0 differs from the expected 2, so a count that was not written cannot pass.
  EXPECT_EQ(ini.ReadInteger("Count", "Number", 0), 2);
  EXPECT_EQ(ini.ReadString("Last", "LastPath", ""), "/b");
  EXPECT_EQ(ini.ReadString("UserPaths", "2 Path", ""), "/b");
  EXPECT_EQ(ini.ReadString("UserPaths", "1 DeSc", ""), "A");
  std::string current = "/b", identity = "B";
  const UserPathList back = ReadUserPaths(ini, current, identity);
  EXPECT_EQ(back.paths, list.paths);
  EXPECT_EQ(back.descriptions, list.descriptions);
  EXPECT_EQ(back.index, 1);

  // Removes the entry at list.index. With index 1 of two entries gone, the index has to drop to 0
  // or it would point past the end.
  DeleteUserPath(list);
  EXPECT_EQ(list.paths, Strings{"/a"});
  EXPECT_EQ(list.index, 0);
  DeleteUserPath(list);
  EXPECT_EQ(list.paths, Strings{"/a"}) << "the only entry stays";
  // Deleting at the front leaves the index at 0, where "/b" has moved up.
  UserPathList first{{"/a", "/b"}, {"A", "B"}, 0};
  DeleteUserPath(first);
  EXPECT_EQ(first.paths, Strings{"/b"});
  EXPECT_EQ(first.index, 0);
}

// The shown value is the milliseconds divided by 100, remainder dropped, then limited to 10 to 40.
// So 1099 shows as 10 and 4999, which would be 49, as 40. Storing multiplies by 100, which means
// that showing and storing an untouched form can change the setting: 150 comes back as 1000.
TEST(ComParameters, TimeOutShownInTenthsAndStoredBackInMilliseconds) {
  struct Case {
    uint16_t stored;
    int shown;
    uint16_t back;
  } cases[] = {{2000, 20, 2000}, {150, 10, 1000}, {4999, 40, 4000}, {9000, 40, 4000}, {1099, 10, 1000}};
  for (const Case& c : cases) {
    CommunicationSettings s;
    s.gCommandTimeout = c.stored;
    const ComParametersView v = ComParametersShown(s, false);
    EXPECT_EQ(v.replyTimeout, c.shown) << c.stored;
    StoreComParameters(v, false, s);
    EXPECT_EQ(s.gCommandTimeout, c.back) << c.stored;
  }
}

// Each setting starts outside its control's range, so every expected number is a limit: 9 prompts
// become 5, a command delay of 5000 becomes 1000, a power-on delay of 3 becomes 10.
TEST(ComParameters, ValuesAreLimitedToTheControlsAndTheCableFormStoresZeroDelayAs50) {
  CommunicationSettings s;
  s.gConnectRetries = 9;
  s.gConnectRetryDelay = 0;
  s.gCommandDelay = 5000;
  s.gPowerOnDelay = 3;
  s.gMclrTime = 2500;
  ComParametersView plain = ComParametersShown(s, false);
  EXPECT_EQ(plain.connectPrompts, 5);
  EXPECT_EQ(plain.promptDelay, 100) << "the plain form's track bar starts at 100";
  EXPECT_EQ(plain.commandDelay, 1000);
  EXPECT_EQ(plain.powerOnDelay, 10);
  // The same stored delay of 0 that the plain form raises to 100 is shown as 0 here, and turns
  // into 50 only when it is stored.
  ComParametersView cable = ComParametersShown(s, true);
  EXPECT_EQ(cable.promptDelay, 0);
  EXPECT_EQ(cable.pulseLength, 2000);
  StoreComParameters(cable, true, s);
  EXPECT_EQ(s.gConnectRetryDelay, 50);
  EXPECT_EQ(s.gMclrTime, 2000);

  CommunicationSettings untouched;
  untouched.gMclrTime = 777;
  StoreComParameters(plain, false, untouched);
  EXPECT_EQ(untouched.gMclrTime, 777) << "the plain form has no reset pulse";
}

// All start values differ from the expected defaults, so a field that was not reset would be
// noticed. The reply timeout of 20 is in tenths of a second, as the form shows it.
TEST(ComParameters, DefaultsAre3_100_20_100AndThePlainFormKeepsThePowerOnDelay) {
  ComParametersView v{1, 4000, 40, 0, 1234, 10, 10};
  const ComParametersView plain = ComParameterDefaults(v, false);
  EXPECT_EQ(plain.connectPrompts, 3);
  EXPECT_EQ(plain.promptDelay, 100);
  EXPECT_EQ(plain.replyTimeout, 20);
  EXPECT_EQ(plain.commandDelay, 100);
  EXPECT_EQ(plain.powerOnDelay, 1234);
  const ComParametersView cable = ComParameterDefaults(v, true);
  EXPECT_EQ(cable.powerOnDelay, 500);
  EXPECT_EQ(cable.pulseLength, 500);
  EXPECT_EQ(cable.wakeupDelay, 50);
}

// States and items swap 0 and 1, so neither can be used in place of the other. Unknown values end
// at "Ask": state 5 gives item 2, which is stored as state 2.
TEST(ConnectionOptions, AutoRetrieveStatesAndItemsMap) {
  // state -> item: 0 "Automatic" (item 1), 1 "Don't retrieve" (item 0), any other "Ask" (item 2)
  const std::pair<int32_t, int> toItem[] = {{0, 1}, {1, 0}, {2, 2}, {5, 2}, {-1, 2}};
  for (auto [state, item] : toItem) EXPECT_EQ(int(AutoRetrieveItemOf(state)), item) << state;
  // item -> state: item 0 gives 1, item 1 gives 0, item 2 or none gives 2
  const std::pair<int, int32_t> toState[] = {{0, 1}, {1, 0}, {2, 2}, {-1, 2}};
  for (auto [item, state] : toState) EXPECT_EQ(AutoRetrieveStateOf(item), state) << item;
}

// Model 6 is offered the option only in production mode, model 5 also without it. Being connected,
// or lacking port power, hides it even in production mode.
TEST(ConnectionOptions, TheCableOptionIsOfferedOffLineForPortPoweredModels) {
  struct Case {
    ConnectionOptionsContext c;
    bool shown;
  } cases[] = {
      {{.portPowered = true, .connected = false, .productionMode = false, .model = 5}, true},
      {{.portPowered = true, .connected = false, .productionMode = false, .model = 6}, false},
      {{.portPowered = true, .connected = false, .productionMode = true, .model = 6}, true},
      {{.portPowered = true, .connected = true, .productionMode = true, .model = 5}, false},
      {{.portPowered = false, .connected = false, .productionMode = true, .model = 5}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(CableOptionShown(c.c), c.shown) << c.c.model;
}

// Choice 3 is the nominal rate and each step away from it is 100 baud: choice 0 at 9600 gives 9600
// - 300 = 9300, choice 5 at 4800 gives 5000. Choice 9 lies outside the steps and leaves the trim
// off at the nominal rate.
TEST(BaudTrim, StepsOf100BaudAroundTheNominalRate) {
  struct Case {
    uint16_t choice;
    uint32_t nominal;
    bool on;
    uint32_t rate;
  } cases[] = {{0, 9600, true, 9300}, {1, 9600, true, 9400}, {2, 9600, true, 9500}, {3, 9600, false, 9600},
               {4, 9600, true, 9700}, {6, 9600, true, 9900}, {5, 4800, true, 5000}, {9, 4800, false, 4800}};
  for (const Case& c : cases) {
    const BaudTrim t = BaudTrimOf(c.choice, c.nominal);
    EXPECT_EQ(t.on, c.on) << c.choice;
    EXPECT_EQ(t.baudRate, c.rate) << c.choice;
    EXPECT_EQ(t.preferredBaud, c.rate) << c.choice;
    // With the trim off, the result carries kBaudTrimNominal instead of the choice passed in.
    EXPECT_EQ(t.choice, c.on ? c.choice : kBaudTrimNominal);
  }
}

// Only the new CTD guide is ever created here, so the other names are expected without their files
// existing.
TEST(HelpManuals, TroubleshootingPrefersTheNewGuideAndNamesTheOldOneOtherwise) {
  test::TempDir dir;
  const auto help = dir.path() / "Hlp";
  ManualContext ctd{atVelmora, 5, false, true};
  EXPECT_EQ(TroubleshootingFile(ctd, dir.path()), help / "CTD_Tsh.pdf") << "named even when missing";
  // An ofstream does not create folders; without this the guide would not be written and the next
  // expectation would fail.
  std::filesystem::create_directories(help);
  std::ofstream(help / "New_CTD_Tsh.pdf") << "%PDF";
  EXPECT_EQ(TroubleshootingFile(ctd, dir.path()), help / "New_CTD_Tsh.pdf");
  EXPECT_EQ(TroubleshootingFile({atFennick, 5, false, true}, dir.path()), help / "FN_Tsh.pdf");
  EXPECT_EQ(TroubleshootingFile({atQuorra, 2, false, false}, dir.path()), help / "Quorra_Tsh.pdf");
  EXPECT_EQ(TroubleshootingFile({atVelmora, 6, false, true}, dir.path()), help / "Box_Tsh.pdf");
  EXPECT_EQ(TroubleshootingFile({atVelmora, 2, false, false}, dir.path()), help / "Cab_Tsh.pdf");
}

// Files are added one at a time, because the manual chosen depends on what the folder holds at
// that moment.
TEST(HelpManuals, ReleaseNotesAndUserManualsByEdition) {
  test::TempDir dir;
  const auto help = dir.path() / "Hlp";
  EXPECT_EQ(ReleaseNotesFile(atVelmora, dir.path()), help / "VL_Notes.pdf");
  EXPECT_EQ(ReleaseNotesFile(atFennick, dir.path()), help / "FN_Notes.pdf");
  EXPECT_EQ(ReleaseNotesFile(atQuorra, dir.path()), help / "Qu_Notes.pdf");
  // An edition without a document gives an empty result, unlike a missing file, whose path is
  // still returned.
  EXPECT_FALSE(ReleaseNotesFile(atDulse, dir.path()));
  EXPECT_FALSE(UserManualFile({atDulse, 2, false, false}, dir.path()));

  const ManualNames names = ModelManualNames(5);
  EXPECT_EQ(names.name, std::string(gTypeTable[TLoggerType(5)].Name));
  // Without files the display name is opened (and the viewer reports it missing).
  EXPECT_EQ(UserManualFile({atVelmora, 5, true, false}, dir.path()), help / (names.name + ".pdf"));
  std::filesystem::create_directories(help);
  std::ofstream(help / (names.fileName + ".pdf")) << "%PDF";
  EXPECT_EQ(UserManualFile({atVelmora, 5, true, false}, dir.path()), help / (names.fileName + ".pdf"));
  // This file now wins over the model's own manual, which is still in the folder.
  std::ofstream(help / "QBX_CT.pdf") << "%PDF";
  EXPECT_EQ(UserManualFile({atVelmora, 5, true, false}, dir.path()), help / "QBX_CT.pdf");
  // With the third field false, the same folder gives the model's own manual again.
  EXPECT_EQ(UserManualFile({atVelmora, 5, false, false}, dir.path()), help / (names.fileName + ".pdf"));

  // Fennick: the pasteurisation manuals of types 2 and 37 only.
  EXPECT_EQ(UserManualFile({atFennick, 2, false, false}, dir.path()), help / "Fennick.pdf");
  std::ofstream(help / "QBX_Vessa-TD_PU.pdf") << "%PDF";
  EXPECT_EQ(UserManualFile({atFennick, 2, false, false}, dir.path()), help / "QBX_Vessa-TD_PU.pdf");
  EXPECT_FALSE(UserManualFile({atFennick, 37, true, false}, dir.path()));
  EXPECT_FALSE(UserManualFile({atFennick, 5, false, false}, dir.path()));
  // Quorra takes the variant's name even though QBX_CT.pdf is present and the third field is true.
  EXPECT_EQ(UserManualFile({atQuorra, 5, true, false}, dir.path()), help / (VariantManualNames(5).name + ".pdf"));
}

}  // namespace
}  // namespace velmora
