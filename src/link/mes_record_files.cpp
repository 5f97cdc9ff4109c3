/*
 * Writes each packet record twice, as decimal raw bytes in one file and as hexadecimal text of the
 * decoded packet in the other. Both files are opened before the first record is written.
 */
#include "link/mes_record_files.h"

#include <fstream>
#include <stdexcept>

#include "core/mes_packet.h"

namespace velmora {

namespace {

std::ofstream OpenFor(const std::filesystem::path& file) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("Unable to create " + file.string());
  return out;
}

void Finish(std::ofstream& out, const std::filesystem::path& file) {
  // Stream errors persist, so one check after the flush covers the earlier writes too.
  out.flush();
  if (!out) throw std::runtime_error("Unable to write " + file.string());
}

}  // namespace

void WriteMesRecordFiles(const std::filesystem::path& base, std::span<const MesRecord> records) {
  std::filesystem::path dam = base, mes = base;
  dam.replace_extension(".DAM");
  mes.replace_extension(".MES");
  std::ofstream damOut = OpenFor(dam), mesOut = OpenFor(mes);
  for (const MesRecord& record : records) {
    // The cast makes the stream print 42 rather than the character '*'.
    for (const std::uint8_t b : record) damOut << int(b) << "\r\n";
    mesOut << MesPacketToHex(DecodeMesPacket(record)) << "\r\n";
  }
  Finish(damOut, dam);
  Finish(mesOut, mes);
}

}  // namespace velmora
