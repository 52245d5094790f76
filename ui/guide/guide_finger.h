#pragma once

// GuideFinger: the one tutorial pointing finger, a skeletal animation
// spawned from "Prefabs/Effect/GuideFinger/GuideFinger" and bound to the
// script "PlayerGuide/GuideFingerObj", which installs the placement hooks
// that the bind operations run. A hidden finger waits under the form
// manager's cut-scene layer; showing it enables its renderer and activates
// its object, so a finger closed earlier comes back visible. The finger
// advances its own animation, only while Enable() holds.
//
// Its creation and removal steps replace the panel base's: creation only
// takes the animation and renderer, removal only marks the finger
// destroyed and forgets the instance.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <string>

#include "frame/ports/ui_base.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"

class LuaScript;

namespace Platform::Engine {
class MeshRenderer;
class Transform;
}  // namespace Platform::Engine
namespace Platform::Skeleton {
class SkeletonAnimation;
}

class GuideFinger : public UIBase {
 public:
  using TransformHandle = Platform::Engine::Handle<Platform::Engine::Transform>;
  using Vector3 = Platform::Engine::Vector3;
  using BindTargetHandler = std::function<void(int32_t bindType, TransformHandle transform, float paddingX,
                                               float paddingY)>;
  using Bind2TargetHandler =
      std::function<void(int32_t bindType, TransformHandle fromTrans, TransformHandle toTrans, float fromPaddingX,
                         float fromPaddingY, float toPaddingX, float toPaddingY)>;
  using BindMapPosHandler = std::function<void(Vector3 bindPos, float paddingX, float paddingY)>;
  using CloseHandler = std::function<void()>;
  using UpdateHandler = std::function<void()>;

  static constexpr const char* kTemplatePath = "Prefabs/Effect/GuideFinger/GuideFinger";
  static constexpr const char* kScriptPath = "PlayerGuide/GuideFingerObj";
  static constexpr int32_t kHiddenSortingOrder = 20;

  static inline Platform::Engine::Handle<GuideFinger> instance;
  static inline const Vector3 BaseScale{120, 120, 120};

  // Spawns the finger (or reuses the live one) under `parent`, sets its
  // layer and sorting, and hides it. Empty when the template fails.
  static Platform::Engine::Handle<GuideFinger> CreateGuideFinger(Platform::Engine::Transform* parent, int32_t layer,
                                                                 const std::string& sortingName, int32_t sortingOrder);
  // Closes a live finger.
  static void DestroyGuideFinger();

  // Run the matching hook, then show the finger.
  void BindTarget(int32_t bindType, TransformHandle targetTransform, float paddingX, float paddingY);
  void Bind2Target(int32_t bindType, TransformHandle fromTrans, TransformHandle toTrans, float fromPaddingX,
                   float fromPaddingY, float toPaddingX, float toPaddingY);
  void BindMapPos(Vector3 bindPos, float paddingX, float paddingY);

  // Shows or hides the renderer; hiding parks the finger under the
  // cut-scene layer. Nothing without an animation.
  void RenderEnable(bool enable);
  // The animation exists, is not destroyed and is visible, the object is
  // active and the renderer enabled.
  bool Enable() const;
  void SetSortingOrder(int32_t order);
  // The finger object's own layer.
  void SetLayer(int32_t layer);
  void SetScale(float scale);
  // Hides the finger and gives it the UI root's layer (children too),
  // sorting order 20 and BaseScale.
  void Hide();
  // Runs OnClose, then hides the finger and deactivates its object.
  void Close();
  LuaScript* GetLuaScript() const { return luaScript.Get(); }

  // The removal step (see the top comment); scripts may run it too.
  void OnRemoved() override;

  Platform::Engine::Handle<Platform::Skeleton::SkeletonAnimation> skeletonAnimation;
  Platform::Engine::Handle<Platform::Engine::MeshRenderer> meshRenderer;
  float deltaTime = 0;
  Platform::Engine::Handle<LuaScript> luaScript;
  BindTargetHandler OnBindTarget;
  Bind2TargetHandler OnBind2Target;
  BindMapPosHandler OnBindMapPos;
  CloseHandler OnClose;
  UpdateHandler OnUpdateSelf;

 protected:
  void OnCreate() override;
  void Update() override;
  void LateUpdate() override;

 private:
  // The renderer, fetched from the animation's object when missing.
  Platform::Engine::MeshRenderer* Renderer();
  void TakeAnimation();
};
