#pragma once

// MapTouchFingerCore: the touch input of the maps a map object draws (the
// player's home). One component on the map root serves the map whose
// camera layer (MapBasicLayer) is bound to it: a FingerCore polls the
// touches; one finger drags the camera against the finger (0.8 of the
// finger's map motion, kept inside the map's bounds polygon), a released
// drag glides on with a short inertia tween, a tap is a click, two fingers
// zoom within the layer's limits. The layer's control receiver hears
// touches, clicks and pinches and may refuse a drag or a zoom.
//
// Stepping: the map frame (MapMain) steps the core once a frame through
// its slot (InstallSlot); the component does not step itself. The
// component is switched on and off with the map camera; while the map
// camera is off, or no layer is bound, no handler acts.
//
// Positions are map-plane positions (a screen point goes through the map
// camera's screen-to-world conversion at depth 0); sizes are the
// camera's orthographic size.
//
// Threading: main thread only.

#include <array>
#include <cstdint>

#include "base/math/geometry.h"
#include "map/frame/map_main_slots.h"
#include "map_view/finger_core.h"
#include "map_view/one_finger_param.h"
#include "platform/engine/component.h"
#include "platform/engine/placement.h"
#include "platform/engine/tween.h"

namespace Platform::Engine {
class ComponentRegistry;
}

class IMapBasicLayer;
class IMapLayerOwner;
class MapBasicData;
class MapBasicLayer;

class MapTouchFingerCore final : public Platform::Engine::Behaviour,
                                 public IMapTouchFingerCore,
                                 public FingerCore::IOneFingerHandler,
                                 public FingerCore::ITwoFingerHandler {
 public:
  using Vector2 = Platform::Engine::Vector2;
  using Point = CommonLang::Geometry::Vector2;

  // Inertia length factor.
  static inline int32_t TimeIntertia = 10;

  // Registers the component as "MapTouchFingerCore" ("Game.Map.MapTouchFingerCore").
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);
  // Fills the map frame's touch-core slot: the core goes on the map root.
  static void InstallSlot();

  MapTouchFingerCore();

  // ---- binding ----
  // Clears all touch state and binds `basicLayer` (null unbinds), taking
  // its map object's bounds polygon, drag speed and zoom factor and the
  // layer's scale limits.
  void SetMapBasicLayer(MapBasicLayer* basicLayer);
  // Stops the inertia and unbinds.
  void Disable();
  void StopIntertia() { StopDragIntertia(); }
  // Kills the inertia tween without completing it.
  void StopDragIntertia();
  // Clears both records, unbinds, drops the polygon and the limits.
  void Clear();
  void FinishTouch();
  // Runs the inertia step.
  void FinishDrag() { DragIntertia(); }
  // One step: FingerCore::PollFrame while a layer is bound.
  void PollFrame();

  // ---- IMapTouchFingerCore ----
  bool IsEnable() const override { return mIsEnable; }
  // The component's switch (with the map camera).
  void SetEnable(bool enable) override { SetEnabled(enable); }
  void FrameStep() override { PollFrame(); }
  // Binds the layer when it is a MapBasicLayer; anything else unbinds.
  void SetMapBasicLayer(IMapBasicLayer* layer) override;

  // ---- FingerCore handlers ----
  bool OneFingerTouchRange(Vector2 screenPoint) override;
  void OneFingerBegin(FingerCore::FingerData data) override;
  void OneFingerMoving(FingerCore::FingerData data) override;
  void OneFingerEnd(FingerCore::FingerData data) override;
  bool TwoFingerTouchRange(FingerCore::TwoFingerData data) override;
  void TwoFingerBegin(FingerCore::TwoFingerData data) override;
  void TwoFingerMoving(FingerCore::TwoFingerData data) override;
  void TwoFingerEnd(FingerCore::TwoFingerData data) override;
  bool PcScrollRange(Vector2 screenPoint) override;
  void PcScroll(float scroll) override;

  // ---- state ----
  bool IsDestroy() const noexcept { return mIsDestroy; }
  MapBasicLayer* BasicLayer() const noexcept { return basicLayer; }
  IMapLayerOwner* MapObject() const;
  ::MapBasicData* BasicData() const;
  FingerCore& Finger() noexcept { return fingerCore; }
  const OneFingerParam& OneFinger() const noexcept { return oneFingerParam; }
  const TwoFingerParam& TwoFinger() const noexcept { return twoFingerParam; }
  float LimitScrollMax() const noexcept { return limitScrollMax; }
  float LimitScrollMin() const noexcept { return limitScrollMin; }
  float LimitDragMinDis() const noexcept { return limitDragMinDis; }
  const Platform::Engine::TweenHandle& DragIntertiaTweener() const noexcept {
    return dragIntertiaTweener;
  }

  // When the camera lies outside the bounds polygon: steps the camera
  // target back along the finger's last direction and returns true.
  bool Correct();
  // Tests the segment against the polygon's edges in order; the first
  // crossing gives true and its point.
  bool LineMapGridIntersect(float ux, float uy, float tx, float ty, float& ox, float& oy) const;
  void DragIntertia();

 protected:
  void OnDestroy() override;

 private:
  bool Active() const;
  bool NotOnUI() const;
  Vector2 MapPoint(const Vector2& screen) const;
  int32_t GridOf(const Vector2& map) const;

  bool mIsEnable = false;
  bool mIsDestroy = false;
  MapBasicLayer* basicLayer = nullptr;
  FingerCore fingerCore;
  FingerCore::FingerData m_fingerData;
  FingerCore::TwoFingerData m_twoFingerData;
  OneFingerParam oneFingerParam;
  TwoFingerParam twoFingerParam;
  float limitScrollMax = 0, limitScrollMin = 0;
  float limitDragMinDis = 0;
  float limitDragMaxSpeed = 0;
  std::array<Point, 4> vixPos{};
  Platform::Engine::TweenHandle dragIntertiaTweener;
};
