/*
 * Shows a wizard's title and steps in a dock panel that stays hidden until ShowSteps fills it.
 * Bind ties a menu item to a handler; triggering it calls RunWizard, which passes this object on
 * as the view, together with the finished callback. The step labels are kept nowhere but among the
 * children of StepPnl, where stepLabels collects them, so their order there is the step numbering.
 */
#include "core/ui/wizard_handler_form.h"

#include <QAction>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QScrollArea>
#include <QVBoxLayout>

namespace velmora {

namespace {
const QColor kTitleColour(0x91, 0xBB, 0xCA);
const QColor kStepColour(0xDF, 0xE4, 0xE6);
constexpr int kStepHeight = 25;

// Sets only the palette; the colour is painted once the widget also has autoFillBackground on.
void SetBackground(QWidget* w, const QColor& colour) {
  QPalette p = w->palette();
  p.setColor(QPalette::Window, colour);
  w->setPalette(p);
}

// A label that is not current leaves its background unfilled, so the panel's colour shows through
// and its own step colour appears only while it is highlighted.
void SetStepLook(QLabel* label, bool current) {
  QFont f = label->font();
  f.setBold(current);
  label->setFont(f);
  label->setAutoFillBackground(current);
}
}  // namespace

TWizardHandlerForm::TWizardHandlerForm(QMainWindow* mainWindow)
    : QObject(mainWindow), WizardPnl(new QDockWidget(mainWindow)), TitleLbl(new QLabel), StepPnl(new QWidget) {
  WizardPnl->setObjectName(QStringLiteral("WizardPnl"));
  WizardPnl->setFeatures(QDockWidget::NoDockWidgetFeatures);
  // An empty widget in place of the title bar removes the dock's own caption.
  WizardPnl->setTitleBarWidget(new QWidget);
  WizardPnl->setFixedWidth(kPanelWidth);

  auto* body = new QWidget;
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  auto* titlePnl = new QWidget;
  titlePnl->setFixedHeight(64);
  titlePnl->setAutoFillBackground(true);
  SetBackground(titlePnl, kTitleColour);
  auto* titleLayout = new QVBoxLayout(titlePnl);
  TitleLbl->setObjectName(QStringLiteral("TitleLbl"));
  TitleLbl->setAlignment(Qt::AlignCenter);
  TitleLbl->setWordWrap(true);
  titleLayout->addWidget(TitleLbl);
  layout->addWidget(titlePnl);

  auto* row = new QWidget;
  auto* rowLayout = new QHBoxLayout(row);
  rowLayout->setContentsMargins(0, 0, 0, 0);
  rowLayout->setSpacing(0);
  auto* filler = new QWidget;
  filler->setFixedWidth(17);
  rowLayout->addWidget(filler);
  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  StepPnl->setObjectName(QStringLiteral("StepPnl"));
  StepPnl->setAutoFillBackground(true);
  SetBackground(StepPnl, kTitleColour);
  new QVBoxLayout(StepPnl);
  StepPnl->layout()->setContentsMargins(0, 0, 0, 0);
  StepPnl->layout()->setSpacing(1);
  // Keeps a short list together at the top instead of spreading it over the panel's height.
  StepPnl->layout()->setAlignment(Qt::AlignTop);
  scroll->setWidget(StepPnl);
  rowLayout->addWidget(scroll);
  layout->addWidget(row, 1);

  WizardPnl->setWidget(body);
  mainWindow->addDockWidget(Qt::LeftDockWidgetArea, WizardPnl);
  WizardPnl->hide();
}

std::vector<QLabel*> TWizardHandlerForm::stepLabels() const {
  std::vector<QLabel*> labels;
  // The layout is a child of StepPnl too; the cast leaves it out.
  for (QObject* child : StepPnl->children())
    if (auto* label = qobject_cast<QLabel*>(child)) labels.push_back(label);
  return labels;
}

void TWizardHandlerForm::ShowSteps(const std::string& title, const std::vector<std::string>& steps) {
  // Deleted at once rather than with deleteLater: old labels still among the children would shift
  // the index of every new step.
  for (QLabel* label : stepLabels()) delete label;
  for (const std::string& step : steps) {
    auto* label = new QLabel(QString::fromStdString(step), StepPnl);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    label->setMinimumHeight(kStepHeight);
    SetBackground(label, kStepColour);
    SetStepLook(label, false);
    StepPnl->layout()->addWidget(label);
  }
  highlighted_ = -1;
  TitleLbl->setText(QString::fromStdString(title));
  WizardPnl->show();
}

void TWizardHandlerForm::HighlightStep(int index) {
  const auto labels = stepLabels();
  // Only the label just before the new one is reset, which relies on steps being taken in order.
  // With three steps, index 2 resets the second and lights the third; index 3 resets the third and
  // lights none.
  if (index > 0 && std::size_t(index - 1) < labels.size()) SetStepLook(labels[std::size_t(index - 1)], false);
  if (index >= 0 && std::size_t(index) < labels.size()) SetStepLook(labels[std::size_t(index)], true);
  highlighted_ = index;
}

void TWizardHandlerForm::Hide() { WizardPnl->hide(); }

// The qualified name is needed because the member function hides the free one.
void TWizardHandlerForm::RunWizard(const TWizardHandler& handler) { velmora::RunWizard(handler, *this, finished_); }

void TWizardHandlerForm::Bind(TWizardHandler& handler, QAction* item) {
  item->setText(QString::fromStdString(handler.Title()));
  // The handler keeps the bare item pointer and the connection below keeps a reference to the
  // handler, so both must live as long as either can be used. Binding a handler again replaces
  // this callback, and its former item no longer follows the caption.
  handler.OnCaptionChanged = [item](const std::string& caption) { item->setText(QString::fromStdString(caption)); };
  connect(item, &QAction::triggered, this, [this, &handler] { RunWizard(handler); });
}

}  // namespace velmora
