#pragma once
// The files of a page-memory retrieval beside the data file: .DAM with every packet's
// six raw bytes, one decimal value a line, and .MES with one line of 12 hexadecimal
// digits a packet.
#include <filesystem>
#include <span>

#include "link/mes_page_retrieval.h"

namespace velmora {

// Writes `base` with the extensions .DAM and .MES; throws std::runtime_error naming the
// file that could not be written.
void WriteMesRecordFiles(const std::filesystem::path& base, std::span<const MesRecord> records);

}  // namespace velmora
