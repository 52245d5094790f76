/*
 * Shows battle effects and owns their life from loading to destruction. A ShowEffect call loads an
 * animation, attaches a RenderSpellEffect to its object, works out a depth, has the view place it
 * and puts it in insertList. UpdateEffects later moves waiting effects to listSpellEffect, starts
 * and steps them, and destroys what has gathered in removeList. Removal calls therefore mostly
 * mark and queue, while ClearAllEffect destroys at once. The depth is written into the caller's
 * launch record before placement, so that record is changed by showing it.
 */
#include "battle_view/battle_effect_object.h"

#include <algorithm>

#include "battle_flow/battle_main.h"
#include "battle_view/base_battle_object.h"
#include "battle_view/base_render_spell.h"
#include "battle_view/base_render_unit.h"
#include "battle_view/battle_effect_res.h"
#include "battle_view/feature_time_effect_animation.h"
#include "battle_view/render_base.h"
#include "battle_view/spell_effect_animation.h"
#include "battle_view/spell_effect_line_animation.h"
#include "battle_view/unit_de.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "zone/data/launch_effect.h"

using CommonAI::Zone::LaunchEffect;
using CommonAI::Zone::LaunchEffectLayer;
using CommonAI::Zone::LaunchEffectTarget;
using Platform::Engine::Handle;
using Platform::Engine::SceneObject;

