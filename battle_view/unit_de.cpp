/*
 * Wraps one zone object for the battle view, turning its zone events into view callbacks and
 * answering questions about its stats, side and facing. Init binds the object, resolves it to a
 * unit and subscribes. From then on onDoEvent sorts incoming events by kind, updates local state
 * such as buff records and flags, and then raises the matching callback. The const getters read
 * the cached unit pointer directly, so they give fallback values until ZoneUnit() has filled it.
 * Subscriptions end on death, on a new Init or on destruction.
 */
#include "battle_view/unit_de.h"

#include <string>

#include "battle_rules/rules/halvo_actor_prop.h"
#include "battle_rules/rules/halvo_sync_unit_info.h"
#include "battle_rules/scenes/battle_events.h"
#include "battle_view/display_wrappers_internal.h"
#include "platform/engine/placement_math.h"
#include "zone/instance/type_case_cache.h"
#include "zone/messages/object_events.h"
#include "zone/messages/player_events.h"
#include "zone/messages/unit_events.h"
#include "zone_client/unit/zone_unit.h"

using CommonAIClient::ZoneObject;
using CommonLang::Ref;
namespace Zone = CommonAI::Zone;
namespace Halvo = HalvoCommon;

namespace {

constexpr std::string_view kUnitOwner = "UnitDE";

// The kinds onDoEvent tells apart, in the order they are tested.
enum UnitEventCase : int32_t {
  // Adding a kind takes three matching edits: an enumerator here, a test in ClassifyUnitEvent and
  // a case in onDoEvent. Zero stands for events that none of the tests match, which onDoEvent
  // drops.
  kOtherEvent = 0,
  kRebirth,
  kLaunchSkill,
  kSkillBlock,
  kSkillStop,
  kHit,
  kEffect,
  kDead,
  kLaunchBuff,
  kStopBuff,
  kBuffAddLifeTime,
  kDamage,
  kFieldChanged,
  kConSkill,
  kFeature,
  kDisplayerFeature,
  kModifyHP,
  kModifyMP,
  kShield,
  kFlyWord,
  kSkill,
  kSkillActionChange,
  kAttackSpeedChange,
  kPlayAct,
};

template <class T>
bool Is(const Zone::ObjectEvent* e) {
  // The pointer form of dynamic_cast gives null on a mismatch instead of throwing, so a failed
  // test just falls through to the next one.
  return dynamic_cast<const T*>(e) != nullptr;
}

// The first kind `e` is; a derived event takes the first of its bases
// that the list names.
int32_t ClassifyUnitEvent(const Zone::ObjectEvent* e) {
  if (Is<Zone::UnitRebirthEvent>(e)) return kRebirth;
  if (Is<Zone::UnitLaunchSkillEvent>(e)) return kLaunchSkill;
  if (Is<Zone::PlayerSkillBlockEvent>(e)) return kSkillBlock;
  if (Is<Zone::PlayerSkillStopEvent>(e)) return kSkillStop;
  if (Is<Zone::UnitHitEvent>(e)) return kHit;
  if (Is<Zone::UnitEffectEvent>(e)) return kEffect;
  if (Is<Zone::UnitDeadEvent>(e)) return kDead;
  if (Is<Zone::UnitLaunchBuffEvent>(e)) return kLaunchBuff;
  if (Is<Zone::UnitStopBuffEvent>(e)) return kStopBuff;
  if (Is<Zone::UnitBuffAddLifeTimeEvent>(e)) return kBuffAddLifeTime;
  if (Is<Zone::UnitDamageEvent>(e)) return kDamage;
  if (Is<Zone::UnitFieldChangedEvent>(e)) return kFieldChanged;
  if (Is<Halvo::HalvoConSkillEvent>(e)) return kConSkill;
  if (Is<Halvo::HalvoFeatureEvent>(e)) return kFeature;
  if (Is<Halvo::HalvoDisplayerFeatureEvent>(e)) return kDisplayerFeature;
  if (Is<Halvo::HalvoModifyHPEvent>(e)) return kModifyHP;
  if (Is<Halvo::HalvoModifyMPEvent>(e)) return kModifyMP;
  if (Is<Halvo::HalvoShieldEvent>(e)) return kShield;
  if (Is<Halvo::HalvoFlyWordEvent>(e)) return kFlyWord;
  if (Is<Halvo::HalvoSkillEvent>(e)) return kSkill;
  if (Is<Zone::UnitSkillActionChangeEvent>(e)) return kSkillActionChange;
  if (Is<Halvo::HalvoAttackSpeedChangeEvent>(e)) return kAttackSpeedChange;
  if (Is<Halvo::HalvoPlayActEvent>(e)) return kPlayAct;
  return kOtherEvent;
}

// Requires that Is<T> holds for the event, because the cast result is dereferenced unchecked. Each
// case in onDoEvent must therefore name the same type that ClassifyUnitEvent tested for that kind.
template <class T>
const T& As(const Zone::ObjectEvent* e) {
  return *dynamic_cast<const T*>(e);
}

template <class F, class... A>
void Raise(std::string_view event, const F& handler, A&&... args) {
  BattleViewInternal::RaiseGuarded(kUnitOwner, event, handler, std::forward<A>(args)...);
}

// Knows two turns only: exactly 270 gives the 270 degree one, any other value the 90 degree one.
// Both are built on the first call and live for the whole program, so the returned reference stays
// valid.
const Platform::Engine::Quaternion& TurnAboutY(float degrees) {
  static const Platform::Engine::Quaternion k90 = Platform::Engine::QuaternionFromEuler({0, 90, 0});
  static const Platform::Engine::Quaternion k270 = Platform::Engine::QuaternionFromEuler({0, 270, 0});
  return degrees == 270 ? k270 : k90;
}

}  // namespace

