/*
 * Turns world positions into integer map points and back, derives blocks, keys, distances and
 * travel times from them, and copies and orders scene objects. Conversions to the map end in
 * ExternsToMap, which does the scaling and rounding, while the ToVector3 overloads go through the
 * Int2 form. Both GetPathTime overloads run one template, with the span wrapped to look like a
 * list of gamepb::Point. Nothing is stored between calls, but GetPathTime depends on the server
 * clock at the moment of the call, and Range advances the caller's generator.
 */
#include "game_utils/externs.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/lang/exceptions.h"
#include "base/lang/numeric.h"
#include "base/math/math_wrapper.h"
#include "game_utils/time_helper.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "protocol/gamepb/common_types.pb.h"

namespace {

// Single-precision product, then the nearest integer with halves to even
// (the default rounding mode).
int32_t ExternsToMap(float world) noexcept {
  // Halves show the rule: 0.0625 gives 62.5 and becomes 62, while 0.1875 gives 187.5 and becomes
  // 188. Working in double instead would change some results, because the product would no longer
  // be rounded to a float first.
  const float product = world * 1000.0f;
  return CommonLang::SaturateCast<int32_t>(static_cast<double>(std::nearbyint(product)));
}

int32_t ExternsFloorDiv(float value, float by) noexcept {
  // Floor rather than truncation keeps blocks equal in size across zero: by 3000, -1 falls in
  // block -1, 2999 in 0 and 3000 in 1. Truncating would put -1 into block 0 as well.
  return CommonLang::SaturateCast<int32_t>(static_cast<double>(std::floor(value / by)));
}

// A name as a signed 64-bit decimal, as a lenient parse reads it: blanks
// around it and one leading sign allowed; 0 for anything else.
int64_t ExternsNameNumber(std::string_view name) {
  auto blank = [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
  };
  while (!name.empty() && blank(name.front())) name.remove_prefix(1);
  while (!name.empty() && blank(name.back())) name.remove_suffix(1);
  // std::from_chars accepts a minus but no plus, so the plus is removed by hand. Without the inner
  // test "+-5" would then read as -5 instead of 0.
  if (!name.empty() && name.front() == '+') {
    name.remove_prefix(1);
    if (!name.empty() && name.front() == '-') return 0;
  }
  int64_t value = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), value);
  // The whole name must be consumed: "12a" stops early and gives 0, as do an empty name and a
  // number beyond 64 bits.
  return error == std::errc{} && end == name.data() + name.size() ? value : 0;
}

template <class Points>
Externs::PathTime ExternsPathTime(const Points& path, int32_t speed, int32_t distance) {
  Externs::PathTime time;
  int64_t length = 0;
  for (size_t i = 1; i < static_cast<size_t>(path.size()); ++i) {
    // Widened before subtracting, since two 32-bit coordinates can lie further apart than 32 bits
    // hold.
    const int64_t dx = int64_t{path[i].x()} - path[i - 1].x();
    const int64_t dy = int64_t{path[i].y()} - path[i - 1].y();
    const double squares = static_cast<double>(dx) * static_cast<double>(dx) +
                           static_cast<double>(dy) * static_cast<double>(dy);
    // Each leg is cut to a whole number before it is added, so three legs of (1, 1), each 1.41
    // long, sum to 3 and not 4.
    length += CommonLang::SaturateCast<int64_t>(CommonLang::MathSqrt(squares));
  }
  // Also the way out for a path of no points or one, which has no legs.
  if (length < 1) return time;
  // Integer division first: 257 becomes 250, and anything from -9 to 9 becomes 0.
  const int64_t rounded = speed / 10 * 10;
  const int64_t server = TimeHelper::ServerTime();
  // For length 6000, distance 1500 and speed 257, the start is 1500 × 1000 ÷ 250 = 6000 ms before
  // the server time and the end 24000 ms after that start.
  time.start = server - CommonLang::DivNoTrap<int64_t>(int64_t{distance} * 1000, rounded);
  time.end = time.start + CommonLang::DivNoTrap<int64_t>(length * 1000, rounded);
  return time;
}

