// The update check: the version file, the comparison with the running version, the
// schedule, the installer download against a local HTTP server, and the Help menu item.
#include <gtest/gtest.h>

#include <QAction>

#include <fstream>
#include <sstream>

#include "core/global_variables.h"
#include "platform/http_client.h"
#include "shell/ui/online_services.h"
#include "shell/update_check.h"
#include "local_http_server.h"
#include "main_window_fixture.h"

namespace velmora::test {
namespace {

// Follows an update from the text of the version file to the installer stored on disk. VersionFile
// builds the text that is parsed directly or served over HTTP, and leaves out the LTS and hash
// lines when those arguments are empty. The parsing, comparison and schedule tests call plain
// functions. The UpdateServer tests run CheckForUpdate with hooks that fetch from a local server,
// record the questions and keep the accepted TUpdate, and the last two start from the Help menu
// instead.
std::string VersionFile(std::string_view version, std::string_view size, std::string_view size2, std::string_view lts,
                        std::string_view sha = {}) {
  std::string text = "// Velmora release\r\nvar VelmoraVersion = \"" + std::string(version) + "\";\r\n";
  text += "var VelmoraSize = \"" + std::string(size) + "\";\r\nvar VelmoraSize2 = \"" + std::string(size2) + "\";\r\n";
  // The array goes in unquoted and without a semicolon, so the caller supplies both brackets and
  // the closing `;`, as in `[];`.
  if (!lts.empty()) text += "var VelmoraLts = " + std::string(lts) + "\r\n";
  if (!sha.empty()) text += "var VelmoraSha256 = \"" + std::string(sha) + "\";\r\n";
  // Another variable ending in Version and a line that assigns nothing: the parser has to pass
  // over both and still report the Velmora values.
  text += "var OtherVersion = \"1.01\";\r\nnot a value line\r\n";
  return text;
}

TEST(VersionFile, ReadsTheFourTokenLinesOfTheEdition) {
  const auto info = ParseVersionFile(
      VersionFile("9.32", "1234", "5678", R"([["9.30.2","2026-01-01"],["9.28.5","2025-06-01"]];)"), "Velmora");
  ASSERT_TRUE(info);
  EXPECT_EQ(info->Version.Major, 9);
  EXPECT_EQ(info->Version.Minor, 32);
  EXPECT_EQ(info->SizeOnline, 1234);
  EXPECT_EQ(info->SizeOffline, 5678);
  EXPECT_EQ(info->Lts, (std::vector<std::string>{"9.30.2", "9.28.5"}));
}

// A missing LTS line and an empty array both give a valid file with no releases. One malformed
// release rejects the whole file instead of being skipped, so `9.30.2` next to `3Ve` yields
// nothing.
TEST(VersionFile, LtsArraysAndValidity) {
  struct Case {
    std::string text;
    bool valid;
    std::size_t releases;
  } cases[] = {
      {VersionFile("9.32", "1", "2", R"([["9.30.2"]];)"), true, 1},
      {VersionFile("9.32", "1", "2", "[];"), true, 0},
      {VersionFile("9.32", "1", "2", ""), true, 0},
      {VersionFile("0.32", "1", "2", ""), false, 0},  // no major
      {VersionFile("9.32", "0", "2", ""), false, 0},  // no online size
      {VersionFile("9.32", "1", "0", ""), false, 0},  // no offline size
      {VersionFile("9.x2", "1", "2", ""), false, 0},  // not a number
      {VersionFile("9.32", "1", "2", R"([["9.30.2"],["3Ve"]];)"), false, 0},  // no release (found by fuzzing)
      {"<html><body>Not Found</body></html>", false, 0},
      {"", false, 0},
  };
  for (const Case& c : cases) {
    const auto info = ParseVersionFile(c.text, "Velmora");
    EXPECT_EQ(bool(info), c.valid) << c.text;
    // A rejected file has no info to look into, so the release count is compared for valid rows
    // alone.
    if (info) {
      EXPECT_EQ(info->Lts.size(), c.releases) << c.text;
    }
  }
}

// The minor number is padded to two digits, so 4 becomes `04`. File names on the server are built
// from this text.
TEST(VersionFile, VersionTextHasTwoMinorDigits) {
  EXPECT_EQ((TVersion{9, 4}).ToString(), "9.04");
  EXPECT_EQ((TVersion{9, 32}).ToString(), "9.32");
  EXPECT_EQ((TVersion{10, 5}).ToString(), "10.05");
}

// Builds a parsed result by hand, so the comparison tests don't depend on the parser. The sizes
// are filler that those tests don't check.
TAppInfo Info(int major, int minor, std::vector<std::string> lts = {}) {
  TAppInfo info;
  info.Version = {major, minor};
  info.SizeOnline = info.SizeOffline = 10;
  info.Lts = std::move(lts);
  return info;
}

TEST(UpdateComparison, NormalReleasesCompareAsNumbersPartByPart) {
  struct Case {
    const char* running;
    int major, minor;
    TUpdateStatus state;
  } cases[] = {
      {"9.4", 9, 32, usUpdate},                                                                  // 9.32 is after 9.04
      {"9.32", 9, 32, usNoUpdate}, {"9.33", 9, 32, usNoUpdate},    {"9.30.2", 10, 5, usUpdate},  // 10.05 after 9.30
      {"10.5", 9, 99, usNoUpdate}, {"9.32.0.0", 9, 120, usUpdate},  // a minor above 99 still counts as later
  };
  for (const Case& c : cases) {
    const UpdateChoice choice = CompareWithRunning(c.running, Info(c.major, c.minor), false, false, "Velmora");
    EXPECT_EQ(choice.state, c.state) << c.running;
    // The file name comes from the offered version even when the state is usNoUpdate, so callers
    // must look at the state first. Version 10, 5 gives `10.05` in the name.
    EXPECT_EQ(choice.fileName, "Velmora.Installer.Offline-" + (TVersion{c.major, c.minor}).ToString() + ".exe");
  }
}

TEST(UpdateComparison, LongTermSupportLines) {
  const std::vector<std::string> releases{"9.30.2", "9.28.5"};
  struct Case {
    const char* running;
    bool fixed;
    TUpdateStatus state;
    const char* release;
  } cases[] = {
      {"9.28.3", true, usUpdate, "9.28.5"},
      {"9.31.0", true, usDowngrade, "9.30.2"},
      {"9.29.0", true, usUpgrade, "9.30.2"},
      {"9.28.5", true, usNoUpdate, "9.28.5"},
      {"9.30.1", false, usUpdate, "9.30.2"},
      {"9.30.2", false, usNoUpdate, "9.30.2"},
      {"9.28.3", false, usUpgrade, "9.30.2"},
      {"10.1.0", false, usDowngrade, "9.30.2"},  // a later major is never "upgraded" by a later minor
      {"9.31.0", false, usDowngrade, "9.30.2"},
  };
  for (const Case& c : cases) {
    const UpdateChoice choice = CompareWithRunning(c.running, Info(9, 32, releases), true, c.fixed, "Velmora");
    EXPECT_EQ(choice.state, c.state) << c.running << (c.fixed ? " fixed" : "");
    EXPECT_EQ(choice.fileName, std::string("Velmora-LTS.Installer-") + c.release + ".exe") << c.running;
  }
  // With no LTS releases listed, an LTS user is offered nothing, although the normal release 9.32
  // is later than 9.28.3.
  EXPECT_EQ(CompareWithRunning("9.28.3", Info(9, 32), true, false, "Velmora").state, usNoUpdate);
  // A running version needs at least a major and a minor part; `9` alone throws.
  EXPECT_THROW(CompareWithRunning("9", Info(9, 32), false, false, "Velmora"), std::invalid_argument);
}

// Mode 0 is due only when forced, and mode 2 is due even if the last check was today. Mode 1
// compares the days passed with the interval: 10 of 30 is too early, exactly 30 is due, and a last
// day of 0 lies so far back that it is due too.
TEST(UpdateSchedule, CheckModesDaysAndLast) {
  const int today = int(EncodeDateDays(2026, 12, 14));
  // Pins the day number, which the UpdateServer fixture repeats as its own `today`.
  EXPECT_EQ(today, 46370);
  struct Case {
    int check, last, days;
    bool force, due;
  } cases[] = {
      {0, 0, 30, false, false},          {0, 0, 30, true, true},           {2, today, 30, false, true},
      {1, today - 10, 30, false, false}, {1, today - 30, 30, false, true}, {1, 0, 30, false, true},
      {1, today - 10, 30, true, true},
  };
  for (const Case& c : cases) {
    UpdateSettings s;
    s.check = c.check, s.last = c.last, s.days = c.days;
    EXPECT_EQ(UpdateCheckDue(s, today, c.force), c.due) << c.check << " " << c.last;
  }
}

// Shared setup for tests that talk to a real HTTP server on this machine. The settings live in a
// file inside a temporary directory, and `installer` has 4000 bytes to match the sizes in the
// version files served.
struct UpdateServer : ::testing::Test {
  void SetUp() override {
    App();
    StartProgram();
    registry.WriteString("Update", "Server", server.Url());
    installer = std::string(4000, 'I');
  }
  // Records the questions and answers them with `answer`.
  UpdateCheckHooks Hooks() {
    // The hooks capture the fixture and must not outlive it. `answer` is read when a question is
    // asked, but `today` is copied when Hooks() is called, so change it beforehand.
    UpdateCheckHooks hooks;
    hooks.fetch = [](const std::string& url) { return platform::HttpGetText(url); };
    hooks.ask = [this](std::string_view caption, std::string_view text, unsigned) {
      asked.push_back(std::string(caption) + ": " + std::string(text));
      return answer;
    };
    // Takes over the accepted update without downloading anything. The transfer starts when a test
    // calls DownloadInstaller.
    hooks.startDownload = [this](std::unique_ptr<TUpdate> u) { update = std::move(u); };
    hooks.today = today;
    return hooks;
  }