UnitDE::~UnitDE() { RemoveEventListener(); }

void UnitDE::Init(const Ref<ZoneObject>& object) {
  // Must come first: unsubscribing needs the old object, the old cached unit and their tokens,
  // which the following lines replace or reset.
  RemoveEventListener();
  BaseDE::Init(object);
  _zoneUnit = nullptr;
  mZoneUnitCast = false;
  syncInfo = nullptr;
  mSyncInfoCast = false;
  // Props already held are swapped for a clone, and Prop() then keeps returning that clone, since
  // it asks the unit only while unitProp is null.
  if (unitProp != nullptr) unitProp = unitProp->CloneHalvoActorProp();
  // Besides reading the starting action, this call fills _zoneUnit, on which the const getters and
  // RemoveEventListener depend.
  if (const auto& unit = ZoneUnit()) ActionStatus = unit->CurrentState();
  AddEventListener();
}

void UnitDE::AddEventListener() {
  // Subscribing twice would overwrite the tokens and leave the first set of handlers impossible to
  // remove.
  if (mListening || mZoneObject == nullptr) return;
  // The handlers hold a weak reference, so the subscriptions don't keep this wrapper alive, and a
  // call arriving after its end does nothing.
  const std::weak_ptr<UnitDE> self = std::static_pointer_cast<UnitDE>(CommonLang::RefIfHeld(this));
  mListening = true;
  mDoEventToken = mZoneObject->AddOnDoEvent([self](ZoneObject& object, const Zone::ObjectEvent& e) {
    if (auto de = self.lock()) de->onDoEvent(object, &e);
  });
  // Action, MP and HP notices exist only on units; an object of another kind gets just the event
  // and position handlers.
  if (const auto& unit = ZoneUnit()) {
    mActionToken = unit->AddOnActionChanged(
        [self](CommonAIClient::ZoneUnit& u, UnitActionStatus status, const Zone::ObjectEvent* evt) {
          if (auto de = self.lock()) de->OnActionChanged(u, status, evt);
        });
    mMPToken = unit->AddOnMPChanged([self](CommonAIClient::ZoneUnit& u, int32_t oldMP, int32_t newMP) {
      if (auto de = self.lock()) de->OnMPChanged(u, oldMP, newMP);
    });
  }
  mSyncPosToken = mZoneObject->AddOnSyncPos([self] {
    if (auto de = self.lock()) de->OnSyncPos();
  });
  if (const auto& unit = ZoneUnit()) {
    mHPToken = unit->AddOnHPChanged([self](CommonAIClient::ZoneUnit& u, int64_t oldHP, int64_t newHP) {
      if (auto de = self.lock()) de->OnHpChanged(u, oldHP, newHP);
    });
  }
}

void UnitDE::RemoveEventListener() {
  // Makes repeated calls harmless, as when a unit dies and its wrapper is later re-initialised or
  // destroyed.
  if (!mListening) return;
  mListening = false;
  if (mZoneObject != nullptr) {
    mZoneObject->RemoveOnDoEvent(mDoEventToken);
    mZoneObject->RemoveOnSyncPos(mSyncPosToken);
  }
  // Uses the cached pointer rather than ZoneUnit(), so the tokens go back to the very unit that
  // issued them.
  if (_zoneUnit != nullptr) {
    _zoneUnit->RemoveOnActionChanged(mActionToken);
    _zoneUnit->RemoveOnMPChanged(mMPToken);
    _zoneUnit->RemoveOnHPChanged(mHPToken);
  }
  mDoEventToken = mActionToken = mMPToken = mSyncPosToken = mHPToken = 0;
}

