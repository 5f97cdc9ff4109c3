/*
 * Gathers the chosen files and texts into named entries, zips them, and sends the text fields and
 * the zip as one length-prefixed message that a two-byte reply answers. SendTicketArchive drives
 * the run: WriteTicketArchive builds the zip, ConnectTicketServer gets a connection, and
 * SendTicket streams the bytes. TicketEntries must come first, because its ascending group numbers
 * are what GroupSteps turns into progress. Helpers report failure by throwing, and
 * SendTicketArchive turns standard exceptions into a result code. KeepTicketArchive rescues the
 * zip after a failed run.
 */
#include "shell/support_ticket.h"

#include <zip.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <stdexcept>

#include "platform/tcp_client.h"

namespace velmora {

namespace fs = std::filesystem;

namespace {

// A byte that cannot lead a sequence, or a sequence cut off by the end of the text, becomes one
// U+FFFD, and the scan moves on by a single byte so that the text after it is still read.
std::u16string Utf16Of(std::string_view utf8) {
  std::u16string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto c = uint8_t(utf8[i]);
    const int extra = c < 0x80 ? 0 : c >> 5 == 6 ? 1 : c >> 4 == 14 ? 2 : c >> 3 == 30 ? 3 : -1;
    if (extra < 0 || i + std::size_t(extra) >= utf8.size() + (extra == 0)) {
      out += u'\uFFFD';
      ++i;
      continue;
    }
    // The mask keeps the payload bits of the lead byte, fewer as the sequence grows. E2 82 AC has
    // extra 2, so the lead gives 2, then 0x82, then 0x20AC.
    char32_t code = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) code = (code << 6) | (uint8_t(utf8[i + std::size_t(k)]) & 0x3F);
    i += std::size_t(extra) + 1;
    // Code points beyond 16 bits need a surrogate pair: U+1F600 leaves 0xF600, which gives D83D
    // and DE00.
    if (code >= 0x10000) {
      code -= 0x10000;
      out += char16_t(0xD800 + (code >> 10));
      out += char16_t(0xDC00 + (code & 0x3FF));
    } else {
      out += char16_t(code);
    }
  }
  return out;
}

// Writes the low byte first by arithmetic, so the result does not depend on the byte order of the
// machine.
void AppendUtf16Le(std::string& out, std::u16string_view text) {
  for (char16_t u : text) out += char(u & 0xFF), out += char(u >> 8);
}

void AppendMatching(std::vector<TicketEntry>& entries, std::string_view folder, const fs::path& dir,
                    const std::function<bool(const std::string&)>& match) {
  // With the error code, a folder that cannot be opened yields no files instead of an exception.
  std::error_code error;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(dir, error))
    if (entry.is_regular_file() && match(entry.path().filename().string())) files.push_back(entry.path());
  // Directory order is unspecified; sorting keeps the entry order and the numbering of equal names
  // repeatable.
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) AddTicketEntry(entries, folder, file.filename().string(), file);
}

bool EndsWithNoCase(const std::string& name, std::string_view end) {
  // Without this check the index below would wrap around for a name shorter than the ending.
  if (name.size() < end.size()) return false;
  for (std::size_t i = 0; i < end.size(); ++i)
    if (std::tolower(uint8_t(name[name.size() - end.size() + i])) != std::tolower(uint8_t(end[i]))) return false;
  return true;
}

}  // namespace

std::string TopicCode(int categoryIndex) {
  const int count = int(std::size(kTicketCategories));
  // Both routes to "Other" agree: index 4 gives 4 + 3, and an index outside the table gives 5 + 2.
  return std::to_string(categoryIndex >= 0 && categoryIndex < count ? categoryIndex + 3 : count + 2);
}

// Lists the files under their own names, images first, even where the archive has to rename one of
// two equal names. Lines are parted by a bare CR.
std::string TicketMessage(std::string_view category, std::string_view description, const std::vector<fs::path>& images,
                          const std::vector<fs::path>& others) {
  std::string text = "Category: " + std::string(category) + "\r\r" + std::string(description) + "\r\rIncluded Files:";
  for (const auto* list : {&images, &others})
    for (const fs::path& file : *list)
      text += "\r" + file.filename().string() + " (" + file.parent_path().string() + ")";
  return text;
}

