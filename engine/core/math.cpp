/*
 * Does the longer vector and quaternion work: stepping towards a point, building rotations from
 * angles, an axis or a view direction, reading angles back, and blending. The functions share no
 * state. Euler() and eulerAngles() are a pair, so a change of axis order in one must be matched in
 * the other.
 */
#include "engine/core/math.h"

namespace engine {

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
  Vector3 d = target - current;
  float dist = d.magnitude();
  // The zero test matters for a negative maxDelta, where equal points would otherwise divide by
  // zero. From (0, 0, 0) to (3, 4, 0) with maxDelta 2 the distance is 5 and the result (1.2, 1.6,
  // 0).
  if (dist <= maxDelta || dist == 0.f) return target;
  return current + d / dist * maxDelta;
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  // Applied in the order Z, X, Y: q = qy * qx * qz.
  float hx = xDeg * Mathf::Deg2Rad * 0.5f, hy = yDeg * Mathf::Deg2Rad * 0.5f, hz = zDeg * Mathf::Deg2Rad * 0.5f;
  // Most turns are about one axis: a zero half angle has its sine and cosine without a call.
  auto half = [](float h, float& sine, float& cosine) {
    if (h == 0.f) {
      // Copies h, not a literal 0, so a negative zero keeps its sign as it would through std::sin.
      sine = h;
      cosine = 1.f;
    } else {
      sine = std::sin(h);
      cosine = std::cos(h);
    }
  };
  float sx, cx, sy, cy, sz, cz;
  half(hx, sx, cx);
  half(hy, sy, cy);
  half(hz, sz, cz);
  Quaternion qx(sx, 0, 0, cx);
  Quaternion qy(0, sy, 0, cy);
  Quaternion qz(0, 0, sz, cz);
  return qy * qx * qz;
}

Quaternion Quaternion::AngleAxis(float deg, Vector3 axis) {
  Vector3 n = axis.normalized();
  float h = deg * Mathf::Deg2Rad * 0.5f;
  float s = std::sin(h);
  return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Vector3 Quaternion::eulerAngles() const {
  // Inverse of Euler(): rotation matrix of q = qy * qx * qz.
  float sinX = 2.f * (w * x - y * z);
  // Rounding can leave the sine just past 1, where std::asin returns NaN.
  sinX = Mathf::Clamp(sinX, -1.f, 1.f);
  float ex, ey, ez;
  // Near straight up or down, Y and Z turn about the same line and only their combination is
  // defined: all of it goes to Y.
  if (std::fabs(sinX) > 0.9999f) {
    ex = std::copysign(90.f, sinX);
    ey = std::atan2(2.f * (w * y - x * z), 1.f - 2.f * (y * y + z * z)) * Mathf::Rad2Deg;
    ez = 0.f;
  } else {
    ex = std::asin(sinX) * Mathf::Rad2Deg;
    ey = std::atan2(2.f * (x * z + w * y), 1.f - 2.f * (x * x + y * y)) * Mathf::Rad2Deg;
    ez = std::atan2(2.f * (x * y + w * z), 1.f - 2.f * (x * x + z * z)) * Mathf::Rad2Deg;
  }
  auto wrap = [](float a) {
    // Within a turn the remainder is the angle itself.
    if (!(std::fabs(a) < 360.f)) a = std::fmod(a, 360.f);
    if (a < 0) a += 360.f;
    // A tiny negative angle plus 360 can round to 360 itself, which must read as 0.
    if (a >= 359.9999f) a = 0.f;
    return a;
  };
  return {wrap(ex), wrap(ey), wrap(ez)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  Vector3 f = forward.normalized();
  if (f.sqrMagnitude() == 0.f) return identity();
  Vector3 r = Vector3::Cross(up, f).normalized();
  // Reached when up is parallel to forward, as in looking straight up with the default up.
  if (r.sqrMagnitude() == 0.f) r = Vector3::right();
  Vector3 u = Vector3::Cross(f, r);
  float m00 = r.x, m01 = u.x, m02 = f.x, m10 = r.y, m11 = u.y, m12 = f.y, m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quaternion q;
  // Each branch divides by a component that is well away from zero. Facing (0, 0, -1) gives trace
  // -1 and w = 0; the m11 branch then has s = 4 and yields (0, 1, 0, 0), a half turn about Y.
  if (trace > 0) {
    float s = std::sqrt(trace + 1.f) * 2.f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.f + m00 - m11 - m22) * 2.f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.f + m11 - m00 - m22) * 2.f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.f + m22 - m00 - m11) * 2.f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q;
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  t = Mathf::Clamp01(t);
  float d = Dot(a, b);
  // q and -q are the same rotation; flipping one takes the shorter way round.
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // sin(th) is close to zero here, so blend linearly and restore unit length instead of dividing
  // by it.
  if (d > 0.9995f) {
    Quaternion r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    float n = std::sqrt(Dot(r, r));
    return {r.x / n, r.y / n, r.z / n, r.w / n};
  }
  float th = std::acos(d);
  float s = std::sin(th);
  float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  // The absolute value makes q and -q zero degrees apart, and the cap keeps rounding from taking
  // std::acos out of its domain.
  float d = std::min(std::fabs(Dot(a, b)), 1.f);
  return d > 1.f - 1e-6f ? 0.f : std::acos(d) * 2.f * Mathf::Rad2Deg;
}

}  // namespace engine
