// Recorder > Retrieve MES Data (telemetry transmitter): the page memory read, the packets
// handed to the compare program, written to .DAM and .MES and shown as a data set.
#include <filesystem>

#include "core/current_logger.h"
#include "core/dat_format.h"
#include "core/global_variables.h"
#include "core/mes_packet.h"
#include "core/message_box.h"
#include "core/shell_model_rows.h"
#include "core/setup_model_rows.h"
#include "data/data_set.h"
#include "data/data_set_chart.h"
#include "data/setup_recorder_data.h"
#include "data/ui/tabular_forms.h"
#include "link/link_session.h"
#include "link/mes_page_retrieval.h"
#include "link/mes_record_files.h"
#include "shell/current_recorder_data.h"
#include "shell/ui/busy_scope.h"
#include "shell/ui/main_window.h"
#include "shell/ui/off_gui_thread.h"
#include "telemetry/compare_forwarder.h"

namespace velmora {

namespace {

// The transmitter's own tag for packets it hands to the compare program.
constexpr uint32_t kTransmitterTag = 85;

// Registers 108 (low) and 109 (high) of the transmitter count its stored MES packets.
uint32_t MesRecordCount(const RecorderSession& session) {
  const RegisterImage& rid = session.gRidImage;
  const int low = rid.contains(108) ? rid[108] : 0;
  const int high = rid.contains(109) ? rid[109] : 0;
  return uint32_t(high * 256 + low);
}

std::unique_ptr<TData> MesDataSet(const std::filesystem::path& file, std::span<const MesRecord> records,
                                  const RecorderSession& session) {
  auto data = std::make_unique<TData>();
  const RecorderForData recorder = CurrentRecorderForData(session);
  SetupRecorderData(*data, recorder, "DMT", file.string(), UnitSettings{});
  int n = 0;
  for (const MesRecord& record : records) {
    const TMesPacket packet = DecodeMesPacket(record);
    ++n;
    const Cell values[3] = {double(packet.MeasId), double(packet.Temp), double(packet.Press)};
    data->Add(double(n), TDateTime(n), values);
  }
  return data;
}

}  // namespace

void MainWindow::RetrieveMESDataClick() {
  LinkSession& link = *linkSession_;
  const uint32_t count = MesRecordCount(session_);
  MesTransfer transfer;
  std::vector<MesRecord> records;
  {
    const BusyScope busy(busy_);
    RefreshMenus();
    TRetrieveMESData reader(link.Form2);
    transfer = RunOffGuiThread([&] { return reader.Execute(count * kMesRecordSize); });
    records = reader.Records(count);
  }
  RefreshMenus();

  std::filesystem::path base =
      form_->DataFileName.empty() ? form_->Dir / "MES" : std::filesystem::path(form_->DataFileName);
  CompareProgramForwarder forwarder;
  for (const MesRecord& record : records) forwarder.Forward(kTransmitterTag, record);
  try {
    WriteMesRecordFiles(base, records);
    std::unique_ptr<TData> data = MesDataSet(base.replace_extension(".DMT"), records, session_);
    // Tab-separated whatever the user's data-file separator.
    data->WriteToFile("\t", settings_.datFormat.gDatFormatSettings);
    TTabularGraphForm::OpenGraphFile(std::make_unique<TDataChartData>(std::move(data)), false);
  } catch (const std::exception& e) {
    ShowError(e.what());
    return;
  }
  const std::string report = MesTransferReport(transfer, records.size(), count);
  ask_("", report, report == "Done" ? kMbOk : kMbOk | kMbIconError);
}

void MainWindow::RegisterMesItems(MenuCommands& commands) {
  // The menu offers the item for the telemetry transmitter only.
  commands.Bind(MenuId::RecorderRetrieveMes, [this] {
    if (form_ && linkSession_ && IsTelemetryTransmitterModel(CurrentLogger().TypeNr())) RetrieveMESDataClick();
  });
}

}  // namespace velmora
