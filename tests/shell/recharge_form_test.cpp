// "Recharge battery info": the estimate's colour band and the fully-charged box.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "qt_app.h"
#include "shell/ui/recharge_form.h"

namespace velmora {
namespace {

TEST(RechargeForm, PanelColourFollowsTheEstimatesBand) {
  // The values sit on both sides of the band edges: 20 is still red and 21 is not, 60 is yellow
  // and 61 is not.
  const struct {
    int percent;
    QColor color;
  } cases[] = {
      {0, Qt::red},
      {20, Qt::red},
      {21, QColor(0xFF, 0x00, 0xFF)},
      {60, Qt::yellow},
      {61, QColor(0x80, 0x80, 0x00)},
      {80, QColor(0x80, 0x80, 0x00)},
      {81, QColor(0xC0, 0xDC, 0xC0)},
      {95, QColor(0xC0, 0xDC, 0xC0)},
      {96, QColor(0x00, 0x80, 0x00)},
      {100, QColor(0x00, 0x80, 0x00)},
  };
  for (const auto& c : cases) EXPECT_EQ(BatteryPanelColor(c.percent), c.color) << c.percent;
}

TEST(RechargeForm, TheBoxShowsAFullBatteryAndUncheckedTheEstimateAgain) {
  test::App();
  TRechargeForm form;
  EXPECT_EQ(form.windowTitle(), "Recharge battery info");
  // Loaded as charged, the form shows 100 in place of the estimate, but keeps the 37 for when the
  // box is unchecked.
  form.Load(37, true);
  EXPECT_TRUE(form.IsFullyRechargedChk()->isChecked());
  EXPECT_EQ(form.BattLeftLb()->text(), "Battery energy left (%) : 100");
  EXPECT_EQ(form.PanelColor(), QColor(0x00, 0xFF, 0x00));
  form.IsFullyRechargedChk()->click();
  EXPECT_EQ(form.BattLeftLb()->text(), "Battery energy left (%) : 37");
  EXPECT_EQ(form.PanelColor(), QColor(0xFF, 0x00, 0xFF));

  // OK with the box unchecked answers "not charged"; Cancel changes nothing.
  bool charged = true;
  // Queued before Execute, which blocks until the dialog closes; the timer fires inside its event
  // loop. The box starts checked from `charged`, so one click unchecks it.
  QTimer::singleShot(0, [&] {
    form.IsFullyRechargedChk()->click();
    form.OkBt()->click();
  });
  EXPECT_TRUE(form.Execute(37, charged));
  EXPECT_FALSE(charged) << "unchecked and OK leaves it unchecked";
  QTimer::singleShot(0, [&] {
    form.IsFullyRechargedChk()->click();
    form.CancelBt()->click();
  });
  // The click checks the box this time, but Cancel drops the change and `charged` stays false.
  EXPECT_FALSE(form.Execute(90, charged));
  EXPECT_FALSE(charged);
  QTimer::singleShot(0, [&] {
    form.IsFullyRechargedChk()->click();
    form.OkBt()->click();
  });
  // The same click ended with OK is taken over, so the difference lies in the closing button
  // alone.
  EXPECT_TRUE(form.Execute(90, charged));
  EXPECT_TRUE(charged);
}

}  // namespace
}  // namespace velmora