namespace {

// Which row of the depth tables a show step uses.
enum class DepthRow { ByPosOrSpell, Scene, Unit, UnitBone };

// Zero means that no offset was given and selects the default just above the body. Any other value
// replaces the default instead of adding to it: 0 gives OffsetZ_UnitBody_Up, while -3 gives -3.
float BodyDepth(float offsetZ) {
  return offsetZ == 0 ? BattleEffectObject::OffsetZ_UnitBody_Up : offsetZ;
}

// The depth offset of a show; `current` is what the record has (kept for
// Layer_Top on a unit).
float NormalDepth(DepthRow row, LaunchEffectLayer layer, float offsetZ, float current) {
  // An effect on a bone ignores its layer and takes the body depth.
  if (row == DepthRow::UnitBone) return BodyDepth(offsetZ);
  switch (layer) {
    case LaunchEffectLayer::Layer_Ground:
      return BattleEffectObject::OffsetZ_AllUnit_Down + offsetZ;
    case LaunchEffectLayer::Layer_Body:
      // With no unit body to sit on, the scene row treats Layer_Body like Layer_Upper: above all
      // units, plus the offset.
      return row == DepthRow::Scene ? BattleEffectObject::OffsetZ_AllUnit_Up + offsetZ
                                    : BodyDepth(offsetZ);
    case LaunchEffectLayer::Layer_Upper:
      return BattleEffectObject::OffsetZ_AllUnit_Up + offsetZ;
    case LaunchEffectLayer::Layer_Top:
      return row == DepthRow::Unit ? current : BattleEffectObject::OffsetZ_AllUnit_Up + offsetZ;
  }
  // Reached for a layer value outside the four cases; the record then keeps the depth it had.
  return current;
}

// The depth offset in front of the feature mask.
float FeatureDepth(DepthRow row, LaunchEffectLayer layer, float offsetZ, float current) {
  const bool ground = layer == LaunchEffectLayer::Layer_Ground;
  switch (row) {
    // The scene row uses the bare mask depths and leaves `offsetZ` out, unlike the two unit rows
    // below.
    case DepthRow::Scene:
      return ground ? BattleEffectObject::OffsetZ_Mask_Unit_Down
                    : BattleEffectObject::OffsetZ_Mask_Unit_Up;
    case DepthRow::UnitBone:
      return BattleEffectObject::OffsetZ_Mask_Unit + offsetZ;
    case DepthRow::Unit:
      if (ground) return BattleEffectObject::OffsetZ_Mask_Unit_Down + offsetZ;
      if (layer == LaunchEffectLayer::Layer_Body)
        return BattleEffectObject::OffsetZ_Mask_Unit + offsetZ;
      if (layer == LaunchEffectLayer::Layer_Upper)
        return BattleEffectObject::OffsetZ_Mask_Unit_Up + offsetZ;
      // Layer_Top on a unit has no mask depth of its own. The caller passes the normal depth as
      // `current`, so such an effect keeps that depth and is lifted by its sorting order alone.
      return current;
    case DepthRow::ByPosOrSpell:
      break;
  }
  return current;
}

// Accepts null and a unit not yet bound to its UnitDE; both count as not in a feature.
bool InFeature(const BaseRenderUnit* unit) {
  if (unit == nullptr) return false;
  const auto& de = unit->UnitDE();
  return de != nullptr && de->IsFeature;
}

std::shared_ptr<SpellEffectAnimation> LoadAnimation(BattleEffectObject& owner,
                                                    const std::string& fileName,
                                                    BaseBattleObject* view) {
  // Without a view the loader shared through BattleMain is used, so effects can be shown outside a
  // battle view. The result may be null, which callers check.
  AssetLoader& loader = view != nullptr ? view->assetLoader : BattleMain::assetLoader();
  return SpellEffectAnimation::LoadSpellAnimation(loader, fileName, &owner.GetTransform(), view);
}

// The static_cast relies on Type() telling the class truthfully; null and other kinds give null.
SpellEffectLineAnimation* AsLine(SpellEffectAnimation* animation) {
  return animation != nullptr && animation->Type() == EffectAnimationTypeEnum::Line
             ? static_cast<SpellEffectLineAnimation*>(animation)
             : nullptr;
}

// The animator kind's state length; 0 for the other kinds.
float AnimatorStateLength(const SpellEffectAnimation& animation) {
  if (animation.Type() != EffectAnimationTypeEnum::Animator) return 0;
  return static_cast<const SpellEffectAnimatorAnimation&>(animation).AnimationLifeTime();
}

// Whether an effect shown on `render` is raised for a feature time: a
// unit in its feature time, or a render spell launched during one (then
// its launching unit, when it still has one, restores the effect).
bool RaisedForFeature(RenderBase* render, BaseRenderUnit*& unit) {
  // `unit` can stay null although the result is true, when a spell launched in a feature has lost
  // its launching unit. A null `render` fails both casts and gives false.
  unit = nullptr;
  if (auto* renderUnit = dynamic_cast<BaseRenderUnit*>(render)) {
    if (!InFeature(renderUnit)) return false;
    unit = renderUnit;
    return true;
  }
  auto* spell = dynamic_cast<BaseRenderSpell*>(render);
  if (spell == nullptr || !spell->InFeatureTime()) return false;
  unit = spell->LaunchUnit();
  return true;
}

// The shared tail of showing an effect at a launcher render: the render
// is remembered, the record takes the depth of `row`, `raise` (given that
// depth) may lift it over a feature, and then it is placed at the render.
template <class Raise>
void PlaceAtRender(RenderSpellEffect& shown, LaunchEffect& record, RenderBase* render,
                   BaseBattleObject* view, DepthRow row, Raise&& raise) {
  // Needs a `shown` that came from LoadEffect, since EffectAnimation is used unchecked below.
  shown.launcherRender = Platform::Engine::HandleOf(render);
  const float depth =
      NormalDepth(row, record.LaunchEffectLayer, record.OffsetZ, record.RealyOffsetZ);
  record.RealyOffsetZ = depth;
  // Runs between storing the normal depth and placing, so the record handed to the view already
  // holds the final depth. The normal depth is passed along because raising overwrites it in the
  // record.
  raise(depth);
  SceneObject* renderObject = shown.EffectAnimation->RenderObject().Get();
  if (view != nullptr && renderObject != nullptr)
    view->SetEffectPosByRenderBase(*renderObject, render, record, &shown);
}

}  // namespace

