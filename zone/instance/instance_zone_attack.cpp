// The zone's attacks: who may be hit, deliveries of an attack source to
// units, and target seeking for spells.

#include <vector>

#include "base/lang/exceptions.h"
#include "base/math/c_math.h"
#include "base/pools/list_object_pool.h"
#include "zone/data/template_manager.h"
#include "zone/data/unit_info.h"
#include "zone/formula/attack_source.h"
#include "zone/formula/i_formula.h"
#include "zone/instance/instance_spell.h"
#include "zone/instance/instance_zone.h"
#include "zone/instance/object_sorters.h"
#include "zone/units/instance_pet.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::Instance {

using CommonLang::CMath;
using CommonLang::List;
using CommonLang::ListObjectPool;
using CommonLang::Ref;
using Formula::AttackSource;
using Helper::AttackReason;

// --- Who may be hit ---

bool InstanceZone::IsVisibleAOI(const InstanceZoneObject*, const InstanceZoneObject* dst) {
  // Only a unit can be hidden: a null object, or one that is not a unit, counts as visible. The
  // first parameter is unnamed, so the answer does not depend on who is looking.
  const InstanceUnit* unit = dst != nullptr ? dst->AsUnit() : nullptr;
  return unit == nullptr || unit->IsVisible();
}

// The general tests come first (present, visible, targetable, active, not invincible), and only
// then does expectTarget compare the target with src. The general tests apply in each mode, so
// even Self and EveryOne refuse an invincible unit. The reason and the template are unnamed
// parameters and do not affect the result.
bool InstanceZone::IsAttackable(InstanceUnit& src, InstanceUnit* target, CastTarget expectTarget,
                                AttackReason, ITemplateData*) {
  if (target == nullptr) return false;
  if (!IsVisibleAOI(&src, target)) return false;
  // A target without Info() skips this test instead of failing it.
  if (target->Info() != nullptr && !target->Info()->IsCanBeTarget) return false;
  // For such a unit its own IsAttackable() replaces the IsActive() test, so it can pass while it
  // is not active.
  if (target->CanWhiplashDeadBody()) {
    if (!target->IsAttackable()) return false;
  } else if (!target->IsActive()) {
    return false;
  }
  if (!target->IsVisible() || target->IsInvincible()) return false;
  // PetForMaster aside, with src on force 1 a different unit on force 2 passes Enemy, EveryOne and
  // EveryOneExcludeSelf. The unit src itself passes Self, EveryOne and AlliesIncludeSelf.
  switch (expectTarget) {
    case CastTarget::Enemy:
      return src.Force() != target->Force();
    case CastTarget::Alias:
    case CastTarget::AlliesExcludeSelf:
      return target != &src && src.Force() == target->Force();
    case CastTarget::Self:
      return target == &src;
    case CastTarget::PetForMaster: {
      // The cast gives null when src is not a pet, which refuses the target. The two forces are
      // not compared, only the identity of the master.
      const auto* pet = dynamic_cast<const InstancePet*>(&src);
      return pet != nullptr && pet->Master().get() == target;
    }
    case CastTarget::EveryOne:
      return true;
    case CastTarget::AlliesIncludeSelf:
      return src.Force() == target->Force();
    case CastTarget::EveryOneExcludeSelf:
      return target != &src;
    default:
      return false;
  }
}

void InstanceZone::getAttackableUnits(InstanceUnit& src, List<InstanceUnit*>& list,
                                      CastTarget expectTarget, AttackReason reason,
                                      ITemplateData* weapon) {
  // Walking backwards keeps the index valid: RemoveAt(i) moves just the entries after i, which
  // were already tested. With three entries, removing index 1 shifts the old index 2 down, and the
  // walk goes on at 0.
  for (int32_t i = list.Count() - 1; i >= 0; --i) {
    if (!IsAttackable(src, list[i], expectTarget, reason, weapon)) list.RemoveAt(i);
  }
}

// --- Deliveries ---

namespace {

AttackSource& Checked(const Ref<AttackSource>& attack) {
  if (attack == nullptr) throw CommonLang::ArgumentNullException("attack");
  return *attack;
}

}  // namespace

// A null attack throws before the target is looked at. The result tells whether the target was
// attackable, not how the hit itself went.
bool InstanceZone::unitAttackSingle(InstanceUnit& src, const Ref<AttackSource>& attack,
                                    InstanceUnit* target, CastTarget expectTarget) {
  AttackSource& source = Checked(attack);
  if (!IsAttackable(src, target, expectTarget, AttackReason::Attack, source.Weapon())) {
    return false;
  }
  // A true from doHitAttack means the source may go back to its pool. On false it must not be put
  // back here.
  if (target->doHitAttack(src, source)) AttackSource::Put(attack);
  return true;
}

// Tests each unit just before its own hit, so a change made by an earlier hit in the same pass
// counts for the units still to come. Units that fail are taken out of the caller's list.
int32_t InstanceZone::unitAttack(InstanceUnit& src, const Ref<AttackSource>& attack,
                                 List<InstanceUnit*>& list, CastTarget expectTarget) {
  AttackSource& source = Checked(attack);
  ITemplateData* weapon = source.Weapon();
  int32_t count = 0;
  // Starts true, so a list with no attackable unit still gives the source back.
  bool released = true;
  for (int32_t i = list.Count() - 1; i >= 0; --i) {
    InstanceUnit* u = list[i];
    if (IsAttackable(src, u, expectTarget, AttackReason::Attack, weapon)) {
      if (!u->doHitAttack(src, source)) released = false;
      ++count;
    } else {
      list.RemoveAt(i);
    }
  }
  // The put waits until the loop is over because the hits share one source. A single false from
  // doHitAttack is enough to keep it out of the pool.
  if (released) AttackSource::Put(attack);
  return count;
}