uint32_t UnitDE::ID() const { return mZoneObject != nullptr ? mZoneObject->ObjectID() : 0; }

const Ref<CommonAIClient::ZoneUnit>& UnitDE::ZoneUnit() {
  if (!mZoneUnitCast) {
    _zoneUnit = std::dynamic_pointer_cast<CommonAIClient::ZoneUnit>(mZoneObject);
    // The cast counts as done only once there is an object. With none, the next call tries again;
    // an object that isn't a unit is remembered as null until Init resets the flag.
    mZoneUnitCast = mZoneObject != nullptr;
  }
  return _zoneUnit;
}

Ref<Halvo::HalvoActorProp> UnitDE::Prop() {
  if (unitProp == nullptr) {
    const auto& unit = ZoneUnit();
    if (unit != nullptr && unit->Info() != nullptr)
      unitProp = std::dynamic_pointer_cast<Halvo::HalvoActorProp>(unit->Info()->Properties);
  }
  return unitProp;
}

Ref<Halvo::HalvoSyncUnitInfo> UnitDE::SyncInfo() {
  if (!mSyncInfoCast) {
    const auto& unit = ZoneUnit();
    if (unit != nullptr) {
      // Set before the lookup, so one look per Init is made once a unit exists, and even a null
      // result is kept. Without a unit, later calls try again.
      mSyncInfoCast = true;
      const auto& syn = unit->SyncInfo();
      syncInfo = syn != nullptr ? std::dynamic_pointer_cast<Halvo::HalvoSyncUnitInfo>(syn->VisibleInfo) : nullptr;
    }
  }
  return syncInfo;
}

// Without a unit the side is 0, which the naming, scale and rotation code below treats as the
// player's own side.
uint8_t UnitDE::Force() const { return _zoneUnit != nullptr ? _zoneUnit->Force() : 0; }

// Both values are cast before dividing, since integer division would cut the fraction to zero: 250
// of 1000 HP gives 0.25. Without a unit the last computed value is returned.
float UnitDE::HPPercent() {
  if (const auto& unit = ZoneUnit()) {
    // A unit without a maximum shows empty rather than a NaN bar.
    mHPPercecent = unit->MaxHP() > 0 ? static_cast<float>(unit->HP()) / static_cast<float>(unit->MaxHP()) : 0.0f;
  }
  return mHPPercecent;
}

float UnitDE::MPPercent() {
  if (const auto& unit = ZoneUnit()) {
    // This asks the unit's own IsActive, not the HP test of UnitDE::IsActive. An inactive unit
    // shows an empty bar whatever MP it holds.
    mMPPercecent = unit->IsActive() && unit->MaxMP() > 0
                       ? static_cast<float>(unit->MP()) / static_cast<float>(unit->MaxMP())
                       : 0.0f;
  }
  return mMPPercecent;
}

float UnitDE::Height() const {
  return _zoneUnit != nullptr && _zoneUnit->Info() != nullptr ? _zoneUnit->Info()->BodyHeight : 0.0f;
}

float UnitDE::BodyScale() const {
  // Falls back to 1 rather than 0, so multiplying by it leaves a size unchanged.
  return _zoneUnit != nullptr && _zoneUnit->Info() != nullptr ? _zoneUnit->Info()->BodyScale : 1.0f;
}

CommonLang::Str UnitDE::Name() const {
  return _zoneUnit != nullptr && _zoneUnit->Info() != nullptr ? _zoneUnit->Info()->Name : CommonLang::Str();
}

int32_t UnitDE::UnitTemplateID() const {
  return _zoneUnit != nullptr && _zoneUnit->Info() != nullptr ? _zoneUnit->Info()->TemplateID() : 0;
}

CommonLang::Str UnitDE::UnitName() const {
  // The prefix means "enemy side" for a non-zero force and "our side" for zero, so force 1, name X
  // and ID 12 give "敌方X_12". The view onto the temporary number string is valid because the
  // temporary lives until the full expression ends.
  return CommonLang::Str(Force() != 0 ? "敌方" : "我方") + Name() + "_" + std::string_view(std::to_string(ID()));
}

bool UnitDE::IsActive() const { return _zoneUnit != nullptr && _zoneUnit->HP() > 0; }

