/*
 * Holds the script of a simulated phone and pushes it into the engine's screen, wall clock and
 * network reachability. Configure reads a scenario section into a copy of the script and passes it
 * to SetScript, which normalises, stores and applies it. After that, Update compares the real time
 * with the connectivity timeline and touches reachability only when the number of passed changes
 * differs. The mutex is not recursive, so methods that lock it are called only after it has been
 * released.
 */
#include "platform/device/device.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <nlohmann/json.hpp>

#include "engine/core/application.h"
#include "engine/core/screen.h"
#include "engine/core/statics.h"
#include "engine/core/time.h"
#include "engine/text/date_time.h"
#include "platform/sdk/script_reader.h"

namespace platform {

namespace {

std::string Lower(std::string text) {
  // The cast to unsigned char matters: std::tolower is undefined for negative values other than
  // EOF, which a plain char can hold for non-ASCII bytes.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Android reports country codes in lower case whatever the carrier wrote.
void Normalise(DeviceScript& s) {
  s.simCountry = Lower(std::move(s.simCountry));
  s.networkCountry = Lower(std::move(s.networkCountry));
  // ChangesPassed stops at the first future entry and so needs ascending times. The sort is
  // stable, so of two entries with the same time the one written later wins.
  std::stable_sort(s.connectivity.begin(), s.connectivity.end(),
                   [](const ConnectivityChange& a, const ConnectivityChange& b) { return a.at < b.at; });
}

void ReadScreen(const nlohmann::json& section, const std::string& path, DeviceScreen& screen) {
  ScriptReader r(section, path);
  r.Read("width", screen.width);
  r.Read("height", screen.height);
  r.Read("dpi", screen.dpi);
  if (screen.width <= 0) r.Fail("width", "must be positive");
  if (screen.height <= 0) r.Fail("height", "must be positive");
  // Sizes in density-independent units divide by dpi / 160: far outside a phone's range they turn to
  // nothing or to infinities.
  if (!(screen.dpi >= kMinDpi && screen.dpi <= kMaxDpi)) r.Fail("dpi", "must be from 1 to 10000 dots per inch");
  if (const nlohmann::json* area = r.Find("safeArea")) {
    ScriptReader a(*area, r.PathOf("safeArea"));
    // Missing keys fall back to the current safe area, or else to the whole screen as just read.
    // On a 1080 by 2400 screen, {"y": 100, "height": 2300} gives x 0, y 100, width 1080, height
    // 2300.
    engine::Rect rect = screen.safeArea.value_or(
        engine::Rect(0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)));
    a.Read("x", rect.x);
    a.Read("y", rect.y);
    a.Read("width", rect.width);
    a.Read("height", rect.height);
    if (rect.width < 0 || rect.height < 0) a.Fail("width", "and height must not be negative");
    a.Finish();
    screen.safeArea = rect;
  }
  r.Finish();
}

std::vector<ConnectivityChange> ReadConnectivity(const nlohmann::json& list, const std::string& path) {
  if (!list.is_array()) throw ScriptError("\"" + path + "\" must be a list");
  std::vector<ConnectivityChange> out;
  for (std::size_t i = 0; i < list.size(); ++i) {
    ScriptReader r(list[i], path + "[" + std::to_string(i) + "]");
    // Without this check a missing key would silently take the struct's default, time 0 or online.
    if (!r.Has("at") || !r.Has("online")) r.Fail("at", "and \"online\" are both required");
    ConnectivityChange c;
    r.Read("at", c.at);
    r.Read("online", c.online);
    r.Finish();
    out.push_back(c);
  }
  return out;
}

// The start of the run's wall clock: a date and time with its zone, so that the phone's local time is
// what the scenario says.
void ReadClock(ScriptReader& r, DeviceScript& s) {
  std::string text;
  r.Read("clock", text);
  engine::text::DateTime start;
  // A time without a zone is refused because it names no definite instant.
  // "2027-01-01T12:00:00+07:00" is 05:00 UTC.
  if (!engine::text::DateTime::TryParse(text, start) || start.Kind() == engine::text::DateTimeKind::Unspecified)
    r.Fail("clock", "must be an ISO 8601 date and time with \"Z\" or an offset, such as \"2027-01-01T12:00:00+07:00\"");
  s.clockStartUnixMs = start.ToUnixMilliseconds();
  // The wall clock shows UTC instants of the years 1 to 9999 only.
  try {
    (void)engine::text::DateTime::FromUnixMillisecondsUtc(*s.clockStartUnixMs);
  } catch (const std::out_of_range&) {
    r.Fail("clock", "must be a moment from 0001-01-01T00:00:00Z to 9999-12-31T23:59:59.999Z");
  }
  // For +07:00 the offset is 420 minutes; for "Z" it is 0.
  s.clockUtcOffsetMinutes = start.Kind() == engine::text::DateTimeKind::Local ? start.UtcOffsetMinutes() : 0;
}

}  // namespace

Device& Device::Current() {
  static Device* device = [] {
    auto* d = new Device();
    engine::Statics::OnReset("platform.device", [] { Current().Reset(); });
    return d;
  }();
  return *device;
}

void Device::SetScript(DeviceScript script) {
  // Works on the caller's copy, before the lock is taken.
  Normalise(script);
  {
    std::lock_guard lock(mutex_);
    script_ = std::move(script);
  }
  // Must stay outside the block above: Apply locks the same mutex and would deadlock.
  Apply();
}

DeviceScript Device::script() const {
  std::lock_guard lock(mutex_);
  return script_;
}

void Device::Configure(const nlohmann::json& section) {
  // Nothing is stored until the whole section has been read, so a ScriptError leaves both the
  // script and the engine as they were.
  DeviceScript s = script();
  ScriptReader r(section, "device");
  r.Read("androidId", s.androidId);
  r.Read("simCountry", s.simCountry);
  r.Read("networkCountry", s.networkCountry);
  r.Read("model", s.model);
  r.Read("os", s.os);
  if (const nlohmann::json* screen = r.Find("screen")) ReadScreen(*screen, r.PathOf("screen"), s.screen);
  if (const nlohmann::json* list = r.Find("connectivity")) s.connectivity = ReadConnectivity(*list, r.PathOf("connectivity"));
  if (r.Has("clock")) ReadClock(r, s);
  r.Finish();
  SetScript(std::move(s));
}

std::string Device::androidId() const {
  std::lock_guard lock(mutex_);
  return script_.androidId;
}
std::string Device::simCountry() const {
  std::lock_guard lock(mutex_);
  return script_.simCountry;
}
std::string Device::networkCountry() const {
  std::lock_guard lock(mutex_);
  return script_.networkCountry;
}
std::string Device::model() const {
  std::lock_guard lock(mutex_);
  return script_.model;
}
std::string Device::os() const {
  std::lock_guard lock(mutex_);
  return script_.os;
}

// The caller must hold mutex_. The result is a count, so the entry in force is at index count - 1.
// With changes at 0 and 5, a time of 3 gives 1 and a time of 5 gives 2. The small tolerance lets a
// time that rounding left just under a change count as having reached it.
std::size_t Device::ChangesPassed(double now) const {
  std::size_t n = 0;
  while (n < script_.connectivity.size() && script_.connectivity[n].at <= now + 1e-9) ++n;
  return n;
}

bool Device::IsOnlineAt(double realtime) const {
  std::lock_guard lock(mutex_);
  std::size_t n = ChangesPassed(realtime);
  return n == 0 ? true : script_.connectivity[n - 1].online;
}

bool Device::isOnline() const { return IsOnlineAt(engine::Time::realtimeSinceStartupAsDouble()); }

// Locks through IsOnlineAt, so it must not be called with mutex_ held.
void Device::ApplyConnectivity(double now) {
  bool online = IsOnlineAt(now);
  engine::Application::set_internetReachability(online ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                                       : engine::NetworkReachability::NotReachable);
}

void Device::Apply() {
  DeviceScreen screen;
  // One reading of the time serves the change count, the clock and the reachability, so they all
  // describe the same moment.
  double now = engine::Time::realtimeSinceStartupAsDouble();
  {
    std::lock_guard lock(mutex_);
    screen = script_.screen;
    // Marks these changes as done, so the next Update does not set reachability again for them.
    changesApplied_ = ChangesPassed(now);
  }
  std::optional<std::int64_t> clockStart;
  int clockOffset = 0;
  {
    std::lock_guard lock(mutex_);
    // The scripted start is moved on by the time already run: applied at 2.5 seconds, the clock is
    // set to the start plus 2500 ms.
    clockStart = script_.clockStartUnixMs;
    clockOffset = script_.clockUtcOffsetMinutes;
  }
  // The script gives the time at the start of the run, the engine takes the time now.
  if (clockStart) engine::WallClock::SetVirtual(*clockStart + static_cast<std::int64_t>(now * 1000.0), clockOffset);
  engine::Screen::Configure(screen.width, screen.height, screen.dpi);
  // Set after Configure, so that the scripted area is the last one written.
  if (screen.safeArea) engine::Screen::set_safeArea(*screen.safeArea);
  ApplyConnectivity(now);
}

void Device::Update() {
  double now = engine::Time::realtimeSinceStartupAsDouble();
  {
    std::lock_guard lock(mutex_);
    std::size_t passed = ChangesPassed(now);
    // Compares counts, not online states: a passed entry that repeats the current state still sets
    // reachability again.
    if (passed == changesApplied_) return;
    changesApplied_ = passed;
  }
  ApplyConnectivity(now);
}

void Device::Reset() {
  std::lock_guard lock(mutex_);
  script_ = DeviceScript{};
  // Reset does not push anything to the engine itself. The default timeline has an entry at 0, so
  // the next Update counts 1 against this 0 and sets reachability to online.
  changesApplied_ = 0;
}

}  // namespace platform
