#pragma once
// Colour gradients: colours at key times, blended linearly between the keys.

#include <vector>

#include "engine/core/math.h"

namespace engine {

// One key of a gradient.
struct GradientColorKey {
  Color color;
  float time = 0.f;  // 0..1
};

// A gradient over its keys, kept sorted by time. Before the first key it holds the first colour,
// after the last the last one; a gradient without keys is white.
class Gradient {
 public:
  Gradient() = default;
  explicit Gradient(std::vector<GradientColorKey> keys);
  // Keys spread evenly from 0 to 1, in order (a single colour stands at 0).
  static Gradient Spread(const std::vector<Color>& colors);

  const std::vector<GradientColorKey>& colorKeys() const { return keys_; }
  Color Evaluate(float time) const;

 private:
  std::vector<GradientColorKey> keys_;
};

}  // namespace engine
