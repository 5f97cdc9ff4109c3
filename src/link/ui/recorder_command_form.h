#pragma once
#include <QWidget>

#include <filesystem>
#include <functional>
#include <memory>

#include "link/recorder_command.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace velmora {

class TComHost;

// "RecorderCommandForm": edits, loads, saves and runs command scripts on the
// program's link. Scripts run on the GUI thread; the window is opened from the
// main window's Script menu while no recorder operation runs.
class TRecorderCommandForm : public QWidget, public IRecorderCommandListener {
  Q_OBJECT
 public:
  // `programFolder` holds the folder Scripts.
  TRecorderCommandForm(TComHost& link, std::filesystem::path programFolder, QWidget* parent = nullptr);
  ~TRecorderCommandForm() override;

  void AddLine(std::string_view AText) override;

  void RunBtnClick();
  void LoadBtnClick();
  void SaveBtnClick();

  // The open dialog over the Scripts folder: the chosen file or empty. Tests give their own.
  std::function<std::filesystem::path(const std::filesystem::path& folder)> chooseScript;
  // The result of the last run: 0, or the failing line.
  int lastResult() const { return lastResult_; }
  TRecorderCommand& interpreter() { return *command_; }

  QPlainTextEdit* InputMemo;
  QPlainTextEdit* OutputMemo;
  QLineEdit* FileNameTxt;
  QPushButton* RunBtn;
  QPushButton* LoadBtn;
  QPushButton* SaveBtn;

 private:
  bool EnsureScriptsFolder();

  std::filesystem::path scripts_;
  std::unique_ptr<TRecorderCommand> command_;
  int lastResult_ = 0;
};

}  // namespace velmora
