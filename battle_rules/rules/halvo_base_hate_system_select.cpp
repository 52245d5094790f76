// The selections: one target, several targets, the choosers, the random
// picks and the area queries.

#include <cmath>
#include <limits>

#include "base/lang/exceptions.h"
#include "base/lang/numeric.h"
#include "base/math/c_math.h"
#include "base/pools/list_object_pool.h"
#include "battle_rules/rules/halvo_base_hate_system.h"
#include "battle_rules/rules/halvo_target_select_prop.h"
#include "battle_rules/rules/halvo_unit.h"
#include "battle_rules/rules/halvo_unit_virtual.h"
#include "zone/data/unit_info.h"
#include "zone/instance/instance_zone.h"
#include "zone/space/collider.h"

namespace HalvoCommon {

using CommonLang::ListObjectPool;
using CommonLang::Ref;
using UnitPool = ListObjectPool<Ref<HalvoUnit>>;

namespace {

// Starting keys for PickBest. The comparison there is strict, so a key equal to its starting bound
// does not win against it.
constexpr int32_t kS32Max = std::numeric_limits<int32_t>::max();
constexpr int32_t kS32Min = std::numeric_limits<int32_t>::min();

// Nearest integer, halves to even, saturated to s32 (NaN gives 0).
int32_t RoundHalfEvenToS32(double v) {
  if (std::isnan(v)) return 0;
  // 2.5 floors to 2 with diff 0.5 and, 2 being even, stays 2; 3.5 floors to 3, which is odd, and
  // goes up to 4. For -2.5 the floor is -3 and fmod gives -1, so the result is -2.
  double r = std::floor(v);
  const double diff = v - r;
  if (diff > 0.5 || (diff == 0.5 && std::fmod(r, 2.0) != 0.0)) r += 1.0;
  // An infinite input makes diff NaN, both comparisons fail, and the infinity arrives here
  // unchanged to be saturated.
  return CommonLang::SaturateCast<int32_t>(r);
}

// Null when the unit has no virtual or the virtual has no Prop, so callers must test it. The
// pointer is borrowed from the unit and is not to be stored.
const HalvoActorProp* PropOf(const HalvoUnit& u) {
  const HalvoUnitVirtual* v = u.UnitVirtual();
  return v == nullptr ? nullptr : v->Prop.get();
}

// Turns a plain reference into an owning Ref. The aliasing constructor shares the ownership count
// of the Object base but points at the HalvoUnit, so no downcast is needed. The result is null
// when no Ref owns the unit.
Ref<HalvoUnit> SelfRef(HalvoUnit& u) {
  Ref<CommonLang::Object> strong = static_cast<CommonLang::Object&>(u).weak_from_this().lock();
  return strong == nullptr ? nullptr : Ref<HalvoUnit>(strong, &u);
}

// The same technique as SelfRef, giving the engine's unit type that the multi-target result list
// holds.
Ref<CommonAI::Zone::Instance::InstanceUnit> EngineRef(CommonAI::Zone::Instance::InstanceUnit& u) {
  Ref<CommonLang::Object> strong = static_cast<CommonLang::Object&>(u).weak_from_this().lock();
  return strong == nullptr ? nullptr
                           : Ref<CommonAI::Zone::Instance::InstanceUnit>(strong, &u);
}

// A chooser's answer for a type it does not rank: the only candidate.
Ref<HalvoUnit> OnlyCandidate(HalvoBaseHateSystem::UnitList& listUnit, bool canRepeated) {
  // With two or more candidates there is no rule to choose by, so the answer is null, just as for
  // an empty list.
  if (listUnit.Count() != 1) return nullptr;
  Ref<HalvoUnit> pick = listUnit[0];
  // The Ref was copied out first, so removing the entry cannot release the unit being returned.
  if (!canRepeated) listUnit.RemoveAt(0);
  return pick;
}

// The request's buff filter applies to every type but CheckBuff.
bool FiltersByBuff(const HalvoTargetSelectProp& p) {
  return p.TarType != TargetType::CheckBuff && p.CheckBuffTemplateId >= 1;
}

}  // namespace

// ---- Engine entry points ----

Ref<HalvoBaseHateSystem::InstanceUnit> HalvoBaseHateSystem::GetRandomTarget(
    const EngineUnitList& unitList) {
  if (unitList.Count() == 0) return nullptr;
  // A lone entry is returned as it stands, without looking at IsCanBeTarget and without drawing a
  // random number.
  if (unitList.Count() == 1) return unitList[0];
  int32_t k = 0;
  for (const Ref<InstanceUnit>& u : unitList) {
    if (u != nullptr && u->Info() != nullptr && u->Info()->IsCanBeTarget) ++k;
  }
  if (k == 0) return nullptr;
  // Drawn over the targetable count, applied to the whole list; kept for
  // result parity.
  return unitList[RandomNextInt(0, k)];
}

Ref<HalvoBaseHateSystem::InstanceUnit> HalvoBaseHateSystem::GetTarget(ITargetProperties* targetProp,
                                                                      ModeSelectTargetEnum mode) {
  // The cast gives null both for a null argument and for properties of another class, so one test
  // covers the two cases.
  const auto* prop = dynamic_cast<const HalvoTargetSelectProp*>(targetProp);
  if (prop == nullptr) return nullptr;
  return GetSelectTarget(*prop, mode);
}

Ref<HalvoBaseHateSystem::EngineUnitList> HalvoBaseHateSystem::GetMoreTargets(
    ITargetProperties* targetProp, int32_t targetCount, ModeSelectTargetEnum) {
  // Null is returned for properties of another class and for the two types refused below. A
  // request that is valid but finds nobody gets an empty list instead, so callers have to handle
  // both.
  const auto* prop = dynamic_cast<const HalvoTargetSelectProp*>(targetProp);
  if (prop == nullptr) return nullptr;
  FreshHateList();
  if (prop->TarType == TargetType::ScenePos || prop->TarType == TargetType::FormationIndexRandom) {
    return nullptr;
  }
  auto result = CommonLang::New<EngineUnitList>();
  // Self skips the camp query, the buff filter and targetCount. An exiled owner leaves the list
  // empty.
  if (prop->TarType == TargetType::Self) {
    if (unit != nullptr && !Exiled(*unit)) {
      if (Ref<InstanceUnit> self = EngineRef(*unit)) result->Add(std::move(self));
    }
    return result;
  }
  // The working list belongs to a pool and the choosers remove entries from it, so hits are copied
  // into the separate result list.
  auto candidates = UnitPool::AllocAutoRelease();
  SetTargetsByCastTarget(prop->TarCamp, *candidates);
  if (candidates->Count() == 0) return result;
  if (FiltersByBuff(*prop)) {
    FilterByBuff(*prop, *candidates);
    if (candidates->Count() == 0) return result;
  }
  if (prop->IsBindUnit()) {
    // Only positions below the engine threat list's length are compared;
    // that list stays empty for the game's units. Kept for result parity.
    for (int32_t i = 0; i < candidates->Count() && i < Count(); ++i) {
      if ((*candidates)[i]->ID() == prop->BindUnitId) {
        result->Add((*candidates)[i]);
        return result;
      }
    }
  }
  // Choosing is needed when there are too many candidates, or when repeats or a scene position are
  // asked for. Three candidates for a count of five are all added in list order; with CanRepeated
  // the choosers run instead, for up to five passes over the same three.
  if (candidates->Count() > targetCount || prop->CanRepeated || prop->IsScenePos()) {
    GetMoreSelectPropTargets(*prop, *candidates, *result, targetCount);
  } else {
    for (const Ref<HalvoUnit>& c : *candidates) result->Add(c);
  }
  return result;
}

Ref<CommonLang::Vector::Vector2> HalvoBaseHateSystem::GetScenePos(ITargetProperties*) {
  throw CommonLang::NotSupportedException("未实现 GetScenePos");
}

// ---- Selection ----

Ref<HalvoUnit> HalvoBaseHateSystem::FilterByBuff(const HalvoTargetSelectProp& selectProp,
                                                 UnitList& candidates) {
  // Keeps the candidates whose buff state equals CheckBuffUnitHas, editing the list in place, and
  // returns the entry removed last, or null if none was removed.
  Ref<HalvoUnit> lastRemoved;
  // Walking from the back keeps the indexes still to be visited valid after RemoveAt. For A, B, C
  // where B alone has the wanted buff, C goes first, then A; A is returned and B stays.
  for (int32_t i = candidates.Count() - 1; i >= 0; --i) {
    const HalvoUnitVirtual* v = candidates[i]->UnitVirtual();
    // A unit without a virtual counts as not having the buff, so it passes when CheckBuffUnitHas
    // is false.
    const bool has = v != nullptr && v->ContainBuff(selectProp.CheckBuffTemplateId);
    if (has != selectProp.CheckBuffUnitHas) {
      lastRemoved = candidates[i];
      candidates.RemoveAt(i);
    }
  }
  return lastRemoved;
}

// Picks one unit by descending priority: a summon's current target, the owner itself, the bound
// unit, then the ranking of TarType. The buff filter runs before the bound unit is looked up, so a
// bound unit that fails it is not found. The mode argument is not read.
Ref<HalvoUnit> HalvoBaseHateSystem::GetSelectTarget(const HalvoTargetSelectProp& selectProp,
                                                    ModeSelectTargetEnum) {
  FreshHateList();
  const TargetType type = selectProp.TarType;
  if (type == TargetType::ScenePos || selectProp.IsUnitMoveType()) return nullptr;
  if (unit == nullptr) return nullptr;
  // A summon keeps the target it already has while that one can still be targeted, whatever
  // TarType asks for.
  if (unit->SyncProp != nullptr && unit->SyncProp->IsSummon && unit->targetUnit != nullptr) {
    auto* current = dynamic_cast<HalvoUnit*>(unit->targetUnit);
    if (current != nullptr && CheckUnitCanBeTarget(*current, true)) {
      if (Ref<HalvoUnit> ref = SelfRef(*current)) return ref;
    }
    // Selecting has a side effect here: a dead target is cleared from the owner. A living one that
    // was merely refused stays set, and the search goes on with the normal candidates.
    if (unit->targetUnit->IsDead()) unit->targetUnit = nullptr;
  }
  // An exiled owner does not end the search: it falls through to the candidate list, where Self
  // has no case of its own and reaches the default.
  if (type == TargetType::Self && !Exiled(*unit)) return SelfRef(*unit);

  auto candidates = UnitPool::AllocAutoRelease();
  UnitList& list = *candidates;
  SetTargetsByCastTarget(selectProp.TarCamp, list);
  if (list.Count() == 0) return nullptr;
  if (FiltersByBuff(selectProp)) {
    Ref<HalvoUnit> lastRemoved = FilterByBuff(selectProp, list);
    // The one that stood first, not none; kept for result parity.
    if (list.Count() == 0) return lastRemoved;
  }
  // A bound unit wins over every ranking below. If its id is not among the candidates, the request
  // continues as if nothing were bound.
  if (selectProp.IsBindUnit()) {
    for (const Ref<HalvoUnit>& c : list) {
      if (c->ID() == selectProp.BindUnitId) return c;
    }
  }
  // Passing false lets the choosers remove their pick, which touches the pooled working list
  // alone. ComFormation and ComBuff take the whole request because they need more of it than the
  // type.
  switch (type) {
    case TargetType::Random:
      return ComRandom(list, false);
    case TargetType::Nearest:
    case TargetType::Farest:
      return ComDis(list, type, false);
    case TargetType::MaxMP:
      return ComMP(list, TargetType::MaxMP, false);
    case TargetType::MaxHP:
    case TargetType::MinHP:
    case TargetType::MaxHPPer:
    case TargetType::MinHPPer:
      return ComHP(list, type, false);
    case TargetType::MaxAtt:
    case TargetType::MinAtt:
      return ComAtk(list, type, false);
    case TargetType::MaxDef:
    case TargetType::MinDef:
      return ComDef(list, type, false);
    case TargetType::FormationIndexFirst:
    case TargetType::FormationIndexLast:
    case TargetType::FormationIndexFromIndex:
    case TargetType::FormationIndexAsc:
    case TargetType::FormationIndexDes:
    case TargetType::FormationIndexRandom:
      return ComFormation(list, selectProp);
    case TargetType::CheckBuff:
      return ComBuff(list, selectProp);
    default:
      // The list is known to hold at least one entry here, since the empty cases returned above.
      return list[0];
  }
}

void HalvoBaseHateSystem::GetMoreSelectPropTargets(const HalvoTargetSelectProp& selectProp,
                                                   UnitList& listUnit, EngineUnitList& list,
                                                   int32_t targetCount) {
  // Calls one chooser per pass and lets it shrink listUnit between passes. With attacks 50, 80 and
  // 70, MaxAtt and a count of two, the result is 80 then 70; with CanRepeated nothing is removed
  // and 80 is picked twice. A targetCount of 0 or less adds nothing.
  const bool rep = selectProp.CanRepeated;
  const TargetType type = selectProp.TarType;
  for (int32_t pass = 0; pass < targetCount; ++pass) {
    Ref<HalvoUnit> pick;
    switch (type) {
      case TargetType::Random:
        pick = ComRandom(listUnit, rep);
        break;
      case TargetType::Nearest:
      case TargetType::Farest:
        pick = ComDis(listUnit, type, rep);
        break;
      case TargetType::MaxMP:
        pick = ComMP(listUnit, TargetType::MaxMP, rep);
        break;
      case TargetType::MaxHP:
      case TargetType::MinHP:
      case TargetType::MaxHPPer:
      case TargetType::MinHPPer:
        pick = ComHP(listUnit, type, rep);
        break;
      case TargetType::MaxAtt:
      case TargetType::MinAtt:
        pick = ComAtk(listUnit, type, rep);
        break;
      case TargetType::MaxDef:
      case TargetType::MinDef:
        pick = ComDef(listUnit, type, rep);
        break;
      case TargetType::FormationIndexFirst:
      case TargetType::FormationIndexLast:
      case TargetType::FormationIndexFromIndex:
      case TargetType::FormationIndexAsc:
      case TargetType::FormationIndexDes:
      case TargetType::FormationIndexRandom:
        pick = ComFormation(listUnit, selectProp);
        break;
      case TargetType::CheckBuff:
        pick = ComBuff(listUnit, selectProp);
        break;
      // A type without a ranking leaves pick null, so the loop ends in its first pass with nothing
      // added. GetSelectTarget answers the same types with the first candidate.
      default:
        break;
    }
    // A chooser that finds nothing ends the whole loop, so the result may be shorter than
    // targetCount.
    if (pick == nullptr) break;
    list.Add(std::move(pick));
    if (listUnit.Count() == 0) break;
  }
}

// ---- Choosers ----

template <class Key, class KeyOf>
Ref<HalvoUnit> HalvoBaseHateSystem::PickBest(UnitList& listUnit, bool canRepeated, Key start,
                                             bool larger, KeyOf keyOf) {
  // Shared scan of the ranking choosers. It returns the candidate with the best key, and unless
  // repeats are allowed takes it out of the list so that the next pass finds the runner-up.
  if (listUnit.Count() == 0) return nullptr;
  int32_t best = -1;
  // A single candidate wins without its key being computed, so it is picked even if that key would
  // equal the start value.
  if (listUnit.Count() == 1) {
    best = 0;
  } else {
    Key bestKey = start;
    for (int32_t i = 0; i < listUnit.Count(); ++i) {
      const Key key = keyOf(*listUnit[i]);
      // Being strict, the comparison lets the earlier entry win a tie: keys 5, 9, 9 with larger
      // set give index 1. List order therefore decides between equals.
      if (larger ? key > bestKey : key < bestKey) {
        bestKey = key;
        best = i;
      }
    }
  }
  // Reached with two or more candidates when no key beat the start value.
  if (best < 0) return nullptr;
  Ref<HalvoUnit> pick = listUnit[best];
  if (!canRepeated) listUnit.RemoveAt(best);
  return pick;
}

Ref<HalvoUnit> HalvoBaseHateSystem::ComRandom(UnitList& listUnit, bool canRepeated) {
  if (listUnit.Count() == 0) return nullptr;
  int32_t index = 0;
  if (listUnit.Count() > 1) {
    // Twenty slots per candidate; kept for result parity.
    const int32_t slots = CommonLang::WrapMul<int32_t>(listUnit.Count(), 20);
    // Three candidates give 60 slots, and a draw of 45 divided by 20 selects index 2.
    index = RandomNextInt(0, slots) / 20;
    // WrapMul may wrap for a huge list, so the index is checked before it is used.
    if (index < 0 || index >= listUnit.Count()) return nullptr;
  }
  Ref<HalvoUnit> pick = listUnit[index];
  if (!canRepeated) listUnit.RemoveAt(index);
  return pick;
}

Ref<HalvoUnit> HalvoBaseHateSystem::ComBuff(UnitList& listUnit,
                                            const HalvoTargetSelectProp& selectProp) {
  // Draws among the candidates that pass CheckTargetBuffState. Unlike in PickBest, a lone
  // candidate still has to pass the test, though no random number is drawn for it.
  if (listUnit.Count() == 0) return nullptr;
  int32_t index = -1;
  if (listUnit.Count() == 1) {
    if (CheckTargetBuffState(*listUnit[0], selectProp.CheckBuffUnitHas,
                             selectProp.CheckBuffTemplateId)) {
      index = 0;
    }
  } else {
    // Positions in listUnit are collected rather than units, because RemoveAt below needs the
    // index. If positions 1, 4 and 5 qualify and the draw is 2, index becomes 5.
    auto positions = ListObjectPool<int32_t>::AllocAutoRelease();
    for (int32_t i = 0; i < listUnit.Count(); ++i) {
      if (CheckTargetBuffState(*listUnit[i], selectProp.CheckBuffUnitHas,
                               selectProp.CheckBuffTemplateId)) {
        positions->Add(i);
      }
    }
    if (positions->Count() == 0) return nullptr;
    const int32_t drawn = RandomNextInt(0, positions->Count());
    if (drawn < 0 || drawn >= positions->Count()) return nullptr;
    index = (*positions)[drawn];
  }
  if (index < 0) return nullptr;
  Ref<HalvoUnit> pick = listUnit[index];
  if (!selectProp.CanRepeated) listUnit.RemoveAt(index);
  return pick;
}

int32_t HalvoBaseHateSystem::DistanceKey(float distance) const {
  // Rounded after adding a half; kept for result parity.
  return RoundHalfEvenToS32(static_cast<double>(distance * 10000.0f + 0.5f));
}

Ref<HalvoUnit> HalvoBaseHateSystem::ComDis(UnitList& listUnit, TargetType tarType,
                                           bool canRepeated) {
  // Types other than the two distance rankings are answered only when there is a single candidate.
  if (tarType != TargetType::Nearest && tarType != TargetType::Farest) {
    return OnlyCandidate(listUnit, canRepeated);
  }
  const float ox = Owner().X();
  const float oy = Owner().Y();
  const auto key = [&](const HalvoUnit& u) {
    return DistanceKey(CommonLang::CMath::getDistance(ox, oy, u.X(), u.Y()));
  };
  const bool nearest = tarType == TargetType::Nearest;
  // The start value is the worst possible key for the chosen direction, and the larger flag is the
  // opposite of nearest.
  return PickBest<int32_t>(listUnit, canRepeated, nearest ? kS32Max : kS32Min, !nearest, key);
}

Ref<HalvoUnit> HalvoBaseHateSystem::ComMP(UnitList& listUnit, TargetType tarType, bool canRepeated) {
  if (tarType != TargetType::MaxMP) {
    return OnlyCandidate(listUnit, canRepeated);
  }
  return PickBest<int32_t>(listUnit, canRepeated, kS32Min, true,
                           [](const HalvoUnit& u) { return u.CurrentMP(); });
}

Ref<HalvoUnit> HalvoBaseHateSystem::ComHP(UnitList& listUnit, TargetType tarType, bool canRepeated) {
  const auto hp = [](const HalvoUnit& u) { return u.CurrentHP(); };
  const auto per = [](const HalvoUnit& u) {
    // HP share in ten-thousandths, multiplied before dividing so that the fraction survives: 3000
    // of 4000 HP gives 7500, and 1 of 3 gives 3333.
    return CommonLang::DivNoTrap<int64_t>(CommonLang::WrapMul<int64_t>(u.CurrentHP(), 10000),
                                          u.MaxHP(), 0);
  };
  // The s32 bounds start every key, also the s64 ones; kept for result parity.
  switch (tarType) {
    case TargetType::MaxHP:
      return PickBest<int64_t>(listUnit, canRepeated, kS32Min, true, hp);
    // With several candidates, an HP at or above kS32Max does not get below the start value. If
    // that holds for all of them, the result is null.
    case TargetType::MinHP:
      return PickBest<int64_t>(listUnit, canRepeated, kS32Max, false, hp);
    case TargetType::MaxHPPer:
      return PickBest<int64_t>(listUnit, canRepeated, kS32Min, true, per);
    case TargetType::MinHPPer:
      return PickBest<int64_t>(listUnit, canRepeated, kS32Max, false, per);
    default:
      return OnlyCandidate(listUnit, canRepeated);
  }
}

template <class KeyOf>
Ref<HalvoUnit> HalvoBaseHateSystem::MaxOrMin(UnitList& listUnit, TargetType tarType, bool canRepeated,
                                             TargetType maxType, TargetType minType, KeyOf keyOf) {
  // Common part of ComAtk and ComDef: the type selects the direction and the matching start value,
  // and keyOf supplies the number to rank.
  if (tarType == maxType) return PickBest<int32_t>(listUnit, canRepeated, kS32Min, true, keyOf);
  if (tarType == minType) return PickBest<int32_t>(listUnit, canRepeated, kS32Max, false, keyOf);
  return OnlyCandidate(listUnit, canRepeated);
}

Ref<HalvoUnit> HalvoBaseHateSystem::ComAtk(UnitList& listUnit, TargetType tarType,
                                           bool canRepeated) {
  return MaxOrMin(listUnit, tarType, canRepeated, TargetType::MaxAtt, TargetType::MinAtt,
                  [](const HalvoUnit& u) {
                    const HalvoActorProp* p = PropOf(u);
                    // A unit without properties ranks as attack 0, so MinAtt prefers it to units
                    // with a positive attack.
                    return p == nullptr ? 0 : p->Atk;
                  });
}

Ref<HalvoUnit> HalvoBaseHateSystem::ComDef(UnitList& listUnit, TargetType tarType,
                                           bool canRepeated) {
  return MaxOrMin(listUnit, tarType, canRepeated, TargetType::MaxDef, TargetType::MinDef,
                  [](const HalvoUnit& u) {
                    const HalvoActorProp* p = PropOf(u);
                    // Missing properties count as defence 0, with the same effect on MinDef.
                    return p == nullptr ? 0 : p->Def;
                  });
}

// ---- Random picks ----

Ref<HalvoUnit> HalvoBaseHateSystem::PickRandom(UnitList& candidates) {
  // Unlike ComRandom this leaves the list unchanged, and it draws a number even for a single
  // candidate.
  if (candidates.Count() == 0) return nullptr;
  const int32_t index = RandomNextInt(0, candidates.Count());
  if (index < 0 || index >= candidates.Count()) return nullptr;
  return candidates[index];
}

Ref<HalvoUnit> HalvoBaseHateSystem::PickRandomByProf(UnitList& candidates, ProfEnum profEnum) {
  // Narrows the caller's list in place, so the list must not be needed in full afterwards. Units
  // without properties are dropped, and null comes back when nobody matches.
  candidates.RemoveAll([&](const Ref<HalvoUnit>& u) {
    const HalvoActorProp* p = PropOf(*u);
    return p == nullptr || p->Prof != profEnum;
  });
  return PickRandom(candidates);
}

// This and the seven getters after it work alike: fill a pooled list from one camp query, then
// draw from it. Null means that the query, or the profession filter, left nobody.
Ref<HalvoUnit> HalvoBaseHateSystem::GetRandomEnemyUnit() {
  auto list = UnitPool::AllocAutoRelease();
  GetAllEnemys(*list);
  return PickRandom(*list);
}

Ref<HalvoUnit> HalvoBaseHateSystem::GetRandomAlliesUnitIncludeSelf() {
  auto list = UnitPool::AllocAutoRelease();
  GetAlliesIncludeSelf(*list);
  return PickRandom(*list);
}

Ref<HalvoUnit> HalvoBaseHateSystem::GetRandomAlliesUnitExcludeSelf() {
  auto list = UnitPool::AllocAutoRelease();
  GetAlliesExcludeSelf(*list);
  return PickRandom(*list);
}

Ref<HalvoUnit> HalvoBaseHateSystem::GetRandomEnemyUnitByProf(ProfEnum profEnum) {
  auto list = UnitPool::AllocAutoRelease();
  GetAllEnemys(*list);
  return PickRandomByProf(*list, profEnum);
}

// The owner takes part in the draw only if its own Prof matches too.
Ref<HalvoUnit> HalvoBaseHateSystem::GetRandomAlliesUnitIncludeSelfByProf(ProfEnum profEnum) {
  auto list = UnitPool::AllocAutoRelease();
  GetAlliesIncludeSelf(*list);
  return PickRandomByProf(*list, profEnum);
}

Ref<HalvoUnit> HalvoBaseHateSystem::GetRandomAlliesUnitExcludeSelfByProf(ProfEnum profEnum) {
  auto list = UnitPool::AllocAutoRelease();
  GetAlliesExcludeSelf(*list);
  return PickRandomByProf(*list, profEnum);
}

// Draws from GetEveryOne rather than from one side's query; the next getter uses the query that
// leaves the owner out.
Ref<HalvoUnit> HalvoBaseHateSystem::GetRandomEveryOneUnitIncludeSelfByProf(ProfEnum profEnum) {
  auto list = UnitPool::AllocAutoRelease();
  GetEveryOne(*list);
  return PickRandomByProf(*list, profEnum);
}

Ref<HalvoUnit> HalvoBaseHateSystem::GetRandomEveryOneUnitExcludeSelfByProf(ProfEnum profEnum) {
  auto list = UnitPool::AllocAutoRelease();
  GetEveryOneExcludeSelf(*list);
  return PickRandomByProf(*list, profEnum);
}

// ---- Area queries ----

Ref<HalvoBaseHateSystem::VirtualList> HalvoBaseHateSystem::InEllipse(CastTarget tarCamp, float x,
                                                                     float y, float radius,
                                                                     bool noneWhenEmpty) {
  auto candidates = UnitPool::AllocAutoRelease();
  SetTargetsByCastTarget(tarCamp, *candidates);
  // The flag decides between null and an empty list when the camp query finds nobody. If
  // candidates exist but all stand outside the ellipse, the list is empty in both modes.
  if (candidates->Count() == 0 && noneWhenEmpty) return nullptr;
  auto ret = CommonLang::New<VirtualList>();
  // The radius is the horizontal half-axis, and the aspect ratio flattens the vertical one: radius
  // 200 with a ratio of 2 reaches 100 up and down.
  const float vertical = radius / Owner().Parent().AspectRatio();
  for (const Ref<HalvoUnit>& c : *candidates) {
    // The unit's position is tested here, not its body, in contrast to GetInFanTargets.
    if (!CommonLang::CMath::includeEllipse(x, y, radius, vertical, c->X(), c->Y())) continue;
    HalvoUnitVirtual* v = c->UnitVirtual();
    if (v != nullptr) ret->Add(CommonLang::RefOf(v));
  }
  return ret;
}

Ref<HalvoBaseHateSystem::VirtualList> HalvoBaseHateSystem::GetInRoundTargets(CastTarget tarCamp,
                                                                             float dis) {
  // Centred on the owner; finding no candidates gives an empty list, not null.
  return InEllipse(tarCamp, Owner().X(), Owner().Y(), dis, false);
}

Ref<HalvoBaseHateSystem::VirtualList> HalvoBaseHateSystem::GetInRoundTargetsByPos(
    CastTarget tarCamp, float x, float y, float range) {
  // Centred on a given point; finding no candidates gives null, so callers must test the result.
  return InEllipse(tarCamp, x, y, range, true);
}

Ref<HalvoBaseHateSystem::VirtualList> HalvoBaseHateSystem::GetInFanTargets(CastTarget tarCamp,
                                                                           float angle,
                                                                           float range) {
  // Null when the camp query finds nobody, but an empty list when candidates exist and none
  // touches the fan.
  auto candidates = UnitPool::AllocAutoRelease();
  SetTargetsByCastTarget(tarCamp, *candidates);
  if (candidates->Count() == 0) return nullptr;
  auto ret = CommonLang::New<VirtualList>();
  const float dir = Owner().Direction();
  // The angle is the full opening, split evenly around the facing direction: 1.0 around a
  // direction of 0.3 covers -0.2 to 0.8. The bounds are passed on without being wrapped to one
  // turn.
  const float half = angle / 2.0f;
  for (const Ref<HalvoUnit>& c : *candidates) {
    // A hit body that touches the fan is enough, so a unit whose centre lies outside can still be
    // returned.
    if (!CommonAI::Zone::Helper::Collider::Object_HitBody_TouchFan(*c, Owner().X(), Owner().Y(), range,
                                                                   dir - half, dir + half)) {
      continue;
    }
    HalvoUnitVirtual* v = c->UnitVirtual();
    if (v != nullptr) ret->Add(CommonLang::RefOf(v));
  }
  return ret;
}

}  // namespace HalvoCommon
