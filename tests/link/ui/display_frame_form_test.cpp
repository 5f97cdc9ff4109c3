// The frame dialog: its size follows the frame it lends, at least 230 pixels wide, and the
// frame outlives it for the next time.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSpinBox>
#include <QTimer>

#include "data/qt_app.h"
#include "link/ui/display_frame_form.h"

namespace velmora {
namespace {

// The width is the frame's plus 6, but never below 230, and the height is the frame's plus 63. The
// two width rules meet at 224 (224 + 6 = 230), which is why 100 and 224 give the same dialog while
// 300 gives 306.
TEST(DisplayFrameFormTest, TheDialogIsTheFrameAndItsButtonsAtLeast230Wide) {
  EXPECT_EQ(TDisplayFrameForm::SizeFor({100, 40}), QSize(230, 103)) << "a frame narrower than 224 pixels";
  EXPECT_EQ(TDisplayFrameForm::SizeFor({224, 40}), QSize(230, 103));
  EXPECT_EQ(TDisplayFrameForm::SizeFor({300, 80}), QSize(306, 143));
}

TEST(DisplayFrameFormTest, TheMesCountFrameIsLentAndComesBackForTheNextTime) {
  test::App();
  TTransmitMESInputFrame& frame = TTransmitMESInputFrame::GetFrame();
  EXPECT_EQ(&frame, &TTransmitMESInputFrame::GetFrame()) << "one frame for the program";
  // A value above the 16-bit range is held at its upper end, so 70000 reads back as 65535.
  frame.Default(70000);
  EXPECT_EQ(frame.GetData(), 65535);
  frame.Default(258);
  QString caption;
  QSize size;
  const QSize expected = TDisplayFrameForm::SizeFor(frame.size());
  for (const bool ok : {true, false}) {
    // Execute blocks in its own event loop, so the answer has to be queued beforehand; the zero
    // timer fires inside that loop, once the dialog is the active modal widget.
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      caption = dialog->windowTitle();
      if (ok) size = dialog->size();
      dialog->findChild<QSpinBox*>(QStringLiteral("MesCount"))->setValue(300);
      ok ? dialog->accept() : dialog->reject();
    });
    EXPECT_EQ(TDisplayFrameForm::Execute(frame, QStringLiteral("MES"), nullptr), ok);
    EXPECT_EQ(frame.parent(), nullptr) << "the dialog gave the frame back";
  }
  EXPECT_EQ(caption, QStringLiteral("MES"));
  EXPECT_EQ(size, expected);
  // Both passes enter 300, so this also shows that a rejected dialog does not put the earlier 258
  // back.
  EXPECT_EQ(frame.GetData(), 300);
}

}  // namespace
}  // namespace velmora