void AddTicketEntry(std::vector<TicketEntry>& entries, std::string_view folder, std::string name, fs::path file,
                    std::string bytes) {
  const std::string base = folder.empty() ? name : std::string(folder) + "/" + name;
  std::string unique = base;
  // Each try is built from the base name again, so a third "a.txt" becomes "a (3).txt" and not "a
  // (2) (3).txt". The comparison is case-sensitive and covers the folder part too.
  for (int n = 2;; ++n) {
    bool taken = false;
    for (const TicketEntry& e : entries) taken = taken || e.name == unique;
    if (!taken) break;
    const std::size_t dot = base.rfind('.');
    const std::size_t slash = base.rfind('/');
    // A dot before the last slash belongs to a folder, so the number then goes at the very end.
    const bool hasExt = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    unique = hasExt ? base.substr(0, dot) + " (" + std::to_string(n) + ")" + base.substr(dot)
                    : base + " (" + std::to_string(n) + ")";
  }
  entries.push_back({unique, std::move(file), std::move(bytes)});
}

std::vector<TicketEntry> TicketEntries(const TTicket& t, const TicketSources& s) {
  std::vector<TicketEntry> entries;
  std::size_t groupStart = 0;
  // Stamps the entries added since the previous call. Groups must be closed in ascending order,
  // directly after their entries are added, because GroupSteps relies on that order.
  auto endGroup = [&](int group) {
    for (std::size_t i = groupStart; i < entries.size(); ++i) entries[i].group = group;
    groupStart = entries.size();
  };
  if (t.FApplicationSS) AddTicketEntry(entries, "", "ScreenShot.jpg", {}, s.screenshotJpeg);
  if (t.FSystemInformation) AddTicketEntry(entries, "", "SystemInfo.txt", {}, s.systemInfo);
  endGroup(0);
  for (const auto& [folder, list] : {std::pair{"Images", &t.FImageFiles}, std::pair{"Files", &t.FOtherFiles}}) {
    for (const fs::path& file : *list)
      if (fs::is_regular_file(file)) AddTicketEntry(entries, folder, file.filename().string(), file);
    endGroup(list == &t.FImageFiles ? 1 : 2);
  }
  if (t.FApplicationLogs)
    AppendMatching(entries, "LOG", s.programDir / "log",
                   [](const std::string& n) { return EndsWithNoCase(n, ".log"); });
  endGroup(3);
  if (t.FApplicationIni) {
    auto ini = [](const std::string& n) { return EndsWithNoCase(n, ".ini"); };
    AppendMatching(entries, "INI", s.programDir, ini);
    if (!s.typeDir.empty()) AppendMatching(entries, "Recorder INI", s.typeDir, ini);
  }
  endGroup(4);
  const std::string recorder = s.recorderName;
  // An empty recorder name would reduce the patterns below to little more than a dot and pull in
  // unrelated files.
  if (!recorder.empty() && t.FRecorderData != rdNone) {
    if (t.FRecorderData == rdSequence) {
      AppendMatching(entries, "Recorder", s.dataDir,
                     [&](const std::string& n) { return n.rfind(recorder + ".", 0) == 0; });
      // For recorder "R7" and sequence 12 this is "12R7.", looked for anywhere in the name. The
      // second pass skips names starting with "R7.", which the first pass has already added.
      const std::string tail = std::to_string(s.sequence) + recorder + ".";
      AppendMatching(entries, "Recorder", s.dataDir, [&](const std::string& n) {
        return n.find(tail) != std::string::npos && n.rfind(recorder + ".", 0) != 0;
      });
    } else {
      AppendMatching(entries, "Recorder", s.dataDir,
                     [&](const std::string& n) { return n.find(recorder + ".") != std::string::npos; });
    }
  }
  endGroup(5);
  return entries;
}

namespace {

// libzip leaves no file for an archive without entries; the ticket still needs one.
void WriteEmptyArchive(const fs::path& file) {
  // The bytes after the signature stay zero, which in a zip end record means no entries and no
  // comment.
  static constexpr char kEndOfCentralDirectory[22] = {'P', 'K', 5, 6};
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(kEndOfCentralDirectory, sizeof kEndOfCentralDirectory);
  // Flushing before the check brings a failed write to light here rather than in the destructor,
  // where it would go unnoticed.
  if (!out.flush()) throw std::runtime_error("Cannot write the archive " + file.string());
}

// Calls `groupDone` for every group whose entries are all written, as libzip reports its progress
// (an equal share per entry), and for the rest at the end: always kTicketArchiveSteps calls.
class GroupSteps {
 public:
  // Stores for each group the fraction at which its last entry is done. Four entries in groups 0,
  // 0, 1 and 3 give 0.5, 0.75, 0.75, 1, 1, 1: an empty group ends together with the one before it.
  // Without entries all ends are 0 and nothing is divided.
  GroupSteps(const std::vector<TicketEntry>& entries, const std::function<void()>& groupDone)
      : groupDone_(groupDone) {
    for (int g = 0; g < kTicketArchiveSteps; ++g) {
      ends_[std::size_t(g)] = 0;
      for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].group <= g) ends_[std::size_t(g)] = double(i + 1) / double(entries.size());
    }
  }
  // One report can complete several groups, hence the loop; the small tolerance absorbs rounding
  // in the fractions.
  void Reached(double fraction) {
    while (next_ < kTicketArchiveSteps && ends_[std::size_t(next_)] <= fraction + 1e-9) Step();
  }
  void Finish() {
    while (next_ < kTicketArchiveSteps) Step();
  }
  static void OnProgress(zip_t*, double fraction, void* self) { static_cast<GroupSteps*>(self)->Reached(fraction); }

 private:
  void Step() {
    ++next_;
    if (groupDone_) groupDone_();
  }
  // Held by reference, so the function must outlive this object; WriteTicketArchive's parameter
  // does.
  const std::function<void()>& groupDone_;
  double ends_[kTicketArchiveSteps];
  int next_ = 0;
};

}  // namespace

