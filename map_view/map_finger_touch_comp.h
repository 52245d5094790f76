#pragma once

// MapFingerTouchComp: the component on a scene map's object that owns its
// touch handler (MapTouchFinger) and steps it once a frame: the one
// driver of that handler. Nothing is polled while the map is in the
// background. A step that throws is written with Fun::LogErr and turns
// touch off for this component until the map is entered again (Set or
// ToBackGround clear the error).
//
// Threading: main thread only.

#include <memory>

#include "platform/engine/component.h"

namespace Platform::Engine {
class ComponentRegistry;
}

class BasicLayer;
class IMapFingerTouch;
class MapObjectConfigParam;
class MapTouchFinger;

class MapFingerTouchComp final : public Platform::Engine::Behaviour {
 public:
  // Registers the component as "MapFingerTouchComp" ("Game.Map.MapFingerTouchComp").
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  MapFingerTouchComp();
  ~MapFingerTouchComp() override;

  // Makes the handler on first use and binds it.
  void Set(IMapFingerTouch* fingerTouch, BasicLayer* basicLayer,
           const MapObjectConfigParam& configParam, bool canLongPress);
  // Null before the first Set.
  MapTouchFinger* TouchFinger() const noexcept { return touchFinger.get(); }
  void ToBackGround();

  bool IsBackGround = false;
  bool IsError() const noexcept { return isError; }

 protected:
  void Update() override;

 private:
  std::unique_ptr<MapTouchFinger> touchFinger;
  bool isError = false;
};
