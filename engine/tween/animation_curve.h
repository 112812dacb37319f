#pragma once
// Keyframed curves: values at key times joined by cubic Hermite segments with per-key tangents.

#include <vector>

namespace engine {

// One key of a curve. Infinite tangents make a step: the segment holds the left key's value.
struct Keyframe {
  float time = 0.f;
  float value = 0.f;
  float inTangent = 0.f;
  float outTangent = 0.f;
};

// A curve over its keys, kept sorted by time. Outside the keys it holds the first or last value.
class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // A straight line between two points.
  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  // Flat at both ends, smooth between.
  static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
  static AnimationCurve Constant(float timeStart, float timeEnd, float value);

  // Inserts the key in time order and answers its index; a key at a time already taken is refused (-1).
  int AddKey(Keyframe key);
  int AddKey(float time, float value);

  const std::vector<Keyframe>& keys() const { return keys_; }
  int length() const { return static_cast<int>(keys_.size()); }

  // 0 for a curve without keys.
  float Evaluate(float time) const;

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace engine
