// A main window that connects to a simulated recorder holding given measurements and retrieves
// them from the Recorder menu, offscreen, with readers for the golden files and the data files
// the retrieval writes.
#pragma once
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "core/model_table.h"
#include "core/recorder_families.h"
#include "main_window_fixture.h"

namespace velmora::test {

struct RetrievingMainWindow : ConnectingMainWindow {
  // The recorder `r` holding `memory`, its calibration `calibrate` put into its register image.
  void StartRecorder(const RecorderSetup& r, std::vector<uint8_t> memory,
                     const std::function<void(RegisterImage&)>& calibrate) {
    RegisterImage rid = RidFor(r);
    calibrate(rid);
    SealSettings(rid, r);
    ConnectingMainWindow::StartRecorder(r, rid, RamWithUsedBytes(r.type, int64_t(memory.size())));
    FillRecorderMemory(r, std::move(memory));
  }

  static std::vector<uint8_t> RamWithUsedBytes(TLoggerType type, int64_t bytes) {
    std::vector<uint8_t> ram(gTypeTable[type].MaxRam + 1, 0);
    if (IsUsbLineModel(type)) {
      // The USB line counts its bytes in four registers, low byte first.
      for (int i = 0; i < 4; ++i) ram[48 + i] = uint8_t(bytes >> (8 * i));
    } else {
      const int64_t address = bytes + 1 + gTypeTable[type].MaxInd;  // bank 0 counts from the end of the registers
      ram[49] = uint8_t(address >> 8);
      ram[50] = uint8_t(address & 0xFF);
    }
    return {ram.begin() + 1, ram.end()};
  }

  // Recorder > Connect, then what the user does `meanwhile`, then Recorder > Retrieve; the
  // questions and boxes tell a failure.
  void ConnectAndRetrieve(const std::function<void()>& meanwhile = {}) {
    window->mainForm()->typeIni.gAutoDataRetrieve = 1;  // no retrieval at once
    window->mainForm()->typeIni.gAfterDRView = false;
    window->action(MenuId::RecorderConnect)->trigger();
    ASSERT_TRUE(ProgramSession().gConnected) << (asked.empty() ? std::string() : asked.back());
    if (meanwhile) meanwhile();
    asked.clear();
    window->action(MenuId::RecorderRetrieve)->trigger();
    ASSERT_TRUE(ProgramSession().gDataRetrieved) << Told();
  }

  // The questions asked and the boxes shown, a line each.
  std::string Told() const {
    std::string said;
    for (const std::string& a : asked) said += a + "\n";
    return said + Said();
  }

  // Field `column` of a row of values, read with either decimal character.
  static double Number(const std::string& row, std::size_t column) {
    std::size_t from = 0;
    for (std::size_t i = 0; i < column; ++i) from = row.find('\t', from) + 1;
    std::string field = row.substr(from, row.find('\t', from) - from);
    std::replace(field.begin(), field.end(), ',', '.');
    return std::stod(field);
  }

  // Two 12-bit bins in three registers from `reg`: Bin2's low byte, the high nibbles, Bin1's low byte.
  static void PutPackedRange(RegisterImage& rid, int reg, uint16_t bin1, uint16_t bin2) {
    rid[std::size_t(reg)] = uint8_t(bin2 & 0xFF);
    rid[std::size_t(reg + 1)] = uint8_t((bin1 >> 8) << 4 | (bin2 >> 8));
    rid[std::size_t(reg + 2)] = uint8_t(bin1 & 0xFF);
  }

  static std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    for (std::size_t from = 0;;) {
      const std::size_t tab = line.find('\t', from);
      fields.push_back(line.substr(from, tab - from));
      if (tab == std::string::npos) return fields;
      from = tab + 1;
    }
  }

  // Lines of a golden file of kind `kind`, each split at its tabs (without the kind).
  static std::vector<std::vector<std::string>> Golden(const std::filesystem::path& file, const std::string& kind) {
    std::vector<std::vector<std::string>> rows;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
      std::vector<std::string> fields = Fields(line);
      if (fields.front() == kind) rows.emplace_back(fields.begin() + 1, fields.end());
    }
    return rows;
  }

  // The memory bytes of a golden file's DAD line.
  static std::vector<uint8_t> GoldenMemory(const std::filesystem::path& file) {
    std::vector<uint8_t> memory;
    std::istringstream bytes(Golden(file, "DAD").at(0).at(0));
    for (int v; bytes >> v;) memory.push_back(uint8_t(v));
    return memory;
  }

  // The event lines of an .OOR file: measurement, type, value and code (date and time left out).
  static std::vector<std::vector<std::string>> OorEvents(const std::filesystem::path& file) {
    std::vector<std::vector<std::string>> rows;
    std::ifstream in(file, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const std::vector<std::string> f = Fields(line);
      if (f.size() >= 6 && !f[1].empty() && std::isdigit(static_cast<unsigned char>(f[1][0])))
        rows.push_back({f[1], f[3], f[4], f[5]});
    }
    return rows;
  }

  static bool Contains(const std::filesystem::path& file, const std::string& text) {
    std::ifstream in(file, std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return all.find(text) != std::string::npos;
  }

  // The data file's first `columns` values against the golden DAT rows (after their number).
  void ExpectGoldenRows(const std::filesystem::path& golden, std::size_t columns, const std::string& context) {
    const auto want = Golden(golden, "DAT");
    const std::vector<std::string> got = Values(SequenceFile(".DAT"));
    ASSERT_EQ(got.size(), want.size()) << context;
    for (std::size_t row = 0; row < want.size(); ++row)
      for (std::size_t column = 0; column < columns; ++column)
        EXPECT_NEAR(Number(got[row], column), std::stod(want[row][column + 1]), 0.0051)
            << context << ": row " << row << ", column " << column;
  }
};

}  // namespace velmora::test
