/*
 * Puts one zone spell on screen. ShowOn builds the wrapper, listeners, animation, depth and
 * facing, in that order, and position syncs then move the object. SyncPosWith works out
 * `position`, `degree` and the rotation from the zone spell, and GlideToSyncedPosition tweens the
 * transform to the result. Battle signals reach the spell through handlers that AddListener
 * installs and OnDispose takes out. Two flags govern pausing: mIsPause stops the animation step,
 * and isFeaturePauseFrame makes the spell deaf to battle pause signals.
 */
#include "battle_view/base_render_spell.h"

#include <cmath>
#include <string>

#include "base/math/math_wrapper.h"
#include "battle_flow/battle_control.h"
#include "battle_flow/battle_main.h"
#include "battle_view/base_battle_object.h"
#include "battle_view/base_render_unit.h"
#include "battle_view/battle_effect_object.h"
#include "battle_view/feature_time_effect_animation.h"
#include "battle_view/map_battle_object.h"
#include "battle_view/normal_battle_object.h"
#include "battle_view/signal_slot.h"
#include "battle_view/spell_de.h"
#include "battle_view/spell_effect_animation.h"
#include "battle_view/unit_de.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "zone/data/spell_template.h"
#include "zone/messages/unit_events.h"
#include "zone_client/spell/zone_spell.h"
#include "zone_client/unit/zone_unit.h"

using CommonAI::Zone::LaunchEffectLayer;
using CommonAI::Zone::SpellTemplate;
using Platform::Engine::Handle;
using Platform::Engine::HandleOf;
using Platform::Engine::Transform;

namespace {

// The depth offset of `layer` for a template offset; `masked` while the
// launcher is in its feature time (drawn above the feature mask).
float LayerOffsetZ(LaunchEffectLayer layer, float templateZ, bool masked) {
  // A Layer_Body template 0 reads as just above the unit body; the
  // template itself is shared and stays as loaded.
  const float bodyZ = templateZ == 0 ? BattleEffectObject::OffsetZ_UnitBody_Up : templateZ;
  // Only Layer_Body uses bodyZ; the other layers add the raw template offset, so an offset of 0
  // leaves them exactly at their base. Layer_Top gives the same depth with or without the mask.
  switch (layer) {
    case LaunchEffectLayer::Layer_Upper:
      return (masked ? BattleEffectObject::OffsetZ_Mask_Unit_Up : BattleEffectObject::OffsetZ_AllUnit_Up) + templateZ;
    case LaunchEffectLayer::Layer_Top:
      return BattleEffectObject::OffsetZ_AllUnit_Up + templateZ;
    case LaunchEffectLayer::Layer_Body:
      return masked ? BattleEffectObject::OffsetZ_Mask_Unit + bodyZ : bodyZ;
    case LaunchEffectLayer::Layer_Ground:
      return (masked ? BattleEffectObject::OffsetZ_Mask_Unit_Down : BattleEffectObject::OffsetZ_AllUnit_Down) + templateZ;
  }
  return 0;
}

// A spell without a wrapper, or a wrapper without a launcher unit, counts as not in feature time.
// The flag is read afresh on each call, unlike inFeatureTime, which ShowOn fixes when the spell is
// shown.
bool LauncherInFeature(const SpellDE* spellDE) {
  return spellDE != nullptr && spellDE->unitDE != nullptr && spellDE->unitDE->IsFeature;
}

}  // namespace

// RenderBase goes in first because the second registration names it as the base. RegisterOnce is
// used since BaseRenderUnit::RegisterType asks for the same base.
void BaseRenderSpell::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.RegisterOnce<RenderBase>();
  registry.Register<BaseRenderSpell, RenderBase>("BaseRenderSpell", "Game.Battle.BaseRenderSpell");
}

// ---------------------------------------------------------------- properties

Handle<Platform::Engine::SceneObject> BaseRenderSpell::EffectObj() const {
  return spellAnimation != nullptr ? spellAnimation->Object() : nullptr;
}

// ShowOn sets the handle only when the launcher is in its feature time, so null is an ordinary
// answer here.
BaseRenderUnit* BaseRenderSpell::LaunchUnit() const { return launchUnit.Get(); }

int32_t BaseRenderSpell::SortingOrder() const noexcept { return IBattleView::Order_Unit; }

FaceToEnum BaseRenderSpell::Face() const {
  return spellDE != nullptr && spellDE->FaceTo() != 0 ? FaceToEnum::Left : FaceToEnum::Right;
}

