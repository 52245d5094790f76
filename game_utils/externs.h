#pragma once

// Externs: the conversions between world positions of the scene and the
// integer map coordinates the server, the map data and the scripts use,
// with the distance, key and travel-time helpers, object copying and
// numeric child ordering, the ground and screen projections and short
// forms of the common UI tweens.
//
// Map points are thousandths of a world unit: map (x, y) is world (x, z).
// They travel as Int2, the engine's Vector2Int or gamepb::Point, all with
// the same two fields, copied unchanged between the forms. A small block is
// a square of 3000 by 3000 map units.
//
// Threading: the value conversions, PointKey and DistanceSQ hold no state
// and run anywhere; GetPathTime reads the server clock, which is safe from
// any thread; Copy, Sort, the projections and the tweens work on engine
// objects, main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <span>

#include "base/lang/array.h"
#include "base/lang/object.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"

namespace gamepb {
class Point;
}
namespace google::protobuf {
template <typename Element>
class RepeatedPtrField;
}
namespace Platform::Engine {
class Camera;
class CanvasGroup;
class Image;
class RectTransform;
class SceneObject;
class ScrollRect;
class Transform;
class Tween;
}  // namespace Platform::Engine

class Externs {
 public:
  using Vector2 = Platform::Engine::Vector2;
  using Vector2Int = Platform::Engine::Vector2Int;
  using Vector3 = Platform::Engine::Vector3;
  using SceneObject = Platform::Engine::SceneObject;
  using Transform = Platform::Engine::Transform;
  using Camera = Platform::Engine::Camera;
  using RectTransform = Platform::Engine::RectTransform;
  using TweenHandle = std::shared_ptr<Platform::Engine::Tween>;
  using TweenCallback = std::function<void()>;

  // Collision layers of the ground (9 and 14).
  static constexpr int32_t kGroundLayerMask = 0x4200;

  // The integer pair form of a map point.
  struct Int2 {
    int32_t x = 0;
    int32_t y = 0;

    friend bool operator==(const Int2&, const Int2&) = default;
  };

  // Start and end of a travel, in server milliseconds.
  struct PathTime {
    int64_t start = 0;
    int64_t end = 0;

    friend bool operator==(const PathTime&, const PathTime&) = default;
  };

  Externs() = delete;

  // World to map: x and z each times 1000 in single precision, rounded to
  // the nearest integer (halves to the even one); out of the 32-bit range
  // saturates, NaN gives 0.
  static Int2 ToInt2(const Vector3& position) noexcept;
  static Int2 ToInt2(float x, float y, float z) noexcept;
  static Int2 ToInt2(const Vector2Int& point) noexcept;
  static Int2 ToInt2(const gamepb::Point& point) noexcept;
  static Vector2Int ToVector2i(const Vector3& position) noexcept;
  static Vector2Int ToVector2i(const gamepb::Point& point) noexcept;
  static Vector2Int ToVector2i(const Int2& point) noexcept;
  // Not scaled.
  static Vector2 ToVector2(const Int2& point) noexcept;
  // Map to world at height 0: (x ÷ 1000, 0, y ÷ 1000).
  static Vector3 ToVector3(const Int2& point) noexcept;
  static Vector3 ToVector3(const Vector2Int& point) noexcept;
  static Vector3 ToVector3(const gamepb::Point& point) noexcept;
  static gamepb::Point ToPoint(const Vector2Int& point);
  static gamepb::Point ToPoint(const Int2& point);
  // Block index: floor(x ÷ 3000), floor(y ÷ 3000) of a map point; floor(x ÷
  // 3), floor(z ÷ 3) of a world position.
  static Int2 ToSmallBlock(const Int2& point) noexcept;
  static Int2 ToSmallBlock(const Vector2Int& point) noexcept;
  static Int2 ToSmallBlock(const Vector3& position) noexcept;
  // Map to world at height 0.2.
  static Vector3 ToBigPos(const Int2& point) noexcept;
  static Vector3 ToBigPos(float x, float y) noexcept;
  static Vector2 XZ(const Vector3& v) noexcept { return {v.x, v.z}; }
  static Vector3 X0Y(const Vector2& v) noexcept { return {v.x, 0, v.y}; }
  // y × 2^32 + x, x with its sign: (−1, 0) gives −1.
  static int64_t PointKey(const Int2& point) noexcept;
  static double DistanceSQ(const Int2& a, const Int2& b) noexcept;

  // Travel along `path` at `speed` map units per second, `distance` of it
  // already behind: start = server time − distance × 1000 ÷ speed, end =
  // start + length × 1000 ÷ speed, with the speed lowered to a multiple of
  // 10 (0 leaves both at the server time) and leg lengths truncated. A path
  // shorter than 1 gives (0, 0). Computed in 64 bits, so long paths do not
  // overflow.
  static PathTime GetPathTime(std::span<const Int2> path, int32_t speed, int32_t distance);
  static PathTime GetPathTime(const google::protobuf::RepeatedPtrField<gamepb::Point>& path,
                              int32_t speed, int32_t distance);

