/*
 * Files the other units into two weak lists by force and turns those lists into target candidates
 * on request. The appending getters lock the entries into the caller's list, then drop what
 * CheckUnitCanBeTarget refuses; SetTargetsByCastTarget picks the getter for a target type. Charm
 * is applied while reading, by swapping the two lists, so the stored membership does not change
 * when it starts or ends. A taunt narrows the enemies to the unit recorded by SetScoffUnit.
 */
#include "battle_rules/rules/halvo_base_hate_system.h"

#include "base/pools/list_object_pool.h"
#include "battle_rules/rules/halvo_target_select_prop.h"
#include "battle_rules/rules/halvo_unit.h"
#include "battle_rules/rules/halvo_unit_virtual.h"
#include "battle_rules/scenes/halvo_base_scene.h"
#include "zone/data/unit_info.h"

namespace HalvoCommon {

using CommonLang::ListObjectPool;
using CommonLang::Ref;
using CommonLang::WeakRef;
using WeakList = CommonLang::List<WeakRef<HalvoUnit>>;

CL_ENUM(TargetCamp, "HalvoCommon.TargetCamp", All, Ours, Alliance, Enemy) {}

namespace {

bool Holds(const WeakList& list, const HalvoUnit& other) {
  for (const WeakRef<HalvoUnit>& w : list) {
    // An expired entry locks to null and can never equal the address of a live unit.
    if (w.lock().get() == &other) return true;
  }
  return false;
}

void AppendLive(const WeakList& from, HalvoBaseHateSystem::UnitList& to) {
  for (const WeakRef<HalvoUnit>& w : from) {
    if (Ref<HalvoUnit> u = w.lock()) to.Add(std::move(u));
  }
}

bool TemplateAllowsTarget(const HalvoUnit& u) { return u.Info() != nullptr && u.Info()->IsCanBeTarget; }

// Units are held by references the zone made; one that is not (a unit
// being built) cannot be listed.
Ref<HalvoUnit> RefOfUnit(HalvoUnit& u) {
  WeakRef<CommonLang::Object> weak = static_cast<CommonLang::Object&>(u).weak_from_this();
  Ref<CommonLang::Object> strong = weak.lock();
  // The two-argument form shares ownership with the zone's reference but points at the HalvoUnit,
  // so no downcast is needed.
  return strong == nullptr ? nullptr : Ref<HalvoUnit>(strong, &u);
}

}  // namespace

bool HalvoBaseHateSystem::Exiled(const HalvoUnit& u) {
  const HalvoUnitVirtual* v = u.UnitVirtual();
  // A unit without a virtual unit counts as not exiled.
  return v != nullptr && v->IsExicle;
}

HalvoBaseHateSystem::HalvoBaseHateSystem(InstanceUnit& owner)
    : HateSystem(owner), unit(dynamic_cast<HalvoUnit*>(&owner)) {}

HalvoBaseHateSystem::~HalvoBaseHateSystem() = default;

// ---- Owner state ----

HalvoUnitVirtual* HalvoBaseHateSystem::OwnerVirtual() const {
  return unit == nullptr ? nullptr : unit->UnitVirtual();
}

bool HalvoBaseHateSystem::OwnerCharmed() const {
  const HalvoUnitVirtual* v = OwnerVirtual();
  return v != nullptr && v->IsCharm;
}

// Returns the stored list itself, not a copy, so a loop over it must not add or remove units.
const WeakList& HalvoBaseHateSystem::FriendList() const {
  return OwnerCharmed() ? allEnemys : allAlliances;
}

const WeakList& HalvoBaseHateSystem::EnemyList() const {
  return OwnerCharmed() ? allAlliances : allEnemys;
}

int32_t HalvoBaseHateSystem::RandomNextInt(int32_t min, int32_t max) {
  if (unit != nullptr && unit->HalvoScene != nullptr) return unit->HalvoScene->RandomNextInt(min, max);
  // Outside a battle scene the zone's source is drawn under the scene's rule.
  if (max < min) return 0;
  // A reversed range has returned before this point and so does not advance the random sequence.
  return Owner().RandomN()->Next(min, max);
}

// ---- Membership ----

void HalvoBaseHateSystem::AddUnit(HalvoUnit& other) {
  if (other.Force() == 2) return;
  // Sides are relative to the owner: for an owner of force 1, a unit of force 1 joins allAlliances
  // and one of force 0 joins allEnemys.
  WeakList& side = other.Force() == Owner().Force() ? allAlliances : allEnemys;
  if (Holds(side, other)) return;
  Ref<HalvoUnit> ref = RefOfUnit(other);
  if (ref != nullptr) side.Add(ref);
}

void HalvoBaseHateSystem::RemoveUnit(HalvoUnit& other) {
  // Only the list matching the unit's present force is searched, so the force must still be the
  // one it was added with.
  WeakList& side = other.Force() == Owner().Force() ? allAlliances : allEnemys;
  side.RemoveAll([&](const WeakRef<HalvoUnit>& w) { return w.lock().get() == &other; });
}

void HalvoBaseHateSystem::AddUnits(const EngineUnitList& units) {
  for (const Ref<InstanceUnit>& u : units) {
    // AddUnit would accept the owner, so it is left out here; GetAlliesIncludeSelf appends the
    // owner without looking for a duplicate.
    if (u == nullptr || u.get() == &Owner()) continue;
    if (auto* game = dynamic_cast<HalvoUnit*>(u.get())) AddUnit(*game);
  }
}

// The removal is lasting: a unit that becomes active again is listed only after another AddUnit.
void HalvoBaseHateSystem::FreshHateList() {
  const auto inactive = [](const WeakRef<HalvoUnit>& w) {
    Ref<HalvoUnit> u = w.lock();
    return u == nullptr || !u->IsActive();
  };
  allEnemys.RemoveAll(inactive);
  allAlliances.RemoveAll(inactive);
}

// Only records the taunter, or clears it on null. GetAllEnemys consults it just while the owner's
// IsScoff is set.
void HalvoBaseHateSystem::SetScoffUnit(HalvoUnit* scoff) {
  scoffUnit = scoff == nullptr ? WeakRef<HalvoUnit>() : WeakRef<HalvoUnit>(RefOfUnit(*scoff));
}

Ref<HalvoBaseHateSystem::UnitList> HalvoBaseHateSystem::AllAlliances() const {
  auto ret = CommonLang::New<UnitList>();
  AppendLive(allAlliances, *ret);
  return ret;
}

Ref<HalvoBaseHateSystem::UnitList> HalvoBaseHateSystem::AllEnemys() const {
  auto ret = CommonLang::New<UnitList>();
  AppendLive(allEnemys, *ret);
  return ret;
}

uint8_t HalvoBaseHateSystem::GetEnemyForce(uint8_t force) noexcept { return force == 0 ? 1 : 0; }

uint8_t HalvoBaseHateSystem::GetEnemyForce(const HalvoUnit& other) const {
  if (OwnerCharmed()) return other.Force();
  return GetEnemyForce(other.Force());
}

// ---- Candidate lists ----

void HalvoBaseHateSystem::GetAllEnemys(UnitList& list) {
  HalvoUnitVirtual* v = OwnerVirtual();
  // Charm is tested before the taunt, so a charmed owner ignores its taunter and draws on its
  // former allies.
  if (OwnerCharmed()) {
    AppendLive(allAlliances, list);
  } else if (v != nullptr && v->IsScoff) {
    Ref<HalvoUnit> scoff = scoffUnit.lock();
    if (scoff != nullptr && scoff->IsActive()) {
      // The taunter still passes the filter below. While it is active but hidden or invincible,
      // the result gains no enemy and the taunt goes on.
      list.Add(std::move(scoff));
    } else {
      // The taunter is gone: the taunt ends and the whole side is back.
      scoffUnit.reset();
      v->RemoveConBuff(BuffConType::Scoff);
      AppendLive(allEnemys, list);
    }
  } else {
    AppendLive(allEnemys, list);
  }
  // Runs from the end so that RemoveAt shifts only entries already tested. Entries the caller had
  // in the list before are filtered as well.
  for (int32_t i = list.Count() - 1; i >= 0; --i) {
    if (!CheckUnitCanBeTarget(*list[i], true)) list.RemoveAt(i);
  }
}

void HalvoBaseHateSystem::GetAlliesIncludeSelf(UnitList& list) {
  AppendLive(FriendList(), list);
  if (unit != nullptr) {
    // The owner comes after the friends and before the filter, so an owner that is exiled or not
    // started drops out again.
    if (Ref<HalvoUnit> self = RefOfUnit(*unit)) list.Add(std::move(self));
  }
  for (int32_t i = list.Count() - 1; i >= 0; --i) {
    if (!CheckUnitCanBeTarget(*list[i], false)) list.RemoveAt(i);
  }
}

void HalvoBaseHateSystem::GetAlliesExcludeSelf(UnitList& list) {
  AppendLive(FriendList(), list);
  const uint32_t ownerId = Owner().ID();
  for (int32_t i = list.Count() - 1; i >= 0; --i) {
    // The id test is needed because AddUnit can have put the owner on a side list.
    if (!CheckUnitCanBeTarget(*list[i], false) || list[i]->ID() == ownerId) list.RemoveAt(i);
  }
}

void HalvoBaseHateSystem::GetEveryOne(UnitList& list) {
  // Charm does not swap the sides here.
  for (const WeakRef<HalvoUnit>& w : allAlliances) {
    Ref<HalvoUnit> u = w.lock();
    if (u != nullptr && CheckUnitCanBeTarget(*u, false)) list.Add(std::move(u));
  }
  for (const WeakRef<HalvoUnit>& w : allEnemys) {
    Ref<HalvoUnit> u = w.lock();
    if (u != nullptr && CheckUnitCanBeTarget(*u, true)) list.Add(std::move(u));
  }
  if (unit != nullptr) {
    Ref<HalvoUnit> self = RefOfUnit(*unit);
    // The owner joins without a usability test, unlike in GetAlliesIncludeSelf; Contains prevents
    // a second entry when a side list already supplied it.
    if (self != nullptr && !list.Contains(self)) list.Add(std::move(self));
  }
}

void HalvoBaseHateSystem::GetEveryOneExcludeSelf(UnitList& list) {
  GetEveryOne(list);
  list.RemoveAll([&](const Ref<HalvoUnit>& u) { return u.get() == unit; });
}

// Overriding this form does not affect SetTargetsByCastTarget, which calls the non-virtual
// appending form.
Ref<HalvoBaseHateSystem::UnitList> HalvoBaseHateSystem::GetAllEnemys() {
  auto ret = CommonLang::New<UnitList>();
  GetAllEnemys(*ret);
  return ret;
}

Ref<HalvoBaseHateSystem::UnitList> HalvoBaseHateSystem::GetEveryOne() {
  auto ret = CommonLang::New<UnitList>();
  GetEveryOne(*ret);
  return ret;
}

Ref<HalvoBaseHateSystem::UnitList> HalvoBaseHateSystem::GetEveryOneExcludeSelf() {
  auto ret = CommonLang::New<UnitList>();
  GetEveryOneExcludeSelf(*ret);
  return ret;
}

Ref<HalvoBaseHateSystem::UnitList> HalvoBaseHateSystem::GetAlliesIncludeSelf() {
  auto ret = CommonLang::New<UnitList>();
  GetAlliesIncludeSelf(*ret);
  return ret;
}

Ref<HalvoBaseHateSystem::UnitList> HalvoBaseHateSystem::GetAlliesExcludeSelf() {
  auto ret = CommonLang::New<UnitList>();
  GetAlliesExcludeSelf(*ret);
  return ret;
}

void HalvoBaseHateSystem::SetTargetsByCastTarget(CastTarget tarCamp, UnitList& targetUnits) {
  switch (tarCamp) {
    case CastTarget::Enemy:
      GetAllEnemys(targetUnits);
      break;
    case CastTarget::Self:
      // Self asks only for an active owner that is not exiled; IsStart and the template's flag are
      // not consulted.
      if (unit != nullptr && unit->IsActive() && !Exiled(*unit)) {
        if (Ref<HalvoUnit> self = RefOfUnit(*unit)) targetUnits.Add(std::move(self));
      }
      break;
    case CastTarget::EveryOne:
      GetEveryOne(targetUnits);
      break;
    case CastTarget::AlliesExcludeSelf:
      GetAlliesExcludeSelf(targetUnits);
      break;
    case CastTarget::AlliesIncludeSelf:
      GetAlliesIncludeSelf(targetUnits);
      break;
    case CastTarget::EveryOneExcludeSelf:
      GetEveryOneExcludeSelf(targetUnits);
      break;
    default:
      // Types without a case, such as SceneValidArea, leave the list as it was.
      break;
  }
}

void HalvoBaseHateSystem::GetTargetsByCastTarget(CastTarget tarCamp, UnitList& list) {
  switch (tarCamp) {
    // Alias needs its own case because SetTargetsByCastTarget has none for it.
    case CastTarget::Alias:
      GetAlliesExcludeSelf(list);
      break;
    case CastTarget::Self:
      if (unit != nullptr) {
        if (Ref<HalvoUnit> self = RefOfUnit(*unit)) list.Add(std::move(self));
      }
      break;
    default:
      SetTargetsByCastTarget(tarCamp, list);
      break;
  }
}

// ---- Queries ----

bool HalvoBaseHateSystem::IsEnemy(const HalvoUnit& other) const { return Holds(EnemyList(), other); }

// Looks through the stored enemies without a usability test, so a hidden or inactive unit is found
// too.
Ref<HalvoUnit> HalvoBaseHateSystem::GetEnemyUnit(uint32_t unitId) const {
  for (const WeakRef<HalvoUnit>& w : EnemyList()) {
    Ref<HalvoUnit> u = w.lock();
    if (u != nullptr && u->ID() == unitId) return u;
  }
  return nullptr;
}

// Not a pure read: GetAllEnemys may end the owner's taunt while the enemies are being counted.
int32_t HalvoBaseHateSystem::AllEnemysCount() {
  auto list = ListObjectPool<Ref<HalvoUnit>>::AllocAutoRelease();
  GetAllEnemys(*list);
  return list->Count();
}

int32_t HalvoBaseHateSystem::AlliesExcludeSelfCount() {
  auto list = ListObjectPool<Ref<HalvoUnit>>::AllocAutoRelease();
  GetAlliesExcludeSelf(*list);
  return list->Count();
}

// Stops at the first usable friend. The owner counts only if it was itself added to the list.
bool HalvoBaseHateSystem::HasAliveAllianceUnit() const {
  for (const WeakRef<HalvoUnit>& w : FriendList()) {
    Ref<HalvoUnit> u = w.lock();
    if (u != nullptr && CheckUnitCanBeTarget(*u, false)) return true;
  }
  return false;
}

// ---- Usability tests ----

bool HalvoBaseHateSystem::CheckUnitCanBeTarget(const HalvoUnit& other, bool isEnemy) const {
  if (!TemplateAllowsTarget(other)) return false;
  if (!other.IsActive() || !other.IsStart || Exiled(other)) return false;
  if (!isEnemy) return true;
  const HalvoUnitVirtual* v = other.UnitVirtual();
  // Applies to enemies only: a started, active unit that is hidden passes as a friend and fails as
  // an enemy.
  return !other.IsInvincible() && (v == nullptr || !v->IsHide);
}

bool HalvoBaseHateSystem::CheckTargetBuffState(const HalvoUnit& target, bool hasBuff,
                                               int32_t buffTemplateId) const {
  if (buffTemplateId == 0) return false;
  const HalvoUnitVirtual* v = target.UnitVirtual();
  const bool has = v != nullptr && v->ContainBuff(buffTemplateId);
  // A target without a virtual unit has no buffs, so it matches when hasBuff is false and fails
  // when it is true.
  return has == hasBuff;
}

bool HalvoBaseHateSystem::IsCanAttactable(CastTarget tarCamp, const HalvoUnit& target) const {
  if (!target.IsStart || !target.IsActive()) return false;
  // Self skips the template's flag, so an owner whose template forbids targeting can still pick
  // itself.
  if (tarCamp != CastTarget::Self && !TemplateAllowsTarget(target)) return false;
  switch (tarCamp) {
    case CastTarget::Enemy:
      return CheckUnitCanBeTarget(target, true);
    case CastTarget::Self:
      // The target is not compared with the owner; kept for result parity.
      return unit != nullptr && !Exiled(*unit);
    case CastTarget::EveryOne: {
      const bool charmed = OwnerCharmed();
      const bool sameForce = target.Force() == Owner().Force();
      // True when exactly one of "same force" and "charmed" holds: an ally is judged as an enemy
      // under charm, and a unit of another force as a friend.
      const bool asEnemy = (!sameForce && !charmed) || (sameForce && charmed);
      return CheckUnitCanBeTarget(target, asEnemy);
    }
    case CastTarget::AlliesExcludeSelf:
    case CastTarget::AlliesIncludeSelf:
      // Membership of the camp is not tested here; it comes from the candidate list the target was
      // taken from.
      return CheckUnitCanBeTarget(target, false);
    default: {
      const HalvoUnitVirtual* v = target.UnitVirtual();
      return v != nullptr && v->mInfo != nullptr && v->mInfo->IsCanBeTarget;
    }
  }
}

bool HalvoBaseHateSystem::CanAttackable(InstanceUnit& target, CastTarget expectTarget) {
  auto* other = dynamic_cast<HalvoUnit*>(&target);
  // Invincible units are refused for every target type here, allies and the owner included,
  // whereas CheckUnitCanBeTarget refuses them only as enemies.
  if (other == nullptr || !TemplateAllowsTarget(*other) || !other->IsStart || Exiled(*other) ||
      other->IsInvincible()) {
    return false;
  }
  switch (expectTarget) {
    case CastTarget::Enemy:
      // Under charm the enemy list is allAlliances, which may hold the owner, so the first test
      // keeps it from being its own enemy.
      return other != unit && Holds(EnemyList(), *other);
    case CastTarget::Self:
      return other == unit;
    case CastTarget::AlliesExcludeSelf:
      return Holds(FriendList(), *other);
    case CastTarget::AlliesIncludeSelf:
      return other == unit || Holds(FriendList(), *other);
    default:
      return true;
  }
}

bool HalvoBaseHateSystem::CanAttackableBySkillSelectProp(const HalvoTargetSelectProp& selectProp) {
  // An area target needs no unit, so it passes before any candidates are gathered.
  if (selectProp.TarCamp == CastTarget::SceneValidArea) return true;
  if (selectProp.TarCamp == CastTarget::Self) return unit != nullptr && IsCanAttactable(CastTarget::Self, *unit);
  auto candidates = ListObjectPool<Ref<HalvoUnit>>::AllocAutoRelease();
  SetTargetsByCastTarget(selectProp.TarCamp, *candidates);
  for (const Ref<HalvoUnit>& c : *candidates) {
    // The candidates are tested again because GetEveryOne adds the owner unfiltered and a derived
    // kind may replace IsCanAttactable.
    if (IsCanAttactable(selectProp.TarCamp, *c)) return true;
  }
  return false;
}

}  // namespace HalvoCommon
