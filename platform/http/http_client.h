#pragma once
// The HTTP client our code calls: one request, one answer, settled on the client's own thread.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/firebase/future.h"

namespace platform {

// How a request ended, in the web request's own terms: a status of 400 or more is a protocol error,
// any status below it (redirects included) a success.
enum class HttpResult { Success = 1, ConnectionError = 2, ProtocolError = 3 };

std::string_view HttpResultName(HttpResult result);

// How much of a response body has arrived, from 0 to 1: written by the client's thread, read by the caller
// while the request runs.
class HttpProgress {
 public:
  float downloadProgress() const { return fraction_.load(std::memory_order_relaxed); }
  void set_downloadProgress(float fraction) { fraction_.store(fraction, std::memory_order_relaxed); }

 private:
  std::atomic<float> fraction_{0};
};

// One request to send. A "GET" answer carries the response body; a "HEAD" answer never does.
struct HttpRequest {
  std::string method = "HEAD";
  std::string url;
  // Whole seconds before the request gives up; 0 waits for ever.
  int timeoutSeconds = 0;
  // When set, the client keeps it up to date with the body's download.
  std::shared_ptr<HttpProgress> progress = nullptr;
};

// The end of one request. `responseCode` is 0 when no answer came back; `error` is empty on success.
// `body` holds what the answer carried, also for a protocol error (the server's error page).
struct HttpResponse {
  HttpResult result = HttpResult::ConnectionError;
  long responseCode = 0;
  std::string error;
  std::vector<std::uint8_t> body = {};

  // The body as text, byte for byte.
  std::string text() const { return std::string(body.begin(), body.end()); }

  bool operator==(const HttpResponse&) const = default;
};

// The error texts of failed requests.
inline constexpr std::string_view kHttpTimeoutError = "Request timeout";
inline constexpr std::string_view kHttpDnsError = "Cannot resolve destination host";
inline constexpr std::string_view kHttpConnectError = "Cannot connect to destination host";
inline constexpr std::string_view kHttpMalformedUrlError = "Malformed URL";

// The HTTP stack as our code sees it.
class IHttpClient {
 public:
  virtual ~IHttpClient() = default;
  // Sends the request; the future settles (never faults) once the request has ended, never inside
  // this call. Thread-safe.
  virtual Future<HttpResponse> Send(HttpRequest request) = 0;
};

// The status line text of a protocol error, e.g. "HTTP/1.1 404 Not Found".
std::string HttpStatusLine(long code);

}  // namespace platform
