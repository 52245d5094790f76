/*
 * Implements the three vector classes on a few shared helpers for planar distance, angle, range
 * and field hashes. Overloads taking a vector mostly unpack it and forward to a float form, so the
 * float forms hold the actual rules. Clear also serves as the pool's reset step through
 * CVectorFamily::Reset, so it has to zero every field of its class. The arithmetic helpers of
 * CVector3 draw their results from that same pool.
 */
#include "game_utils/c_vector.h"

#include "base/lang/equality.h"
#include "base/lang/exceptions.h"
#include "base/math/math_wrapper.h"

namespace {

// The sign of dx and dy drops out in the squares, so the two points can be swapped: (1, 1) and (4,
// 5) give √(9 + 16) = 5 either way.
float CVectorPlanarDistance(float ax, float ay, float bx, float by) {
  const float dx = ax - bx;
  const float dy = ay - by;
  return static_cast<float>(CommonLang::MathSqrt(dx * dx + dy * dy));
}

// The angle of the way from (fromX, fromY) to (toX, toY).
float CVectorPlanarAngle(float fromX, float fromY, float toX, float toY) {
  return CommonLang::MathAtan2F(toY - fromY, toX - fromX);
}

// (cx, cy) is the centre and the half sizes reach out on both sides. With cx = 10 and halfW = 2, x
// = 11.9 passes while 8 and 12 fail. A half size of 0 admits nothing, not even the centre.
bool CVectorStrictlyInside(float cx, float cy, float x, float y, float halfW, float halfH) {
  return x > cx - halfW && x < cx + halfW && y > cy - halfH && y < cy + halfH;
}

int32_t CVectorFieldHash(float v) { return CommonLang::EqualityComparer<float>().GetHashCode(v); }

}  // namespace

// ---- the family ----

template <class Self>
typename CVectorFamily<Self>::Pool& CVectorFamily<Self>::pool() {
  // A function-local static gives each class one pool, built once on the first call even when
  // threads race for it. The handlers are passed by position: create, reset, validity test,
  // destroy.
  static Pool instance(&Self::Create, &Self::Reset, &Self::IsValid, &Self::Destroy);
  return instance;
}

template <class Self>
float CVectorFamily<Self>::Distance(float ox, float oy) const {
  return CVectorPlanarDistance(x, y, ox, oy);
}
// The other point goes in as the start, the reverse of DirectionTo. For a vector at (0, 0) and the
// point (0, 1), Direction gives -π/2 and DirectionTo gives π/2.
template <class Self>
float CVectorFamily<Self>::Direction(float ox, float oy) const {
  return CVectorPlanarAngle(ox, oy, x, y);
}
template <class Self>
float CVectorFamily<Self>::DirectionTo(float ox, float oy) const {
  return CVectorPlanarAngle(x, y, ox, oy);
}

// The header declares these instantiations extern, so other sources rely on the ones made here.
// They must stay below the member definitions above, and a new family class needs its own line in
// both places, or pool and the float forms fail to link.
template class CVectorFamily<CVector2>;
template class CVectorFamily<CVector3>;
template class CVectorFamily<CVector4>;

// ---- CVector2 ----

void CVector2::Set(float x_, float y_) noexcept {
  x = x_;
  y = y_;
}
void CVector2::Set(const CVector2& v) noexcept { Set(v.x, v.y); }
void CVector2::Set(const CVector3& v) noexcept { Set(v.x, v.y); }
void CVector2::Set(const Platform::Engine::Vector3& v) noexcept { Set(v.x, v.y); }

void CVector2::CopyTo(CVector2& other) const noexcept { other.Set(x, y); }
void CVector2::CopyTo(CVector3& other) const noexcept {
  // CVector3 has no two-float Set, so the fields are written one by one and z survives.
  other.x = x;
  other.y = y;
}

void CVector2::Clear() noexcept { Set(0, 0); }

float CVector2::Distance(float x1, float y1, float x2, float y2) {
  return CVectorPlanarDistance(x1, y1, x2, y2);
}

