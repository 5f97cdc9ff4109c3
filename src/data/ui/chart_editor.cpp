/*
 * Lets the user edit a snapshot of a chart's look in four tabbed pages and writes the result back
 * in one go. The constructor takes the snapshot first, and the page builders then create one row
 * of widgets for each series and value axis in it, so row i belongs to entry i of the snapshot. OK
 * and Cancel only close the dialog; the caller runs ApplyToChart after OK. That method starts from
 * a copy of the snapshot, so whatever has no widget, such as the background or the axis scales,
 * goes back as it was read.
 */
#include "data/ui/chart_editor.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "data/ui/data_chart_frame.h"

namespace velmora {
namespace {

// In the order of Qt::PenStyle from SolidLine (1) to DashDotDotLine (5), so the list index is the
// pen style minus one.
const char* const kStyles[] = {"Solid", "Dash", "Dot", "Dash Dot", "Dash Dot Dot"};

// The button's "rgb" property is the real store of the colour, as 0xRRGGBB; the style sheet only
// displays it.
uint32_t ColourOf(const QPushButton* button) { return button->property("rgb").toUInt(); }

}  // namespace

TChartEditor::TChartEditor(TDataChartFrame& chart, QWidget* parent)
    : TMasterForm(parent), chart_(chart), look_(chart.TemplateLook()) {
  setWindowTitle(QStringLiteral("Edit chart"));
  auto* layout = new QVBoxLayout(content());
  Tabs = new QTabWidget(content());
  Tabs->setObjectName(QStringLiteral("EditorTabs"));
  Tabs->addTab(BuildSeriesPage(), QStringLiteral("Series"));
  Tabs->addTab(BuildTitlePage(), QStringLiteral("Titles"));
  Tabs->addTab(BuildAxesPage(), QStringLiteral("Axes"));
  Tabs->addTab(BuildPagingPage(), QStringLiteral("Paging"));
  layout->addWidget(Tabs, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  auto* ok = new QPushButton(QStringLiteral("OK"), content());
  ok->setObjectName(QStringLiteral("OkBtn"));
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), content());
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Sets the stored value and the visible colour together so that they cannot differ. Example:
// 0xFF8000 splits into 255, 128 and 0 and is painted as #ff8000.
void TChartEditor::SetColour(QPushButton* button, uint32_t rgb) {
  button->setProperty("rgb", rgb);
  const QColor c = QColor::fromRgb((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
  button->setStyleSheet(QStringLiteral("background-color: %1").arg(c.name()));
}

QWidget* TChartEditor::BuildSeriesPage() {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  const char* const headings[] = {"Title", "Colour", "Width", "Line", "Shown", "Axis"};
  for (int c = 0; c < 6; ++c) grid->addWidget(new QLabel(QString::fromLatin1(headings[c]), page), 0, c);
  for (size_t i = 0; i < look_.series.size(); ++i) {
    const SeriesLook& s = look_.series[i];
    const int r = static_cast<int>(i) + 1;
    SeriesRow row{new QLineEdit(QString::fromStdString(s.title), page),
                  new QPushButton(page),
                  new QDoubleSpinBox(page),
                  new QComboBox(page),
                  new QCheckBox(page),
                  new QComboBox(page)};
    SetColour(row.colour, s.color);
    row.colour->setFixedWidth(40);
    // Captures the button pointer by value, because `row` is a local that is gone when the click
    // comes.
    connect(row.colour, &QPushButton::clicked, this, [this, button = row.colour] {
      const uint32_t rgb = ColourOf(button);
      const QColor chosen =
          QColorDialog::getColor(QColor::fromRgb((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF), this);
      // A cancelled colour dialog returns an invalid colour, and the old one then stays. The mask
      // removes the alpha byte that QColor::rgb() puts on top.
      if (chosen.isValid()) SetColour(button, static_cast<uint32_t>(chosen.rgb() & 0xFFFFFF));
    });
    // Range and decimals come before the value, which the spin box fits to both: a width of 12 is
    // held as 10, and 1.26 as 1.3.
    row.width->setRange(0, 10);
    row.width->setDecimals(1);
    row.width->setValue(s.width);
    for (const char* style : kStyles) row.style->addItem(QString::fromLatin1(style));
    // Style 3 selects index 2, "Dot". A style outside 1 to 5, such as Qt::NoPen (0), is brought to
    // the nearest entry, here "Solid".
    row.style->setCurrentIndex(std::clamp(s.style, 1, 5) - 1);
    row.visible->setChecked(s.visible);
    // Filled in the order of look_.axes, so the list index is the axis index a series stores, even
    // when two axes share a title.
    for (const AxisLook& a : look_.axes) row.axis->addItem(QString::fromStdString(a.title));
    row.axis->setCurrentIndex(s.axis);
    QWidget* cells[] = {row.title, row.colour, row.width, row.style, row.visible, row.axis};
    for (int c = 0; c < 6; ++c) grid->addWidget(cells[c], r, c);
    SeriesRows.push_back(row);
  }
  // The empty row below the last series takes the spare height and keeps the rows together at the
  // top.
  grid->setRowStretch(static_cast<int>(look_.series.size()) + 1, 1);
  return page;
}

QWidget* TChartEditor::BuildTitlePage() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(new QLabel(QStringLiteral("Title:"), page));
  TitleText = new QPlainTextEdit(page);
  TitleText->setObjectName(QStringLiteral("TitleText"));
  // The look carries the title's font and colour but not its text, so the text is read from the
  // chart here and set apart from the look on OK.
  TitleText->setPlainText(chart_.ChartTitle());
  layout->addWidget(TitleText, 1);
  return page;
}

QWidget* TChartEditor::BuildAxesPage() {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  const char* const headings[] = {"Title", "Inverted", "Grid lines"};
  for (int c = 0; c < 3; ++c) grid->addWidget(new QLabel(QString::fromLatin1(headings[c]), page), 0, c);
  for (size_t k = 0; k < look_.axes.size(); ++k) {
    const AxisLook& a = look_.axes[k];
    AxisRow row{new QLineEdit(QString::fromStdString(a.title), page), new QCheckBox(page), new QCheckBox(page)};
    row.inverted->setChecked(a.inverted);
    row.grid->setChecked(a.grid);
    const int r = static_cast<int>(k) + 1;
    grid->addWidget(row.title, r, 0);
    grid->addWidget(row.inverted, r, 1);
    grid->addWidget(row.grid, r, 2);
    AxisRows.push_back(row);
  }
  BottomGrid = new QCheckBox(QStringLiteral("Time axis grid lines"), page);
  BottomGrid->setChecked(look_.bottomGrid);
  grid->addWidget(BottomGrid, static_cast<int>(look_.axes.size()) + 1, 0, 1, 3);
  grid->setRowStretch(static_cast<int>(look_.axes.size()) + 2, 1);
  return page;
}

QWidget* TChartEditor::BuildPagingPage() {
  auto* page = new QWidget;
  auto* form = new QFormLayout(page);
  PointsPerPage = new QSpinBox(page);
  PointsPerPage->setObjectName(QStringLiteral("PointsPerPage"));
  // The range must be set before the value, as a spin box stops at 99 by default. The minimum, 0,
  // means no paging and is shown as the special text.
  PointsPerPage->setRange(0, 100000000);
  PointsPerPage->setSpecialValueText(QStringLiteral("All points on one page"));
  PointsPerPage->setValue(chart_.MaxPointsPerPage());
  form->addRow(QStringLiteral("Points per page:"), PointsPerPage);
  return page;
}

void TChartEditor::ApplyToChart() {
  ChartLook look = look_;
  for (size_t i = 0; i < SeriesRows.size(); ++i) {
    const SeriesRow& row = SeriesRows[i];
    SeriesLook& s = look.series[i];
    s.title = row.title->text().toStdString();
    s.color = ColourOf(row.colour);
    s.width = row.width->value();
    // Reverses the shift made when the list was filled: index 2 becomes style 3.
    s.style = row.style->currentIndex() + 1;
    s.visible = row.visible->isChecked();
    s.axis = row.axis->currentIndex();
  }
  for (size_t k = 0; k < AxisRows.size(); ++k) {
    look.axes[k].title = AxisRows[k].title->text().toStdString();
    look.axes[k].inverted = AxisRows[k].inverted->isChecked();
    look.axes[k].grid = AxisRows[k].grid->isChecked();
  }
  look.bottomGrid = BottomGrid->isChecked();
  chart_.SetChartTitle(TitleText->toPlainText());
  chart_.ApplyLook(look);
  // Setting the page size returns to page 1 and rescales the axes, so an unchanged size is left
  // alone and the user stays on the page being viewed.
  if (PointsPerPage->value() != chart_.MaxPointsPerPage()) chart_.SetMaxPointsPerPage(PointsPerPage->value());
}

}  // namespace velmora
