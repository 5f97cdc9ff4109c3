/*
 * Opens text and data files as pages of tabbed windows, one window per file key. The static open
 * functions turn a path into a key, get or create the window through its TList, and add the page,
 * which retitles, activates and fits the window. A list holds bare pointers: a form deletes itself
 * on close and its destructor takes it off the list. In each form FFilePaths runs parallel to the
 * tabs, so both must change together and in the same order. New windows go through one replaceable
 * host function, or stand alone without it.
 */
#include "data/ui/tabular_forms.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QFontDatabase>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "data/data_environment.h"
#include "data/tabular_window_key.h"
#include "data/ui/data_chart_frame.h"
#include "data/ui/printable.h"
#include "platform/text_codec.h"

namespace velmora {
namespace {

WindowHost& Host() {
  static WindowHost host;
  return host;
}

bool& KeyByExtension() {
  static bool byExtension = false;
  return byExtension;
}

// Null means no settings were chosen, which ChartFormatSettings answers with the data-file format.
std::unique_ptr<FormatSettings>& Settings() {
  static std::unique_ptr<FormatSettings> settings;
  return settings;
}

// The page of a moved-out chart: prints through its frame.
class TPrintableForm : public QWidget, public IPrintable {
 public:
  // The moved frame is a descendant of this form, so the search from here reaches its print
  // action.
  void PrintWindow() override { PressChartPrintButton(this); }
  explicit TPrintableForm(QWidget* parent = nullptr) : QWidget(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
  }
};

}  // namespace

void SetTabularWindowHost(WindowHost host) { Host() = std::move(host); }

void ShowInHost(QWidget* window) {
  if (Host())
    Host()(window);
  else
    window->show();
}

// The area is captured as a bare pointer, so it must outlive the use of this host.
void HostTabularWindowsIn(QMdiArea* area) {
  SetTabularWindowHost([area](QWidget* window) {
    const QSize wanted = window->size();  // the window's own size, not the frame's first guess
    QMdiSubWindow* frame = area->addSubWindow(window);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    // WA_DeleteOnClose covers closing the frame; this covers the window being destroyed first,
    // which would otherwise leave an empty frame in the area.
    QObject::connect(window, &QObject::destroyed, frame, &QObject::deleteLater);
    window->show();
    // The difference is the frame's decoration, known once the window is shown. If the frame is
    // 400x300 around a 390x270 window, a wanted 669x299 gives a frame of 679x329.
    frame->resize(wanted + (frame->size() - window->size()));
    KeepInsideArea(*area, *frame);
  });
}

// A hosted window grows to show its pages whole, as far as the visible area allows.
void FitIntoHost(QWidget& window) {
  auto* frame = qobject_cast<QMdiSubWindow*>(window.parentWidget());
  if (!frame || !frame->mdiArea()) return;
  const QSize decoration = frame->size() - window.size();
  // expandedTo takes the larger of each dimension, so a window the user has made bigger is not
  // shrunk to its hint here.
  frame->resize(frame->size().expandedTo(window.minimumSizeHint() + decoration));
  KeepInsideArea(*frame->mdiArea(), *frame);
}

void KeepInsideArea(const QMdiArea& area, QWidget& frame) {
  const QRect visible = area.viewport()->rect();
  // An area not yet laid out has no size, and bounding to it would shrink the frame to nothing.
  if (visible.isEmpty()) return;
  frame.resize(frame.size().boundedTo(visible.size()));
  // In an 800 wide area, a 600 wide frame at 300 moves to 200, and one at -50 moves to 0. The
  // outer max wins if the frame's minimum size keeps it wider than the area, so its left edge
  // stays in view.
  const int x = std::max(0, std::min(frame.x(), visible.width() - frame.width()));
  const int y = std::max(0, std::min(frame.y(), visible.height() - frame.height()));
  frame.move(x, y);
}

void SetTabularKeyByExtension(bool byExtension) { KeyByExtension() = byExtension; }
std::string TabularKeyOf(const std::string& path) { return TabularWindowKey(path, KeyByExtension()); }

// Replaces the object, so a reference to earlier chosen settings from ChartFormatSettings must not
// be kept across this call.
void SetChartFormatSettings(const FormatSettings& settings) { Settings() = std::make_unique<FormatSettings>(settings); }

const FormatSettings& ChartFormatSettings() {
  // Unless set, a chart and its table show dates and times as the data files write them.
  if (!Settings()) return gDataEnvironment().datFormatSettings;
  return *Settings();
}

// --- registry ------------------------------------------------------------------------------------

TTabularForm* TList::Find(const std::string& key) const {
  // The two vectors are parallel: a key and its form share an index.
  for (size_t i = 0; i < FKeyList.size(); ++i)
    if (FKeyList[i] == key) return FFormList[i];
  return nullptr;
}

TTabularForm* TList::GetForm(const std::string& key) {
  if (TTabularForm* form = Find(key)) return form;
  TTabularForm* form = FClass(key, *this);
  // Registered before showing, so a lookup made while the window is being shown finds this form
  // instead of creating a second one.
  Add(key, form);
  ShowInHost(form);
  return form;
}

void TList::Add(const std::string& key, TTabularForm* form) {
  FKeyList.push_back(key);
  FFormList.push_back(form);
}

void TList::Remove(const std::string& key) {
  const auto it = std::find(FKeyList.begin(), FKeyList.end(), key);
  if (it == FKeyList.end()) return;
  // The index is taken before the erase, which invalidates the iterator.
  const auto at = it - FKeyList.begin();
  FKeyList.erase(it);
  FFormList.erase(FFormList.begin() + at);
}

TList& gTextFormList() {
  static TList list(
      [](const std::string& key, TList& owner) -> TTabularForm* { return new TTabularTextForm(key, owner); });
  return list;
}

TList& gGraphFormList() {
  static TList list(
      [](const std::string& key, TList& owner) -> TTabularForm* { return new TTabularGraphForm(key, owner); });
  return list;
}

// --- tabbed window -------------------------------------------------------------------------------

TTabularForm::TTabularForm(std::string key, TList& list, QWidget* parent)
    : QWidget(parent), FKey(std::move(key)), FList(&list) {
  setAttribute(Qt::WA_DeleteOnClose);
  resize(669, 299);
  setWindowTitle(QString::fromStdString(FKey));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  PageControl1 = new QTabWidget(this);
  PageControl1->setTabsClosable(true);
  PageControl1->setDocumentMode(true);
  layout->addWidget(PageControl1);
  connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(); });
  connect(PageControl1, &QTabWidget::tabCloseRequested, this, [this](int index) { ClosePage(index); });
}

