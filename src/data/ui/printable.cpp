/*
 * Keeps one program-wide print source in a function-local static, and prints a chart window by
 * triggering the action named PrintBtn among its descendants.
 */
#include "data/ui/printable.h"

#include <QAction>
#include <QWidget>

namespace velmora {
namespace {

GeneralPrintSource& Source() {
  static GeneralPrintSource source;
  return source;
}

}  // namespace

void SetGeneralPrintSource(GeneralPrintSource source) { Source() = std::move(source); }

const GeneralPrintSource& TheGeneralPrintSource() { return Source(); }

bool PressChartPrintButton(QWidget* window) {
  QAction* button = window ? window->findChild<QAction*>(QStringLiteral("PrintBtn")) : nullptr;
  if (!button) return false;
  button->trigger();
  return true;
}

}  // namespace velmora
