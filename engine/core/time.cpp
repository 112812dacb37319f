/*
 * Answers time queries from the TimeState and wall clock settings held by Runtime. Nothing here
 * advances a frame; the setters change only the fixed step, the time scale and the choice of wall
 * clock. The virtual wall clock is built on realtimeSinceStartupAsDouble, so both move together.
 */
#include "engine/core/time.h"

#include <chrono>
#include <ctime>

#include "engine/core/runtime.h"

namespace engine {

namespace {
TimeState& T() { return Runtime::Get().time; }
}  // namespace

// Inside a fixed step this is the whole fixed step, not multiplied by the scale: with a step of
// 0.02 and scale 2 it stays 0.02. At scale 0 it is 0.
float Time::deltaTime() { return static_cast<float>(T().inFixed ? T().fixedDeltaTime * (T().timeScale > 0 ? 1 : 0) : T().deltaTime); }
float Time::unscaledDeltaTime() { return static_cast<float>(T().unscaledDeltaTime); }
float Time::fixedDeltaTime() { return static_cast<float>(T().fixedDeltaTime); }
void Time::set_fixedDeltaTime(float seconds) {
  // Zero and negative steps are ignored and the previous step stays.
  if (seconds > 0) T().fixedDeltaTime = seconds;
}
float Time::maximumDeltaTime() { return static_cast<float>(T().maximumDeltaTime); }
float Time::time() { return static_cast<float>(T().inFixed ? T().fixedTime : T().time); }
// Keeps precision that the float version loses: near 100000 seconds, neighbouring floats are 1/128
// s apart.
double Time::timeAsDouble() { return T().inFixed ? T().fixedTime : T().time; }
float Time::unscaledTime() { return static_cast<float>(T().unscaledTime); }
double Time::unscaledTimeAsDouble() { return T().unscaledTime; }
float Time::fixedTime() { return static_cast<float>(T().fixedTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(realtimeSinceStartupAsDouble()); }
double Time::realtimeSinceStartupAsDouble() {
  Runtime& rt = Runtime::Get();
  if (rt.realtimeClock) {
    // The steady clock does not jump when the machine's date is changed.
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - rt.realStart).count();
  }
  return rt.time.realtime;
}
float Time::timeScale() { return static_cast<float>(T().timeScale); }
// A negative scale becomes 0, so scaled time can stop but not run backwards.
void Time::set_timeScale(float scale) { T().timeScale = scale < 0 ? 0 : scale; }
int Time::frameCount() { return T().frameCount; }
bool Time::inFixedTimeStep() { return T().inFixed; }

std::int64_t WallClock::NowUnixMilliseconds() {
  Runtime& rt = Runtime::Get();
  if (rt.wallSystem) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
  }
  // With a start of 1000 ms and 2.5 s elapsed this gives 3500.
  return rt.wallStartMs + static_cast<std::int64_t>(Time::realtimeSinceStartupAsDouble() * 1000.0);
}

int WallClock::UtcOffsetMinutes() {
  Runtime& rt = Runtime::Get();
  if (!rt.wallSystem) return rt.wallOffsetMinutes;
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_gmtoff is in seconds east of UTC, so 19800 gives 330 minutes.
  return static_cast<int>(local.tm_gmtoff / 60);
}

// Called with 5000 after 2 s of running, it stores a start of 3000, and NowUnixMilliseconds then
// returns 3000 + 2000 = 5000.
void WallClock::SetVirtual(std::int64_t startUnixMs, int utcOffsetMinutes) {
  Runtime& rt = Runtime::Get();
  rt.wallSystem = false;
  // The virtual clock counts from the start of the run, so shift the start by the time already run.
  rt.wallStartMs = startUnixMs - static_cast<std::int64_t>(Time::realtimeSinceStartupAsDouble() * 1000.0);
  rt.wallOffsetMinutes = utcOffsetMinutes;
}

// The virtual start and offset are kept but not read while the system clock is in use.
void WallClock::UseSystem() { Runtime::Get().wallSystem = true; }

}  // namespace engine