void BattleEffectObject::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<BattleEffectObject, Platform::Engine::Behaviour>(
      "BattleEffectObject", "Game.Battle.BattleEffectObject");
}

// Read by IsBindUnitActive to look up units; the show methods work with the view passed to them.
void BattleEffectObject::SetBattleObject(BaseBattleObject* view) {
  battleObject = view;
}

void BattleEffectObject::OnDestroy() {
  // Set before clearing, so an UpdateEffects that is still running when this happens stops at its
  // next check.
  IsDestroy = true;
  ClearAllEffect();
}

// ---- entry points ----

bool BattleEffectObject::BeginShow(const LaunchEffect& launchEffect, BaseBattleObject* view,
                                   RenderBase* launcher) {
  // Returns true when there is an animation to load. The shake comes before the switch test, so it
  // happens even with effects turned off.
  if (launchEffect.EarthQuakeMS > 0 && view != nullptr)
    view->StartShake(launchEffect.EarthQuakeMS, launchEffect.EarthQuakeXYZ);
  if (!BattleMain::SwitchEffectOpen) return false;
  // A named effect plays no sound here; SetEffect hands its sound path to the animation.
  if (!launchEffect.Name.IsNullOrEmpty()) return true;
  if (launchEffect.SoundName.IsNullOrEmpty()) return false;
  const float scale = view != nullptr ? view->timeScale : 1.0f;
  // A record with a sound but no name is just played, on the launcher if there is one, else on the
  // view. With neither it stays silent, and in no case is an effect created.
  if (launcher != nullptr)
    launcher->PlaySound(launchEffect.SoundName.str(), launchEffect.IsLoop, scale);
  else if (view != nullptr)
    view->PlaySound(launchEffect.SoundName.str(), launchEffect.IsLoop, scale, nullptr);
  return false;
}

BattleEffectObject::EffectRef BattleEffectObject::ShowEffect(const LaunchEffectRef& launchEffect,
                                                             float x, float y,
                                                             BaseBattleObject* view) {
  if (launchEffect == nullptr || !BeginShow(*launchEffect, view, nullptr)) return nullptr;
  // Checked after BeginShow, so a record aimed at something other than the scene still shakes the
  // view or plays its bare sound.
  if (launchEffect->LaunchEffectTarget != LaunchEffectTarget::Scene) return nullptr;
  EffectRef effect = ShowSceneTargetEffectByPos(launchEffect, view, x, y);
  if (RenderSpellEffect* shown = effect.Get()) {
    // No unit stands behind an effect placed by coordinates, so the death of a unit must not
    // remove it.
    shown->ignoralUnitDead = true;
    AppendEffect(effect);
  }
  return effect;
}

BattleEffectObject::EffectRef BattleEffectObject::ShowEffect(const LaunchEffectRef& launchEffect,
                                                             RenderBase* renderSpell,
                                                             BaseBattleObject* view,
                                                             bool ignoralUnitDead) {
  // `renderSpell` may be any render or null; BeginShow uses it as the place for a sound without
  // animation. No target id is set here, so the effect is not tied to a unit's buffs.
  if (launchEffect == nullptr || !BeginShow(*launchEffect, view, renderSpell)) return nullptr;
  EffectRef effect = launchEffect->LaunchEffectTarget == LaunchEffectTarget::Scene
                         ? ShowSceneTargetEffect(launchEffect, renderSpell, view)
                         : ShowSpellTargetEffect(launchEffect, renderSpell, view);
  if (RenderSpellEffect* shown = effect.Get()) {
    shown->ignoralUnitDead = ignoralUnitDead;
    AppendEffect(effect);
  }
  return effect;
}

