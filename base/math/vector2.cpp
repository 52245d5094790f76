/*
 * Implements the shared point hash and texts, and the Vector2 object with its reuse queue. Put
 * zeroes a vector and appends it, and Get takes from the front, so a reused vector starts at (0,
 * 0) like a new one. The queue is the only shared state, and its lock covers the queue but not the
 * vectors' coordinates.
 */
#include "base/math/vector2.h"

#include <bit>
#include <cmath>
#include <deque>
#include <mutex>

#include "base/io/i_input_stream.h"
#include "base/io/i_output_stream.h"
#include "base/lang/composite_format.h"
#include "base/lang/numeric.h"

namespace CommonLang {

namespace detail {

namespace {

int32_t FloatHash(float f) noexcept {
  // Equal values must hash alike, and -0 has a different bit pattern from +0.
  if (f == 0.0f) return 0;  // +0 and -0
  if (std::isnan(f)) return 0x7F800000;
  return std::bit_cast<int32_t>(f);
}

int32_t RoundHalfEven(float v) noexcept {
  double r = std::floor(static_cast<double>(v));
  const double fraction = static_cast<double>(v) - r;
  // 2.5 has floor 2, which is even, and stays 2; 3.5 has floor 3 and becomes 4; -2.5 has floor -3
  // and becomes -2.
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(r, 2.0) != 0.0)) r += 1.0;
  return SaturateCast<int32_t>(r);
}

}  // namespace

// XOR ignores order, so (1, 2) and (2, 1) collide, and any point with x equal to y hashes to 0.
int32_t VectorHash(float x, float y) noexcept { return FloatHash(x) ^ FloatHash(y); }

Str VectorText(float x, float y) { return Str(FloatToText(x) + ", " + FloatToText(y)); }

Str VectorRoundedText(float x, float y) {
  return Str(std::to_string(RoundHalfEven(x)) + ", " + std::to_string(RoundHalfEven(y)));
}

}  // namespace detail

namespace Vector {

namespace {

struct ReusePool {
  std::mutex lock;
  std::deque<Ref<Vector2>> queue;
};

// Made on first use and kept for the life of the process, so vectors can
// come back during exit.
ReusePool& Pool() {
  static auto* pool = new ReusePool();
  return *pool;
}

}  // namespace

CL_TYPE(Vector2, "CommonLang.Vector.Vector2", IVector2, ICloneable, IExternalizable) {
  CL_FIELDS(t, x, y);
  t.Property("X", &Vector2::X, &Vector2::SetX);
  t.Property("Y", &Vector2::Y, &Vector2::SetY);
  t.Constructor<float, float>();
}

Ref<Vector2> Vector2::Get() {
  ReusePool& pool = Pool();
  Ref<Vector2> v;
  {
    // The lock is held only while the queue is touched; a new vector is made after it is released.
    std::lock_guard<std::mutex> g(pool.lock);
    if (!pool.queue.empty()) {
      v = std::move(pool.queue.front());
      pool.queue.pop_front();
    }
  }
  return v != nullptr ? v : New<Vector2>();
}

void Vector2::Put(const Ref<Vector2>& v) {
  if (v == nullptr) return;
  // Zeroing comes before the append, because once queued the vector can be taken by another
  // thread.
  v->x = 0.0f;
  v->y = 0.0f;
  ReusePool& pool = Pool();
  std::lock_guard<std::mutex> g(pool.lock);
  if (pool.queue.size() < static_cast<size_t>(kPoolLimit)) pool.queue.push_back(v);
}

int32_t Vector2::PoolCount() {
  ReusePool& pool = Pool();
  std::lock_guard<std::mutex> g(pool.lock);
  // Other threads may change the queue as soon as the lock is released, so the count is only a
  // snapshot.
  return static_cast<int32_t>(pool.queue.size());
}

Ref<Object> Vector2::Clone() const { return CloneVector2(); }

Ref<Vector2> Vector2::CloneVector2() const { return New<Vector2>(x, y); }

bool Vector2::Equals(const Object& obj) const {
  const auto* v = dynamic_cast<const Vector2*>(&obj);
  return v != nullptr && Equals(*v);
}

bool Vector2::Equals(const Vector2* a, const Vector2* b) {
  // When at least one side is null, the result is true only if both are, so the dereference below
  // never meets null.
  if (a == nullptr || b == nullptr) return a == nullptr && b == nullptr;
  return a->Equals(*b);
}

int32_t Vector2::GetHashCode() const { return detail::VectorHash(x, y); }

Str Vector2::ToString() const { return detail::VectorText(x, y); }

Str Vector2::ToString(bool rounded) const { return rounded ? detail::VectorRoundedText(x, y) : ToString(); }

void Vector2::WriteExternal(IOutputStream& output) {
  output.PutF32(x);
  output.PutF32(y);
}

void Vector2::ReadExternal(IInputStream& input) {
  x = input.GetF32();
  y = input.GetF32();
}

}  // namespace Vector
}  // namespace CommonLang
