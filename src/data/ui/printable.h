#pragma once
#include <QString>

#include <functional>
#include <optional>

#include "data/ui/general_printing.h"

class QWidget;

namespace velmora {

// A window that prints itself in its own way when the main window's "Print" is chosen.
class IPrintable {
 public:
  virtual ~IPrintable() = default;
  virtual void PrintWindow() = 0;
};

// The row a text printout shows, asked of the main window when the printout is made; without
// an answer (the window printed is not the active text window) nothing is printed.
using GeneralPrintSource = std::function<std::optional<GeneralPrintData>()>;
void SetGeneralPrintSource(GeneralPrintSource source);
const GeneralPrintSource& TheGeneralPrintSource();

// Presses the print button of a chart frame or chart window; false when `window` has none.
bool PressChartPrintButton(QWidget* window);

}  // namespace velmora
