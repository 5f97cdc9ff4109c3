/*
 * Gives the user a window to write a command script, run it over the link and keep it as a file. A
 * run hands the whole input text to the interpreter, which reports back through AddLine into the
 * output box, and the returned number is kept as the last result. Load and Save work on the
 * Scripts folder below the program folder and create it when needed.
 */
#include "link/ui/recorder_command_form.h"
#include "core/ui/qt_text.h"

#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <fstream>
#include <sstream>

#include "core/message_box.h"

namespace velmora {

namespace {

// A cancelled dialog gives an empty string and so an empty path, which LoadBtnClick takes as "do
// nothing".
std::filesystem::path AskScriptFile(QWidget* parent, const std::filesystem::path& folder) {
  const QString file = QFileDialog::getOpenFileName(parent, QString(), QString::fromStdString(folder.string()),
                                                    QStringLiteral("Brinmoor Script (*.BM)"));
  return file.toStdString();
}

}  // namespace

TRecorderCommandForm::TRecorderCommandForm(TComHost& link, std::filesystem::path programFolder, QWidget* parent)
    : QWidget(parent, Qt::Window), scripts_(programFolder / "Scripts") {
  setObjectName(QStringLiteral("RecorderCommandForm"));
  setWindowTitle(QStringLiteral("RecorderCommandForm"));
  // Closing the window deletes it, so it must be created with new and no pointer to it may be used
  // after closing.
  setAttribute(Qt::WA_DeleteOnClose);

  auto* input = new QGroupBox(QStringLiteral("Input"), this);
  InputMemo = new QPlainTextEdit(input);
  InputMemo->setObjectName(QStringLiteral("InputMemo"));
  FileNameTxt = new QLineEdit(input);
  FileNameTxt->setObjectName(QStringLiteral("FileNameTxt"));
  auto* inputLayout = new QVBoxLayout(input);
  inputLayout->addWidget(InputMemo);
  inputLayout->addWidget(new QLabel(QStringLiteral("FileName (.BM)"), input));
  inputLayout->addWidget(FileNameTxt);

  auto* output = new QGroupBox(QStringLiteral("Output"), this);
  OutputMemo = new QPlainTextEdit(output);
  OutputMemo->setObjectName(QStringLiteral("OutputMemo"));
  OutputMemo->setReadOnly(true);
  (new QVBoxLayout(output))->addWidget(OutputMemo);

  RunBtn = new QPushButton(QStringLiteral("Run"), this);
  RunBtn->setObjectName(QStringLiteral("RunBtn"));
  LoadBtn = new QPushButton(QStringLiteral("Load"), this);
  LoadBtn->setObjectName(QStringLiteral("LoadBtn"));
  SaveBtn = new QPushButton(QStringLiteral("Save"), this);
  SaveBtn->setObjectName(QStringLiteral("SaveBtn"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(RunBtn);
  buttons->addWidget(LoadBtn);
  buttons->addWidget(SaveBtn);
  buttons->addStretch();

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(input, 1);
  layout->addWidget(output, 1);
  layout->addLayout(buttons);
  resize(520, 560);

  // The interpreter keeps this window as its listener, so it is made after OutputMemo, which
  // AddLine writes to.
  command_ = std::make_unique<TRecorderCommand>(link, *this, scripts_);
  chooseScript = [this](const std::filesystem::path& folder) { return AskScriptFile(this, folder); };
  connect(RunBtn, &QPushButton::clicked, this, [this] { RunBtnClick(); });
  connect(LoadBtn, &QPushButton::clicked, this, [this] { LoadBtnClick(); });
  connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
}

TRecorderCommandForm::~TRecorderCommandForm() = default;

void TRecorderCommandForm::AddLine(std::string_view AText) { OutputMemo->appendPlainText(Q(AText)); }

// The call returns when the script has ended, so the GUI thread is occupied for the whole run.
// Output of the previous run is cleared first.
void TRecorderCommandForm::RunBtnClick() {
  OutputMemo->clear();
  lastResult_ = command_->ProcessText(InputMemo->toPlainText().toStdString());
}

// The outcome of create_directories is not consulted, since it also returns false for a folder
// that already exists. The is_directory test decides, and it also refuses a plain file named
// Scripts.
bool TRecorderCommandForm::EnsureScriptsFolder() {
  std::error_code ec;
  std::filesystem::create_directories(scripts_, ec);
  if (std::filesystem::is_directory(scripts_, ec)) return true;
  ShowMessageBox("", "Unable to created script directory", MB_OK);
  return false;
}

void TRecorderCommandForm::LoadBtnClick() {
  if (!EnsureScriptsFolder()) return;
  const std::filesystem::path file = chooseScript(scripts_);
  if (file.empty()) return;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    ShowMessageBox("", "Unable to open " + file.string(), MB_OK | MB_ICONERROR);
    return;
  }
  // An empty file leaves this stream empty too, and the editor is then simply cleared.
  std::ostringstream text;
  text << in.rdbuf();
  InputMemo->setPlainText(QString::fromStdString(text.str()));
  // The stem drops folder and extension: Test.BM puts Test in the name field. Save builds its path
  // from that field and the Scripts folder, so a script opened elsewhere is saved into Scripts.
  FileNameTxt->setText(QString::fromStdString(file.stem().string()));
}

void TRecorderCommandForm::SaveBtnClick() {
  if (!EnsureScriptsFolder()) return;
  const std::filesystem::path file = ScriptFilePath(scripts_, FileNameTxt->text().trimmed().toStdString());
  // A name that reaches outside the Scripts folder is no script name.
  if (file.empty()) {
    ShowMessageBox("", "Invalid file name", MB_OK | MB_ICONERROR);
    return;
  }
  std::error_code ec;
  // Anything but Yes leaves the existing file untouched.
  if (std::filesystem::exists(file, ec) &&
      ShowMessageBox("File exists", "Override file?", MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  // Script files keep the line ends of the program's earlier versions.
  QString text = InputMemo->toPlainText();
  // The editor's text has a bare \n between lines, so each becomes exactly one \r\n. The stream
  // below is binary so that the platform does not expand the \n a second time.
  text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text.toStdString();
  // A failed open leaves the stream in a failed state, so this one test reports open, write and
  // flush errors alike.
  if (!out.flush()) ShowMessageBox("", "Unable to save " + file.string(), MB_OK | MB_ICONERROR);
}

}  // namespace velmora
