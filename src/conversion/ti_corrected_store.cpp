#include "conversion/ti_corrected_store.h"

namespace velmora {

void TiCorrectedStore::AddRow(ConvFileKind kind, int measNr, std::initializer_list<double> values) {
  if (!out_.rows.Has(kind)) return;
  out_.rows.Add(kind, measNr, std::span<const double>(values.begin(), values.size()), clock_.gMeasDateTime);
}

void TiCorrectedStore::Store(int& measNr, const TiCorrectedChannel& ch, bool writeOor, bool writeVoltsOhms) {
  clock_.NextMeasurement(measNr, true, true);
  const TTiCorrectedSample& s = ch.sample;
  const TTemperatureCorrectPressure& p = s.Pressure;
  if (InUserConvertRange(range_, measNr, clock_.gMeasDateTime)) {
    AddRow(ConvFileKind::BPD, measNr, {static_cast<double>(p.Ptc), static_cast<double>(p.PCorDiff)});
    if (writeOor && out_.oorLog != nullptr) {
      const OorLineStamp stamp{measNr, clock_.gDateText, clock_.gTimeText};
      out_.oorLog->WriteOorTempLines(stamp, ch.temperatureDvCode, s.TemperatureUvCode, oor_.OOR_Temp.DV.TcSt,
                                     oor_.OOR_Temp.UV.Ori, ch.rawT, s.TemperatureDisplay);
      out_.oorLog->WriteOorTiLines(stamp, s.TiDvCode, s.TiUvCode, oor_.OOR_Ti.DV.TcSt, oor_.OOR_Ti.UV.Ori, ch.rawTi,
                                   s.TiDisplay);
      out_.oorLog->WriteOorPressLines(stamp, p.POOR_DV, p.POOR_UV, oor_.OOR_Press.DV.TcSt, oor_.OOR_Press.UV.Ori,
                                      ch.rawP, p.PressureUnit);
    }
    AddRow(ConvFileKind::DAB, measNr, {double(ch.rawT), double(ch.rawP), double(ch.rawTi)});
    AddRow(ConvFileKind::DAT, measNr,
           {static_cast<double>(s.TemperatureDisplay), static_cast<double>(p.PressureUnit),
            static_cast<double>(s.TiDisplay)});
    if (writeVoltsOhms) {
      AddRow(ConvFileKind::VOH, measNr, {static_cast<double>(s.Ohms), static_cast<double>(s.Volts)});
      if (out_.btd != nullptr) {
        const char sep = out_.fieldSeparator;
        *out_.btd += std::to_string(measNr) + sep + clock_.gDateTimeText + sep +
                     std::to_string(s.CorrectedTemperatureRounded) + sep + std::to_string(s.CorrectedTemperatureDiff) +
                     "\r\n";
      }
    }
    if (serialNumber_ > 5 && unitBarCorrection_)
      AddRow(ConvFileKind::UPD, measNr, {static_cast<double>(s.CorrectedBar), static_cast<double>(s.BarCorrection)});
    stats_.AddChannelStatistic(1, ch.rawT, s.TemperatureCelsius);
    stats_.AddChannelStatistic(2, ch.rawP, p.PR);
    stats_.AddChannelStatistic(3, ch.rawTi, s.TiReference);
  }
  stats_.lastCountedMeas = clock_.gCountedMeas;
  stats_.lastMeasNr = measNr;
}

void TiCorrectedStore::ConvertTiCorrectedRecord(FormulaContext& ctx, int& measNr, TiCorrectedChannel& first,
                                                TiCorrectedChannel& second, const SampleOptions& o) {
  for (TiCorrectedChannel* ch : {&first, &second}) {
    ch->sample = ConvertTiCorrectedSample(ctx, ch->rawTi, ch->rawT, ch->rawP, o.linearCorrectionTi, o.offsetAdjustTi,
                                          o.offsetAdjustPress, o.offsetAdjustTemp, o.reconversion, oor_.OOR_Temp,
                                          oor_.OOR_Ti, oor_.OOR_Press);
    if (ch == &first)
      StoreTiCorrectedSample1(measNr, *ch, false, true);
    else
      StoreTiCorrectedSample2(measNr, *ch, false, true);
  }
}

void TiCorrectedStore::StoreTiCorrectedSample1(int& measNr, const TiCorrectedChannel& ch, bool writeOor,
                                               bool writeVoltsOhms) {
  Store(measNr, ch, writeOor, writeVoltsOhms);
}

void TiCorrectedStore::StoreTiCorrectedSample2(int& measNr, const TiCorrectedChannel& ch, bool writeOor,
                                               bool writeVoltsOhms) {
  Store(measNr, ch, writeOor, writeVoltsOhms);
  clock_.gPrimSecCounter = 0;
}

}  // namespace velmora