BattleEffectObject::EffectRef BattleEffectObject::ShowEffect(const LaunchEffectRef& launchEffect,
                                                             BaseRenderUnit* targetUnit,
                                                             BaseBattleObject* view,
                                                             int32_t buffTemplateId,
                                                             bool ignoralUnitDead) {
  if (launchEffect == nullptr || !BeginShow(*launchEffect, view, targetUnit)) return nullptr;
  // Tested after BeginShow, so the shake and the bare sound happen even without a target unit.
  if (targetUnit == nullptr) return nullptr;
  EffectRef effect = launchEffect->LaunchEffectTarget == LaunchEffectTarget::Scene
                         ? ShowSceneTargetEffect(launchEffect, targetUnit, view)
                         : ShowUnitTargetEffect(launchEffect, targetUnit, view);
  if (RenderSpellEffect* shown = effect.Get()) {
    // The unit id and buff id are the keys by which RemoveUnitBuffEffect and GetSpellEffect find
    // the effect again. They are set before it is appended, because UpdateEffects reads the target
    // id on insertion.
    shown->targetId = targetUnit->ID();
    shown->buffTemplateId = buffTemplateId;
    shown->ignoralUnitDead = ignoralUnitDead;
    AppendEffect(effect);
  }
  return effect;
}

BattleEffectObject::EffectRef BattleEffectObject::ShowLinkEffect(
    const LaunchEffectRef& launchEffect, BaseRenderUnit* targetUnit, BaseRenderUnit* linkTargetUnit,
    BaseBattleObject* view, int32_t buffTemplateId) {
  // Does not go through BeginShow, so a link neither shakes the view nor plays a sound without an
  // animation.
  if (!BattleMain::SwitchEffectOpen || launchEffect == nullptr || linkTargetUnit == nullptr ||
      targetUnit == nullptr)
    return nullptr;
  std::shared_ptr<SpellEffectAnimation> animation =
      LoadAnimation(*this, launchEffect->Name.str(), view);
  SpellEffectLineAnimation* line = AsLine(animation.get());
  if (line == nullptr) {
    // Not a line: the instance goes straight back.
    if (animation != nullptr) animation->Destroy();
    return nullptr;
  }
  if (SceneObject* object = animation->Object().Get()) object->SetActive(true);
  animation->SetSortingOrder(targetUnit->SortingOrder());
  line->SetLinkEffect(launchEffect);
  // Both ends are given to the line before the effect component is added and configured.
  line->SetLinkTarget(targetUnit, linkTargetUnit);
  SceneObject* lineObject = animation->RenderObject().Get();
  // The component sits on the render object when there is one, unlike in LoadEffect, which uses
  // the outer object.
  if (lineObject == nullptr) lineObject = animation->Object().Get();
  if (lineObject == nullptr) {
    animation->Destroy();
    return nullptr;
  }
  EffectRef effect = lineObject->AddComponent<RenderSpellEffect>();
  RenderSpellEffect* shown = effect.Get();
  if (shown == nullptr) {
    animation->Destroy();
    return nullptr;
  }
  // Must precede SetEffect, which configures the animation through this field and skips that part
  // while it is null.
  shown->EffectAnimation = animation;
  SetEffect(shown, launchEffect, view);
  shown->targetId = targetUnit->ID();
  shown->buffTemplateId = buffTemplateId;
  if (view != nullptr) view->SetLinkEffectPos(*launchEffect, targetUnit, shown);
  AppendEffect(effect);
  return effect;
}

// ---- show steps ----

BattleEffectObject::EffectRef BattleEffectObject::LoadEffect(const LaunchEffectRef& launchEffect,
                                                             BaseBattleObject* view) {
  // Everything shown except a link passes through here. A non-null result has its EffectAnimation
  // set and its settings applied, which the show steps rely on.
  if (!BattleMain::SwitchEffectOpen || launchEffect == nullptr) return nullptr;
  std::shared_ptr<SpellEffectAnimation> animation =
      LoadAnimation(*this, launchEffect->Name.str(), view);
  if (animation == nullptr) return nullptr;
  SceneObject* object = animation->Object().Get();
  if (object == nullptr) return nullptr;
  EffectRef effect = object->AddComponent<RenderSpellEffect>();
  RenderSpellEffect* shown = effect.Get();
  if (shown == nullptr) {
    animation->Destroy();
    return nullptr;
  }
  shown->EffectAnimation = animation;
  // The order for an effect outside a feature; RaiseForFeature replaces it afterwards when needed.
  animation->SetSortingOrder(IBattleView::Order_Unit);
  object->SetActive(true);
  SetEffect(shown, launchEffect, view);
  return effect;
}

