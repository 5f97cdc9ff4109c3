// Draws the link's progress windows offscreen, each in a state a person meets,
// and saves them as PNGs: the sleep window after a settings update, the total
// flash erase after a failed sector, the retrieval window in mid-transfer.
// Lines and statistics reach the windows through the workers' interfaces.
//   link_windows_screenshot OUTPUT_FOLDER
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>

#include <cstdio>

#include "link/delay.h"
#include "link/ui/retrieval_form.h"
#include "link/ui/sleep_mode_form.h"
#include "link/ui/total_flash_erase_form.h"

namespace {

using namespace velmora;

bool Save(QWidget& window, const QDir& folder, const char* name) {
  window.show();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  const QString path = folder.filePath(QString::fromUtf8(name));
  const bool saved = window.grab().save(path);
  std::printf("%s %s\n", saved ? "Saved" : "Could not save", path.toUtf8().constData());
  return saved;
}

bool SleepModeWindow(const QDir& folder) {
  TESMForm form;
  form.Show();
  for (const char* line : {"Retrieving recorder ID..\tOK", "Testing ID..\t\tOK", "The CRC number is = \t33600",
                           "Update settings in recorder", "Update settings in recorder..\tOK", "IND -> RAM..\tOK",
                           "Set Pic in PC-mode..\tOK", "Trim-value -> CLK..\tOK"})
    form.addLine(line);
  return Save(form, folder, "sleep-window.png");
}

bool TotalEraseWindow(const QDir& folder) {
  TETVSFForm form;
  form.addLine("Erasing page:\t2");
  form.replaceLastLine("Erasing page:\t255  Finished OK");
  form.addLine("Erasing sector:\t1");
  form.replaceLastLine("Erasing sector:\tFault");
  form.finished(kTotalFlashEraseFailed);
  return Save(form, folder, "total-erase-window.png");
}

bool RetrievalWindow(const QDir& folder) {
  TDelay waiter;
  TRDform form(waiter);
  RetrievalProgress& gui = form.GuiUpdate();
  using F = RetrievalProgress::Field;
  gui.Reset();
  for (const char* line : {"Retrieving recorder ID..\tOK", "Testing ID..\t\tOK", "Retrieving data"}) gui.AddLine(line);
  gui.ShowPacketStatistics(true);
  gui.SetField(F::TByte, "65536");
  gui.SetField(F::RByte, "16384");
  gui.SetField(F::TPacks, "256");
  gui.SetField(F::RPacks, "64");
  gui.SetField(F::Resent, "1");
  gui.SetField(F::Errors, "0");
  gui.SetField(F::TTime, "00:48");
  gui.SetField(F::RTime, "00:12");
  gui.SetMaxValue(65536);
  gui.SetProgress(16384);
  return Save(form, folder, "retrieval-window.png");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
    return 2;
  }
  QApplication app(argc, argv);
  QDir folder(QString::fromLocal8Bit(argv[1]));
  if (!folder.mkpath(QStringLiteral("."))) {
    std::fprintf(stderr, "Cannot create %s\n", argv[1]);
    return 1;
  }
  // Every window is drawn even when an earlier one failed.
  const bool sleepOk = SleepModeWindow(folder);
  const bool eraseOk = TotalEraseWindow(folder);
  const bool retrievalOk = RetrievalWindow(folder);
  return sleepOk && eraseOk && retrievalOk ? 0 : 1;
}
