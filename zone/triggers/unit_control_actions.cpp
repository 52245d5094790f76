/*
 * Gives trigger scripts commands that make a unit idle, play an action, move, turn or launch a
 * skill, either one at a time or as a queue. Each shared command is a template over a side, Manual
 * or Force, and Ops turns it into calls on that side's kind of unit. Run alone, a command
 * evaluates its fields and issues the order without waiting. In a queue, QueueRun reads the
 * command's fields itself instead of calling its DoAction, and passes a handler that starts the
 * next command when the current one stops. A change to a command's behaviour therefore usually
 * concerns both its DoAction and QueueRun::Run.
 */
#include "zone/triggers/unit_control_actions.h"

#include <deque>
#include <memory>
#include <string>
#include <utility>

#include "base/binding/desc_attributes.h"
#include "base/lang/numeric.h"
#include "base/math/vector2.h"
#include "zone/data/skill_template.h"
#include "zone/editor/editor_attributes.h"
#include "zone/instance/zone_way_point.h"
#include "zone/triggers/event_arguments.h"
#include "zone/triggers/event_trigger_adapter.h"
#include "zone/triggers/kind_registration.h"
#include "zone/triggers/kind_type.h"
#include "zone/units/i_guard_unit.h"
#include "zone/units/instance_manual.h"
#include "zone/units/instance_unit.h"
#include "zone/units/instance_unit_ai_states.h"
#include "zone/units/instance_unit_states.h"

namespace CommonAI::Zone::Helper {
CL_ENUM(AttackReason, "CommonAI.Zone.Helper.AttackReason", Attack, Look, Damaged, MoveBlocked,
        Tracing) {}
}  // namespace CommonAI::Zone::Helper

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

using CommonLang::DescAttribute;
using CommonLang::ListAttribute;
using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;
using CommonLang::TypeBuilder;
using CommonLang::TypeMeta;
using CommonLang::WeakRef;
using Instance::InstanceManual;
using Instance::InstanceUnit;
using StopHandler = InstanceUnit::State::StateStopHandler;

namespace {

// Str values are turned into std::string here so that the ToString methods can join them with
// plus.
std::string S(const Str& s) {
  return s.str();
}

}  // namespace

// Base of the manual commands and the element type of a manual queue's list, which keeps force
// commands out of it.
CL_ABSTRACT_TYPE(ManualUnitAction, "CommonAI.Zone.ZoneEditor.EventTrigger.ManualUnitAction",
                 AbstractAction) {
  t.Attr<DescAttribute>("手动控制", "单位 - 手动控制");
}
// The same role for the force side: a force queue's list takes commands derived from this type.
CL_ABSTRACT_TYPE(ForceUnitAction, "CommonAI.Zone.ZoneEditor.EventTrigger.ForceUnitAction",
                 AbstractAction) {
  t.Attr<DescAttribute>("强制动作", "单位 - 剧情/强制动作");
}

// ---- The two sides ----
//
// Each side names its kinds, gives its default unit and says how a
// command reaches its kind of unit, on its own ("single") or inside a
// queue (with the handler that lets the queue go on).

namespace unit_control_rows {

// Declared without a body, so using a side that has no specialisation below fails to compile.
template <class Side>
struct Ops;

// A manual unit has queue calls of its own that take the stop handler, so this side mostly
// forwards to them.
template <>
struct Ops<Manual> {
  using UnitT = InstanceManual;
  static constexpr const char* kPrefix = "手动控制";
  static constexpr const char* kCategory = "单位 - 手动控制";
  static constexpr const char* kIdle = "CommonAI.Zone.ZoneEditor.EventTrigger.ManualUnitIdleAction";
  static constexpr const char* kDoAction =
      "CommonAI.Zone.ZoneEditor.EventTrigger.ManualUnitDoClientAction";
  static constexpr const char* kMove = "CommonAI.Zone.ZoneEditor.EventTrigger.ManualUnitMoveAction";
  static constexpr const char* kFaceTo =
      "CommonAI.Zone.ZoneEditor.EventTrigger.ManualUnitFaceToAction";
  static constexpr const char* kLaunchSkill =
      "CommonAI.Zone.ZoneEditor.EventTrigger.ManualUnitLaunchSkillAction";
  static constexpr const char* kQueue =
      "CommonAI.Zone.ZoneEditor.EventTrigger.ManualUnitControlQueue";