bool CVector2::IsInRange(float x_, float y_, float halfW, float halfH) const noexcept {
  return CVectorStrictlyInside(x, y, x_, y_, halfW, halfH);
}

bool CVector2::Equals(const CommonLang::Object& obj) const {
  // The cast to the concrete type also picks the overload: *v2 selects the CVector2 form, whereas
  // passing obj on would call this method again without end.
  if (const auto* v2 = dynamic_cast<const CVector2*>(&obj)) return Equals(*v2);
  if (const auto* v3 = dynamic_cast<const CVector3*>(&obj)) return Equals(*v3);
  return false;
}
bool CVector2::Equals(const CVector2& v) const noexcept { return Equals(v.x, v.y); }
bool CVector2::Equals(const CVector3& v) const noexcept { return Equals(v.x, v.y); }
bool CVector2::Equals(const Platform::Engine::Vector3& v) const noexcept { return Equals(v.x, v.y); }
// Exact comparison without tolerance: coordinates that differ by a rounding step are unequal, and
// a vector holding NaN is unequal even to itself.
bool CVector2::Equals(float x_, float y_) const noexcept { return x == x_ && y == y_; }

// The exclusive or ignores order, so (1, 2) and (2, 1) share a code, and equal x and y cancel to
// 0. Equal codes therefore still need Equals to confirm a match.
int32_t CVector2::GetHashCode() const { return CVectorFieldHash(x) ^ CVectorFieldHash(y); }

Platform::Engine::Vector3 CVector2::ToVector3() const noexcept { return {x, y, 0}; }

// ---- CVector3 ----

void CVector3::Set(float x_, float y_, float z_) noexcept {
  x = x_;
  y = y_;
  z = z_;
}
void CVector3::Set(const CVector3& v) noexcept { Set(v.x, v.y, v.z); }
void CVector3::Set(const Platform::Engine::Vector3& v) noexcept { Set(v.x, v.y, v.z); }

void CVector3::CopyTo(CVector3& other) const noexcept { other.Set(x, y, z); }

void CVector3::Clear() noexcept { Set(0, 0, 0); }

bool CVector3::IsInRange(float x_, float y_, float halfW, float halfH) const noexcept {
  return CVectorStrictlyInside(x, y, x_, y_, halfW, halfH);
}

bool CVector3::Equals(const CommonLang::Object& obj) const {
  const auto* v = dynamic_cast<const CVector3*>(&obj);
  return v != nullptr && Equals(*v);
}
bool CVector3::Equals(const CVector3& v) const noexcept { return Equals(v.x, v.y, v.z); }
bool CVector3::Equals(float x_, float y_, float z_) const noexcept { return x == x_ && y == y_ && z == z_; }
bool CVector3::Equals(float x_, float y_) const noexcept { return x == x_ && y == y_; }

int32_t CVector3::GetHashCode() const {
  return CVectorFieldHash(x) ^ CVectorFieldHash(y) ^ CVectorFieldHash(z);
}

Platform::Engine::Vector3 CVector3::ToVector3() const noexcept { return {x, y, z}; }

float CVector3::GetDistance(float x_, float y_, float ox, float oy) {
  return CVectorPlanarDistance(x_, y_, ox, oy);
}

CommonLang::Ref<CVector3::CVector3List> CVector3::CreateCVector3List() {
  return CommonLang::New<CVector3List>();
}

CommonLang::Ref<CVector3::Vector3Array> CVector3::CVector3ListToVector3Array(
    const CommonLang::Ref<CVector3List>& list) {
  // An absent list stays distinguishable from an empty one, which gives an array of length 0.
  if (list == nullptr) return nullptr;
  auto array = CommonLang::New<Vector3Array>(list->Count());
  for (int32_t i = 0; i < list->Count(); ++i) {
    const CommonLang::Ref<CVector3>& v = (*list)[i];
    // Throwing instead of skipping keeps index i of the array matched to index i of the list; the
    // partly filled array is dropped.
    if (v == nullptr) throw CommonLang::ArgumentNullException("list", "The list holds an absent vector.");
    (*array)[i] = v->ToVector3();
  }
  return array;
}

