/*
 * Draws a two-point line between a target unit and a link unit. Pos[0] is the target's end and
 * Pos[1] the link's end, and UpdateLine copies both to the line renderer after a change.
 * SetLinkEffect has to come before SetLinkTarget, which without an effect stores the units and
 * stops there. For an effect that runs from one unit to the other, the link end then travels over
 * a fixed number of Update calls; afterwards both ends follow their units.
 */
#include "battle_view/spell_effect_line_animation.h"

#include <utility>

#include "battle_view/base_battle_object.h"
#include "battle_view/base_render_unit.h"
#include "battle_view/battle_effect_object.h"
#include "battle_view/battle_effect_res.h"
#include "platform/engine/render/line_renderer.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "zone/data/launch_effect.h"

using Platform::Engine::Vector3;

SpellEffectLineAnimation::SpellEffectLineAnimation(std::string fileName, BaseBattleObject* battleObject,
                                                   EffectComp effectComp)
    : SpellEffectAnimation(std::move(fileName), battleObject, std::move(effectComp)) {}

EffectAnimationTypeEnum SpellEffectLineAnimation::Type() const { return EffectAnimationTypeEnum::Line; }

void SpellEffectLineAnimation::SetRenderer(const RendererRef& value) {
  SpellEffectAnimation::SetRenderer(value);
  lineRenderer = Platform::Engine::HandleCast<Platform::Engine::LineRenderer>(value);
  Pos = {Vector3{0, 0, 0}, Vector3{0, 0, 0}};
  if (Platform::Engine::LineRenderer* line = lineRenderer.Get()) {
    line->SetPositionCount(2);
    UpdateLine();
  }
}

void SpellEffectLineAnimation::SetLinkEffect(const LaunchEffectRef& effect) {
  launchEffect = effect;
  if (battleObject != nullptr && effect != nullptr) battleObject->SetLinkLineWidth(lineRenderer.Get(), *effect);
  IsValid = true;
}

void SpellEffectLineAnimation::SetLinkTarget(BaseRenderUnit* target, BaseRenderUnit* link) {
  targetUnit = Platform::Engine::HandleOf(target);
  linkUnit = Platform::Engine::HandleOf(link);
  if (launchEffect == nullptr) return;
  Pos[0] = GetTargetUnitPos();
  // Without travel the line stands in full at once and the effects at both ends start together.
  if (!launchEffect->IsLinkEffectFromTo()) {
    Pos[1] = GetLinkTargetPos();
    UpdateLine();
    LaunchTargetEffect();
    LaunchLinkTargetEffect();
    return;
  }
  const int32_t frames = launchEffect->LinkFromUseFrameCount;
  const Vector3 to = GetLinkTargetPos();
  // A travelling line starts with no length, both ends at the target.
  Pos[1] = Pos[0];
  if (frames >= 1) {
    const float n = static_cast<float>(frames);
    // Splits the way evenly over the frames: 8 units along x with LinkFromUseFrameCount 4 moves 2
    // per step.
    linkMoveSpeed = {(to.x - Pos[0].x) / n, (to.y - Pos[0].y) / n, (to.z - Pos[0].z) / n};
    remainMoveFrames = frames;
    // The goal is fixed here; Update does not aim anew if the link unit moves during the travel.
    mLinkEnd = to;
    UpdateLine();
    LaunchTargetEffect();
    return;
  }
  // No frames to travel: the end is there at once.
  linkMoveSpeed = {0, 0, 0};
  remainMoveFrames = 0;
  Pos[1] = to;
  UpdateLine();
  LaunchTargetEffect();
  LaunchLinkTargetEffect();
}

Vector3 SpellEffectLineAnimation::GetTargetUnitPos() const {
  BaseRenderUnit* target = targetUnit.Get();
  if (battleObject == nullptr || launchEffect == nullptr || target == nullptr) return Pos[0];
  return battleObject->GetLinkTargetUnitPos(target, *launchEffect);
}

// Falls back in steps: without a link unit it gives the target's position, and without either the
// last known end, so the line keeps its place.
Vector3 SpellEffectLineAnimation::GetLinkTargetPos() const {
  const BaseRenderUnit* link = linkUnit.Get();
  if (link == nullptr) {
    const BaseRenderUnit* target = targetUnit.Get();
    return target != nullptr ? target->GetTransform().GetPosition() : Pos[1];
  }
  const Vector3 at = link->GetTransform().GetPosition();
  if (launchEffect == nullptr || launchEffect->BindPartName.empty()) return at;
  Vector3 bone = link->GetBonePosition(launchEffect->BindPartName.str());
  // The bone supplies x and y; the depth stays that of the unit itself.
  bone.z = at.z;
  return bone;
}

void SpellEffectLineAnimation::ShowOn(const LaunchEffectRef& effect, BaseRenderUnit* unit) {
  if (effect == nullptr || effect->Name.empty() || unit == nullptr || battleObject == nullptr) return;
  if (BattleEffectObject* effects = battleObject->effectObject.Get())
    effects->ShowEffect(effect, unit, battleObject, 0, false);
}

void SpellEffectLineAnimation::LaunchTargetEffect() {
  if (launchEffect != nullptr) ShowOn(launchEffect->TargetEffect, targetUnit.Get());
}

void SpellEffectLineAnimation::LaunchLinkTargetEffect() {
  if (launchEffect != nullptr) ShowOn(launchEffect->LinkTargetEffect, linkUnit.Get());
}

void SpellEffectLineAnimation::Update() {
  if (!IsValid || isPause) return;
  if (remainMoveFrames >= 1) {
    --remainMoveFrames;
    // The last step lands exactly, whatever the rounding of the steps.
    Pos[1] = remainMoveFrames == 0
                 ? mLinkEnd
                 : Vector3{Pos[1].x + linkMoveSpeed.x, Pos[1].y + linkMoveSpeed.y, Pos[1].z + linkMoveSpeed.z};
    UpdateLine();
    // The effect at the link end waits for the line to arrive, unlike the cases without travel in
    // SetLinkTarget.
    if (remainMoveFrames == 0) LaunchLinkTargetEffect();
    return;
  }
  // Reached once the travel is over or when there was none: both ends are read again, so the line
  // follows moving units.
  Pos[0] = GetTargetUnitPos();
  Pos[1] = GetLinkTargetPos();
  UpdateLine();
}

void SpellEffectLineAnimation::UpdateLine() {
  if (Platform::Engine::LineRenderer* line = lineRenderer.Get()) line->SetPositions({Pos[0], Pos[1]});
}
