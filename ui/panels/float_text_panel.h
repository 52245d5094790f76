#pragma once

// FloatTextPanel and FloatTextItem: a simple list of floating texts. The
// panel copies its hidden child "floatItem" once every `_waitTime` until it
// holds `_showCount` items; an item fades in, waits, then rises and fades
// out. Nothing feeds the items and nothing sets `instance`.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"
#include "platform/engine/routine.h"

class FloatTextData;

namespace Platform::Engine {
class CanvasGroup;
class ComponentRegistry;
class SceneObject;
class Text;
}  // namespace Platform::Engine

class FloatTextItem : public Platform::Engine::Behaviour {
 public:
  float _showTime = 2;
  float _moveHeight = 150;
  Platform::Engine::Vector3 _normalPos{0, 0, 0};
  std::shared_ptr<FloatTextData> _data;
  Platform::Engine::Handle<Platform::Engine::CanvasGroup> _canvasGrop;
  Platform::Engine::Handle<Platform::Engine::SceneObject> _icon;
  Platform::Engine::Handle<Platform::Engine::Text> _content;

  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  void SetInfo(std::shared_ptr<FloatTextData> data);

 protected:
  void Awake() override;
};

class FloatTextPanel : public Platform::Engine::Behaviour {
 public:
  static inline Platform::Engine::Handle<FloatTextPanel> instance;  // never set

  int32_t _showCount = 10;
  std::vector<Platform::Engine::Handle<FloatTextItem>> _showTexts;
  Platform::Engine::Handle<Platform::Engine::SceneObject> _floatTextPrefab;
  int32_t _curShowIndex = 0;
  int32_t _curShowDataIndex = 0;
  float _waitTime = 0.5f;
  Platform::Engine::RoutineHandle _show;

  static void RegisterType(Platform::Engine::ComponentRegistry& registry);
  static FloatTextPanel* Instance() { return instance.Get(); }

  // Moves the panel last among its siblings and starts the routine once.
  void Show();
  void Hide();

 protected:
  void Awake() override;

 private:
  friend Platform::Engine::Routine FloatTextPanelFill(Platform::Engine::Handle<FloatTextPanel> self);
};