BaseDE::Vector3 UnitDE::ParentScale() const {
  // A negative X scale mirrors the other side's units left to right.
  return Force() != 0 ? Vector3{-1, 1, 1} : Vector3{1, 1, 1};
}

BaseDE::Vector3 UnitDE::Scale() const { return ParentScale(); }

BaseDE::Quaternion UnitDE::Rotation() const {
  // Winning overrides the base rotation with a fixed turn by side, until a rebirth event clears
  // isWin.
  if (isWin) return TurnAboutY(Force() != 0 ? 270 : 90);
  return BaseDE::Rotation();
}

BaseDE::Quaternion UnitDE::InitRotation() const {
  // The same two turns as TurnAboutY, but in radians: 4.712389 is 270 degrees and 1.5707964 is 90.
  return Platform::Engine::QuaternionFromEulerRadians({0, Force() != 0 ? 4.712389f : 1.5707964f, 0});
}

Ref<BuffDE> UnitDE::GetBuffDE(int32_t buffTemplateId) const {
  const Ref<BuffDE>* found = allBuffs.Find(buffTemplateId);
  return found != nullptr ? *found : nullptr;
}

float UnitDE::GetSkillCD(int32_t skillTemplateId) const {
  return _zoneUnit != nullptr ? _zoneUnit->GetSkillCDProgress(skillTemplateId) : 0.0f;
}

void UnitDE::GetAllSkillsCD() {
  // Fills the allSkillsCD member instead of returning a value; without a unit the earlier contents
  // stay.
  if (_zoneUnit != nullptr) _zoneUnit->GetAllSkillCDProgress(&allSkillsCD);
}

void UnitDE::GetAllUnitSkills(CommonLang::HashMap<int32_t, int32_t>& skills) const {
  if (_zoneUnit != nullptr) _zoneUnit->GetAllUnitSkills(skills);
}

void UnitDE::ExcClearAllEffect() {
  BattleViewInternal::InvokeGuarded(kUnitOwner, "OnClearAllEffectEvent", mOnClearAllEffectEvent);
}

void UnitDE::OnHpChanged(CommonAIClient::ZoneUnit&, int64_t, int64_t newHP) {
  Raise("OnHpChangedEvent", OnHpChangedEvent, newHP);
}

void UnitDE::OnActionChanged(CommonAIClient::ZoneUnit&, UnitActionStatus status, const Zone::ObjectEvent*) {
  // Stored before raising, because the callback gets no arguments and has to read the new status
  // from here.
  ActionStatus = status;
  Raise("OnActionChangeEvent", OnActionChangeEvent);
}

