// A tiny HTTP server on 127.0.0.1 for the download tests: it answers GET requests from a
// table of paths through a local listener.
#pragma once
#include <sys/socket.h>

#include <map>
#include <mutex>
#include <string>

#include "local_listener.h"

namespace velmora::test {

class LocalHttpServer {
 public:
  struct Answer {
    std::string body;
    std::size_t declaredLength;  // more than the body: the connection ends early
    std::string location;        // a redirect
  };

  LocalHttpServer() : listener_("local HTTP server", kMaxConnections, [this](int client) { Reply(client); }) {}
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  std::string Url() const { return "http://127.0.0.1:" + std::to_string(listener_.port()); }

  void Serve(const std::string& path, std::string body) {
    std::lock_guard lock(mutex_);
    const std::size_t size = body.size();
    answers_[path] = {std::move(body), size, {}};
  }
  // Sends only the first `sent` bytes of `body` while announcing all of it.
  void ServeTruncated(const std::string& path, const std::string& body, std::size_t sent) {
    std::lock_guard lock(mutex_);
    answers_[path] = {body.substr(0, sent), body.size(), {}};
  }
  void Redirect(const std::string& path, const std::string& location) {
    std::lock_guard lock(mutex_);
    answers_[path] = {{}, 0, location};
  }
  int Requests(const std::string& path) {
    std::lock_guard lock(mutex_);
    return requests_[path];
  }

 private:
  static constexpr int kMaxConnections = 200;

  void Reply(int client) {
    std::string request;
    char buffer[1024];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384) {
      const ssize_t n = recv(client, buffer, sizeof buffer, 0);
      if (n <= 0) return;
      request.append(buffer, std::size_t(n));
    }
    const std::size_t start = request.find(' ') + 1;
    const std::string path = request.substr(start, request.find(' ', start) - start);
    std::string reply;
    {
      std::lock_guard lock(mutex_);
      ++requests_[path];
      const auto it = answers_.find(path);
      if (it == answers_.end())
        reply = "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\nNot Found";
      else if (!it->second.location.empty())
        reply = "HTTP/1.1 302 Found\r\nLocation: " + it->second.location +
                "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
      else
        reply = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(it->second.declaredLength) +
                "\r\nConnection: close\r\n\r\n" + it->second.body;
    }
    for (std::size_t sent = 0; sent < reply.size();) {
      const ssize_t n = send(client, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return;
      sent += std::size_t(n);
    }
  }

  std::mutex mutex_;
  std::map<std::string, Answer> answers_;
  std::map<std::string, int> requests_;
  LocalListener listener_;  // last: its thread stops before the tables go
};

}  // namespace velmora::test
