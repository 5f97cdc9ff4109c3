// Wizards > Convert All Files In Directory: every recorder of a folder opened at
// its newest sequence with raw data, converted unless done before, and shown.
#include <QCheckBox>
#include <QLineEdit>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "data/ui/data_views.h"
#include "shell/new_constants.h"
#include "shell/ui/main_window.h"
#include "shell/ui/wizard_convert_directory_form.h"

namespace velmora {

namespace fs = std::filesystem;

namespace {

// A view setting off for the length of one call.
class SwitchedOff {
 public:
  // Takes the flag's present value before clearing it, and the destructor writes that value back,
  // so an early return or an exception inside the scope restores the setting too.
  explicit SwitchedOff(bool& flag) : flag_(flag), saved_(flag) { flag_ = false; }
  ~SwitchedOff() { flag_ = saved_; }
  SwitchedOff(const SwitchedOff&) = delete;
  SwitchedOff& operator=(const SwitchedOff&) = delete;

 private:
  // Held by reference, so the flag must outlive this object.
  bool& flag_;
  bool saved_;
};

std::vector<fs::path> RecorderFilesIn(const fs::path& folder) {
  std::vector<fs::path> files;
  // Throws when the folder is missing or unreadable. The extension test respects case, so A1.rid
  // is passed over.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file() && entry.path().extension() == ".RID") files.push_back(entry.path());
  // The iterator promises no order; sorting makes each run take the recorders in the same order.
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

TWizardConvertDirectoryForm& MainWindow::convertDirectoryForm() {
  // Made once and owned by the window, so the conversion step reads the path and check marks the
  // user left in the dialog.
  if (!convertDirectoryForm_) convertDirectoryForm_ = new TWizardConvertDirectoryForm(this);
  return *convertDirectoryForm_;
}

bool MainWindow::AskConvertDirectorySource() { return convertDirectoryForm().exec() == QDialog::Accepted; }

bool MainWindow::ConvertDirectoryStep() {
  const TWizardConvertDirectoryForm& source = convertDirectoryForm();
  const fs::path folder = source.PathTxt()->text().toStdString();
  for (const fs::path& rid : RecorderFilesIn(folder)) {
    const std::string recorder = rid.stem().string();
    const std::optional<int> sequence = NewestSequenceWithRawData(folder, recorder);
    if (!sequence) continue;
    // Sequence 3 of A1.RID gives 3A1.MID in the same folder, and 3A1.DAB for the result.
    const fs::path base = folder / (std::to_string(*sequence) + recorder + ".MID");
    const fs::path dab = fs::path(base).replace_extension(".DAB");
    // An existing .DAB counts as converted before. With ViewOld checked the recorder is still
    // opened and shown, and the test further down skips only its conversion.
    if (!source.ViewOld()->isChecked() && fs::exists(dab)) continue;
    // A failure here ends the whole run; the recorders after it in the list are not tried.
    if (form_->OpenRecorderFile(rid.string(), true, true, false) != TMainForm::RecorderOpen::Opened) return false;
    WriteOpenedRecorderReports(true);
    form_->recorderIni.gReconAllMeasLast = true;
    {
      SwitchedOff noView(form_->typeIni.gAfterSSView);
      if (!OpenMeasurementFile(base.string(), true)) return false;
    }
    if (!fs::exists(dab)) {
      SwitchedOff noView(form_->typeIni.gAfterReconViewDAT);
      if (!ReconvertData({}, true)) return false;
    }
    if (source.ViewDAT()->isChecked()) ViewDataLegacy(fs::path(base).replace_extension(".DAT").string(), 1);
    if (source.ViewDAB()->isChecked()) ViewDataLegacy(dab.string(), 4);
  }
  return true;
}

}  // namespace velmora
