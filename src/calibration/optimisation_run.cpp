/*
 * Takes the recorders of a calibration list one after another, obtains a polynomial for each by
 * fitting or from its coefficient file, and measures how far it departs from the reference table.
 * RunConductivityOptimization fills one RunContext; RunRecorder passes it to BuildFitTable for the
 * rows and, where an accuracy table is kept, to UpdateAccuracyRow for the results. The tables,
 * report and chart of a recorder are written beside the list file as it is handled. The summary
 * and the accuracy table need the results of the whole list, so they come last, and an exception
 * on the way leaves both unwritten.
 */
#include "calibration/optimisation_run.h"

#include <cmath>
#include <stdexcept>

#include "calibration/accuracy_table.h"
#include "calibration/calibration_tables.h"
#include "calibration/coefficient_file.h"
#include "calibration/curve_fit.h"
#include "calibration/optimisation_report.h"
#include "calibration/reference_salinity.h"
#include "core/calibration_model_rows.h"
#include "core/dat_format.h"
#include "core/logger_type.h"
#include "data/colour_text.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

fs::path WithExtension(fs::path file, const std::string& extension) { return file.replace_extension(extension); }

// The largest error before the first row: a tiny positive start, so that an exact fit reports
// 3.37E-4932 at reference 0 (just above the smallest normal extended value).
constexpr long double kNoErrorYet = 3.37e-4932L;

THC FitPolynomial(int degree, const TExtendeds& x, const TExtendeds& y) {
  THC coefficients{};
  PolyFit(x, y, coefficients, int(x.size()), degree + 1);
  return coefficients;
}

// Filled once before the first recorder; after that only `table` changes, gathering rows from one
// recorder to the next. `datFormat` is borrowed and RunRecorder dereferences it, so it must be set
// and must outlive the run.
struct RunContext {
  fs::path listFile;
  OptimisationRunOptions options;
  TCalibrationKind kind = ckUnknown;
  char letter = '?';
  std::string suffix;
  bool lapFlag = false;
  bool accuracyTable = false;
  TLAPs table;
  const DatFileFormat* datFormat = nullptr;  // the user's data-file format of the chart files
};

// The fit table of one recorder, with the reduced and converted tables written beside it.
TSci BuildFitTable(const RunContext& run, const fs::path& base, const TSalinityConversions& conversions) {
  const std::string l(1, run.letter);
  TSca reduced = ReduceConversions(conversions);
  TExtendeds* sortable[] = {&reduced.Conductivity, &reduced.Bin};
  SortColumnsByFirst(sortable);
  const TExtendeds* reducedColumns[] = {&reduced.Conductivity, &reduced.Bin};
  WriteColumnsFile(WithExtension(base, "." + l + "CA"), reducedColumns);

  TSci table;
  if (run.kind == ckConductivity) {
    // Without its temperatures the readings would be converted at 0 °C, a calibration silently wrong.
    ReferenceTemperatures t;
    const fs::path temperatures = WithExtension(base, ".SCS");
    if (!ReadReferenceTemperatures(temperatures, t))
      throw std::runtime_error("No reference temperatures in " + temperatures.string());
    // From here on the converted conductivities take the place of the reduced ones; the bins are
    // unchanged and still pair with them by index.
    const TExtendeds conductivities = ConvertReferenceReadings(reduced.Conductivity, t.t1, t.t2);
    const TExtendeds* converted[] = {&conductivities, &reduced.Bin};
    WriteColumnsFile(WithExtension(base, ".SCO"), converted);
    table = InterpolateCalibrationTable(conductivities, reduced.Bin, run.options.binStep);
    const TExtendeds* fit[] = {&table.Conductivity, &table.Bin};
    WriteColumnsFile(WithExtension(base, ".SCI"), fit);
  } else {
    table = InterpolateCalibrationTable(reduced.Conductivity, reduced.Bin, run.options.binStep);
    const TExtendeds* fit[] = {&table.Conductivity, &table.Bin};
    WriteColumnsFile(WithExtension(base, "." + l + "CI"), fit);
  }
  // The interpolated table is already on disk here, so its file holds no raw samples; only the fit
  // and the error search see them. The appended rows stand at the end, hence the second sort.
  if (run.options.rawSamples) {
    for (const TSalinityConversion& point : conversions) {
      AppendExtendeds(table.Conductivity, point.Conductivity);
      AppendIntegersAsExtendeds(table.Bin, point.Bin);
    }
    TExtendeds* columns[] = {&table.Conductivity, &table.Bin};
    SortColumnsByFirst(columns);
  }
  return table;
}

