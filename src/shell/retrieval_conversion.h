#pragma once
// The first conversion of retrieved data: the raw file of the current sequence
// converted with the current recorder, its measurement image and the program's
// settings, and its conversion report.
#include <filesystem>
#include <memory>

namespace velmora {

class RetrievalConversion {
 public:
  RetrievalConversion();
  ~RetrievalConversion();

  // Converts `dataFile`'s raw data; a failure has been told to the user.
  bool Convert(const std::filesystem::path& dataFile);
  // The .CIT of the last conversion; false when there was none or it cannot be written.
  bool WriteReport(const std::filesystem::path& dataFile);

 private:
  struct Last;
  std::unique_ptr<Last> last_;
};

}  // namespace velmora
