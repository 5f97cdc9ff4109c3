/*
 * Passes short messages between running programs of one user over Unix-domain sockets, and starts
 * programs. The sender checks the socket file, connects, checks the user at the other end, writes
 * an eight-byte header and the text, then waits for one answer byte. The receiver binds the
 * socket, and for each call accepts one connection, reads the message, lets a callback decide and
 * sends the answer. Both sides work against a single deadline per message, which the helpers share
 * between all their waits.
 */
#include "platform/sibling_handover.h"

#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

extern char** environ;

namespace velmora::platform {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr uint8_t kTaken = 1;
constexpr uint8_t kRefused = 0;

// False when the path and its closing zero do not fit into sun_path; hence >= and not >.
bool FillAddress(const fs::path& path, sockaddr_un& address) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  const std::string text = path.string();
  if (text.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
  return true;
}

// The kernel supplies the peer's user id, so it does not rest on what the peer sends. A failed
// query counts as another user.
bool PeerIsThisUser(int fd) {
  ucred credentials{};
  socklen_t length = sizeof credentials;
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) return false;
  return credentials.uid == getuid();
}

// Clamped to 0 because poll takes a negative time-out as waiting without end.
int MillisecondsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? int(left) : 0;
}

// Waits for `events` on fd until the deadline; false on time-out or error.
bool WaitFor(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    pollfd p{fd, events, 0};
    const int ready = poll(&p, 1, MillisecondsLeft(deadline));
    // A hang-up counts as ready: bytes sent before it can still be read, and after them recv
    // returns 0, which ends the read.
    if (ready > 0) return (p.revents & (events | POLLHUP)) != 0 && (p.revents & (POLLERR | POLLNVAL)) == 0;
    if (ready == 0) return false;
    // After a signal the loop works out the time left anew, so signals do not stretch the wait.
    if (errno != EINTR) return false;
  }
}

bool WriteAll(int fd, const uint8_t* data, std::size_t size, Clock::time_point deadline) {
  while (size > 0) {
    if (!WaitFor(fd, POLLOUT, deadline)) return false;
    // MSG_NOSIGNAL turns a closed peer into an error instead of a SIGPIPE that would end the
    // program. MSG_DONTWAIT keeps send from blocking past the deadline when the buffer takes only
    // part of the data; the rest goes out in the next round.
    const ssize_t n = send(fd, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return false;
    }
    data += n;
    size -= std::size_t(n);
  }
  return true;
}

// A size of 0 succeeds at once, so a message with empty text is valid.
bool ReadAll(int fd, uint8_t* data, std::size_t size, Clock::time_point deadline) {
  while (size > 0) {
    if (!WaitFor(fd, POLLIN, deadline)) return false;
    const ssize_t n = recv(fd, data, size, MSG_DONTWAIT);
    if (n == 0) return false;  // closed before the whole message came
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return false;
    }
    data += n;
    size -= std::size_t(n);
  }
  return true;
}

// Low byte first, whatever the machine's own order: 51 is stored as 33 00 00 00 in hex.
void PutU32(uint8_t* out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[i] = uint8_t(value >> (8 * i));
}

uint32_t GetU32(const uint8_t* in) {
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value |= uint32_t(in[i]) << (8 * i);
  return value;
}

// The socket is the user's own: a socket file owned by this user.
bool IsOwnSocket(const fs::path& path) {
  // lstat looks at the entry itself, so a symbolic link to a socket does not pass.
  struct stat s {};
  return lstat(path.c_str(), &s) == 0 && S_ISSOCK(s.st_mode) && s.st_uid == getuid();
}

}  // namespace

std::optional<fs::path> HandoverSocketPath(std::string_view applicationName) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // An unset, empty or relative value counts as having no runtime folder.
  if (!runtime || runtime[0] != '/') return std::nullopt;
  return fs::path(runtime) / ("brinmoor-" + std::string(applicationName) + ".sock");
}

UniqueFd ConnectToSibling(std::string_view applicationName) {
  const auto path = HandoverSocketPath(applicationName);
  sockaddr_un address{};
  if (!path || !IsOwnSocket(*path) || !FillAddress(*path, address)) return {};
  UniqueFd fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!fd) return {};
  if (connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return {};
  if (!PeerIsThisUser(fd.get())) return {};
  return fd;
}

HandoverResult SendOverConnection(UniqueFd& connection, uint32_t tag, std::string_view text,
                                  std::chrono::milliseconds timeout) {
  if (!connection) return HandoverResult::NoReceiver;
  // The receiver applies the same limit, so a longer text is turned away before a byte is sent,
  // and the connection stays open.
  if (text.size() > kHandoverMaxText) return HandoverResult::NoAnswer;
  const auto deadline = Clock::now() + timeout;
  std::vector<uint8_t> message(8 + text.size());
  PutU32(message.data(), tag);
  PutU32(message.data() + 4, uint32_t(text.size()));
  std::memcpy(message.data() + 8, text.data(), text.size());
  uint8_t answer = kRefused;
  const bool ok = WriteAll(connection.get(), message.data(), message.size(), deadline) &&
                  ReadAll(connection.get(), &answer, 1, deadline) && answer == kTaken;
  // A connection carries one message. It is closed whatever the outcome, and the caller's
  // descriptor is empty afterwards.
  connection.reset();
  return ok ? HandoverResult::Delivered : HandoverResult::NoAnswer;
}

