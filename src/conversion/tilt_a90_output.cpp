#include "conversion/tilt_a90_output.h"

#include "conversion/output_file_set.h"
#include "conversion/tilt_from_accelerometer.h"
#include "core/application_type.h"
#include "core/number_text.h"
#include "platform/text_codec.h"

namespace velmora {

int A90Decimals(uint8_t applicationType, int angleDecimals) { return applicationType == atQuorra ? 0 : angleDecimals; }

TiltA90Output::TiltA90Output(A90Settings settings) : settings_(std::move(settings)) {}

TiltA90Output::~TiltA90Output() = default;

void TiltA90Output::Sample(OutputFileSet& files, bool inRange, int measNr, std::string_view timeText,
                           const TTiltPassState& tilt) {
  if (!file_) {
    file_ = std::make_unique<TA90File>(settings_.recorderText, files.FinalPath(".A90"), settings_.decimals);
    text_ = &files.Create(".A90");
    file_->WriteHeader(*text_, settings_.format);
  }
  if (inRange) text_->Line(platform::Utf8ToCp1252(Line(measNr, timeText, tilt)));
}

std::string TiltA90Output::Line(int measNr, std::string_view timeText, const TTiltPassState& tilt) const {
  const auto number = [this](long double v) {
    return FloatToStrWidth(0, settings_.decimals, DecimalPointOf(settings_.format), double(v));
  };
  const TTiltAngles& raw = tilt.rawAngles;
  const TTiltAngles& corrected = tilt.normalisedAngles;
  std::string line = std::to_string(measNr) + "\t" + SplitDateTimeText(timeText, settings_.format.dateAndTimeTogether);
  for (long double v : {raw.A, raw.B, raw.C, corrected.A, corrected.B, corrected.C, raw.Sum, corrected.Sum})
    line += "\t" + number(v);
  return line;
}

}  // namespace velmora
