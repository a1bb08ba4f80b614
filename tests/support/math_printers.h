/*
 * Writes vectors, quaternions, colours and matrices as text to a stream. The functions stand in
 * namespace Engine beside the types they print, because gtest finds PrintTo by argument-dependent
 * lookup.
 */
#pragma once
// Readable gtest failure messages for the math value types: include it where they are compared.

#include <ostream>

#include "platform/math/color.h"
#include "platform/math/matrix4x4.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
#include "platform/math/vector4.h"

namespace Engine {

inline void PrintTo(Vector2 v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
inline void PrintTo(Vector3 v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
inline void PrintTo(Vector4 v, std::ostream* os) {
  *os << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
}
// The Q sets a quaternion apart from a Vector4 with the same four numbers.
inline void PrintTo(Quaternion q, std::ostream* os) {
  *os << "Q(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
inline void PrintTo(Color c, std::ostream* os) {
  *os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}
inline void PrintTo(const Matrix4x4& m, std::ostream* os) {
  // Prints on one line, rows parted by semicolons: the identity gives [1 0 0 0; 0 1 0 0; 0 0 1 0;
  // 0 0 0 1].
  for (int row = 0; row < 4; ++row) {
    *os << (row == 0 ? "[" : " ") << m(row, 0) << " " << m(row, 1) << " " << m(row, 2) << " " << m(row, 3)
        << (row == 3 ? "]" : ";");
  }
}

}  // namespace Engine