// The integer pair read through the accessors gamepb::Point has.
struct ExternsPairView {
  // Borrowed from the caller's path, so a view must not outlive it.
  const Externs::Int2& p;
  int32_t x() const noexcept { return p.x; }
  int32_t y() const noexcept { return p.y; }
};

struct ExternsPairSpan {
  std::span<const Externs::Int2> points;
  size_t size() const noexcept { return points.size(); }
  ExternsPairView operator[](size_t i) const noexcept { return {points[i]}; }
};

}  // namespace

Externs::Int2 Externs::ToInt2(const Vector3& position) noexcept {
  return ToInt2(position.x, position.y, position.z);
}

Externs::Int2 Externs::ToInt2(float x, float /*y*/, float z) noexcept {
  return {ExternsToMap(x), ExternsToMap(z)};
}

Externs::Int2 Externs::ToInt2(const Vector2Int& point) noexcept {
  return {point.x, point.y};
}

Externs::Int2 Externs::ToInt2(const gamepb::Point& point) noexcept {
  return {point.x(), point.y()};
}

Externs::Vector2Int Externs::ToVector2i(const Vector3& position) noexcept {
  const Int2 p = ToInt2(position);
  return {p.x, p.y};
}

Externs::Vector2Int Externs::ToVector2i(const gamepb::Point& point) noexcept {
  return {point.x(), point.y()};
}

Externs::Vector2Int Externs::ToVector2i(const Int2& point) noexcept {
  return {point.x, point.y};
}

Externs::Vector2 Externs::ToVector2(const Int2& point) noexcept {
  return {static_cast<float>(point.x), static_cast<float>(point.y)};
}

Externs::Vector3 Externs::ToVector3(const Int2& point) noexcept {
  return {static_cast<float>(point.x) / 1000.0f, 0, static_cast<float>(point.y) / 1000.0f};
}

Externs::Vector3 Externs::ToVector3(const Vector2Int& point) noexcept {
  return ToVector3(ToInt2(point));
}

Externs::Vector3 Externs::ToVector3(const gamepb::Point& point) noexcept {
  return ToVector3(ToInt2(point));
}

gamepb::Point Externs::ToPoint(const Vector2Int& point) {
  return ToPoint(ToInt2(point));
}

gamepb::Point Externs::ToPoint(const Int2& point) {
  gamepb::Point result;
  result.set_x(point.x);
  result.set_y(point.y);
  return result;
}

Externs::Int2 Externs::ToSmallBlock(const Int2& point) noexcept {
  return {ExternsFloorDiv(static_cast<float>(point.x), 3000.0f),
          ExternsFloorDiv(static_cast<float>(point.y), 3000.0f)};
}

Externs::Int2 Externs::ToSmallBlock(const Vector2Int& point) noexcept {
  return ToSmallBlock(ToInt2(point));
}

Externs::Int2 Externs::ToSmallBlock(const Vector3& position) noexcept {
  // Divides the world position directly, without rounding to map units first. Close to an edge the
  // two routes can differ: 2.9999 is in block 0 here, but as map point 3000 it is in block 1.
  return {ExternsFloorDiv(position.x, 3.0f), ExternsFloorDiv(position.z, 3.0f)};
}

Externs::Vector3 Externs::ToBigPos(const Int2& point) noexcept {
  return ToBigPos(static_cast<float>(point.x), static_cast<float>(point.y));
}

Externs::Vector3 Externs::ToBigPos(float x, float y) noexcept {
  return {x / 1000.0f, 0.2f, y / 1000.0f};
}

int64_t Externs::PointKey(const Int2& point) noexcept {
  // The low 32 bits are x and no two points share a key. A negative x borrows from the upper half,
  // so that half is not always y: (-1, 1) gives 4294967295, whose upper half is 0.
  return CommonLang::WrapAdd<int64_t>(CommonLang::WrapMul<int64_t>(point.y, int64_t{1} << 32),
                                      point.x);
}

