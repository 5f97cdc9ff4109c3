// The main window as the offscreen tests and the screenshot programs set it up: in a
// folder of its own, without the connection at start-up, and optionally linked to a
// simulated recorder on a pseudo-terminal.
#pragma once
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/program_reset.h"
#include "core/current_logger.h"
#include "core/global_variables.h"
#include "core/message_box.h"
#include "core/model_table.h"
#include "core/startup.h"
#include "core/utc.h"
#include "link/connect_fixture.h"
#include "link/link_session.h"
#include "link/packet_layout.h"
#include "link/retrieval_inputs.h"
#include "platform/settings_store.h"
#include "qt_app.h"
#include "shell/close_question.h"
#include "shell/link_port.h"
#include "shell/ui/main_window.h"
#include "sim/sim_models.h"
#include "sim/sim_recorder.h"
#include "temp_dir.h"

namespace velmora::test {

// The program's tables as at start-up: not in production mode, not connected. Models this
// edition does not list are named in `alsoListed`: the program starts as an edition that lists
// them beside its own, as a build for their line would be.
inline void StartProgram(std::initializer_list<TLoggerType> alsoListed = {}) {
  RArrayOfLoggerType types = VelmoraValidLoggerTypes();
  types.insert(types.end(), alsoListed.begin(), alsoListed.end());
  StartApplication(types, atVelmora, ProgramSession(), ProgramSettings());
  ProgramSession().gProductionMode = false;
  ProgramSession().gConnected = false;
}

// The screenshot programs' start once their QApplication is up: the output folder made,
// the program's tables started and a headless message box that answers yes.
inline void StartScreenshots(const std::filesystem::path& out) {
  QApplication::setApplicationName("Velmora");
  std::filesystem::create_directories(out);
  StartApplication(VelmoraValidLoggerTypes(), atVelmora, ProgramSession(), ProgramSettings());
  SetMessageBoxService(std::make_shared<HeadlessMessageBox>(true));
}

// The test recorder `r` holding `registers` and `ram`, its clock at 14 Dec 26, 10:29:05.
inline sim::SimModel SimModelOf(const RecorderSetup& r, const RegisterImage& registers, std::vector<uint8_t> ram) {
  // Strict about the line rate, as a real recorder is: it hears only its model's rate.
  sim::SimModel model = sim::SimModelFor(r.type, {.firmware = r.firmware, .serial = r.serial});
  model.registers = Bytes(registers);
  model.ram = std::move(ram);
  model.clock = {0x14, 0x12, 0x26, 0x05, 0x29, 0x10};
  model.clockControl = {0x00, 0x20};
  return model;
}

// A main window in a folder of its own.
struct MainWindowHome {
  // What `asked` keeps of each question the window asks.
  enum class Asked { Nothing, Text, CaptionAndText };

  // Creates the window without the connection at start-up; with `record` other than
  // Nothing its questions are kept in `asked` and answered with `answer`.
  void CreateWindow(Asked record) {
    window = std::make_unique<MainWindow>(ProgramSession());
    window->onStartupConnection = [] {};
    window->askCalcParameters = [this] { ++calcParameterQuestions; };
    if (record != Asked::Nothing)
      window->setAsk([this, record](std::string_view caption, std::string_view text, unsigned) {
        asked.push_back(record == Asked::Text ? std::string(text) : std::string(caption) + ": " + std::string(text));
        return answer;
      });
    window->FormCreate(registry, dir.path(), {"velmora"});
  }

  // File > Browse for the recorder file `rid`; no measurement chosen afterwards.
  void BrowseRecorderFile(const std::filesystem::path& rid) {
    int dialogs = 0;
    window->chooseOpenFile = [&](const QString&, const QString&, const QString&, const QString&) {
      return ++dialogs == 1 ? rid.string() : std::string();
    };
    QAction* browse = window->action(MenuId::FileBrowseRecorder);
    ASSERT_TRUE(browse->isEnabled());
    browse->trigger();
    ASSERT_EQ(window->mainForm()->RecorderFileName, rid.string()) << (asked.empty() ? "" : asked.back());
  }

  TempDir dir;
  platform::SettingsStore registry = platform::SettingsStore::AtFile(dir / "config/Velmora.conf");
  std::vector<std::string> asked;
  int answer = kIdOk;
  int calcParameterQuestions = 0;  // the battery calculator's parameters asked before a definition
  std::unique_ptr<MainWindow> window;
};

// A main window on a link session of its own, waits scaled down, for a simulated recorder.
struct LinkedMainWindow : MainWindowHome {
  ~LinkedMainWindow() { window.reset(); }  // before the session it uses