void WriteTicketArchive(const std::vector<TicketEntry>& entries, const fs::path& file,
                        const std::function<void()>& groupDone) {
  // Clears an older archive first, so that after an early failure KeepTicketArchive does not take
  // it for the present one.
  std::error_code ignored;
  fs::remove(file, ignored);
  std::vector<TicketEntry> present;  // files gone since they were chosen are left out
  std::copy_if(entries.begin(), entries.end(), std::back_inserter(present),
               [](const TicketEntry& e) { return e.file.empty() || fs::is_regular_file(e.file); });
  // Built from the filtered list, since the fractions must match the entries libzip really writes.
  GroupSteps steps(present, groupDone);
  if (present.empty()) {
    WriteEmptyArchive(file);
    steps.Finish();
    return;
  }
  int error = 0;
  zip_t* zip = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!zip) throw std::runtime_error("Cannot create the archive " + file.string());
  try {
    for (const TicketEntry& e : present) {
      // libzip reads sources only in zip_close, and with a last argument of 0 it neither copies
      // nor frees the buffer. The entries in `present` must therefore stay unchanged until then.
      zip_source_t* source = e.file.empty() ? zip_source_buffer(zip, e.bytes.data(), e.bytes.size(), 0)
                                            : zip_source_file(zip, e.file.c_str(), 0, -1);
      if (!source) throw std::runtime_error("Cannot add " + e.name + " to the archive");
      const zip_int64_t index = zip_file_add(zip, e.name.c_str(), source, ZIP_FL_ENC_UTF_8);
      if (index < 0) {
        // A successful zip_file_add hands the source to the archive; after a failed one it still
        // belongs to the caller.
        zip_source_free(source);
        throw std::runtime_error("Cannot add " + e.name + " to the archive");
      }
      zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_DEFLATE, 0);
    }
    // Must be registered before zip_close, which does the compressing. Reports come at most once
    // per 0.001 of progress.
    zip_register_progress_callback_with_state(zip, 0.001, &GroupSteps::OnProgress, nullptr, &steps);
    // A failed close leaves the handle open, so its error text can be read here and the handler
    // below can discard it.
    if (zip_close(zip) != 0)
      throw std::runtime_error("Cannot write the archive " + file.string() + ": " + zip_strerror(zip));
  } catch (...) {
    zip_discard(zip);
    fs::remove(file, ignored);
    throw;
  }
  steps.Finish();
}

fs::path KeepTicketArchive(const std::vector<TicketEntry>& entries, const fs::path& built, const fs::path& saved) {
  if (!fs::is_regular_file(built)) {  // the sending ended before its archive was written
    WriteTicketArchive(entries, saved);
    return saved;
  }
  // A failed copy becomes a return value, not an exception, so the caller still learns where the
  // archive is.
  std::error_code error;
  fs::copy_file(built, saved, fs::copy_options::overwrite_existing, error);
  return error ? built : saved;
}

// The count is in UTF-16 units, not bytes or characters: "Hé" is sent as 02 00 00 00 48 00 E9 00.
// An empty field still sends its four count bytes, which keeps the fields in step.
std::string TicketStrings(const TTicket& t) {
  std::string out;
  for (const std::string* field : {&t.FName, &t.FEmail, &t.FTopic, &t.FSubject, &t.FMessage}) {
    const std::u16string text = Utf16Of(*field);
    const auto n = uint32_t(text.size());
    for (int i = 0; i < 4; ++i) out += char((n >> (8 * i)) & 0xFF);
    AppendUtf16Le(out, text);
  }
  return out;
}