void UnitDE::onDoEvent(ZoneObject&, const Zone::ObjectEvent* e) {
  if (e == nullptr) return;
  const Ref<UnitDE> hold = std::static_pointer_cast<UnitDE>(CommonLang::RefIfHeld(this));  // a handler may drop us
  // The kind depends only on the event's dynamic type, so it can be cached by typeid, sparing
  // repeated events the long chain of casts. The cache is per thread and shared by all wrappers on
  // it.
  static thread_local Zone::Instance::TypeCaseCache cases;
  switch (cases.CaseOf(typeid(*e), [e] { return ClassifyUnitEvent(e); })) {
    case kRebirth:
      isWin = false;
      Raise("OnRebirchEvent", OnRebirchEvent);
      return;
    case kLaunchSkill:
      Raise("OnSkillEvent", OnSkillEvent, As<Zone::UnitLaunchSkillEvent>(e));
      return;
    case kSkillBlock:
      Raise("OnSkillBlockedEvent", OnSkillBlockedEvent, As<Zone::PlayerSkillBlockEvent>(e).SkillID);
      return;
    case kSkillStop:
      Raise("OnSkillStopEvent", OnSkillStopEvent, As<Zone::PlayerSkillStopEvent>(e).SkillID);
      return;
    case kHit:
      Raise("OnHurtEvent", OnHurtEvent, As<Zone::UnitHitEvent>(e));
      return;
    case kEffect:
      Raise("OnEffectEvent", OnEffectEvent, As<Zone::UnitEffectEvent>(e));
      return;
    case kDead:
      // Done before the callback, so handlers of the death notice already find the wrapper
      // unsubscribed. A later Init subscribes again.
      RemoveEventListener();  // a dead unit's wrapper listens no more
      Raise("OnDeadEvent", OnDeadEvent, As<Zone::UnitDeadEvent>(e));
      return;
    case kLaunchBuff: {
      const auto& launch = As<Zone::UnitLaunchBuffEvent>(e);
      Ref<BuffDE> record = GetBuffDE(launch.buffTemplateID);
      // A buff launched again while still recorded reuses its record, so there is one per template
      // ID, and the new time and overlay level overwrite the old ones. The record is complete
      // before the callback, which can look it up through GetBuffDE.
      if (record == nullptr) {
        record = BuffDE::Get();
        allBuffs.Put(launch.buffTemplateID, record);
      }
      record->templateId = launch.buffTemplateID;
      record->buffTimeMS = launch.buffTimeMS;
      record->overlayLevel = launch.overlayLevel;
      Raise("OnBuffBeginEvent", OnBuffBeginEvent, launch);
      return;
    }
    case kStopBuff: {
      const auto& stop = As<Zone::UnitStopBuffEvent>(e);
      // The record leaves the map and goes back to BuffDE before the notice, so GetBuffDE no
      // longer finds it in the callback. The notice is raised even when no record existed.
      if (allBuffs.ContainsKey(stop.buffTemplateID)) BuffDE::Put(allBuffs.RemoveByKey(stop.buffTemplateID));
      BattleViewInternal::InvokeGuarded(kUnitOwner, "OnBuffEndEvent", mOnBuffEndEvent, stop);
      return;
    }
    case kBuffAddLifeTime: {
      const auto& add = As<Zone::UnitBuffAddLifeTimeEvent>(e);
      const Ref<BuffDE> record = GetBuffDE(add.buffTemplateID);
      if (record == nullptr) return;
      // Extends the stored duration rather than replacing it: 3000 ms plus 500 ms becomes 3500.
      // Buffs without a record were dropped above, with no callback.
      record->buffTimeMS += add.addTimeMS;
      Raise("OnBuffChangedEvent", OnBuffChangedEvent, add);
      return;
    }
    case kDamage:
      Raise("OnUnitDamageEvent", OnUnitDamageEvent, As<Zone::UnitDamageEvent>(e));
      return;
    case kFieldChanged:
      Raise("OnFieldChangedEvent", OnFieldChangedEvent, As<Zone::UnitFieldChangedEvent>(e));
      return;
    case kConSkill:
      // Kept on the wrapper first, since the callback carries no arguments.
      CanLanuch = As<Halvo::HalvoConSkillEvent>(e).CanLaunch;
      Raise("OnConSkillEvent", OnConSkillEvent);
      return;
    case kFeature: {
      const auto& feature = As<Halvo::HalvoFeatureEvent>(e);
      IsFeature = feature.IsFeature;
      Raise("OnFeatureAction", OnFeatureAction, IsFeature, feature.FeatureSkillID);
      return;
    }
    case kDisplayerFeature:
      Raise("OnDisplayerFeatureAction", OnDisplayerFeatureAction,
            As<Halvo::HalvoDisplayerFeatureEvent>(e).FeatureSkillID);
      return;
    case kModifyHP:
      Raise("OnModifyHPEvent", OnModifyHPEvent, As<Halvo::HalvoModifyHPEvent>(e).hp);
      return;
    case kModifyMP: {
      const auto& mp = As<Halvo::HalvoModifyMPEvent>(e);
      Raise("OnModifyMPEvent", OnModifyMPEvent, mp.mp, mp.isKill);
      return;
    }
    case kShield:
      Raise("OnShieldEvent", OnShieldEvent, As<Halvo::HalvoShieldEvent>(e).value);
      return;
    case kFlyWord: {
      const auto& word = As<Halvo::HalvoFlyWordEvent>(e);
      Raise("OnFlyWordEvent", OnFlyWordEvent, word.type, word.effectValue);
      return;
    }
    case kSkill: {
      const auto& skill = As<Halvo::HalvoSkillEvent>(e);
      // This kind only stores the range and angle for later reading and raises no callback.
      AttackRange = skill.AttackRange;
      AttackAngle = skill.AttackAngle;
      return;
    }
    case kSkillActionChange:
      Raise("OnSkillActionChangeEvent", OnSkillActionChangeEvent, As<Zone::UnitSkillActionChangeEvent>(e));
      return;
    case kAttackSpeedChange:
      Raise("OnAttackSpeedChangeEvent", OnAttackSpeedChangeEvent, As<Halvo::HalvoAttackSpeedChangeEvent>(e).value);
      return;
    case kPlayAct:
      Raise("OnPlayActEvent", OnPlayActEvent, As<Halvo::HalvoPlayActEvent>(e));
      return;
    default:
      return;  // UnitBuffResetLifeTimeEvent among the rest
  }
}
