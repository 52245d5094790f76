#pragma once

// MapFingerTouch: the battle map's touch camera. One finger drags the
// battle camera against the finger (0.8 of the finger's world motion per
// step, a short glide after the lift); two fingers zoom it through its
// orthographic size, held to [limitScrollMin, limitScrollMax]. The camera
// is kept inside the map's outline, the four-cornered polygon that the
// battle map scene provides as IUseFingerMap: a step whose path would
// cross the outline is refused, and a camera found outside is pushed back
// a little along the last drag direction. A tap does nothing.
//
// Gestures come from the touch core (FingerCore, polled by Update) and
// are taken only while Enable is set and the pointer is not over UI.
// Camera moves are tweens: one per drag step and zoom step over the last
// frame's time (not kept), and the glide (kept in cameraMoveTweener). A
// new touch does not stop a running glide; PcScroll serves a caller that
// reports pointer scrolling (the touch core raises none).
//
// Threading: main thread only.

#include <array>
#include <memory>
#include <span>
#include <vector>

#include "base/math/geometry.h"
#include "map_view/finger_core.h"
#include "map_view/one_finger_param.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"
#include "platform/engine/tween.h"

namespace Platform::Engine {
class Camera;
}

// The map outline a touch camera keeps to.
class IUseFingerMap {
 public:
  virtual ~IUseFingerMap() = default;
  // The outline's four corner points, in order.
  virtual const std::array<Platform::Engine::Vector2, 4>& VixPos() const = 0;
  // True when the segment (ux, uy) -> (tx, ty) crosses the outline, with
  // the crossing point in (ox, oy); false with (0, 0) otherwise.
  virtual bool LineMapGridIntersect(float ux, float uy, float tx, float ty, float& ox,
                                    float& oy) const = 0;
};

class MapFingerTouch final : public FingerCore::IOneFingerHandler,
                             public FingerCore::ITwoFingerHandler {
 public:
  using Vector2 = Platform::Engine::Vector2;
  using CameraHandle = Platform::Engine::Handle<Platform::Engine::Camera>;
  using TweenHandle = Platform::Engine::TweenHandle;

  static constexpr float TimeIntertia = 5.0f;

  // The drag state, in world units (the tap radius too).
  class OneFingerParam : public FingerDragParam {
   public:
    void BeginTouch(float x, float y, float cx, float cy) { BeginAt(x, y, cx, cy); }
    // Stores the end point; true for a tap: after a drag, radiu >
    // totalDragDis; else the end point within radiu of the begin point
    // (equal to it for radius 0).
    bool EndTouch(float x, float y);
    // Keeps radiu and the last camera.
    void ClearOneFinger() { ClearDrag(); }
  };
  // The pinch state has the map objects' rules.
  using TwoFingerParam = ::TwoFingerParam;

  MapFingerTouch(IUseFingerMap* fingerMap, bool enable, CameraHandle mapCamera,
                 float limitScrollMax, float limitScrollMin, float limitDragMinDis,
                 float limitDragMaxSpeed, std::span<const Platform::Engine::Vector2> vixPos);
  ~MapFingerTouch() override;
  MapFingerTouch(const MapFingerTouch&) = delete;
  MapFingerTouch& operator=(const MapFingerTouch&) = delete;

  // The touch core's poll of this frame's touches.
  void Update();
  void StopIntertia() { StopDragIntertia(); }
  void StopDragIntertia();
  void StopScrollIntertia();
  // Tweens the camera's world position to (x, y, z) over `time`, killing
  // the last such move; null (nothing moves) while the camera is disabled
  // or gone.
  TweenHandle DoCameraMove(float x, float y, float z, float time, Platform::Engine::Ease ease);
  // When the camera lies outside the outline: moves the last camera
  // limitDragMaxSpeed × 0.1 along dragDirection, puts the camera there
  // at once and returns true.
  bool Correct();
  void FinishDrag();
  void DragIntertia();
  void FinishTouch();
  void BeginTouch() {}
  void OnClick() {}

  // ---- touch core handlers ----
  bool OneFingerTouchRange(Vector2 point) override;
  void OneFingerBegin(FingerCore::FingerData data) override;
  void OneFingerMoving(FingerCore::FingerData data) override;
  void OneFingerEnd(FingerCore::FingerData data) override;
  bool TwoFingerTouchRange(FingerCore::TwoFingerData data) override;
  void TwoFingerBegin(FingerCore::TwoFingerData data) override;
  void TwoFingerMoving(FingerCore::TwoFingerData data) override;
  void TwoFingerEnd(FingerCore::TwoFingerData data) override;
  bool PcScrollRange(Vector2 point) override;
  void PcScroll(float scroll) override;

  bool Enable() const noexcept { return enable; }
  void Enable(bool value) noexcept { enable = value; }

  IUseFingerMap* fingerMap = nullptr;
  CameraHandle mapCamera;
  std::unique_ptr<FingerCore> fingerCore;
  FingerCore::FingerData m_fingerData;
  FingerCore::TwoFingerData m_twoFingerData;
  std::unique_ptr<OneFingerParam> oneFingerParam;
  std::unique_ptr<TwoFingerParam> twoFingerParam;
  float limitScrollMax = 0;
  float limitScrollMin = 0;
  float limitDragMinDis = 0;
  float limitDragMaxSpeed = 0;
  // The outline, in the form the polygon test takes.
  std::vector<CommonLang::Geometry::Vector2> vixPos;
  TweenHandle scrollIntertiaTweener;
  TweenHandle dragIntertiaTweener;
  TweenHandle cameraMoveTweener;

 private:
  // The world point under a screen point, at depth 0.
  Platform::Engine::Vector3 WorldPoint(Vector2 screen) const;
  // Tweens the orthographic size over the last frame's time, linear.
  void TweenCameraSize(float size);
  bool InRange() const;

  bool enable = false;
};