float BaseRenderSpell::X() const { return IsValid() ? spellDE->zoneSpell()->X() : 0; }
float BaseRenderSpell::Y() const { return IsValid() ? spellDE->zoneSpell()->Y() : 0; }
float BaseRenderSpell::Z() const { return IsValid() ? spellDE->zoneSpell()->Z() : 0; }

// The accessors above, Template and OnRemove rely on this test before they dereference the wrapper
// and its zone spell.
bool BaseRenderSpell::IsValid() const { return spellDE != nullptr && spellDE->zoneSpell() != nullptr; }

// Jumps straight to the last computed target, without a glide.
void BaseRenderSpell::ToForeGround() { GetTransform().SetPosition(position); }

const SpellTemplate* BaseRenderSpell::Template() const {
  return IsValid() ? spellDE->zoneSpell()->Info().get() : nullptr;
}

std::string BaseRenderSpell::FileNameOf(const CommonAIClient::ZoneSpell& zoneSpell) {
  const CommonLang::Ref<SpellTemplate>& info = zoneSpell.Info();
  return info != nullptr ? info->FileName.str() : std::string();
}

// ---------------------------------------------------------------- listeners

void BaseRenderSpell::AddListener() {
  // The handlers hold an engine handle and not `this`, so a signal that arrives after the spell is
  // gone tests false and does nothing.
  Handle<BaseRenderSpell> self = HandleOf(this);
  // The two hooks sit on the wrapper and are set on each call, outside the mListening guard, so a
  // call after SetSpellDE hooks up the new wrapper.
  if (spellDE != nullptr) {
    spellDE->OnSyncPosAction = [self] {
      if (self) self->OnSyncSpellPos();
    };
    spellDE->ActionUnitEffect = [self](const CommonAI::Zone::UnitEffectEvent& e) {
      if (self) self->LaunchEffect(e);
    };
  }
  // A second subscription would overwrite the four tokens and leave the first handlers impossible
  // to remove.
  if (mListening) return;
  mListening = true;
  mFeatureStartToken = SignalSlot::AddFeatureStart([self](uint32_t id) {
    if (self) self->FeatureStart(id);
  });
  mFeatureOverToken = SignalSlot::AddFeatureOver([self] {
    if (self) self->FeatureOver();
  });
  mSpellRemoveToken = SignalSlot::AddOnSpellRemove([self](CommonAIClient::ZoneSpell& zoneSpell) {
    if (self) self->OnRemove(zoneSpell);
  });
  mBattlePauseToken = SignalSlot::AddBattlePauseEvent([self](bool isPause) {
    if (self) self->OnBattlePauseEvent(isPause);
  });
}

void BaseRenderSpell::OnDispose() {
  // The tokens mean something only while mListening is set. The flag also makes repeated calls
  // harmless, as ResetRenderSpell and OnDestroy both come through here.
  if (mListening) {
    SignalSlot::RemoveFeatureStart(mFeatureStartToken);
    SignalSlot::RemoveFeatureOver(mFeatureOverToken);
    SignalSlot::RemoveOnSpellRemove(mSpellRemoveToken);
    SignalSlot::RemoveBattlePauseEvent(mBattlePauseToken);
    mListening = false;
  }
  // ShowOn hands the wrapper to its caller, so it can outlive this component and must not keep
  // handlers that point back here.
  if (spellDE != nullptr) {
    spellDE->OnSyncPosAction = nullptr;
    spellDE->ActionUnitEffect = nullptr;
  }
}

// Only swaps the reference. The hooks stay on the old wrapper until OnDispose, and the new one
// gets its own from AddListener.
void BaseRenderSpell::SetSpellDE(const CommonLang::Ref<::SpellDE>& value) { spellDE = value; }

// ---------------------------------------------------------------- signals

void BaseRenderSpell::LaunchEffect(const CommonAI::Zone::UnitEffectEvent& effectEvent) {
  if (effectEvent.effect == nullptr) return;
  // The qualified name is needed because this class declares its own battleObject, which hides the
  // base member.
  BaseBattleObject* view = RenderBase::battleObject;
  if (view == nullptr || !view->effectObject) return;
  view->effectObject->ShowEffect(effectEvent.effect, this, view, false);
}

void BaseRenderSpell::FeatureStart(uint32_t /*id*/) {
  // Spells of the unit that is having its feature keep running; the others freeze until
  // FeatureOver.
  if (LauncherInFeature(spellDE.get())) return;
  isFeaturePauseFrame = true;
  mIsPause = true;
  PauseSound();
}

void BaseRenderSpell::FeatureOver() {
  isFeaturePauseFrame = false;
  mIsPause = false;
  ResumeSound();
}

