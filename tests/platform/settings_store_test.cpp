/*
 * Runs the settings store and the path functions against a controlled environment. ScopedEnv
 * objects override the variables that decide the folders, and the store test points its
 * configuration folder at a TempFolder, so its file goes away with the test. Two stores opened on
 * one file then show that writes and deletions pass between them.
 */
#include "platform/settings_store.h"

#include <gtest/gtest.h>

#include "platform/paths.h"
#include "platform/temp_folder.h"

using namespace velmora::platform;
using velmora::testkit::ReadBytes;
using velmora::testkit::ScopedEnv;
using velmora::testkit::TempFolder;

TEST(SettingsStore, LivesInTheUsersConfigFolderUnderBrinmoor) {
  TempFolder dir;
  ScopedEnv config("XDG_CONFIG_HOME", dir.path().c_str());
  SettingsStore settings("Velmora");
  EXPECT_EQ(settings.FileName(), dir / "Brinmoor/Velmora.conf");

  EXPECT_EQ(settings.ReadInteger("Recorder", "Type", 13), 13);
  settings.WriteInteger("Recorder", "Type", 5);
  settings.WriteBool("Connection Wizard", "ShowAtStart", false);
  AddApplicationPathToRegistry(settings);

  // A second store on the same file sees every write at once.
  SettingsStore again("Velmora");
  // Section and key are found whatever their case, and the default 0 would show a miss.
  EXPECT_EQ(again.ReadInteger("recorder", "type", 0), 5);
  EXPECT_FALSE(again.ReadBool("Connection Wizard", "ShowAtStart", true));
  EXPECT_EQ(again.ReadString(SettingsStore::kRootSection, "Directory", ""), ExecutablePath().string());
  // "[Recorder]\r\n" takes 12 bytes and "Type=5\r\n" 8, so the 20 bytes also fix the CRLF line
  // ends.
  EXPECT_EQ(ReadBytes(settings.FileName()).substr(0, 20), "[Recorder]\r\nType=5\r\n");

  again.DeleteValue("Recorder", "Type");
  EXPECT_FALSE(settings.ValueExists("Recorder", "Type"));
}

TEST(Paths, DataRootFollowsVelmoraHomeThenXdg) {
  {
    ScopedEnv home("VELMORA_HOME", "/tmp/vh");
    EXPECT_EQ(DataRoot(), "/tmp/vh");
  }
  ScopedEnv noHome("VELMORA_HOME", nullptr);
  {
    ScopedEnv data("XDG_DATA_HOME", "/tmp/xdg");
    EXPECT_EQ(DataRoot(), "/tmp/xdg/Velmora");
  }
  // A relative folder is passed over, which leaves HOME to decide.
  ScopedEnv relative("XDG_DATA_HOME", "not/absolute");
  ScopedEnv userHome("HOME", "/home/u");
  EXPECT_EQ(DataRoot(), "/home/u/.local/share/Velmora");
  ScopedEnv noConfig("XDG_CONFIG_HOME", nullptr);
  EXPECT_EQ(ConfigRoot(), "/home/u/.config");
}

TEST(Paths, SeparatorHandling) {
  EXPECT_EQ(AppendPathSeparator(""), "");
  EXPECT_EQ(AppendPathSeparator("/a"), "/a/");
  EXPECT_EQ(AppendPathSeparator("/a/"), "/a/");
  EXPECT_EQ(FormatPath("", true), "");
  EXPECT_EQ(FormatPath("/a/b/", false), "/a/b");
  EXPECT_EQ(FormatPath("/a/b", true), "/a/b/");
}
