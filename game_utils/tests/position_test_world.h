#pragma once

// The scene the position and touch tests share, on a 1000 × 500 screen:
// an overlay UI whose bottom layer sits at the screen's centre (so a
// layer point is the screen point less (500, 250)), and an orthographic
// map camera of size 5 at (0, 0, -10), where one world unit is 50 pixels
// and the world origin lands on the screen's centre. The ports and the
// input state are reset on both ends.

#include "game_utils/lifecycle_comp.h"
#include "game_utils/ports/camera_ports.h"
#include "game_utils/ports/ui_manager_port.h"
#include "platform/engine/camera.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/screen.h"
#include "platform/engine/ui_raycast.h"

namespace PositionTesting {

using Platform::Engine::Camera;
using Platform::Engine::Handle;
using Platform::Engine::RectTransform;
using Platform::Engine::SceneObject;

inline void ResetPositionState() {
  Platform::Engine::Screen::Reset();
  Platform::Engine::Input::Reset();
  Platform::Engine::Application::SetEditor(false);
  UIManagerPort::Reset();
  MapCameraPort::Reset();
  BattleCameraPort::Reset();
}

class PositionTestWorld {
 public:
  PositionTestWorld() {
    ResetPositionState();
    Platform::Engine::Screen::SetSize(1000, 500);
    GameUtils::RegisterGameUtilsComponents(engine.Registry());
    Platform::Engine::RegisterUiRaycastComponents(engine.Registry());
    layer->GetTransform().SetPosition({500, 250, 0});
    UIManagerPort::BottomLayer = Platform::Engine::HandleOf(&Rect(layer));
    mapCamera = MakeOrthographicCamera("MapCamera", {0, 0, -10}, 5);
    MapCameraPort::MapCamera = mapCamera;
  }
  ~PositionTestWorld() { ResetPositionState(); }
  PositionTestWorld(const PositionTestWorld&) = delete;
  PositionTestWorld& operator=(const PositionTestWorld&) = delete;

  static RectTransform& Rect(const Handle<SceneObject>& object) {
    return dynamic_cast<RectTransform&>(object->GetTransform());
  }
  Handle<Camera> MakeOrthographicCamera(const char* name, Platform::Engine::Vector3 position,
                                        float size) {
    Handle<SceneObject> object = engine.CreateObject(name);
    object->GetTransform().SetPosition(position);
    Handle<Camera> camera = object->AddComponent<Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(size);
    return camera;
  }
  // An overlay canvas with a raycaster, centred on the screen, and an
  // image of `size` pixels on it centred at the screen point `at`.
  Handle<Platform::Engine::Image> AddUiImage(const char* name, Platform::Engine::Vector2 at,
                                             Platform::Engine::Vector2 size = {100, 100}) {
    if (!canvas) {
      canvas = engine.CreateUIObject("Canvas");
      canvas->GetTransform().SetPosition({500, 250, 0});
      canvas->AddComponent<Platform::Engine::Canvas>();
      canvas->AddComponent<Platform::Engine::GraphicRaycaster>();
    }
    Handle<SceneObject> object = engine.CreateUIObject(name, &canvas->GetTransform());
    Rect(object).SetSizeDelta(size);
    object->GetTransform().SetPosition({at.x, at.y, 0});
    return object->AddComponent<Platform::Engine::Image>();
  }

  Platform::Engine::Runtime engine;
  Handle<SceneObject> layer = engine.CreateUIObject("BottomLayer");
  Handle<SceneObject> canvas;
  Handle<Camera> mapCamera;
};

}  // namespace PositionTesting
