/*
 * Moves a map battle unit in straight steps and blinks, and passes the units that enter or leave
 * its view to its hate system. A blink turns its type into a signed step and a direction and hands
 * both to moveLinear, which tests the line against the battle map, unless told to ignore it,
 * before it sets the position. Without a scene or a map no line collides.
 */
#include "battle_rules/scenes/map_battle_unit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/lang/numeric.h"
#include "base/math/c_math.h"
#include "base/math/math_wrapper.h"
#include "battle_rules/maps/battle_map_data.h"
#include "battle_rules/scenes/map_battle_move_ai.h"
#include "battle_rules/scenes/map_battle_scene.h"
#include "battle_rules/scenes/map_battle_skill.h"
#include "battle_rules/scenes/map_unit_hate_system.h"
#include "zone/data/config.h"
#include "zone/data/template_manager.h"
#include "zone/data/template_records.h"
#include "zone/instance/instance_zone.h"
#include "zone/instance/instance_zone_factory.h"

namespace HalvoCommon {

using CommonAI::Zone::BlinkMove;
using CommonAI::Zone::Instance::InstanceZoneObject;
using CommonAI::Zone::Instance::MoveBlockResult;
using CommonAI::Zone::Instance::MoveResult;
using CommonLang::New;
using CommonLang::Ref;

CL_TYPE(MapBattleUnit, "HalvoCommon.MapBattleUnit", HalvoUnit) {}

namespace {

constexpr float kPI = 3.1415927f;

}  // namespace

MapBattleUnit::MapBattleUnit(CreateKey key, CommonAI::Zone::Instance::InstanceZone& zone,
                             const Ref<CommonAI::Zone::UnitInfo>& info, const CommonLang::Str& name, uint8_t force,
                             int32_t level)
    : ScaledBattleUnit(key, zone, info, name, force, level) {}

MapBattleUnit::~MapBattleUnit() = default;

std::shared_ptr<IUnitMoveAI> MapBattleUnit::CreateUnitMoveAI() {
  return std::make_shared<MapBattleSceneUnitMoveAI>(*this);
}

void MapBattleUnit::onObjectEnterView(CommonAI::Zone::Instance::ViewTrigger&, InstanceZoneObject& obj) {
  auto* other = dynamic_cast<MapBattleUnit*>(&obj);
  if (other == nullptr) return;
  CreateHateSystem();
  // Tested again because HateSystem may still be null after CreateHateSystem; objects that are not
  // map battle units never get this far.
  if (HateSystem != nullptr) HateSystem->AddUnit(*other);
}

void MapBattleUnit::onObjectLeaveView(CommonAI::Zone::Instance::ViewTrigger&, InstanceZoneObject& obj) {
  auto* other = dynamic_cast<MapBattleUnit*>(&obj);
  // Leaving does not create a hate system: without one there is no entry to remove.
  if (other != nullptr && HateSystem != nullptr) HateSystem->RemoveUnit(*other);
}

Ref<HalvoSkill> MapBattleUnit::NewSkill() const { return New<MapBattleSkill>(); }

// ---- Moves ----

MoveBlockResult MapBattleUnit::moveLinear(float distance, float angle, bool ignore_map, bool) {
  // A negative distance moves against the angle: from x 5, distance -2 at angle 0 ends at x 3.
  // moveBlink relies on this for its backward steps.
  const double d = static_cast<double>(distance);
  const float ex = X() + static_cast<float>(CommonLang::MathCos(angle) * d);
  const float ey = Y() + static_cast<float>(CommonLang::MathSin(angle) * d);
  // The step is taken whole or not at all: on a block the unit stays where it was, not at the edge
  // of the blocked cell.
  if (!ignore_map && LineCollidesMap(X(), Y(), ex, ey)) return MoveBlockResult(MoveResult::MOVE_RESULT_BLOCK_MAP);
  // A step that is not a number would leave the unit nowhere: it stays.
  if (std::isnan(ex) || std::isnan(ey)) return MoveBlockResult(MoveResult::MOVE_SMOOTH);
  setPos(ex, ey);
  return MoveBlockResult(MoveResult::MOVE_RESULT_ARRIVED);
}

bool MapBattleUnit::LineCollidesMap(float sx, float sy, float ex, float ey) const {
  const MapBattleScene* scene = BattleScene();
  const HalvoMapBattle::BattleMapData* map = scene != nullptr ? scene->MapData().get() : nullptr;
  if (map == nullptr) return false;
  const int32_t s = map->ToMapGridIndex(sx, sy);
  const int32_t e = map->ToMapGridIndex(ex, ey);
  if (s == e) return false;
  // Walks from the start cell to neighbours that the line crosses, until it meets a blocked cell,
  // reaches the end cell or runs out of cells.
  std::vector<int32_t> open{s};
  std::vector<int32_t> closed;
  const auto isClosed = [&](int32_t cell) { return std::find(closed.begin(), closed.end(), cell) != closed.end(); };
  while (!open.empty()) {
    const int32_t c = open.back();
    open.erase(std::find(open.begin(), open.end(), c));
    closed.push_back(c);
    // Index offsets, as the table gives them: the row edges wrap.
    for (const int32_t offset : map->outsideMap_8) {
      const int32_t n = CommonLang::WrapAdd(c, offset);
      // Closed cells are skipped, otherwise two neighbours on the line would put each other back
      // in the open list forever.
      if (!map->InMap(n) || isClosed(n)) continue;
      // The end cell is answered before the block test, so its own block flag is not read here;
      // neither is the start cell's.
      if (n == e) return false;
      float ox = 0;
      float oy = 0;
      if (map->LineMapGridIntersect(sx, sy, ex, ey, n, ox, oy)) {
        if (map->IsMapBlock(n)) return true;
        open.push_back(n);
      }
    }
  }
  return false;
}

bool MapBattleUnit::moveBlink(const BlinkMove& blink, const CommonLang::Vector::Vector2* targetPos,
                              InstanceZoneObject* targetUnit) {
  // The step length is in map units: a Distance of 4 at scale 0.5 moves the unit by 2.
  const float d = blink.Distance * Scale();
  // The map is ignored when the blink asks for it or when the unit does not intersect the map at
  // all.
  const bool ignoreMap = blink.NoneTouchMap || !IntersectMap();
  const bool ignoreObj = blink.NoneTouchObj || !IntersectObj();
  // The sensing scales the blink's own distance.
  const auto inRange = [&] {
    return targetUnit != nullptr &&
           RangeSensing().IncludeRange(X(), Y(), blink.Distance, targetUnit->X(), targetUnit->Y());
  };
  float step = 0;
  float direction = 0;
  using Type = BlinkMove::BlinkMoveType;
  switch (blink.MType) {
    case Type::MoveToForward:
      step = d;
      direction = Direction() + blink.DirectionOffset;
      break;
    case Type::MoveToBackward:
      // The minus sign moves the unit backward without turning it, since the direction stays the
      // one it faces.
      step = -d;
      direction = Direction() + blink.DirectionOffset;
      break;
    case Type::MoveToTargetPos: {
      if (targetPos == nullptr || !inRange()) return false;
      direction = std::atan2(targetPos->y - Y(), targetPos->x - X()) + blink.DirectionOffset;
      step = std::max(CommonLang::CMath::getDistance(X(), Y(), targetPos->x, targetPos->y), d);
      break;
    }
    case Type::MoveToTargetUnitFace:
      if (!inRange()) return false;
      // The unit is first put on the target, so the step that follows is measured from the
      // target's centre. With the target at (10, 0) facing 0 and body sizes 1 and 0.5, the unit
      // ends at (11.5, 0), turned towards it when there is no offset.
      setPos(targetUnit->X(), targetUnit->Y());
      faceTo(targetUnit->Direction() + kPI + blink.DirectionOffset);
      step = targetUnit->BodyBlockSize() + BodyBlockSize();
      direction = targetUnit->Direction();
      break;
    case Type::MoveToTargetUnitBack:
      if (!inRange()) return false;
      setPos(targetUnit->X(), targetUnit->Y());
      faceTo(Direction() + kPI);
      // The same distance as for the face side, but against the target's direction: a target at
      // (10, 0) facing 0 with sizes 1 and 0.5 gives (8.5, 0).
      step = -(targetUnit->BodyBlockSize() + BodyBlockSize());
      direction = targetUnit->Direction();
      break;
    default:
      return false;
  }
  // The move's result is dropped: true means the blink's type and conditions were accepted, not
  // that the step was free of blocks.
  moveLinear(step, direction, ignoreMap, ignoreObj);
  return true;
}

}  // namespace HalvoCommon
