// The support ticket: its bytes on the wire, the reply, the connect attempts, the categories,
// the archive's entry names, and the whole ticket from F1 in the main window.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <fstream>
#include <iterator>
#include <vector>
#include <sstream>
#include <string>
#include <utility>

#include "platform/tcp_client.h"
#include "platform/zip_reader.h"
#include "shell/support_ticket.h"
#include "shell/ui/compose_ticket_form.h"
#include "shell/ui/online_services.h"
#include "local_tcp_server.h"
#include "main_window_fixture.h"

namespace velmora::test {
namespace {

namespace fs = std::filesystem;

// Reads the bytes unchanged. A file that cannot be opened gives an empty string instead of an
// error, so a caller sees a missing file as a failed comparison.
std::string ReadFileText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The ticket Ann sends about "Cannot connect" in the tests, with `message` as its text.
TTicket AnnsTicket(std::string message) {
  TTicket t;
  t.FName = "Ann";
  t.FEmail = "ann@example.org";
  t.FTopic = "6";
  t.FSubject = "Cannot connect";
  t.FMessage = std::move(message);
  return t;
}

// Takes ints so that bytes above 127, such as 0xE9, can be listed without a narrowing error. Each
// value has to fit in one byte; the rest would be cut off.
std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out += char(v);
  return out;
}

// Each field is a four-byte count, low byte first, followed by its text in UTF-16LE. The count is
// in UTF-16 units, not bytes: "Ann" gives 3 and then six bytes. An empty field still writes its
// count of 0, so the fields after it keep their places.
TEST(TicketWire, FieldsAreCountedUtf16LittleEndian) {
  TTicket t;
  t.FName = "Ann";
  t.FEmail = "";
  t.FTopic = TopicCode(3);
  // Two bytes in UTF-8 but one unit in UTF-16, so the expected count is 1. A count taken before
  // the conversion would give 2.
  t.FSubject = "é";
  t.FMessage = "x";
  EXPECT_EQ(TicketStrings(t), Bytes({3, 0, 0, 0, 'A',  0, 'n', 0, 'n', 0,  // name
                                     0, 0, 0, 0,                           // empty e-mail
                                     1, 0, 0, 0, '6',  0,                  // "Suggestion"
                                     1, 0, 0, 0, 0xE9, 0,                  // é
                                     1, 0, 0, 0, 'x',  0}));
}

TEST(TicketWire, TopicCodesThreeToSeven) {
  const char* codes[] = {"3", "4", "5", "6", "7"};
  // The code is the category's index plus 3, written as a digit: index 3, "Suggestion", gives "6".
  for (int i = 0; i < 5; ++i) EXPECT_EQ(TopicCode(i), codes[i]) << kTicketCategories[std::size_t(i)];
  // -1 is the index of a combo box with nothing selected. It gets the code of the last category.
  EXPECT_EQ(TopicCode(-1), "7");
  EXPECT_EQ(kTicketCategories[3], "Suggestion");
}

TEST(TicketWire, ThreeConnectAttempts) {
  int calls = 0;
  EXPECT_TRUE(ConnectTicketServer([&] { return ++calls == 3; }));
  EXPECT_EQ(calls, 3);
  calls = 0;
  // This server would answer on the fourth attempt, so the result false with three calls shows
  // that the attempts stop there.
  EXPECT_FALSE(ConnectTicketServer([&] { return ++calls == 4; }));
  EXPECT_EQ(calls, 3);
}

TEST(TicketWire, EntryNamesUseSlashAndAreUnique) {
  TempDir dir;
  fs::create_directories(dir / "a");
  fs::create_directories(dir / "b");
  std::ofstream(dir / "a/pic.jpg") << "1";
  std::ofstream(dir / "b/pic.jpg") << "2";
  TTicket t;
  // Without the logs and the ini file, the entry list holds just what this test sets up.
  t.FApplicationLogs = t.FApplicationIni = false;
  // Two files with the same name and one that was never created: the second "pic.jpg" becomes "pic
  // (2).jpg", and the missing file is left out without an error.
  t.FImageFiles = {dir / "a/pic.jpg", dir / "b/pic.jpg", dir / "gone.jpg"};
  TicketSources s;
  s.screenshotJpeg = "jpeg";
  s.systemInfo = SystemDescriptionUtf16({"[Application Settings]"});
  const auto entries = TicketEntries(t, s);
  std::vector<std::string> names;
  for (const auto& e : entries) names.push_back(e.name);
  EXPECT_EQ(names,
            (std::vector<std::string>{"ScreenShot.jpg", "SystemInfo.txt", "Images/pic.jpg", "Images/pic (2).jpg"}));
  // The line ends with CR LF, and the text starts directly with its first character, without a
  // byte order mark.
  EXPECT_EQ(s.systemInfo,
            Bytes({'[', 0, 'A', 0, 'p', 0, 'p', 0, 'l', 0, 'i', 0, 'c', 0, 'a', 0, 't', 0, 'i', 0, 'o',  0, 'n',  0,
                   ' ', 0, 'S', 0, 'e', 0, 't', 0, 't', 0, 'i', 0, 'n', 0, 'g', 0, 's', 0, ']', 0, '\r', 0, '\n', 0}));
  WriteTicketArchive(entries, dir / "t.zip");
  platform::ExtractZip(dir / "t.zip", dir / "out");
  // Reading the second picture back shows that the changed name belongs to the second file's
  // content and not to another copy of the first.
  EXPECT_EQ(ReadFileText(dir / "out/Images/pic (2).jpg"), "2");
}

TEST(TicketWire, MessageBytesAndReply) {
  TempDir dir;
  TTicket t;
  t.FName = "Ann";
  t.FEmail = "a@b";
  t.FTopic = "3";
  t.FSubject = "S";
  t.FMessage = "M";
  // Not a real archive: the bytes are sent as they are, so any recognisable text will do.
  const fs::path archive = dir.WriteText("a.zip", "ZIPBYTES");
  // 258 is 0x0102, whose two bytes differ: read in the wrong order, the reply would come out as
  // 513. A reply of 0 could not show that.
  for (int16_t reply : {int16_t(0), int16_t(258)}) {
    LocalTicketServer server(reply);
    platform::TcpClient client;
    ASSERT_TRUE(client.Connect("127.0.0.1", server.port(), 5000));
    int64_t sent = 0;
    bool waited = false;
    // Adds up the progress steps reported before the wait for the reply. Steps that come later
    // belong to the waiting and are not counted as sent bytes.
    auto signal = [&](TicketSignal which, int64_t n) {
      if (which == tsWaitingForReply) waited = true;
      if (which == tsStep && !waited) sent += n;
    };
    EXPECT_EQ(SendTicket(client, t, archive, signal), reply);
    EXPECT_TRUE(waited);
    client.Disconnect();
    const std::string strings = TicketStrings(t);
    // The 8 is the length of "ZIPBYTES". The five fields take 10 + 10 + 6 + 6 + 6 = 38 bytes, so
    // the payload is 46.
    const std::size_t payload = strings.size() + 8;
    // The reported progress covers the payload alone, without the eight bytes in front of it.
    EXPECT_EQ(sent, int64_t(payload));
    ASSERT_EQ(server.Messages().size(), 1u);
    // The message starts with the payload length in eight bytes, high byte first, unlike the field
    // counts. Writing it as seven zeros and one byte works only while the payload stays below 256.
    EXPECT_EQ(server.Messages()[0], Bytes({0, 0, 0, 0, 0, 0, 0, int(payload)}) + strings + "ZIPBYTES");
  }
}

// The main window with a compose form that fills itself in as Ann and is accepted at once. Each
// test chooses where the connection goes, through UseServer, Unreachable or a function of its own,
// and then starts a ticket with F1 or the menu item.
struct TicketWindow : ::testing::Test {
  void SetUp() override {
    App();
    StartProgram();
    // The ticket is shown for confirmation before it is sent; this answer lets it go.
    home.answer = kIdOk;
    home.CreateWindow(MainWindowHome::Asked::CaptionAndText);
    online = home.window->onlineServices();
    online->runComposeForm = [this](ComposeTicketForm& form) {
      ++forms;
      // If the second F1 did open a form, this function would be entered again and `forms` would
      // pass 1.
      ReleaseF1();  // a second F1 while the form is open opens nothing
      EXPECT_TRUE(form.recorderData[0]->isEnabled());
      form.name->setText(QStringLiteral("Ann"));
      form.email->setText(QStringLiteral("ann@example.org"));
      // Index 3 is "Suggestion" with topic code "6", which AnnsTicket repeats. The two have to
      // change together.
      form.category->setCurrentIndex(3);
      form.subject->setText(subject);
      // Runs last, so a test can change anything filled in above.
      if (alsoInForm) alsoInForm(form);
      return true;
    };
    // A server has to be set, or no connection is tried at all. UseServer ignores the name, so it
    // is never looked up.
    home.registry.WriteString("Support", "Server", "tickets.example");
  }
  void TearDown() override { home.window.reset(); }
  void ReleaseF1() {
    QKeyEvent event(QEvent::KeyRelease, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(home.window.get(), &event);
  }
  // The program's connection goes to the local server, whatever host and port the settings name.
  void UseServer(uint16_t port) {
    online->connectTicket = [this, port](platform::TcpClient& client, const std::string& host, uint16_t asked) {
      ++attempts;
      // Keeps the host and port the program asked for, as "host port", although the connection
      // itself goes elsewhere.
      contacted = host + " " + std::to_string(asked);
      return client.Connect("127.0.0.1", port, 5000);
    };
  }
  void Unreachable() {
    // The comma counts the attempt and then returns false, so every attempt fails at once without
    // touching the network.
    online->connectTicket = [this](platform::TcpClient&, const std::string&, uint16_t) { return ++attempts, false; };
  }

  MainWindowHome home;
  OnlineServices* online = nullptr;
  QString subject = QStringLiteral("Cannot connect");
  int forms = 0;
  int attempts = 0;
  std::string contacted;
  std::function<void(ComposeTicketForm&)> alsoInForm;
};

TEST_F(TicketWindow, F1SendsTheTicketAfterShowingIt) {
  LocalTicketServer server(0);
  UseServer(server.port());
  ReleaseF1();
  EXPECT_EQ(forms, 1);
  EXPECT_EQ(attempts, 1);
  ASSERT_EQ(home.asked.size(), 2u);
  // rfind with position 0 tests whether the text starts with these words; the list of files that
  // follows is checked separately.
  EXPECT_EQ(home.asked[0].rfind("Submit Ticket: The ticket \"Cannot connect\" from Ann <ann@example.org>", 0), 0u);
  EXPECT_NE(home.asked[0].find("\rScreenShot.jpg\rSystemInfo.txt"), std::string::npos);
  // An entry is "caption: text". This message has an empty caption, hence the leading colon.
  EXPECT_EQ(home.asked[1], ": We have received your ticket request.\rA notification has been sent to your email");
  const std::vector<std::string> messages = server.Messages();
  ASSERT_EQ(messages.size(), 1u);
  // The four carriage returns enclose the empty description: the category and a blank line, then
  // the description's own line and another blank line.
  const std::string strings = TicketStrings(AnnsTicket("Category: Suggestion\r\r\r\rIncluded Files:"));
  // The first eight bytes are the length, so the fields start at offset 8.
  EXPECT_EQ(messages[0].substr(8, strings.size()), strings);
  EXPECT_EQ(messages[0].substr(8 + strings.size(), 2), "PK");  // the archive follows
  EXPECT_EQ(home.registry.ReadString("Support", "Name", ""), "Ann");
  // The archive is kept only for a ticket that did not get through.
  EXPECT_FALSE(fs::exists(home.dir / "ticket.zip"));
}

TEST_F(TicketWindow, RefusedOrUnreachableSavesTheArchive) {
  {
    // The server accepts the connection and answers 1. Any result other than success is to end in
    // the same message as an unreachable server.
    LocalTicketServer server(1);
    UseServer(server.port());
    home.window->action(MenuId::HelpSubmitTicket)->trigger();
  }
  ASSERT_EQ(home.asked.size(), 2u);
  const fs::path saved = home.dir / "ticket.zip";
  EXPECT_EQ(home.asked[1],
            ": Failed to send ticket!\rPlease email us at support@brinmoor.com and add the following "
            "file as attachement\r" +
                saved.string());
  // Unpacking shows that the file the user is asked to mail is a readable archive and not just a
  // name.
  platform::ExtractZip(saved, home.dir / "unpacked");
  EXPECT_TRUE(fs::exists(home.dir / "unpacked/SystemInfo.txt"));

  // Removed, so that the file found at the end can only come from the second ticket.
  fs::remove(saved);
  // The refused ticket above was counted as well.
  attempts = 0;
  Unreachable();
  ReleaseF1();
  // The program goes through the same three attempts as ConnectTicketServer does above before it
  // gives up.
  EXPECT_EQ(attempts, 3);
  EXPECT_TRUE(fs::exists(saved));
}

// Without a test's connection: the server the settings name, host and port, is the one contacted.
TEST_F(TicketWindow, TheServerOfTheSettingsIsTheOneContacted) {
  // Passes the host and port on unchanged, so the reply below arrives only if both were read
  // correctly from the settings.
  online->connectTicket = [](platform::TcpClient& client, const std::string& host, uint16_t port) {
    return client.Connect(host, port, 5000);
  };
  LocalTicketServer server(0);
  // The port is known only once the local server is running, so the setting is written after it.
  home.registry.WriteString("Support", "Server", "127.0.0.1:" + std::to_string(server.port()));
  home.window->action(MenuId::HelpSubmitTicket)->trigger();
  ASSERT_EQ(home.asked.size(), 2u);
  EXPECT_EQ(home.asked[1], ": We have received your ticket request.\rA notification has been sent to your email");
  EXPECT_EQ(server.Messages().size(), 1u);
  EXPECT_FALSE(fs::exists(home.dir / "ticket.zip"));
}

// The system description in the saved archive: UTF-16LE lines, the application settings
// ending with whether the recorder is user-defined.
TEST_F(TicketWindow, TheSystemDescriptionTellsWhetherTheRecorderIsUserDefined) {
  // A ticket that fails leaves its archive on disk, where the description can be read.
  Unreachable();
  home.window->action(MenuId::HelpSubmitTicket)->trigger();
  const fs::path saved = home.dir / "ticket.zip";
  ASSERT_TRUE(fs::exists(saved));
  platform::ExtractZip(saved, home.dir / "unpacked");
  std::ifstream in(home.dir / "unpacked/SystemInfo.txt", std::ios::binary);
  const std::string utf16((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string text;  // the plain ASCII of the description, every high byte checked to be 0
  // Takes the bytes in pairs, low byte first. The condition i + 1 < size keeps the check of the
  // high byte inside the string even if the length were odd.
  for (std::size_t i = 0; i + 1 < utf16.size(); i += 2) {
    ASSERT_EQ(utf16[i + 1], '\0') << "at byte " << i + 1;
    text += utf16[i];
  }
  std::vector<std::string> lines;
  std::istringstream split(text);
  // getline removes the line feed and leaves the carriage return, which is why the expected lines
  // below end with \r.
  for (std::string line; std::getline(split, line);) lines.push_back(line);
  const auto dataPath = std::find_if(lines.begin(), lines.end(),
                                     [](const std::string& l) { return l.rfind("DataPath: ", 0) == 0; });
  ASSERT_NE(dataPath, lines.end()) << text;
  // Four lines from "DataPath" on are needed before dataPath[1] to dataPath[3] may be read.
  ASSERT_GE(lines.end() - dataPath, 4) << text;
  EXPECT_EQ(dataPath[1], "UserDef: FALSE\r");
  EXPECT_EQ(dataPath[2], "\r");
  EXPECT_EQ(dataPath[3], "[Logger Settings]\r");
}

// The "Server" setting as the program reads it: without a port the ticket port, a port that is no
// port contacts nobody and the ticket is kept for mailing.
TEST_F(TicketWindow, TheServerSettingGivesHostAndPort) {
  // The expected values below spell the port out, so a changed constant fails here first, where
  // the reason is plain.
  EXPECT_EQ(kTicketPort, 9060);
  const std::string sent = ": We have received your ticket request.\rA notification has been sent to your email";
  const std::string failed = ": Failed to send ticket!";
  // Blanks around the setting are dropped. An IPv6 address needs brackets to carry a port; "::1"
  // without them is all host. 70000 is above the highest port, 65535, and letters, trailing
  // characters or nothing after the colon are refused rather than replaced by the ticket port.
  const struct {
    const char* setting;
    const char* contacted;  // "": nobody
  } cases[] = {
      {"127.0.0.1", "127.0.0.1 9060"},
      {" tickets.example:9100 ", "tickets.example 9100"},
      {"[::1]:9061", "::1 9061"},
      {"::1", "::1 9060"},
      {"127.0.0.1:70000", ""},
      {"127.0.0.1:abc", ""},
      {"127.0.0.1:9060x", ""},
      {"127.0.0.1:", ""},
      {":9060", ""},
      {"", ""},
  };
  LocalTicketServer server(0);
  UseServer(server.port());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    home.registry.WriteString("Support", "Server", c.setting);
    home.asked.clear();
    // Cleared for each case, because a setting that contacts nobody never writes it and the
    // previous case's value would remain.
    contacted.clear();
    home.window->action(MenuId::HelpSubmitTicket)->trigger();
    EXPECT_EQ(contacted, c.contacted);
    ASSERT_EQ(home.asked.size(), 2u);
    // Looks at the first character: an empty string starts with its terminator, which selects the
    // failure message.
    const std::string& end = *c.contacted ? sent : failed;
    // Only the start is compared, since the failure message goes on with the address and the path
    // of the archive.
    EXPECT_EQ(home.asked[1].substr(0, end.size()), end);
  }
}

// The "Submitting Ticket" window goes through its four states; the archive takes six steps.
TEST_F(TicketWindow, TheStatusWindowShowsEveryStep) {
  struct Shown {
    QString text;
    int maximum, value;
  };
  std::vector<Shown> shown;
  QObject::connect(online, &OnlineServices::ticketStatusShown,
                   [&shown](const QString& text, int maximum, int value) { shown.push_back({text, maximum, value}); });
  // Reduces the signals to one entry per status: a signal with the same text replaces the entry
  // before it. The counting of the archive's steps thus becomes a single entry with its final
  // value, 6 of 6.
  auto states = [&shown] {
    std::vector<Shown> last;  // each status as it was when the next one came
    for (const Shown& s : shown)
      if (last.empty() || last.back().text != s.text) last.push_back(s);
      else last.back() = s;
    return last;
  };
  LocalTicketServer server(0);
  UseServer(server.port());
  home.window->action(MenuId::HelpSubmitTicket)->trigger();
  std::vector<Shown> sent = states();
  ASSERT_EQ(sent.size(), 4u);
  // Without the eight length bytes, the message is exactly what the transmitting status counts, so
  // its size serves as both maximum and value.
  const std::string payload = server.Messages().at(0).substr(8);
  const Shown expected[] = {{QStringLiteral("Compressing Data"), 6, 6},
                            {QStringLiteral("Connecting"), 1, 1},
                            {QStringLiteral("Transmitting Data"), int(payload.size()), int(payload.size())},
                            {QStringLiteral("Waiting For Reply"), 1, 1}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(sent[i].text, expected[i].text);
    EXPECT_EQ(sent[i].maximum, expected[i].maximum) << expected[i].text.toStdString();
    EXPECT_EQ(sent[i].value, expected[i].value) << expected[i].text.toStdString();
  }

  shown.clear();
  Unreachable();
  home.window->action(MenuId::HelpSubmitTicket)->trigger();
  const std::vector<Shown> unreachable = states();
  // Compressing and connecting, then nothing more. The value of the second stays at 0 because no
  // attempt succeeded.
  ASSERT_EQ(unreachable.size(), 2u);
  EXPECT_EQ(unreachable[1].text, QStringLiteral("Connecting"));
  EXPECT_EQ(unreachable[1].value, 0);
}

// Where ticket.zip cannot be written to the program folder, the message names where the
// archive was kept instead, and that archive is whole.
TEST_F(TicketWindow, AnArchiveThatCannotBeSavedIsNotNamedAsSaved) {
  const fs::path saved = home.dir / "ticket.zip";
  // A folder with the archive's name cannot be opened as a file, and as it is not empty, a plain
  // remove does not clear it away either.
  fs::create_directories(saved / "in the way");
  Unreachable();
  home.window->action(MenuId::HelpSubmitTicket)->trigger();
  ASSERT_EQ(home.asked.size(), 2u);
  const std::string lead =
      ": Failed to send ticket!\rPlease email us at support@brinmoor.com and add the following file as attachement\r";
  ASSERT_EQ(home.asked[1].substr(0, lead.size()), lead);
  // Whatever follows the fixed text is the path, so it can be used directly as a file name.
  const fs::path named = home.asked[1].substr(lead.size());
  EXPECT_NE(named, saved);
  ASSERT_TRUE(fs::is_regular_file(named)) << named;
  platform::ExtractZip(named, home.dir / "unpacked");
  EXPECT_TRUE(fs::exists(home.dir / "unpacked/SystemInfo.txt"));
  // The program leaves this archive for the user to mail, so the test has to delete it.
  fs::remove(named);
}

// Where no archive can be written at all the message tells why, and a missing temporary folder
// only moves where the archive is built.
TEST_F(TicketWindow, AnArchiveThatCannotBeWrittenIsToldWithTheReason) {
  const std::string lead = ": Failed to send ticket!\rPlease email us at support@brinmoor.com";
  const std::string attach = " and add the following file as attachement\r";
  const fs::path saved = home.dir / "ticket.zip";
  // Has to equal the name the program gives its working copy, process number included; otherwise
  // the folder created below would block nothing.
  const std::string archiveName = "velmora-ticket-" + std::to_string(::getpid()) + ".zip";
  const std::string temporary = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
  struct RestoreTemporary {
    std::string value;
    ~RestoreTemporary() { ::setenv("TMPDIR", value.c_str(), 1); }
  } restore{temporary};
  Unreachable();

  // Neither the working copy nor ticket.zip can be written.
  fs::create_directories(saved / "in the way");
  // Blocks the working copy in the temporary folder in the same way, so no place is left for the
  // archive.
  fs::create_directories(fs::temp_directory_path() / archiveName / "in the way");
  home.window->action(MenuId::HelpSubmitTicket)->trigger();
  ASSERT_EQ(home.asked.size(), 2u);
  // The reason takes the place of the request to attach a file, as there is no file to name; the
  // next line checks that the request is gone.
  EXPECT_EQ(home.asked[1].rfind(lead + "\rCannot ", 0), 0u) << home.asked[1];
  EXPECT_EQ(home.asked[1].find(attach), std::string::npos) << home.asked[1];
  // This folder lies in the shared temporary folder, outside the test's own. Both obstacles have
  // to go before the second part, which expects ticket.zip to be written.
  fs::remove_all(fs::temp_directory_path() / archiveName);
  fs::remove_all(saved);

  // The temporary folder has gone: ticket.zip is still written.
  ::setenv("TMPDIR", (home.dir / "gone").c_str(), 1);
  home.asked.clear();
  home.window->action(MenuId::HelpSubmitTicket)->trigger();
  ASSERT_EQ(home.asked.size(), 2u);
  // Compared whole: the path is the last part of the message, and no reason for a failure is
  // added.
  EXPECT_EQ(home.asked[1], lead + attach + saved.string());
  platform::ExtractZip(saved, home.dir / "unpacked");
  EXPECT_TRUE(fs::exists(home.dir / "unpacked/SystemInfo.txt"));
  // The working copy does not remain in the program folder beside ticket.zip.
  EXPECT_FALSE(fs::exists(home.dir / archiveName));
}

// The lines of the description reach the ticket with carriage returns, like every other line of the message.
TEST_F(TicketWindow, TheDescriptionLinesEndWithCarriageReturns) {
  alsoInForm = [](ComposeTicketForm& form) {
    form.description->setPlainText(QStringLiteral("The recorder blinks.\nThen it stops.\n\nThree times."));
  };
  LocalTicketServer server(0);
  UseServer(server.port());
  home.window->action(MenuId::HelpSubmitTicket)->trigger();
  ASSERT_EQ(server.Messages().size(), 1u);
  // Each line feed becomes one carriage return, so the empty line before "Three times." appears as
  // two in a row.
  const std::string strings = TicketStrings(
      AnnsTicket("Category: Suggestion\r\rThe recorder blinks.\rThen it stops.\r\rThree times.\r\rIncluded Files:"));
  EXPECT_EQ(server.Messages()[0].substr(8, strings.size()), strings);
}

// With every box unchecked and no file chosen, the ticket still goes, with an empty archive.
TEST_F(TicketWindow, ATicketWithNothingAttachedIsSent) {
  alsoInForm = [](ComposeTicketForm& form) {
    for (QCheckBox* box : {form.logs, form.screenshot, form.systemInfo, form.ini}) box->setChecked(false);
  };
  LocalTicketServer server(0);
  UseServer(server.port());
  home.window->action(MenuId::HelpSubmitTicket)->trigger();
  ASSERT_EQ(home.asked.size(), 2u);
  EXPECT_EQ(home.asked[1], ": We have received your ticket request.\rA notification has been sent to your email");
  ASSERT_EQ(server.Messages().size(), 1u);
  const std::string message = server.Messages()[0];
  // An archive without entries consists of the ZIP end record alone: its signature, PK 5 6,
  // followed by zeros.
  const std::string emptyZip = Bytes({'P', 'K', 5, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  // The archive is the last part of the message, so it is compared with the tail, whatever the
  // length of the fields before it.
  EXPECT_EQ(message.substr(message.size() - emptyZip.size()), emptyZip);
  EXPECT_FALSE(fs::exists(home.dir / "ticket.zip"));
}

// "Add Images" opens in the Screenshots folder with every picture kind; "Add Files" in the
// program folder with all files.
TEST_F(TicketWindow, TheAddDialogsStartWhereTheFilesAre) {
  std::vector<std::pair<QString, QString>> opened;
  alsoInForm = [&opened](ComposeTicketForm& form) {
    // Replaces the file dialog: it notes the folder and filter it would open with and returns no
    // files, as a cancelled dialog does.
    form.chooseFiles = [&opened](const QString& folder, const QString& filter) {
      opened.emplace_back(folder, filter);
      return QStringList();
    };
    // The buttons are found by their captions and clicked in this order, which makes opened[0] the
    // images and opened[1] the files.
    for (const QString& caption : {QStringLiteral("Add Images"), QStringLiteral("Add Files")})
      for (QPushButton* button : form.findChildren<QPushButton*>())
        if (button->text() == caption) button->click();
  };
  // The ticket's outcome does not matter here: both dialogs are asked for while the form is still
  // open.
  Unreachable();
  home.window->action(MenuId::HelpSubmitTicket)->trigger();
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(fs::path(opened[0].first.toStdString()), home.dir / "Screenshots");
  EXPECT_EQ(opened[0].second.toStdString(),
            std::string("All (*.tee *.gif *.jpg *.jpeg *.bmp *.ico *.emf *.wmf *.png);;TeeChart (*.tee);;"
                           "GIF Image (*.gif);;JPEG Image File (*.jpg);;JPEG Image File (*.jpeg);;Bitmaps (*.bmp);;"
                           "Icons (*.ico);;Enhanced Metafiles (*.emf);;Metafiles (*.wmf);;PNG (*.png)"));
  EXPECT_EQ(fs::path(opened[1].first.toStdString()), home.dir.path());
  EXPECT_EQ(opened[1].second.toStdString(), "All Files (*)");
}

TEST_F(TicketWindow, EmptyFieldsAreRefused) {
  // The form is created directly rather than through the window, so that the test can call Accept
  // itself and see the refusal.
  ComposeTicketForm form(home.registry, 1u, QString(), QString(), home.window.get());
  TTicket ticket;
  form.name->setText(QStringLiteral("Ann"));
  form.email->setText(QStringLiteral("a@b"));
  // Name and e-mail are filled in, but the subject is still empty.
  EXPECT_FALSE(form.Accept(ticket));
  EXPECT_EQ(form.lastWarning, QStringLiteral("Fields marked in red cannot be empty!"));
  EXPECT_FALSE(form.recorderData[1]->isEnabled());
  EXPECT_TRUE(form.recorderData[0]->isChecked());
  // The same path twice in one call is listed once.
  form.AddFiles(true, {QStringLiteral("/tmp/a.jpg"), QStringLiteral("/tmp/a.jpg")});
  EXPECT_EQ(form.imageList->count(), 1);
}

}  // namespace
}  // namespace velmora::test
