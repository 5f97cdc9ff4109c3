#pragma once
#include <QDialog>
#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace velmora {

struct RecorderSession;

namespace platform {
class SettingsStore;
}
struct TypeIniSettings;

// "Settings": the update schedule and the start-up choice (kept in the
// application's settings) and four options of the type INI.
class TSettingsGUI : public QDialog {
  Q_OBJECT
 public:
  enum Page { kUpdatePage, kStartupPage, kConversionPage, kNmsPage, kPageCount };

  // `writeTypeIni` writes the type INI; it runs after the INI options are stored.
  TSettingsGUI(platform::SettingsStore& registry, TypeIniSettings& settings, std::function<void()> writeTypeIni,
               const RecorderSession& session, QWidget* parent = nullptr);

  // Prepares, shows and, on OK, stores; returns the dialog's result.
  int ShowModal();

  QTabWidget* pages() const { return PageControl1; }
  QRadioButton* UpdateManuallyRdo;
  QRadioButton* UpdateEveryXRdo;
  QRadioButton* UpdateAlwaysRdo;
  QSpinBox* UpdateEveryXSpn;
  QLabel* UpdateLastLbl;
  QCheckBox* Startup_RunSimpleWizard;
  QCheckBox* ZeroPressureChk;
  QCheckBox* CopyReconChk;
  QCheckBox* ZeroConductivityChk;
  QCheckBox* Batt100Chk;
  QCheckBox* ShortPresentationChk;

 private:
  void ShowPage(int page);
  void UpdateShtShow();
  void StartupShow();
  void ConversionShtShow();
  void NMSshtShow();
  void StorePage(int page);
  void StoreUpdatePage();
  void StoreStartupPage();
  void StoreConversionPage();
  void StoreNmsPage();
  void Changed(int page);

  platform::SettingsStore& registry_;
  TypeIniSettings& settings_;
  std::function<void()> writeTypeIni_;
  const RecorderSession& session_;
  QTabWidget* PageControl1;
  std::array<bool, kPageCount> gSettingsPageChanged{};
  bool showing_ = false;
};

}  // namespace velmora
