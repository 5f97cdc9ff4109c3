// Channel files (.A90): a file that reads is written back and reads again with the same
// channels and rows.
#include <algorithm>
#include <memory>
#include <stdexcept>

#include "conversion/channel_file.h"
#include "fuzz_input.h"

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path file = fuzz::WriteFile("Fuzz.A90", fuzz::AsText(data, size));
  std::unique_ptr<TChannelFile> read;
  try {
    read = TChannelFile::LoadFromFile(file);
  } catch (const std::runtime_error&) {
    return 0;  // told to the user with the file and line
  }
  // Written back in the file's own time columns: a row read from two columns keeps a tab.
  ChannelFileFormat format;
  format.dateAndTimeTogether = true;
  if (read->Index() >= 0) {
    const std::string row = read->RowText(0, format);
    format.dateAndTimeTogether = std::size_t(std::count(row.begin(), row.end(), '\t')) == 1 + read->Channels().size();
  }
  read->Write2File(format);
  const std::unique_ptr<TChannelFile> again = TChannelFile::LoadFromFile(file);
  fuzz::Require(again->Channels().size() == read->Channels().size());
  fuzz::Require(again->Index() == read->Index());
  return 0;
}
