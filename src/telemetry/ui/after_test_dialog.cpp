/*
 * Builds one dialog for three kinds of after test from a table of layouts and starts the test with
 * the values entered. The constructor creates the widgets row by row, taking start values from the
 * INI file or the table. OK collects them through ReadReference and calls RunAfterTest; done saves
 * them before the dialog closes, for a kind that keeps an INI. The vectors refs_, hours_, minutes_
 * and, where used, checks_ follow the order of the layout's rows, so an index means the same row
 * in each of them.
 */
#include "telemetry/ui/after_test_dialog.h"
#include "core/ui/qt_text.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <array>
#include <exception>

#include "core/date_time_text.h"
#include "core/logger_type.h"
#include "core/message_box.h"
#include "core/utc.h"
#include "platform/ini_file.h"

namespace velmora {

namespace {

constexpr std::string_view kIniSection = "RefValues";

// A null iniKey marks a value that is not kept between runs; the hours and minutes are start
// values that are not saved for any kind.
struct RowLayout {
  const char* label;
  const char* name;  // Temp gives chkTemp, editRefTemp, editTempHours, editTempMinutes
  const char* iniKey;
  const char* defaultRef;
  int hours, minutes;
};

struct DialogLayout {
  AfterTestKind kind;
  int recorderType;
  const char* objectName;
  const char* caption;
  // A function, called when OK runs the test, so the table itself needs no member object.
  const AfterTestMember& (*member)();
  std::vector<RowLayout> rows;
  const char* maxCalName;
  bool useIni;
  const char* fixedDate;  // the dialog's start date when it keeps no INI
  bool checkBoxes;
  // After a failed run the dialog closes instead of staying open for a correction.
  bool closeOnError;
  // Limits the spin boxes to 0-23 hours and 0-59 minutes; without it they take -99999 to 99999.
  bool boundedTimes;
  const char* timeLabel;  // the column of the reference times
  const char* dateLabel;
};

const std::array<DialogLayout, 3>& Layouts() {
  static const std::array<DialogLayout, 3> layouts{{
      {AfterTestKind::Tilt,
       TarvikTiltNr,
       "TiltAfterTest",
       "Tilt After Test",
       &TiltAfterTestMember,
       {{"Temp", "Temp", "Temp", "24,777", 11, 15},
        {"Press", "Press", "Press", "13", 11, 27},
        {"X - Pitch", "X", "X", "-83", 11, 28},
        {"Y - Roll", "Y", "Y", "3", 11, 29},
        {"Z - Tilt", "Z", "Z", "4", 11, 39}},
       "editMaxCalPressVal",
       true,
       nullptr,
       true,
       false,
       true,
       "Time",
       "Date"},
      {AfterTestKind::SatelliteTag,
       PTHessalNr,
       "PTHessalAfterTestGui",
       "PTHessalAfterTestSetup",
       &SatelliteTagAfterTestMember,
       {{"Temp", "Temp", nullptr, "26,666", 11, 6},
        {"Inner Temp", "InnerTemp", nullptr, "27,666", 11, 7},
        {"Press", "Press", nullptr, "11,666", 11, 14},
        {"Light", "Light", nullptr, "255,666", 11, 4},
        {"X - Pitch", "X", nullptr, "-30", 11, 6},
        {"Y - Roll", "Y", nullptr, "30", 11, 15},
        {"Z - Tilt", "Z", nullptr, "50", 11, 1}},
       "editMaxCalpess",
       false,
       "05.05.2018",
       true,
       true,
       true,
       "Ref. Time",
       "Ref. Date"},
      {AfterTestKind::Transmitter,
       KrestTxNr,
       "formKrestTxAfterTest",
       "KrestTXAftertTest",
       &TransmitterAfterTestMember,
       {{"Temp", "Temp", "Temp", "24,777", 11, 15}, {"Press", "Press", "Press", "13", 11, 27}},
       "editMaxCalPress",
       true,
       nullptr,
       false,
       false,
       false,
       "Time",
       "Date"},
  }};
  return layouts;
}

const DialogLayout& LayoutOf(AfterTestKind kind) {
  for (const DialogLayout& s : Layouts())
    if (s.kind == kind) return s;
  // Reached only for a kind without an entry; the Tilt layout then stands in.
  return Layouts().front();
}

// The Tilt and Transmitter dialogs share this file, its section and the keys Temp, Press and
// MaxCalPress, so with the same data folder each starts with values the other saved.
std::filesystem::path IniPath(const std::filesystem::path& dataPath) { return dataPath / "lastTest.ini"; }

}  // namespace

std::optional<AfterTestKind> AfterTestKindOf(int recorderType) {
  for (const DialogLayout& s : Layouts())
    if (s.recorderType == recorderType) return s.kind;
  return std::nullopt;
}

AfterTestDialog::AfterTestDialog(AfterTestKind kind, const std::filesystem::path& dataPath, const std::string& arcId,
                                 FormatSettings formats, DataFileReading dataFiles, QWidget* parent)
    : QDialog(parent),
      kind_(kind),
      dataPath_(dataPath),
      arcId_(arcId),
      formats_(std::move(formats)),
      dataFiles_(std::move(dataFiles)) {
  const DialogLayout& layout = LayoutOf(kind);
  setObjectName(QString::fromLatin1(layout.objectName));
  setWindowTitle(QString::fromLatin1(layout.caption));
  platform::IniFile ini;
  if (layout.useIni) ini = platform::IniFile(IniPath(dataPath_));
  auto value = [&](const char* key, std::string_view def) {
    // The default is used when the kind keeps no INI or the key is null: the satellite tag's Temp
    // starts as "26,666".
    return Q(layout.useIni && key ? ini.ReadString(kIniSection, key, def) : std::string(def));
  };

  auto* grid = new QGridLayout(this);
  arcLabel_ = new QLabel(Q(arcId), this);
  arcLabel_->setObjectName(QStringLiteral("lblArcID"));
  grid->addWidget(arcLabel_, 0, 0, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Ref. Value"), this), 1, 1);
  auto* timeLabel = new QLabel(QString::fromLatin1(layout.timeLabel), this);
  timeLabel->setObjectName(QStringLiteral("lblTime"));
  grid->addWidget(timeLabel, 1, 2, 1, 2);
  // Rows 0 and 1 hold the arc label and the headings; r then walks down through the value rows,
  // the date, the maximum and the buttons.
  int r = 2;
  for (const RowLayout& row : layout.rows) {
    const QString name = QString::fromLatin1(row.name);
    QWidget* label = nullptr;
    if (layout.checkBoxes) {
      auto* check = new QCheckBox(QString::fromLatin1(row.label), this);
      check->setObjectName(QStringLiteral("chk") + name);
      check->setChecked(true);
      checks_.push_back(check);
      label = check;
    } else {
      label = new QLabel(QString::fromLatin1(row.label), this);
    }
    grid->addWidget(label, r, 0);
    auto* ref = new QLineEdit(value(row.iniKey, row.defaultRef), this);
    ref->setObjectName(QStringLiteral("editRef") + name);
    refs_.push_back(ref);
    grid->addWidget(ref, r, 1);
    auto* h = new QSpinBox(this);
    auto* m = new QSpinBox(this);
    h->setObjectName(QStringLiteral("edit") + name + QStringLiteral("Hours"));
    m->setObjectName(QStringLiteral("edit") + name + QStringLiteral("Minutes"));
    // Set before the value because QSpinBox forces a value into its current range.
    h->setRange(layout.boundedTimes ? 0 : -99999, layout.boundedTimes ? 23 : 99999);
    m->setRange(layout.boundedTimes ? 0 : -99999, layout.boundedTimes ? 59 : 99999);
    h->setValue(row.hours);
    m->setValue(row.minutes);
    hours_.push_back(h);
    minutes_.push_back(m);
    grid->addWidget(h, r, 2);
    grid->addWidget(m, r, 3);
    ++r;
  }
  auto* dateLabel = new QLabel(QString::fromLatin1(layout.dateLabel), this);
  dateLabel->setObjectName(QStringLiteral("lblDate"));
  grid->addWidget(dateLabel, r, 0);
  const std::string today = DateToStr(Now(), formats_);
  // A fixed date wins over the INI; otherwise the saved date is shown, or today's when none is
  // saved.
  date_ = new QLineEdit(layout.fixedDate ? QString::fromLatin1(layout.fixedDate) : value("Date", today), this);
  date_->setObjectName(QStringLiteral("editDate"));
  grid->addWidget(date_, r++, 1);
  grid->addWidget(new QLabel(QStringLiteral("MaxCalPress"), this), r, 0);
  maxCal_ = new QLineEdit(value("MaxCalPress", "90"), this);
  maxCal_->setObjectName(QString::fromLatin1(layout.maxCalName));
  grid->addWidget(maxCal_, r++, 1);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("btnOK"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setObjectName(QStringLiteral("btnCancel"));
  grid->addWidget(ok, r, 2);
  grid->addWidget(cancel, r, 3);
  // Goes to Ok rather than accept, so that the dialog can stay open when the test fails.
  connect(ok, &QPushButton::clicked, this, &AfterTestDialog::Ok);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  if (!refs_.empty()) refs_.front()->setFocus();
}

// Like the two below, gives null when no child has that name and type, as Check does for the
// Transmitter, whose rows have plain labels.
QLineEdit* AfterTestDialog::Edit(const QString& objectName) const { return findChild<QLineEdit*>(objectName); }
QCheckBox* AfterTestDialog::Check(const QString& objectName) const { return findChild<QCheckBox*>(objectName); }
QSpinBox* AfterTestDialog::Spin(const QString& objectName) const { return findChild<QSpinBox*>(objectName); }

AfterTestReference AfterTestDialog::ReadReference() const {
  AfterTestReference reference;
  const std::string date = date_->text().toStdString();
  for (std::size_t i = 0; i < refs_.size(); ++i) {
    // One date serves each row, and the numbers are not padded: hour 11 and minute 6 make "11:6".
    const std::string time = std::to_string(hours_[i]->value()) + ":" + std::to_string(minutes_[i]->value());
    reference.values.push_back({ReadAfterTestNumber(refs_[i]->text().toStdString(), formats_),
                                ReadAfterTestDateTime(date + " " + time, formats_)});
  }
  // Stays empty for a kind without check boxes.
  for (QCheckBox* check : checks_) reference.ticked.push_back(check->isChecked());
  reference.MaxPressCal = ReadAfterTestNumber(maxCal_->text().toStdString(), formats_);
  return reference;
}

void AfterTestDialog::Ok() {
  const DialogLayout& layout = LayoutOf(kind_);
  try {
    const AfterTestReference reference = ReadReference();
    // Set once the input has been read, so it stays true even if the run then fails.
    runStarted_ = true;
    RunAfterTest(layout.member(), arcLabel_->text().toStdString(), reference, dataPath_, formats_, dataFiles_);
  } catch (const std::exception& e) {
    // The reason is told; the dialog keeps the user's values so that they can be corrected.
    ShowMessageBox(layout.caption, e.what(), MB_OK | MB_ICONERROR);
    if (layout.closeOnError) accept();
    return;
  }
  accept();
}

void AfterTestDialog::WriteIni() const {
  const DialogLayout& layout = LayoutOf(kind_);
  if (!layout.useIni) return;
  // An error is shown here and goes no further, so that done can still close the dialog.
  try {
    platform::IniFile ini(IniPath(dataPath_));
    // Today's date is stored whatever the date field holds, whereas the other values are taken
    // from the fields.
    ini.WriteString(kIniSection, "Date", DateToStr(Now(), formats_));
    for (std::size_t i = 0; i < layout.rows.size(); ++i)
      if (layout.rows[i].iniKey) ini.WriteString(kIniSection, layout.rows[i].iniKey, refs_[i]->text().toStdString());
    ini.WriteString(kIniSection, "MaxCalPress", maxCal_->text().toStdString());
    ini.UpdateFile();
  } catch (const std::exception& e) {
    ShowMessageBox(layout.caption, e.what(), MB_OK | MB_ICONERROR);
  }
}

// Cancel and Escape arrive here too, so the entered values are saved even without a run.
void AfterTestDialog::done(int result) {
  WriteIni();
  QDialog::done(result);
}

}  // namespace velmora
