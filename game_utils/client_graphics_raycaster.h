#pragma once

// ClientGraphicsRaycaster: the game's UI hit test of a canvas, in place of
// the engine's graphic raycaster (AddCanvasToGameObject and
// Fun::BindCanvas add one on request, once). It reports at most one
// graphic per pointer, the front-most; it ignores a pointer that drags,
// a canvas whose object has left the event camera's view, and it makes
// no blocking test.
//
// The off-screen result is cached until the raycaster's object moves, so
// an object that never leaves the world origin counts as on screen.
//
// Threading: main thread only, as the engine.

#include <vector>

#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"
#include "platform/engine/ui_raycast.h"

namespace Platform::Engine {
class Camera;
class Canvas;
class Graphic;
}  // namespace Platform::Engine

// The pointer as the event system hands it to a raycaster.
struct PointerEventData {
  Platform::Engine::Vector2 position;
  bool dragging = false;
};

class ClientGraphicsRaycaster : public Platform::Engine::GraphicRaycaster {
 public:
  enum class BlockingObjects { None = 0, TwoD = 1, ThreeD = 2, All = 3 };

  // Settings the engine's raycaster carries; the blocking one is kept but
  // has no effect here.
  bool ignoreReversedGraphics = true;
  BlockingObjects blockingObjects = BlockingObjects::None;

  // Set, or filled from the base raycaster's camera on first read.
  mutable Platform::Engine::Handle<Platform::Engine::Camera> TargetCamera;

  Platform::Engine::Camera* GetEventCamera() const override;
  Platform::Engine::Canvas* canvas() const;
  // Checks again whenever the object stands elsewhere (exact compare).
  bool IsOutScreen();
  // Does nothing without an event camera.
  void CheckOutScreenMethod(const Platform::Engine::Vector3& curPos);

  // Appends the front-most graphic under `e` to `resultAppendList`.
  void Raycast(const PointerEventData& e,
               std::vector<Platform::Engine::RaycastResult>& resultAppendList);
  // A non-dragging pointer at `screenPoint`.
  void Raycast(const Platform::Engine::Vector2& screenPoint,
               std::vector<Platform::Engine::RaycastResult>& resultAppendList) override;

 protected:
  void Awake() override;

 private:
  Platform::Engine::Handle<Platform::Engine::Canvas> _canvas;
  Platform::Engine::Vector3 mLastCheckPostion;
  bool _IsOutScreen = false;
  std::vector<Platform::Engine::Graphic*> m_RaycastResults;
};