  // A copy of `source` named as it, active, under `parent` (the source's
  // parent when null) with its local placement as copied. Throws
  // CommonLang::ArgumentException for a destroyed source or parent.
  static Platform::Engine::Handle<SceneObject> Copy(const SceneObject& source,
                                                    Transform* parent = nullptr);
  // Orders the children of `transform` by the numbers their names read as
  // (a signed 64-bit decimal, 0 when the name is none), largest first; a
  // number taken by an earlier child counts up until free, so equal names
  // keep their order reversed. Null: logs "Sort找不到父节点" and stops.
  static void Sort(Transform* transform);

  // ---- Ground and screen (main thread).
  // Sets the height of `position` to the ground's under it: a ray from 10
  // above, straight down, at most 20 long, against the ground layers.
  // Unchanged when it hits nothing.
  static void TerrainPos(Vector3& position);
  static Vector3 TerrainPosByLua(Vector3 position);
  // The ground point under the screen point: the camera's ray (at most 1000
  // long) on the ground layers; missing those, where the line from the
  // camera through the point 1 in front of it under the screen point
  // crosses y = 0, raised to the ground there. A line parallel to the
  // ground has no crossing: the point 1 in front is used instead.
  static Vector3 ScreenToWorldY0(const Vector2& screenPos, const Camera& camera);
  // The pointer position in the local space of the object's UI rectangle,
  // as (x, y, 0), through `uiCamera` (null: an overlay canvas, screen
  // pixels as world units); (0, 0, 0) when the point casts onto no point of
  // the rectangle's plane. Throws CommonLang::InvalidCastException for an
  // object that is no UI object.
  static Vector3 MouseScreenPointToLocalPoint(SceneObject& uiObject);
  static Vector3 MouseScreenPointToLocalPoint(SceneObject& uiObject, const Camera* uiCamera);
  // The target's world position as seen on the screen by the UI camera,
  // in the local space of the UI object's rectangle, as above.
  static Vector3 GetScreenPointToLocalPoint(SceneObject& uiObject, const SceneObject& target);
  static Vector3 GetScreenPointToLocalPoint(SceneObject& uiObject, const SceneObject& target,
                                            const Camera* uiCamera);

  // ---- Tween shortcuts (main thread). Each tween is tied to its target
  // and dies with it; callbacks may be empty and run when the tween
  // completes; with `snapping` the values move in whole numbers. "Back and
  // forth forever": an endless loop whose every second pass runs back.
  // Throws for a destroyed target.
  // kind 0: anchored x; 1: anchored y; 2: anchored y back and forth
  // forever. Null (no tween) for a null rectangle or another kind.
  static TweenHandle DOAnchorPos_M(RectTransform* target, float endValue, int32_t kind,
                                   float duration, bool snapping, TweenCallback callback);
  static TweenHandle DOAnchorPos(RectTransform& target, float x, float y, float duration,
                                 bool snapping, TweenCallback callback);
  static TweenHandle DOSizeDelta(RectTransform& target, float x, float y, float duration,
                                 bool snapping, TweenCallback callback);
  static TweenHandle DOAnchorOffsetMin(RectTransform& target, float x, float y, float duration,
                                       bool snapping);
  static TweenHandle DOAnchorOffsetMax(RectTransform& target, float x, float y, float duration,
                                       bool snapping);
  static TweenHandle DOFade(Platform::Engine::CanvasGroup& target, float alpha, float duration,
                            TweenCallback callback);
  static TweenHandle DOColor(Platform::Engine::Image& target, float r, float g, float b, float a,
                             float duration, TweenCallback callback);
  static TweenHandle DOVerticalNormalizedPos(Platform::Engine::ScrollRect& target, float endValue,
                                             float duration, bool snapping);
  static TweenHandle DOScale(Transform& target, float x, float y, float z, float duration,
                             TweenCallback callback);
  static TweenHandle DOScaleLoops(Transform& target, float x, float y, float z, float duration);
  static TweenHandle DOMoveY(Transform& target, float endValue, float duration, bool snapping);
  static TweenHandle DOLocalMoveX(Transform& target, float endValue, float duration, bool snapping);
  static TweenHandle DOLocalMove(Transform& target, float x, float y, float z, float duration,
                                 bool snapping, TweenCallback callback);

  // The generator's next integer in [min, max); min when max <= min.
  static int32_t Range(std::mt19937& random, int32_t min, int32_t max);

  // A new array: `array`'s elements, then `element`. A null array counts
  // as empty.
  template <class T>
  static CommonLang::Ref<CommonLang::Array<T>> Append(
      const CommonLang::Ref<CommonLang::Array<T>>& array, const T& element) {
    const int32_t length = array != nullptr ? array->Length() : 0;
    auto result = CommonLang::New<CommonLang::Array<T>>(length + 1);
    for (int32_t i = 0; i < length; ++i) (*result)[i] = (*array)[i];
    (*result)[length] = element;
    return result;
  }

  // Index of the first element for which `condition` holds, or −1.
  template <class T, class Condition>
  static int32_t FindIdx(std::span<const T> array, Condition&& condition) {
    for (size_t i = 0; i < array.size(); ++i)
      if (condition(array[i])) return static_cast<int32_t>(i);
    return -1;
  }
};
