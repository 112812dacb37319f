/*
 * Reads the engine wall clock and its UTC offset afresh on each call, then derives either a
 * millisecond count or a date text from that local time.
 */
#include "game/save/time_wrapper.h"

#include "engine/core/time.h"
#include "engine/text/date_time.h"

namespace game {
namespace {

engine::text::DateTime LocalNow() {
  return engine::text::DateTime::FromUnixMilliseconds(engine::WallClock::NowUnixMilliseconds(),
                                                      engine::WallClock::UtcOffsetMinutes());
}

}  // namespace

std::int64_t TimeWrapper::GetCurrentMilliseconds() {
  return LocalNow().Ticks() / engine::text::TimeSpan::TicksPerMillisecond;
}

std::string TimeWrapper::GetCurrentDate() { return LocalNow().ToString("MM/dd/yyyy"); }

}  // namespace game
