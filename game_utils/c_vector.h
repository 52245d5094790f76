#pragma once

// CVector2, CVector3, CVector4: small mutable float vectors with reference
// identity (held by CommonLang::Ref), so one vector can be shared, updated
// in place and handed to the scripts. x and y are the map's plane: every
// distance, direction and range test reads x and y only, never z or w.
// Equality compares floats exactly; the hash code is the exclusive or of
// the fields' hash codes.
//
// Each class keeps one pool of spare instances, made on first use. Get
// lends a vector reading all zero; Put resets a vector and takes it back,
// except while the application quits, for an absent vector, and for one
// that is idle already.
//
// The engine has a 3D vector only. Where a 2D or 4D engine vector would be
// passed, the (x, y) and (x, y, z, w) float forms stand in; ToVector2,
// ToVector4 and ToColor return plain floats.
//
// Threading: a vector is used on one thread at a time; the pools from any.

#include <array>
#include <concepts>
#include <cstdint>
#include <utility>

#include "base/lang/array.h"
#include "base/lang/list.h"
#include "base/lang/object.h"
#include "game_utils/custom_object_pool.h"
#include "platform/engine/placement.h"

class CVector2;
class CVector3;
class CVector4;

// The vectors whose plane every class measures against (CVector4 adds
// itself).
template <class V>
concept CVectorPlanarOther = std::same_as<V, CVector2> || std::same_as<V, CVector3> ||
                             std::same_as<V, Platform::Engine::Vector3>;

// What the three classes share. Vector arguments are references: they
// must be present.
template <class Self>
class CVectorFamily : public CommonLang::Object {
 public:
  using VectorRef = CommonLang::Ref<Self>;
  using Pool = CustomObjectPool<VectorRef>;

  // The class's pool, with the four handlers below.
  static Pool& pool();
  // Lends a vector from the pool (a new one when none is idle).
  static VectorRef Get() { return pool().Get(); }
  // Gives `v` back to the pool.
  static void Put(VectorRef v) { pool().Put(std::move(v)); }

  static VectorRef Create() { return CommonLang::New<Self>(); }
  static void Reset(const VectorRef& v) { v->Clear(); }
  static bool IsValid(const VectorRef& v) { return v != nullptr; }
  static void Destroy(const VectorRef&) {}

  float X() const noexcept { return x; }
  void SetX(float value) noexcept { x = value; }
  float Y() const noexcept { return y; }
  void SetY(float value) noexcept { y = value; }

  // √(Δx² + Δy²) to the other vector or point.
  template <class V>
    requires CVectorPlanarOther<V>
  float Distance(const V& other) const {
    return Distance(other.x, other.y);
  }
  float Distance(float ox, float oy) const;

  // The angle in radians from the other vector or point to this one:
  // atan2(y - other.y, x - other.x).
  template <class V>
    requires CVectorPlanarOther<V>
  float Direction(const V& other) const {
    return Direction(other.x, other.y);
  }
  float Direction(float ox, float oy) const;

  // The angle in radians from this vector to the other vector or point:
  // atan2(other.y - y, other.x - x).
  template <class V>
    requires CVectorPlanarOther<V>
  float DirectionTo(const V& other) const {
    return DirectionTo(other.x, other.y);
  }
  float DirectionTo(float ox, float oy) const;

  using CommonLang::Object::Equals;
  // False for an absent object; otherwise the class's own object equality.
  bool Equals(const CommonLang::Object* obj) const {
    return obj != nullptr && static_cast<const CommonLang::Object*>(this)->Equals(*obj);
  }

  // (x, y).
  std::array<float, 2> ToVector2() const noexcept { return {x, y}; }

  float x = 0;
  float y = 0;

 protected:
  CVectorFamily() = default;
  CVectorFamily(float x_, float y_) noexcept : x(x_), y(y_) {}
};

class CVector2 final : public CVectorFamily<CVector2> {
 public:
  CVector2() = default;
  CVector2(float x_, float y_) noexcept : CVectorFamily(x_, y_) {}

  // Also the form of an engine 2D vector.
  void Set(float x_, float y_) noexcept;
  void Set(const CVector2& v) noexcept;
  // x and y of `v`.
  void Set(const CVector3& v) noexcept;
  void Set(const Platform::Engine::Vector3& v) noexcept;

  void CopyTo(CVector2& other) const noexcept;
  // x and y; other's z is kept.
  void CopyTo(CVector3& other) const noexcept;

  void Clear() noexcept;

  using CVectorFamily::Distance;
  // The distance between (x1, y1) and (x2, y2); this vector takes no part.
  static float Distance(float x1, float y1, float x2, float y2);

  // True iff x lies strictly inside (this.x - halfW, this.x + halfW) and y
  // strictly inside (this.y - halfH, this.y + halfH); the border is out.
  bool IsInRange(float x_, float y_, float halfW, float halfH) const noexcept;

  using CVectorFamily::Equals;
  // True for a CVector2 or CVector3 with equal x and y.
  bool Equals(const CommonLang::Object& obj) const override;
  bool Equals(const CVector2& v) const noexcept;
  // x and y.
  bool Equals(const CVector3& v) const noexcept;
  // x and y; with the (x, y) form, an engine vector given as an object.
  bool Equals(const Platform::Engine::Vector3& v) const noexcept;
  bool Equals(float x_, float y_) const noexcept;
  int32_t GetHashCode() const override;

