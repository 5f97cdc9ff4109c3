#include "shell/ui/creating_files_window.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace velmora {

TFormCreatingFilesInformation::TFormCreatingFilesInformation(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormCreatingFilesInformation"));
  setWindowTitle(QStringLiteral("Please wait"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  auto* label = new QLabel(QStringLiteral("Creating files..."), this);
  label->setObjectName(QStringLiteral("LabelMessage"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  show();
  // The work that follows runs on this thread: paint the window once before it starts.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace velmora
