/*
 * Records binds on the hub asset, empties it again, and finds it through a weak reference that
 * does not own it. Clearing resets the object in place, so pointers and weak references held
 * elsewhere stay usable. A lookup loads from the resources when that reference is empty or
 * expired.
 */
#include "framework/ads/api/net_events_hub.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/statics.h"
#include "engine/core/time.h"
#include "engine/text/date_time.h"
#include "framework/common/load_source.h"

namespace tarn {

namespace {

// The located hub; the resources own it, so a reset or an unload of theirs expires the reference.
engine::WeakRef<NetEventsHub>& CachedHub() {
  // Allocated once and not freed, so it stays usable during static destruction; the reset hook is
  // registered once too.
  static engine::WeakRef<NetEventsHub>* hub = [] {
    auto* h = new engine::WeakRef<NetEventsHub>();
    engine::Statics::OnReset("tarn.net_events_hub", [] { CachedHub().reset(); });
    return h;
  }();
  return *hub;
}

std::string UtcNowRoundTrip() {
  return engine::text::DateTime::FromUnixMillisecondsUtc(engine::WallClock::NowUnixMilliseconds()).ToString("O");
}

}  // namespace

void NetEventsHub::MarkBound(std::string_view binderName) {
  isBound = true;
  boundBy = std::string(binderName);
  ++bindCount;
  lastBindTimeUtc = UtcNowRoundTrip();
}

void NetEventsHub::ClearAllDelegates() {
  const std::int32_t count = bindCount;
  std::string time = std::move(lastBindTimeUtc);
  // Saved because the assignment below also overwrites the name held by the base class.
  std::string assetName = name();
  *this = NetEventsHub();  // every delegate empty; the identity stays (see Lifetime)
  bindCount = count;
  lastBindTimeUtc = std::move(time);
  set_name(std::move(assetName));
}

NetEventsHub* NetHubLocator::GetHub() {
  engine::WeakRef<NetEventsHub>& cached = CachedHub();
  if (NetEventsHub* hub = cached.get()) return hub;
  cached = LoadSource::LoadObject<NetEventsHub>(NetEventsHub::kAssetName);
  if (!cached) engine::Debug::LogWarning("[NetHubLocator] NetEventsHub not found at Resources.");
  return cached.get();
}

void NetHubLocator::ResetCache() { CachedHub().reset(); }

}  // namespace tarn