// The squares are taken in double, so they cannot overflow an integer. No root is taken: from (0,
// 0) to (3, 4) gives 25, to be compared with a squared range.
double Externs::DistanceSQ(const Int2& a, const Int2& b) noexcept {
  // 32-bit differences that wrap, kept for result parity.
  const double dx = CommonLang::WrapSub(a.x, b.x);
  const double dy = CommonLang::WrapSub(a.y, b.y);
  return dx * dx + dy * dy;
}

Externs::PathTime Externs::GetPathTime(std::span<const Int2> path, int32_t speed,
                                       int32_t distance) {
  return ExternsPathTime(ExternsPairSpan{path}, speed, distance);
}

Externs::PathTime Externs::GetPathTime(
    const google::protobuf::RepeatedPtrField<gamepb::Point>& path, int32_t speed,
    int32_t distance) {
  return ExternsPathTime(path, speed, distance);
}

Platform::Engine::Handle<Platform::Engine::SceneObject> Externs::Copy(const SceneObject& source,
                                                                      Transform* parent) {
  Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current();
  if (runtime == nullptr)
    throw CommonLang::InvalidOperationException("Copy needs a running engine");
  Transform* under = parent != nullptr ? parent : source.GetTransform().GetParent().Get();
  Platform::Engine::Handle<SceneObject> copy = runtime->Instantiate(source, under);
  copy->SetActive(true);
  copy->SetName(source.GetName());
  return copy;
}

void Externs::Sort(Transform* transform) {
  if (transform == nullptr || transform->IsDestroyed()) {
    // Straight to the engine log: Fun's joining would pad the entry.
    Platform::Engine::EngineLog::Error("Sort找不到父节点");
    return;
  }
  // The children are gathered before any is moved, because moving one would change what GetChild
  // returns for later indexes.
  std::vector<std::pair<int64_t, Transform*>> numbered;
  numbered.reserve(static_cast<size_t>(transform->ChildCount()));
  for (int32_t i = 0; i < transform->ChildCount(); ++i) {
    Transform* child = transform->GetChild(i).Get();
    int64_t number = ExternsNameNumber(child->GetSceneObject().GetName());
    auto taken = [&](int64_t n) {
      // Scans all keys given so far. Names 5, 5 and 6 get the keys 5, 6 and 7: the second 5 takes
      // 6, which pushes the real 6 on to 7.
      return std::any_of(numbered.begin(), numbered.end(),
                         [n](const auto& e) { return e.first == n; });
    };
    // Counting on until free ends: there are fewer children than numbers.
    while (taken(number)) number = CommonLang::WrapAdd<int64_t>(number, 1);
    numbered.emplace_back(number, child);
  }
  // The counting above made the keys distinct, so no ties are left for the sort to settle.
  std::stable_sort(numbered.begin(), numbered.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  // Filling the places from 0 upward means that a child already placed is not shifted by those set
  // after it.
  for (size_t k = 0; k < numbered.size(); ++k)
    numbered[k].second->SetSiblingIndex(static_cast<int32_t>(k));
}

int32_t Externs::Range(std::mt19937& random, int32_t min, int32_t max) {
  // Returns before drawing, so an empty range leaves the generator's sequence where it was.
  if (max <= min) return min;
  // Taken in 64 bits, as the full range is wider than an int32_t. For a span of 10, 2^32 leaves a
  // remainder of 6, so the limit is 4294967290 and the six draws from there up are repeated.
  const uint64_t span = static_cast<uint64_t>(int64_t{max} - min);
  // Unbiased: draws in the last partial block are redrawn.
  const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
  uint64_t draw = random();
  while (draw >= limit) draw = random();
  return static_cast<int32_t>(int64_t{min} + static_cast<int64_t>(draw % span));
}
