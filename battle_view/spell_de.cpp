/*
 * Mirrors one zone spell for display: Init copies its launch data and subscribes two callbacks,
 * and RemoveEventListener undoes the subscription. The callbacks reach the wrapper through a weak
 * reference, so an event that arrives after its death does nothing. freshCannonPos and Rotation
 * share angleX, which the first computes and the second applies, so a shell's position has to be
 * computed before its rotation is read.
 */
#include "battle_view/spell_de.h"

#include <algorithm>

#include "base/math/math_wrapper.h"
#include "battle_rules/rules/halvo_spell_prop.h"
#include "battle_view/display_wrappers_internal.h"
#include "battle_view/unit_de.h"
#include "platform/engine/placement_math.h"
#include "zone/messages/unit_events.h"
#include "zone_client/spell/zone_spell.h"
#include "zone_client/unit/zone_unit.h"

using CommonAIClient::ZoneObject;
using CommonLang::Ref;

namespace {

constexpr float kSpellPi = 3.1415927f;

}  // namespace

SpellDE::~SpellDE() { RemoveEventListener(); }

void SpellDE::Init(const Ref<ZoneObject>& object) {
  // Runs before mZoneSpell is replaced, because the tokens belong to the old spell and removal
  // goes through that pointer.
  RemoveEventListener();
  BaseDE::Init(object);
  mZoneSpell = std::dynamic_pointer_cast<CommonAIClient::ZoneSpell>(object);
  OwnerUnitID = 0;
  TargetUnitID = 0;
  prop = nullptr;
  HeightOffset = 0;
  WidthOffset = 0;
  if (mZoneSpell != nullptr) {
    if (const auto launcher = mZoneSpell->Launcher()) OwnerUnitID = launcher->ObjectID();
    if (const auto target = mZoneSpell->Target()) TargetUnitID = target->ObjectID();
  }
  AddEventListener();
  if (mZoneSpell != nullptr) {
    const auto& info = mZoneSpell->Info();
    if (info != nullptr) motionType = info->MType;
    launchHeight = mZoneSpell->LaunchHeight();
    prop = info != nullptr ? std::dynamic_pointer_cast<HalvoCommon::HalvoSpellProp>(info->Properties) : nullptr;
    if (prop != nullptr) {
      HeightOffset = prop->HeightOffset;
      WidthOffset = prop->WidthOffset;
    }
  }
  launchStartPosition = Position();
}

void SpellDE::AddEventListener() {
  if (mListening || mZoneSpell == nullptr) return;
  // The spell stores these callbacks and this wrapper holds the spell, so a strong reference here
  // would form a cycle that keeps both alive.
  const std::weak_ptr<SpellDE> self = std::static_pointer_cast<SpellDE>(CommonLang::RefIfHeld(this));
  mListening = true;
  mDoEventToken = mZoneSpell->AddOnDoEvent([self](ZoneObject& from, const CommonAI::Zone::ObjectEvent& e) {
    if (auto de = self.lock()) de->OnDoEvent(from, e);
  });
  mSyncPosToken = mZoneSpell->AddOnSyncPos([self] {
    if (auto de = self.lock()) de->OnSyncPos();
  });
}

void SpellDE::RemoveEventListener() {
  if (!mListening) return;
  mListening = false;
  if (mZoneSpell != nullptr) {
    mZoneSpell->RemoveOnDoEvent(mDoEventToken);
    mZoneSpell->RemoveOnSyncPos(mSyncPosToken);
  }
  mDoEventToken = mSyncPosToken = 0;
}

void SpellDE::OnDoEvent(ZoneObject&, const CommonAI::Zone::ObjectEvent& e) {
  const auto* effect = dynamic_cast<const CommonAI::Zone::UnitEffectEvent*>(&e);
  if (effect == nullptr) return;
  const Ref<SpellDE> hold = std::static_pointer_cast<SpellDE>(CommonLang::RefIfHeld(this));  // a handler may drop us
  BattleViewInternal::RaiseGuarded("SpellDE", "ActionUnitEffect", ActionUnitEffect, *effect);
}

bool SpellDE::IsInFeature() const { return OwnerDE != nullptr && OwnerDE->IsFeature; }

BaseDE::Quaternion SpellDE::Rotation() const {
  const Vector3 r = Rotate();
  return Platform::Engine::QuaternionFromEuler({r.x, r.y, motionType == Motion::Cannon ? angleX : r.z});
}

float SpellDE::Direction() {
  if (mZoneSpell == nullptr) return 0;
  if (motionType == Motion::Straight) {
    if (const auto target = mZoneSpell->Target()) {
      _mDirection = CommonLang::MathAtan2F(target->Y() - Y(), target->X() - X());
      return _mDirection;
    }
  }
  return mZoneSpell->Direction();
}

BaseDE::Vector3 SpellDE::freshCannonPos() {
  const Vector3 current = Position();
  // launchEndPosition must be set by now, since total is the divisor for t.
  const float total = Platform::Engine::Magnitude(launchStartPosition - launchEndPosition);
  const float travelled = Platform::Engine::Magnitude(launchStartPosition - current);
  // A path of no length counts as flown, so the arc never turns NaN.
  const float t = total > 0 ? std::min(travelled / total, 1.0f) : 1.0f;
  // The launch height fades out linearly, from all of it at t = 0 to none at t = 1.
  float lift = (1 - t) * launchHeight;
  const float parabolaHeight = mZoneSpell != nullptr && mZoneSpell->Info() != nullptr ? mZoneSpell->Info()->ParabolaHeight : 0;
  if (parabolaHeight == 0) {
    // Without a parabola the pitch is the constant slope of the straight descent: launchHeight 3
    // over a path of 3 gives 45 degrees. A path of no length gives 90 when launchHeight is
    // positive.
    const double pitch = total > 0 ? CommonLang::MathAtan2(static_cast<double>(launchHeight / total), 1.0)
                                   : CommonLang::MathAtan2(launchHeight, 0.0);
    angleX = static_cast<float>(pitch) * 180 / kSpellPi;
  } else {
    // The sine adds nothing at both ends and the full ParabolaHeight midway: with launchHeight 2,
    // ParabolaHeight 4 and t 0.5, lift is 1 + 4 = 5. The pitch runs evenly from -45 through 0 to
    // 45.
    lift += CommonLang::MathSinF(t * kSpellPi) * parabolaHeight;
    angleX = t * 90 - 45;
  }
  return current + Vector3{0, 1, 0} * lift;
}
