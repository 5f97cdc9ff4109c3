// Writes a picture of the chart-and-table window of a temperature-depth data file, drawn
// offscreen, for a person to look at. Without a file argument it writes a two-day dive record
// of a temperature-depth recorder into a temporary folder and shows that. Beside OUTPUT.png go
// pictures of the dialogs of the chart's tool bar and axes (OUTPUT-series-list.png, ...).
//   chart_screenshot OUTPUT.png [DATAFILE]
#include <QApplication>
#include <qcustomplot.h>
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

#include "core/date_time.h"
#include "core/ui/window_picture.h"
#include "data/chart_template.h"
#include "data/data_set.h"
#include "data/ui/active_series_list.h"
#include "data/ui/axis_settings_dialog.h"
#include "data/ui/chart_editor.h"
#include "data/ui/chart_templates_dialog.h"
#include "data/ui/data_chart_frame.h"
#include "data/ui/data_views.h"
#include "data/ui/tabular_forms.h"
#include "model_identities.h"

namespace {

using namespace velmora;

// Dives to some metres every few hours; the water cools with depth.
std::string WriteDiveRecord(const std::filesystem::path& folder, DataEnvironment& env) {
  const std::string path = (folder / "7C0042.DAT").string();
  TData data(env);
  data.SetFilePath(path);
  data.AddAxis("Temperature(°C)", 0x0000FF, false);
  data.AddAxis("Depth(m)", 0xFF0000, true);
  data.AddSeries(0, "Temp(°C)", "Temp(°C)", 0x0000FF, 3);
  data.AddSeries(1, "Depth(m)", "Depth(m)", 0xFF0000, 2);
  data.SetRecorder(7, 4, 42);
  data.SetChart("C0042 Pier 4", "Temperature and depth");
  const TDateTime start = EncodeDateTime({2024, 3, 5}, {6, 0, 0});
  Cell values[2];
  for (int r = 0; r < 2 * 1440; ++r) {
    const double hours = r / 60.0;
    const double dive = std::max(0.0, std::sin(hours * 0.9)) * (18 + 6 * std::sin(hours / 7));
    const double depth = 0.3 + dive + 0.05 * std::sin(r * 1.7);
    values[0] = 14.5 - 0.22 * depth + 1.5 * std::sin((hours - 8) / 24 * 2 * M_PI);
    values[1] = depth;
    if (r == 700) values[0] = std::nullopt;
    data.Add(r + 1, start + r / 1440.0, values);
  }
  data.WriteToFile("\t", FormatSettings::Invariant());
  return path;
}

// Saves a picture of the dialog, shown as the user meets it, as `base`-`name`.png.
void SaveDialogPicture(QWidget& dialog, const std::string& base, const char* name) {
  dialog.show();
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  const QString file = QString::fromStdString(base + "-" + name + ".png");
  if (!PictureWithCaption(dialog).save(file)) throw std::runtime_error("cannot write " + file.toStdString());
  std::printf("%s\n", file.toLocal8Bit().constData());
  dialog.hide();
}

// The dialogs of the chart's tool bar and of a click on a value axis, each pictured as it opens.
void DialogPictures(TDataChartFrame& frame, const std::filesystem::path& folder, const std::string& base) {
  SetTemplateProgramFolder(folder);
  auto& dialogs = frame.CommandDialogs();
  dialogs.showSeriesList = [&](TActiveSeriesListForm& d) {
    SaveDialogPicture(d, base, "series-list");
    return int(QDialog::Rejected);
  };
  dialogs.showAxisSettings = [&](TAxisSettingsDlg& d) {
    d.AutomaticCheck->click();
    SaveDialogPicture(d, base, "axis-settings");
    return int(QDialog::Rejected);
  };
  dialogs.showChartEditor = [&](TChartEditor& d) {
    SaveDialogPicture(d, base, "chart-editor");
    return int(QDialog::Rejected);
  };
  dialogs.showTemplates = [&](TGMTChartTemplates& d) {
    d.askDescription = [&](const QString& name, QString& description) {
      TChartTemplateSaveDialog1 save(&d);
      save.TemplateNameLabel->setText(QStringLiteral("Template: ") + name);
      save.DescriptionInputEdit->setText(QStringLiteral("Pier 4 dives"));
      SaveDialogPicture(save, base, "save-template");
      description = save.DescriptionInputEdit->text();
      return true;
    };
    d.SaveButton->click();
    d.SelectTemplate(0);
    SaveDialogPicture(d, base, "templates");
  };
  for (const char* button : {"SeriesBtn", "EditBtn", "TemplatesButton"})
    frame.findChild<QAction*>(QString::fromLatin1(button))->trigger();
  frame.DataChartClickAxis(frame.CustomAxis(0));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.png [DATAFILE]\n", argv[0]);
    return 2;
  }
  QApplication app(argc, argv);
  DataEnvironment& env = gDataEnvironment();
  env.models = test::ModelIdentities();
  env.currentModel = 4;
  SetChartFormatSettings(FormatSettings::Invariant());
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("velmora-chart-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string file = argc > 2 ? std::string(argv[2]) : WriteDiveRecord(folder, env);
  int rc = 0;
  try {
    TTabularGraphForm* form = ViewDataLegacy(file, 1, env);
    if (!form) throw std::runtime_error("the file was refused");
    form->resize(1500, 820);
    form->show();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    TDataChartFrame* frame = form->Frame(form->ActivePage());
    frame->MoveCursorToX(frame->BottomAxis()->range().center());
    frame->Redraw();
    QApplication::processEvents();
    if (!form->grab().save(QString::fromLocal8Bit(argv[1]))) throw std::runtime_error("cannot write the picture");
    std::printf("%s\n", argv[1]);
    const std::filesystem::path out(argv[1]);
    DialogPictures(*frame, folder, (out.parent_path() / out.stem()).string());
    delete form;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    rc = 1;
  }
  std::filesystem::remove_all(folder);
  return rc;
}
