// The manuals, filter files and radio firmware from the update server: version files compared
// as numbers, archives that replace the old files only when they arrived whole and unpack
// inside their folder, and the manuals through the main window.
#include <gtest/gtest.h>

#include <QAction>

#include <fstream>
#include <sstream>

#include "core/current_logger.h"
#include "platform/http_client.h"
#include "platform/zip_reader.h"
#include "platform/zip_writer.h"
#include "shell/online_downloads.h"
#include "shell/ui/online_services.h"
#include "local_http_server.h"
#include "main_window_fixture.h"

namespace velmora::test {
namespace {

namespace fs = std::filesystem;

// Entry names go in as given, so a test can build an archive with a name such as ../evil.bin; the
// bytes stay in memory, ready to be served.
std::string Zip(std::initializer_list<std::pair<std::string, std::string>> entries) {
  platform::ZipWriter zip;
  for (const auto& [name, bytes] : entries) zip.Add(name, bytes);
  return zip.Finish();
}

// Binary mode keeps the CR LF the version files are compared with. A file that can't be opened
// reads as an empty string, so a missing file fails a comparison with expected text.
std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// 1.10.0 is newer than 1.9.0 since 10 > 9 as numbers, where a text comparison would put '1' before
// '9'. A version with a part missing on either side doesn't count as newer, and neither does an
// HTML page, an empty text or 1.4.x, so a bad answer from the server starts no download.
TEST(OnlineRelease, ComparedAsNumbersFromTheMajorPartDown) {
  struct Case {
    const char *server, *local;
    bool newer;
  } cases[] = {
      {"1.4.3", "1.4.2", true},   {"1.5.0", "1.4.2", true},  {"1.3.9", "1.4.2", false}, {"1.4.2", "1.4.2", false},
      {"2.0.0", "1.9.9", true},   {"1.10.0", "1.9.0", true}, {"1.4", "1.4.2", false},   {"1.4.3", "1.4", false},
      {"<html>", "1.4.2", false}, {"", "1.4.2", false},      {"1.4.x", "1.4.2", false},
  };
  for (const Case& c : cases) EXPECT_EQ(ReleaseNewer(c.server, c.local), c.newer) << c.server << " " << c.local;
}

// An empty path is the refusal. Backslashes count as separators, so ..\evil is caught like
// ../evil, and Artic/../../evil is refused because it enters one folder but climbs two.
TEST(OnlineRelease, EntryNamesStayInsideTheirFolder) {
  EXPECT_EQ(platform::SafeEntryPath("Artic/fw.bin"), fs::path("Artic/fw.bin"));
  EXPECT_EQ(platform::SafeEntryPath("Artic\\fw.bin"), fs::path("Artic/fw.bin"));
  EXPECT_EQ(platform::SafeEntryPath("./a.pdf"), fs::path("a.pdf"));
  for (const char* bad : {"../evil", "Artic/../../evil", "/etc/passwd", "..\\evil", "C:\\evil", ""})
    EXPECT_TRUE(platform::SafeEntryPath(bad).empty()) << bad;
}

// Each test has its own local server and temporary program folder, so nothing one test serves or
// writes reaches the next.
struct OnlineSetsTest : ::testing::Test {
  // Builds a new object for each call, which keeps no member state from the call before; the
  // version file on disk carries the progress.
  OnlineDownloads Downloads() {
    return OnlineDownloads(dir.path(), server.Url(),
                           [](const std::string& url, const fs::path& file) { platform::HttpGetToFile(url, file); });
  }
  void WriteFile(const std::string& name, const std::string& text) {
    fs::create_directories((dir / name).parent_path());
    std::ofstream(dir / name, std::ios::binary) << text;
  }
  // The program folder holds nothing the downloads left behind.
  void ExpectNoLeftovers() {
    for (const auto& entry : fs::directory_iterator(dir.path())) {
      const std::string name = entry.path().filename().string();
      EXPECT_TRUE(name.find(".zip") == std::string::npos && name.rfind("online", 0) != 0 &&
                  name.find(".old") == std::string::npos)
          << name;
    }
  }

