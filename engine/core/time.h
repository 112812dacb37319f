#pragma once
// Frame time as game code reads it: scaled and unscaled deltas, fixed step, time scale, real time.

#include <cstdint>
#include <functional>

namespace engine {

class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
  static void set_fixedDeltaTime(float seconds);
  static float maximumDeltaTime();
  static float time();
  static double timeAsDouble();
  static float unscaledTime();
  static double unscaledTimeAsDouble();
  static float fixedTime();
  // Real seconds since start; goes on while the time scale is 0 and while the app is paused.
  static float realtimeSinceStartup();
  static double realtimeSinceStartupAsDouble();
  static float timeScale();
  static void set_timeScale(float scale);
  static int frameCount();
  // True while the fixed-step callbacks of a frame run.
  static bool inFixedTimeStep();
};

// Which clock a delay counts on.
enum class TimeKind { Scaled, Unscaled, Realtime };

// The local wall clock (date and time with the time zone). Virtual by default so runs repeat; it starts
// at a settable moment and moves with real time since start.
class WallClock {
 public:
  // Milliseconds since 1970-01-01 UTC.
  static std::int64_t NowUnixMilliseconds();
  // Offset of local time from UTC, in minutes.
  static int UtcOffsetMinutes();
  // Virtual clock: the wall time at start and the zone.
  static void SetVirtual(std::int64_t startUnixMs, int utcOffsetMinutes);
  // The machine's own clock and zone.
  static void UseSystem();
};

}  // namespace engine
