#pragma once

// UIEventTrigger: turns an object's pointer events into the game's
// gestures (press, short release, click and right click, long press, a
// pulse while the long press lasts, drags). LuaEventTrigger: the same with
// script functions as handlers.
//
// Threading: main thread only.

#include <functional>

#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/pointer_events.h"

namespace Platform::Engine {
class ComponentRegistry;
class SceneObject;
}  // namespace Platform::Engine

class UIEventTrigger : public Platform::Engine::Behaviour, public Platform::Engine::IPointerHandler {
 public:
  using PointerEventData = Platform::Engine::PointerEvent;
  using SceneObject = Platform::Engine::SceneObject;
  using Action = std::function<void(SceneObject*)>;
  using VoidDelegate = std::function<void(SceneObject*)>;
  using PointerLong = std::function<void(SceneObject*)>;
  using ClickDelegate = std::function<void(const PointerEventData&, SceneObject*)>;
  using DragDelegate = std::function<void(const PointerEventData&, SceneObject*)>;

  Action click;
  Action rightClick;
  DragDelegate onBeginDrag;
  DragDelegate onDrag;
  DragDelegate onEndDrag;
  DragDelegate onDrop;
  ClickDelegate onPointerDown;
  ClickDelegate onPointerUp;  // only after a short press
  PointerLong onPointerLong;
  VoidDelegate onPress;
  float clickTime = 0;
  bool clickStatus = false;
  float clickDuration = 0.3f;
  bool checkPress = false;
  float pressTime_wiat = 0.25f;
  // Starts at the interval, so a trigger's first long press pulses at once.
  float pressTime = 0.25f;

  // The object's trigger, added when it has none; null for a destroyed object.
  static Platform::Engine::Handle<UIEventTrigger> Get(SceneObject* obj);

  // Cancels the gesture under way; no callback runs.
  virtual void StopClick();

  void OnPointerDown(const PointerEventData& eventData) override;
  void OnPointerUp(const PointerEventData& eventData) override;
  void OnPointerClick(const PointerEventData& eventData) override;
  void OnBeginDrag(const PointerEventData& eventData) override;
  void OnDrag(const PointerEventData& eventData) override;
  void OnEndDrag(const PointerEventData& eventData) override;
  void OnDrop(const PointerEventData& eventData) override;

 protected:
  void Update() override;
  // The steps the script twin runs before its own handlers.
  void PressStep(const PointerEventData& eventData);
  void ReleaseStep(const PointerEventData& eventData);
  SceneObject* Self() const;
};

class LuaEventTrigger : public UIEventTrigger {
 public:
  using PointFunction = std::function<void(const PointerEventData&)>;
  using DragFunction = std::function<void(const PointerEventData&, SceneObject*)>;

  PointFunction _OnPointDown;
  PointFunction _OnPointUp;
  PointFunction _OnPointerClick;
  DragFunction _OnBeginDrag;
  DragFunction _OnDrag;
  DragFunction _OnEndDrag;
  PointFunction _OnDrop;
  VoidDelegate onDown;
  VoidDelegate onUp;

  static Platform::Engine::Handle<LuaEventTrigger> GetByLua(SceneObject* obj);

  void StopClick() override;

  void OnPointerDown(const PointerEventData& eventData) override;
  void OnPointerUp(const PointerEventData& eventData) override;
  void OnPointerClick(const PointerEventData& eventData) override;
  void OnBeginDrag(const PointerEventData& eventData) override;
  void OnDrag(const PointerEventData& eventData) override;
  void OnEndDrag(const PointerEventData& eventData) override;
  void OnDrop(const PointerEventData& eventData) override;

 protected:
  // Lets go of the script functions, so the state does not outlive its use.
  void OnDestroy() override;
};
