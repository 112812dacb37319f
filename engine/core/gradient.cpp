/*
 * Sorts colour keys by time once, on construction, so evaluation can walk them in order and blend
 * the first pair whose later key is not before the asked time.
 */
#include "engine/core/gradient.h"

#include <algorithm>

namespace engine {

Gradient::Gradient(std::vector<GradientColorKey> keys) : keys_(std::move(keys)) {
  // Stable, so keys sharing a time keep their given order: the earlier colours that exact time,
  // the later starts the blend after it.
  std::stable_sort(keys_.begin(), keys_.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
}

Gradient Gradient::Spread(const std::vector<Color>& colors) {
  std::vector<GradientColorKey> keys;
  const std::size_t n = colors.size();
  // Three colours land at 0, 0.5 and 1; the n > 1 test avoids dividing by zero.
  for (std::size_t i = 0; i < n; ++i)
    keys.push_back({colors[i], n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.f});
  return Gradient(std::move(keys));
}

Color Gradient::Evaluate(float time) const {
  if (keys_.empty()) return Color::white();
  if (time <= keys_.front().time) return keys_.front().color;
  for (std::size_t i = 1; i < keys_.size(); ++i) {
    const GradientColorKey& a = keys_[i - 1];
    const GradientColorKey& b = keys_[i];
    if (time > b.time) continue;
    const float span = b.time - a.time;
    return span > 0.f ? Color::Lerp(a.color, b.color, (time - a.time) / span) : b.color;
  }
  return keys_.back().color;
}

}  // namespace engine
