#pragma once
#include <QStringList>

#include <string>

#include "core/ui/master_form.h"
#include "link/connect_progress.h"
#include "link/connect_worker.h"

class QPlainTextEdit;
class QPushButton;

namespace velmora {

class ConnectShell;
class LinkSession;
class TDelay;

// "Connecting and Retrieving ID": the connect worker's steps line by line and a
// Cancel button. The worker's calls arrive from its thread and are queued onto
// the GUI thread in the order they were made.
class TF10Form : public TMasterForm, public ConnectProgress {
  Q_OBJECT
 public:
  // Cancel ends the waiter's waits; the worker stops at its next check.
  explicit TF10Form(TDelay& waiter, QWidget* parent = nullptr);

  void addLine(std::string text) override;
  void replaceLastLine(std::string text) override;
  void enableCancel(bool on) override;
  void finished(int modalResult) override;

  QStringList Lines() const;
  QPushButton* cancelButton() const { return STbtn; }

 protected:
  // Escape and the close button cancel as the button does; the worker closes the window.
  void reject() override;

 private:
  void AppendLine(const QString& line);
  void ReplaceLastLine(const QString& line);

  QPlainTextEdit* F10W;
  QPushButton* STbtn;
  TDelay& waiter_;
};

// Runs the connect worker behind its progress window, shown modally until the
// worker ends it; the worker writes `session`; true when a recorder was identified. `lines` receives the
// window's lines as they stood at the end.
bool RunConnectAndRetrieveId(LinkSession& link, RecorderSession& session, ConnectShell& shell, ConnectOptions options,
                             QWidget* parent, QStringList* lines = nullptr);

}  // namespace velmora
