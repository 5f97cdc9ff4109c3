#pragma once
// "Buy Tessaro": shown when no Tessaro executable is recorded; the user may
// browse for it.
#include <QDialog>
#include <filesystem>
#include <functional>

class QPushButton;

namespace velmora {

class TOpenTZForm : public QDialog {
  Q_OBJECT
 public:
  explicit TOpenTZForm(QWidget* parent = nullptr);

  // The Tessaro executable the user chose, or empty when the form was closed without one.
  std::filesystem::path Execute();

  QPushButton* Browse() const { return browse_; }
  // The file dialog (tests give their own): the chosen file or empty.
  std::function<std::filesystem::path()> chooseFile;

 private:
  void BrowseClick();

  QPushButton* browse_;
  std::filesystem::path chosen_;
};

}  // namespace velmora
