#pragma once

// Unit-control and NPC actions.
//
// Manual commands drive a scripted unit (InstanceManual); forced commands
// put any unit into a forced state. Each runs on its own, or as a member
// of a control queue, which runs its members one after another: a member
// that leaves a state on the unit lets the queue go on when that state
// stops. The five commands both sides share (idle, play an action, move,
// turn, launch a skill) are one class template each over the side's row.
//
// NPC orders hand a guard unit or summon (IGuardUnit) a post, a way-point
// route, a unit to escort or a unit to hunt.
//
// A queue's run keeps only weak handles to the script and the unit: once
// either is disposed, a late completion does nothing more.

#include <cstdint>

#include "base/binding/type_builder.h"
#include "base/lang/list.h"
#include "base/lang/str.h"
#include "zone/instance/attack_range_helper.h"
#include "zone/triggers/abstract_action.h"
#include "zone/triggers/values/boolean_value.h"
#include "zone/triggers/values/flag_value.h"
#include "zone/triggers/values/position_value.h"
#include "zone/triggers/values/real_value.h"
#include "zone/triggers/values/unit_value.h"

namespace CommonAI::Zone::Helper {
CL_ENUM_DECLARE(AttackReason);
}

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

class ManualUnitAction : public AbstractAction {
  CL_REFLECT(ManualUnitAction)
  // The command's short text inside a queue's text.
  virtual CommonLang::Str ToActionString() const = 0;

 protected:
  ManualUnitAction() = default;
};

class ForceUnitAction : public AbstractAction {
  CL_REFLECT(ForceUnitAction)
  virtual CommonLang::Str ToActionString() const = 0;

 protected:
  ForceUnitAction() = default;
};

namespace unit_control_rows {
// The two sides; the rest of each row is with the commands.
struct Manual {
  using Base = ManualUnitAction;
};
struct Force {
  using Base = ForceUnitAction;
};
}  // namespace unit_control_rows

template <class Side>
class UnitIdleCommand : public Side::Base {
  CL_REFLECT(UnitIdleCommand)
  UnitIdleCommand();
  CommonLang::Str ToString() const override;
  CommonLang::Str ToActionString() const override;
  void DoAction(EventTriggerAdapter& api, const EventArguments& args) override;

  CommonLang::Ref<UnitValue> Unit;
  CommonLang::Ref<RealValue> TimeSEC;
};

template <class Side>
class UnitDoActionCommand : public Side::Base {
  CL_REFLECT(UnitDoActionCommand)
  UnitDoActionCommand();
  CommonLang::Str ToString() const override;
  CommonLang::Str ToActionString() const override;
  void DoAction(EventTriggerAdapter& api, const EventArguments& args) override;

  CommonLang::Ref<UnitValue> Unit;
  CommonLang::Str ActionName;
  CommonLang::Ref<RealValue> TimeSEC;
};

template <class Side>
class UnitMoveCommand : public Side::Base {
  CL_REFLECT(UnitMoveCommand)
  UnitMoveCommand();
  CommonLang::Str ToString() const override;
  CommonLang::Str ToActionString() const override;
  void DoAction(EventTriggerAdapter& api, const EventArguments& args) override;

  CommonLang::Ref<UnitValue> Unit;
  CommonLang::Ref<PositionValue> Pos;
};

template <class Side>
class UnitFaceToCommand : public Side::Base {
  CL_REFLECT(UnitFaceToCommand)
  UnitFaceToCommand();
  CommonLang::Str ToString() const override;
  CommonLang::Str ToActionString() const override;
  void DoAction(EventTriggerAdapter& api, const EventArguments& args) override;

  CommonLang::Ref<UnitValue> Unit;
  CommonLang::Ref<RealValue> Direction;
};

template <class Side>
class UnitLaunchSkillCommand : public Side::Base {
  CL_REFLECT(UnitLaunchSkillCommand)
  UnitLaunchSkillCommand();
  CommonLang::Str ToString() const override;
  CommonLang::Str ToActionString() const override;
  void DoAction(EventTriggerAdapter& api, const EventArguments& args) override;

  CommonLang::Ref<UnitValue> Unit;
  CommonLang::Ref<BooleanValue> RandomSkill;
  int32_t SkillTemplateID = 0;
};

// The members run in list order; an empty list does nothing.
template <class Side>
class UnitControlQueue : public AbstractAction {
  CL_REFLECT(UnitControlQueue)
  UnitControlQueue();
  CommonLang::Str ToString() const override;
  void DoAction(EventTriggerAdapter& api, const EventArguments& args) override;

