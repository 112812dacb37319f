/*
 * Answers HTTP requests from a script: Send records the request, matches its URL against the
 * routes and queues the answer on the SDK scheduler after the chosen latency. It works on a copy
 * of the script, so a later change does not touch requests already sent. Every answer passes
 * through Settle, which records it and completes the promise. Scripts arrive as JSON or as a
 * struct, and both ways end in SetScript, which cleans the latencies and swaps the script under
 * the mutex.
 */
#include "platform/http/sim_http_client.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <limits>
#include <utility>

#include "engine/render/image_conversion.h"
#include "engine/render/renderer.h"
#include "platform/device/device.h"
#include "platform/sdk/script_reader.h"
#include "platform/sdk/sdk_calls.h"
#include "platform/sdk/sdk_scheduler.h"

namespace platform {

namespace {

// None has no name here, so a script cannot ask for it; a route leaves the key out instead.
constexpr std::array<std::pair<HttpFailure, std::string_view>, 3> kFailureNames = {{
    {HttpFailure::Timeout, "timeout"},
    {HttpFailure::Dns, "dns"},
    {HttpFailure::Connect, "connect"},
}};

// The parts of a URL that routes match on.
struct UrlParts {
  std::string host;  // lower case, without user or port
  std::string path;  // without query or fragment; "/" when the URL has none
};

// Gives nothing when the scheme or the host is missing or empty. An authority of "user@Host:8080"
// becomes the host "host".
std::optional<UrlParts> SplitUrl(std::string_view url) {
  const std::size_t scheme = url.find("://");
  if (scheme == std::string_view::npos || scheme == 0) return std::nullopt;
  std::string_view rest = url.substr(scheme + 3);
  const std::size_t authorityEnd = std::min(rest.find_first_of("/?#"), rest.size());
  std::string_view authority = rest.substr(0, authorityEnd);
  // The user part goes first because it may hold a colon itself: in "user:pw@host" the port search
  // would otherwise cut at the wrong one.
  if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  if (const std::size_t colon = authority.rfind(':'); colon != std::string_view::npos)
    authority = authority.substr(0, colon);
  if (authority.empty()) return std::nullopt;
  UrlParts parts;
  for (char c : authority) parts.host += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::string_view path = rest.substr(authorityEnd);
  path = path.substr(0, std::min(path.find_first_of("?#"), path.size()));
  parts.path = path.empty() ? "/" : std::string(path);
  return parts;
}

bool SameHost(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

// The first matching route wins, so narrow routes must stand before general ones. An empty host or
// path matches everything; a path must otherwise be equal, case included. The result points into
// `script` and is valid only as long as that is.
const HttpRoute* FindRoute(const HttpScript& script, const UrlParts& url) {
  for (const HttpRoute& route : script.routes) {
    if (!route.host.empty() && !SameHost(route.host, url.host)) continue;
    if (!route.path.empty() && route.path != url.path) continue;
    return &route;
  }
  return nullptr;
}

HttpResponse Failed(std::string_view error) { return {HttpResult::ConnectionError, 0, std::string(error)}; }

HttpResponse Answered(long status, std::vector<std::uint8_t> body) {
  if (status >= 400) return {HttpResult::ProtocolError, status, HttpStatusLine(status), std::move(body)};
  return {HttpResult::Success, status, {}, std::move(body)};
}

long DefaultStatus(const UrlParts& url) { return url.path.ends_with("/generate_204") ? 204 : 200; }

// The largest side of a scripted picture.
constexpr int kMaxPngSide = 4096;

// Builds a picture of one colour and returns it as PNG bytes. The checks rely on Fail not
// returning, since `channels` is used right after the test for null, and the size is checked
// before the texture is made.
std::vector<std::uint8_t> ReadPng(const nlohmann::json& section, const std::string& path) {
  ScriptReader r(section, path);
  int width = 0, height = 0;
  r.Read("width", width);
  r.Read("height", height);
  for (const auto& [key, side] : {std::pair<const char*, int>{"width", width}, {"height", height}})
    if (side < 1 || side > kMaxPngSide) r.Fail(key, "must be from 1 to " + std::to_string(kMaxPngSide));
  engine::Color color;
  const nlohmann::json* channels = r.Find("color");
  if (!channels) r.Fail("color", "is missing");
  if (!channels->is_array() || channels->size() != 3) r.Fail("color", "must be a list of red, green and blue");
  float* targets[] = {&color.r, &color.g, &color.b};
  for (std::size_t i = 0; i < 3; ++i) {
    const nlohmann::json& c = (*channels)[i];
    if (!c.is_number() || !(c.get<double>() >= 0 && c.get<double>() <= 1))
      r.Fail("color", "channels must be from 0 to 1");
    *targets[i] = c.get<float>();
  }
  r.Finish();
  engine::Texture2D picture(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) picture.SetPixel(x, y, color);
  return engine::ImageConversion::EncodeToPNG(picture);
}

// Ends the request; a progress is given for an answer, whose body has then arrived.
void Settle(const Promise<HttpResponse>& promise, const std::string& url, HttpResponse response,
            const std::shared_ptr<HttpProgress>& progress = nullptr) {
  // Set before the promise completes, so a continuation already reads a progress of 1.
  if (progress) progress->set_downloadProgress(1);
  SdkCalls::RecordCallback(SimHttpClient::kSdk, "Send",
                           {{"url", url},
                            {"result", HttpResultName(response.result)},
                            {"status", response.responseCode},
                            {"error", response.error}});
  // Comes last: the record above still reads the response that is moved away here, and it is in
  // place before any continuation can look for it.
  promise.SetResult(std::move(response));
}

}  // namespace

Future<HttpResponse> SimHttpClient::Send(HttpRequest request) {
  // `route` below points into this copy, so the copy must live until the end of the call; the
  // queued work captures plain values instead.
  const HttpScript s = script();
  SdkCalls::Record(kSdk, "Send",
                   {{"method", request.method}, {"url", request.url}, {"timeout", request.timeoutSeconds}});
  Promise<HttpResponse> promise;
  // No timeout becomes infinity, so no finite latency can reach it.
  const double timeout = request.timeoutSeconds > 0 ? request.timeoutSeconds : std::numeric_limits<double>::infinity();
  const std::optional<UrlParts> url = SplitUrl(request.url);
  if (!url) {
    // Even a malformed URL is answered through the scheduler, because the future must not settle
    // inside Send.
    SdkScheduler::Schedule(kSdk, 0, [promise, u = request.url] { Settle(promise, u, Failed(kHttpMalformedUrlError)); });
    return promise.GetFuture();
  }

  const HttpRoute* route = FindRoute(s, *url);
  const double latency = route && route->latency ? *route->latency : s.latency;
  HttpFailure failure = route ? route->failure : HttpFailure::None;
  // Being offline overrides whatever the route scripts, a timeout included.
  if (!Device::Current().isOnline()) failure = HttpFailure::Dns;
  const long status = route && route->status ? *route->status : DefaultStatus(*url);
  std::vector<std::uint8_t> body = route && request.method == "GET" ? route->body : std::vector<std::uint8_t>{};

  // A latency equal to the timeout counts as timed out: with both at 5 seconds the error comes at
  // 5. Without a timeout, a scripted one queues nothing and the future stays pending.
  if (failure == HttpFailure::Timeout || latency >= timeout) {
    if (timeout < std::numeric_limits<double>::infinity()) {
      SdkScheduler::Schedule(kSdk, timeout,
                             [promise, u = request.url] { Settle(promise, u, Failed(kHttpTimeoutError)); });
    }
    return promise.GetFuture();
  }
  SdkScheduler::Schedule(
      kSdk, latency,
      [promise, u = request.url, failure, status, body = std::move(body), progress = request.progress]() mutable {
        // The device may have gone offline while the request was on its way.
        HttpFailure f = failure;
        if (f == HttpFailure::None && !Device::Current().isOnline()) f = HttpFailure::Dns;
        switch (f) {
          case HttpFailure::Dns: Settle(promise, u, Failed(kHttpDnsError)); break;
          case HttpFailure::Connect: Settle(promise, u, Failed(kHttpConnectError)); break;
          // A timeout has already returned above, so only None gets here. The progress is passed
          // for this case alone and stays untouched on a failure.
          case HttpFailure::Timeout:
          case HttpFailure::None: Settle(promise, u, Answered(status, std::move(body)), progress); break;
        }
      });
  return promise.GetFuture();
}

void SimHttpClient::SetScript(HttpScript script) {
  // The negated test catches NaN as well as negative numbers, as NaN >= 0 is false; both become 0.
  if (!(script.latency >= 0)) script.latency = 0;
  for (HttpRoute& route : script.routes)
    if (route.latency && !(*route.latency >= 0)) route.latency = 0;
  std::lock_guard lock(mutex_);
  script_ = std::move(script);
}

HttpScript SimHttpClient::script() const {
  std::lock_guard lock(mutex_);
  return script_;
}

// Starts from the current script, so keys left out keep their values. Nothing is stored before the
// final SetScript, so an error on the way leaves the old script in force.
void SimHttpClient::Configure(const nlohmann::json& section) {
  HttpScript s = script();
  ScriptReader r(section, "http");
  r.ReadSeconds("latency", s.latency);
  if (const nlohmann::json* list = r.Find("routes")) {
    const std::string path = r.PathOf("routes");
    if (!list->is_array()) throw ScriptError("\"" + path + "\" must be a list");
    // A given list replaces the old routes rather than adding to them.
    s.routes.clear();
    for (std::size_t i = 0; i < list->size(); ++i) {
      ScriptReader e((*list)[i], path + "[" + std::to_string(i) + "]");
      HttpRoute route;
      e.Read("host", route.host);
      e.Read("path", route.path);
      // The status stays unset when the key is absent, which lets Send fall back to the default
      // for the path.
      if (e.Has("status")) {
        int status = 0;
        e.Read("status", status);
        if (status < 100 || status > 599) e.Fail("status", "must be from 100 to 599");
        route.status = status;
      }
      if (e.Has("failure")) {
        std::string name;
        e.Read("failure", name);
        auto it =
            std::find_if(kFailureNames.begin(), kFailureNames.end(), [&](const auto& f) { return f.second == name; });
        if (it == kFailureNames.end()) e.Fail("failure", "is not \"timeout\", \"dns\" or \"connect\": " + name);
        route.failure = it->first;
      }
      if (e.Has("latency")) {
        double latency = 0;
        e.ReadSeconds("latency", latency);
        route.latency = latency;
      }
      // Both keys fill the same body, so one would overwrite the other.
      if (e.Has("body") && e.Has("png")) e.Fail("png", "cannot stand beside \"body\"");
      if (e.Has("body")) {
        std::string text;
        e.Read("body", text);
        route.body.assign(text.begin(), text.end());
      }
      if (const nlohmann::json* png = e.Find("png")) route.body = ReadPng(*png, e.PathOf("png"));
      e.Finish();
      s.routes.push_back(std::move(route));
    }
  }
  r.Finish();
  SetScript(std::move(s));
}

void SimHttpClient::Reset() { SetScript(HttpScript{}); }

}  // namespace platform
