#pragma once
// The button row of the settings dialogs: OK and Cancel on the right, OK the
// default button that accepts the dialog and Cancel the one that rejects it.
class QDialog;
class QHBoxLayout;
class QPushButton;

namespace velmora {

QHBoxLayout* OkCancelRow(QDialog* dialog, QPushButton* ok, QPushButton* cancel);

}  // namespace velmora