// The list must still exist here, and once this has run GetForm creates a new window for the key.
TTabularForm::~TTabularForm() { FList->Remove(FKey); }

int TTabularForm::PageCount() const { return PageControl1->count(); }
int TTabularForm::ActivePage() const { return PageControl1->currentIndex(); }
void TTabularForm::SetActivePage(int index) { PageControl1->setCurrentIndex(index); }

void TTabularForm::AddPage(const std::string& path, QWidget* page) {
  const QString caption = QString::fromStdString(FileNameOf(path));
  const auto same = std::find(FFilePaths.begin(), FFilePaths.end(), path);
  int index;
  if (same != FFilePaths.end()) {
    // The file read again (a second retrieval's reports and data) takes its earlier page's place.
    index = static_cast<int>(same - FFilePaths.begin());
    // Between the removal and the insertion the tabs are one short of FFilePaths, so a
    // currentChanged would pair a page with the wrong path.
    const QSignalBlocker quiet(PageControl1);
    QWidget* earlier = PageControl1->widget(index);
    PageControl1->removeTab(index);
    PageControl1->insertTab(index, page, caption);
    // removeTab does not free the page. Deletion waits for the event loop, in case the page is
    // still handling an event.
    earlier->deleteLater();
  } else {
    // The path goes in first because adding a first tab emits currentChanged, whose handler looks
    // the path up by index.
    FFilePaths.push_back(path);
    index = PageControl1->addTab(page, caption);
  }
  PageControl1->setCurrentIndex(index);
  // Called directly because no signal comes when the index was already current or signals are
  // blocked. Otherwise the signal has already done this, so PageActivated must tolerate running
  // twice for one page.
  PageControl1Change();
  FitIntoHost(*this);
  raise();
}