  static Ref<UnitValue> DefaultUnit() { return New<UnitValue::Editor>(); }
  // Gives null for a null unit and also for a unit that is not manual, so callers need a single
  // check.
  static UnitT* Cast(InstanceUnit* u) { return dynamic_cast<InstanceManual*>(u); }

  // Serves both uses: a command on its own passes a null handler, a queue passes one that goes on
  // with the next command.
  static void Idle(UnitT& u, float sec, StopHandler over) { u.queueIdle(sec, std::move(over)); }
  static void DoAction(UnitT& u, float sec, const Str& name, StopHandler over) {
    u.queueDoAction(sec, name, std::move(over));
  }
  // On its own a move is not queued: it starts now where the state allows.
  static void SingleMove(UnitT& u, float x, float y) { u.startMoveTo(x, y); }
  static void QueueMove(UnitT& u, float x, float y, StopHandler over) {
    u.queueMoveTo(x, y, std::move(over));
  }
  // On its own the launch does not read RandomSkill (kept for result
  // parity): it launches the given skill at once, without a target.
  static void SingleLaunch(UnitT& u, IEditorValueAdapter&, const EventArguments&,
                           const Ref<BooleanValue>&, int32_t skillID) {
    u.launchSkill(skillID, InstanceUnit::LaunchSkillParam());
  }
  static void QueueLaunch(UnitT& u, int32_t skillID, bool random, StopHandler over) {
    u.queueLaunchSkill(skillID, random, std::move(over));
  }
};

// This side works on any InstanceUnit. Orders that take time are built as state objects and handed
// to queueCurrentState, rather than sent through calls made for each order.
template <>
struct Ops<Force> {
  using UnitT = InstanceUnit;
  static constexpr const char* kPrefix = "强制动作";
  static constexpr const char* kCategory = "单位 - 剧情/强制动作";
  static constexpr const char* kIdle = "CommonAI.Zone.ZoneEditor.EventTrigger.ForceUnitIdleAction";
  static constexpr const char* kDoAction =
      "CommonAI.Zone.ZoneEditor.EventTrigger.ForceUnitDoAction";
  static constexpr const char* kMove = "CommonAI.Zone.ZoneEditor.EventTrigger.ForceUnitMoveAction";
  static constexpr const char* kFaceTo =
      "CommonAI.Zone.ZoneEditor.EventTrigger.ForceUnitFaceToAction";
  static constexpr const char* kLaunchSkill =
      "CommonAI.Zone.ZoneEditor.EventTrigger.ForceUnitLaunchSkillAction";
  static constexpr const char* kQueue =
      "CommonAI.Zone.ZoneEditor.EventTrigger.ForceUnitControlQueue";

  static Ref<UnitValue> DefaultUnit() { return New<UnitValue::Trigging>(); }
  static UnitT* Cast(InstanceUnit* u) { return u; }

  // The state runs now when the current one allows it, else next.
  static void Force(UnitT& u, Ref<InstanceUnit::State> s, StopHandler over) {
    // The handler is attached before the state is queued, because the state may start at once, and
    // a handler added afterwards could miss its stop. Commands on their own pass a null handler,
    // which is not added.
    if (over) s->AddStopOnce(std::move(over));
    u.queueCurrentState(std::move(s));
  }
  static void Idle(UnitT& u, float sec, StopHandler over) {
    Force(u, New<InstanceUnit::ForceStateIdleTime>(u, sec), std::move(over));
  }
  static void DoAction(UnitT& u, float sec, const Str& name, StopHandler over) {
    Force(u, New<InstanceUnit::ForceStateActionTime>(u, sec, name), std::move(over));
  }
  // Unlike the manual side, a single move here is the queued move without a handler.
  static void SingleMove(UnitT& u, float x, float y) { QueueMove(u, x, y, nullptr); }
  static void QueueMove(UnitT& u, float x, float y, StopHandler over) {
    Force(u, New<InstanceUnit::ForceStateMoveTo>(u, x, y), std::move(over));
  }
  static void SingleLaunch(UnitT& u, IEditorValueAdapter& api, const EventArguments& args,
                           const Ref<BooleanValue>& random, int32_t skillID) {
    // This side does evaluate RandomSkill for a single launch, which is why SingleLaunch takes the
    // adapter and the arguments.
    QueueLaunch(u, skillID, Eval(random, api, args, "RandomSkill"), nullptr);
  }
  // The state reports the skill's end itself (or its own stop when no
  // skill launched).
  static void QueueLaunch(UnitT& u, int32_t skillID, bool random, StopHandler over) {
    // Does not go through Force, since that would tie the handler to the stop of the state. Here
    // the handler goes into the state's constructor and the state decides when to call it.
    u.queueCurrentState(
        New<InstanceUnit::ForceStateLaunchSkill>(u, skillID, random, std::move(over)));
  }
};

}  // namespace unit_control_rows

