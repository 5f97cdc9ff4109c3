// The files of a heart-rate recorder's pass: the ECG buffer (.HAT) with its header and the
// heart-rate quality list (.RQI). Both are named after the converted file, like every other
// output, so that a reconversion of another file never writes over the current one's.
#include "conversion/conversion_pass.h"
#include "conversion/hat_header.h"
#include "core/event_log.h"
#include "platform/text_codec.h"

namespace velmora {

// Production mode lists which heart files the conversion prepares for which recorder.
void ConversionPass::NoteInDebugList(const OutputText& file) const {
  ProgramDebugAssignFile(file.FinalPath().string(), "Conv.SetupDataFiles", job_.recorder.recorderName);
}

void ConversionPass::SetUpHeartFiles(HeaderInputs& h, OutputText& dac) {
  // The frequency the .HAT header settles on is the one every later header and block uses.
  h.hrSetting = HeartHeaderFrequency(h.hrSetting);
  OutputText& hat = files_.Create(".HAT");
  NoteInDebugList(hat);
  hat.Write(platform::Utf8ToCp1252(HatHeader(h)));
  heart_ = std::make_unique<HeartOutputs>();
  heart_->rqi = &files_.Create(".RQI");
  NoteInDebugList(*heart_->rqi);
  const char sep = job_.choices.fieldSepChoice == 1 ? ' ' : '\t';
  heart_->rqi->Line(std::string("Rnr") + sep + "HR" + sep + "QI");
  heart_->rqi->Line("---------------------------------");
  EcgSettings ecg;
  ecg.hrSetting = static_cast<uint16_t>(h.hrSetting);
  ecg.continuousPeriod = job_.gImageContinuousPeriod;
  ecg.decimalPoint = job_.choices.decimalPoint;
  ecg.fieldSeparator = sep;
  ecg.timeSeparator = job_.clock.text.timeSeparator;
  ecg.separateDateColumn = job_.choices.dateTimeTogether == 1;
  heart_->ecg = std::make_unique<EcgBlockWriter>(hat, dac, *reader_, ecg);
}

}  // namespace velmora
