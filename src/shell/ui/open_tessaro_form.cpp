/*
 * Builds a small modal dialog with a clickable advertising panel and a button that picks an
 * executable. Execute() runs it and returns a path only after BrowseClick() has stored an accepted
 * file in chosen_ and closed the dialog. Clicks on the panel take another path, through
 * eventFilter(), and leave the dialog open.
 */
#include "shell/ui/open_tessaro_form.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/group_handover.h"

namespace velmora {

TOpenTZForm::TOpenTZForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("OpenTZForm"));
  setWindowTitle(QStringLiteral("Buy Tessaro"));
  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("Panel1"));
  auto* panelLayout = new QVBoxLayout(panel);
  auto* title = new QLabel(QStringLiteral("Tessaro"), panel);
  QFont big = title->font();
  // Twice the default size, so a 9 pt font gives an 18 pt title.
  big.setPointSize(big.pointSize() * 2);
  big.setBold(true);
  title->setFont(big);
  panelLayout->addWidget(title);
  for (const char* line : {"* Diagnostic software", "* Pattern and event analysis", "* Statistical analysis",
                           "* Overlaying data", "* Click for more information"})
    panelLayout->addWidget(new QLabel(QString::fromLatin1(line), panel));
  // The whole panel, each of its labels included, leads to the product page.
  panel->setCursor(Qt::PointingHandCursor);
  panel->installEventFilter(this);
  // findChildren() sees only labels that exist by now, so a label added to the panel after this
  // loop would not react to clicks.
  for (QLabel* label : panel->findChildren<QLabel*>()) label->installEventFilter(this);
  browse_ = new QPushButton(QStringLiteral("Browse"), this);
  browse_->setObjectName(QStringLiteral("Browse"));
  browse_->setToolTip(QStringLiteral("Click to browse for Tessaro executable"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(browse_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(panel);
  layout->addLayout(buttons);
  connect(browse_, &QPushButton::clicked, this, &TOpenTZForm::BrowseClick);
}

std::filesystem::path TOpenTZForm::Execute() {
  chosen_.clear();
  return exec() == QDialog::Accepted ? chosen_ : std::filesystem::path();
}

// A click is a press and a release with the left button; the press is taken here so that the
// release comes back to the same label.
bool TOpenTZForm::eventFilter(QObject* watched, QEvent* event) {
  const bool press = event->type() == QEvent::MouseButtonPress;
  const bool release = event->type() == QEvent::MouseButtonRelease;
  if ((press || release) && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    // Returning true ends the event here, so a click on a label does not travel on to the panel
    // and open the page a second time.
    if (release && openPage) openPage(std::string(kTessaroProductPage));
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TOpenTZForm::BrowseClick() {
  std::filesystem::path file;
  if (chooseFile) {
    file = chooseFile();
  } else {
    // The filter holds two name patterns separated by a space, one without an extension and one
    // with .exe.
    const QString name = QFileDialog::getOpenFileName(this, QStringLiteral("Tessaro"), QString(),
                                                      QStringLiteral("TZ executable (Tessaro Tessaro.exe)"));
    file = name.toStdString();
  }
  // A file that fails the check leaves the dialog open without a message, and the user can browse
  // again.
  if (IsValidTessaroExecutable(file)) {
    chosen_ = file;
    accept();
  }
}

}  // namespace velmora