// Hits without asking IsAttackable, so the caller must have chosen the units. The list is left as
// it is, and the result is its length, with null entries counted too.
int32_t InstanceZone::unitAttackDirect(InstanceUnit& src, const Ref<AttackSource>& attack,
                                       List<InstanceUnit*>& list) {
  AttackSource& source = Checked(attack);
  bool released = true;
  for (int32_t i = list.Count() - 1; i >= 0; --i) {
    InstanceUnit* u = list[i];
    // A null entry is no unit to hit.
    if (u != nullptr && !u->doHitAttack(src, source)) released = false;
  }
  if (released) AttackSource::Put(attack);
  return list.Count();
}

int32_t InstanceZone::unitAttackRound(InstanceUnit& src, const Ref<AttackSource>& attack,
                                      float range, CastTarget expectTarget) {
  // The range query only gathers candidates by shape; unitAttack then drops those that
  // expectTarget refuses. The list comes from a pool and returns there when this scope ends.
  auto list = ListObjectPool<InstanceUnit*>::AllocAutoRelease();
  getObjectsRoundRange<InstanceUnit>(Helper::Collider::Object_HitBody_TouchRound, src.X(), src.Y(),
                                     range, *list);
  return unitAttack(src, attack, *list, expectTarget);
}

int32_t InstanceZone::unitAttackFan(InstanceUnit& src, const Ref<AttackSource>& attack,
                                    float direction, float range, float angle,
                                    CastTarget expectTarget) {
  auto list = ListObjectPool<InstanceUnit*>::AllocAutoRelease();
  // The fan is centred on direction: direction 1.0 with angle 0.5 gives 0.75 to 1.25. The bounds
  // are not wrapped, so direction 0 with the same angle starts at -0.25.
  const float start = direction - angle / 2.0f;
  const float end = direction + angle / 2.0f;
  // Candidates are copied to a separate list first, so no hit runs while the zone's own unit list
  // is being walked. The attacker is not skipped here; expectTarget decides about it.
  InstanceZoneObjectMap::UnitList& units = AllUnits();
  for (int32_t i = 0; i < units.Count(); ++i) {
    InstanceUnit* u = units[i].get();
    if (Helper::Collider::Object_BlockBody_TouchFan(*u, src.X(), src.Y(), range, start, end)) {
      list->Add(u);
    }
  }
  return unitAttack(src, attack, *list, expectTarget);
}

// --- Seeking ---

bool InstanceZone::IsSeekAttackable(InstanceSpell& spell, InstanceUnit& u,
                                    SpellChainLevelInfo* chain, CastTarget expectTarget,
                                    SeekingExpect expectSeeking, float x, float y, float r) {
  if (chain != nullptr) {
    // The IgnoreInChain modes refuse each unit the chain already contains. The other modes refuse
    // just the last target, so a chain that went from one unit to a second may return to the
    // first.
    switch (expectSeeking) {
      case SeekingExpect::RandomIgnoreInChain:
      case SeekingExpect::NearestIgnoreInChain:
      case SeekingExpect::FarthestIgnoreInChain:
        if (chain->ContainsTarget(u)) return false;
        break;
      default:
        if (chain->LastTarget().get() == &u) return false;
        break;
    }
  }
  // A spell without a launcher has no one to be attackable for.
  InstanceUnit* launcher = spell.Launcher();
  if (launcher == nullptr) return false;
  if (!IsAttackable(*launcher, &u, expectTarget, AttackReason::Look, spell.Info().get())) {
    return false;
  }
  // The unit's hit circle is tested against the seek circle, so a unit whose centre lies outside r
  // can still be found.
  return CMath::intersectRound(u.X(), u.Y(), u.BodyHitSize(), x, y, r);
}

InstanceUnit* InstanceZone::SeekSpellAttackable(InstanceSpell& spell, float X, float Y,
                                                float range, CastTarget expectTarget,
                                                SeekingExpect expectSeeking,
                                                SpellChainLevelInfo* chain) {
  auto list = ListObjectPool<InstanceUnit*>::AllocAutoRelease();
  InstanceZoneObjectMap::UnitList& units = AllUnits();
  for (int32_t i = 0; i < units.Count(); ++i) {
    InstanceUnit* u = units[i].get();
    if (IsSeekAttackable(spell, *u, chain, expectTarget, expectSeeking, X, Y, range)) list->Add(u);
  }
  // Leaving here on an empty list is what allows the branches below to read entry 0.
  if (list->Count() == 0) return nullptr;
  switch (expectSeeking) {
    case SeekingExpect::Random:
    case SeekingExpect::RandomIgnoreInChain: {
      // Every candidate passed the launcher test, so the launcher is set.
      InstanceUnit* chosen = TemplateManager::Formula().TryGetTargetForRandom(*spell.Launcher(), list);
      // When the formula picks nobody, the spell's present target is returned, without having gone
      // through the tests above.
      return chosen != nullptr ? chosen : spell.Target();
    }
    case SeekingExpect::Nearest:
    case SeekingExpect::NearestIgnoreInChain:
      // The sorter is built from the seek point, not from the launcher's position, and the first
      // entry after sorting wins.
      list->Sort(ObjectSorterNearest{X, Y});
      return (*list)[0];
    case SeekingExpect::Farthest:
    case SeekingExpect::FarthestIgnoreInChain:
      list->Sort(ObjectSorterFarthest{X, Y});
      return (*list)[0];
    default:
      // Other modes take the first match in the order of AllUnits.
      return (*list)[0];
  }
}

}  // namespace CommonAI::Zone::Instance
