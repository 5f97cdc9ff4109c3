#pragma once
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/format_settings.h"
#include "data/chart_data.h"

class QMdiArea;
class QMenu;
class QPlainTextEdit;
class QPrinter;
class QTabWidget;

namespace velmora {

class TDataChartFrame;
class TTabularForm;

// Places a new window of the program (the main window makes it an MDI child); without one the
// window stands on its own.
using WindowHost = std::function<void(QWidget*)>;
void SetTabularWindowHost(WindowHost host);
void ShowInHost(QWidget* window);
// Makes every such window an MDI child of the area; a child's frame goes with its window.
void HostTabularWindowsIn(QMdiArea* area);
// Shrinks and moves an MDI child so that it lies within the area's visible part.
void KeepInsideArea(const QMdiArea& area, QWidget& frame);
// Grows the MDI child holding `window` to the window's minimum size, within the visible part.
void FitIntoHost(QWidget& window);

// The open tabbed windows of one kind, by file key.
class TList {
 public:
  using Factory = std::function<TTabularForm*(const std::string& key, TList& list)>;
  explicit TList(Factory factory) : FClass(std::move(factory)) {}

  // The window registered under the key; a new one when there is none.
  TTabularForm* GetForm(const std::string& key);
  TTabularForm* Find(const std::string& key) const;
  void Add(const std::string& key, TTabularForm* form);
  void Remove(const std::string& key);
  int Count() const { return static_cast<int>(FKeyList.size()); }

 private:
  Factory FClass;
  std::vector<TTabularForm*> FFormList;
  std::vector<std::string> FKeyList;
};

TList& gTextFormList();
TList& gGraphFormList();

// Whether keys group files by extension (the edition that does) rather than by recorder.
void SetTabularKeyByExtension(bool byExtension);
std::string TabularKeyOf(const std::string& path);

// A window with one page per file of one key; closing its last page closes it.
class TTabularForm : public QWidget {
  Q_OBJECT
 public:
  TTabularForm(std::string key, TList& list, QWidget* parent = nullptr);
  ~TTabularForm() override;

  virtual QString GetType() const = 0;
  const std::string& Key() const { return FKey; }
  const std::vector<std::string>& FilePaths() const { return FFilePaths; }
  int PageCount() const;
  int ActivePage() const;
  void SetActivePage(int index);
  void CloseActiveTab();
  QTabWidget* PageControl() const { return PageControl1; }
  // The main window's "Print": each kind prints its active page in its own way.
  virtual void Print() {}

 protected:
  // Appends a page for the file and makes it active.
  void AddPage(const std::string& path, QWidget* page);
  virtual void PageActivated(QWidget*) {}
  void PageControl1Change();
  // Takes a page out (not freed); the window closes when it was the last.
  QWidget* DetachPage(int index);
  // A right click on the tabs opens the window's menu.
  void OfferMenuOnTabs(QMenu* menu);

 private:
  void ClosePage(int index);

  std::string FKey;
  TList* FList;
  std::vector<std::string> FFilePaths;
  QTabWidget* PageControl1 = nullptr;
};

// Text files (reports, listings, logs), one read-only page each.
class TTabularTextForm : public TTabularForm {
  Q_OBJECT
 public:
  using TTabularForm::TTabularForm;
  QString GetType() const override { return QStringLiteral("Text"); }

  static TTabularTextForm* OpenTextFile(const std::string& path);
  void AddFile(const std::string& path);
  // The active page's caption and its selected text, or all of it without a selection.
  void GetInfo(QString& caption, QString& text) const;
  QPlainTextEdit* Memo(int page) const;
  void Copy();
  // The pages' context menu: "Copy", "Print", a separator and "Close tab".
  QMenu* TextPopup();
  // Prints the active page (or its selection) on US Letter pages numbered "Page n/N".
  void Print() override;
  // Runs the print preview; `render` draws on the printer chosen there. Tests print to PDF.
  std::function<void(const std::function<void(QPrinter&)>& render)> runPrint;

 private:
  QMenu* textPopup_ = nullptr;
};

// Data files, one chart-and-table page each.
class TTabularGraphForm : public TTabularForm {
  Q_OBJECT
 public:
  using TTabularForm::TTabularForm;
  QString GetType() const override { return QStringLiteral("Chart"); }

  static TTabularGraphForm* OpenGraphFile(std::unique_ptr<ChartData> data, bool isHatFile);
  void AddFile(std::unique_ptr<ChartData> data, bool isHatFile);
  TDataChartFrame* Frame(int page) const;
  // Moves the active page's chart into a window of its own.
  QWidget* MoveToNewWindow();
  // The tabs' context menu: "Move to a new window", a separator and "Close tab".
  QMenu* GraphPopup();
  // Prints the active page's chart through its own print button.
  void Print() override;

 protected:
  void PageActivated(QWidget* page) override;

 private:
  QMenu* graphPopup_ = nullptr;
};

// The program's format settings for charts and tables (the data-file format unless set).
void SetChartFormatSettings(const FormatSettings& settings);
const FormatSettings& ChartFormatSettings();

}  // namespace velmora