HandoverResult SendToSibling(std::string_view applicationName, uint32_t tag, std::string_view text,
                             std::chrono::milliseconds timeout) {
  UniqueFd connection = ConnectToSibling(applicationName);
  if (!connection) return HandoverResult::NoReceiver;
  return SendOverConnection(connection, tag, text, timeout);
}

HandoverReceiver::HandoverReceiver(std::string_view applicationName) {
  const auto path = HandoverSocketPath(applicationName);
  if (!path) throw std::system_error(ENOENT, std::generic_category(), "XDG_RUNTIME_DIR is not set");
  sockaddr_un address{};
  if (!FillAddress(*path, address)) throw std::system_error(ENAMETOOLONG, std::generic_category(), path->string());
  UniqueFd fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!fd) throw std::system_error(errno, std::generic_category(), "socket");
  // bind fails with EADDRINUSE whenever the path exists, even if nobody listens. The trial
  // connection tells the cases apart: if it succeeds, another instance is alive and the
  // constructor throws. That instance sees a connection closed without a message, which its
  // ReceiveOne reports as none.
  if (bind(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    const int error = errno;
    // A socket left by an instance that ended is taken over; a listening one is not.
    if (error != EADDRINUSE || ConnectToSibling(applicationName) || !IsOwnSocket(*path))
      throw std::system_error(error, std::generic_category(), path->string());
    unlink(path->c_str());
    if (bind(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
      throw std::system_error(errno, std::generic_category(), path->string());
  }
  path_ = *path;
  // The mode is set before listen, so no connection can be made while the file still has its
  // default rights. On failure the file is removed here, since the destructor does not run when a
  // constructor throws.
  if (chmod(path_.c_str(), 0600) != 0 || listen(fd.get(), 8) != 0) {
    const int error = errno;
    unlink(path_.c_str());
    throw std::system_error(error, std::generic_category(), path_.string());
  }
  listener_ = std::move(fd);
}

HandoverReceiver::~HandoverReceiver() {
  if (!path_.empty()) unlink(path_.c_str());
}

std::optional<HandoverMessage> HandoverReceiver::ReceiveOne(std::chrono::milliseconds timeout,
                                                            const std::function<bool(const HandoverMessage&)>& take) {
  // Covers the accept, both reads and the answer; time spent in the callback counts as well.
  const auto deadline = Clock::now() + timeout;
  if (!WaitFor(listener_.get(), POLLIN, deadline)) return std::nullopt;
  UniqueFd peer(accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC));
  if (!peer || !PeerIsThisUser(peer.get())) return std::nullopt;
  uint8_t header[8];
  if (!ReadAll(peer.get(), header, sizeof header, deadline)) return std::nullopt;
  HandoverMessage message;
  message.tag = GetU32(header);
  const uint32_t length = GetU32(header + 4);
  // Checked before the resize, so a bad header cannot ask for up to 4 GiB of memory.
  if (length > kHandoverMaxText) return std::nullopt;
  message.text.resize(length);
  if (!ReadAll(peer.get(), reinterpret_cast<uint8_t*>(message.text.data()), length, deadline)) return std::nullopt;
  // The message is returned even when the callback refuses it or the answer cannot be sent, so a
  // result does not mean it was taken.
  const uint8_t answer = take(message) ? kTaken : kRefused;
  WriteAll(peer.get(), &answer, 1, deadline);
  return message;
}

// stat follows symbolic links, so a link to a program passes; a folder does not, although it may
// carry execute rights.
bool IsExecutableFile(const fs::path& file) {
  struct stat s {};
  return !file.empty() && stat(file.c_str(), &s) == 0 && S_ISREG(s.st_mode) && access(file.c_str(), X_OK) == 0;
}

int StartDetached(const fs::path& program, std::span<const std::string> arguments, const fs::path& workingFolder) {
  const std::string programText = program.string();
  std::vector<char*> argv;
  // argv holds pointers into the caller's strings, which stay alive until posix_spawn returns. The
  // first entry is the program's path by convention, and a null pointer must end the list.
  argv.push_back(const_cast<char*>(programText.c_str()));
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!workingFolder.empty()) posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
  pid_t pid = 0;
  const int error = posix_spawn(&pid, programText.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return error;
  // The program runs on its own; its end is collected so that it leaves no zombie.
  std::thread([pid] {
    // The thread has its own copy of pid, as the function returns while the program may still run.
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
  }).detach();
  return 0;
}

}  // namespace velmora::platform