void TTabularForm::PageControl1Change() {
  const int index = PageControl1->currentIndex();
  // The index is -1 once the last tab is gone.
  if (index < 0 || static_cast<size_t>(index) >= FFilePaths.size()) return;
  setWindowTitle(
      QString::fromStdString(FileWindowCaption(GetType().toStdString(), FFilePaths[static_cast<size_t>(index)])));
  PageActivated(PageControl1->widget(index));
}

// The page stays a child of the tab widget's stack after removal, so the caller must delete or
// reparent it before control returns to the event loop: if it was the last page, the closed window
// is then deleted with its children.
QWidget* TTabularForm::DetachPage(int index) {
  if (index < 0 || index >= PageControl1->count()) return nullptr;
  // Dropped before the tab, so that a currentChanged from removeTab already sees matching indexes.
  FFilePaths.erase(FFilePaths.begin() + index);
  QWidget* page = PageControl1->widget(index);
  PageControl1->removeTab(index);
  if (PageControl1->count() == 0) {
    close();
  } else {
    // The left neighbour becomes active: taking page 2 out selects page 1, and taking page 0 out
    // selects the new page 0.
    PageControl1->setCurrentIndex(std::max(0, index - 1));
    PageControl1Change();
  }
  return page;
}

// An index out of range yields null, which delete ignores, so closing with no active page does
// nothing.
void TTabularForm::ClosePage(int index) { delete DetachPage(index); }

void TTabularForm::OfferMenuOnTabs(QMenu* menu) {
  QTabBar* tabs = PageControl1->tabBar();
  // Runs for each file added; the policy doubles as the mark that the menu is already connected,
  // without which one right click would open it repeatedly.
  if (tabs->contextMenuPolicy() == Qt::CustomContextMenu) return;
  tabs->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(tabs, &QWidget::customContextMenuRequested, menu,
          [menu, tabs](const QPoint& at) { menu->exec(tabs->mapToGlobal(at)); });
}

void TTabularForm::CloseActiveTab() { ClosePage(PageControl1->currentIndex()); }

// --- text window ---------------------------------------------------------------------------------

TTabularTextForm* TTabularTextForm::OpenTextFile(const std::string& path) {
  // The cast holds because this list's factory creates nothing but text forms.
  auto* form = static_cast<TTabularTextForm*>(gTextFormList().GetForm(TabularKeyOf(path)));
  form->AddFile(path);
  return form;
}

void TTabularTextForm::AddFile(const std::string& path) {
  auto* memo = new QPlainTextEdit();
  memo->setReadOnly(true);
  memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPixelSize(12);
  memo->setFont(font);
  // Measured after the font is set, since the width comes from its metrics: a 7 pixel space puts
  // tab stops every 56 pixels.
  memo->setTabStopDistance(memo->fontMetrics().horizontalAdvance(QLatin1Char(' ')) * 8);
  QFile file(QString::fromStdString(path));
  // A file that cannot be opened still gets its page, left empty.
  if (file.open(QIODevice::ReadOnly)) {
    const QByteArray bytes = file.readAll();
    const std::string text = platform::FromCrLf(
        platform::Cp1252ToUtf8(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size()))));
    memo->setPlainText(QString::fromStdString(text));
  }
  memo->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(memo, &QWidget::customContextMenuRequested, this,
          [this, memo](const QPoint& at) { TextPopup()->exec(memo->mapToGlobal(at)); });
  OfferMenuOnTabs(TextPopup());
  AddPage(path, memo);
}

QPlainTextEdit* TTabularTextForm::Memo(int page) const {
  return qobject_cast<QPlainTextEdit*>(PageControl()->widget(page));
}

