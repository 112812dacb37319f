/*
 * Provides plain values that are copied freely and own nothing, with the arithmetic on them mostly
 * inline. Vectors, colours and rectangles compare exactly, component by component, while
 * quaternions compare by dot product within a tolerance. Lerp functions hold t to [0, 1] and their
 * LerpUnclamped partners extrapolate. Functions that return a rotation or direction lean on
 * normalized() giving zero for a vector too short to have a direction, so its threshold affects
 * them too.
 */
#pragma once
// Small value types for positions, rotations, colours and rectangles, with the engine's conventions
// (left-handed, y up, Euler angles in degrees applied Z, then X, then Y).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/text/rounding.h"

namespace engine {

// a + b held at the ends of the int range: stored counters stop at their largest value.
constexpr std::int32_t AddSaturated(std::int32_t a, std::int32_t b) {
  // Added in 64 bits because signed 32-bit overflow is undefined. 2147483647 + 1 is 2147483648
  // here and clamps back to 2147483647; a sum below the minimum stops there likewise.
  const std::int64_t sum = static_cast<std::int64_t>(a) + b;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  static constexpr Vector2 zero() { return {0, 0}; }
  static constexpr Vector2 one() { return {1, 1}; }
  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
  Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
  constexpr bool operator==(const Vector2&) const = default;
  float magnitude() const { return std::sqrt(x * x + y * y); }
  static Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
  static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    // t outside [0, 1] gives an end point, never a point beyond it.
    t = std::clamp(t, 0.f, 1.f);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
};

struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // Lets a Vector2 be passed wherever a Vector3 is expected, at z = 0. The way back drops z and so
  // has to be written out as a cast.
  constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: implicit as in the engine
  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
  static constexpr Vector3 up() { return {0, 1, 0}; }
  static constexpr Vector3 down() { return {0, -1, 0}; }
  static constexpr Vector3 forward() { return {0, 0, 1}; }
  static constexpr Vector3 back() { return {0, 0, -1}; }
  static constexpr Vector3 right() { return {1, 0, 0}; }
  static constexpr Vector3 left() { return {-1, 0, 0}; }
  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  constexpr bool operator==(const Vector3&) const = default;
  explicit operator Vector2() const { return {x, y}; }
  float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  // Saves the square root: enough for comparing lengths or testing for the zero vector, provided
  // limits are squared too.
  float sqrMagnitude() const { return x * x + y * y + z * z; }
  Vector3 normalized() const {
    float m = magnitude();
    // Vectors of length 1e-5 or less become zero instead of dividing by almost nothing. Callers
    // can test for that result, as LookRotation() does for both forward and the side axis.
    return m > 1e-5f ? *this / m : zero();
  }
  static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Order matters: swapping the arguments negates the result. With these axes up x forward =
  // right, which is how LookRotation() finds its side axis.
  static Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
  static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, std::clamp(t, 0.f, 1.f)); }
  static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  // Moves at most maxDelta along the straight line and lands exactly on target when that is within
  // reach, so repeated calls end there without overshooting.
  static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta);
};
inline constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;
  constexpr bool operator==(const Vector4&) const = default;
};

// Rotation as a unit quaternion.
struct Quaternion {
  // w = 1 makes a default quaternion the identity, not an all-zero value that is no rotation.
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
  static Quaternion Euler(float xDeg, float yDeg, float zDeg);
  static Quaternion Euler(Vector3 deg) { return Euler(deg.x, deg.y, deg.z); }
  // deg is halved inside, since a quaternion stores half angles: 90 about up() gives about (0,
  // 0.7071, 0, 0.7071). The axis need not have unit length.
  static Quaternion AngleAxis(float deg, Vector3 axis);
  // This is the conjugate, which equals the inverse only at unit length.
  static Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
  // Turns at constant speed along the shorter arc, with t held to [0, 1].
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);
  // Degrees between two rotations, from 0 to 180; differences of roughly 0.16 degrees or less read
  // as 0.
  static float Angle(Quaternion a, Quaternion b);
  static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  // Euler angles in degrees, each in [0, 360).
  Vector3 eulerAngles() const;
  Quaternion operator*(Quaternion o) const;
  Vector3 operator*(Vector3 v) const;
  // Tolerant, so two rotations can each equal a third and not each other. The sign counts: q and
  // -q have dot product -1 and compare unequal, though Angle() puts them at 0.
  bool operator==(const Quaternion& o) const { return Dot(*this, o) > 1.f - 1e-6f; }
};

struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  // Not (1, 1, 0). Comparison is exact, so test for this colour through yellow() rather than by
  // typing components.
  static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
  static Color Lerp(Color a, Color b, float t) { return LerpUnclamped(a, b, std::clamp(t, 0.f, 1.f)); }
  static Color LerpUnclamped(Color a, Color b, float t) {
    // Alpha is blended like the other channels, independently of them.
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  }
  constexpr bool operator==(const Color&) const = default;
};

// An axis-aligned rectangle: x, y is the minimum corner.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vector2 center() const { return {x + width / 2, y + height / 2}; }
  constexpr Vector2 size() const { return {width, height}; }
  constexpr Vector2 position() const { return {x, y}; }
  // The minimum edges belong to the rectangle and the maximum edges do not, so rectangles laid
  // side by side do not share a point. Rect(0, 0, 10, 10) contains (0, 0) but not (10, 5). A zero
  // or negative size contains nothing.
  constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  constexpr bool Overlaps(const Rect& o) const {
    // Strict comparisons: rectangles that merely touch along an edge or corner do not overlap.
    return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
  }
  static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
    // The corners are not sorted; a maximum below its minimum gives a negative size.
    return {xmin, ymin, xmax - xmin, ymax - ymin};
  }
  constexpr bool operator==(const Rect&) const = default;
};

// Float helpers of the engine's math library. Rounding to integers is to even, as the engine does.
struct Mathf {
  static constexpr float PI = 3.14159265358979f;
  static constexpr float Deg2Rad = PI / 180.f;
  static constexpr float Rad2Deg = 180.f / PI;
  static constexpr float Epsilon = 1.401298e-45f;
  // NaN fails both comparisons and comes back unchanged.
  static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
  static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
  static float Clamp01(float v) { return Clamp(v, 0.f, 1.f); }
  static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
  static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
  // Works for descending ranges as well: a = 10, b = 0, v = 2.5 gives -7.5 / -10 = 0.75. Equal
  // ends return 0 instead of dividing by zero.
  static float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.f; }
  static float MoveTowards(float current, float target, float maxDelta) {
    // Returning target itself stops the value from swinging around it by rounding or overshoot.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
  }
  // floor, unlike truncation, wraps negatives upwards: t = -1, length = 3 gives -1 + 3 = 2. The
  // clamp catches rounding that lands just outside the range.
  static float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.f, length); }
  static float PingPong(float t, float length) {
    t = Repeat(t, length * 2.f);
    // Folds a period of twice the length into a rise and a fall. For length 3, t = 4 gives 3 - |4
    // - 3| = 2.
    return length - std::fabs(t - length);
  }
  static bool Approximately(float a, float b) {
    // The tolerance grows with the larger operand, about 0.001 at 1000. The Epsilon term keeps it
    // above zero when both are 0, since the comparison is strict.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8);
  }
  // Zero counts as positive, so the result is never 0.
  static float Sign(float f) { return f >= 0.f ? 1.f : -1.f; }
  static float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // 3t^2 - 2t^3 has zero slope at both ends. t = 0.25 becomes 0.15625, so from 0 to 10 gives
    // 1.5625.
    t = -2.f * t * t * t + 3.f * t * t;
    return to * t + from * (1.f - t);
  }
  // Saturating, NaN to 0: the one conversion of engine::text.
  static int RoundToInt(float f) { return text::RoundToInt(f); }
  // Follows the current floating-point rounding mode, to even by default: 2.5 gives 2 and 3.5
  // gives 4.
  static float Round(float f) { return std::nearbyint(f); }
  static int FloorToInt(float f) { return text::FloorToInt(f); }
  static int CeilToInt(float f) { return text::CeilToInt(f); }
};

}  // namespace engine