// The first row with the recorder's full serial number is updated in place; a recorder not yet in
// the table gets a new row at the end, so the rows read from the file keep their order.
void UpdateAccuracyRow(RunContext& run, const TCalibration& entry, const THC& c, int degree, long double largest,
                       long double reference, long double mean) {
  const std::string serial = entry.SerialFull();
  TLAP* row = nullptr;
  for (TLAP& r : run.table)
    if (r.GetSerial() == serial) {
      row = &r;
      break;
    }
  if (!row) {
    if (run.table.size() == kMaxLapRows) throw std::out_of_range("The accuracy table has more than 1024 rows");
    // With degree 3 a new row has 12 columns for the .LAS table and 13 otherwise.
    const int columns = degree + (run.options.lasTable ? 9 : 10);
    run.table.emplace_back(std::vector<std::string>(std::size_t(columns)));
    // Taken only after the append, since growing the vector may move its rows.
    row = &run.table.back();
    row->SetSerial(serial);
  }
  row->HC(c, degree);
  // Errors are handed over times 1000: 0.012 becomes 12.
  row->Accuracy(double(largest * 1000));
  row->Reference(double(reference), run.options.systemDecimalSeparator);
  row->AccuracyAvg(double(mean * 1000), degree);
}

TOptimizationReport RunRecorder(RunContext& run, const TCalibration& entry, OptimisationOutput& output) {
  const CalibrationKindInfo& info = KindInfo(run.kind);
  const std::string l(1, run.letter);
  const int degree = info.degree;
  // The .DAT ending protects item numbers that contain a dot: WithExtension replaces only the last
  // extension, so "12.5.DAT" becomes "12.5.SCD", where a bare "12.5" would become "12.SCD".
  const fs::path base = run.listFile.parent_path() / (entry.ItemNr + ".DAT");

  const TSalinityConversions conversions = ReadConversionFile(WithExtension(base, "." + l + "CD"));
  const TSci table = BuildFitTable(run, base, conversions);

  THC c{};
  if (run.options.fitNew) {
    c = FitPolynomial(degree, table.Bin, table.Conductivity);
    WriteCoefficientFile(WithExtension(base, "." + l + "CK"), c);
  } else {
    c = DecodeCoefficients(
        ReadCoefficientFile(WithExtension(base, run.kind == ckConductivity ? ".S11" : "." + l + "CC")));
  }

  long double largest = kNoErrorYet, reference = 0, sum = 0;
  const int serial = entry.SerialNr();
  if (serial > 65535) throw std::out_of_range("Serial number " + std::to_string(serial) + " out of range");
  std::unique_ptr<TData> chart = CreateFitChartData(WithExtension(base, ".DAT_" + run.suffix), serial, run.kind);
  for (std::size_t k = 0; k < table.Bin.size(); ++k) {
    const long double fitted = CalibrationPolynomial(c, degree, table.Bin[k]);
    const long double difference = fitted - table.Conductivity[k];
    // The order must match series 0, 1 and 2 of CreateFitChartData: reference, polynomial,
    // difference.
    const Cell values[] = {double(table.Conductivity[k]), double(fitted), double(difference)};
    chart->Add(double(k + 1), double(table.Bin[k]), values);
    sum += std::fabs(difference);
    // Strictly greater, so the first of equal errors supplies the reference: with 0.02, -0.05 and
    // 0.05 it is that of the second row.
    if (largest < std::fabs(difference)) {
      largest = std::fabs(difference);
      reference = table.Conductivity[k];
    }
  }
  if (run.accuracyTable)
    UpdateAccuracyRow(run, entry, c, degree, largest, reference, sum / static_cast<long double>(table.Bin.size()));
  WriteCoefficientReport(WithExtension(base, "." + l + run.suffix), c, degree, largest, reference);

  chart->SetChart("_" + run.suffix, "");
  // Must come before ShowChart, which takes over ownership and leaves `chart` empty.
  chart->WriteToFile(std::string(1, run.datFormat->gDatFieldSeparator), run.datFormat->gDatFormatSettings);
  output.ShowChart(std::move(chart));
  return {entry.ItemNr, largest, reference};
}

}  // namespace

