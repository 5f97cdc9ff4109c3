// View menu items that show one stored file of the measurement or the recorder:
// the out-of-range, raw and GPS files, the earlier results of the sequence
// ("Previous"), any text file the user picks and the start log.
#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QMenu>

#include <algorithm>
#include <array>
#include <filesystem>

#include "core/current_logger.h"
#include "core/global_variables.h"
#include "core/model_table.h"
#include "core/recorder_families.h"
#include "data/file_kinds.h"
#include "data/ui/data_views.h"
#include "shell/ui/main_window.h"
#include "shell/view_menu_items.h"

namespace velmora {

namespace fs = std::filesystem;

namespace {

// The text files the browser shows; any other choice is left alone.
constexpr std::array<std::string_view, 12> kBrowsableText{".INI", ".TXT", ".DAD", ".CCT", ".FPS", ".LMT",
                                                          ".CAT", ".NMS", ".CCD", ".NCT", ".RQI", ".CQI"};

// The lambda takes unsigned char because toupper is undefined for negative values, which a plain
// char above 127 can be.
std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
  return text;
}

}  // namespace

// Only the part from the last dot counts, in either case: notes.old.txt is tested as .TXT and
// passes. A name without an extension gives an empty text, which is not in the list, so it is
// refused.
bool IsBrowsableTextFile(const std::string& file) {
  const std::string extension = Upper(fs::path(file).extension().string());
  return std::find(kBrowsableText.begin(), kBrowsableText.end(), extension) != kBrowsableText.end();
}

void MainWindow::BuildMeasurementFileItems() {
  QMenu* data = menu(MenuId::ViewMeasurementData);
  // The extension is captured as a pointer and used long after this function returns, so callers
  // must pass string literals or other text that lives as long as the window.
  const auto add = [this](QMenu* parent, const char* caption, const char* extension) {
    QAction* item = parent->addAction(QString::fromUtf8(caption));
    // The file name is put together at the click, so the item follows whichever measurement is
    // open then, and does nothing while there is no main form.
    connect(item, &QAction::triggered, this, [this, extension] {
      if (form_) LoadTableText(FileWithExtension(form_->DataFileName, extension), false);
    });
    return item;
  };
  fileItems_.oor = add(data, "Out Of Range  Data (OOR)", ".OOR");
  fileItems_.dac = add(data, "Raw Data (DAC)", ".DAC");
  fileItems_.gps = add(data, "&Log and GPS codes (GPS)", ".GPS");
  fileItems_.pos = add(data, "&GPS Results / Position  (POS)", ".POS");
  fileItems_.agf = add(data, "All GPS Formats (AGF)", ".AGF");

  fileItems_.textFiles =
      menu(MenuId::View)->addAction(QStringLiteral("Text files (TXT,INI,DAD,CCT,LMT, FPS,CAT,NMS,CCD,RQI)"));
  connect(fileItems_.textFiles, &QAction::triggered, this, [this] { BrowseTextFile(); });
  fileItems_.startLog = menu(MenuId::ProductionLogFiles)->addAction(QStringLiteral("SNMS Log File (LOG)"));
  connect(fileItems_.startLog, &QAction::triggered, this, [this] {
    if (!form_) return;
    // The model is looked up at the click, not when the menu is built, so the log shown is that of
    // the model current at that moment.
    const std::string name(gTypeFileNames[CurrentLogger().TypeNr()]);
    LoadTableText((form_->Dir / "log" / (name + ".LOG")).string(), false);
  });
}

// Needs the items made by BuildMeasurementFileItems, since it uses their pointers unchecked. The
// raw data item depends on production mode alone and the three GPS items on the model alone; the
// out-of-range item is left as it is.
void MainWindow::ApplyMeasurementFileRules() {
  const bool gps = IsGpsModel(context_.model);
  fileItems_.dac->setVisible(context_.productionMode);
  for (QAction* item : {fileItems_.gps, fileItems_.pos, fileItems_.agf}) item->setVisible(gps);
}

// The sequence folder of the earlier conversions.
std::string MainWindow::SequenceFolder() const {
  // The number is joined straight to the data path, so that path must end in a separator: /data/
  // and sequence 12 give /data/12/. The form is used unchecked; callers test form_ first.
  return form_->GetDataPath() + std::to_string(CurrentLogger().SequenceNumber()) + "/";
}

void MainWindow::ViewPreviousText(int index) {
  if (!form_) return;
  // Only a star is put before the extension here, while the trend version below adds star and dot
  // because its extension comes from another function. An empty answer means that nothing was
  // chosen.
  const std::string chosen = ChoosePreviousFile(SequenceFolder(), "*" + std::string(MeasurementTextExtension(index)));
  if (!chosen.empty()) LoadTableText(chosen, false);
}

void MainWindow::ViewPreviousDataTrend(int kind) {
  if (!form_) return;
  const std::string chosen = ChoosePreviousFile(SequenceFolder(), "*." + TrendTypeNrToExt(kind));
  if (chosen.empty()) return;
  // A file that cannot be shown becomes a message here and does not leave the menu command as an
  // exception.
  try {
    ViewDataLegacy(chosen, kind);
  } catch (const std::exception& e) {
    ShowError(e.what());
  }
}

// The folder of the recorder's measurements when the user keeps them apart, else the model's folder.
void MainWindow::BrowseTextFile() {
  if (!form_) return;
  const QString title = QStringLiteral("View a TXT, INI, NMS, CCT, LMT, DAD, CAT, NCT, FPS, RQI, CQI or CCD file");
  const QString folder = QString::fromStdString(CurrentLogger().UserDefOn() ? form_->GetDataPath() : gTypeDir);
  const QString filter = QStringLiteral(
      "Text file(*.txt *.ini *.cct *.nct *.lmt *.dad *.fps *.nms *.cat *.rqi *.cqi *.ccd)"
      "(*.INI *.TXT *.CCT *.LMT *.DAD *.FPS *.NMS *.CAT *.RQI *.CQI *.CCD *.NCT *.ini *.txt *.cct *.lmt *.dad *.fps "
      "*.nms *.cat *.rqi *.cqi *.ccd *.nct);;All files (*)");
  const std::string chosen = AskOpenFileName(title, folder, filter);
  // The filter also offers all files, so the choice is tested again; a file of another kind is
  // dropped without a message.
  if (!chosen.empty() && IsBrowsableTextFile(chosen)) LoadTableText(chosen, false);
}

}  // namespace velmora
