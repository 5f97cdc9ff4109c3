#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace velmora::platform {

// Time limits of one HTTP request, in seconds.
struct HttpLimits {
  long connectTimeout = 10;
  long lowSpeedTime = 30;  // the transfer ends when it moved under 1 byte/s for this long
};

// HTTP GET through libcurl, redirects followed, http and https only. The body goes to `sink`
// piece by piece. Throws std::runtime_error on a transfer error or a status of 400 and above;
// `sink` may throw to end the transfer.
void HttpGet(const std::string& url, const std::function<void(std::string_view)>& sink, const HttpLimits& limits = {});

// The whole body of a small answer (a version file).
std::string HttpGetText(const std::string& url, const HttpLimits& limits = {});

// Writes the body to `file` (created or replaced). On any failure the file is removed again,
// so a file that exists afterwards holds a whole answer.
void HttpGetToFile(const std::string& url, const std::filesystem::path& file, const HttpLimits& limits = {});

}  // namespace velmora::platform
