// The satellite tag's items of the main window: Recorder > Retrieve Section, each section
// read from the connected tag with the tag driver and shown in the tabular graph window.
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

#include "core/byte_files.h"
#include "core/current_logger.h"
#include "core/dat_format.h"
#include "core/global_variables.h"
#include "core/recorder_families.h"
#include "core/message_box.h"
#include "core/sequence_timing.h"
#include "core/settings_report_texts.h"
#include "data/data_set_chart.h"
#include "data/ui/tabular_forms.h"
#include "devices/sat_tag_basic.h"
#include "devices/sat_tag_buffer_reader.h"
#include "devices/sat_tag_sections.h"
#include "link/link_session.h"
#include "link/retrieval_inputs.h"
#include "shell/current_recorder_data.h"
#include "shell/main_form.h"
#include "shell/ui/main_window.h"

namespace velmora {

namespace {

// Reads sections of the satellite tag's memory on request and turns them into data sets that open
// in the tabular graph window. A table ties each menu item to a section and to a whole or partial
// read, and the item's handler passes both to RetrieveSatTagSection. That method needs a connected
// recorder; it gathers the output settings, the target and the tag's RAM header and hands them to
// the tag driver. ConvertCotSection takes the other way in: it decodes a dump already on disk,
// with no link, using the same output settings.
struct SectionItem {
  MenuId id;
  TagSection section;
  bool part;  // the first part only
};

// Registration walks this table, so a new section item needs a row here. CTilt and Log are read
// only as a whole.
constexpr SectionItem kSectionItems[] = {
    {MenuId::RecorderSectionBulk, TagSection::Bulk, false},
    {MenuId::RecorderSectionBulk1024, TagSection::Bulk, true},
    {MenuId::RecorderSectionConvert, TagSection::Convert, false},
    {MenuId::RecorderSectionConvert1024, TagSection::Convert, true},
    {MenuId::RecorderSectionCTilt, TagSection::CTilt, false},
    {MenuId::RecorderSectionLight, TagSection::Light, false},
    {MenuId::RecorderSectionLight1024, TagSection::Light, true},
    {MenuId::RecorderSectionStatistics, TagSection::Statistics, false},
    {MenuId::RecorderSectionStatistics1024, TagSection::Statistics, true},
    {MenuId::RecorderSectionLog, TagSection::Log, false},
};

// The tag's RAM status block: its RAM image from byte 39 on.
TagRamHeader RamHeaderOfTag(const RecorderSession& session) {
  TagRamHeader header{};
  // The offset shifts the index: header[0] is image byte 39 and header[10] is byte 49.
  for (std::size_t i = 0; i < header.size(); ++i) header[i] = session.gRamImage[int(39 + i)];
  return header;
}

}  // namespace

void MainWindow::RegisterSatTagItems(MenuCommands& commands) {
  // One item for two families: the tag's Argos controller, else the telemetry units' test controller.
  const auto argosController = [this] { return IsSatelliteTagModel(int(CurrentLogger().TypeNr())) && linkSession_; };
  // Unlike the Argos test, this one also needs the main form.
  const auto testController = [this] { return form_ && IsTelemetryModel(CurrentLogger().TypeNr()) && linkSession_; };
  const auto eitherController = [argosController, testController] { return argosController() || testController(); };
  // The family is tested again when the item is chosen, because the recorder type can change after
  // registration. The Argos controller wins if both tests hold.
  commands.BindWhen(MenuId::RecorderTestController, eitherController, [this, argosController] {
    if (argosController())
      OpenArgosController();
    else
      OpenTestController();
  });
  // Bound without a condition. A standard exception ends here in an error box instead of leaving
  // the menu handler.
  commands.Bind(MenuId::RecorderReadRadioProgram, [this] {
    try {
      ReadRadioProgram();
    } catch (const std::exception& e) {
      ShowError(e.what());
    }
  });
  for (const SectionItem& item : kSectionItems)
    commands.Bind(item.id, [this, item] {
      // An abort ends the item without a message, while other standard exceptions show their text.
      // A plain failure is no exception: RetrieveSatTagSection reports it itself.
      try {
        RetrieveSatTagSection(item.section, item.part);
      } catch (const TPtHessalAbort&) {
      } catch (const std::exception& e) {
        ShowError(e.what());
      }
    });
}

// The settings every tag section is written with; each written set opens in the tabular graph window.
TagDataSets MainWindow::CurrentTagDataSets() const {
  TagDataSets sets;
  sets.recorder = CurrentRecorderForData(session_);
  sets.fieldSeparator = std::string(1, settings_.datFormat.gDatFieldSeparator);
  sets.formats = settings_.datFormat.gDatFormatSettings;
  // Ownership of the data moves through the chart data into the graph form. The callback captures
  // nothing, so it does not depend on this window's lifetime.
  sets.open = [](std::unique_ptr<TData> data) {
    TTabularGraphForm::OpenGraphFile(std::make_unique<TDataChartData>(std::move(data)), false);
  };
  return sets;
}

// A convert section retrieved earlier ("<data file>.COT.DAD") is decoded again after a
// reconversion, from the sequence's start.
void MainWindow::ConvertCotSection() {
  // Needs form_. The data file's extension is replaced first and the second one appended:
  // "dive.DAT" gives "dive.COT" and then the dump "dive.COT.DAD".
  const std::filesystem::path file = std::filesystem::path(form_->DataFileName).replace_extension(".COT");
  const std::filesystem::path dump = file.string() + ".DAD";
  // Having no dump is the normal case for data without a convert section, so it passes without a
  // message.
  if (!std::filesystem::is_regular_file(dump)) return;
  std::vector<std::uint8_t> bytes;
  try {
    ReadByteListFile(dump, bytes);
  } catch (const std::exception&) {
    ShowError("The convert section " + dump.string() + " is not a raw data file");
    return;
  }
  // The start comes from the session's start time parts here, whereas a fresh retrieval decodes it
  // from the RID image.
  TPtHessalBufferReader::ConvertCOT(file, StartTimePartsToDateTime(session_.gStartDateTimeParts), bytes,
                                    CurrentTagDataSets());
}

// Returns quietly without a form or link, tells the user when the recorder is off line, and
// otherwise reads the section. Exceptions from the driver pass on to the menu handler.
void MainWindow::RetrieveSatTagSection(TagSection section, bool part) {
  if (!form_ || !linkSession_) return;
  if (!session_.gConnected) {
    ask_("Retrieve Data", "The recorder is not on-line!\rStart by connecting to the recorder",
         kMbOk | kMbIconInformation | kMbSetForeground);
    return;
  }
  TagDataSets sets = CurrentTagDataSets();
  TagSectionTarget target;
  target.dataFileName = form_->DataFileName;
  target.sequence = CurrentLogger().SequenceNumber();
  // Only the convert section gets a start time; for the others target.start keeps its initial
  // value.
  if (section == TagSection::Convert) target.start = DecodeStartDateTime(session_.gRidImage, false, session_);
  TPtHessalBasic driver(*linkSession_, CurrentLayoutRecorder(false));
  const TagRamHeader header = RamHeaderOfTag(session_);
  // The velmora:: prefix is needed: inside this method the plain name RetrieveSatTagSection finds
  // the member, not the free function that does the reading.
  const bool ok = part ? velmora::RetrieveSatTagSectionPart(driver, header, sets, section, target)
                       : velmora::RetrieveSatTagSection(driver, header, sets, section, target);
  if (!ok)
    ask_("Retrieve Section",
         "The " + std::string(TagSectionExtension(section)) + " section could not be read from the recorder.",
         kMbOk | kMbIconWarning | kMbSetForeground);
}

}  // namespace velmora
