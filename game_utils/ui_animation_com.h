#pragma once

// UIAnimationCom: plays a form's open and close animation. It scales the
// root's direct child "Container" and fades a canvas group on the root;
// while the open animation runs, a transparent full-size image "Block"
// (the root's last child) swallows taps.
//
// Only two show types animate (Amplify, PopupLv2) and two close types
// (Narrow, and FadeOut after a PopupLv2 show); every other value, -1
// included, shows at once (alpha 1, callback in the same call) or closes
// at once (callback in the same call). A form without "Container" is not
// prepared at all: both its show and its close finish at once.
//
// The ten popup and close constants are fixed: written when the engine
// creates the component, and by SetAnimationInfo when that has not run.
// Open and close tweens may run together; a close never stops an open
// animation, whose end still hides the blocker and runs its callback. The
// tweens are tied to the container and the canvas group, so they die with
// the form's objects.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "game_utils/lifecycle_comp.h"
#include "game_utils/ui_animation_enum.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"
#include "platform/engine/tween.h"

struct UIResourceConfigParam;

namespace Platform::Engine {
class CanvasGroup;
class Image;
class RectTransform;
class SceneObject;
class Transform;
}  // namespace Platform::Engine

class UIAnimationCom : public LifecycleComp {
 public:
  using Action = std::function<void()>;
  using GameObject = Platform::Engine::Handle<Platform::Engine::SceneObject>;
  using Layer = Platform::Engine::Handle<Platform::Engine::RectTransform>;
  using OnResetAnimationHandler =
      std::function<void(const std::string& formKey, GameObject formObject, bool useCache, bool useMask,
                         Layer layer, std::shared_ptr<UIResourceConfigParam> uiResourcesParam)>;

  Platform::Engine::Ease AnimationEaseType = Platform::Engine::Ease::OutCubic;
  UIAnimationEnum UIShowType = UIAnimationEnum::PopupLv1;
  float PopupLv1StartScale = 0.6f;
  float PopupLv1EndScale = 1;
  float PopupLv1AnimationTime = 0.244f;
  float PopupLv2StartScale = 0.85f;
  float PopupLv2EndScale = 1;
  float PopupLv2StartFade = 0.3f;
  float PopupLv2EndFade = 1;
  float PopupLv2AnimationTime = 0.188f;
  UIAnimationEnum UICloseType = UIAnimationEnum::FadeOut;
  float UICloseEndFade = 0.3f;
  float UICloseFadeTime = 0.188f;
  bool executeAwake = false;
  // Run on each step of the current open animation; cleared at its end.
  Action updateCallback;
  Platform::Engine::Vector2 BlockAnchorMin{0, 0};
  Platform::Engine::Vector2 BlockAnchorMax{1, 1};
  Platform::Engine::Color BlockImgColor{1, 1, 1, 0};
  Platform::Engine::TweenHandle playScaleTweener;
  Platform::Engine::TweenHandle playFadeTweener;
  Platform::Engine::TweenHandle resetScaleTweener;
  Platform::Engine::TweenHandle resetFadeTweener;

  // Prepares the form: container and canvas group found (the group added
  // when missing, alpha 0), blocker shown, types stored, start values set.
  // Without a "Container" child nothing is prepared and the types are not
  // stored.
  void SetAnimationInfo(UIAnimationEnum show, UIAnimationEnum close);
  void SetAnimationInfo(int32_t show, int32_t close);
  // Plays the open animation of UIShowType; `callBack` runs when it is
  // over (in this call for a type without tweens).
  void PlayAnimation(Action callBack);
  // Hides the blocker, then runs `callBack` if given.
  void PlayFinish(const Action& callBack);
  // Plays the close animation of UICloseType; `finishCallback` runs when
  // it is over.
  void ResetAnimation(Action finishCallback);
  // The same; at its end runs `resetHandler` with the other arguments.
  void ResetAnimation(const std::string& formKey, GameObject formObject, bool useCache, bool useMask, Layer layer,
                      std::shared_ptr<UIResourceConfigParam> uiResourcesParam, OnResetAnimationHandler resetHandler);
  void RigestUpdateListener(Action callback) { updateCallback = std::move(callback); }
  // Creates the blocker, or shows the one there is.
  void CreateBlockObj();
  // Stops the close tweens and forgets the container and the canvas group.
  void OnDispose();

  // The prepared parts; empty before SetAnimationInfo found them.
  Platform::Engine::Transform* ContainerTrans() const;
  Platform::Engine::CanvasGroup* FormCanvasGroup() const;
  // The blocker's object; empty before CreateBlockObj.
  GameObject BlockObj() const { return _blockObj; }

 protected:
  // Writes the constants.
  void OnCreate() override;
  // Stops the close tweens, destroys the blocker, clears executeAwake.
  void OnRemoved() override;

 private:
  void WriteConstants();
  void StopCloseTweens();

  Platform::Engine::Handle<Platform::Engine::CanvasGroup> _canvasGroup;
  Platform::Engine::Handle<Platform::Engine::Transform> _containerTrans;
  GameObject _blockObj;
  Platform::Engine::Handle<Platform::Engine::RectTransform> _blockRectTrans;
  Platform::Engine::Handle<Platform::Engine::Image> _blockImg;
};
