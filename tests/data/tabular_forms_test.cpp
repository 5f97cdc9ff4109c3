// Tabbed text and graph windows: one window per file key, one page per file.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabWidget>

#include "data/ui/data_chart_frame.h"
#include "data/ui/tabular_forms.h"
#include "memory_chart_data.h"
#include "platform/temp_folder.h"
#include "qt_app.h"

namespace velmora {
namespace {

using testkit::TempFolder;
using testkit::WriteBytes;

TEST(TabularForms, FilesOfOneRecorderShareAWindowWithAPagePerFile) {
  test::App();
  TempFolder folder;
  // The literal is split after \xB0 because a hex escape takes in as many hex digits as follow,
  // and the C would be read as one of them.
  WriteBytes(folder / "12T1234.MIT",
             "first\r\nline \xB0"
             "C\r\n");
  WriteBytes(folder / "13T1234.MIT", "second\r\n");
  WriteBytes(folder / "report.txt", "other\r\n");
  TTabularTextForm* a = TTabularTextForm::OpenTextFile((folder / "12T1234.MIT").string());
  TTabularTextForm* b = TTabularTextForm::OpenTextFile((folder / "13T1234.MIT").string());
  TTabularTextForm* c = TTabularTextForm::OpenTextFile((folder / "report.txt").string());
  // The key drops the leading digits and the extension, so 12T1234 and 13T1234 both become T1234
  // and share a window.
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  EXPECT_EQ(a->Key(), "T1234");
  EXPECT_EQ(c->Key(), "report");
  EXPECT_EQ(a->PageCount(), 2);
  EXPECT_EQ(a->windowTitle().toStdString(), "Text \"13T1234.MIT (" + folder.path().string() + ")\"");
  // The single byte B0 is read as the degree sign, and each CR LF pair comes out as one line feed.
  EXPECT_EQ(a->Memo(0)->toPlainText(), QString::fromUtf8("first\nline \u00B0C\n"));
  QString caption, text;
  a->GetInfo(caption, text);
  EXPECT_EQ(caption, "13T1234.MIT");
  EXPECT_EQ(text, "second\n");

  // Closing the last page closes the window; the key opens a new one afterwards.
  QPointer<TTabularForm> closed = c;
  c->CloseActiveTab();
  // Qt carries out a deferred deletion when its event is delivered. No event loop runs here, so
  // the test delivers it by hand.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(closed.isNull());
  EXPECT_EQ(gTextFormList().Find("report"), nullptr);
  // Destroying the window also takes it out of the global list, which the count below relies on.
  delete a;
  EXPECT_EQ(gTextFormList().Count(), 0);
}

TEST(TabularForms, ClosingTheFirstOfThreeTabsActivatesTheNewFirst) {
  test::App();
  TempFolder folder;
  for (const char* name : {"1T9.TXT", "2T9.TXT", "3T9.TXT"}) WriteBytes(folder / name, name);
  TTabularTextForm* form = nullptr;
  for (const char* name : {"1T9.TXT", "2T9.TXT", "3T9.TXT"})
    form = TTabularTextForm::OpenTextFile((folder / name).string());
  // Opening a file makes its page the active one, so the first page has to be chosen again before
  // it can be closed.
  form->SetActivePage(0);
  form->CloseActiveTab();
  EXPECT_EQ(form->PageCount(), 2);
  EXPECT_EQ(form->ActivePage(), 0);
  EXPECT_EQ(form->FilePaths().front(), (folder / "2T9.TXT").string());
  delete form;
}

std::unique_ptr<test::MemoryChartData> Data(const std::string& path) {
  auto data = std::make_unique<test::MemoryChartData>();
  data->path = path;
  data->axes = {{"Temperature", 0xFF, false}};
  data->series = {{"Temp", 0xFF, 0, "Temp", 1}};
  // Times count in days, so r / 1440.0 puts the five rows one minute apart.
  for (int r = 0; r < 5; ++r) data->Add(46000 + r / 1440.0, {r * 1.0});
  return data;
}

TEST(TabularForms, GraphPagesHoldChartsAndOneMovesOutToItsOwnWindow) {
  test::App();
  TTabularGraphForm* form = TTabularGraphForm::OpenGraphFile(Data("/d/12T0007.DAT"), false);
  // The other extension gives the same key, T0007, so the chart becomes a second page of the same
  // window.
  EXPECT_EQ(TTabularGraphForm::OpenGraphFile(Data("/d/12T0007.TSD"), false), form);
  EXPECT_EQ(form->PageCount(), 2);
  EXPECT_EQ(form->windowTitle(), "Chart \"12T0007.TSD (/d)\"");
  ASSERT_NE(form->Frame(1), nullptr);
  EXPECT_EQ(form->Frame(1)->FilePath(), "/d/12T0007.TSD");

  // A QPointer turns null when its object is destroyed, which shows whether the frame outlives the
  // move.
  QPointer<TDataChartFrame> moved = form->Frame(1);
  // The caller owns the new window. The frame is now its child, so resetting the pointer further
  // down destroys both.
  std::unique_ptr<QWidget> window(form->MoveToNewWindow());
  ASSERT_TRUE(window);
  EXPECT_FALSE(moved.isNull());
  EXPECT_EQ(moved->parentWidget(), window.get());
  EXPECT_EQ(form->PageCount(), 1);
  window.reset();
  EXPECT_TRUE(moved.isNull());
  delete form;
  EXPECT_EQ(gGraphFormList().Count(), 0);
}

TEST(TabularForms, WindowsBecomeChildrenOfTheMainWindowsArea) {
  test::App();
  TempFolder folder;
  WriteBytes(folder / "5T77.MIT", "x");
  QMdiArea area;
  HostTabularWindowsIn(&area);
  TTabularTextForm* form = TTabularTextForm::OpenTextFile((folder / "5T77.MIT").string());
  ASSERT_EQ(area.subWindowList().size(), 1);
  EXPECT_EQ(area.subWindowList().front()->widget(), form);
  form->CloseActiveTab();  // the last page: window and its frame go
  // Two passes are made because destroying the window can itself post the deletion of the frame
  // around it.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(area.subWindowList().isEmpty());
  // The host is a global setting and area is a local object, so it has to be cleared before area
  // goes out of scope.
  SetTabularWindowHost(nullptr);
}

}  // namespace
}  // namespace velmora
