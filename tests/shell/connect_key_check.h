#pragma once
// F10 (Connect) pressed while a frame of the window drives the recorder: the key must wait
// with its menu item. For the test programs that link Qt's test library.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "shell/ui/main_window.h"
#include "sim/sim_recorder.h"

namespace velmora::test {

// Shows and activates `window`, presses F10 and checks that nothing reached `recorder`, no
// connect line was added and the Connect item is disabled; `beside` names what drives it.
inline void ExpectConnectKeyHeldBack(MainWindow& window, sim::SimRecorder& recorder, const char* beside) {
  window.show();
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.isActiveWindow(); }, 30000));
  const QStringList connectLines = window.connectLines();
  recorder.ClearLog();
  QTest::keyClick(&window, Qt::Key_F10);
  EXPECT_TRUE(recorder.ReceivedBytes().empty()) << "Connect ran beside " << beside;
  EXPECT_EQ(window.connectLines(), connectLines);
  EXPECT_FALSE(window.action(MenuId::RecorderConnect)->isEnabled());
}

}  // namespace velmora::test
