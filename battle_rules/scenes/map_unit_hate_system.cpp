/*
 * Narrows targeting to units that are near the owner and in its line of sight:
 * CheckUnitCanBeTarget applies the range and raycast test before the base rules. The range is
 * scaled once, at construction. GetScenePos turns a selection property into a position, asking the
 * scene where one is needed, and picks by formation yield no unit.
 */
#include "battle_rules/scenes/map_unit_hate_system.h"

#include "base/math/c_math.h"
#include "battle_rules/rules/halvo_target_select_prop.h"
#include "battle_rules/rules/halvo_unit.h"
#include "battle_rules/scenes/map_battle_scene.h"
#include "zone/data/unit_info.h"

namespace HalvoCommon {

using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Vector::Vector2;

// An owner without Info gets range 0, and since no distance is below 0 it then accepts no target.
// Otherwise a GuardRange of 200 at a scale of 0.03 gives 6.
MapUnitHateSystem::MapUnitHateSystem(InstanceUnit& owner)
    : HalvoBaseHateSystem(owner),
      guardRange(owner.Info() != nullptr ? owner.Info()->GuardRange * MapBattleScene::ScaleOf(owner.Parent()) : 0.0f) {}

bool MapUnitHateSystem::IsInUnitGuardRange(const HalvoUnit& target) const {
  const InstanceUnit& owner = Owner();
  // Testing the distance first spares far targets the raycast.
  if (!(CommonLang::CMath::getDistance(target.X(), target.Y(), owner.X(), owner.Y()) < guardRange)) return false;
  return !owner.Parent().RaycastMap(&owner, owner.X(), owner.Y(), target.X(), target.Y());
}

bool MapUnitHateSystem::CheckUnitCanBeTarget(const HalvoUnit& other, bool isEnemy) const {
  if (!IsInUnitGuardRange(other)) return false;
  return HalvoBaseHateSystem::CheckUnitCanBeTarget(other, isEnemy);
}

Ref<Vector2> MapUnitHateSystem::GetScenePos(ITargetProperties* properties) {
  const auto* prop = dynamic_cast<const HalvoTargetSelectProp*>(properties);
  if (prop == nullptr) return nullptr;
  HalvoBaseScene* scene = unit != nullptr ? unit->HalvoScene : nullptr;
  switch (prop->TarType) {
    case TargetType::FormationIndexAsc:
    case TargetType::FormationIndexDes:
      return New<Vector2>(0.0f, 0.0f);
    case TargetType::FormationIndexRandom:
      return scene != nullptr ? scene->GetScenePosByRandom(Owner(), prop->TarCamp) : nullptr;
    case TargetType::ScenePos:
      return scene != nullptr ? scene->GetScenePosBySelectProp(Owner(), *prop) : nullptr;
    default:
      return nullptr;
  }
}

Ref<HalvoUnit> MapUnitHateSystem::ComFormation(UnitList&, const HalvoTargetSelectProp&) { return nullptr; }

}  // namespace HalvoCommon
