#include "core/ui/about_form.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace velmora {

TAboutForm::TAboutForm(const QString& application, const QString& title, QMenu* helpMenu, QWidget* parent)
    : TMasterForm(parent),
      ProductName(new QLabel(application)),
      Version(new QLabel(title)),
      Copyright(new QLabel(QStringLiteral("Copyright \u00A9 Brinmoor"))),
      OKButton(new QPushButton(QStringLiteral("OK"))),
      Timer1(new QTimer(this)) {
  setObjectName(QStringLiteral("AboutForm"));
  setWindowTitle(QStringLiteral("About"));
  setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  QFont big = ProductName->font();
  big.setPointSize(big.pointSize() * 2);
  big.setBold(true);
  ProductName->setFont(big);
  ProductName->setObjectName(QStringLiteral("ProductName"));
  Version->setObjectName(QStringLiteral("Version"));
  // QLabel has no clicked signal, so the form watches the label's mouse events in eventFilter.
  Version->installEventFilter(this);
  Copyright->setObjectName(QStringLiteral("Copyright"));
  OKButton->setObjectName(QStringLiteral("OKButton"));
  OKButton->setDefault(true);

  auto* panel = new QWidget;
  panel->setAutoFillBackground(true);
  QPalette white = panel->palette();
  white.setColor(QPalette::Window, Qt::white);
  panel->setPalette(white);
  auto* panelLayout = new QVBoxLayout(panel);
  for (QLabel* label : {ProductName, Version, Copyright}) panelLayout->addWidget(label, 0, Qt::AlignHCenter);

  auto* layout = new QVBoxLayout(content());
  layout->addWidget(panel);
  layout->addWidget(OKButton, 0, Qt::AlignHCenter);
  // The size can be worked out only now that the controls are in their layouts.
  adjustSize();

  connect(OKButton, &QPushButton::clicked, this, &TAboutForm::OKButtonClick);
  Timer1->setSingleShot(true);
  Timer1->setInterval(kShowMilliseconds);
  connect(Timer1, &QTimer::timeout, this, &TAboutForm::Timer1Timer);

  if (helpMenu) {
    QAction* about = helpMenu->addAction(QStringLiteral("About..."));
    about->setObjectName(QStringLiteral("HelpAbout1"));
    connect(about, &QAction::triggered, this, &TAboutForm::HelpAbout1Execute);
  }
  show();
  Timer1->start();
}

void TAboutForm::HelpAbout1Execute() {
  // A timer still running from start-up would otherwise close the modal box while the user reads
  // it.
  Timer1->stop();
  // The box shown at start-up may still be up; a window only becomes modal as it is shown.
  hide();
  ShowModal();
}

void TAboutForm::OKButtonClick() { done(QDialog::Accepted); }

bool TAboutForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Version && event->type() == QEvent::MouseButtonRelease) {
    const auto* click = static_cast<QMouseEvent*>(event);
    // The release goes to the label on which the button was pressed, so the position check ignores
    // a press that was dragged off it.
    if (click->button() == Qt::LeftButton && Version->rect().contains(click->position().toPoint())) {
      Timer1Timer();
      return true;
    }
  }
  return TMasterForm::eventFilter(watched, event);
}

void TAboutForm::Timer1Timer() {
  // A click gets here before the time is up; stopping the timer prevents a second close later.
  Timer1->stop();
  close();
}

}  // namespace velmora
