#include "conversion/conversion_entry.h"

#include <algorithm>
#include <future>
#include <stdexcept>
#include <vector>

#include "conversion/conversion_pass.h"
#include "conversion/gps/gps_converter.h"
#include "conversion/hat_header.h"
#include "conversion/header_lines.h"
#include "conversion/header_units.h"
#include "core/message_box.h"
#include "core/model_table.h"
#include "core/per_model_tables.h"
#include "core/recorder_families.h"
#include "data/data_set.h"
#include "data/recorder_files_ini.h"
#include "data/setup_recorder_data.h"

namespace velmora {
namespace {

constexpr std::array<std::string_view, 10> kConvFileKinds = {"BPD", "VOH", "DAT", "DAB", "UPD",
                                                             "CBT", "TNR", "ACC", "ACT", "DAX"};

// The DAT template of the pasteurisation variant: its data set replaces the pass's .DAT, so it
// carries the pasteurisation units and (without the sub-type) the CO2 beside the measured
// channels.
std::string PuDatTemplate(const ConversionJob& job, bool subTypeActive) {
  const std::string pu = std::to_string(job.gUnitsPu.FDecimalsPu);
  const std::string co2 = std::to_string(job.gUnitsPu.FDecimalsCo2);
  std::string t = "##\tAxis\t0\tTemperature(%Tu)\tclRed\tFalse\\##\tSeries\t0\tTemp(%Tu)\tclRed\t0\tTemp(%Tu)\t%Td\\";
  if (subTypeActive)
    return t +
           "##\tAxis\t1\tPasteurisation(PU)\tclGreen\tFalse\\##\tSeries\t1\tPasteur(PU)\tclGreen\t1\tPasteur(PU)\t" +
           pu + "\\";
  return t + "##\tAxis\t1\t%Pc(%Pu)\tclBlue\t%Pi\\##\tSeries\t1\t%Ps(%Pu)\tclBlue\t1\t%Ps(%Pu)\t%Pd\\" +
         "##\tAxis\t2\tPasteurisation(PU)\tclGreen\tFalse\\##\tSeries\t2\tPasteur(PU)\tclGreen\t2\tPasteur(PU)\t" + pu +
         "\\##\tAxis\t3\tCo2(g/l)\tclFuchsia\tFalse\\##\tSeries\t3\tCo2(g/l)\tclFuchsia\t3\tCo2(g/l)\t" + co2 + "\\";
}

// The channel data sets of the model, staged beside their final names.
struct ChannelData {
  std::array<std::unique_ptr<TData>, 10> sets;
  // Each set's rows go to its staged file as they come (declared after the sets: a stream
  // ends before its set).
  std::array<std::unique_ptr<DataSetStream>, 10> streams;
  DataSetRows rows;

