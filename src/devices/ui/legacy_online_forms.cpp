/*
 * Builds the older online windows and runs their polling loop. Run opens the output files,
 * optionally readies the recorder through Prepare, then repeats one pass of wait, read, write,
 * list and event handling until the Quit button sets stop_. The loop occupies the caller's thread,
 * so Run returns only when the measurement is over. The file keeps the units of run.cal
 * throughout, while the list uses a copy that may change during the run.
 */
#include "devices/ui/legacy_online_forms.h"

#include <QApplication>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

#include <memory>
#include <stdexcept>
#include <vector>

#include "core/file_backups.h"
#include "core/number_text.h"
#include "core/date_time_text.h"
#include "link/link_session.h"
#include "link/recorder_commands.h"

namespace velmora {

namespace {

// The pause before a reading; the time for the reading itself comes on top, so the real period is
// longer.
constexpr uint16_t kTemperatureWaitMs = 1000;
constexpr uint16_t kTwoChannelWaitMs = 995;

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

// The open files of one run; both close when the run ends, however it ends.
struct RunFiles {
  // dad stays null when the run names no .DAD file.
  std::unique_ptr<LegacyOnlineText> onl, dad;
};

std::vector<std::string> ExtensionsOf(const LegacyOnlineRun& run) {
  std::vector<std::string> extensions{".ONL"};
  if (run.dadFile) extensions.push_back(".DAD");
  return extensions;
}

RunFiles OpenRunFiles(const LegacyOnlineRun& run) {
  // Earlier files of these names move aside to the next online number; none is overwritten.
  const std::vector<std::string> extensions = ExtensionsOf(run);
  // This has to precede the opening below. The call gets only the folder and name of onlFile, so
  // an earlier .DAD file is covered only if it shares them.
  if (!RenamePreviousFilesToTheNextOnlineNumber(run.onlFile.parent_path(), run.onlFile.filename().string(), extensions))
    throw std::runtime_error("Cannot move the earlier file " + run.onlFile.string() + " aside");
  RunFiles files;
  files.onl = std::make_unique<LegacyOnlineText>(run.onlFile);
  for (const std::string& line : LegacyOnlineHeader(run.header, run.cal)) files.onl->WriteLine(line);
  if (run.dadFile) files.dad = std::make_unique<LegacyOnlineText>(*run.dadFile);
  return files;
}

}  // namespace

// Leaves the column row empty; the derived constructors fill it, and Run replaces their captions
// with those for the units of its calibration.
TLegacyOnlineForm::TLegacyOnlineForm(LegacyOnlineKind kind, QWidget* parent) : TMasterForm(parent), kind_(kind) {
  setWindowTitle(QStringLiteral("Online Measurements "));
  // CustomizeWindowHint drops the default title bar buttons and only the title is put back, so no
  // close box is requested beside the Close button that Run disables.
  setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(false);
  auto* layout = new QVBoxLayout(content());
  columns_ = new QWidget(content());
  columns_->setObjectName(QStringLiteral("Columns"));
  new QHBoxLayout(columns_);
  layout->addWidget(columns_);
  M_ = new QTextEdit(content());
  M_->setObjectName(QStringLiteral("M"));
  M_->setReadOnly(true);
  M_->setLineWrapMode(QTextEdit::NoWrap);
  M_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  M_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  M_->setMinimumSize(420, 260);
  layout->addWidget(M_);
  auto* buttons = new QHBoxLayout;
  CancelBtn_ = new QPushButton(QStringLiteral("Quit"), content());
  CancelBtn_->setObjectName(QStringLiteral("CancelBtn"));
  Clbut_ = new QPushButton(QStringLiteral("Close"), content());
  Clbut_->setObjectName(QStringLiteral("Clbut"));
  buttons->addStretch();
  buttons->addWidget(CancelBtn_);
  buttons->addWidget(Clbut_);
  layout->addLayout(buttons);
  connect(CancelBtn_, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
  connect(Clbut_, &QPushButton::clicked, this, [this] { ClbutClick(); });
}

void TLegacyOnlineForm::SetColumns(const QStringList& captions) {
  QLayout* row = columns_->layout();
  // takeAt hands over the layout item but not its label, so both are deleted here. Without this, a
  // unit change would append a second set of captions.
  while (QLayoutItem* item = row->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  QFont font = this->font();
  font.setBold(true);
  font.setUnderline(true);
  for (const QString& caption : QStringList{QStringLiteral("Meas. Nr.")} + captions) {
    auto* label = new QLabel(caption, columns_);
    label->setFont(font);
    row->addWidget(label);
  }
}

// The captions must match the fields of ListLine: number and temperature for the temperature
// window, with time and a second value added for the others.
void TLegacyOnlineForm::SetUnitColumns(const LegacyOnlineCalibration& cal) {
  QStringList captions;
  if (kind_ != LegacyOnlineKind::Temperature) captions << QStringLiteral("Time");
  captions << Text(LegacyTemperatureCaption(kind_, cal));
  if (kind_ != LegacyOnlineKind::Temperature) captions << Text(LegacySecondCaption(kind_, cal));
  SetColumns(captions);
}

void TLegacyOnlineForm::AddLine(const std::string& line) {
  // The user may have clicked or selected text in the list; insertPlainText would otherwise write
  // at that spot or replace the selection.
  M_->moveCursor(QTextCursor::End);
  M_->insertPlainText((M_->document()->isEmpty() ? QString() : QStringLiteral("\n")) + Text(line));
}

// Models with a pressure channel copy their register image to RAM and go to PC mode first.
bool TLegacyOnlineForm::Prepare(const LegacyOnlineRun& run) {
  LinkSession& link = *run.link;
  const bool copied =
      run.plainStatusPrepare ? link.SendCommandGetStatus(kCmdIndToRam) : link.SendCommandAckStatus(kCmdIndToRam);
  // A failed copy ends the run quietly: Run returns a result with no readings and no faults, and
  // this line in the list is the only sign.
  if (!copied) {
    AddLine("Error RID->RAM in recorder");
    return false;
  }
  if (!link.SendCommandNoAck(kCmdPcMode, 1)) {
    AddLine("Error setting PC-mode");
    throw std::runtime_error("Error setting PC-mode");
  }
  return true;
}

void TLegacyOnlineForm::FollowTemperatureUnit(const LegacyOnlineRun& run, LegacyOnlineCalibration& shown) {
  if (kind_ != LegacyOnlineKind::Temperature || !run.temperatureUnit) return;
  const TUnitsT now = run.temperatureUnit();
  const bool changed = now.FType != shown.gUnitsT.FType;
  // Stored before the test below, so a change of decimals alone also reaches the next line,
  // without new captions.
  shown.gUnitsT = now;
  if (!changed) return;
  SetUnitColumns(shown);
  // Earlier lines keep their old unit, so the new caption and a rule mark where the unit changes.
  AddLine("   " + LegacyTemperatureCaption(kind_, shown));
  AddLine("------------------------");
}

std::string TLegacyOnlineForm::ListLine(const LegacyOnlineRun& run, const LegacyOnlineCalibration& shown,
                                        int64_t number, TDateTime time, const LegacyOnlineReading& reading) const {
  const LegacyOnlineCalibration& cal = run.cal;
  std::string temperature, second;
  if (run.showRaw) {
    temperature = std::to_string(reading.tCount);
    second = std::to_string(reading.secondCount);
  } else {
    temperature = FloatToStrWidth(7, shown.gUnitsT.FDecimals, run.decimalPoint,
                                  double(LegacyShownTemperature(shown, reading.celsius)));
    const int decimals = kind_ == LegacyOnlineKind::TemperatureLight ? cal.gUnitsL.FDecimals : cal.gUnitsP.FDecimals;
    second = FloatToStrWidth(0, decimals, run.decimalPoint, double(reading.second));
  }
  // With raw display, reading 3 with a count of 512 gives "3", two tabs and "512" in the
  // temperature window; the others put the time before the count and the second count after it.
  std::string line = std::to_string(number) + "\t\t";
  if (kind_ == LegacyOnlineKind::Temperature) return line + temperature;
  return line + TimeToStr(time, run.datFormat) + '\t' + temperature + '\t' + second;
}

// run.link and run.now must be set; temperatureUnit and step may be empty.
LegacyOnlineResult TLegacyOnlineForm::Run(const LegacyOnlineRun& run, const Step& step) {
  // A previous run left this true, which would end the new loop before its first reading.
  stop_ = false;
  Clbut_->setEnabled(false);
  SetUnitColumns(run.cal);
  show();
  M_->clear();
  LegacyOnlineResult result;
  // The Close button comes back on every way out of the run.
  struct CloseBack {
    QPushButton* button;
    ~CloseBack() { button->setEnabled(true); }
  } closeBack{Clbut_};
  // Declared after closeBack, so the files close before the button is enabled. They open before
  // Prepare, so a failed preparation has already moved earlier files aside and written the header.
  RunFiles files = OpenRunFiles(run);
  if (run.prepare && !Prepare(run)) return result;

  LinkSession& link = *run.link;
  LegacyOnlineCalibration shown = run.cal;  // the units of the list
  const uint16_t wait = kind_ == LegacyOnlineKind::Temperature ? kTemperatureWaitMs : kTwoChannelWaitMs;
  // Quit is noticed only here, so a pass that has begun is completed.
  while (!stop_) {
    link.gDelay.Delay(wait, true);
    const std::optional<LegacyOnlineReading> reading = TakeLegacyOnlineReading(link, run.recorder, run.cal);
    result.lastReadingOk = reading.has_value();
    if (reading) {
      // Readings and faults count separately: good, failed, good lists 1, fault 1, 2.
      ++result.readings;
      // Taken once, so the file and the list show the same time.
      const TDateTime time = run.now();
      // With the raw display the file carries the counts the list shows, under the same header.
      files.onl->WriteLine(run.showRaw ? LegacyOnlineRawDataLine(kind_, result.readings, time, run.datFormat,
                                                                 reading->tCount, reading->secondCount)
                                       : LegacyOnlineDataLine(kind_, result.readings, time, run.datFormat,
                                                              run.decimalPoint, run.cal, reading->temperature,
                                                              reading->second));
      // One byte per line in decimal, so 0xFF is written as 255.
      if (files.dad)
        for (uint8_t b : reading->rawBytes) files.dad->WriteLine(std::to_string(b));
      // Must come before ListLine, so that this reading already stands under the new caption in
      // the new unit.
      FollowTemperatureUnit(run, shown);
      AddLine(ListLine(run, shown, result.readings, time, *reading));
    } else {
      ++result.faults;
      AddLine(std::to_string(result.faults) + "\tCom. Fault.");
    }
    if (step) step(*this, result);
    // Lets the list repaint and a Quit click set stop_ before the loop tests it again.
    QApplication::processEvents();
  }
  return result;
}

TOnLMeasForm::TOnLMeasForm(QWidget* parent) : TLegacyOnlineForm(LegacyOnlineKind::Temperature, parent) {
  setObjectName(QStringLiteral("OnLMeasForm"));
  SetColumns({QStringLiteral("Temperatur (°C)")});
}

TOnlCMeasForm::TOnlCMeasForm(QWidget* parent) : TLegacyOnlineForm(LegacyOnlineKind::TemperaturePressure, parent) {
  setObjectName(QStringLiteral("OnlCMeasForm"));
  SetColumns({QStringLiteral("Time"), QStringLiteral("Temp (°C)"), QStringLiteral("Depth (m)")});
}

TOnlWMeasForm::TOnlWMeasForm(QWidget* parent) : TLegacyOnlineForm(LegacyOnlineKind::TemperatureLight, parent) {
  setObjectName(QStringLiteral("OnlWMeasForm"));
  SetColumns({QStringLiteral("Time"), QStringLiteral("Temp (°C)"), QStringLiteral("Light (Lux)")});
}

// SetUnitColumns yields at most three captions after the number, so the fourth one here lasts only
// while Run is not called.
TOnlCTDForm::TOnlCTDForm(QWidget* parent) : TLegacyOnlineForm(LegacyOnlineKind::None, parent) {
  setObjectName(QStringLiteral("OnlCTDForm"));
  SetColumns({QStringLiteral("Time"), QStringLiteral("Temp (°C)"), QStringLiteral("Depth (m)"),
              QStringLiteral("Cond (mS/cm)")});
}

}  // namespace velmora
