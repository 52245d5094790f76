/*
 * Lifts a target by giving its object a canvas with its own sorting and a canvas group, both
 * fetched or added on demand in ChangeLayer. Hide tweens the group's alpha to 0 and restores the
 * sorting on completion. The two share _layerTween: while it is active, ChangeLayer leaves the
 * sorting alone.
 */
#include "ui/widgets/fly_target_layer_helper.h"

#include "config/config_main.h"
#include "config/constant_config.h"
#include "config/constant_readers.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/render/canvas_group.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui_raycast.h"
#include "ui/animation/edit_animation_bubble.h"

void FlyTargetLayerHelper::StarAni(float /*playTime*/, bool changLayer) {
  if (EditAnimation_Bubble* bubble = flyAni.Get()) bubble->StartAni(nullptr, nullptr, -1);
  if (changLayer) ChangeLayer();
}

bool FlyTargetLayerHelper::IsFading() const { return _layerTween && _layerTween->IsActive(); }

void FlyTargetLayerHelper::ChangeLayer() {
  if (!CanSortLayer) return;
  Platform::Engine::SceneObject& object = GetSceneObject();
  if (!layer) {
    layer = object.GetComponent<Platform::Engine::Canvas>();
    if (!layer) {
      layer = object.AddComponent<Platform::Engine::Canvas>();
      // A raycaster is added only along with a canvas created here; a canvas already on the object
      // is used as it is.
      if (!object.GetComponent<Platform::Engine::GraphicRaycaster>())
        object.AddComponent<Platform::Engine::GraphicRaycaster>();
    }
  }
  // The request is not stored, so a lift asked during a fade has to be asked again once IsFading
  // is false.
  if (IsFading()) return;
  _layerGroup = object.GetComponent<Platform::Engine::CanvasGroup>();
  if (!_layerGroup) _layerGroup = object.AddComponent<Platform::Engine::CanvasGroup>();
  if (Platform::Engine::Canvas* canvas = layer.Get()) {
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(kLiftOrder);
  }
}

void FlyTargetLayerHelper::StopAni() {
  GetTransform().SetLocalScale(normalScale);
  Hide();
}

void FlyTargetLayerHelper::Hide() {
  if (!layer) return;
  // Only one fade may drive the alpha, so a repeated Hide replaces the running one and continues
  // from the current alpha.
  if (_layerTween) _layerTween->Kill();
  _layerTween = nullptr;
  const ConstantConfig* constant = ConfigMain::constant.get();
  const float seconds = constant != nullptr ? ConstantReaders::Seconds(constant->DestinationFadeTime) : 0;
  Platform::Engine::Handle<Platform::Engine::CanvasGroup> group = _layerGroup;
  // The tween's callbacks hold handles instead of raw pointers, because the component or its group
  // may be destroyed before the fade ends.
  Platform::Engine::Handle<FlyTargetLayerHelper> self = Platform::Engine::HandleOf(this);
  _layerTween = Platform::Engine::Tweens::To(
      [group] { return group ? group->GetAlpha() : 0.0f; },
      [group](float alpha) {
        if (group) group->SetAlpha(alpha);
      },
      0.0f, seconds);
  if (!_layerTween) return;
  _layerTween->SetTarget(self).OnComplete([self] {
    if (!self) return;
    if (Platform::Engine::Canvas* canvas = self->layer.Get()) {
      canvas->SetOverrideSorting(false);
      canvas->SetSortingOrder(kRestOrder);
    }
    if (Platform::Engine::CanvasGroup* g = self->_layerGroup.Get()) g->SetAlpha(0);
    // Clearing the handle makes IsFading false, which lets the next ChangeLayer set the sorting
    // again.
    self->_layerTween = nullptr;
  });
}