  // `rowsHint` sizes the columns once, up to a block, so that they need not move while the
  // pass fills them.
  void Create(const ConversionJob& job, DataEnvironment& env, OutputFileSet& files, int rowsHint) {
    const ConversionRecorder& rec = job.recorder;
    RecorderForData r;
    r.model = rec.typeNr;
    r.subTypeActive = rec.subTypeActive;
    r.tempOnly = rec.subTypeActive;
    r.tempOnlySection = std::string(gTypeDataText[static_cast<size_t>(rec.typeNr)]);
    r.sequence = rec.sequenceNr;
    r.isPuType = job.IsPuVariant();
    r.serial = rec.serialNumber;
    r.satTagRunMode = rec.satTagRunMode;
    const UnitSettings units = HeaderUnits(job.settings, job.gUnitsLC, job.gUnitsPR);
    rows = DataSetRows{};
    const std::string separator(1, job.choices.fieldSepChoice == 1 ? ' ' : '\t');
    // The temperature-only section describes temperature columns; the pressure-only variant's
    // pressures go to its text files, which a temperature data set must not replace.
    const bool pressureOnly = gHasSubType[static_cast<size_t>(rec.typeNr)] && rec.subTypeActive && rec.sensorMode == 2;
    for (size_t i = 0; i < kConvFileKinds.size(); ++i) {
      streams[i].reset();
      sets[i].reset();
      const std::string_view ext = kConvFileKinds[i];
      if (pressureOnly && (ext == "DAT" || ext == "DAB")) continue;
      const std::vector<std::string> keys = gRecorderFilesSetup().ReadSection(RecorderFilesSection(r, ext, env));
      if (std::find(keys.begin(), keys.end(), ext) == keys.end()) continue;
      auto data = std::make_unique<TData>(env);
      if (job.IsPuVariant() && ext == "DAT") {
        const bool subTypeActive = gHasSubType[static_cast<size_t>(rec.typeNr)] && rec.subTypeActive;
        const MemIniText setup("[" + RecorderFilesSection(r, ext, env) + "]\nDAT=" + PuDatTemplate(job, subTypeActive) +
                               "\n");
        SetupRecorderData(*data, r, ext, files.FinalPath(".DAT").string(), units, {}, setup);
      } else {
        SetupRecorderData(*data, r, ext, files.FinalPath("." + std::string(ext)).string(), units);
      }
      if (data->SeriesCount() == 0) continue;
      data->SetFilePath(files.Stage("." + std::string(ext)).string());
      // The USB line's sets go to their files whenever they hold the row limit.
      const bool limited = DataEnvironment::IsRowLimitedModel(rec.typeNr) && env.dataRowLimit > 0;
      const int block = limited ? static_cast<int>(env.dataRowLimit) : job.dataSetBlockRows;
      data->ReserveRows(limited ? block : std::min(rowsHint, block));
      streams[i] = std::make_unique<DataSetStream>(*data, separator, block);
      streams[i]->ExpectRows(rowsHint);
      rows.Set(static_cast<ConvFileKind>(i), streams[i].get());
      sets[i] = std::move(data);
    }
  }

  // A reader of the heart-rate data and bin files needs the burst's length in time and its
  // frequency; a frequency of 0 is taken as 1 Hz, as the .HAT header takes it.
  void SetBurstSampling(int hrSetting) {
    HeaderInputs in;
    in.hrSetting = HeartHeaderFrequency(hrSetting);
    const int ms = static_cast<int>(header_lines::MsInterval(in));
    for (size_t i : {size_t{2}, size_t{3}})  // DAT, DAB
      if (sets[i]) {
        sets[i]->SetMsInterval(ms);
        sets[i]->SetFrequencyHz(in.hrSetting);
      }
  }

  // The rows are in their files already but for the last blocks; each file gets its head.
  // The files are finished side by side (each copies its rows behind its head); the first
  // error in file-kind order is the one passed on, once all have ended.
  void Write() {
    for (auto& stream : streams)
      if (stream) stream->EndRows();
    std::vector<std::future<void>> finishing;
    for (auto& stream : streams)
      if (stream) finishing.push_back(std::async(std::launch::async, [s = stream.get()] { s->Finish(); }));
    for (auto& done : finishing) done.wait();
    for (auto& done : finishing) done.get();
  }
};

// About one row per raw line (a line holds at least a value and its line end), at most 16 Mi
// rows: reserved room that stays untouched costs no memory.
int RowsHint(const ConversionJob& job, OutputFileSet& files) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(
      job.testFile.empty() ? files.FinalPath(".DAD") : std::filesystem::path(job.testFile), ec);
  if (ec) return 0;
  return static_cast<int>(std::min<uintmax_t>(size / 4, 1u << 24));
}

std::string NoValidRecordText(const RawReadReport& report) {
  if (report.corruptValues == 0 && report.nonByteValues > 0)
    return "The raw data file holds no valid measurement: " + std::to_string(report.nonByteValues) +
           " value(s) are above 255, the first in line " + std::to_string(report.firstNonByteLine) +
           ". No data file was written.";
  if (report.corruptValues == 0)
    return "The raw data file holds no whole measurement: it ends inside the first one. No data file was written.";
  return "The raw data file holds no valid measurement: " + std::to_string(report.corruptValues) +
         " value(s) are not numbers, the first in line " + std::to_string(report.firstCorruptLine) +
         ". No data file was written.";
}

}  // namespace

