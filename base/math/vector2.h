#pragma once

// Vector::Vector2: the mutable 2D point object of the zone engine and the
// scripts (fields x, y; properties X, Y), with a process-wide reuse queue.
//
// Threading: Get and Put may be called from any thread (the queue is
// locked); a vector itself is not synchronised, one thread at a time may
// use it. Ownership: a vector taken with Get belongs to the caller until
// it is handed back with Put; after Put it belongs to the queue.

#include <cstdint>

#include "base/binding/type_builder.h"
#include "base/ext/cloneable.h"
#include "base/io/externalizable.h"
#include "base/lang/object.h"
#include "base/math/i_vector2.h"

namespace CommonLang::Vector {

class Vector2 : public Object, public IVector2, public ICloneable, public IExternalizable {
  CL_REFLECT(Vector2)
  float x = 0.0f;
  float y = 0.0f;

  Vector2() = default;
  Vector2(float _x, float _y) : x(_x), y(_y) {}

  float X() const override { return x; }
  void SetX(float value) override { x = value; }
  float Y() const override { return y; }
  void SetY(float value) override { y = value; }

  // Takes the oldest vector out of the reuse queue, or makes a new (0, 0)
  // one when the queue is empty.
  static Ref<Vector2> Get();
  // Zeroes `v` and appends it to the reuse queue; null is ignored. A full
  // queue (kPoolLimit) lets `v` go instead: battles put their station
  // points back far more often than anything takes one, and an unbounded
  // queue would grow with every battle of a long session.
  // REQUIRES: the caller does not use `v` afterwards. Nothing checks that
  // a vector is put back only once; a vector put twice is handed out twice.
  static void Put(const Ref<Vector2>& v);
  static constexpr int32_t kPoolLimit = 1024;
  // Returns the number of vectors waiting in the reuse queue.
  static int32_t PoolCount();

  void Reset() {
    x = 0.0f;
    y = 0.0f;
  }
  // Returns a new vector with the same coordinates (never from the queue).
  Ref<Object> Clone() const override;
  Ref<Vector2> CloneVector2() const;

  // Returns true iff `obj` is a Vector2 (or derived) with float-equal
  // coordinates (+0 equals -0; NaN equals nothing).
  bool Equals(const Object& obj) const override;
  bool Equals(const Vector2& v) const { return x == v.x && y == v.y; }
  // Returns true iff both are null, or neither is and the coordinates are
  // equal.
  static bool Equals(const Vector2* a, const Vector2* b);
  static bool Equals(const Ref<Vector2>& a, const Ref<Vector2>& b) { return Equals(a.get(), b.get()); }
  // Returns H(x) XOR H(y), H being the float's bit pattern with both zeros
  // as 0 and every NaN as 0x7F800000.
  int32_t GetHashCode() const override;
  // Returns "x, y" in the shortest round-trip float text ("1.5, 2").
  Str ToString() const override;
  // With `rounded`, each coordinate rounded half to even and printed as an
  // integer (out-of-range values saturate, NaN prints 0).
  Str ToString(bool rounded) const;

  // Writes x then y as f32.
  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

}  // namespace CommonLang::Vector

namespace CommonLang::detail {

// The coordinate hash and texts shared by the point types.
int32_t VectorHash(float x, float y) noexcept;
Str VectorText(float x, float y);
Str VectorRoundedText(float x, float y);

}  // namespace CommonLang::detail
