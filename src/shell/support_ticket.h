#pragma once
// The support ticket: what the user wrote, the archive of the chosen files, and the one
// message that carries both to the maker's ticket server.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

namespace platform {
class TcpClient;
}

enum TRecorderData { rdNone = 0, rdSequence = 1, rdAll = 2 };

inline constexpr std::string_view kTicketCategories[] = {"Communication", "Recorder Setup (NMS)", "Measurement Data",
                                                         "Suggestion", "Other"};
// The category's code as sent: 3 to 7; 7 ("Other") when none is chosen (index -1).
std::string TopicCode(int categoryIndex);

struct TTicket {
  std::string FName, FEmail, FTopic, FSubject, FMessage;  // UTF-8 here, UTF-16 on the wire
  TRecorderData FRecorderData = rdNone;
  bool FApplicationLogs = true, FApplicationSS = true, FSystemInformation = true, FApplicationIni = true;
  std::vector<std::filesystem::path> FImageFiles, FOtherFiles;
};

// "Category: ..., the description, "Included Files:" and the list of chosen files.
std::string TicketMessage(std::string_view category, std::string_view description,
                          const std::vector<std::filesystem::path>& images,
                          const std::vector<std::filesystem::path>& others);

// One archive entry: its name ("/" between folders, unique in the archive) and the file or bytes.
struct TicketEntry {
  std::string name;
  std::filesystem::path file;  // empty: `bytes`
  std::string bytes;
};
// Adds an entry under folder/name, "name (2)" and so on when the name is taken.
void AddTicketEntry(std::vector<TicketEntry>& entries, std::string_view folder, std::string name,
                    std::filesystem::path file, std::string bytes = {});

// Where the ticket's files come from.
struct TicketSources {
  std::string screenshotJpeg;  // taken when the ticket was started
  std::string systemInfo;      // UTF-16LE text
  std::filesystem::path programDir, typeDir, dataDir;
  std::string recorderName;
  int sequence = 0;
};
// The entries the ticket's archive holds, in order; files that have gone are left out.
std::vector<TicketEntry> TicketEntries(const TTicket& ticket, const TicketSources& sources);

// Writes the archive to `file`; files are read while it is written, never held whole in memory.
void WriteTicketArchive(const std::vector<TicketEntry>& entries, const std::filesystem::path& file);

// The text fields as the server reads them: per field an int32 LE count of UTF-16 units and the
// UTF-16LE text.
std::string TicketStrings(const TTicket& ticket);

// The system description: UTF-16LE lines ended by CR LF.
std::string SystemDescriptionUtf16(const std::vector<std::string>& lines);

// Sends one ticket over a connected client: the int64 big-endian payload length, the strings,
// the archive file in blocks; then reads the int16 big-endian reply. `progress` gets the bytes sent.
int16_t SendTicket(platform::TcpClient& client, const TTicket& ticket, const std::filesystem::path& archive,
                   const std::function<void(int64_t)>& progress);

// Connects with at most three calls of `connect` while not connected.
bool ConnectTicketServer(const std::function<bool()>& connect);

}  // namespace velmora