std::string SystemDescriptionUtf16(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) AppendUtf16Le(out, Utf16Of(line + "\r\n"));
  return out;
}

int16_t SendTicket(platform::TcpClient& client, const TTicket& ticket, const fs::path& archive,
                   const TicketSignalFn& signal) {
  const std::string strings = TicketStrings(ticket);
  // Covers strings and archive but not the eight length bytes. A missing archive throws here,
  // before anything is sent.
  const auto payload = int64_t(strings.size() + fs::file_size(archive));
  uint8_t length[8];
  // Most significant byte first, unlike the string counts: 300 ends in 01 2C.
  for (int i = 0; i < 8; ++i) length[i] = uint8_t(uint64_t(payload) >> (56 - 8 * i));
  client.SendAll(length);
  signal(tsTransmitting, payload);
  client.SendAll({reinterpret_cast<const uint8_t*>(strings.data()), strings.size()});
  signal(tsStep, int64_t(strings.size()));
  std::ifstream in(archive, std::ios::binary);
  if (!in) throw std::runtime_error("Cannot read " + archive.string());
  std::vector<char> block(1 << 16);
  while (in) {
    in.read(block.data(), std::streamsize(block.size()));
    // The last read usually falls short and ends the stream, yet its bytes still count: 70000
    // bytes go out as 65536 and 4464. A size that is an exact multiple ends with an empty read.
    const auto n = std::size_t(in.gcount());
    if (n == 0) break;
    client.SendAll({reinterpret_cast<const uint8_t*>(block.data()), n});
    signal(tsStep, int64_t(n));
  }
  signal(tsWaitingForReply, 1);
  uint8_t reply[2];
  client.ReceiveExact(reply);
  signal(tsStep, 1);
  // Going through uint16_t keeps the sign: FF FF reads as -1.
  return int16_t(uint16_t(reply[0] << 8 | reply[1]));
}

bool ConnectTicketServer(const std::function<bool()>& connect) {
  for (int attempt = 0; attempt < 3; ++attempt)
    if (connect()) return true;
  return false;
}

int SendTicketArchive(platform::TcpClient& client, const TTicket& ticket, const std::vector<TicketEntry>& entries,
                      const fs::path& archive, const std::function<bool()>& connect, const TicketSignalFn& signal) {
  // Stands when no connection is made, so only a zero reply turns it into 1.
  int outcome = -1;
  try {
    signal(tsCompressing, kTicketArchiveSteps);
    WriteTicketArchive(entries, archive, [&] { signal(tsStep, 1); });
    signal(tsConnecting, 1);
    // An already connected client is used as it is, without calling `connect`.
    if (ConnectTicketServer([&] { return client.Connected() || connect(); })) {
      signal(tsStep, 1);
      outcome = SendTicket(client, ticket, archive, signal) == 0 ? 1 : -1;
    }
  } catch (const std::exception&) {
    outcome = -2;
  }
  // Reached after success, refusal and caught errors alike, so the connection is closed before the
  // final signal.
  client.Disconnect();
  signal(tsDone, outcome);
  return outcome;
}

std::optional<TicketServerAddress> ParseTicketServer(std::string_view setting) {
  while (!setting.empty() && std::isspace(uint8_t(setting.front()))) setting.remove_prefix(1);
  while (!setting.empty() && std::isspace(uint8_t(setting.back()))) setting.remove_suffix(1);
  std::string_view host = setting, port;
  if (setting.starts_with('[')) {
    const std::size_t close = setting.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    // "[::1]:80" gives host "::1" and port "80"; empty brackets are refused further down.
    host = setting.substr(1, close - 1);
    const std::string_view rest = setting.substr(close + 1);
    if (!rest.empty()) {
      if (!rest.starts_with(':')) return std::nullopt;
      port = rest.substr(1);
      if (port.empty()) return std::nullopt;
    }
  } else if (const std::size_t colon = setting.find(':');
             colon != std::string_view::npos && setting.find(':', colon + 1) == std::string_view::npos) {
    host = setting.substr(0, colon);
    port = setting.substr(colon + 1);
    if (port.empty()) return std::nullopt;
  }  // several colons and no brackets: an IPv6 address alone
  if (host.empty()) return std::nullopt;
  TicketServerAddress address{std::string(host), kTicketPort};
  if (!port.empty()) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
    // The whole text must be digits: "90x" stops early, and a number too large for the type sets
    // the error.
    if (error != std::errc() || end != port.data() + port.size() || value < 1 || value > 65535)
      return std::nullopt;
    address.port = uint16_t(value);
  }
  return address;
}

}  // namespace velmora
