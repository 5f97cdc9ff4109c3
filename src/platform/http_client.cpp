/*
 * Fetches a URL with libcurl and hands the body to a callback as it arrives; the text and file
 * variants are callbacks around that one function. An exception from the callback is parked while
 * libcurl unwinds and thrown again afterwards, so callers see their own error. The HTTP status is
 * judged only once the transfer has ended.
 */
#include "platform/http_client.h"

#include <curl/curl.h>

#include <exception>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace velmora::platform {

namespace {

// Constructed as a function-local static in HttpGet, so libcurl's global setup runs once, even
// when several threads make their first request together.
struct CurlGlobal {
  CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

// Links HttpGet with the C callback. The sink is only borrowed and must outlive the transfer.
struct Transfer {
  const std::function<void(std::string_view)>* sink;
  std::exception_ptr error;
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  try {
    (*transfer->sink)(std::string_view(data, size * count));
  } catch (...) {
    // An exception must not travel through libcurl's C frames, so it is kept here for HttpGet.
    transfer->error = std::current_exception();
    return 0;  // ends the transfer
  }
  return size * count;
}

}  // namespace

void HttpGet(const std::string& url, const std::function<void(std::string_view)>& sink, const HttpLimits& limits) {
  static CurlGlobal global;
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
  if (!curl) throw std::runtime_error("Cannot start an HTTP transfer");
  Transfer transfer{&sink, nullptr};
  char errorText[CURL_ERROR_SIZE] = {};
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, limits.connectTimeout);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, limits.lowSpeedTime);
  // Keeps libcurl from using signals for its timeouts, which is unsuitable in a program with
  // several threads.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &WriteBody);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
  const CURLcode result = curl_easy_perform(c);
  // Comes before the result check: a throwing sink also makes libcurl report a write error, which
  // would hide the real cause.
  if (transfer.error) std::rethrow_exception(transfer.error);
  if (result != CURLE_OK)
    throw std::runtime_error("Download of " + url + " failed: " +
                             (errorText[0] ? std::string(errorText) : std::string(curl_easy_strerror(result))));
  long status = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  // By now the sink has already received the body of the error answer, so its output counts only
  // if HttpGet returns normally.
  if (status >= 400) throw std::runtime_error("Download of " + url + " failed: HTTP status " + std::to_string(status));
}

std::string HttpGetText(const std::string& url, const HttpLimits& limits) {
  std::string body;
  HttpGet(
      url, [&body](std::string_view piece) { body.append(piece); }, limits);
  return body;
}

void HttpGetToFile(const std::string& url, const std::filesystem::path& file, const HttpLimits& limits) {
  try {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("Cannot create " + file.string());
    HttpGet(
        url,
        [&out, &file](std::string_view piece) {
          if (!out.write(piece.data(), std::streamsize(piece.size())))
            throw std::runtime_error("Cannot write " + file.string());
        },
        limits);
    // Closing flushes the buffer, so a disk that fills up at the end is noticed here.
    out.close();
    if (!out) throw std::runtime_error("Cannot write " + file.string());
  } catch (...) {
    // The stream was closed by unwinding before this point. A failed removal is ignored so that
    // the first error reaches the caller.
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    throw;
  }
}

}  // namespace velmora::platform