using unit_control_rows::Force;
using unit_control_rows::Manual;
using unit_control_rows::Ops;

namespace {

// The unit a command's Unit field yields, when it is of the side's kind.
template <class Side>
typename Ops<Side>::UnitT* SideUnit(const Ref<UnitValue>& field, IEditorValueAdapter& api,
                                    const EventArguments& args) {
  // The result is null when the field yields no unit or one of the wrong kind, and every caller
  // then leaves without an error. The returned pointer does not own the unit.
  const Ref<InstanceUnit> u = Eval(field, api, args, "Unit");
  return Ops<Side>::Cast(u.get());
}

template <class Side>
std::string Prefixed(const Ref<UnitValue>& unit) {
  // Puts the side's label before the unit, for the full text of a command. ToActionString leaves
  // this part out, because a queue's text names its unit once at the front.
  return std::string(Ops<Side>::kPrefix) + "(" + S(Text(unit)) + ")";
}

}  // namespace

// ---- Idle ----

template <class Side>
UnitIdleCommand<Side>::UnitIdleCommand()
    : Unit(Ops<Side>::DefaultUnit()), TimeSEC(New<RealValue::VALUE>()) {}

template <class Side>
const TypeMeta& UnitIdleCommand<Side>::StaticType() {
  // Side::Base becomes the described base type, which makes the manual and the force version of
  // one command two separate kinds.
  return KindType<UnitIdleCommand, typename Side::Base>(
      Ops<Side>::kIdle, [](TypeBuilder<UnitIdleCommand>& t) {
        t.template Attr<DescAttribute>("单位待机", Ops<Side>::kCategory);
        // CL_FIELDS declares the members first, and the Member calls then refer to them by name to
        // add labels. A renamed field has to be changed in both places.
        CL_FIELDS(t, Unit, TimeSEC);
        t.Member("Unit").template Attr<DescAttribute>("单位");
        t.Member("TimeSEC").template Attr<DescAttribute>("待机时间");
      });
}

template <class Side>
Str UnitIdleCommand<Side>::ToString() const {
  return Str(Prefixed<Side>(Unit) + "待机" + S(Text(TimeSEC)) + "秒");
}
template <class Side>
Str UnitIdleCommand<Side>::ToActionString() const {
  return Str("待机" + S(Text(TimeSEC)) + "秒");
}
template <class Side>
void UnitIdleCommand<Side>::DoAction(EventTriggerAdapter& api, const EventArguments& args) {
  auto* u = SideUnit<Side>(Unit, api, args);
  if (u == nullptr) return;
  // The null handler means that nothing follows when the idle time is over. The script goes on at
  // once and does not wait for the unit.
  Ops<Side>::Idle(*u, Eval(TimeSEC, api, args, "TimeSEC"), nullptr);
}

// ---- Play an action ----

template <class Side>
UnitDoActionCommand<Side>::UnitDoActionCommand()
    : Unit(Ops<Side>::DefaultUnit()), TimeSEC(New<RealValue::VALUE>()) {}

