#pragma once
// The support ticket: what the user wrote, the archive of the chosen files, and the one
// message that carries both to the maker's ticket server.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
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
  int group = 0;  // 0 screenshot and description, 1 images, 2 other files, 3 logs, 4 INI files, 5 recorder files
};
// The archive is built in this many steps, one per group whether it holds files or not.
inline constexpr int kTicketArchiveSteps = 6;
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
// `groupDone` is called once per group as its entries are written, kTicketArchiveSteps times in all.
// An archive without entries is still a valid (empty) zip file.
void WriteTicketArchive(const std::vector<TicketEntry>& entries, const std::filesystem::path& file,
                        const std::function<void()>& groupDone = {});

// After a failed sending: the archive copied to `saved`; when it cannot be copied there it stays
// at `built`. When the sending ended before its archive was written, it is written to `saved`.
// Returns where the archive is; throws with the reason when there is none.
std::filesystem::path KeepTicketArchive(const std::vector<TicketEntry>& entries, const std::filesystem::path& built,
                                        const std::filesystem::path& saved);

// The text fields as the server reads them: per field an int32 LE count of UTF-16 units and the
// UTF-16LE text.
std::string TicketStrings(const TTicket& ticket);

// The system description: UTF-16LE lines ended by CR LF.
std::string SystemDescriptionUtf16(const std::vector<std::string>& lines);

// What the ticket's worker tells the status window: a signal and its value.
enum TicketSignal {
  tsDone = 0,          // value: the result (1 sent, -1 not connected or refused, -2 an error)
  tsCompressing = 1,   // a new status with the value as the bar's maximum, position 0
  tsConnecting = 2,
  tsTransmitting = 3,
  tsWaitingForReply = 4,
  tsStep = 5,          // position += value
};
using TicketSignalFn = std::function<void(TicketSignal signal, int64_t value)>;

// Sends one ticket over a connected client: the int64 big-endian payload length, the strings,
// the archive file in blocks (each block a step); then "Waiting For Reply" and the int16
// big-endian reply (a step once read).
int16_t SendTicket(platform::TcpClient& client, const TTicket& ticket, const std::filesystem::path& archive,
                   const TicketSignalFn& signal);

// Connects with at most three calls of `connect` while not connected.
bool ConnectTicketServer(const std::function<bool()>& connect);

// The whole way of a ticket: the archive in its six steps, the connection, the message and the
// reply, each reported through `signal`. Returns (and signals last) 1 when the server accepted
// it, -1 when there was no connection or it refused, -2 on an error or an abort.
int SendTicketArchive(platform::TcpClient& client, const TTicket& ticket, const std::vector<TicketEntry>& entries,
                      const std::filesystem::path& archive, const std::function<bool()>& connect,
                      const TicketSignalFn& signal);

// The ticket server's port when the setting names none.
inline constexpr uint16_t kTicketPort = 9060;
struct TicketServerAddress {
  std::string host;
  uint16_t port = kTicketPort;
};
// "host", "host:port", "[address]:port" or a bare IPv6 address; nothing when the text names no
// host or a port that is not a number from 1 to 65535.
std::optional<TicketServerAddress> ParseTicketServer(std::string_view setting);

}  // namespace velmora