// Both operands must still be on loan: Put resets a vector, so one given back earlier would read
// as zeros here. The same holds for the two helpers below.
CVector3::VectorRef CVector3::AddCVector3(const CVector3& a, const CVector3& b) {
  VectorRef sum = Get();
  sum->Set(a.x + b.x, a.y + b.y, a.z + b.z);
  return sum;
}

CVector3::VectorRef CVector3::MinusCVector3(const CVector3& a, const CVector3& b) {
  VectorRef difference = Get();
  difference->Set(a.x - b.x, a.y - b.y, a.z - b.z);
  return difference;
}

CVector3::VectorRef CVector3::RideCVector3(const CVector3& v, float factor) {
  VectorRef product = Get();
  product->Set(v.x * factor, v.y * factor, v.z * factor);
  return product;
}

// ---- CVector4 ----

void CVector4::Set(float x_, float y_, float z_, float w_) noexcept {
  Set(x_, y_, z_);
  w = w_;
}
void CVector4::Set(float x_, float y_, float z_) noexcept {
  Set(x_, y_);
  z = z_;
}
void CVector4::Set(float x_, float y_) noexcept {
  x = x_;
  y = y_;
}
void CVector4::Set(const CVector3& v) noexcept { Set(v.x, v.y, v.z); }
void CVector4::Set(const CVector4& v) noexcept { Set(v.x, v.y, v.z, v.w); }
void CVector4::Set(const CVector2& v) noexcept { Set(v.x, v.y); }
void CVector4::Set(const Platform::Engine::Vector3& v) noexcept { Set(v.x, v.y, v.z); }

void CVector4::CopyTo(CVector4& other) const noexcept { other.Set(x, y, z, w); }
void CVector4::CopyTo(CVector3& other) const noexcept { other.Set(x, y, z); }
void CVector4::CopyTo(CVector2& other) const noexcept { other.Set(x, y); }

// Needs the four-float form; a shorter one would leave the old w in a pooled vector for its next
// borrower.
void CVector4::Clear() noexcept { Set(0, 0, 0, 0); }

// CVectorPlanarOther does not admit CVector4, so these three overloads supply that case. From (0,
// 0, 5, 1) to (3, 4, 9, 0) the distance is 5.
float CVector4::Distance(const CVector4& other) const { return Distance(other.x, other.y); }
float CVector4::Direction(const CVector4& other) const { return Direction(other.x, other.y); }
float CVector4::DirectionTo(const CVector4& other) const { return DirectionTo(other.x, other.y); }

bool CVector4::Equals(const CommonLang::Object& obj) const {
  const auto* v = dynamic_cast<const CVector4*>(&obj);
  return v != nullptr && Equals(*v);
}
bool CVector4::Equals(const CVector4& v) const noexcept { return x == v.x && y == v.y && z == v.z && w == v.w; }
bool CVector4::Equals(const CVector3& v) const noexcept { return x == v.x && y == v.y && z == v.z; }

int32_t CVector4::GetHashCode() const {
  return CVectorFieldHash(x) ^ CVectorFieldHash(y) ^ CVectorFieldHash(z) ^ CVectorFieldHash(w);
}

// Chained like Set, so omitted fields keep their value: (1, 1, 1, 1) after Add(2, 3) is (3, 4, 1,
// 1).
void CVector4::Add(float x_, float y_, float z_, float w_) noexcept {
  Add(x_, y_, z_);
  w += w_;
}
void CVector4::Add(float x_, float y_, float z_) noexcept {
  Add(x_, y_);
  z += z_;
}
void CVector4::Add(float x_, float y_) noexcept {
  x += x_;
  y += y_;
}

Platform::Engine::Vector3 CVector4::ToVector3() const noexcept { return {x, y, z}; }
std::array<float, 4> CVector4::ToVector4() const noexcept { return {x, y, z, w}; }
// The channels pass through unclamped, so a field of 1.5 stays 1.5.
std::array<float, 4> CVector4::ToColor() const noexcept { return {x, y, z, w}; }