template <class Side>
const TypeMeta& UnitDoActionCommand<Side>::StaticType() {
  return KindType<UnitDoActionCommand, typename Side::Base>(
      Ops<Side>::kDoAction, [](TypeBuilder<UnitDoActionCommand>& t) {
        t.template Attr<DescAttribute>("单位做动作", Ops<Side>::kCategory);
        CL_FIELDS(t, Unit, ActionName, TimeSEC);
        t.Member("Unit").template Attr<DescAttribute>("单位");
        t.Member("ActionName").template Attr<DescAttribute>("动作名字");
        t.Member("TimeSEC").template Attr<DescAttribute>("动作持续时间(秒)");
      });
}

template <class Side>
Str UnitDoActionCommand<Side>::ToString() const {
  return Str(Prefixed<Side>(Unit) + "做动作" + ActionName.str());
}
template <class Side>
Str UnitDoActionCommand<Side>::ToActionString() const {
  return Str("做动作" + ActionName.str());
}
template <class Side>
void UnitDoActionCommand<Side>::DoAction(EventTriggerAdapter& api, const EventArguments& args) {
  auto* u = SideUnit<Side>(Unit, api, args);
  if (u == nullptr) return;
  // TimeSEC is evaluated on each run, while ActionName is plain stored text and is passed as it
  // stands.
  Ops<Side>::DoAction(*u, Eval(TimeSEC, api, args, "TimeSEC"), ActionName, nullptr);
}

// ---- Move ----

template <class Side>
UnitMoveCommand<Side>::UnitMoveCommand()
    : Unit(Ops<Side>::DefaultUnit()), Pos(New<PositionValue::VALUE>()) {}

template <class Side>
const TypeMeta& UnitMoveCommand<Side>::StaticType() {
  return KindType<UnitMoveCommand, typename Side::Base>(
      Ops<Side>::kMove, [](TypeBuilder<UnitMoveCommand>& t) {
        t.template Attr<DescAttribute>("单位移动", Ops<Side>::kCategory);
        CL_FIELDS(t, Unit, Pos);
        t.Member("Unit").template Attr<DescAttribute>("单位");
        t.Member("Pos").template Attr<DescAttribute>("位置");
      });
}

template <class Side>
Str UnitMoveCommand<Side>::ToString() const {
  return Str(Prefixed<Side>(Unit) + "移动到" + S(Text(Pos)));
}
template <class Side>
Str UnitMoveCommand<Side>::ToActionString() const {
  return Str("移动到" + S(Text(Pos)));
}
template <class Side>
void UnitMoveCommand<Side>::DoAction(EventTriggerAdapter& api, const EventArguments& args) {
  auto* u = SideUnit<Side>(Unit, api, args);
  if (u == nullptr) return;
  const Ref<CommonLang::Vector::Vector2> p = Eval(Pos, api, args, "Pos");
  // Without a position the unit gets no order. In a queue the same case moves on to the next
  // command.
  if (p == nullptr) return;
  // The sides differ here: a manual unit starts moving straight away, while a forced unit gets a
  // state that may have to wait for the current one.
  Ops<Side>::SingleMove(*u, p->X(), p->Y());
}

// ---- Turn ----

template <class Side>
UnitFaceToCommand<Side>::UnitFaceToCommand()
    : Unit(Ops<Side>::DefaultUnit()), Direction(New<RealValue::VALUE>()) {}

template <class Side>
const TypeMeta& UnitFaceToCommand<Side>::StaticType() {
  return KindType<UnitFaceToCommand, typename Side::Base>(
      Ops<Side>::kFaceTo, [](TypeBuilder<UnitFaceToCommand>& t) {
        t.template Attr<DescAttribute>("单位改变朝向", Ops<Side>::kCategory);
        CL_FIELDS(t, Unit, Direction);
        t.Member("Unit").template Attr<DescAttribute>("单位");
        t.Member("Direction").template Attr<DescAttribute>("方向");
      });
}