  LocalHttpServer server;
  TempDir dir;
  // Must stay declared after `dir`, because members are initialised in declaration order and this
  // one uses the directory's path.
  platform::SettingsStore registry = platform::SettingsStore::AtFile(dir / "Velmora.conf");
  std::vector<std::string> asked;
  int answer = 6;  // Yes
  std::unique_ptr<TUpdate> update;
  std::string installer;
  int today = 46370;
};

TEST_F(UpdateServer, ScheduleWritesLastOnlyWhenACheckRan) {
  server.Serve("/updates/Velmora/Velmora.js", VersionFile("9.40", "4000", "4000", ""));
  registry.WriteInteger("Update", "Check", 1);
  // No interval is stored, so the default applies. It has to be longer than 10 days and at most 30
  // for both halves of this test to hold.
  registry.WriteInteger("Update", "Last", today - 10);
  EXPECT_EQ(CheckForUpdate(registry, false, atVelmora, "9.32", false, Hooks()), UpdateCheckOutcome::NotDue);
  EXPECT_EQ(registry.ReadInteger("Update", "Last", 0), today - 10);
  // A check that isn't due ends before any request is sent.
  EXPECT_EQ(server.Requests("/updates/Velmora/Velmora.js"), 0);

  registry.WriteInteger("Update", "Last", today - 30);
  // Declining still counts as a check that ran, so `Last` moves to today and the user isn't asked
  // again until the interval has passed.
  answer = 7;  // No
  EXPECT_EQ(CheckForUpdate(registry, false, atVelmora, "9.32", false, Hooks()), UpdateCheckOutcome::Declined);
  EXPECT_EQ(registry.ReadInteger("Update", "Last", 0), today);
  EXPECT_EQ(asked, (std::vector<std::string>{"New version available: Do you wish to update?"}));
}

TEST_F(UpdateServer, NoServerOrNoFileMeansNoUpdate) {
  // Nothing is served here, so the fetch fails. The user sees the same message as when no newer
  // version exists.
  EXPECT_EQ(CheckForUpdate(registry, false, atVelmora, "9.32", false, Hooks()), UpdateCheckOutcome::NoUpdate);
  EXPECT_EQ(asked, (std::vector<std::string>{"Update: No update available"}));  // 404
  asked.clear();
  registry.WriteString("Update", "Server", "");
  // The value 5 is a marker: a check that ends with NoServer must leave it unchanged and ask
  // nothing.
  registry.WriteInteger("Update", "Last", 5);
  EXPECT_EQ(CheckForUpdate(registry, false, atVelmora, "9.32", false, Hooks()), UpdateCheckOutcome::NoServer);
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(registry.ReadInteger("Update", "Last", 0), 5);
}

TEST_F(UpdateServer, RedirectIsFollowed) {
  server.Redirect("/updates/Velmora/Velmora.js", server.Url() + "/moved/Velmora.js");
  server.Serve("/moved/Velmora.js", VersionFile("9.40", "4000", "4000", ""));
  EXPECT_EQ(CheckForUpdate(registry, true, atVelmora, "9.32", false, Hooks()), UpdateCheckOutcome::Accepted);
  ASSERT_TRUE(update);
  // The version is read from the redirected file, so reaching 9.40 shows that the redirect was
  // followed.
  EXPECT_EQ(update->fileName(), "Velmora.Installer.Offline-9.40.exe");
}

TEST_F(UpdateServer, InstallerIsStoredOnlyWhenWholeAndMatching) {
  TempDir out;
  const std::string path = "/updates/Velmora/Velmora.Installer.Offline-9.40.exe";
  // Serves the given version file, then runs a forced check that the default answer accepts. The
  // old update is dropped first, so the download belongs to the file just served. The check must
  // be accepted, since `update` is used straight away.
  auto download = [&](const std::string& versionFile) {
    server.Serve("/updates/Velmora/Velmora.js", versionFile);
    update.reset();
    CheckForUpdate(registry, true, atVelmora, "9.32", false, Hooks());
    return update->DownloadInstaller(out.path());
  };
  // SHA-256 of 4000 'I' (worked out with Python's hashlib).
  const std::string sha = "b475349d1eed76849fc7bbc6a2797e2062c54dc0180352133cf69b387b9fb0f4";
  server.Serve(path, installer);
  const auto file = download(VersionFile("9.40", "4000", "4000", "", sha));
  // The stored name drops `.Offline` from the name used on the server.
  EXPECT_EQ(file, out / "Velmora.Installer-9.40.exe");
  EXPECT_EQ(std::filesystem::file_size(file), 4000u);
  // Clears the good download, so the final check for an empty folder speaks for the failed ones
  // alone.
  std::filesystem::remove(file);

  std::string wrong = sha;
  // Replaces the leading `b`, which leaves a hash of the right form that doesn't match the
  // content.
  wrong[0] = 'c';
  EXPECT_THROW(download(VersionFile("9.40", "4000", "4000", "", wrong)), std::runtime_error);
  // The online size still matches and no hash is given, so the offline size of 4001 against 4000
  // received bytes is what causes the refusal.
  EXPECT_THROW(download(VersionFile("9.40", "4000", "4001", "")), std::runtime_error);  // wrong size
  server.ServeTruncated(path, installer, 1000);
  EXPECT_THROW(download(VersionFile("9.40", "4000", "4000", "")), std::runtime_error);  // cut short
  // None of the three failures may leave a partial or rejected installer behind.
  EXPECT_TRUE(std::filesystem::is_empty(out.path()));
}

// The main window of a program that asks this server when the user checks from the Help menu
// (no scheduled check), answers Yes and stores the installer in `out`; null when it has no
// online services.
OnlineServices* OpenWindowForUpdates(MainWindowHome& home, const std::string& url, const TempDir& out, bool lts) {
  home.registry.WriteString("Update", "Server", url);
  // Mode 0 turns the scheduled check off, so the questions recorded later come from the menu item.
  home.registry.WriteInteger("Update", "Check", 0);
  if (lts) home.registry.WriteBool("Update", "LTS", true);
  home.answer = 6;  // Yes
  home.CreateWindow(MainWindowHome::Asked::CaptionAndText);
  OnlineServices* online = home.window->onlineServices();
  if (online != nullptr) online->installerFolder = out.path();
  return online;
}

TEST_F(UpdateServer, HelpMenuChecksAndDownloadsWithoutRunning) {
  MainWindowHome home;
  TempDir out;
  OnlineServices* online = OpenWindowForUpdates(home, server.Url(), out, false);
  ASSERT_NE(online, nullptr);
  // One minor above the running version, worked out from gVersionText, so the test still offers a
  // newer release after the program's version changes.
  const TVersion next{ParseRelease(gVersionText).major, ParseRelease(gVersionText).minor + 1};
  server.Serve("/updates/Velmora/Velmora.js", VersionFile(next.ToString(), "4000", "4000", ""));
  server.Serve("/updates/Velmora/Velmora.Installer.Offline-" + next.ToString() + ".exe", installer);
  home.window->action(MenuId::HelpCheckForUpdates)->trigger();
  // The message and the file are checked after the download has ended, so this wait must come
  // first.
  online->WaitForUpdateDownload();
  const std::filesystem::path file = out / ("Velmora.Installer-" + next.ToString() + ".exe");
  // Stops the test here if a message is missing, because the lines below index into the list.
  ASSERT_EQ(home.asked.size(), 3u);
  EXPECT_EQ(home.asked[0], "New version available: Do you wish to update?");
  EXPECT_EQ(home.asked[2], "Update downloaded: The new version " + next.ToString() + " was downloaded to\r" +
                               file.string() + "\rInstall it after closing the program.");
  EXPECT_EQ(std::filesystem::file_size(file), 4000u);
  EXPECT_NE(home.registry.ReadInteger("Update", "Last", 0), 0);
  // Locals are destroyed in reverse order, so `out` would go before `home`. Closing the window
  // here ends its use of the download folder first.
  home.window.reset();
}

// A long-term-support user gets the release of the LTS line: the version file's sizes and
// hash describe the normal installer, not this one, and the file and message name its release.
TEST_F(UpdateServer, HelpMenuDownloadsTheLongTermSupportRelease) {
  MainWindowHome home;
  TempDir out;
  OnlineServices* online = OpenWindowForUpdates(home, server.Url(), out, true);
  ASSERT_NE(online, nullptr);
  const ReleaseNumbers running = ParseRelease(gVersionText);
  // Both offers are newer than the running version, so the outcome shows which was chosen. Running
  // 9.32, for example, would give LTS 9.33.0 and normal 10.00.
  const std::string lts = std::to_string(running.major) + "." + std::to_string(running.minor + 1) + ".0";
  const std::string normal = TVersion{running.major + 1, 0}.ToString();
  // The normal release's installer has 4000 bytes and this hash; the LTS installer has 2500.
  const std::string sha = "b475349d1eed76849fc7bbc6a2797e2062c54dc0180352133cf69b387b9fb0f4";
  server.Serve("/updates/Velmora/Velmora.js", VersionFile(normal, "4000", "4000", "[[\"" + lts + "\"]];", sha));
  server.Serve("/updates/Velmora/Velmora-LTS.Installer-" + lts + ".exe", std::string(2500, 'L'));
  home.window->action(MenuId::HelpCheckForUpdates)->trigger();
  online->WaitForUpdateDownload();
  const std::filesystem::path file = out / ("Velmora.Installer-" + lts + ".exe");
  ASSERT_EQ(home.asked.size(), 3u);
  // The LTS release is on another minor line than the running version, so the question says
  // upgrade instead of update.
  EXPECT_EQ(home.asked[0], "New LTS version available: Do you wish to upgrade?");
  EXPECT_EQ(home.asked[2], "Update downloaded: The new version " + lts + " was downloaded to\r" + file.string() +
                               "\rInstall it after closing the program.");
  ASSERT_TRUE(std::filesystem::exists(file));
  // 2500 bytes identify the LTS installer. Holding it to the normal release's 4000 bytes or hash
  // would have refused it.
  EXPECT_EQ(std::filesystem::file_size(file), 2500u);
  home.window.reset();
}

}  // namespace
}  // namespace velmora::test
