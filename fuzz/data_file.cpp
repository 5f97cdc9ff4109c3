// Data files (.DAT): a file that reads is written back and reads again with as many rows and
// series.
#include <exception>
#include <memory>

#include "data/data_environment.h"
#include "data/data_set.h"
#include "fuzz_input.h"

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path file = fuzz::WriteFile("Fuzz.DAT", fuzz::AsText(data, size));
  static DataEnvironment env = [] {
    DataEnvironment e;
    e.models = ModelsFromTypeTable();
    e.now = [] { return 45000.5; };
    return e;
  }();
  std::unique_ptr<TData> read;
  try {
    read = TData::CreateFromFile(file.string(), env);
  } catch (const std::exception&) {
    return 0;  // the user is told what the file holds
  }
  (void)ReadProblemsMessage(*read, file.string());
  // Written back as the program rewrites a data file: with the user's data-file formats (a
  // file's own, such as a "#" decimal point, stay with the reading).
  read->WriteToFile("\t", env.datFormatSettings);
  const std::unique_ptr<TData> again = TData::CreateFromFile(file.string(), env);
  fuzz::Require(again->DataCount() == read->DataCount());
  fuzz::Require(again->SeriesCount() == read->SeriesCount());
  return 0;
}