template <class Side>
Str UnitFaceToCommand<Side>::ToString() const {
  return Str(Prefixed<Side>(Unit) + "转向到" + S(Text(Direction)));
}
template <class Side>
Str UnitFaceToCommand<Side>::ToActionString() const {
  return Str("转向到" + S(Text(Direction)));
}
template <class Side>
void UnitFaceToCommand<Side>::DoAction(EventTriggerAdapter& api, const EventArguments& args) {
  auto* u = SideUnit<Side>(Unit, api, args);
  if (u == nullptr) return;
  // Turning is a direct call on both sides and leaves no state behind, so it needs no entry in Ops
  // and no stop handler.
  u->faceTo(Eval(Direction, api, args, "Direction"));
}

// ---- Launch a skill ----

template <class Side>
UnitLaunchSkillCommand<Side>::UnitLaunchSkillCommand()
    : Unit(Ops<Side>::DefaultUnit()), RandomSkill(New<BooleanValue::VALUE>()) {}

template <class Side>
const TypeMeta& UnitLaunchSkillCommand<Side>::StaticType() {
  return KindType<UnitLaunchSkillCommand, typename Side::Base>(
      Ops<Side>::kLaunchSkill, [](TypeBuilder<UnitLaunchSkillCommand>& t) {
        t.template Attr<DescAttribute>("单位释放技能", Ops<Side>::kCategory);
        CL_FIELDS(t, Unit, RandomSkill, SkillTemplateID);
        t.Member("Unit").template Attr<DescAttribute>("单位");
        t.Member("RandomSkill")
            .template Attr<DescAttribute>("随机技能，如果为True，则SkillTemplateID无效");
        // The attribute ties this plain number to the SkillTemplate type, so it is marked as the
        // ID of a template and not as a free integer.
        t.Member("SkillTemplateID")
            .template Attr<DescAttribute>("技能模板ID")
            .template Attr<TemplateIDAttribute>(&SkillTemplate::StaticType());
      });
}

template <class Side>
Str UnitLaunchSkillCommand<Side>::ToString() const {
  return Str(Prefixed<Side>(Unit) + "释放技能" + std::to_string(SkillTemplateID));
}
template <class Side>
Str UnitLaunchSkillCommand<Side>::ToActionString() const {
  return Str("释放技能" + std::to_string(SkillTemplateID));
}
template <class Side>
void UnitLaunchSkillCommand<Side>::DoAction(EventTriggerAdapter& api, const EventArguments& args) {
  auto* u = SideUnit<Side>(Unit, api, args);
  if (u == nullptr) return;
  // RandomSkill is passed on unevaluated, because only the force side reads it for a single
  // launch.
  Ops<Side>::SingleLaunch(*u, api, args, RandomSkill, SkillTemplateID);
}

// ---- Manual-only commands ----

CL_TYPE(ManualUnitFocuseAttackAction,
        "CommonAI.Zone.ZoneEditor.EventTrigger.ManualUnitFocuseAttackAction", ManualUnitAction) {
  t.Attr<DescAttribute>("开始攻击单位", "单位 - 手动控制");
  CL_FIELDS(t, Unit, Target);
  t.Member("Unit").Attr<DescAttribute>("单位");
  t.Member("Target").Attr<DescAttribute>("目标");
}

ManualUnitFocuseAttackAction::ManualUnitFocuseAttackAction()
    : Unit(New<UnitValue::Editor>()), Target(New<UnitValue::Editor>()) {}

Str ManualUnitFocuseAttackAction::ToString() const {
  return Str(Prefixed<Manual>(Unit) + "开始攻击单位" + S(Text(Target)));
}
Str ManualUnitFocuseAttackAction::ToActionString() const {
  return Str("开始攻击单位" + S(Text(Target)));
}
void ManualUnitFocuseAttackAction::DoAction(EventTriggerAdapter& api, const EventArguments& args) {
  auto* u = SideUnit<Manual>(Unit, api, args);
  if (u == nullptr) return;
  const Ref<InstanceUnit> target = Eval(Target, api, args, "Target");
  // With no target the unit keeps doing what it did.
  if (target != nullptr) u->focuseAttack(*target);
}

CL_TYPE(ManualUnitWaitCommandAction,
        "CommonAI.Zone.ZoneEditor.EventTrigger.ManualUnitWaitCommandAction", ManualUnitAction) {
  t.Attr<DescAttribute>("等待下一条指令(仅队列中有效)", "单位 - 手动控制");
  CL_FIELDS(t, WaitTimeSEC);
  t.Member("WaitTimeSEC").Attr<DescAttribute>("等待时间");
}