void BattleEffectObject::RaiseForFeature(RenderSpellEffect& effect, BaseRenderUnit* unit,
                                         float selfOffsetZ, float featureOffsetZ) {
  // The unit keeps a FeatureTimeEffectAnimation with the normal depth `selfOffsetZ`, to bring the
  // effect back after the feature. With a null unit the effect is still raised, but no such entry
  // is made.
  if (unit != nullptr && effect.EffectAnimation != nullptr)
    unit->AddFeatureTimeEffectAnimaion(
        std::make_shared<FeatureTimeEffectAnimation>(effect.EffectAnimation, selfOffsetZ));
  // Dereferenced unchecked, so the effect must have come through LoadEffect first.
  effect.launchEffect->RealyOffsetZ = featureOffsetZ;
  if (effect.EffectAnimation != nullptr)
    effect.EffectAnimation->SetSortingOrder(IBattleView::Order_Mask_Unit);
}

BattleEffectObject::EffectRef BattleEffectObject::ShowSceneTargetEffectByPos(
    const LaunchEffectRef& launchEffect, BaseBattleObject* view, float x, float y) {
  EffectRef effect = LoadEffect(launchEffect, view);
  RenderSpellEffect* shown = effect.Get();
  if (shown == nullptr) return nullptr;
  LaunchEffect& record = *launchEffect;
  // There is no launcher to be in a feature, so the normal depth is final here.
  record.RealyOffsetZ = NormalDepth(DepthRow::ByPosOrSpell, record.LaunchEffectLayer,
                                    record.OffsetZ, record.RealyOffsetZ);
  SceneObject* renderObject = shown->EffectAnimation->RenderObject().Get();
  if (view != nullptr && renderObject != nullptr)
    view->SetEffectPosByPos(*renderObject, record, shown, x, y);
  return effect;
}

BattleEffectObject::EffectRef BattleEffectObject::ShowSpellTargetEffect(
    const LaunchEffectRef& launchEffect, RenderBase* renderSpell, BaseBattleObject* view) {
  EffectRef effect = LoadEffect(launchEffect, view);
  RenderSpellEffect* shown = effect.Get();
  if (shown == nullptr) return nullptr;
  // The empty action means that an effect aimed at a spell is not raised over the feature mask,
  // even if the spell was launched during a feature.
  PlaceAtRender(*shown, *launchEffect, renderSpell, view, DepthRow::ByPosOrSpell, [](float) {});
  return effect;
}

BattleEffectObject::EffectRef BattleEffectObject::ShowSceneTargetEffect(
    const LaunchEffectRef& launchEffect, RenderBase* renderBase, BaseBattleObject* view) {
  EffectRef effect = LoadEffect(launchEffect, view);
  RenderSpellEffect* shown = effect.Get();
  if (shown == nullptr) return nullptr;
  LaunchEffect& record = *launchEffect;
  PlaceAtRender(*shown, record, renderBase, view, DepthRow::Scene, [&](float depth) {
    // `depth` goes in twice: as the value to return to after the feature, and as the fallback for
    // the raised depth.
    if (BaseRenderUnit* featureUnit = nullptr; RaisedForFeature(renderBase, featureUnit))
      RaiseForFeature(
          *shown, featureUnit, depth,
          FeatureDepth(DepthRow::Scene, record.LaunchEffectLayer, record.OffsetZ, depth));
  });
  return effect;
}

