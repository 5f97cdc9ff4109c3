/*
 * Moves whole files to and from memory and turns failed stream operations into exceptions that
 * name the file. The binary readers open the stream, ask the file system for the size and then
 * compare the bytes received with the bytes requested, so a short read is reported. The text
 * reader instead parses line by line.
 */
#include "core/byte_files.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>

namespace velmora {
namespace {

// Reads errno, so call it directly after the failed open, before another library call can
// overwrite it.
std::runtime_error openError(const std::filesystem::path& file) {
  return std::runtime_error("Cannot open file \"" + file.string() + "\". " + std::strerror(errno));
}

std::runtime_error createError(const std::filesystem::path& file) {
  return std::runtime_error("Cannot create file \"" + file.string() + "\". " + std::strerror(errno));
}

std::ifstream openForReading(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw openError(file);
  return in;
}

std::ofstream openForWriting(const std::filesystem::path& file) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) throw createError(file);
  return out;
}

size_t fileSize(const std::filesystem::path& file) {
  // The overload with an error code does not throw, so the message can have the same form as the
  // other open errors.
  std::error_code error;
  const auto size = std::filesystem::file_size(file, error);
  if (error) throw std::runtime_error("Cannot open file \"" + file.string() + "\". " + error.message());
  return static_cast<size_t>(size);
}

}  // namespace

bool ReadBinaryFileToBufferStartingFromIndex1(const std::filesystem::path& file, std::vector<uint8_t>& buffer,
                                              size_t& count) {
  if (!std::filesystem::exists(file)) return false;
  auto in = openForReading(file);
  const size_t size = fileSize(file);
  // Index 0 takes one extra element: a 10-byte file needs 11. A larger buffer keeps its size and
  // its old bytes after the data.
  if (buffer.size() <= size) buffer.resize(size + 1);
  in.read(reinterpret_cast<char*>(buffer.data() + 1), static_cast<std::streamsize>(size));
  count = static_cast<size_t>(in.gcount());
  if (count != size) throw std::runtime_error("Read error on file \"" + file.string() + "\".");
  return true;
}

bool WriteBufferStartingFromIndex1ToBinaryFile(const std::filesystem::path& file, std::span<const uint8_t> buffer,
                                               size_t count) {
  auto out = openForWriting(file);
  if (buffer.size() < 2) throw std::out_of_range("Range check error");
  // A buffer of 11 elements holds 10 usable bytes, so a count of 20 writes 10 and the result is
  // false.
  const size_t toWrite = std::min(count, buffer.size() - 1);
  out.write(reinterpret_cast<const char*>(buffer.data() + 1), static_cast<std::streamsize>(toWrite));
  // Closing flushes buffered data, so the check must follow it to catch a write that fails only
  // then.
  out.close();
  if (!out) throw std::runtime_error("Write error on file \"" + file.string() + "\".");
  return toWrite == count;
}

bool ReadByteListFile(const std::filesystem::path& file, std::vector<uint8_t>& bytes) {
  if (!std::filesystem::exists(file)) return false;
  std::ifstream in(file);
  if (!in) throw openError(file);
  std::vector<uint8_t> read;
  read.reserve(1024);
  std::string line;
  while (std::getline(in, line)) {
    // Files with CR LF line ends may leave the CR in the line, which would fail the integer check.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string_view text = line;
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars skips no spaces and stops at the first character that does not fit, hence the
    // trimming above and the end check, which rejects "12x". A blank line is an error too.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
      bytes = std::move(read);
      throw std::invalid_argument("'" + line + "' is not a valid integer value");
    }
    // Keeps the low 8 bits: 300 becomes 44 and -1 becomes 255.
    read.push_back(static_cast<uint8_t>(value));
  }
  bytes = std::move(read);
  return true;
}

size_t ReadFileToBuffer(const std::filesystem::path& file, std::span<uint8_t> buffer) {
  auto in = openForReading(file);
  // A larger file is read only up to the buffer's size; with a smaller one the rest of the buffer
  // stays untouched.
  const size_t count = std::min(buffer.size(), fileSize(file));
  in.read(reinterpret_cast<char*>(buffer.data()), static_cast<std::streamsize>(count));
  if (static_cast<size_t>(in.gcount()) != count)
    throw std::runtime_error("Read error on file \"" + file.string() + "\".");
  return count;
}

std::vector<uint8_t> ReadFileToBytes(const std::filesystem::path& file) {
  auto in = openForReading(file);
  // The size is taken once, before reading; an empty file gives an empty vector.
  std::vector<uint8_t> bytes(fileSize(file));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (static_cast<size_t>(in.gcount()) != bytes.size())
    throw std::runtime_error("Read error on file \"" + file.string() + "\".");
  return bytes;
}

void WriteBufferToFile(const std::filesystem::path& file, std::span<const uint8_t> bytes) {
  auto out = openForWriting(file);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) throw std::runtime_error("Write error on file \"" + file.string() + "\".");
}

}  // namespace velmora