ManualUnitWaitCommandAction::ManualUnitWaitCommandAction() : WaitTimeSEC(New<RealValue::VALUE>()) {}

Str ManualUnitWaitCommandAction::ToString() const {
  return Str("等待" + S(Text(WaitTimeSEC)) + "秒");
}
// This command has no Unit field, so its short and full texts are the same.
Str ManualUnitWaitCommandAction::ToActionString() const {
  return ToString();
}
// Does nothing on its own. The waiting is done by QueueRun::Run, which reads WaitTimeSEC and calls
// the unit's wait.
void ManualUnitWaitCommandAction::DoAction(EventTriggerAdapter&, const EventArguments&) {}

// ---- Queues ----

namespace {

// One run of a control queue. The handlers it gives the unit own it; it
// keeps the script, the arguments and the unit only weakly, and ends
// (silently) as soon as any of them is gone or the script is disposed.
template <class Side>
class QueueRun : public std::enable_shared_from_this<QueueRun<Side>> {
 public:
  using UnitT = typename Ops<Side>::UnitT;
  using Command = typename Side::Base;

  // The adapter and the unit are turned into weak references here. If either has no shared owner,
  // its weak reference is empty and the first Next ends the run.
  QueueRun(EventTriggerAdapter& api, const EventArguments& args, UnitT& unit,
           const CommonLang::List<Ref<Command>>& actions)
      : mApi(Weak(api)), mUnit(Weak(unit)) {
    // A subscription's own arguments object is shared, so that later
    // commands see a later firing's values; a loose one is copied.
    mArgs = Weak(args);
    // An expired reference means that the arguments have no shared owner, so the run makes a copy
    // and owns it.
    if (mArgs.expired()) mOwnArgs = args.Clone();
    // The commands are copied into the run's own queue because Next removes them one by one. The
    // script's list stays whole, and two firings give two runs that each go through all commands.
    for (const Ref<Command>& a : actions) mActions.push_back(a);
  }

  // Runs commands until one leaves a state to wait for, or the queue ends.
  void Next() {
    // Commands that finish at once are handled in this loop instead of by recursion. Take turn,
    // move, idle: the first call turns the unit, orders the move and returns. The move's stop
    // calls Next, which orders the idle. The idle's stop calls Next again, which finds the list
    // empty and ends.
    for (;;) {
      // The references are locked afresh in each round, since the command before may have disposed
      // the script or removed the unit. The locked copies then keep all three objects alive while
      // the command runs.
      const Ref<EventTriggerAdapter> api = mApi.lock();
      if (api == nullptr || api->IsDisposed()) return;
      const Ref<UnitT> unit = mUnit.lock();
      if (unit == nullptr || unit->IsDesposed()) return;
      // Exactly one source is used: the run's own copy if it made one, else the shared arguments
      // for as long as their owner keeps them.
      Ref<const EventArguments> args = mOwnArgs;
      if (args == nullptr) args = mArgs.lock();
      if (args == nullptr) return;
      if (mActions.empty()) return;
      // The command is taken off the list before it runs. If its state stops at once, the handler
      // enters Next while Run is still active, and it must find the following command and not this
      // one again.
      const Ref<Command> cmd = std::move(mActions.front());
      mActions.pop_front();
      // A null entry ends the whole run, whereas a command of an unknown kind is skipped.
      if (cmd == nullptr) return;
      try {
        // Later calls come from the unit's handlers and not from the trigger, so errors are caught
        // here. The first call, made from DoAction, has the same guard: a failing command ends its
        // queue but not the trigger that started it.
        api->TakeStep();
        if (!Run(*api, *args, *unit, *cmd)) return;
      } catch (const EventScriptBudgetExceeded&) {
        return;  // logged where the budget ran out
      } catch (const CommonLang::Exception& e) {
        // Outside the script's run no one else would see it.
        EventTriggerAdapter::log().Warn(Str("Control queue ended"), e);
        return;
      }
    }
  }

