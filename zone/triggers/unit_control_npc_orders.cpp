// The NPC orders of unit_control_actions.h.

#include <string>

#include "base/binding/desc_attributes.h"
#include "base/lang/numeric.h"
#include "base/math/vector2.h"
#include "zone/instance/zone_way_point.h"
#include "zone/triggers/event_arguments.h"
#include "zone/triggers/event_trigger_adapter.h"
#include "zone/triggers/unit_control_actions.h"
#include "zone/units/i_guard_unit.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

using CommonLang::DescAttribute;
using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;
using Instance::IGuardUnit;
using Instance::InstanceUnit;

namespace {

// All five orders below pass this one string as the second argument of their type-level
// DescAttribute, so an edit here changes them all together.
constexpr const char* kNpcCategory = "NPC单位 - AI";

// The order's unit when it takes guard orders.
IGuardUnit* GuardOf(const Ref<UnitValue>& unit, IEditorValueAdapter& api,
                    const EventArguments& args) {
  // The pointer handed back carries no ownership. Each DoAction uses it within its own call and
  // stores it nowhere.
  const Ref<InstanceUnit> u = Eval(unit, api, args, "Unit");
  // The cast gives null both for a missing unit and for one that is not an IGuardUnit, so callers
  // need a single check to cover both.
  return dynamic_cast<IGuardUnit*>(u.get());
}

// Resolves the flag and returns it as a way point, or null when there is no flag or it is of
// another kind. The result is a raw pointer, so the reference is left in the caller's hold, which
// must outlive every use of it.
Instance::ZoneWayPoint* WayPointOf(const Ref<FlagValue>& flag, IEditorValueAdapter& api,
                                   const EventArguments& args, Ref<Instance::InstanceFlag>& hold) {
  hold = Eval(flag, api, args, "WayPoint");
  return dynamic_cast<Instance::ZoneWayPoint*>(hold.get());
}

// Seconds to whole milliseconds, dropping the fraction. The product is taken in double, so the
// float's own rounding shows: 1.5 gives 1500, but 0.7, stored just below its decimal value, gives
// 699.
int32_t ToMS(float sec) {
  return CommonLang::TruncToS32(static_cast<double>(sec) * 1000.0);
}

std::string T(const Str& s) {
  return s.str();
}

}  // namespace

// The registered name is a string of its own, so renaming the class does not change it.
CL_TYPE(NpcSetGuardPosition, "CommonAI.Zone.ZoneEditor.EventTrigger.NpcSetGuardPosition",
        AbstractAction) {
  t.Attr<DescAttribute>("设置NPC警戒位置", kNpcCategory);
  // The Member calls below find these fields by string, so a renamed field must be changed in both
  // places.
  CL_FIELDS(t, Unit, Pos);
  t.Member("Unit").Attr<DescAttribute>("NPC单位");
  t.Member("Pos").Attr<DescAttribute>("警戒位置");
}
NpcSetGuardPosition::NpcSetGuardPosition()
    : Unit(New<UnitValue::Trigging>()), Pos(New<PositionValue::VALUE>()) {}
// Builds the text from the value expressions themselves. No adapter is passed, so no unit or
// position is resolved.
Str NpcSetGuardPosition::ToString() const {
  return Str("设置NPC:" + T(Text(Unit)) + "警戒在" + T(Text(Pos)));
}
void NpcSetGuardPosition::DoAction(EventTriggerAdapter& api, const EventArguments& args) {
  IGuardUnit* g = GuardOf(Unit, api, args);
  if (g == nullptr) return;
  // Evaluated only once the unit has proved to be a guard. A null position leaves the present post
  // as it is.
  const Ref<CommonLang::Vector::Vector2> p = Eval(Pos, api, args, "Pos");
  if (p != nullptr) g->SetOrginPosition(p->X(), p->Y());
}

CL_TYPE(NpcAttackToWayPoint, "CommonAI.Zone.ZoneEditor.EventTrigger.NpcAttackToWayPoint",
        AbstractAction) {
  t.Attr<DescAttribute>("NPC向路点进发", kNpcCategory);
  CL_FIELDS(t, Unit, WayPoint);
  t.Member("Unit").Attr<DescAttribute>("NPC单位");
  t.Member("WayPoint").Attr<DescAttribute>("路点入口");
}
NpcAttackToWayPoint::NpcAttackToWayPoint()
    : Unit(New<UnitValue::Trigging>()), WayPoint(New<FlagValue::EditorPoint>()) {}
Str NpcAttackToWayPoint::ToString() const {
  return Str("NPC:" + T(Text(Unit)) + "向" + T(Text(WayPoint)) + "进发");
}
void NpcAttackToWayPoint::DoAction(EventTriggerAdapter& api, const EventArguments& args) {
  IGuardUnit* g = GuardOf(Unit, api, args);
  if (g == nullptr) return;
  // Declared outside the if so that the flag stays referenced until AttackTo has returned.
  Ref<Instance::InstanceFlag> hold;
  if (auto* wp = WayPointOf(WayPoint, api, args, hold)) g->AttackTo(wp);
}