void TTabularTextForm::GetInfo(QString& caption, QString& text) const {
  const int page = ActivePage();
  caption = page >= 0 ? PageControl()->tabText(page).trimmed() : QString();
  const QPlainTextEdit* memo = page >= 0 ? Memo(page) : nullptr;
  if (!memo) {
    text.clear();
    return;
  }
  QString selected = memo->textCursor().selectedText();
  // selectedText marks line breaks with U+2029 where toPlainText uses a newline, so both cases
  // come out alike.
  text = selected.isEmpty() ? memo->toPlainText() : selected.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

QMenu* TTabularTextForm::TextPopup() {
  // Built on first use and shared by the tabs and every memo, so its actions work on the active
  // page.
  if (!textPopup_) {
    textPopup_ = new QMenu(this);
    textPopup_->addAction(QStringLiteral("Copy"), this, [this] { Copy(); });
    textPopup_->addAction(QStringLiteral("Print"), this, [this] { Print(); });
    textPopup_->addSeparator();
    textPopup_->addAction(QStringLiteral("Close tab"), this, [this] { CloseActiveTab(); });
  }
  return textPopup_;
}

void TTabularTextForm::Copy() {
  QPlainTextEdit* memo = ActivePage() >= 0 ? Memo(ActivePage()) : nullptr;
  if (!memo) return;
  if (memo->textCursor().hasSelection()) {
    memo->copy();
    return;
  }
  // QPlainTextEdit copies nothing without a selection, so the whole text is put on the clipboard
  // here.
  QApplication::clipboard()->setText(memo->toPlainText());
}

// --- graph window --------------------------------------------------------------------------------

TTabularGraphForm* TTabularGraphForm::OpenGraphFile(std::unique_ptr<ChartData> data, bool isHatFile) {
  auto* form = static_cast<TTabularGraphForm*>(gGraphFormList().GetForm(TabularKeyOf(data->FilePath())));
  form->AddFile(std::move(data), isHatFile);
  return form;
}

void TTabularGraphForm::AddFile(std::unique_ptr<ChartData> data, bool isHatFile) {
  // Copied out before the move below, after which data is null.
  const std::string path = data->FilePath();
  auto* frame = new TDataChartFrame(std::move(data), isHatFile, ChartFormatSettings());
  // The window's menu belongs to its tabs: the chart and its table keep the right click.
  OfferMenuOnTabs(GraphPopup());
  AddPage(path, frame);
  // AddPage has by now run FormActivate and a first fit, both before FormShow; the fit is repeated
  // for the size the frame has afterwards.
  frame->FormShow();
  FitIntoHost(*this);
}

QMenu* TTabularGraphForm::GraphPopup() {
  if (!graphPopup_) {
    graphPopup_ = new QMenu(this);
    graphPopup_->addAction(QStringLiteral("Move to a new window"), this, [this] { MoveToNewWindow(); });
    graphPopup_->addSeparator();
    graphPopup_->addAction(QStringLiteral("Close tab"), this, [this] { CloseActiveTab(); });
  }
  return graphPopup_;
}

TDataChartFrame* TTabularGraphForm::Frame(int page) const {
  return qobject_cast<TDataChartFrame*>(PageControl()->widget(page));
}

void TTabularGraphForm::PageActivated(QWidget* page) {
  if (auto* frame = qobject_cast<TDataChartFrame*>(page)) frame->FormActivate();
}

void TTabularGraphForm::Print() {
  const int page = ActivePage();
  if (page >= 0) PressChartPrintButton(Frame(page));
}

QWidget* TTabularGraphForm::MoveToNewWindow() {
  const int page = ActivePage();
  TDataChartFrame* frame = page >= 0 ? Frame(page) : nullptr;
  if (!frame) return nullptr;
  auto* window = new TPrintableForm();
  // Title and size are read before DetachPage, which retitles this window for the neighbouring
  // page.
  window->setWindowTitle(windowTitle());
  window->resize(size());
  DetachPage(page);
  // Takes the frame away from this window, which may already be closing because it lost its last
  // page.
  frame->setParent(window);
  window->layout()->addWidget(frame);
  // Removal from the tabs hid the frame, so it has to be shown explicitly.
  frame->show();
  ShowInHost(window);
  return window;
}

}  // namespace velmora