  CommonLang::Ref<UnitValue> Unit;
  CommonLang::Ref<CommonLang::List<CommonLang::Ref<typename Side::Base>>> Actions;
};

using ManualUnitIdleAction = UnitIdleCommand<unit_control_rows::Manual>;
using ManualUnitDoClientAction = UnitDoActionCommand<unit_control_rows::Manual>;
using ManualUnitMoveAction = UnitMoveCommand<unit_control_rows::Manual>;
using ManualUnitFaceToAction = UnitFaceToCommand<unit_control_rows::Manual>;
using ManualUnitLaunchSkillAction = UnitLaunchSkillCommand<unit_control_rows::Manual>;
using ManualUnitControlQueue = UnitControlQueue<unit_control_rows::Manual>;

using ForceUnitIdleAction = UnitIdleCommand<unit_control_rows::Force>;
using ForceUnitDoAction = UnitDoActionCommand<unit_control_rows::Force>;
using ForceUnitMoveAction = UnitMoveCommand<unit_control_rows::Force>;
using ForceUnitFaceToAction = UnitFaceToCommand<unit_control_rows::Force>;
using ForceUnitLaunchSkillAction = UnitLaunchSkillCommand<unit_control_rows::Force>;
using ForceUnitControlQueue = UnitControlQueue<unit_control_rows::Force>;

// Makes the unit follow and attack the target at once.
class ManualUnitFocuseAttackAction : public ManualUnitAction {
  CL_REFLECT(ManualUnitFocuseAttackAction)
  ManualUnitFocuseAttackAction();
  CommonLang::Str ToString() const override;
  CommonLang::Str ToActionString() const override;
  void DoAction(EventTriggerAdapter& api, const EventArguments& args) override;

  CommonLang::Ref<UnitValue> Unit;
  CommonLang::Ref<UnitValue> Target;
};

// Only a queue gives it a meaning: the queue goes on after the wait.
class ManualUnitWaitCommandAction : public ManualUnitAction {
  CL_REFLECT(ManualUnitWaitCommandAction)
  ManualUnitWaitCommandAction();
  CommonLang::Str ToString() const override;
  CommonLang::Str ToActionString() const override;
  void DoAction(EventTriggerAdapter& api, const EventArguments& args) override;

  CommonLang::Ref<RealValue> WaitTimeSEC;
};

// ---- NPC orders ----

class NpcSetGuardPosition : public AbstractAction {
  CL_REFLECT(NpcSetGuardPosition)
  NpcSetGuardPosition();
  CommonLang::Str ToString() const override;
  void DoAction(EventTriggerAdapter& api, const EventArguments& args) override;

  CommonLang::Ref<UnitValue> Unit;
  CommonLang::Ref<PositionValue> Pos;
};

// A flag that is not a way point does nothing.
class NpcAttackToWayPoint : public AbstractAction {
  CL_REFLECT(NpcAttackToWayPoint)
  NpcAttackToWayPoint();
  CommonLang::Str ToString() const override;
  void DoAction(EventTriggerAdapter& api, const EventArguments& args) override;

  CommonLang::Ref<UnitValue> Unit;
  CommonLang::Ref<FlagValue> WayPoint;
};

class NpcPatrolWithWayPoint : public AbstractAction {
  CL_REFLECT(NpcPatrolWithWayPoint)
  NpcPatrolWithWayPoint();
  CommonLang::Str ToString() const override;
  void DoAction(EventTriggerAdapter& api, const EventArguments& args) override;

  CommonLang::Ref<UnitValue> Unit;
  CommonLang::Ref<FlagValue> WayPoint;
  CommonLang::Ref<RealValue> HoldMinTimeSEC;
  CommonLang::Ref<RealValue> HoldMaxTimeSEC;
};

class NpcFollowAndGuardUnit : public AbstractAction {
  CL_REFLECT(NpcFollowAndGuardUnit)
  NpcFollowAndGuardUnit();
  CommonLang::Str ToString() const override;
  void DoAction(EventTriggerAdapter& api, const EventArguments& args) override;

  CommonLang::Ref<UnitValue> Unit;
  CommonLang::Ref<UnitValue> VIP;
};

class NpcFollowAndAttackUnit : public AbstractAction {
  CL_REFLECT(NpcFollowAndAttackUnit)
  NpcFollowAndAttackUnit();
  CommonLang::Str ToString() const override;
  void DoAction(EventTriggerAdapter& api, const EventArguments& args) override;

  CommonLang::Ref<UnitValue> Unit;
  CommonLang::Ref<UnitValue> Target;
  Helper::AttackReason Reason = Helper::AttackReason::Tracing;
};

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
