/*
 * Places a battle unit on the map and keeps its skeleton, canvas, bar and feature background in
 * step with it. SetPos computes position from the unit's point and the map's depth and sets the
 * facing, but does not move the transform; SetPosition glides there, and a freshly loaded skeleton
 * is put there directly.
 */
#include "battle_view/map_render_unit.h"

#include "battle_flow/battle_main.h"
#include "platform/engine/component_registry.h"
#include "battle_view/base_battle_object.h"
#include "battle_view/spell_effect_animation.h"
#include "battle_view/ui_unit_hp_sp.h"
#include "battle_view/unit_de.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "zone/data/unit_info.h"

using Platform::Engine::Transform;
using Platform::Engine::Vector3;

void MapRenderUnit::OnAwake() {
  // Looked up before the base wakes, so a SetOrder made from there would already reach the canvas.
  FindChildren(uiCanvas);
  BaseRenderUnit::OnAwake();
}

void MapRenderUnit::SetBattleObject(BaseBattleObject* view) {
  RenderBase::SetBattleObject(view);
  mapBattleObj = view;
}

FaceToEnum MapRenderUnit::Face() const {
  return mUnitDE != nullptr && mUnitDE->FaceTo() != 0 ? FaceToEnum::Left : FaceToEnum::Right;
}

bool MapRenderUnit::SetPos() {
  position.x = X();
  position.y = Y();
  // A MapDepth function, when set, takes precedence over the view's GetZ; with neither, the depth
  // value is 0.
  if (MapDepth) {
    z = MapDepth(position.x, position.y);
  } else {
    z = mapBattleObj != nullptr ? mapBattleObj->GetZ(position.x, position.y) : 0;
  }
  // A z of 500 gives -0.005, and -0.006 for force 0. That 0.001 is worth 100 units of z, so a
  // force 1 unit whose z is more than 100 higher still draws nearer.
  float depth = z / 1000.0f * 1000.0f / -100000.0f;
  // Force 0 is drawn just in front of force 1 at the same place.
  if (mUnitDE != nullptr && mUnitDE->Force() == 0) depth -= 0.001f;
  position.z = depth;
  FaceTo(Face(), mUnitDE != nullptr ? mUnitDE->BodyScale() : 1);
  return true;
}

void MapRenderUnit::FaceTo(FaceToEnum faceToEnum, float scale) { FaceSkeleton(faceToEnum, scale * ScaleObject); }

void MapRenderUnit::SetPosition() { GlideToPosition(moveTween); }

void MapRenderUnit::OnSkelanLoaded(const GameObject& obj) {
  BaseRenderUnit::OnSkelanLoaded(obj);
  SetPosition();
  // Set directly after the glide is started, so the new skeleton does not first appear where the
  // object was before.
  GetTransform().SetPosition(position.ToVector3());
  BindBar();
}

void MapRenderUnit::SetOrder(int32_t order) {
  BaseRenderUnit::SetOrder(order);
  if (Platform::Engine::Canvas* canvas = uiCanvas.Get()) canvas->SetSortingOrder(order);
  // The bar stays ten orders above the unit's canvas: order 20 puts it at 30.
  if (::UI_UnitHP_SP* bar = uiUnitHPSP.Get()) bar->SetOrder(order + 10);
}

void MapRenderUnit::OnDisplayerFeatureAction(int32_t featureSkillID) { RunDisplayerFeatureAction(featureSkillID); }

void MapRenderUnit::OnFeatureAction(bool isFeature, int32_t featureSkillID) {
  RunFeatureAction(isFeature, featureSkillID);
}

void MapRenderUnit::PlayFeatureBg() {
  const CommonAI::Zone::UnitInfo* info = TemplateInfo();
  if (info == nullptr || !info->HasBigSkillBg() || !BattleMain::SwitchEffectOpen || battleObject == nullptr) return;
  // The previous background is destroyed first, so a unit has at most one; the pointer is emptied
  // because the early return below may leave no successor.
  if (featureBgAnimation != nullptr) {
    featureBgAnimation->Destroy();
    featureBgAnimation = nullptr;
  }
  featureBgAnimation = MakeAnimatorAnimation(info->BigSkillBg.str(), battleObject, battleObject->TransUnits.Get());
  if (featureBgAnimation == nullptr) return;
  featureBgAnimation->isLoop = false;
  featureBgAnimation->SetSortingOrder(IBattleView::Order_BigSkill_BG);
  if (Platform::Engine::SceneObject* object = featureBgAnimation->Object().Get()) {
    Transform& transform = object->GetTransform();
    transform.SetLocalScale({0.45f, 0.45f, 0.45f});
    // This is a world position, so the background sits at the same place wherever the unit stands.
    transform.SetPosition({0, -1.15f, 0});
  }
}

void MapRenderUnit::SetUIUnitHPSPSize() { ResizeBar(0.8f); }

void MapRenderUnit::SetFloatTextPosition() {
  Transform* text = transFloatText.Get();
  if (text == nullptr || mUnitDE == nullptr) return;
  Vector3 local = text->GetLocalPosition();
  // Adds to the present local y, so each further call raises the text again by half the unit's
  // scaled height.
  local.y += mUnitDE->Height() * static_cast<float>(BaseBattleObject::HeightInterVal) * 0.5f;
  text->SetLocalPosition(local);
  text->SetLocalScale({1, 1, 1});
}

void MapRenderUnit::OnDestroy() {
  // The move tween ends before the base teardown, so it no longer drives a unit that is going
  // away.
  KillTween(moveTween);
  BaseRenderUnit::OnDestroy();
}

void MapRenderUnit::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.RegisterOnce<BaseRenderUnit>();
  registry.Register<MapRenderUnit, BaseRenderUnit>("MapRenderUnit", "Game.Battle.MapRenderUnit");
}
