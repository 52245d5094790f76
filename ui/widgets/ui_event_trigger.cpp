/*
 * Turns pointer events and frame time into gesture callbacks. A press arms clickStatus through
 * PressStep; after that either Update sees it held past clickDuration and makes it a long press
 * with pulses, or ReleaseStep ends it first as a short one. The script variant shares these two
 * steps and the timing in Update, but sends clicks and drags to its own handlers alone. A handler
 * that is not set is skipped.
 */
#include "ui/widgets/ui_event_trigger.h"

#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"

using Platform::Engine::Handle;
using Platform::Engine::PointerButton;

Handle<UIEventTrigger> UIEventTrigger::Get(SceneObject* obj) {
  if (obj == nullptr || obj->IsDestroyed()) return {};
  if (auto found = obj->GetComponent<UIEventTrigger>()) return found;
  return obj->AddComponent<UIEventTrigger>();
}

UIEventTrigger::SceneObject* UIEventTrigger::Self() const { return &GetSceneObject(); }

// With both flags down Update stops timing, and the release that follows finds clickStatus false,
// so onPointerUp stays silent as well.
void UIEventTrigger::StopClick() {
  clickStatus = false;
  checkPress = false;
  clickTime = 0;
}

void UIEventTrigger::PressStep(const PointerEventData& eventData) {
  clickTime = 0;
  clickStatus = true;
  if (onPointerDown) onPointerDown(eventData, Self());
}

// The pulse ends on every release, but onPointerUp runs only while clickStatus is still set, that
// is, when neither a long press nor StopClick has used the press up.
void UIEventTrigger::ReleaseStep(const PointerEventData& eventData) {
  checkPress = false;
  if (!clickStatus) return;
  clickStatus = false;
  if (onPointerUp) onPointerUp(eventData, Self());
}

void UIEventTrigger::OnPointerDown(const PointerEventData& eventData) { PressStep(eventData); }
void UIEventTrigger::OnPointerUp(const PointerEventData& eventData) { ReleaseStep(eventData); }

void UIEventTrigger::OnPointerClick(const PointerEventData& eventData) {
  if (eventData.button == PointerButton::Right) {
    if (rightClick) rightClick(Self());
  } else if (click) {
    click(Self());
  }
}

void UIEventTrigger::OnBeginDrag(const PointerEventData& eventData) {
  if (onBeginDrag) onBeginDrag(eventData, Self());
}
void UIEventTrigger::OnDrag(const PointerEventData& eventData) {
  if (onDrag) onDrag(eventData, Self());
}
void UIEventTrigger::OnEndDrag(const PointerEventData& eventData) {
  if (onEndDrag) onEndDrag(eventData, Self());
}
void UIEventTrigger::OnDrop(const PointerEventData& eventData) {
  if (onDrop) onDrop(eventData, Self());
}

void UIEventTrigger::Update() {
  const Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current();
  const float dt = runtime != nullptr ? runtime->DeltaTime() : 0.0f;
  if (clickStatus) {
    clickTime += dt;
    // With frames of 0.125 s and the default 0.3 s, the third Update reaches 0.375 and starts the
    // long press. The flags change before the callback, so a handler that calls StopClick also
    // prevents the pulses.
    if (clickTime > clickDuration) {
      clickStatus = false;
      checkPress = true;
      if (onPointerLong) onPointerLong(Self());
    }
  }
  // This runs in the same Update that detects the long press. pressTime is not reset by a new
  // press, so a later long press carries on from what the last one left.
  if (checkPress) {
    pressTime += dt;
    if (pressTime >= pressTime_wiat) {
      if (onPress) onPress(Self());
      pressTime = 0;
    }
  }
}

Handle<LuaEventTrigger> LuaEventTrigger::GetByLua(SceneObject* obj) {
  if (obj == nullptr || obj->IsDestroyed()) return {};
  if (auto found = obj->GetComponent<LuaEventTrigger>()) return found;
  return obj->AddComponent<LuaEventTrigger>();
}

void LuaEventTrigger::StopClick() { UIEventTrigger::StopClick(); }

void LuaEventTrigger::OnPointerDown(const PointerEventData& eventData) {
  PressStep(eventData);
  if (_OnPointDown) _OnPointDown(eventData);
  if (onDown) onDown(Self());
}

// Unlike onPointerUp, these two handlers hear every release, also the one that ends a long press.
void LuaEventTrigger::OnPointerUp(const PointerEventData& eventData) {
  ReleaseStep(eventData);
  if (_OnPointUp) _OnPointUp(eventData);
  if (onUp) onUp(Self());
}

void LuaEventTrigger::OnPointerClick(const PointerEventData& eventData) {
  if (_OnPointerClick) _OnPointerClick(eventData);
}
void LuaEventTrigger::OnBeginDrag(const PointerEventData& eventData) {
  if (_OnBeginDrag) _OnBeginDrag(eventData, Self());
}
void LuaEventTrigger::OnDrag(const PointerEventData& eventData) {
  if (_OnDrag) _OnDrag(eventData, Self());
}
void LuaEventTrigger::OnEndDrag(const PointerEventData& eventData) {
  if (_OnEndDrag) _OnEndDrag(eventData, Self());
}
void LuaEventTrigger::OnDrop(const PointerEventData& eventData) {
  if (_OnDrop) _OnDrop(eventData);
}

void LuaEventTrigger::OnDestroy() {
  _OnPointDown = nullptr;
  _OnPointUp = nullptr;
  _OnPointerClick = nullptr;
  _OnBeginDrag = nullptr;
  _OnDrag = nullptr;
  _OnEndDrag = nullptr;
  _OnDrop = nullptr;
  UIEventTrigger::OnDestroy();
}
