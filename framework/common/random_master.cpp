/*
 * Turns draws from the engine's generator into percent chances, weighted picks and range picks
 * with exclusions. The weighted pick leaves the interval search to RateIndexAt, which takes the
 * draw as a parameter and so gives the same index for the same input. The range pick needs one
 * draw at most, however many values are excluded.
 */
#include "framework/common/random_master.h"

#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/log.h"

namespace tarn {

bool RandomMaster::RandomRate(float rate) { return engine::Random::Range(0.f, 100.f) < rate; }

int RandomMaster::RandomRate(std::span<const float> listRate) {
  return RateIndexAt(listRate, engine::Random::Range(0.f, 100.f));
}

int RandomMaster::RateIndexAt(std::span<const float> listRate, float draw) {
  float sum = 0;
  for (std::size_t i = 0; i < listRate.size(); ++i) {
    const float before = sum;
    sum += listRate[i];
    // With weights {0, 100} and a draw of 0, the first interval [0, 0) is empty, so index 1 is
    // returned.
    if (draw >= before && draw < sum) return static_cast<int>(i);
  }
  return static_cast<int>(listRate.size());
}

std::optional<int> RandomMaster::RandomRangeExcept(int start, int end, std::span<const int> excepts) {
  // Drawing until a value is allowed never ends when none is: count the allowed values instead and
  // map a uniform draw over them onto the range, stepping over the excluded ones.
  std::vector<int> excluded;
  for (int e : excepts)
    if (e >= start && e < end) excluded.push_back(e);
  // The count of allowed values needs the duplicates gone, and the stepping loop needs ascending
  // order.
  std::sort(excluded.begin(), excluded.end());
  excluded.erase(std::unique(excluded.begin(), excluded.end()), excluded.end());
  const std::int64_t span = end > start ? std::int64_t{end} - start : 0;
  const std::int64_t allowed = span - static_cast<std::int64_t>(excluded.size());
  if (allowed <= 0) {
    engine::Debug::LogWarning([&] {
      return "[RandomMaster] RandomRangeExcept: no allowed value in [" + std::to_string(start) + ", " +
             std::to_string(end) + ")";
    });
    return std::nullopt;
  }
  const std::int64_t k = allowed <= std::numeric_limits<int>::max()
                             ? engine::Random::Range(0, static_cast<int>(allowed))
                             : static_cast<std::int64_t>(engine::Random::NextUInt() % static_cast<std::uint64_t>(allowed));
  std::int64_t value = std::int64_t{start} + k;
  // Example: [0, 6) without 2 and 4 allows four values. A k of 2 starts at 2, steps over the
  // excluded 2 to 3, and stops because 4 is greater than 3.
  for (int e : excluded) {
    if (e > value) break;
    ++value;
  }
  return static_cast<int>(value);
}

}  // namespace tarn