  // (x, y, 0).
  Platform::Engine::Vector3 ToVector3() const noexcept;
};

class CVector3 final : public CVectorFamily<CVector3> {
 public:
  using CVector3List = CommonLang::List<CommonLang::Ref<CVector3>>;
  using Vector3Array = CommonLang::Array<Platform::Engine::Vector3>;

  CVector3() = default;
  CVector3(float x_, float y_) noexcept : CVectorFamily(x_, y_) {}
  CVector3(float x_, float y_, float z_) noexcept : CVectorFamily(x_, y_), z(z_) {}
  explicit CVector3(const Platform::Engine::Vector3& v) noexcept : CVector3(v.x, v.y, v.z) {}

  float Z() const noexcept { return z; }
  void SetZ(float value) noexcept { z = value; }

  void Set(float x_, float y_, float z_) noexcept;
  void Set(const CVector3& v) noexcept;
  void Set(const Platform::Engine::Vector3& v) noexcept;

  void CopyTo(CVector3& other) const noexcept;

  void Clear() noexcept;

  // Same rule as CVector2::IsInRange.
  bool IsInRange(float x_, float y_, float halfW, float halfH) const noexcept;

  using CVectorFamily::Equals;
  // True for a CVector3 with equal x, y and z.
  bool Equals(const CommonLang::Object& obj) const override;
  bool Equals(const CVector3& v) const noexcept;
  bool Equals(float x_, float y_, float z_) const noexcept;
  // x and y; z is not compared.
  bool Equals(float x_, float y_) const noexcept;
  int32_t GetHashCode() const override;

  Platform::Engine::Vector3 ToVector3() const noexcept;

  // √((x - ox)² + (y - oy)²).
  static float GetDistance(float x_, float y_, float ox, float oy);
  // A new empty list.
  static CommonLang::Ref<CVector3List> CreateCVector3List();
  // One engine vector (x, y, z) per element; absent for an absent list.
  // Throws ArgumentNullException for an absent element.
  static CommonLang::Ref<Vector3Array> CVector3ListToVector3Array(const CommonLang::Ref<CVector3List>& list);
  // Vectors lent by the pool (give them back with Put): a + b, a - b and
  // v × factor, on all three fields.
  static VectorRef AddCVector3(const CVector3& a, const CVector3& b);
  static VectorRef MinusCVector3(const CVector3& a, const CVector3& b);
  static VectorRef RideCVector3(const CVector3& v, float factor);

  float z = 0;
};

class CVector4 final : public CVectorFamily<CVector4> {
 public:
  CVector4() = default;
  CVector4(float x_, float y_) noexcept : CVectorFamily(x_, y_) {}
  // w 0.
  CVector4(float x_, float y_, float z_) noexcept : CVectorFamily(x_, y_), z(z_) {}
  // Also the form of an engine 4D vector.
  CVector4(float x_, float y_, float z_, float w_) noexcept : CVectorFamily(x_, y_), z(z_), w(w_) {}
  // w 0.
  explicit CVector4(const Platform::Engine::Vector3& v) noexcept : CVector4(v.x, v.y, v.z) {}

  float Z() const noexcept { return z; }
  void SetZ(float value) noexcept { z = value; }
  float W() const noexcept { return w; }
  void SetW(float value) noexcept { w = value; }

  // Also the form of an engine 4D vector.
  void Set(float x_, float y_, float z_, float w_) noexcept;
  // w kept.
  void Set(float x_, float y_, float z_) noexcept;
  // z and w kept; also the form of an engine 2D vector.
  void Set(float x_, float y_) noexcept;
  // x, y and z of `v`; w kept.
  void Set(const CVector3& v) noexcept;
  void Set(const CVector4& v) noexcept;
  // x and y of `v`; z and w kept.
  void Set(const CVector2& v) noexcept;
  // w kept.
  void Set(const Platform::Engine::Vector3& v) noexcept;

  void CopyTo(CVector4& other) const noexcept;
  // x, y and z.
  void CopyTo(CVector3& other) const noexcept;
  // x and y.
  void CopyTo(CVector2& other) const noexcept;

  void Clear() noexcept;

  // The (x, y) forms of the family also stand for an engine 4D vector.
  using CVectorFamily::Direction;
  using CVectorFamily::DirectionTo;
  using CVectorFamily::Distance;
  float Distance(const CVector4& other) const;
  float Direction(const CVector4& other) const;
  float DirectionTo(const CVector4& other) const;

  using CVectorFamily::Equals;
  // True for a CVector4 with all four fields equal.
  bool Equals(const CommonLang::Object& obj) const override;
  bool Equals(const CVector4& v) const noexcept;
  // x, y and z.
  bool Equals(const CVector3& v) const noexcept;
  int32_t GetHashCode() const override;

  // Adds to the fields in place.
  void Add(float x_, float y_, float z_, float w_) noexcept;
  void Add(float x_, float y_, float z_) noexcept;
  void Add(float x_, float y_) noexcept;

  // (x, y, z).
  Platform::Engine::Vector3 ToVector3() const noexcept;
  // (x, y, z, w).
  std::array<float, 4> ToVector4() const noexcept;
  // (red x, green y, blue z, alpha w).
  std::array<float, 4> ToColor() const noexcept;

  float z = 0;
  float w = 0;
};

extern template class CVectorFamily<CVector2>;
extern template class CVectorFamily<CVector3>;
extern template class CVectorFamily<CVector4>;