bool IsSingleIntervalSequence(const IntervalTable& t) {
  if (t.gIntervalSeconds[0] != 1) return false;
  for (uint8_t slot : t.gIntervalSequence)
    if (slot > 1) return false;
  return true;
}

ConversionResult ConvertDad(const ConversionJob& job) {
  if (HasOwnGpsConverter(job.recorder.typeNr, job.recorder.recVersion)) return ConvertGpsDad(job);
  ConversionResult result;
  DataEnvironment& env = job.dataEnvironment ? *job.dataEnvironment : gDataEnvironment();
  // The recorder converted is the current one for its data sets.
  env.currentModel = job.recorder.typeNr;
  env.currentSequence = job.recorder.sequenceNr;
  env.currentSerial = job.recorder.serialNumber;
  env.dataRowLimit = job.dataRowLimit;
  env.dataRowLimitReached = false;
  env.dataAppendMode = false;
  env.dataNullFlag = false;

  OutputFileSet files(job.path, DebugListObserver(job.recorder.recorderName));
  ChannelData data;
  DiveShiftList diveShift;
  try {
    const auto runPass = [&](bool firstPass) {
      data.Create(job, env, files, RowsHint(job, files));
      const TData* dat = data.sets[2].get();
      ConversionPass pass(job, result, files, data.rows, dat != nullptr, dat ? dat->SeriesCount() : 0, diveShift,
                          firstPass);
      result.ok = pass.Run();
      ++result.passes;
    };
    runPass(true);
    if (result.rawRead.NoValidRecord()) throw OutputFailure{"Conversion Error", NoValidRecordText(result.rawRead)};
    if (!IsUsbLineModel(job.recorder.typeNr) && job.settings.gEnabledTSD && result.ok &&
        IsSingleIntervalSequence(job.intervals)) {
      files.DiscardAll();  // the second pass writes every output again
      runPass(false);
    }
    if (job.progress) job.progress->Update(result.gMeasNr);
    if (TData* dat = data.sets[2].get(); dat && job.IsPuVariant()) {
      dat->AddMeta_PuSettings(job.gPuTempRefText, result.gPuTotalText, result.gPuTimeText, result.gMaxCo2Text);
      dat->PuSettings(job.gPuTempRefText, result.gPuTotalText, result.gPuTimeText, result.gMaxCo2Text);
    }
    if (IsHeartRateModel(job.recorder.typeNr)) data.SetBurstSampling(job.gHrSetting);
    data.Write();
    files.Commit();
    if (result.ok && job.copyDatToGroups)
      job.copyDatToGroups(job.recorder.sequenceNr, job.recorder.serialNumber, job.recorder.typeNr,
                          files.FinalPath(".DAT").string());
  } catch (const OutputFailure& failure) {
    result.ok = false;
    result.failureCaption = failure.caption;
    result.failureText = failure.text;
    ShowMessageBox(failure.caption, failure.text, MB_ICONERROR | MB_SETFOREGROUND);
  }
  // Any other error leaves through here; the staged outputs are discarded with the file set.
  return result;
}

TConvertThread::TConvertThread(ConversionJob job, std::function<void()> onFinished)
    : job_(std::move(job)), onFinished_(std::move(onFinished)), thread_([this] { Execute(); }) {}

TConvertThread::~TConvertThread() { Wait(); }

void TConvertThread::Wait() {
  if (thread_.joinable()) thread_.join();
}

void TConvertThread::Execute() {
  try {
    result_ = ConvertDad(job_);
  } catch (const std::exception& e) {
    // The window has no other way to close: report the failure and finish.
    result_.ok = false;
    result_.failureCaption = "Conversion Error";
    result_.failureText = e.what();
    ShowMessageBox(result_.failureCaption, result_.failureText, MB_ICONERROR | MB_SETFOREGROUND);
  }
  FConvertFinished = true;
  if (onFinished_) onFinished_();
}

}  // namespace velmora