void BaseRenderSpell::OnBattlePauseEvent(bool isPause) {
  // While a feature holds the spell, pause and resume signals are dropped and not remembered.
  // Otherwise a resume would set a frozen spell going in the middle of the feature.
  if (isFeaturePauseFrame) return;
  if (isPause) {
    Pause();
  } else {
    Resume();
  }
}

void BaseRenderSpell::Pause() {
  mIsPause = true;
  PauseSound();
}

void BaseRenderSpell::Resume() {
  mIsPause = false;
  ResumeSound();
}

void BaseRenderSpell::Enter(bool isLoop, float /*delayTime*/, float lifeTime) {
  if (spellAnimation == nullptr) return;
  spellAnimation->isLoop = isLoop;
  // A looping animation keeps the lifeMS it already has.
  if (!isLoop) spellAnimation->lifeMS = lifeTime;
}

void BaseRenderSpell::OnRemove(CommonAIClient::ZoneSpell& zoneSpell) {
  // The signal is broadcast for each removed spell, so the object id decides whether it concerns
  // this one.
  if (!IsValid() || spellDE->zoneSpell()->ObjectID() != zoneSpell.ObjectID()) return;
  StopSound();
  // This must come before the wrapper is disposed and the animation destroyed: it reads the
  // launcher from the wrapper, and the unit's list shares the animation, which a later Recover
  // would otherwise still reach.
  if (LauncherInFeature(spellDE.get()) && RenderBase::battleObject != nullptr) {
    BaseRenderUnit* unit = RenderBase::battleObject->GetRenderUnit(spellDE->unitDE->ID());
    if (unit != nullptr) unit->RemoveFearueTimeEffectAnimation(spellAnimation.get());
  }
  spellDE->Dispose();
  // Dropping the reference makes OnUpdate skip the animation from now on.
  if (spellAnimation != nullptr) {
    spellAnimation->DisposeAudio();
    spellAnimation->Destroy();
    spellAnimation = nullptr;
  }
}

// ---------------------------------------------------------------- life

void BaseRenderSpell::ResetRenderSpell() {
  // Runs first because it needs spellDE to find the hooks it clears.
  OnDispose();
  if (spellDE != nullptr) {
    spellDE->Dispose();
    spellDE = nullptr;
  }
  // The animation is shared, for instance with a unit's feature list, so it is destroyed
  // explicitly and not left to the last reference.
  if (spellAnimation != nullptr) {
    spellAnimation->DisposeAudio();
    spellAnimation->Destroy();
  }
  spellAnimation = nullptr;
  launchUnit = nullptr;
  inFeatureTime = false;
  position = {};
  lastPosition = {};
  battleObject = nullptr;
  isFeaturePauseFrame = false;
  // Unpaused, so that a reused spell's animation steps (see the header).
  mIsPause = false;
}

void BaseRenderSpell::OnUpdate() {
  if (mIsPause) return;
  if (spellAnimation != nullptr) spellAnimation->Update();
}

void BaseRenderSpell::OnStart() { SyncPos(); }

// The view test lives here and not in OnUpdate, so it also holds for a kind that overrides
// OnUpdate.
void BaseRenderSpell::Update() {
  if (battleObject != nullptr) OnUpdate();
}

void BaseRenderSpell::OnDestroy() {
  RenderBase::OnDestroy();
  OnDispose();
  // The glide writes through a raw transform pointer, so it must not run on after the object is
  // removed.
  KillTween(moveTween);
}

void BaseRenderSpell::KillTween(Platform::Engine::TweenHandle& tween) {
  if (tween != nullptr) tween->Kill();
  tween = nullptr;
}

// ---------------------------------------------------------------- show

