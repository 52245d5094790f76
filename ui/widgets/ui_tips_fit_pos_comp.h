#pragma once

// UITipsFitPosComp: places a tip panel beside the object it points at,
// on the side with room, keeps top and bottom tips inside the screen
// horizontally, aims the arrow at the object, and closes the tip's form on
// a touch elsewhere. Its owner calls SetUIKey, BindClickObj, the other
// binds, then BindParam. The tip rect is anchored and pivoted at the
// centre of its stretched parent.
//
// Threading: main thread only.

#include <functional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"

namespace Platform::Engine {
class Camera;
class RectTransform;
class SceneObject;
class Transform;
}  // namespace Platform::Engine

namespace Game::UI::Tools::Comp {

class UITipsFitPosComp : public Platform::Engine::Behaviour {
 public:
  template <class T>
  using Handle = Platform::Engine::Handle<T>;
  using RectTransform = Platform::Engine::RectTransform;
  using Vector2 = Platform::Engine::Vector2;

  bool IsDestroy = false;
  Handle<RectTransform> rectTrans;
  Handle<RectTransform> rectTrans_Parent;
  std::string uiKey;
  bool isClickObj = false;
  std::function<void()> fitCallback;
  Handle<Platform::Engine::Camera> bindCamera;
  Handle<RectTransform> rectTrans_Rectangle;
  Handle<RectTransform> arrowRectTrans;  // from the template; optional
  Handle<Platform::Engine::Transform> targetTrans;
  Handle<RectTransform> rectTrans_Target;
  int32_t arrowType = -1;  // -1 choose, 0 right, 1 left, 2 below, 3 above the target
  float offsetPosX = 0;
  float offsetPosY = 0;
  float halfWidth = 0;
  float halfHeight = 0;
  float targetWidth = 0;
  float targetHeight = 0;
  float targetHalfWidth = 0;
  float targetHalfHeight = 0;
  Vector2 tipsScreenPos;
  float screenSixthWidth = 0;
  float screenSixthHeight = 0;
  float arrowOffset = 0;

  void SetUIKey(std::string key) { uiKey = std::move(key); }
  // The object's trigger (added when missing) marks presses on it; its
  // press handler is replaced.
  void BindClickObj(Platform::Engine::SceneObject* bindObj);
  void BindFitCallback(std::function<void()> callback) { fitCallback = std::move(callback); }
  void BindCamera(Handle<Platform::Engine::Camera> camera) { bindCamera = std::move(camera); }
  // Null leaves the rect; a transform that is no rect clears it.
  void BindRectangleByTransform(Platform::Engine::Transform* transform);
  void BindParam(Platform::Engine::Transform* target, int32_t type, float offsetX, float offsetY);
  void StartFit();
  void SetTopArrowAnchoredPos(float offset);
  void RefreshTipsScreenPos();
  void CheckArrowType();

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;
};

}  // namespace Game::UI::Tools::Comp
