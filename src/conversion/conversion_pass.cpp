#include "conversion/conversion_pass.h"

#include <algorithm>
#include <optional>

#include "core/conversion_model_rows.h"

#include "core/recorder_families.h"

#include "conversion/conversion_kind.h"
#include "conversion/image_settings.h"
#include "core/extended_float.h"
#include "core/model_set.h"
#include "core/date_time_text.h"
#include "data/data_set.h"
#include "core/model_table.h"
#include "core/per_model_tables.h"
#include "platform/processors.h"
#include "conversion/formula_lane.h"
#include "platform/text_codec.h"

namespace velmora {

namespace {

// The freeze variant keeps a quadratic pre-correction of its temperature count in the pressure
// set, three constants from register 150 of the image (element 0 of `image` is register 1).
void ReadFreezeConstants(std::span<const uint8_t> image, THC& set) {
  constexpr std::size_t kFirst = 150 - 1, kSize = 10;
  for (std::size_t i = 0; i < 3; ++i) {
    const std::size_t at = kFirst + kSize * i;
    if (at + kSize > image.size()) return;
    set[i] = DecodeExtended(image.subspan(at).first<kSize>());
  }
}

}  // namespace
namespace {

std::string Extension(const std::string& path) {
  const size_t dot = path.find_last_of('.');
  const size_t slash = path.find_last_of('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return path.substr(dot);
}

}  // namespace

ConversionPass::ConversionPass(const ConversionJob& job, ConversionResult& result, OutputFileSet& files,
                               DataSetRows& rows, bool hasDat, int datSeries, DiveShiftList& diveShift, bool firstPass)
    : job_(job),
      result_(result),
      files_(files),
      rows_(rows),
      hasDat_(hasDat),
      datSeries_(datSeries),
      diveShift_(diveShift),
      firstPass_(firstPass),
      oor_(result.oor) {}

bool ConversionPass::Run() {
  SetUp();
  Loop();
  result_.rawRead = reader_->report;
  EndOfPass();
  return true;
}

void ConversionPass::SetUp() {
  const ConversionRecorder& rec = job_.recorder;
  const int type = rec.typeNr;
  const bool subTypeActive = gHasSubType[static_cast<size_t>(type)] && rec.subTypeActive;

  // Fresh counters for every pass: the report reads this pass's results only.
  // Every column starts afresh, whatever the previous pass counted.
  result_.statistics.gConvSeriesCount = TChannelStatistics::kColumns;
  result_.statistics.ResetChannelStatistics();
  for (TOOR* o : {&oor_.OOR_Temp, &oor_.OOR_Press, &oor_.OOR_Cond, &oor_.OOR_Light, &oor_.OOR_Angle[0],
                  &oor_.OOR_Angle[1], &oor_.OOR_Angle[2]}) {
    o->DV.Sum = o->DV.CorrSum = 0;
    o->UV.Sum = o->UV.CorrSum = 0;
  }
  result_.gOorCountDV = result_.gOorCountUV = 0;

  ctx_.recorder.TypeNr = type;
  ctx_.recorder.RecVersion = rec.recVersion;
  ctx_.recorder.SerialNumber = rec.serialNumber;
  ctx_.recorder.SubTypeActive = subTypeActive;
  ctx_.recorder.HasPressureChannel = gPressureTypes[static_cast<size_t>(type)];
  ctx_.recorder.TypeCalLevel = gTypeCalLevel[static_cast<size_t>(type)];
  ctx_.recorder.PasteurisationEdition = job_.applicationType == 2;
  ctx_.recorder.ProductionMode = rec.productionMode;
  ctx_.settings = job_.settings;
  ctx_.oor = job_.oor;
  if (!job_.isReconvert) ctx_.oor.gOorLimitSet = UploadLimitSet(job_);
  result_.gOorLimitSet = ctx_.oor.gOorLimitSet;
  // A 16-bit count spans the whole word: its full scale is not the 12-bit one, which would
  // flag (and under a correction mode replace) nearly every measurement.
  // The USB line and the satellite tag store every count in 16 bits.
  const bool wordCounts = HasWordRecords(type) || IsUsbLineModel(type) || IsSatelliteTagModel(type);
  if (wordCounts || (HasWideTemperatureFirmware(type) && rec.type0Fw22) || rec.type3Fw30Mode1)
    ctx_.oor.gOorDvTemp[4] = 0xFFFF;
  if (wordCounts) ctx_.oor.gOorDvPress[4] = 0xFFFF;
  if (IsUsbLineModel(type)) ctx_.oor.gOorDvTi[4] = ctx_.oor.gOorDvCond[4] = 0xFFFF;

  // Calibration constants; a faulty set is told (by the check itself, once) and the pass goes on
  // with it.
  const TRec& row = gTypeTable[static_cast<size_t>(type)];
  CheckModel model =
      CheckModelFor(type, rec.recVersion, rec.serialNumber, subTypeActive, rec.sensorMode, rec.oldFwType5);
  CalibrationSource source{rec.mid, rec.rid, rec.rbd, job_.calibrationImageSelector};
  ctx_.cal.gRidImage = rec.rid;
  ctx_.cal.gRbdImage = rec.rbd;
  ctx_.cal.gUseRbd = job_.gUseRbd;
  if (IsTiCompensated(type, rec.recVersion))
    (void)CheckConstantsTiCorrected(ctx_.cal, model, source.Selected(), source.Name());
  else if (IsLoadModel(type))
    (void)CheckConstantsLoadCell(ctx_.cal, model, source.Selected(), source.Name());
  else if (IsSatelliteTagModel(type)) {
    // The tag's decoder loads its own constant sets.
  } else
    (void)CheckConstantsGeneral(ctx_.cal, model, source, CountRangesOf(source.Selected(), type));
  ctx_.cal.gCalMinVersion = rec.sensorLevel;
  // A magnetometer's compensation without usable constants would convert every heading wrong.
  if (LoadsMagnetometerCompensation(type, job_.compass.gMagneticNewLayout) &&
      !LoadCalibrationConstants(ctx_.cal, model, source).ok)
    throw OutputFailure{"Conversion Error", "The calibration constants in the sequence file\rare erronous."};
  ctx_.recorder.IsTarvikZellFreeze = HasWideTemperatureFirmware(type) && rec.tarvikZellFreeze;
  if (ctx_.recorder.IsTarvikZellFreeze) ReadFreezeConstants(source.Selected(), ctx_.cal.gCalPres);
  (void)row;
  LoadCalibrationRanges();
  result_.appliedOor = ctx_.oor;

  // Files and headers.
  std::string input = job_.path;
  std::string extText = "DAD";
  if (!job_.testFile.empty()) {
    input = job_.testFile;
    extText = Extension(input);
  } else {
    input = files_.FinalPath(".DAD").string();
  }
  CheckConversionInput(input, extText);
  // The slots' primary/secondary settings come from the image of the sequence: the measurement
  // image on a reconversion, the recorder's register image after a retrieval.
  intervals_ = job_.intervals;
  if (rec.supportsPrimarySecondary && (!job_.isReconvert || job_.gConvNewData))
    intervals_.gIntervalSlots = SlotRecordsFromImage(job_.isReconvert ? rec.mid : rec.rid, *job_.session);
  // The lines are read and split ahead of the record loop, on a thread of their own.
  source_ = std::make_unique<RawLineSource>(std::filesystem::path(input), RawLineSource::ReadAhead{});
  reader_ = std::make_unique<TDadReader>(*source_);
  reader_->gConvOption = job_.gConvOption;
  reader_->SetBlockMarkers(rec.type3Fw30Mode1, rec.recVersion);

  const bool usb = IsUsbLineModel(type);
  if (!usb) {
    dabText_ = &files_.Create(".DAB");
    datText_ = &files_.Create(".DAT");
  }
  OutputText& dac = files_.Create(".DAC");
  oorText_ = &files_.Create(".OOR");

  HeaderInputs h;
  h.typeNr = type;
  h.subTypeActive = subTypeActive;
  h.sensorMode = rec.sensorMode;
  h.recVersion = rec.recVersion;
  h.recorderText = rec.sequenceNrText + rec.recorderName;
  const TDateTime now = job_.now ? job_.now() : LocalNow();
  h.dateTimeText = FormatDateTime("ddddd tt", now, job_.systemFormat);
  h.choices = job_.choices;
  h.settings = &ctx_.settings;
  h.hrSetting = job_.gHrSetting;
  h.compassDefinition = static_cast<uint8_t>(job_.gUnitsPR.FType);
  h.angleDecimals = static_cast<uint8_t>(job_.gUnitsPR.FDecimals);
  h.corrections = job_.headerCorrections;
  h.corrections.timeLinearOn = job_.clock.gTimeLinearOn;
  header_ = h;
  if (IsHeartRateModel(type)) SetUpHeartFiles(h, dac);
  if (!usb) {
    DatHeaderFlags flags{job_.isReconvert, job_.offsetAdjustTemp, job_.offsetAdjustPress, job_.offsetAdjustCond,
                         hasDat_ ? datSeries_ : -1};
    const std::string datHeader =
        job_.IsPuVariant() ? PuDatHeader(h, flags, job_.gUnitsPu, result_.titles) : DatHeader(h, flags, result_.titles);
    datText_->Write(platform::Utf8ToCp1252(datHeader));
    dabText_->Write(platform::Utf8ToCp1252(DabHeader(h)));
  }
  oorLog_ = std::make_unique<OorLog>(oorBuffer_, ctx_.oor, ctx_.settings, job_.choices.decimalPoint);
  oorLog_->WriteOorHeader(files_.FinalPath(".OOR").string(), now, job_.systemFormat);
  if (IsTiCompensated(type, rec.recVersion)) {
    btdText_ = &files_.Create(".BTD");
    btdText_->Write(platform::Utf8ToCp1252(BinFileHeader(h, false)));
  }
  if (IsConductivityModel(type)) {
    bcdText_ = &files_.Create(".BCD");
    bcdText_->Write(platform::Utf8ToCp1252(BinFileHeader(h, true)));
  }

  DacModel dm{type,           rec.recVersion, rec.type0Fw22,  rec.type3Fw14,  rec.type3Fw30Mode1,
              rec.type13Fw11, rec.oldFwType1, rec.oldFwType5, rec.oldFwType16};
  dac_ = std::make_unique<DacWriter>(dac, *reader_, dm);
  dac_->Start();
  blockEnd_ = DacBlockEndFor(dm);

  // Per-pass working state.
  oor_.OOR_Temp.DV.L = 1000;
  oor_.OOR_Temp.UV.L = 15.0L;
  oor_.OOR_Press.DV.L = 1000;
  oor_.OOR_Press.UV.L = 10.0L;
  clock_ = std::make_unique<TMeasurementClock>(job_.clock, intervals_);
  ctx_.measDuration1Seconds = 0;
  clock_->PublishConvertedSeconds(&ctx_.measDuration1Seconds);
  // The raw counts are kept for a second pass only when the temperature shift may run one.
  DiveShiftList* diveShift = job_.settings.gEnabledTSD ? &diveShift_ : nullptr;
  TemperatureSteps::Options options{
      firstPass_, diveShift, job_.isReconvert, job_.offsetAdjustTemp, job_.offsetAdjustPress, job_.linearCorrectionT};
  steps_ = std::make_unique<TemperatureSteps>(ctx_, oor_, options);
  formats_.emplace(ValueFormats{ctx_.settings, job_.choices.decimalPoint});
  fieldSep_ = job_.choices.fieldSepChoice == 1 ? ' ' : '\t';
  pu_ = PasteurisationState{};
  pu_.applies = job_.IsPuVariant();
  pu_.subTypeActive = subTypeActive;
  pu_.gPuLimit = job_.gPuLimit;
  pu_.decimalsPu = job_.gUnitsPu.FDecimalsPu;
  pu_.decimalsCo2 = job_.gUnitsPu.FDecimalsCo2;
  pu_.monthFirst = job_.choices.dateFormat == 1;
  pu_.decimalPoint = job_.choices.decimalPoint;
  pu_.fieldSeparator = fieldSep_;
  const uint8_t kind = DeriveConversionKind({type, subTypeActive, rec.recVersion, rec.sensorMode, rec.type0Fw22});
  SetUpDecoder(kind, row.Name);
}

// The decoder of the pass's kind; the table refuses a kind this build has no decoder for.
void ConversionPass::SetUpDecoder(uint8_t kind, std::string_view modelName) {
  decoder_ = DecoderFor(kind, modelName);
  io_ = std::make_unique<PassIo>(PassIo{.job = job_,
                                        .result = result_,
                                        .ctx = ctx_,
                                        .oor = oor_,
                                        .intervals = intervals_,
                                        .clock = *clock_,
                                        .reader = *reader_,
                                        .dac = *dac_,
                                        .steps = *steps_,
                                        .counts = counts_,
                                        .primSec = primSec_,
                                        .gMeasNr = gMeasNr,
                                        .rows = rows_,
                                        .oorLog = *oorLog_,
                                        .formats = *formats_,
                                        .pu = pu_,
                                        .datText = datText_,
                                        .dabText = dabText_,
                                        .btdText = btdText_,
                                        .btdBuffer = btdBuffer_,
                                        .bcdText = bcdText_,
                                        .oorText = oorText_,
                                        .fieldSep = fieldSep_,
                                        .files = &files_,
                                        .header = &header_,
                                        .heart = heart_.get(),
                                        .blockEnd = blockEnd_});
  decoder_->SetUp(*io_);
}

bool ConversionPass::ReadRecord() {
  const ConversionRecorder& rec = job_.recorder;
  const int type = rec.typeNr;
  if (rec.type3Fw30Mode1) return reader_->ReadRecord2(false);
  if (IsBirdModel(type)) return gMeasNr > 0 ? reader_->ReadRecord5(false) : reader_->ReadRecord3(false);
  if (RecordsTdEquivalent(type, rec.type0Fw22, ctx_.recorder.SubTypeActive, rec.sensorMode))
    return reader_->ReadRecord2(false);
  if (HasWordRecords(type)) return ReadWordRecord();
  if (ReadsOwnRecords(type, rec.recVersion)) return true;
  // An angle-only measurement of a tilt recorder has no temperature-and-pressure record: its
  // decoder reads the angle records.
  if (IsQbxTiltModel(type) && primSec_.secondChannelOnly) return true;
  return reader_->ReadRecord3(false);
}

// The reader refuses a record of words that holds a value that is no number. Read whole, it is
// converted with the substitute like the records of every other model (the out-of-range tests
// flag it) and keeps its place in time; only the end of the raw data ends the loop.
bool ConversionPass::ReadWordRecord() {
  const int64_t truncated = reader_->report.truncatedRecords;
  if (reader_->ReadRecord4()) return true;
  return reader_->gRecordCorrupt && reader_->report.truncatedRecords == truncated;
}

// The data files are written while the pass runs, behind room for their heads; the room fits
// the head when the row count the head will give has the digits expected. The rows so far
// over the part of the raw data read foretell it closely, so the rows need not be copied
// behind a head of another length at the end.
void ConversionPass::ExpectRows() {
  const uint64_t total = source_->TotalBytes();
  if (total > 0) rows_.ExpectRowsAtShare(static_cast<double>(source_->BytesTaken()) / static_cast<double>(total));
}

// A decoder that stores only through the pass's rows and statistics gets a storing stage: the
// data sets and statistics take its rows on a thread of their own while it decodes the next
// records. The stage has stored everything before the pass ends, error or not, so that the
// error passed on is the first one in record order.
void ConversionPass::Loop() {
  if (!decoder_->StoresThroughStage()) return RecordLoop();
  // The formulas may go to a thread of their own too, in front of the storing one, when the
  // records are all of one kind. Below four processors the threads would only take turns, and
  // handing the blocks on costs more than it gains.
  const unsigned processors = job_.processors > 0 ? job_.processors : platform::UsableProcessors();
  MeasurementFinisher* finisher = processors < 4 || SelectsPrimarySecondary()
                                      ? nullptr
                                      : decoder_->FinishesOnStage(*io_, !SkipsTemperature());
  // A second lane of formulas where no formula state carries from one measurement to the
  // next, given processors for it besides the decoding, storing and echo threads.
  std::vector<std::unique_ptr<FormulaLane>> lanes;
  if (finisher != nullptr) {
    lanes.push_back(std::make_unique<FormulaLane>(*io_));
    if (processors >= 6 && FormulasStandAlone()) lanes.push_back(std::make_unique<FormulaLane>(*io_, *lanes[0]));
  }
  std::vector<FormulaLane*> laneThreads;
  for (const auto& lane : lanes) laneThreads.push_back(lane.get());
  StoringStage storing(rows_, result_.statistics);
  std::optional<StoringStage> formulas;
  if (finisher != nullptr) formulas.emplace(storing, laneThreads);
  StoringStage& stage = formulas ? *formulas : storing;
  storing.FinishMeasurementsWith(finisher);
  stage.FinishMeasurementsWith(finisher);
  // The drift corrections then take the clock's seconds with each measurement, and the clock
  // makes no texts: the formula thread makes those of the lines it logs.
  if (finisher != nullptr) {
    clock_->PublishConvertedSeconds(nullptr);
    clock_->MakeTexts(false);
  }
  // And the raw echo is laid out on a thread of its own.
  const bool echoOnThread = finisher != nullptr && !IsBlockRecorder() && !decoder_->WritesOwnEcho();
  if (echoOnThread) dac_->LayOutOnThread();
  struct Attached {
    DataSetRows& rows;
    PassIo& io;
    Attached(DataSetRows& r, PassIo& i, StoringStage& s) : rows(r), io(i) {
      rows.StoreThrough(&s);
      io.storing = &s;
    }
    ~Attached() {
      rows.StoreThrough(nullptr);
      io.storing = nullptr;
    }
  };
  {
    const Attached attached(rows_, *io_, stage);
    try {
      RecordLoop();
    } catch (...) {
      stage.Finish();  // a storing error of an earlier record goes first
      throw;
    }
  }
  stage.Finish();
  if (finisher != nullptr) finisher->Flush();
  for (size_t i = 1; i < lanes.size(); ++i) lanes[i]->AddCountsTo(*lanes[0], stage.LatestLane() == i);
  dac_->FinishLayout();
  clock_->PublishConvertedSeconds(&ctx_.measDuration1Seconds);
  clock_->MakeTexts(true);
  ctx_.measDuration1Seconds = clock_->gMeasDuration1.seconds;
}

bool ConversionPass::SkipsTemperature() const {
  const ConversionRecorder& rec = job_.recorder;
  return SkipsTemperatureStep(rec.typeNr, rec.recVersion) || (ctx_.recorder.SubTypeActive && rec.sensorMode == 2);
}

// Whether each measurement's formulas stand alone: no out-of-range replacement by the last
// good value, no dive shift and no frozen temperature reference, so that blocks of
// measurements may be worked out side by side and their counters added.
bool ConversionPass::FormulasStandAlone() const {
  const OorSettings& oor = ctx_.oor;
  return oor.gOorDvMode != kOorLastGood && oor.gOorUvMode != kOorLastGood && !ctx_.settings.gEnabledTSD &&
         !ctx_.settings.gUseFreeze;
}

bool ConversionPass::SelectsPrimarySecondary() const {
  if (!job_.recorder.supportsPrimarySecondary) return false;
  return std::any_of(intervals_.gIntervalSlots.begin(), intervals_.gIntervalSlots.end(),
                     [](const TIntervalSlotSettings& slot) { return PrimSecFromSlot(slot).On; });
}

void ConversionPass::RecordLoop() {
  const ConversionRecorder& rec = job_.recorder;
  const int type = rec.typeNr;
  AssemblyModel am;
  am.typeNr = type;
  am.recVersion = rec.recVersion;
  am.type3Fw30Mode1 = rec.type3Fw30Mode1;
  am.type0Fw22 = rec.type0Fw22;
  am.type5Fw20 = rec.type5Fw20;
  am.hasSubType = gHasSubType[static_cast<size_t>(type)];
  am.subTypeActive = ctx_.recorder.SubTypeActive;
  am.sensorMode = rec.sensorMode;
  am.hasPressureChannel = ctx_.recorder.HasPressureChannel;
  const bool noTemperature = SkipsTemperature();
  // The packing of a record's counts hangs on the model and the record's three channel flags:
  // chosen once for each setting of the flags rather than every record.
  std::array<RawCountAssembly, 8> assemblies{};
  for (size_t flags = 0; flags < assemblies.size(); ++flags) {
    AssemblyModel m = am;
    m.basicFirstChannelOnly = (flags & 1) != 0;
    m.basicSecondChannelOnly = (flags & 2) != 0;
    m.tiltCompassSecondChannelOnly = (flags & 4) != 0;
    assemblies[flags] = RawCountAssemblyFor(m, 0);
  }
  const bool blocks = IsBlockRecorder();
  subStep_ = 8;
  present_ = {};
  present_[8] = true;
  while (!stop_ && !source_->AtEnd()) {
    reader_->BeginRecord();
    if (rec.supportsPrimarySecondary && gMeasNr > 0 && !decoder_->SelectsPrimarySecondary()) {
      const TIntervalSlotSettings& slot =
          intervals_.gIntervalSlots[static_cast<size_t>(std::clamp(clock_->gCurrentSlot, 1, 7) - 1)];
      SelectPrimarySecondaryBasic(PrimSecFromSlot(slot), clock_->gPrimSecCounter, primSec_);
    }
    // The tilt recorders' flags leave out the angle records or the temperature-and-pressure
    // record, not one half of it.
    const bool tilt = IsQbxTiltModel(type);
    am.basicFirstChannelOnly = !tilt && primSec_.firstChannelOnly;
    am.basicSecondChannelOnly = !tilt && primSec_.secondChannelOnly;
    am.tiltCompassSecondChannelOnly = tilt && primSec_.secondChannelOnly;
    if (blocks) {
      if (reader_->gRecordBytes > 0 && subStep_ == 0) {
        ReadBlockHeader();
        if (stop_) break;
        dac_->FinishBlock(blockEnd_);
      }
      if (!present_[static_cast<size_t>(subStep_)]) {
        // An absent sub-step: the clock moves on without a row. Every block recorder moves to
        // its next sub-step here, else the loop would stay on this one for ever.
        result_.gMeasReadCount = gMeasNr;
        clock_->NextMeasurement(gMeasNr, false, false);
        AdvanceSubStep();
        dac_->FinishBlock(blockEnd_);
        EndOfIteration();
        continue;
      }
    }
    if (!ReadRecord()) break;
    const size_t flags = (am.basicFirstChannelOnly ? 1u : 0u) | (am.basicSecondChannelOnly ? 2u : 0u) |
                         (am.tiltCompassSecondChannelOnly ? 4u : 0u);
    assemblies[flags](am, reader_->gRecordWords, 0, counts_);
    if (!noTemperature && decoder_->PassConvertsTemperature() && !primSec_.secondChannelOnly) {
      steps_->t1.raw = counts_.TempCount;
      steps_->ConvertTemperature1(gMeasNr);
    }
    decoder_->Decode(*io_);
    if ((++reader_->report.records & 4095) == 0) ExpectRows();
    if (!reader_->gRecordCorrupt) ++reader_->report.validRecords;
    if (!decoder_->WritesOwnEcho()) dac_->WriteRawEcho(gMeasNr);
    if (reader_->report.Stopped()) stop_ = true;
    // Every record of a logic recorder takes a sub-step (the CTD's second and third records one).
    if (IsLogicModel(type)) AdvanceSubStep();
    dac_->FinishBlock(blockEnd_);
    EndOfIteration();
  }
}

void ConversionPass::EndOfIteration() {
  if (!oorBuffer_.empty()) {
    oorText_->Write(platform::Utf8ToCp1252(oorBuffer_));
    oorBuffer_.clear();
  }
  if (job_.isReconvert && !job_.range.gReconAllMeas && gMeasNr >= job_.range.gConvertToNr) stop_ = true;
  if (job_.progress && (gMeasNr == 100 || (gMeasNr >= 1000 && gMeasNr % 1000 == 0))) job_.progress->Update(gMeasNr);
}

bool ConversionPass::IsBlockRecorder() const {
  const int type = job_.recorder.typeNr;
  return IsLogicModel(type);
}

void ConversionPass::ReadBlockHeader() {
  uint16_t value = 0;
  if (!reader_->ReadDadWord(value)) {
    stop_ = true;
    return;
  }
  ++reader_->gRecordBytes;
  dac_->WriteBlockHeader(value, gMeasNr);
  present_ = {};
  for (int bit = 0; bit < 8; ++bit)
    if (value & (1 << bit)) present_[static_cast<size_t>(bit + 1)] = true;
  subStep_ = 1;
}

// The identity reply's extra pressure closes the data as one more measurement.
void ConversionPass::ClosingPressureRow() {
  const uint16_t raw = job_.recorder.extraPressRaw;
  io_->Next(true);
  const long double ref = GetTemperatureReference(ctx_, steps_->t1.sample.Reference, gMeasNr, ctx_.settings.gUseFreeze);
  const TTemperatureCorrectPressure p =
      TemperatureCorrectPressure(ctx_, raw, ctx_.cal.gPressCalTemp, ref, false, ctx_.cal.gCalTempRef, ctx_.cal.gCalPres,
                                 job_.isReconvert, job_.offsetAdjustPress, oor_.OOR_Press);
  const TDateTime when = clock_->gMeasDateTime;
  if (rows_.Has(ConvFileKind::DAB)) {
    const double v[] = {kNullValue, static_cast<double>(raw)};
    rows_.Add(ConvFileKind::DAB, gMeasNr, v, when);
  } else {
    io_->DabLine({std::string_view("____"), std::to_string(raw)});
  }
  if (rows_.Has(ConvFileKind::DAT)) {
    const double v[] = {kNullValue, static_cast<double>(p.PressureUnit)};
    rows_.Add(ConvFileKind::DAT, gMeasNr, v, when);
  } else {
    io_->DatLine({std::string_view("____"), formats_->FormatPressure(p.PressureUnit)});
  }
  const double bpd[] = {static_cast<double>(p.Ptc), static_cast<double>(p.PCorDiff)};
  rows_.Add(ConvFileKind::BPD, gMeasNr, bpd, when);
  // A pressure belongs to the pressure column's statistics, not to the temperature's.
  result_.statistics.AddChannelStatistic(2, raw, p.PR);
  result_.gMeasConvertedCount = clock_->gCountedMeas;
  result_.gMeasReadCount = gMeasNr;
}

void ConversionPass::EndOfPass() {
  const ConversionRecorder& rec = job_.recorder;
  const OorSummaryChannels summaries = decoder_->EndOfPass(*io_);
  const bool closing = job_.range.gReconAllMeas || gMeasNr < job_.range.gConvertToNr;
  if (closing && rec.extraTempValid) {
    io_->Next(true);
    long double v = CalibrationPolynomial(ctx_.cal.gCalTemp, 5, rec.extraTempRaw);
    if (job_.offsetAdjustTemp) v -= ctx_.settings.gOffsetT.FValue;
    if (ctx_.settings.gUnitsT.FType == eFahrenheit) v = CelsiusToFahrenheit(v);
    const TDateTime when = clock_->gMeasDateTime;
    if (rows_.Has(ConvFileKind::DAB)) {
      const double raw[] = {static_cast<double>(rec.extraTempRaw)};
      rows_.Add(ConvFileKind::DAB, gMeasNr, raw, when);
    } else {
      io_->DabLine({std::to_string(rec.extraTempRaw)});
    }
    if (rows_.Has(ConvFileKind::DAT)) {
      const double value[] = {static_cast<double>(v)};
      rows_.Add(ConvFileKind::DAT, gMeasNr, value, when);
    } else {
      io_->DatLine({formats_->FormatTemperature(v)});
    }
    result_.statistics.AddChannelStatistic(1, rec.extraTempRaw, v);
    result_.gMeasConvertedCount = clock_->gCountedMeas;
    result_.gMeasReadCount = gMeasNr;
  }
  if (closing && rec.extraPressValid && job_.applicationType == 1 && HasClosingPressureRow(rec.typeNr) &&
      !ctx_.recorder.SubTypeActive)
    ClosingPressureRow();
  if (closing) decoder_->ClosingRows(*io_);

  if (pu_.applies) {
    result_.gPuTotalText = pu_.gPuTotalText;
    result_.gPuTimeText = FixedText(5, 1, job_.choices.decimalPoint, pu_.secondsAbove / 60.0L);
    result_.gMaxCo2Text = pu_.gMaxCo2Text;
  }
  result_.gLastMeasTime = clock_->gMeasDateTime;
  clock_->NextMeasurementTime(gMeasNr + 1);
  result_.gNextMeasTime = clock_->gMeasDateTime;

  // Out-of-range summary.
  std::vector<OorSummaryBlock> blocks;
  if (summaries.temperature) blocks.push_back({"Temperature OORS", &oor_.OOR_Temp, true});
  if (ctx_.recorder.HasPressureChannel && summaries.pressure)
    blocks.push_back({"Pressure OORS", &oor_.OOR_Press, true});
  if (summaries.conductivity) blocks.push_back({"Conductivity OORS", &oor_.OOR_Cond, true});
  if (IsTwoAxisModel(rec.typeNr)) {
    blocks.push_back({"X-angle OORS", &oor_.OOR_Angle[0], rec.typeNr != 10});
    blocks.push_back({"Y-angle OORS", &oor_.OOR_Angle[1], rec.typeNr != 10});
  }
  oorLog_->WriteOorSummary(blocks);
  oorText_->Write(platform::Utf8ToCp1252(oorBuffer_));
  oorBuffer_.clear();
  files_.CloseAll();

  result_.gOorCountDV = oor_.OOR_Temp.DV.Sum + oor_.OOR_Press.DV.Sum + oor_.OOR_Cond.DV.Sum + oor_.OOR_Angle[0].DV.Sum +
                        oor_.OOR_Angle[1].DV.Sum + oor_.OOR_Angle[2].DV.Sum;
  result_.gOorCountUV = oor_.OOR_Temp.UV.Sum + oor_.OOR_Press.UV.Sum + oor_.OOR_Cond.UV.Sum + oor_.OOR_Angle[0].UV.Sum +
                        oor_.OOR_Angle[1].UV.Sum + oor_.OOR_Angle[2].UV.Sum;
  result_.statistics.gConvSeriesCount =
      static_cast<uint8_t>(std::clamp(result_.titles.gConvSeriesCount, 0, TChannelStatistics::kColumns));
  result_.statistics.FinishChannelStatistics();
  result_.gMeasNr = gMeasNr;
  result_.gCountedMeas = clock_->gCountedMeas;
  result_.gMeasDuration1 = clock_->gMeasDuration1;
  result_.gMeasDuration2 = clock_->MeasDuration2();
  result_.counters = ctx_.counters;
}

}  // namespace velmora