CommonLang::Ref<SpellDE> BaseRenderSpell::ShowOn(CommonAIClient::ZoneSpell& zoneSpell,
                                                 BaseBattleObject* view) {
  const CommonLang::Ref<SpellTemplate>& info = zoneSpell.Info();
  // A non-empty name proves that `info` is not null, which is why the block under that test uses
  // the template without checking it.
  const std::string fileName = FileNameOf(zoneSpell);

  auto de = CommonLang::New<::SpellDE>();
  de->Init(CommonLang::RefIfHeld(&zoneSpell));
  // View and wrapper have to be in place before AddListener and SyncPos, which work on them.
  SetBattleObject(view);
  SetSpellDE(de);
  GetSceneObject().SetName("Spell_" + std::to_string(zoneSpell.ObjectID()));

  const float direction = zoneSpell.Direction();
  const bool cannon = de->MotionType() == SpellTemplate::MotionType::Cannon;
  const bool sameDirection = info != nullptr && info->SameDirection;
  degree = direction * Rad2Deg;
  // The sideways offset follows the flight direction. With WidthOffset 2, SameDirection and a
  // RadiusSize of 1, w is 3: direction 0 gives 3 times ScaleOffsetXY, and the opposite direction
  // gives the same amount negative.
  const float w = de->WidthOffset + (sameDirection ? zoneSpell.RadiusSize() : 0);
  xOffset = CommonLang::MathCosF(direction) * w * NormalBattleObject::ScaleOffsetXY;
  // At 30 degrees k is 0.5, which halves the height offset. Cannons and exact multiples of 90
  // degrees use 1, since the sine at 0 or 180 degrees would wipe the height out.
  const float k = cannon || std::fmod(degree, 90.0f) == 0 ? 1.0f : CommonLang::MathSinF(direction);
  yOffset = std::fabs((de->HeightOffset + de->launchHeight) * NormalBattleObject::ScaleOffsetXY * k);

  AddListener();

  // A spell whose file fails to load is still placed; only the
  // animation's own steps are skipped.
  if (!fileName.empty()) {
    if (view != nullptr)
      spellAnimation = SpellEffectAnimation::LoadSpellAnimation(view->assetLoader, fileName, &GetTransform(), view);
    const Handle<Platform::Engine::SceneObject> effect = EffectObj();
    if (effect) {
      Transform& t = effect->GetTransform();
      if (cannon) {
        // This turns the effect object, while SyncPosWith turns the spell's own transform.
        t.SetLocalEulerAngles({0, 0, info->StartAngle * Rad2Deg});
      } else if (sameDirection) {
        const Vector3 e = t.GetLocalEulerAngles();
        // Clears the effect's own z angle so that only the spell's transform carries the flight
        // angle.
        t.SetLocalEulerAngles({e.x, e.y, 0});
      }
    }
    effectLayer = info->EffectLayer;
    if (spellAnimation != nullptr) spellAnimation->SetSortingOrder(IBattleView::Order_Unit);
    // The unmasked offset comes first because the feature entry below is handed this value; only
    // afterwards is OffsetZ raised above the mask.
    OffsetZ = LayerOffsetZ(effectLayer, info->OffsetZ, false);
    const CommonLang::Ref<CommonAIClient::ZoneUnit> launcher = zoneSpell.Launcher();
    BaseRenderUnit* unit = launcher != nullptr && view != nullptr ? view->GetRenderUnit(launcher->ObjectID()) : nullptr;
    if (unit != nullptr && unit->IsFeatureTime) {
      launchUnit = HandleOf(unit);
      inFeatureTime = true;
      if (spellAnimation != nullptr)
        unit->AddFeatureTimeEffectAnimaion(std::make_shared<FeatureTimeEffectAnimation>(spellAnimation, OffsetZ));
      OffsetZ = LayerOffsetZ(effectLayer, info->OffsetZ, true);
      if (spellAnimation != nullptr) spellAnimation->SetSortingOrder(IBattleView::Order_Mask_Unit);
    }
    if (effect) effect->SetActive(BattleMain::SwitchEffectOpen);
    // Sets the size for good: SyncPosWith later changes only the sign of the x scale.
    FirstFaceTo(Face(), info->FileBodyScale);
    if (spellAnimation != nullptr && view != nullptr) spellAnimation->SetTimeScale(view->timeScale);
    SyncPos();
    // The first placement is direct, so the spell does not glide in from where its object was
    // created.
    GetTransform().SetPosition(position);
  }
  Enter(info != nullptr && info->IsCycAnim, 0, 0);
  if (view != nullptr) SetLayer(view->currentLayer);
  return de;
}

// ---------------------------------------------------------------- motion

void BaseRenderSpell::FirstFaceTo(FaceToEnum faceToEnum, float scale) {
  // A scale of 0 counts as 1. A scale of 1.5 gives 1.5 x 4 x 0.5 = 3 times ScaleObject.
  const float s = (scale == 0 ? 1.0f : scale) * MapBattleObject::ScaleObject * 4 * 0.5f;
  const Vector3& face = faceToEnum == FaceToEnum::Left ? VFaceLeft : VFaceRight;
  GetTransform().SetLocalScale({face.x * s, face.y * s, face.z * s});
}

