#pragma once
// The simulated HTTP client: answers each request on its own SDK thread after a scripted latency.
//
// A request ends after its route's latency with its route's status or failure. The first route whose
// host and path match the request's URL applies; without one the request gets the default answer:
// 204 on a path ending in "/generate_204", 200 on any other. While the device is offline (when the
// request is sent or when its answer is due) it fails with kHttpDnsError. A request whose time-out
// runs out first ends then with kHttpTimeoutError. A "timeout" failure never answers, so the request
// ends at its time-out, or never without one. An answer to a GET carries its route's body (empty without
// a route or a body), an answer to any other method none. A request's progress reads 0 until its answer
// lands, then 1; it stays 0 when no answer comes.
//
// Scenario section "http" (every key optional; absent keys keep the current value):
//   "latency": seconds of real time before an answer (default 0.05)
//   "routes":  [{"host": "www.google.com", "path": "/generate_204", "status": 200,
//                "failure": "timeout" | "dns" | "connect", "latency": 0.4,
//                "body": "text" | "png": {"width": 4, "height": 2, "color": [1, 0.5, 0]}}, ...]
//              replaces the whole list. "host" (compared without case) and "path" (exact, without the
//              query) may each be left out to match any; "status" (100 to 599) replaces the default
//              answer; "failure" wins over "status"; "latency" replaces the section's latency. "body" is
//              the answer's body as text; "png" makes it a PNG picture of that size (1 to 4096 pixels a
//              side) in one opaque colour, red, green and blue from 0 to 1. A route has at most one of them.
// Wrong types, unknown keys or values out of range raise platform::ScriptError.

#include <cstdint>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/http/http_client.h"

namespace platform {

// A scripted way for a request to fail without an answer.
enum class HttpFailure { None, Timeout, Dns, Connect };

// The answer for the requests a host and path match.
struct HttpRoute {
  std::string host;  // empty: any host
  std::string path;  // empty: any path
  std::optional<long> status;
  HttpFailure failure = HttpFailure::None;
  std::optional<double> latency;
  std::vector<std::uint8_t> body = {};
};

// How the simulated client answers.
struct HttpScript {
  double latency = 0.05;
  std::vector<HttpRoute> routes;
};

// The simulation behind IHttpClient.
class SimHttpClient final : public IHttpClient {
 public:
  static constexpr std::string_view kSdk = "Http";

  Future<HttpResponse> Send(HttpRequest request) override;

  void SetScript(HttpScript script);
  HttpScript script() const;
  void Configure(const nlohmann::json& section);
  void Reset();

 private:
  mutable std::mutex mutex_;
  HttpScript script_;
};

}  // namespace platform
