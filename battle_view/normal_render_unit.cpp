/*
 * Places, faces and orders a formation unit and runs its feature background. SetPos turns the zone
 * position into a render position and a facing, and SetPosition then glides the object there. The
 * background is borrowed from the battle host in PlayFeatureBg, stepped by OnFrame and given back
 * in PlayFinishedFeatureBg, with featureBgAnimation marking that one is out.
 */
#include "battle_view/normal_render_unit.h"

#include "battle_flow/battle_main.h"
#include "platform/engine/component_registry.h"
#include "battle_view/normal_battle_object.h"
#include "battle_view/spell_effect_animation.h"
#include "battle_view/ui_unit_hp_sp.h"
#include "battle_view/unit_de.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "zone/data/unit_info.h"

using Platform::Engine::Transform;

void NormalRenderUnit::OnAwake() {
  FindChildren(uiCanvas);
  if (Platform::Engine::Canvas* canvas = uiCanvas.Get()) canvas->SetSortingOrder(IBattleView::Order_Unit);
  BaseRenderUnit::OnAwake();
}

void NormalRenderUnit::SetBattleObject(BaseBattleObject* view) {
  RenderBase::SetBattleObject(view);
  // Null when the view is of another kind; battleObject is what the feature code below tests and
  // uses.
  normalBattleObject = dynamic_cast<NormalBattleObject*>(view);
}

FaceToEnum NormalRenderUnit::Face() const {
  // A nonzero FaceTo means left; zero, or no unit data yet, means right.
  return mUnitDE != nullptr && mUnitDE->FaceTo() != 0 ? FaceToEnum::Left : FaceToEnum::Right;
}

bool NormalRenderUnit::SetPos() {
  position.x = X();
  position.y = Y();
  z = Y();
  // Taken off before the division: force 0 just in front at the same y.
  if (mUnitDE != nullptr && mUnitDE->Force() == 0) z -= 0.001f;
  // At y 500, force 1 gets 500 / 100000 = 0.005 and force 0 gets 499.999 / 100000 = 0.00499999, so
  // the shift parts two units on one row without passing a row 1 away.
  position.z = z / 1000.0f * 1000.0f / 100000.0f;
  FaceTo(Face(), mUnitDE != nullptr ? mUnitDE->BodyScale() : 1);
  return true;
}

void NormalRenderUnit::FaceTo(FaceToEnum faceToEnum, float scale) {
  FaceSkeleton(faceToEnum, scale * NormalBattleObject::ScaleObject);
}

void NormalRenderUnit::SetPosition() { GlideToPosition(moveTween); }

void NormalRenderUnit::OnSkelanLoaded(const GameObject& obj) {
  BaseRenderUnit::OnSkelanLoaded(obj);
  // Put straight at the synced position first, so the glide that follows does not start from
  // wherever the object was created.
  GetTransform().SetPosition(position.ToVector3());
  SetPosition();
  BindBar();
}

void NormalRenderUnit::SetOrder(int32_t order) {
  BaseRenderUnit::SetOrder(order);
  // The bar sits 10 above the unit's canvas: order 100 gives the bar 110 and the canvas 100.
  // Either may be absent.
  if (::UI_UnitHP_SP* bar = uiUnitHPSP.Get()) bar->SetOrder(order + 10);
  if (Platform::Engine::Canvas* canvas = uiCanvas.Get()) canvas->SetSortingOrder(order);
}

void NormalRenderUnit::OnDisplayerFeatureAction(int32_t featureSkillID) { RunDisplayerFeatureAction(featureSkillID); }

void NormalRenderUnit::OnFeatureAction(bool isFeature, int32_t featureSkillID) {
  RunFeatureAction(isFeature, featureSkillID);
}

void NormalRenderUnit::PlayFeatureBg() {
  const CommonAI::Zone::UnitInfo* info = TemplateInfo();
  BattleMain* host = BattleMain::Instance();
  if (info == nullptr || !info->HasBigSkillBg() || host == nullptr || battleObject == nullptr) return;
  // The cast leaves null for an animation of another type, and no background is then shown.
  featureBgAnimation = std::dynamic_pointer_cast<SpellEffectAnimatorAnimation>(
      host->GetFeatureBgAnimation(info->BigSkillBg.str(), battleObject, battleObject->TransUnits.Get()));
  if (featureBgAnimation == nullptr) return;
  if (Platform::Engine::SceneObject* object = featureBgAnimation->Object().Get()) {
    Transform& transform = object->GetTransform();
    transform.SetLocalScale({0.45f, 0.45f, 0.45f});
    // A fixed world position, so the background does not follow the featuring unit although it
    // hangs under the units node.
    transform.SetPosition({0, -9.2f, 0});
  }
  featureBgAnimation->Play(false, [this] { PlayFinishedFeatureBg(); });
}

// Returned under the same BigSkillBg name it was fetched by. Clearing the field afterwards stops
// OnFrame from stepping an animation that is back in the pool.
void NormalRenderUnit::PlayFinishedFeatureBg() {
  const CommonAI::Zone::UnitInfo* info = TemplateInfo();
  BattleMain* host = BattleMain::Instance();
  if (host != nullptr && featureBgAnimation != nullptr)
    host->PutFeatureBgAnimation(info != nullptr ? info->BigSkillBg.str() : std::string(), featureBgAnimation);
  featureBgAnimation = nullptr;
}

void NormalRenderUnit::OnFrame() {
  if (battleObject == nullptr || featureBgAnimation == nullptr) return;
  // Its end hands it back to the pool and drops the field.
  const auto shown = featureBgAnimation;
  // The local copy keeps the animation alive through Update even when its end callback clears the
  // field.
  shown->Update();
}

void NormalRenderUnit::SetUIUnitHPSPSize() { ResizeBar(1.2f); }

void NormalRenderUnit::OnDestroy() {
  // The glide is stopped before the base teardown so that it cannot move a unit that is going
  // away.
  KillTween(moveTween);
  BaseRenderUnit::OnDestroy();
}

void NormalRenderUnit::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  // The base type is shared with other render units, hence RegisterOnce, and it is registered
  // ahead of the type that names it as base.
  registry.RegisterOnce<BaseRenderUnit>();
  registry.Register<NormalRenderUnit, BaseRenderUnit>("NormalRenderUnit", "Game.Battle.NormalRenderUnit");
}
