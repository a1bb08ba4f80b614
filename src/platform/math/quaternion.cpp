#include "platform/math/quaternion.h"

#include <cmath>

#include "platform/math/scalar_math.h"

namespace Engine {
namespace {

// Quaternion of the rotation whose columns are the orthonormal axes right, up, forward.
Quaternion FromAxes(Vector3 right, Vector3 up, Vector3 forward) {
  const float m00 = right.x, m10 = right.y, m20 = right.z;
  const float m01 = up.x, m11 = up.y, m21 = up.z;
  const float m02 = forward.x, m12 = forward.y, m22 = forward.z;
  const float trace = m00 + m11 + m22;
  Quaternion q;
  // Take the square root of the largest diagonal term to keep the division well conditioned.
  if (trace > 0.0f) {
    const float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return Quaternion::Normalize(q);
}

float WrapDegrees(float degrees) {
  float wrapped = Math::Repeat(degrees, 360.0f);
  if (wrapped >= 360.0f) wrapped = 0.0f;
  return wrapped;
}

}  // namespace

Quaternion Quaternion::AngleAxis(float angle, Vector3 axis) {
  const Vector3 unit = axis.Normalized();
  if (unit.SqrMagnitude() == 0.0f) return Identity;
  const float half = angle * Math::DegToRad * 0.5f;
  const float s = std::sin(half);
  return {unit.x * s, unit.y * s, unit.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float x, float y, float z) {
  const float hx = x * Math::DegToRad * 0.5f;
  const float hy = y * Math::DegToRad * 0.5f;
  const float hz = z * Math::DegToRad * 0.5f;
  const Quaternion qx{std::sin(hx), 0.0f, 0.0f, std::cos(hx)};
  const Quaternion qy{0.0f, std::sin(hy), 0.0f, std::cos(hy)};
  const Quaternion qz{0.0f, 0.0f, std::sin(hz), std::cos(hz)};
  return qy * qx * qz;
}

Vector3 Quaternion::EulerAngles() const {
  const Quaternion q = Normalize(*this);
  // Elements of the rotation matrix Ry * Rx * Rz that the three angles can be read from.
  const float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
  const float m10 = 2.0f * (q.x * q.y + q.w * q.z);
  const float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
  const float m02 = 2.0f * (q.x * q.z + q.w * q.y);
  const float m12 = 2.0f * (q.y * q.z - q.w * q.x);
  const float m20 = 2.0f * (q.x * q.z - q.w * q.y);
  const float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
  const float sinX = Math::Clamp(-m12, -1.0f, 1.0f);
  float x, y, z;
  if (std::fabs(sinX) < 0.99999f) {
    x = std::asin(sinX);
    y = std::atan2(m02, m22);
    z = std::atan2(m10, m11);
  } else {
    // Looking straight up or down: y and z turn about the same axis, so all of it goes to y.
    x = sinX > 0.0f ? Math::PI * 0.5f : -Math::PI * 0.5f;
    y = std::atan2(-m20, m00);
    z = 0.0f;
  }
  return {WrapDegrees(x * Math::RadToDeg), WrapDegrees(y * Math::RadToDeg), WrapDegrees(z * Math::RadToDeg)};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
  Quaternion q = Normalize(*this);
  const float s = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
  angle = 2.0f * std::atan2(s, q.w) * Math::RadToDeg;
  if (s < 1e-7f) {
    axis = Vector3::Right;
    angle = 0.0f;
  } else {
    axis = Vector3{q.x, q.y, q.z} / s;
  }
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  const Vector3 f = forward.Normalized();
  if (f.SqrMagnitude() == 0.0f) return Identity;
  const Vector3 right = Vector3::Cross(up.Normalized(), f);
  if (right.SqrMagnitude() < 1e-12f) return FromToRotation(Vector3::Forward, f);
  const Vector3 r = right.Normalized();
  return FromAxes(r, Vector3::Cross(f, r), f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  const Vector3 a = from.Normalized();
  const Vector3 b = to.Normalized();
  if (a.SqrMagnitude() == 0.0f || b.SqrMagnitude() == 0.0f) return Identity;
  const float d = Vector3::Dot(a, b);
  if (d >= 1.0f - 1e-7f) return Identity;
  if (d <= -1.0f + 1e-6f) {
    // Half turn about any axis perpendicular to from; choose one that is far from parallel.
    Vector3 axis = Vector3::Cross(a, Vector3::Right);
    if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(a, Vector3::Up);
    axis = axis.Normalized();
    return {axis.x, axis.y, axis.z, 0.0f};
  }
  // Half-angle form: (a x b, 1 + a.b) normalized is the rotation by the angle between them.
  const Vector3 c = Vector3::Cross(a, b);
  return Normalize({c.x, c.y, c.z, 1.0f + d});
}

Quaternion Quaternion::Inverse(Quaternion q) {
  const float n = Dot(q, q);
  if (n == 0.0f) return {0.0f, 0.0f, 0.0f, 0.0f};
  return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  if (a == b) return 0.0f;
  const float d = Math::Min(std::fabs(Dot(a, b)), 1.0f);
  return 2.0f * std::acos(d) * Math::RadToDeg;
}

Quaternion Quaternion::Normalize(Quaternion q) {
  const float squared = Dot(q, q);
  // Already unit to the last bit (the identity above all): dividing by sqrt(1) would change nothing.
  if (squared == 1.0f) return q;
  const float length = std::sqrt(squared);
  if (!(length > 1e-18f)) return Identity;
  return {q.x / length, q.y / length, q.z / length, q.w / length};
}

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
  if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
  return Normalize(
      {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t});
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
  return LerpUnclamped(a, b, Math::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
  float cosine = Dot(a, b);
  if (cosine < 0.0f) {
    b = {-b.x, -b.y, -b.z, -b.w};
    cosine = -cosine;
  }
  // Nearly the same rotation: sin(angle) vanishes, and the chord equals the arc to float precision.
  if (cosine > 0.9995f) return LerpUnclamped(a, b, t);
  const float angle = std::acos(Math::Min(cosine, 1.0f));
  const float sinAngle = std::sin(angle);
  const float wa = std::sin((1.0f - t) * angle) / sinAngle;
  const float wb = std::sin(t * angle) / sinAngle;
  return Normalize({wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w});
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  return SlerpUnclamped(a, b, Math::Clamp01(t));
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
  const float angle = Angle(from, to);
  if (angle == 0.0f || maxDegreesDelta >= angle) return to;
  return SlerpUnclamped(from, to, maxDegreesDelta / angle);
}

bool operator==(Quaternion a, Quaternion b) { return std::fabs(Quaternion::Dot(a, b)) > 1.0f - 1e-6f; }

}  // namespace Engine