std::string RunSuffix(const OptimisationRunOptions& options) {
  return std::string(options.fitNew ? "KT" : "KO") + (options.rawSamples ? "2" : "");
}

// The reference and polynomial series share axis 0 while the difference has axis 1, so that small
// errors are not flattened by the scale of the readings. The axis and series lines must be in
// place before ApplyMeta, which replays them into the data set itself.
std::unique_ptr<TData> CreateFitChartData(const fs::path& file, int serial, TCalibrationKind kind) {
  const CalibrationKindInfo& info = KindInfo(kind);
  const std::string longName(info.longName), shortName(info.shortName), l(1, info.letter);
  auto data = std::make_unique<TData>();
  data->AddMeta_Axis(0, longName, TColor(info.colour), false);
  data->AddMeta_Axis(1, "Diff", clBlack, false);
  data->AddMeta_Series(0, longName + " Ref", clPurple, 0, shortName + "Ref", 4);
  data->AddMeta_Series(1, longName + " " + l + "CK", TColor(info.colour), 0, shortName + l + "CK", 4);
  data->AddMeta_Series(2, "Diff", clBlack, 1, "Diff", 4);
  data->ApplyMeta(*data);
  data->SetArrays(1024);
  data->AddMeta_Recorder(0, QBXCTDNr, serial);
  data->SetFilePath(file.string());
  return data;
}

void RunConductivityOptimization(const fs::path& listFile, const OptimisationRunOptions& options,
                                 OptimisationOutput& output, const DatFileFormat& settings) {
  RunContext run;
  run.listFile = listFile;
  run.datFormat = &settings;
  run.options = options;
  run.suffix = RunSuffix(options);
  const TCalibrations list = ReadCalibrationList(listFile);
  std::vector<TOptimizationReport> reports(list.size());
  // One entry of a type that keeps the table is enough to switch it on for the whole list, and
  // only a run that fits new coefficients does so.
  if (options.fitNew)
    for (const TCalibration& entry : list)
      if (KeepsLapTable(entry.GetType())) {
        run.lapFlag = true;
        break;
      }
  run.kind = KindFromLetter(ExtensionLetter(listFile));
  run.letter = KindInfo(run.kind).letter;
  if (run.lapFlag) {
    run.table = ReadLapFile(WithExtension(listFile, ".LAP"));
  } else if (options.lasTable) {
    run.table = ReadLapFile(WithExtension(listFile, ".LAS"));
  }
  run.accuracyTable = run.lapFlag || options.lasTable;

  for (std::size_t i = 0; i < list.size(); ++i) reports[i] = RunRecorder(run, list[i], output);

  SortReportsByMax(reports);
  const fs::path summary = WithExtension(listFile, "._" + run.suffix);
  WriteOptimizationSummary(summary, KindInfo(run.kind).shortName, reports);
  output.ShowTable(summary.string());
  // Written under another extension than the one read, so the .LAP or .LAS input stays as it was.
  if (run.accuracyTable) WriteLapFile(WithExtension(listFile, options.lasTable ? ".LS1" : ".LP1"), run.table);
}

}  // namespace velmora