BattleEffectObject::EffectRef BattleEffectObject::ShowUnitTargetEffect(
    const LaunchEffectRef& launchEffect, BaseRenderUnit* targetUnit, BaseBattleObject* view) {
  EffectRef effect = LoadEffect(launchEffect, view);
  RenderSpellEffect* shown = effect.Get();
  if (shown == nullptr) return nullptr;
  LaunchEffect& record = *launchEffect;
  // BindBody decides both the depth row and, below, whether a bone or the view places the effect.
  const DepthRow row = record.BindBody ? DepthRow::UnitBone : DepthRow::Unit;
  const float depth =
      NormalDepth(row, record.LaunchEffectLayer, record.OffsetZ, record.RealyOffsetZ);
  record.RealyOffsetZ = depth;
  // Depth and raising are settled before either way of placing, so both see the final value in the
  // record.
  if (InFeature(targetUnit))
    RaiseForFeature(*shown, targetUnit, depth,
                    FeatureDepth(row, record.LaunchEffectLayer, record.OffsetZ, depth));
  // A BoneEffectObject ties the effect to the named part of the unit's skeleton, so this branch
  // returns without asking the view for a position.
  if (record.BindBody) {
    Handle<BoneEffectObject> bone = shown->GetSceneObject().AddComponent<BoneEffectObject>();
    if (BoneEffectObject* bound = bone.Get()) {
      bound->launchEffect = launchEffect;
      bound->bindRender = Platform::Engine::HandleOf(targetUnit);
      bound->BindBone(view, targetUnit != nullptr ? targetUnit->SkeletonAnimation() : nullptr,
                      record.BindPartName.str(), launchEffect);
    }
    shown->launcherRender = Platform::Engine::HandleOf<RenderBase>(targetUnit);
    // Facing becomes a sign: -1 for Left, 1 otherwise. Without isSameUnitDirection the effect
    // keeps the face it has.
    if (record.isSameUnitDirection && targetUnit != nullptr)
      shown->face = targetUnit->Face() == FaceToEnum::Left ? -1 : 1;
    return effect;
  }
  // Set before placement, which receives `shown` and so can already see the binding.
  if (record.IsBindTarget) shown->bindRender = Platform::Engine::HandleOf<RenderBase>(targetUnit);
  SceneObject* renderObject = shown->EffectAnimation->RenderObject().Get();
  if (view != nullptr && renderObject != nullptr)
    view->SetEffectPosByRenderBase(*renderObject, targetUnit, record, shown);
  return effect;
}

void BattleEffectObject::SetEffect(RenderSpellEffect* effect, const LaunchEffectRef& launchEffect,
                                   BaseBattleObject* view) {
  // Copies the record's settings to the effect and its animation. Does nothing while effects are
  // off or when an argument is null.
  if (!BattleMain::SwitchEffectOpen || effect == nullptr || launchEffect == nullptr) return;
  effect->SetLaunchEffect(view, launchEffect);
  SpellEffectAnimation* animation = effect->EffectAnimation.get();
  if (animation != nullptr) {
    animation->isLoop = launchEffect->IsLoop;
    animation->SetTimeScale(view != nullptr ? view->timeScale : 1.0f);
    // The life is in seconds: an EffectTimeMS of 1500 gives 1.5. Without a positive time an
    // animator uses its state's length, and other kinds get 0.
    float life = 0;
    if (launchEffect->EffectTimeMS > 0)
      life = static_cast<float>(launchEffect->EffectTimeMS) / 1000.0f;
    else
      life = AnimatorStateLength(*animation);
    animation->lifeMS = life;
    animation->soundPath = launchEffect->SoundName.str();
  }
  if (view != nullptr) view->SetEffectScale(effect, *launchEffect);
}