  void CreateLinkedWindow(Asked record) {
    link.gDelay.SetWaitScale(0);
    CreateWindow(record);
    window->mainForm()->SetLink(&port);  // linked as the program links it at start-up
    window->setLinkSession(&link);
  }

  // Selects the recorder's model and starts the simulated recorder with `model`.
  void StartSimRecorder(TLoggerType type, sim::SimModel model) {
    window->mainForm()->SelectRecorderType(type, false);
    recorder = std::make_unique<sim::SimRecorder>(std::move(model));
  }

  // Puts `memory` in the recorder `r`, sent in the packets of its model's layout. The layout
  // is worked out for the recorder's model and firmware; the program's current recorder is
  // left as the program set it.
  void FillRecorderMemory(const RecorderSetup& r, std::vector<uint8_t> memory) {
    TCurrentLogger& logger = CurrentLogger();
    const TLoggerType programType = logger.TypeNr();
    const auto programVersion = logger.RecVersion();
    logger.SetTypeNr(r.type);
    logger.SetRecVersion(r.firmware);
    const TLayoutRecorder layoutRecorder = CurrentLayoutRecorder(false);
    logger.SetTypeNr(programType);
    logger.SetRecVersion(programVersion);
    const TPacketLayout layout = ComputeLayout(layoutRecorder, int64_t(memory.size()));
    const int trailer = TrailerLength(layoutRecorder);
    const bool banks =
        layout.hasBanks() || layout.layout == TMemoryLayout::Banks64K || layout.layout == TMemoryLayout::Banks32K;
    recorder->SetMemory(std::move(memory),
                        layout.layout == TMemoryLayout::Type12 ? sim::SimPacketFormat::Type12(trailer)
                        : banks ? sim::SimPacketFormat::Banks(layout.firstLen, uint8_t(layout.firstPage),
                                                              layout.bank1Bytes, layout.bankBytes, 0, trailer)
                                : sim::SimPacketFormat::Flat(trailer));
  }

  // Names the recorder's pseudo-terminal as the port in the type INI, as the port
  // dialog does; the line rate is the program's own, set by the type choice.
  void PlugRecorder() {
    CommunicationSettings& k = window->mainForm()->typeIni.communication;
    k.gComPortNr = recorder->DevicePath();
    k.gCommandTimeout = 2000;                // the program's own: a loaded machine may be slow to answer
    window->mainForm()->WriteTypeIniFile();  // the dialog stores the port and the link takes it
  }

  LinkSession link;
  LinkSessionPort port{link, ProgramSession()};  // the session the window works on
  std::unique_ptr<sim::SimRecorder> recorder;
};

// The offscreen connect tests: the program's state reset, a headless message box that
// answers yes, and the connection's clock at 14 Dec 26, 10:30:15.
struct ConnectingMainWindow : LinkedMainWindow {
  // A file of the current measurement with `extension`.
  std::filesystem::path SequenceFile(const char* extension) const {
    return std::filesystem::path(window->mainForm()->DataFileName).replace_extension(extension);
  }

  // The data rows of a data file, each without its number and date-time.
  static std::vector<std::string> Values(const std::filesystem::path& path) {
    std::vector<std::string> rows;
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
      if (line.empty() || line[0] == '#') continue;
      if (line.back() == '\r') line.pop_back();
      std::size_t at = line.find('\t');
      at = line.find('\t', at + 1);
      rows.push_back(line.substr(at + 1));
    }
    return rows;
  }

  void SetUpWindow(Asked record, std::initializer_list<TLoggerType> alsoListed = {}) {
    App();
    ResetProgramSession();
    StartProgram(alsoListed);
    SetMessageBoxService(boxes);
    CreateLinkedWindow(record);
    window->connectOptions.now = [] { return EncodeDateTime({2026, 12, 14}, {10, 30, 15, 0}); };
  }
  void TearDownWindow() {
    window.reset();
    link.CloseComPort();
    SetMessageBoxService(nullptr);
    ResetProgramSession();
  }

  // Starts the simulated recorder `r` with `registers` and `ram` and plugs it in.
  void StartRecorder(const RecorderSetup& r, const RegisterImage& registers, std::vector<uint8_t> ram) {
    sim::SimModel model = SimModelOf(r, registers, std::move(ram));
    model.trim = 0x42;
    StartSimRecorder(r.type, std::move(model));
    PlugRecorder();
  }

  // What the message boxes said, a line each, for a failing check's message.
  std::string Said() const {
    std::string said;
    for (const auto& box : boxes->Presented()) said += box.caption + ": " + box.text + "\n";
    return said;
  }

  std::shared_ptr<HeadlessMessageBox> boxes = std::make_shared<HeadlessMessageBox>(true);
};

}  // namespace velmora::test