CL_TYPE(NpcPatrolWithWayPoint, "CommonAI.Zone.ZoneEditor.EventTrigger.NpcPatrolWithWayPoint",
        AbstractAction) {
  t.Attr<DescAttribute>("NPC巡逻", kNpcCategory);
  CL_FIELDS(t, Unit, WayPoint, HoldMinTimeSEC, HoldMaxTimeSEC);
  t.Member("Unit").Attr<DescAttribute>("NPC单位");
  t.Member("WayPoint").Attr<DescAttribute>("路点入口");
  t.Member("HoldMinTimeSEC").Attr<DescAttribute>("切换路点待机最小时间(秒)");
  t.Member("HoldMaxTimeSEC").Attr<DescAttribute>("切换路点待机最大时间(秒)");
}
NpcPatrolWithWayPoint::NpcPatrolWithWayPoint()
    : Unit(New<UnitValue::Trigging>()),
      WayPoint(New<FlagValue::EditorPoint>()),
      HoldMinTimeSEC(New<RealValue::VALUE>(0.0f)),
      HoldMaxTimeSEC(New<RealValue::VALUE>(0.0f)) {}
// The hold times are left out, so two patrols that differ only in their waits read the same.
Str NpcPatrolWithWayPoint::ToString() const {
  return Str("NPC:" + T(Text(Unit)) + "在" + T(Text(WayPoint)) + "巡逻");
}
// Resolves the unit, then the way point, then the hold times. Failing either of the first two ends
// the order before the times are evaluated.
void NpcPatrolWithWayPoint::DoAction(EventTriggerAdapter& api, const EventArguments& args) {
  IGuardUnit* g = GuardOf(Unit, api, args);
  if (g == nullptr) return;
  Ref<Instance::InstanceFlag> hold;
  auto* wp = WayPointOf(WayPoint, api, args, hold);
  if (wp == nullptr) return;
  const float minSEC = Eval(HoldMinTimeSEC, api, args, "HoldMinTimeSEC");
  const float maxSEC = Eval(HoldMaxTimeSEC, api, args, "HoldMaxTimeSEC");
  // Minimum first, then maximum: 1.5 and 3 seconds arrive as 1500 and 3000, and the defaults as 0
  // and 0.
  g->PatrolWith(wp, ToMS(minSEC), ToMS(maxSEC));
}

CL_TYPE(NpcFollowAndGuardUnit, "CommonAI.Zone.ZoneEditor.EventTrigger.NpcFollowAndGuardUnit",
        AbstractAction) {
  t.Attr<DescAttribute>("NPC跟随并警戒", kNpcCategory);
  CL_FIELDS(t, Unit, VIP);
  t.Member("Unit").Attr<DescAttribute>("NPC单位");
  t.Member("VIP").Attr<DescAttribute>("跟随的单位");
}
NpcFollowAndGuardUnit::NpcFollowAndGuardUnit()
    : Unit(New<UnitValue::Trigging>()), VIP(New<UnitValue::Editor>()) {}
Str NpcFollowAndGuardUnit::ToString() const {
  return Str("NPC:" + T(Text(Unit)) + "跟随" + T(Text(VIP)));
}
void NpcFollowAndGuardUnit::DoAction(EventTriggerAdapter& api, const EventArguments& args) {
  IGuardUnit* g = GuardOf(Unit, api, args);
  if (g == nullptr) return;
  const Ref<InstanceUnit> vip = Eval(VIP, api, args, "VIP");
  // The escorted unit can be any InstanceUnit; only the escort has to be an IGuardUnit. With no
  // escorted unit, no order is given.
  if (vip != nullptr) g->GuardUnit(vip.get());
}

CL_TYPE(NpcFollowAndAttackUnit, "CommonAI.Zone.ZoneEditor.EventTrigger.NpcFollowAndAttackUnit",
        AbstractAction) {
  t.Attr<DescAttribute>("NPC追踪并战斗", kNpcCategory);
  // Reason is a plain enum, not a value expression, so it is fixed when the action is set up and
  // not evaluated on each run.
  CL_FIELDS(t, Unit, Target, Reason);
  t.Member("Unit").Attr<DescAttribute>("NPC单位");
  t.Member("Target").Attr<DescAttribute>("目标单位");
  t.Member("Reason").Attr<DescAttribute>("攻击原因");
}
NpcFollowAndAttackUnit::NpcFollowAndAttackUnit()
    : Unit(New<UnitValue::Trigging>()), Target(New<UnitValue::Editor>()) {}
Str NpcFollowAndAttackUnit::ToString() const {
  return Str("NPC:" + T(Text(Unit)) + "攻击" + T(Text(Target)));
}
void NpcFollowAndAttackUnit::DoAction(EventTriggerAdapter& api, const EventArguments& args) {
  IGuardUnit* g = GuardOf(Unit, api, args);
  if (g == nullptr) return;
  const Ref<InstanceUnit> target = Eval(Target, api, args, "Target");
  if (target != nullptr) g->FollowAndAttack(target.get(), Reason);
}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
