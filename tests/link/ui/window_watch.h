#pragma once
// Watches a progress window's log on the GUI thread: every state the lines
// pass through, and whether the window was showing at the time.
#include <QObject>
#include <QStringList>
#include <QThread>
#include <QWidget>

#include <string>
#include <vector>

#include "data/qt_app.h"
#include "link/ui/progress_lines.h"

namespace velmora::test {

// The first member of a fixture with windows: the application exists before them.
struct QtAppFirst {
  QtAppFirst() { App(); }
};

class LogWatch {
 public:
  LogWatch(ProgressLines& log, QWidget& window) {
    QObject::connect(&log, &ProgressLines::linesChanged, &log, [this, &log, &window] {
      states.push_back(log.Lines());
      if (!window.isVisible() && log.LineCount() > 0) ++changesWhileHidden;  // clearing comes first
      if (QThread::currentThread() != log.thread()) ++changesOffGuiThread;
    });
  }
  // The last line of every state, in order, without repeats.
  std::vector<std::string> LastLines() const {
    std::vector<std::string> seen;
    for (const QStringList& s : states)
      if (!s.isEmpty() && (seen.empty() || seen.back() != s.back().toStdString()))
        seen.push_back(s.back().toStdString());
    return seen;
  }
  std::vector<QStringList> states;
  int changesWhileHidden = 0;
  int changesOffGuiThread = 0;
};

inline std::vector<std::string> Std(const QStringList& lines) {
  std::vector<std::string> out;
  for (const QString& l : lines) out.push_back(l.toStdString());
  return out;
}

}  // namespace velmora::test
