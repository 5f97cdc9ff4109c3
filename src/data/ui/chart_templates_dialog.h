#pragma once
#include <QString>

#include <filesystem>
#include <functional>
#include <string>

#include "core/ui/master_form.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace velmora {

class TDataChartFrame;

// "Save Template Dialog": the description of a template being saved.
class TChartTemplateSaveDialog1 : public TMasterForm {
  Q_OBJECT
 public:
  explicit TChartTemplateSaveDialog1(QWidget* parent = nullptr);
  // True when the user confirmed, with the description entered.
  static bool Execute(const QString& templateName, QString& description, QWidget* parent = nullptr);

  QLabel* TemplateNameLabel;
  QLineEdit* DescriptionInputEdit;
};

// "Chart Graphical Templates": the templates that fit a chart (same recorder type and series
// count), saved from the chart, loaded onto it and deleted.
class TGMTChartTemplates : public TMasterForm {
  Q_OBJECT
 public:
  explicit TGMTChartTemplates(QWidget* parent = nullptr);

  // Sets the chart worked on; the caller then shows the dialog and reads BottomPrefix().
  void Setup(TDataChartFrame* chart, int recorderType, int nrOfChannels, const std::string& bottomPrefix);
  const std::string& BottomPrefix() const { return FBottomPrefix; }

  void SaveButtonClick();
  void LoadButtonClick();
  void DeleteButtonClick();
  // Selects the template of that list row (-1: none), as a click into the list does.
  void SelectTemplate(int row);

  // Asks the description of a template being saved; tests answer without a dialog.
  std::function<bool(const QString& templateName, QString& description)> askDescription;

  QListWidget* TemplateListBox;
  QLabel* DescriptionLabel;
  QPushButton* SaveButton;
  QPushButton* LoadButton;
  QPushButton* DeleteButton;
  QPushButton* Button1;

 private:
  void UpdateTemplateList();
  void UpdateButtons();
  void UpdateDescription();
  QString Selected() const;
  std::filesystem::path FileOf(const QString& name, const char* extension) const;

  std::string FBottomPrefix;
  TDataChartFrame* Chart1 = nullptr;
  int GrRecTypeNr = 0;
  int FNrOfChannels = 0;
  std::filesystem::path TemplatePath;
};

}  // namespace velmora