void BattleEffectObject::AppendEffect(const EffectRef& effect) {
  // New effects wait in insertList and do not start before the next UpdateEffects. This keeps
  // listSpellEffect unchanged while it is being walked, even if stepping an effect shows another
  // one.
  if (effect) insertList.push_back(effect);
}

// ---- removal ----

void BattleEffectObject::Queue(const EffectRef& effect) {
  removeList.push_back(effect);
}

void BattleEffectObject::RemoveEffect(const EffectRef& spellEffect) {
  RenderSpellEffect* effect = spellEffect.Get();
  if (effect == nullptr) return;
  // The effect is marked at once but stays in its list until UpdateEffects destroys it. One still
  // waiting in insertList is moved, started, stepped and destroyed within that same call.
  effect->isValid = false;
  // A second queueing is harmless: the end of the step destroys once.
  Queue(spellEffect);
}

// Removes matching effects from both lists. Waiting ones leave insertList right away and never
// start, while running ones are marked invalid and stay listed until the end of the step. `match`
// runs twice on a waiting effect, so it must give the same answer both times.
template <class Match>
void BattleEffectObject::RemoveMatching(const Match& match) {
  const size_t firstQueued = removeList.size();
  for (size_t i = insertList.size(); i-- > 0;) {
    const RenderSpellEffect* effect = insertList[i].Get();
    if (effect != nullptr && match(*effect)) Queue(insertList[i]);
  }
  // The second pass over insertList is skipped when the first one queued nothing.
  if (removeList.size() > firstQueued) {
    std::erase_if(insertList, [&](const EffectRef& e) {
      const RenderSpellEffect* effect = e.Get();
      return effect != nullptr && match(*effect);
    });
  }
  for (const EffectRef& e : listSpellEffect) {
    RenderSpellEffect* effect = e.Get();
    if (effect == nullptr || !match(*effect)) continue;
    effect->isValid = false;
    Queue(e);
  }
}

// For a unit that goes away: takes all its effects, whatever their buff, except those shown with
// ignoralUnitDead.
void BattleEffectObject::RemoveUnitBuffEffect(uint32_t unitId) {
  RemoveMatching(
      [unitId](const RenderSpellEffect& e) { return e.targetId == unitId && !e.ignoralUnitDead; });
}

// For a single buff that ends: ignoralUnitDead is not considered, so even an effect meant to
// outlast the unit goes with its buff.
void BattleEffectObject::RemoveUnitBuffEffect(uint32_t unitId, int32_t buffTemplateId) {
  RemoveMatching([unitId, buffTemplateId](const RenderSpellEffect& e) {
    return e.targetId == unitId && e.buffTemplateId == buffTemplateId;
  });
}

BattleEffectObject::EffectRef BattleEffectObject::GetSpellEffect(uint32_t unitId,
                                                                 int32_t buffTemplateID) const {
  // Searches the started effects alone, so one shown since the last UpdateEffects is not found
  // yet. With several matches the one started first is returned.
  for (const EffectRef& e : listSpellEffect) {
    const RenderSpellEffect* effect = e.Get();
    if (effect != nullptr && effect->targetId == unitId && effect->buffTemplateId == buffTemplateID)
      return e;
  }
  return nullptr;
}

bool BattleEffectObject::IsBindUnitActive(uint32_t targetId) const {
  // Without a view no unit counts as active, so UpdateEffects drops waiting effects that depend on
  // one.
  if (battleObject == nullptr) return false;
  const BaseRenderUnit* unit = battleObject->GetRenderUnit(targetId);
  return unit != nullptr && !unit->IsDestroy;
}

// ---- stepping ----