void BaseRenderSpell::SyncPosWith(float depth, float scaleOffsetXY, float depthDivisor, bool trackLast) {
  z = depth;
  // Has to happen before `position` is overwritten below.
  if (trackLast) {
    lastPosition.x = position.x;
    lastPosition.y = position.y;
  }
  const SpellTemplate* info = Template();
  // A template implies a valid wrapper and zone spell, so the dereference below needs no test of
  // its own.
  if (info == nullptr) return;
  const CommonAIClient::ZoneSpell& zoneSpell = *spellDE->zoneSpell();
  // Line flyers sit at the zone spell's raw coordinates. The others get the offsets from ShowOn,
  // plus their height turned into screen y: Z 2 at a scaleOffsetXY of 0.5 adds 1.
  if (info->IsLineFly()) {
    position.x = zoneSpell.X();
    position.y = zoneSpell.Y();
    const float flyDirection = info->MType == SpellTemplate::MotionType::Rebound ? zoneSpell.Direction()
                                                                                  : zoneSpell.FlyTypeLaunchDirection();
    degree = flyDirection * Rad2Deg;
  } else {
    degree = Direction() * Rad2Deg;
    position.x = X() + xOffset;
    position.y = Y() + yOffset + spellDE->Z() * scaleOffsetXY;
  }
  // Only the body layer depends on `depth`; the other three stay at the constant OffsetZ.
  switch (effectLayer) {
    case LaunchEffectLayer::Layer_Upper:
    case LaunchEffectLayer::Layer_Top:
    case LaunchEffectLayer::Layer_Ground:
      position.z = OffsetZ;
      break;
    case LaunchEffectLayer::Layer_Body:
      position.z = OffsetZ * 0.01f + z / 1000 * 1000 / depthDivisor;
      break;
  }
  Transform& t = GetTransform();
  const bool left = Face() == FaceToEnum::Left;
  if (info->MType == SpellTemplate::MotionType::Cannon) {
    float angle;
    // The first three syncs use the template's StartAngle, and later ones the direction of the
    // last step. A step from (0, 0) to (1, 1) facing right gives 45 degrees before OffsettAngle.
    // Facing left, the operands are swapped to suit the mirrored image, so a step to (-1, 1) gives
    // -45.
    if (cannonFlyCount < 3) {
      angle = left ? -info->StartAngle : info->StartAngle;
    } else if (left) {
      angle = CommonLang::MathAtan2F(lastPosition.y - position.y, lastPosition.x - position.x) - info->OffsettAngle;
    } else {
      angle = CommonLang::MathAtan2F(position.y - lastPosition.y, position.x - lastPosition.x) + info->OffsettAngle;
    }
    lastPosition.x = position.x;
    lastPosition.y = position.y;
    ++cannonFlyCount;
    degree = angle * Rad2Deg;
    t.SetLocalEulerAngles({0, 0, degree});
    // Cannons skip the mirroring and the SameDirection test below.
    return;
  }
  Vector3 scale = t.GetLocalScale();
  if (left) {
    if (scale.x > 0) scale.x = -scale.x;
    // The mirrored image already points the other way, so the angle is shifted by half a turn: 150
    // becomes -30, and -150 becomes 30.
    degree += degree >= 0 ? -180 : 180;
  } else if (scale.x < 0) {
    scale.x = -scale.x;
  }
  t.SetLocalScale(scale);
  if (info->SameDirection) t.SetLocalEulerAngles({0, 0, degree});
}

void BaseRenderSpell::GlideToSyncedPosition() {
  // Two running glides would both write the same transform.
  if (moveTween != nullptr && moveTween->IsPlaying()) KillTween(moveTween);
  SyncPos();
  Transform* transform = &GetTransform();
  // Read from the transform and not from lastPosition, so a glide cut short continues from where
  // it stopped.
  const Vector3 from = transform->GetPosition();
  const float dx = from.x - position.x;
  const float dy = from.y - position.y;
  const float dz = from.z - position.z;
  // The limit is on the squared distance, so it means 0.00001 units.
  if (dx * dx + dy * dy + dz * dz < 1e-10f) return;
  // The completion handler writes to moveTween inside this object, so it first checks that the
  // spell still exists.
  std::weak_ptr<BaseRenderSpell*> alive = mAlive;
  Platform::Engine::TweenHandle* slot = &moveTween;
  moveTween = Platform::Engine::Tweens::To([transform] { return transform->GetPosition(); },
                                           [transform](Vector3 v) { transform->SetPosition(v); }, position,
                                           BattleControl::WaitUpdateTime);
  moveTween->SetEase(Platform::Engine::Ease::Linear)
      .SetSnapping(false)
      .SetTarget(HandleOf<Platform::Engine::EngineObject>(&GetSceneObject()))
      .OnComplete([alive, slot] {
        if (alive.lock() != nullptr) KillTween(*slot);
      });
}
