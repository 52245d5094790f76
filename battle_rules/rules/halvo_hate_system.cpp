/*
 * Picks the foremost units of a camp as targets. It gathers the camp's units into a pooled working
 * list, drops those that cannot be attacked or are ruled out by their buffs, and moves the
 * foremost one at a time into a new list for the caller.
 */
#include "battle_rules/rules/halvo_hate_system.h"

#include "base/pools/list_object_pool.h"
#include "battle_rules/rules/halvo_unit.h"

namespace HalvoCommon {

using CommonLang::Ref;

Ref<HalvoHateSystem::UnitList> HalvoHateSystem::GetForeFrontUnitList(CastTarget TarCamp,
                                                                     int32_t count,
                                                                     int32_t excludeBuffId) {
  // Zero gives null, not an empty list, so callers must tell the two apart.
  if (count == 0) return nullptr;
  auto pooled = CommonLang::ListObjectPool<Ref<HalvoUnit>>::AllocAutoRelease();
  UnitList& candidates = *pooled;
  switch (TarCamp) {
    case CastTarget::Enemy:
      GetAllEnemys(candidates);
      break;
    case CastTarget::AlliesExcludeSelf:
      GetAlliesExcludeSelf(candidates);
      break;
    case CastTarget::AlliesIncludeSelf:
      GetAlliesIncludeSelf(candidates);
      break;
    default:
      break;
  }
  // Runs backwards so that a removal does not shift entries still to be visited.
  for (int32_t i = candidates.Count() - 1; i >= 0; --i) {
    const HalvoUnit& c = *candidates[i];
    if (!IsCanAttactable(TarCamp, c) || CheckTargetBuffState(c, true, excludeBuffId)) {
      candidates.RemoveAt(i);
    }
  }

  auto result = CommonLang::New<UnitList>();
  // With nothing to choose between, the candidates come back in gathering order, not sorted by X.
  if (candidates.Count() == 1 || candidates.Count() < count) {
    for (const Ref<HalvoUnit>& c : candidates) result->Add(c);
    return result;
  }
  const bool smallestX = (TarCamp == CastTarget::Enemy) != OwnerCharmed();
  // With X values 4, 1 and 3, a count of 2 and smallest first, this yields 1, then 3; on equal X
  // the earlier candidate wins.
  for (int32_t pass = 0; pass < count; ++pass) {
    int32_t front = 0;
    for (int32_t i = 1; i < candidates.Count(); ++i) {
      const float x = candidates[i]->X();
      const float best = candidates[front]->X();
      if (smallestX ? x < best : x > best) front = i;
    }
    result->Add(candidates[front]);
    candidates.RemoveAt(front);
  }
  return result;
}

}  // namespace HalvoCommon