  LocalHttpServer server;
  TempDir dir;
};

// The same update is offered three times: cut in half, escaping, whole. The local version stays
// 1.0.0 after the first two, so the server's 1.0.1 keeps the update due until an archive has been
// unpacked.
TEST_F(OnlineSetsTest, FirmwareGoodTruncatedAndEscaping) {
  WriteFile("Artic/old.bin", "old");
  WriteFile("articUpdate.txt", "1.0.0\r\n");
  const std::string good = Zip({{"Artic/fw.bin", "new firmware"}});
  server.Serve("/updates/artic/articUpdate.txt", "1.0.1\r\n");

  server.ServeTruncated("/updates/artic/Artic.zip", good, good.size() / 2);
  Downloads().GetArticFiles();
  EXPECT_EQ(Read(dir / "Artic/old.bin"), "old");
  EXPECT_EQ(Read(dir / "articUpdate.txt"), "1.0.0\r\n");  // tried again next time

  // One good entry doesn't save the archive: a single name that leads out of the folder leaves the
  // old files and version as they were.
  server.Serve("/updates/artic/Artic.zip", Zip({{"Artic/fw.bin", "x"}, {"../evil.bin", "x"}}));
  Downloads().GetArticFiles();
  EXPECT_EQ(Read(dir / "Artic/old.bin"), "old");
  EXPECT_FALSE(fs::exists(dir.path().parent_path() / "evil.bin"));
  EXPECT_EQ(Read(dir / "articUpdate.txt"), "1.0.0\r\n");

  server.Serve("/updates/artic/Artic.zip", good);
  Downloads().GetArticFiles();
  // The folder is replaced, not merged: old.bin isn't in the archive and so is gone.
  EXPECT_FALSE(fs::exists(dir / "Artic/old.bin"));
  EXPECT_EQ(Read(dir / "Artic/fw.bin"), "new firmware");
  EXPECT_EQ(Read(dir / "articUpdate.txt"), "1.0.1\r\n");
  ExpectNoLeftovers();

  Downloads().GetArticFiles();  // current now: not fetched again
  // One request each for the truncated, escaping and good archive; the fourth call finds 1.0.1 on
  // both sides and stops before the archive.
  EXPECT_EQ(server.Requests("/updates/artic/Artic.zip"), 3);
}

// Here the folder itself is kept: the good archive removes old.HRF but leaves notes.txt, and its
// filters/ entries end up in Filters/.
TEST_F(OnlineSetsTest, FiltersGoodTruncatedAndEscaping) {
  WriteFile("Filters/old.HRF", "old");
  WriteFile("Filters/notes.txt", "mine");
  const std::string good = Zip({{"filters/new.HRF", "new filter"}});
  server.ServeTruncated("/updates/filters/filters.zip", good, 10);
  Downloads().GetFilters();
  EXPECT_EQ(Read(dir / "Filters/old.HRF"), "old");

  server.Serve("/updates/filters/filters.zip", Zip({{"filters/new.HRF", "x"}, {"filters/../../evil.HRF", "x"}}));
  Downloads().GetFilters();
  EXPECT_EQ(Read(dir / "Filters/old.HRF"), "old");
  EXPECT_FALSE(fs::exists(dir.path().parent_path() / "evil.HRF"));

  server.Serve("/updates/filters/filters.zip", good);
  Downloads().GetFilters();
  EXPECT_FALSE(fs::exists(dir / "Filters/old.HRF"));
  EXPECT_EQ(Read(dir / "Filters/new.HRF"), "new filter");
  EXPECT_EQ(Read(dir / "Filters/notes.txt"), "mine");
  ExpectNoLeftovers();
}

TEST_F(OnlineSetsTest, ManualsFromTheWindowAndTheHelpMenu) {
  App();
  StartProgram();
  MainWindowHome home;
  // Set before CreateWindow, since the check at the window's creation already has to reach the
  // local server.
  home.registry.WriteString("Update", "Server", server.Url());
  home.registry.WriteInteger("Update", "Check", 0);
  std::ofstream(home.dir / "LastHelpFileUpdate.txt") << "1.4.2\r\n";
  fs::create_directories(home.dir / "Hlp");
  std::ofstream(home.dir / "Hlp/old.pdf") << "old";
  const std::string folder = "/updates/Velmora/NewHelpFiles/";
  server.Serve(folder + "LastHelpFileUpdate.txt", "1.4.3\r\n");
  server.Serve(folder + "hlp.zip", Zip({{"manual.pdf", "new manual"}}));
  home.answer = kIdOk;
  home.CreateWindow(MainWindowHome::Asked::CaptionAndText);  // the check runs at the window's creation
  EXPECT_EQ(
      home.asked,
      (std::vector<std::string>{"Manual Update: There are new help manuals available. Do you want to download?"}));
  EXPECT_EQ(Read(home.dir / "Hlp/manual.pdf"), "new manual");
  EXPECT_FALSE(fs::exists(home.dir / "Hlp/old.pdf"));
  EXPECT_EQ(Read(home.dir / "LastHelpFileUpdate.txt"), "1.4.3\r\n");
  EXPECT_TRUE(fs::is_directory(home.dir / "Artic"));

  // The menu replaces them even when current; a damaged download leaves them as they are.
  home.asked.clear();
  const std::string bad = Zip({{"manual.pdf", "x"}, {"../../evil.pdf", "x"}});
  server.Serve(folder + "hlp.zip", bad);
  home.window->action(MenuId::HelpDownloadHelpFiles)->trigger();
  ASSERT_EQ(home.asked.size(), 1u);
  EXPECT_NE(home.asked[0].find("outside its folder"), std::string::npos) << home.asked[0];
  const std::string good = Zip({{"manual.pdf", "newer manual"}});
  // Five bytes short cuts into the end-of-central-directory record that closes a ZIP, at least 22
  // bytes long.
  server.ServeTruncated(folder + "hlp.zip", good, good.size() - 5);
  home.window->action(MenuId::HelpDownloadHelpFiles)->trigger();
  EXPECT_EQ(home.asked.size(), 2u);
  EXPECT_EQ(Read(home.dir / "Hlp/manual.pdf"), "new manual");
  server.Serve(folder + "hlp.zip", good);
  home.window->action(MenuId::HelpDownloadHelpFiles)->trigger();
  // Still two: one message for the escaping archive and one for the cut one. The good download
  // adds none.
  EXPECT_EQ(home.asked.size(), 2u);
  EXPECT_EQ(Read(home.dir / "Hlp/manual.pdf"), "newer manual");
  EXPECT_EQ(Read(home.dir / "LastHelpFileUpdate.txt"), "1.4.3\r\n");
  home.window.reset();
}

// Help > Download Help Files puts the manuals where the Help menu's items open them.
TEST_F(OnlineSetsTest, TheHelpMenuOpensTheManualsTheDownloadBrought) {
  App();
  StartProgram();
  MainWindowHome home;
  home.registry.WriteString("Update", "Server", server.Url());
  home.registry.WriteInteger("Update", "Check", 0);
  std::ofstream(home.dir / "LastHelpFileUpdate.txt") << "1.4.3\r\n";  // current: nothing fetched at the start
  const std::string folder = "/updates/Velmora/NewHelpFiles/";
  server.Serve(folder + "LastHelpFileUpdate.txt", "1.4.3\r\n");
  server.Serve(folder + "hlp.zip", Zip({{"VL_Notes.pdf", "new notes"}, {"New_CTD_Tsh.pdf", "new guide"}}));
  home.CreateWindow(MainWindowHome::Asked::Text);
  // The guide expected below, New_CTD_Tsh.pdf, presumes this model.
  ASSERT_EQ(CurrentLogger().TypeNr(), QBXCTDNr) << "the edition's first model";
  std::vector<fs::path> opened;
  // Records the path in place of opening the file; opened is captured by reference, so it has to
  // outlive the menu calls below.
  home.window->openManual = [&opened](const fs::path& file) { opened.push_back(file); };
  home.window->action(MenuId::HelpDownloadHelpFiles)->trigger();
  // The message is built just when the expectation fails, so front() isn't called on an empty
  // list.
  EXPECT_TRUE(home.asked.empty()) << home.asked.front();
  home.window->action(MenuId::HelpReleaseNotes)->trigger();
  home.window->action(MenuId::HelpTroubleshooting)->trigger();
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(Read(opened[0]), "new notes");
  EXPECT_EQ(opened[1].filename(), "New_CTD_Tsh.pdf") << "the newer guide the download brought";
  EXPECT_EQ(Read(opened[1]), "new guide");
  home.window.reset();
}

}  // namespace
}  // namespace velmora::test