 private:
  template <class T>
  static WeakRef<T> Weak(T& obj) {
    // The lock gives null when no shared owner exists, and the result is then an empty weak
    // reference. Otherwise the reference built below shares that owner's lifetime but points to
    // the object as type T, even if weak_from_this belongs to a base class.
    const auto self = obj.weak_from_this().lock();
    if (self == nullptr) return {};
    return Ref<T>(self, &obj);
  }

  StopHandler OnStop() {
    // Capturing the shared pointer is what keeps the run alive between commands. If the unit drops
    // the handler without calling it, the run is freed and the queue ends there.
    return [self = this->shared_from_this()](InstanceUnit&, InstanceUnit::State&) { self->Next(); };
  }

  // True to go on at once, false when a handler will go on.
  bool Run(EventTriggerAdapter& api, const EventArguments& args, UnitT& unit, Command& cmd) {
    using O = Ops<Side>;
    // Fields are evaluated when a command's turn comes, not when the queue starts. The command's
    // own Unit field is not read: the whole queue acts on the queue's unit.
    if (auto* c = dynamic_cast<UnitIdleCommand<Side>*>(&cmd)) {
      O::Idle(unit, Eval(c->TimeSEC, api, args, "TimeSEC"), OnStop());
      return false;
    }
    if (auto* c = dynamic_cast<UnitMoveCommand<Side>*>(&cmd)) {
      const Ref<CommonLang::Vector::Vector2> p = Eval(c->Pos, api, args, "Pos");
      // No order was given, so no stop would ever call Next. Returning true lets the loop carry
      // on.
      if (p == nullptr) return true;
      O::QueueMove(unit, p->X(), p->Y(), OnStop());
      return false;
    }
    if (auto* c = dynamic_cast<UnitFaceToCommand<Side>*>(&cmd)) {
      unit.faceTo(Eval(c->Direction, api, args, "Direction"));
      // A turn leaves no state to wait for, so the next command follows in the same call.
      return true;
    }
    if (auto* c = dynamic_cast<UnitLaunchSkillCommand<Side>*>(&cmd)) {
      // In a queue RandomSkill is evaluated on both sides, unlike a manual launch on its own.
      O::QueueLaunch(unit, c->SkillTemplateID, Eval(c->RandomSkill, api, args, "RandomSkill"),
                     OnStop());
      return false;
    }
    if (auto* c = dynamic_cast<UnitDoActionCommand<Side>*>(&cmd)) {
      O::DoAction(unit, Eval(c->TimeSEC, api, args, "TimeSEC"), c->ActionName, OnStop());
      return false;
    }
    // For the force side this block is discarded at compile time, so the code inside can treat the
    // unit as an InstanceManual.
    if constexpr (std::is_same_v<Side, Manual>) {
      if (auto* c = dynamic_cast<ManualUnitFocuseAttackAction*>(&cmd)) {
        const Ref<InstanceUnit> target = Eval(c->Target, api, args, "Target");
        if (target != nullptr) unit.focuseAttack(*target);
        // The attack order takes no handler, so the queue goes on at once whether or not a target
        // was found. A wait command after it gives the attack time.
        return true;
      }
      if (auto* c = dynamic_cast<ManualUnitWaitCommandAction*>(&cmd)) {
        // The callback of wait takes no arguments, so it cannot be the handler from OnStop, but it
        // holds the run in the same way.
        unit.wait(Eval(c->WaitTimeSEC, api, args, "WaitTimeSEC"),
                  [self = this->shared_from_this()] { self->Next(); });
        return false;
      }
    }
    // A command of no known kind is passed over.
    return true;
  }

  WeakRef<EventTriggerAdapter> mApi;
  // Kept weak because the unit holds the handlers and the handlers own the run. A strong reference
  // back would close a circle that keeps the unit alive.
  WeakRef<UnitT> mUnit;
  WeakRef<const EventArguments> mArgs;
  // Set only when the arguments passed in had no shared owner. It is strong because nothing else
  // holds the copy.
  Ref<const EventArguments> mOwnArgs;
  // The commands still to run, with the next one at the front.
  std::deque<Ref<Command>> mActions;
};

}  // namespace

