/*
 * Turns HTTP results and status codes into text by searching two small constant tables. A value
 * that is not listed still gets an answer, so callers need no check of their own.
 */
#include "platform/http/http_client.h"

#include <array>
#include <utility>

namespace platform {

namespace {

constexpr std::array<std::pair<HttpResult, std::string_view>, 3> kResultNames = {{
    {HttpResult::Success, "Success"},
    {HttpResult::ConnectionError, "ConnectionError"},
    {HttpResult::ProtocolError, "ProtocolError"},
}};

constexpr std::array<std::pair<long, std::string_view>, 14> kReasons = {{
    {200, "OK"},
    {201, "Created"},
    {204, "No Content"},
    {301, "Moved Permanently"},
    {302, "Found"},
    {304, "Not Modified"},
    {307, "Temporary Redirect"},
    {400, "Bad Request"},
    {403, "Forbidden"},
    {404, "Not Found"},
    {429, "Too Many Requests"},
    {500, "Internal Server Error"},
    {502, "Bad Gateway"},
    {503, "Service Unavailable"},
}};

}  // namespace

std::string_view HttpResultName(HttpResult result) {
  for (const auto& [value, name] : kResultNames)
    if (value == result) return name;
  return "Unknown";
}

// The reason is added only for a listed code: 503 gives "HTTP/1.1 503 Service Unavailable", while
// 418 ends after the number, without a trailing space.
std::string HttpStatusLine(long code) {
  std::string line = "HTTP/1.1 " + std::to_string(code);
  for (const auto& [value, reason] : kReasons) {
    if (value == code) {
      line += ' ';
      line += reason;
      break;
    }
  }
  return line;
}

}  // namespace platform