void BattleEffectObject::UpdateEffects(float detalTime) {
  // One step in three stages: admit the waiting effects, advance the running ones, destroy the
  // queued ones. IsDestroy is tested again between the stages because starting or stepping an
  // effect may run code that destroys this object.
  if (IsDestroy) return;
  for (const EffectRef& e : insertList) {
    RenderSpellEffect* effect = e.Get();
    if (effect == nullptr) continue;
    // Target id 0 means that the effect belongs to no unit. For the others the unit may have gone
    // between showing and this step; then the effect is queued for destruction without ever
    // playing.
    if (effect->targetId == 0 || effect->ignoralUnitDead || IsBindUnitActive(effect->targetId)) {
      listSpellEffect.push_back(e);
      if (effect->EffectAnimation != nullptr) effect->EffectAnimation->Play();
    } else {
      Queue(e);
    }
  }
  insertList.clear();
  if (IsDestroy) return;
  bool lostAny = false;
  for (const EffectRef& e : listSpellEffect) {
    RenderSpellEffect* effect = e.Get();
    if (effect == nullptr) {
      // The engine destroyed this object from elsewhere. The flag makes the clean-up below run
      // even when nothing is queued, so dead handles do not pile up.
      lostAny = true;
      continue;
    }
    // A true result means that the effect is finished. It is only queued, since erasing here would
    // disturb the loop.
    if (effect->UpdateAnimation(detalTime)) Queue(e);
  }
  if (IsDestroy) return;
  if (removeList.empty() && !lostAny) return;
  // One pass over the live list, not one search per removal.
  std::vector<int32_t> removed;
  removed.reserve(removeList.size());
  // Instance ids are sorted so that membership is a binary search: with 8 queued effects, a
  // running one is checked in about 4 comparisons. An effect queued twice does no harm here.
  for (const EffectRef& e : removeList) removed.push_back(e.InstanceId());
  std::sort(removed.begin(), removed.end());
  std::erase_if(listSpellEffect, [&](const EffectRef& e) {
    return !e || std::binary_search(removed.begin(), removed.end(), e.InstanceId());
  });
  std::vector<EffectRef> toDestroy;
  // Swapped out so that anything DestroyEffect queues goes into the emptied removeList and waits
  // for the next step, instead of changing the vector being walked.
  toDestroy.swap(removeList);
  for (size_t i = toDestroy.size(); i-- > 0;) {
    if (RenderSpellEffect* effect = toDestroy[i].Get()) effect->DestroyEffect();
  }
}

void BattleEffectObject::SetTimeScale(float timeScale) {
  mTimeScale = timeScale;
  // Waiting effects took the view's scale when they were shown, so they need the change as much as
  // the running ones. Effects shown later read the view's scale in SetEffect.
  for (const EffectRef& e : insertList) {
    if (RenderSpellEffect* effect = e.Get()) effect->SetTimeScale(timeScale);
  }
  for (const EffectRef& e : listSpellEffect) {
    if (RenderSpellEffect* effect = e.Get()) effect->SetTimeScale(timeScale);
  }
}

void BattleEffectObject::SetPause(bool pause) {
  mPause = pause;
  // Both lists are covered, so an effect that has not started yet receives the pause state too.
  for (const std::vector<EffectRef>* list : {&insertList, &listSpellEffect}) {
    for (const EffectRef& e : *list) {
      RenderSpellEffect* effect = e.Get();
      if (effect != nullptr && effect->EffectAnimation != nullptr)
        effect->EffectAnimation->Pause(pause);
    }
  }
}

void BattleEffectObject::ClearAllEffect() {
  // Takes everything, including effects queued earlier and those marked ignoralUnitDead, and does
  // not wait for the end of a step.
  for (const EffectRef& e : listSpellEffect) Queue(e);
  for (const EffectRef& e : insertList) Queue(e);
  listSpellEffect.clear();
  insertList.clear();
  std::vector<EffectRef> toDestroy;
  // All three lists are empty before the first DestroyEffect, so code it triggers finds no effect
  // half removed. An effect can be in the batch twice, hence the handle check on each entry.
  toDestroy.swap(removeList);
  for (const EffectRef& e : toDestroy) {
    if (RenderSpellEffect* effect = e.Get()) effect->DestroyEffect();
  }
}