// Actions starts as an empty list, with which DoAction does nothing.
template <class Side>
UnitControlQueue<Side>::UnitControlQueue()
    : Unit(Ops<Side>::DefaultUnit()), Actions(New<CommonLang::List<Ref<typename Side::Base>>>()) {}

template <class Side>
const TypeMeta& UnitControlQueue<Side>::StaticType() {
  return KindType<UnitControlQueue, AbstractAction>(
      Ops<Side>::kQueue, [](TypeBuilder<UnitControlQueue>& t) {
        t.template Attr<DescAttribute>("一系列动作", Ops<Side>::kCategory);
        CL_FIELDS(t, Unit, Actions);
        t.Member("Unit").template Attr<DescAttribute>("单位");
        // The list attribute names the side's base type, which limits the entries to that side's
        // commands.
        t.Member("Actions")
            .template Attr<DescAttribute>("动作序列")
            .template Attr<ListAttribute>(&Side::Base::StaticType());
      });
}

template <class Side>
Str UnitControlQueue<Side>::ToString() const {
  // Each step adds its short text and an arrow, and END closes the line: steps A and B give "A ->
  // B -> END", an empty list just "END". A null entry shows as a bare arrow.
  std::string steps;
  if (Actions != nullptr) {
    for (const auto& a : *Actions)
      steps += S(a == nullptr ? Str("") : a->ToActionString()) + " -> ";
  }
  return Str("(" + S(Text(Unit)) + ")执行序列: " + steps + "END");
}

template <class Side>
void UnitControlQueue<Side>::DoAction(EventTriggerAdapter& api, const EventArguments& args) {
  auto* u = SideUnit<Side>(Unit, api, args);
  if (u == nullptr || Actions == nullptr || Actions->Count() == 0) return;
  // The reference made here lasts only for this statement. When Next returns, the run lives on
  // through the handler it gave the unit, or is freed if no command had to wait. It has to be
  // created through New, because OnStop calls shared_from_this.
  New<QueueRun<Side>>(api, args, *u, *Actions)->Next();
}

// The template members are defined in this source file, so both sides of every shared command and
// of the queue are instantiated here for other sources to link to.
template class UnitIdleCommand<Manual>;
template class UnitDoActionCommand<Manual>;
template class UnitMoveCommand<Manual>;
template class UnitFaceToCommand<Manual>;
template class UnitLaunchSkillCommand<Manual>;
template class UnitControlQueue<Manual>;
template class UnitIdleCommand<Force>;
template class UnitDoActionCommand<Force>;
template class UnitMoveCommand<Force>;
template class UnitFaceToCommand<Force>;
template class UnitLaunchSkillCommand<Force>;
template class UnitControlQueue<Force>;

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

// The commands before the queues: a queue's list names the commands
// registered when it is described.
void RegisterUnitControlKinds(CommonLang::CodeModule& module) {
  // The abstract base is added first, then the commands derived from it, and the queue that lists
  // them after that. The force side below keeps the same order.
  module.Add<ManualUnitAction>();
  module.Add<ManualUnitIdleAction>();
  module.Add<ManualUnitDoClientAction>();
  module.Add<ManualUnitMoveAction>();
  module.Add<ManualUnitFaceToAction>();
  module.Add<ManualUnitLaunchSkillAction>();
  module.Add<ManualUnitFocuseAttackAction>();
  module.Add<ManualUnitWaitCommandAction>();
  module.Add<ManualUnitControlQueue>();
  module.Add<ForceUnitAction>();
  module.Add<ForceUnitIdleAction>();
  module.Add<ForceUnitDoAction>();
  module.Add<ForceUnitMoveAction>();
  module.Add<ForceUnitFaceToAction>();
  module.Add<ForceUnitLaunchSkillAction>();
  module.Add<ForceUnitControlQueue>();
  module.Add<NpcSetGuardPosition>();
  module.Add<NpcAttackToWayPoint>();
  module.Add<NpcPatrolWithWayPoint>();
  module.Add<NpcFollowAndGuardUnit>();
  module.Add<NpcFollowAndAttackUnit>();
}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
