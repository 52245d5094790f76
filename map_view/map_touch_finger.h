#pragma once

// MapTouchFinger: the touch handler of the scene maps. It polls a
// MapFingerCore each step and turns the gestures into camera drags on the
// map's BasicLayer (1.5 times the finger's map motion, against the
// finger), a glide after the release (DragEndMoving), pinch zoom within
// the settings' limits, clicks, long presses, and drags that the map
// object handles itself. The map object (IMapFingerTouch) hears
// everything and may block touch, zoom and clicks.
//
// DragEndMoving: the glide. Each step it divides its power by a divisor
// that starts at 1 and grows by 0.05, and drags the camera by it, until
// the power falls below 0.01 or the bounds polygon stops it; then the
// layer's drag state ends.
//
// Positions: a screen point becomes a map point through the map camera's
// screen-to-world conversion at depth 0; cells come from the layer's
// basic data. The settings are a copy of the map object's.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>

#include "game_utils/c_vector.h"
#include "map_view/map_finger_core.h"
#include "map_view/map_object_config_param.h"
#include "map_view/one_finger_value.h"

class BasicLayer;
class IMapFingerTouch;
class MapBasicData;
class MapTouchFinger;

class DragEndMoving {
 public:
  static constexpr float kMinPower = 0.01f;
  static constexpr float kSpeedStep = 0.05f;

  explicit DragEndMoving(MapTouchFinger& touchFinger) : touchFinger(touchFinger) {}

  // Power capped at the owner's limitDragPower; plays while above 0.
  void StartDragEndMoving(float direction, float power, float mapX, float mapY);
  void ClearDragEndMoving();
  void StepFrame();
  bool Playing() const noexcept { return playing; }

  CVector2 cameraPos;
  float moveDirection = 0;
  float movePower = 0;
  float speed = 1;

 private:
  bool playing = false;
  MapTouchFinger& touchFinger;
};

class MapTouchFinger final : public IMapOneFingerHandler, public IMapTwoFingerHandler {
 public:
  static constexpr float kClickRadius = 16;

  MapTouchFinger() = default;
  MapTouchFinger(const MapTouchFinger&) = delete;
  MapTouchFinger& operator=(const MapTouchFinger&) = delete;

  // Binds the map object, its layer and a copy of its settings; makes the
  // poller, the records and the glide the first time.
  void Set(IMapFingerTouch* fingerTouch, BasicLayer* basicLayer,
           const MapObjectConfigParam& configParam, bool canLongPress);
  // A layer is bound and the poller exists.
  bool IsValid() const noexcept { return basicLayer != nullptr && fingerCore != nullptr; }
  // The poller's step, then the glide's.
  void PollFrame();
  // Clears the touch and stops the glide.
  void ToBackGround();
  void ClearTouch();

  ::MapBasicData* BasicData() const;
  ::MapFingerCore* MapFingerCore() const noexcept { return fingerCore.get(); }
  bool CanLongPress() const noexcept { return canLongPress; }
  void CanLongPress(bool value) noexcept { canLongPress = value; }
  ::BasicLayer* Layer() const noexcept { return basicLayer; }
  const MapObjectConfigParam& ConfigParam() const noexcept { return configParam; }
  OneFingerValue& One() noexcept { return *one; }
  TwoFingerValue& Two() noexcept { return *two; }
  DragEndMoving& Glide() noexcept { return *dragEndMoving; }
  float LimitDragPower() const noexcept { return limitDragPower; }
  float TwoTo() const noexcept { return twoTo; }
  float MoveDis() const noexcept { return moveDis; }

  // When the camera lies outside the bounds polygon: moves the record's
  // camera position on along its direction, puts the camera there and
  // returns true.
  bool Correct();

  // ---- poller handlers ----
  bool OneFingerTouchRange() override;
  void OneFingerBegin(MapOneFingerData& data) override;
  void OneFingerPress(MapOneFingerData& data) override;
  void OneFingerUp(MapOneFingerData& data) override;
  bool TwoFingerTouchRange() override;
  void TwoFingerBegin(MapTwoFingerData& data) override;
  void TwoFingerPress(MapTwoFingerData& data) override;
  void TwoFingerEnd() override;
  bool PcScrollRange() override;
  bool PcScroll(float scroll) override;

 private:
  CVector2 MapPoint(float sx, float sy) const;
  int32_t GridOf(const CVector2& map) const;
  float CameraSize() const;
  void Glide(float power);
  void CancelDrag();

  std::unique_ptr<OneFingerValue> one;
  std::unique_ptr<TwoFingerValue> two;
  std::unique_ptr<DragEndMoving> dragEndMoving;
  std::unique_ptr<::MapFingerCore> fingerCore;
  ::BasicLayer* basicLayer = nullptr;
  MapObjectConfigParam configParam;
  IMapFingerTouch* fingerTouch = nullptr;
  CVector2 tempCameraPos;
  float limitDragPower = 0;
  float twoMoveDis = 0;
  float twoFingerDis = 0;
  float twoTo = 0;
  float moveDis = 0;
  bool canLongPress = false;
};
