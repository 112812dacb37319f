#pragma once
// Random helpers over the engine's generator: a percent chance, a pick by percentage weights, a uniform
// pick from a list, a range draw with exclusions, and a picker that repeats no value within a cycle.

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/random.h"

namespace tarn {

class RandomMaster {
 public:
  // True with a chance of rate percent: never for 0 or less, always above 100.
  static bool RandomRate(float rate);
  // The index picked by percentage weights (not normalised), or the number of weights when the draw
  // falls beyond their sum, which callers read as nothing picked.
  static int RandomRate(std::span<const float> listRate);
  // The pick of RandomRate(listRate) for a draw in [0, 100]: the first weight whose interval
  // [sum before, sum after) holds the draw.
  static int RateIndexAt(std::span<const float> listRate, float draw);

  // One element picked uniformly; the element type's default for an empty list.
  template <class T>
  static T RandomInList(std::span<const T> listRandom) {
    if (listRandom.empty()) return T{};
    return listRandom[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(listRandom.size())))];
  }
  template <class T>
  static T RandomInList(const std::vector<T>& listRandom) {
    return RandomInList(std::span<const T>(listRandom));
  }

  // An integer in [start, end) that is not in excepts, uniform over the allowed values. Nothing (and a
  // warning) when the range is empty or every value in it is excluded.
  static std::optional<int> RandomRangeExcept(int start, int end, std::span<const int> excepts);
};

// Draws every value of its set once, in random order, before any value comes again. A value present
// twice in the set comes twice per cycle; a new cycle may start with the value that ended the last.
template <class T>
class RandomNoRepeat {
 public:
  template <class Range>
  explicit RandomNoRepeat(const Range& listR) : listRandom_(std::begin(listR), std::end(listR)), listTemp_(listRandom_) {}

  // The next value; the element type's default every time for an empty set.
  T Random() {
    if (listTemp_.empty()) listTemp_ = listRandom_;
    T picked = RandomMaster::RandomInList(listTemp_);
    auto it = std::find(listTemp_.begin(), listTemp_.end(), picked);
    if (it != listTemp_.end()) listTemp_.erase(it);
    return picked;
  }

  // The values not drawn yet in the current cycle.
  const std::vector<T>& ListTemp() const { return listTemp_; }
  void set_ListTemp(std::vector<T> values) { listTemp_ = std::move(values); }
  // The whole set, as it was given.
  const std::vector<T>& listRandom() const { return listRandom_; }

 private:
  std::vector<T> listRandom_;
  std::vector<T> listTemp_;
};

}  // namespace tarn
