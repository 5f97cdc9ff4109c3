#pragma once
// "Buy Tessaro": shown when no Tessaro executable is recorded; the user may
// browse for it, or click the panel for Tessaro's product page.
#include <QDialog>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "core/shell_open.h"

class QPushButton;

namespace velmora {

// Tessaro's product page on the maker's site.
inline constexpr std::string_view kTessaroProductPage = "https://www.brinmoor.com/tessaro";

class TOpenTZForm : public QDialog {
  Q_OBJECT
 public:
  explicit TOpenTZForm(QWidget* parent = nullptr);

  // The Tessaro executable the user chose, or empty when the form was closed without one.
  std::filesystem::path Execute();

  QPushButton* Browse() const { return browse_; }
  // The file dialog (tests give their own): the chosen file or empty.
  std::function<std::filesystem::path()> chooseFile;
  // Opens a web page in the desktop's browser (tests give their own).
  std::function<void(const std::string& url)> openPage = [](const std::string& url) { ShellOpenFile(url); };

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BrowseClick();

  QPushButton* browse_;
  std::filesystem::path chosen_;
};

}  // namespace velmora
