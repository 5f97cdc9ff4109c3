// The rows of the live measurement dispatch: which recorders open which measurement. Rows are
// tried in order; add a row for a new kind of live window here.
#include "core/logger_type.h"
#include "core/model_rows.h"
#include "core/model_set.h"
#include "core/online_model_rows.h"
#include "core/recorder_families.h"
#include "devices/ui/online_dispatch.h"
#include "devices/ui/online_recorder_frame.h"
#include "devices/ui/online_sat_tag_frames.h"
#include "devices/ui/online_telemetry_frame.h"

namespace velmora {

namespace {

// The QBX recorders with a temperature-only variant.
inline constexpr PerModel<bool> kQbxTemperatureModels = ModelsIn("2, 3, 4, 12, 13, 37");

template <int... Types>
bool Takes(const OnlineChoice& c) {
  return !c.compassItem && ((c.type == Types) || ...);
}

bool TakesQbxT(const OnlineChoice& c) {
  return !c.compassItem && InModels(kQbxTemperatureModels, c.type) && (c.subTypeActive || c.quorraEdition);
}
bool TakesQbxTD(const OnlineChoice& c) {
  return !c.compassItem && InModels(kQbxTemperatureModels, c.type) && !(c.subTypeActive || c.quorraEdition);
}
bool TakesCompass(const OnlineChoice& c) { return c.compassItem && HasSwitchableCompassMode(c.type); }
// The Tarvik tilt and compass recorders measuring tilt.
bool TakesTarvikTilt(const OnlineChoice& c) { return !c.compassItem && IsTarvikTiltModel(c.type); }
// The Tarvik GT family (GT and ES).
bool TakesTarvikGt(const OnlineChoice& c) { return !c.compassItem && IsInnerTemperatureModel(c.type); }

template <OnlineFamily F>
QWidget* OpenRecorder(OnlineFrameContext context, bool binary) {
  return TOnlineRecorderFrame::Open(F, std::move(context), binary);
}

const OnlineRow kRows[] = {
    {TakesCompass, OpenRecorder<OnlineFamily::TarvikCompass>},
    {Takes<TarvikLCnr>, OpenRecorder<OnlineFamily::TarvikLC>},
    {Takes<TarvikTDNr>, OpenRecorder<OnlineFamily::TarvikTD>},
    {Takes<TarvikZellUsbNr>, OpenRecorder<OnlineFamily::TarvikZellUsb>},
    {TakesTarvikTilt, OpenRecorder<OnlineFamily::TarvikTilt>},
    {TakesTarvikGt, OpenRecorder<OnlineFamily::TarvikGtEs>},
    {TakesQbxT, OpenRecorder<OnlineFamily::QbxT>},
    {TakesQbxTD, OpenRecorder<OnlineFamily::QbxTD>},
    {Takes<QbxTiltNr>, OpenRecorder<OnlineFamily::QbxTilt>},
    {Takes<TarvikCTDnr>, OpenRecorder<OnlineFamily::TarvikCtd>},
    {Takes<QBXCTDNr>, OpenRecorder<OnlineFamily::QbxCtd>},
    {TakesSatTagPrimary, OpenSatTagPrimary},
    {TakesTelemetrySample, OpenTelemetrySample},
};

}  // namespace

std::span<const OnlineRow> OnlineRows() { return kRows; }

bool MeasuresTemperatureOnly(const OnlineChoice& choice) { return TakesQbxT(choice); }

}  // namespace velmora
