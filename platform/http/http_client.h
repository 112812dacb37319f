#pragma once
// The HTTP client our code calls: one request, one answer, settled on the client's own thread.

#include <string>
#include <string_view>

#include "platform/firebase/future.h"

namespace platform {

// How a request ended, in the web request's own terms: a status of 400 or more is a protocol error,
// any status below it (redirects included) a success.
enum class HttpResult { Success = 1, ConnectionError = 2, ProtocolError = 3 };

std::string_view HttpResultName(HttpResult result);

// One request to send.
struct HttpRequest {
  std::string method = "HEAD";
  std::string url;
  // Whole seconds before the request gives up; 0 waits for ever.
  int timeoutSeconds = 0;
};

// The end of one request. `responseCode` is 0 when no answer came back; `error` is empty on success.
struct HttpResponse {
  HttpResult result = HttpResult::ConnectionError;
  long responseCode = 0;
  std::string error;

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
