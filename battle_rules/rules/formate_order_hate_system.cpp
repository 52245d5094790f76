/*
 * Chooses units by the formation slot they stand in, and answers the matching scene points.
 * ComFormation serves unit requests: some target types scan the candidate list for the lowest or
 * highest slot, while ascending and descending walk a slot order and move lastSelectFormateIndex.
 * GetScenePos serves point requests, and its formation types read that same position without
 * moving it. A point request therefore depends on the unit request made before it.
 */
#include "battle_rules/rules/formate_order_hate_system.h"

#include "battle_rules/rules/halvo_target_select_prop.h"
#include "battle_rules/rules/halvo_unit.h"
#include "battle_rules/scenes/halvo_base_scene.h"

namespace HalvoCommon {

using CommonLang::Ref;
using CommonLang::Vector::Vector2;
using CastTarget = CommonAI::Zone::SkillTemplate::CastTarget;

namespace {

// The first candidate standing in the lowest (or highest) slot of
// [lo, hi]: the same answer as trying the slots one by one in that
// direction, without walking slots that nobody stands in.
int32_t FirstBySlot(const HalvoBaseHateSystem::UnitList& list, int64_t lo, int64_t hi,
                    bool lowestFirst) {
  int32_t best = -1;
  int32_t bestSlot = 0;
  for (int32_t i = 0; i < list.Count(); ++i) {
    const int32_t slot = list[i]->FormationIndex();
    if (slot < lo || slot > hi) continue;
    // The comparison is strict, so of several units in one slot the earliest in the list wins.
    // Slots 4, 2, 2 with lowestFirst give index 1.
    if (best < 0 || (lowestFirst ? slot < bestSlot : slot > bestSlot)) {
      best = i;
      bestSlot = slot;
    }
  }
  return best;
}

int32_t IndexInSlot(const HalvoBaseHateSystem::UnitList& list, int32_t slot) {
  for (int32_t i = 0; i < list.Count(); ++i) {
    if (list[i]->FormationIndex() == slot) return i;
  }
  return -1;
}

}  // namespace

std::span<const int32_t> FormateOrderHateSystem::OrderOf(
    const HalvoTargetSelectProp& selectProp) noexcept {
  if (selectProp.OnlyHeroFormateOrder) return HeroFormateIndex;
  return AllFormateIndex;
}

// The position is shared by both orders; one left past the end of the
// shorter hero order starts it again from its first slot.
int32_t FormateOrderHateSystem::CurrentPosition(std::span<const int32_t> order) const noexcept {
  const auto len = static_cast<int32_t>(order.size());
  return lastSelectFormateIndex >= 0 && lastSelectFormateIndex < len ? lastSelectFormateIndex : 0;
}

Ref<HalvoUnit> FormateOrderHateSystem::ComFormation(UnitList& listUnit,
                                                    const HalvoTargetSelectProp& selectProp) {
  constexpr int64_t kLastSlot = 9;
  int32_t at = -1;
  switch (selectProp.TarType) {
    case TargetType::FormationIndexFirst:
      at = FirstBySlot(listUnit, 0, kLastSlot, true);
      break;
    case TargetType::FormationIndexLast:
      at = FirstBySlot(listUnit, 0, kLastSlot, false);
      break;
    case TargetType::FormationIndexFromIndex: {
      // Held in 64 bits so that from - 1 below can't overflow. With from = 5 and units in slots 3
      // and 8, the upward scan takes 8; with units in 1 and 3 it finds nobody, and the downward
      // scan from 4 takes 3.
      const int64_t from = selectProp.fromFormateIndex;
      at = FirstBySlot(listUnit, from, kLastSlot, true);
      if (at < 0) at = FirstBySlot(listUnit, 0, from - 1, false);
      break;
    }
    case TargetType::FormationIndexAsc:
    case TargetType::FormationIndexDes:
      at = GetTargetUnitByFormateOrder(listUnit, selectProp);
      break;
    default:
      break;
  }
  if (at < 0 || at >= listUnit.Count()) return nullptr;
  Ref<HalvoUnit> pick = listUnit[at];
  // Removing the pick from the caller's list keeps a later choice from that list from returning
  // the same entry.
  if (!selectProp.CanRepeated) listUnit.RemoveAt(at);
  return pick;
}

int32_t FormateOrderHateSystem::GetTargetUnitByFormateOrder(UnitList& unitList,
                                                           const HalvoTargetSelectProp& selectProp) {
  const std::span<const int32_t> order = OrderOf(selectProp);
  const auto len = static_cast<int32_t>(order.size());
  const bool forward = selectProp.TarType == TargetType::FormationIndexAsc;
  // Without a bound the search would never end when nobody stands in any
  // slot of the order; one pass visits every slot once.
  const int32_t tries = selectProp.AbsolutelyFormateUnit ? len : 1;
  for (int32_t t = 0; t < tries; ++t) {
    const int32_t pos = CurrentPosition(order);
    const int32_t slot = order[static_cast<size_t>(pos)];
    // The position moves before the lookup, so an empty slot is passed over even when this call
    // returns -1. In the hero order, going forward from position 4 (slot 9) wraps to position 0
    // (slot 1).
    lastSelectFormateIndex = forward ? (pos + 1 >= len ? 0 : pos + 1) : (pos == 0 ? len - 1 : pos - 1);
    const int32_t found = IndexInSlot(unitList, slot);
    if (found >= 0) return found;
  }
  return -1;
}

// Ascending and descending look one step back against the walk, to the slot
// GetTargetUnitByFormateOrder tried last. An ascending try at position 2 leaves 3, and 3 - 1 is 2
// again; a descending one leaves 1, and 1 + 1 is 2.
Ref<Vector2> FormateOrderHateSystem::GetPosByFormateOrder(const HalvoTargetSelectProp& selectProp) {
  const std::span<const int32_t> order = OrderOf(selectProp);
  const auto len = static_cast<int32_t>(order.size());
  const int32_t cur = CurrentPosition(order);
  int32_t pos = cur;
  switch (selectProp.TarType) {
    case TargetType::FormationIndexRandom:
      // A hundred draws per slot; kept for result parity.
      pos = RandomNextInt(0, len * 100) / 100;
      // For five slots a draw of 437 gives position 4; a draw of 500 would give 5, outside the
      // order, and is refused here.
      if (pos < 0 || pos >= len) return nullptr;
      break;
    case TargetType::FormationIndexDes:
      pos = cur + 1 >= len ? 0 : cur + 1;
      break;
    case TargetType::FormationIndexAsc:
      pos = cur == 0 ? len - 1 : cur - 1;
      break;
    default:
      break;
  }
  // The ally camps keep the owner's own force; Enemy replaces it with the opposing one.
  uint8_t force = Owner().Force();
  switch (selectProp.TarCamp) {
    case CastTarget::Enemy:
      force = GetEnemyForce(force);
      break;
    case CastTarget::Alias:
    case CastTarget::AlliesExcludeSelf:
    case CastTarget::AlliesIncludeSelf:
      break;
    default:
      return nullptr;
  }
  HalvoBaseScene* scene = unit != nullptr ? unit->HalvoScene : nullptr;
  if (scene == nullptr) return nullptr;
  return scene->GetFormationPositionByForce(force, order[static_cast<size_t>(pos)]);
}

Ref<Vector2> FormateOrderHateSystem::GetScenePos(ITargetProperties* properties) {
  // The cast also yields null for null properties, so both cases answer with no point.
  const auto* prop = dynamic_cast<const HalvoTargetSelectProp*>(properties);
  if (prop == nullptr) return nullptr;
  switch (prop->TarType) {
    case TargetType::ScenePos: {
      HalvoBaseScene* scene = unit != nullptr ? unit->HalvoScene : nullptr;
      return scene != nullptr ? scene->GetScenePosBySelectProp(Owner(), *prop) : nullptr;
    }
    case TargetType::FormationIndexAsc:
    case TargetType::FormationIndexDes:
    case TargetType::FormationIndexRandom:
      return GetPosByFormateOrder(*prop);
    default:
      return nullptr;
  }
}

}  // namespace HalvoCommon
