#pragma once

// UIPosFit: keeps a tip box next to a target. It picks the side of the
// target with room for the box (above, below, else beside it), moves the
// box there, lays the box's frame out so that its arrow points at the
// target, shows the box after a short wait and, when self-controlled,
// closes it at a press anywhere else.
//
// All placement is in the local space of the top form layer (the nearest
// ancestor named "TopLayer"); a box outside it cannot be placed and only
// logs.
//
// The frame pieces (block1, arrow, block2) and selfObjects report presses
// through a UIPosFitPress relay, which Start adds where missing.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/pointer_events.h"

namespace Platform::Engine {
class CanvasGroup;
class RectTransform;
class SceneObject;
class Transform;
}  // namespace Platform::Engine

class UIPosFit : public Platform::Engine::Behaviour {
 public:
  enum Edge : int32_t { Left = 0, Right = 1, Top = 2, Bottom = 3 };
  using Rect = Platform::Engine::RectTransform;

  static constexpr float BLOCK = 16;
  static constexpr float ARROW = 39;
  static constexpr float ARROW_HALF = 19.5f;
  static constexpr float ARROW_HEAD = 18;
  static constexpr float MARGIN = 5;
  static constexpr float TOTAL = 71;

  float Margin_Left_Top = 4;
  float Margin_Left_Bottom = 6;
  float Margin_Right_Top = 2;
  float Margin_Right_Bottom = 8;
  Platform::Engine::Handle<Rect> container;
  Platform::Engine::Handle<Rect> block1;
  Platform::Engine::Handle<Rect> arrow;
  Platform::Engine::Handle<Rect> block2;
  Platform::Engine::Handle<Platform::Engine::Transform> targetFollow;
  Platform::Engine::Handle<Platform::Engine::Transform> targetPoint;
  int32_t targetTowards = Bottom;
  float ARROW_DISTANCE = 50;
  float ARROW_POSITION = 50;
  std::function<void()> clickCallBack;
  bool showFinish = false;
  float waitTime = 0.05f;
  float showTime = 0;
  bool isFollow = false;
  int32_t lastT = Bottom;
  float lastP = 50;
  bool isDestroy = false;
  bool isSelfControl = false;
  std::vector<Platform::Engine::Handle<Platform::Engine::SceneObject>> selfObjects;
  Platform::Engine::Handle<Platform::Engine::CanvasGroup> group;
  bool clickSelf = false;

  Rect* Rt();
  Rect* Root();

  void SetShowState(bool isShowFinish);
  void InitSelf();
  void CheckTarget();
  void Reset();

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void ParkAway();
  void ListenForPress(Platform::Engine::SceneObject* object, bool runClickCallBack);

  Platform::Engine::Handle<Rect> _rt;
  Platform::Engine::Handle<Rect> _root;
};

// Hears pointer presses on an object for UIPosFit.
class UIPosFitPress : public Platform::Engine::Behaviour, public Platform::Engine::IPointerHandler {
 public:
  std::vector<std::function<void()>> onPress;

 protected:
  void OnPointerDown(const Platform::Engine::PointerEvent& event) override;
};
