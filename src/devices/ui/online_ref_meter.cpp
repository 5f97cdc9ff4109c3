#include "devices/ui/online_ref_meter.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>
#include <array>

#include "core/number_text.h"

namespace velmora {

namespace {

constexpr TColor kRed = 255;
constexpr int kDecimals = 2;

// The meter's data set: one axis and one series "T" in red with two decimals.
std::unique_ptr<TData> ReferenceData() {
  auto data = std::make_unique<TData>();
  const int axis = data->AddAxis("T", kRed, false);
  data->AddSeries(axis, "T", "T", kRed, kDecimals);
  return data;
}

// No recorder and no files: the data sets have no path, so nothing is ever written.
OnlineFrameContext MeterContext(OnlineFrameContext context) {
  context.recorder = OnlineRecorder{};
  context.makeData = [](std::string_view, const std::string&) { return ReferenceData(); };
  return context;
}

// A number typed with a point or a comma.
std::optional<double> ReferenceNumber(std::string text) {
  std::replace(text.begin(), text.end(), ',', '.');
  return TryStrToFloat(text, FormatSettings::Invariant());
}

}  // namespace

TOnlRefMeters::TOnlRefMeters(OnlineFrameContext context)
    : TOnlKrest2Frame({"DAD", "ONB", "ONL"}, false, MeterContext(std::move(context))) {
  setObjectName(QStringLiteral("OnlRefMeters"));
  // The reference reading goes in above the interval controls.
  auto* group = findChild<QGroupBox*>(QStringLiteral("GroupBox1"));
  auto* box = group ? qobject_cast<QBoxLayout*>(group->layout()) : nullptr;
  auto* label = new QLabel(QStringLiteral("Reference value"), this);
  label->setObjectName(QStringLiteral("ReferenceLabel"));
  valueEdit_ = new QLineEdit(this);
  valueEdit_->setObjectName(QStringLiteral("ReferenceValue"));
  label->setBuddy(valueEdit_);
  if (box) {
    box->insertWidget(0, label);
    box->insertWidget(1, valueEdit_);
  }
  // The chart window is up already: widgets added now show only when told.
  label->show();
  valueEdit_->show();
  connect(valueEdit_, &QLineEdit::textChanged, this,
          [this](const QString& text) { FTemp = text.trimmed().toStdString(); });
}

void TOnlRefMeters::SetValue(std::string text) {
  FTemp = std::move(text);
  const QSignalBlocker block(valueEdit_);
  valueEdit_->setText(QString::fromStdString(FTemp));
}

TOnlRefMeters* TOnlRefMeters::Open(OnlineFrameContext context) {
  auto* meter = new TOnlRefMeters(std::move(context));
  meter->Start();
  return meter;
}

void TOnlRefMeters::SetUp() { StartTimer(); }

void TOnlRefMeters::Execute() {
  // A value that is not yet set, or not a number, is a gap in the chart and an empty cell in
  // the table: neither a made-up 0 nor a placeholder number the value axis would reach out to.
  const std::optional<double> value = ReferenceNumber(GetValue());
  const std::array<Cell, 1> row{value};
  AddRows({}, row, true);
  StreamAndRefresh();
}

}  // namespace velmora
