/*
 * Turns script actions into events for the clients. Each kind builds its event in AsEvent from its
 * fields, and the shared DoAction then evaluates Sender, stamps the result on the event and queues
 * it in the zone. A null event means there is nothing to send and ends the action quietly.
 * ClientActionQueue calls AsEvent on its entries and sends the results as one event. The type
 * blocks name the stored fields and their editor labels, and the registration function at the end
 * adds the kinds to a module.
 */
#include "zone/triggers/client_actions.h"

#include <string>

#include "base/binding/desc_attributes.h"
#include "base/math/vector2.h"
#include "zone/instance/instance_zone.h"
#include "zone/messages/client_events.h"
#include "zone/triggers/event_trigger_adapter.h"
#include "zone/triggers/kind_registration.h"
#include "zone/triggers/values/integer_value.h"
#include "zone/triggers/values/position_value.h"
#include "zone/triggers/values/real_value.h"
#include "zone/triggers/values/unit_value.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

using CommonLang::DescAttribute;
using CommonLang::List;
using CommonLang::ListAttribute;
using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;
using CommonLang::Vector::Vector2;

namespace {

// Makes a new expression on each call, so editing one action's position cannot change another's
// default.
Ref<PositionValue> Origin() {
  return New<PositionValue::VALUE>(0.0f, 0.0f);
}

}  // namespace

// ---- ClientAction ----

CL_ABSTRACT_TYPE(ClientAction, "CommonAI.Zone.ZoneEditor.EventTrigger.ClientAction",
                 AbstractAction) {
  t.Attr<DescAttribute>("客户端");
  // Event scripts store fields under these names, so renaming one cuts existing scripts off from
  // it.
  CL_FIELDS(t, Sender);
  t.Member("Sender").Attr<DescAttribute>("发送给谁(为空表示广播)", "发送者");
}

ClientAction::ClientAction() : Sender(New<UnitValue::Trigging>()) {}

// The event is built first, so Sender is not evaluated when there is nothing to send. A Sender
// expression that yields no unit leaves the event's sender null, which the field's label describes
// as a broadcast; a missing expression throws from Eval.
void ClientAction::DoAction(EventTriggerAdapter& api, const EventArguments& args) {
  const Ref<ClientEvent> evt = AsEvent(api, args);
  if (evt == nullptr) return;
  const Ref<Instance::InstanceUnit> to = Eval(Sender, api, args, "Sender");
  evt->sender = to.get();
  // Without a zone the finished event is dropped without an error.
  if (Instance::InstanceZone* zone = api.ZoneAPI()) zone->queueEvent(evt);
}

// ---- ClientActionQueue ----

CL_TYPE(ClientActionQueue, "CommonAI.Zone.ZoneEditor.EventTrigger.ClientActionQueue",
        ClientAction) {
  t.Attr<DescAttribute>("客户端动作序列", "客户端 - 动作序列");
  CL_FIELDS(t, ActionQueue);
  t.Member("ActionQueue").Attr<DescAttribute>("序列");
  // Gives the list's element type as the base ClientAction, so an entry can be any client action,
  // another queue included.
  t.Member("ActionQueue").Attr<ListAttribute>(&ClientAction::StaticType());
}

ClientActionQueue::ClientActionQueue() : ActionQueue(New<List<Ref<ClientAction>>>()) {}

Str ClientActionQueue::ToString() const {
  Str text("动作序列: ");
  // Returning here for an empty list also keeps the Count() - 1 below from becoming -1.
  if (ActionQueue == nullptr || ActionQueue->Count() == 0) return text;
  const Ref<ClientAction>& last = (*ActionQueue)[ActionQueue->Count() - 1];
  // If the same object stands first and last, as in [a, b, a], the text after the heading is "ab
  // -> a".
  for (const Ref<ClientAction>& action : *ActionQueue) {
    text = text + Text(action);
    // Kept for result parity: an entry that is the last action itself,
    // wherever it stands, gets no separator.
    if (action != last) text = text + Str(" -> ");
  }
  return text;
}

// Uses the entries' AsEvent and not their DoAction, so their own Sender fields are not evaluated
// and the bundle goes out under this queue's Sender. A nested queue becomes a single event here
// and counts as one toward the limit.
Ref<ClientEvent> ClientActionQueue::AsEvent(EventTriggerAdapter& api, const EventArguments& args) {
  auto queue = New<ClientEventQueue>();
  // A missing list gives an empty bundle, not null, so DoAction still queues an event.
  if (ActionQueue == nullptr) return queue;
  for (const Ref<ClientAction>& action : *ActionQueue) {
    // Runs before the null check, so empty entries take a step too.
    api.TakeStep();
    if (action == nullptr) continue;
    Ref<ClientEvent> evt = action->AsEvent(api, args);
    // An entry that yields no event takes no place in the bundle and does not count toward the
    // limit.
    if (evt == nullptr) continue;
    // The queue's count travels as one byte: a longer bundle would reach
    // clients cut short and misframe what follows.
    if (queue->EventQueue->Count() >= ClientEventQueue::kMaxEvents)
      throw EventScriptException("ClientActionQueue holds more than " +
                                 std::to_string(ClientEventQueue::kMaxEvents) + " events");
    // Reached with at most kMaxEvents - 1 events in the list, so a bundle of exactly kMaxEvents
    // still passes. The throw for one more leaves DoAction before it queues anything, so no
    // partial bundle is sent.
    queue->EventQueue->Add(std::move(evt));
  }
  return queue;
}

// ---- ShowCheckPoint ----

CL_TYPE(ShowCheckPoint, "CommonAI.Zone.ZoneEditor.EventTrigger.ShowCheckPoint", ClientAction) {
  t.Attr<DescAttribute>("提示玩家显示箭头(CheckPoint)", "客户端");
  CL_FIELDS(t, Position);
  t.Member("Position").Attr<DescAttribute>("位置");
}

ShowCheckPoint::ShowCheckPoint() : Position(Origin()) {}

Str ShowCheckPoint::ToString() const {
  return Str("提示玩家显示箭头到(") + Text(Position) + Str(")");
}

Ref<ClientEvent> ShowCheckPoint::AsEvent(EventTriggerAdapter& api, const EventArguments& args) {
  const Ref<Vector2> pos = Eval(Position, api, args, "Position");
  // A position expression that gives no point cancels the arrow, while a missing expression has
  // already thrown in Eval.
  if (pos == nullptr) return nullptr;
  return New<LookAtEvent>(Str(""), pos->x, pos->y);
}

// ---- ChangeTimeScale ----

CL_TYPE(ChangeTimeScale, "CommonAI.Zone.ZoneEditor.EventTrigger.ChangeTimeScale", ClientAction) {
  t.Attr<DescAttribute>("改变游戏运行速度", "客户端");
  CL_FIELDS(t, TimeScalePct);
  t.Member("TimeScalePct").Attr<DescAttribute>("时间尺度百分比");
}

Str ChangeTimeScale::ToString() const {
  return Str("改变游戏运行速度") + RealText(TimeScalePct) + Str("%");
}

Ref<ClientEvent> ChangeTimeScale::AsEvent(EventTriggerAdapter&, const EventArguments&) {
  // The percentage is handed over as stored: 50 stays 50 and is not turned into 0.5 here.
  return New<ChangeTimeScaleEvent>(TimeScalePct);
}

// ---- GamePause ----

CL_TYPE(GamePause, "CommonAI.Zone.ZoneEditor.EventTrigger.GamePause", ClientAction) {
  t.Attr<DescAttribute>("暂停游戏", "客户端");
  CL_FIELDS(t, Seconds);
  t.Member("Seconds").Attr<DescAttribute>("暂停多少秒，如果为0，则无限暂停");
}

// Shows a duration only above zero; 0 means an unlimited pause according to the field's label, so
// no seconds are printed for it.
Str GamePause::ToString() const {
  if (Seconds > 0) return Str("暂停游戏") + RealText(Seconds) + Str("秒");
  return Str("暂停游戏");
}

Ref<ClientEvent> GamePause::AsEvent(EventTriggerAdapter&, const EventArguments&) {
  return New<GamePauseEvent>(Seconds);
}

// ---- GameResume ----

CL_TYPE(GameResume, "CommonAI.Zone.ZoneEditor.EventTrigger.GameResume", ClientAction) {
  t.Attr<DescAttribute>("继续游戏", "客户端");
}

Str GameResume::ToString() const {
  return Str("继续游戏");
}

Ref<ClientEvent> GameResume::AsEvent(EventTriggerAdapter&, const EventArguments&) {
  return New<GameResumeEvent>();
}

// ---- CameraHold ----

CL_TYPE(CameraHold, "CommonAI.Zone.ZoneEditor.EventTrigger.CameraHold", ClientAction) {
  t.Attr<DescAttribute>("镜头锁定在某处一段时间", "客户端 - 镜头变换");
  CL_FIELDS(t, Position, TotalTimeMS);
  t.Member("Position").Attr<DescAttribute>("位置");
  t.Member("TotalTimeMS").Attr<DescAttribute>("镜头锁定的总时间(毫秒)");
}

// A new action holds the camera at (0, 0) for 1000 milliseconds.
CameraHold::CameraHold() : Position(Origin()), TotalTimeMS(New<IntegerValue::VALUE>(1000)) {}

Str CameraHold::ToString() const {
  return Str("锁定镜头到(") + Text(Position) + Str(")持续(") + Text(TotalTimeMS) + Str(")毫秒");
}

Ref<ClientEvent> CameraHold::AsEvent(EventTriggerAdapter& api, const EventArguments& args) {
  const Ref<Vector2> pos = Eval(Position, api, args, "Position");
  // Evaluated before the position is checked, so both operands run once, in field order, even if
  // no event results. Checking the position first would skip any effect of evaluating the time,
  // such as a random draw.
  const int32_t timeMS = Eval(TotalTimeMS, api, args, "TotalTimeMS");
  if (pos == nullptr) return nullptr;
  return New<CameraHoldEvent>(pos->x, pos->y, timeMS);
}

// ---- CameraMoveTo ----

CL_TYPE(CameraMoveTo, "CommonAI.Zone.ZoneEditor.EventTrigger.CameraMoveTo", ClientAction) {
  t.Attr<DescAttribute>("移动镜头到", "客户端 - 镜头变换");
  CL_FIELDS(t, Position, MoveSpeedSec);
  t.Member("Position").Attr<DescAttribute>("位置");
  t.Member("MoveSpeedSec").Attr<DescAttribute>("镜头移动速度(每秒距离)");
}

CameraMoveTo::CameraMoveTo() : Position(Origin()) {}

Str CameraMoveTo::ToString() const {
  return Str("移动镜头到(") + Text(Position) + Str(")");
}

Ref<ClientEvent> CameraMoveTo::AsEvent(EventTriggerAdapter& api, const EventArguments& args) {
  const Ref<Vector2> pos = Eval(Position, api, args, "Position");
  if (pos == nullptr) return nullptr;
  // CameraMoveToEvent has room for both a speed and a time. This kind fills in the speed and
  // leaves the time 0; CameraMoveToByTime does the reverse.
  return New<CameraMoveToEvent>(pos->x, pos->y, MoveSpeedSec, 0);
}

// ---- CameraMoveToByTime ----

CL_TYPE(CameraMoveToByTime, "CommonAI.Zone.ZoneEditor.EventTrigger.CameraMoveToByTime",
        ClientAction) {
  t.Attr<DescAttribute>("移动镜头到（根据时间）", "客户端 - 镜头变换");
  CL_FIELDS(t, Position, TotalTimeMS);
  t.Member("Position").Attr<DescAttribute>("位置");
  t.Member("TotalTimeMS").Attr<DescAttribute>("镜头移动过去的总时间(毫秒)");
}

CameraMoveToByTime::CameraMoveToByTime()
    : Position(Origin()), TotalTimeMS(New<IntegerValue::VALUE>(1000)) {}

// The time is not shown, so this reads the same as a CameraMoveTo with the same position.
Str CameraMoveToByTime::ToString() const {
  return Str("移动镜头到(") + Text(Position) + Str(")");
}

Ref<ClientEvent> CameraMoveToByTime::AsEvent(EventTriggerAdapter& api, const EventArguments& args) {
  const Ref<Vector2> pos = Eval(Position, api, args, "Position");
  const int32_t timeMS = Eval(TotalTimeMS, api, args, "TotalTimeMS");
  if (pos == nullptr) return nullptr;
  // With the default time, the event carries speed 0 and 1000 milliseconds.
  return New<CameraMoveToEvent>(pos->x, pos->y, 0.0f, timeMS);
}

// ---- CameraFocusUnit ----

CL_TYPE(CameraFocusUnit, "CommonAI.Zone.ZoneEditor.EventTrigger.CameraFocusUnit", ClientAction) {
  t.Attr<DescAttribute>("锁定镜头到单位", "客户端 - 镜头变换");
  CL_FIELDS(t, Unit);
  t.Member("Unit").Attr<DescAttribute>("单位 - 某个单位");
}

CameraFocusUnit::CameraFocusUnit() : Unit(New<UnitValue::Trigging>()) {}

Str CameraFocusUnit::ToString() const {
  return Str("锁定镜头到(") + Text(Unit) + Str(")");
}

Ref<ClientEvent> CameraFocusUnit::AsEvent(EventTriggerAdapter& api, const EventArguments& args) {
  const Ref<Instance::InstanceUnit> unit = Eval(Unit, api, args, "Unit");
  // Without a unit there is no ID to send, so no event is made.
  if (unit == nullptr) return nullptr;
  // Only the ID goes into the event, so the event does not need the unit to stay alive.
  return New<CameraFocusUnitEvent>(unit->ID());
}

// ---- CameraZoomTo ----

CL_TYPE(CameraZoomTo, "CommonAI.Zone.ZoneEditor.EventTrigger.CameraZoomTo", ClientAction) {
  t.Attr<DescAttribute>("拉近镜头", "客户端 - 镜头变换");
  CL_FIELDS(t, ZoomDistance, ZoomSpeedSec);
  t.Member("ZoomDistance").Attr<DescAttribute>("镜头拉近距离");
  t.Member("ZoomSpeedSec").Attr<DescAttribute>("镜头拉近速度(每秒距离)");
}

Str CameraZoomTo::ToString() const {
  return Str("拉近镜头到(") + RealText(ZoomDistance) + Str(")");
}

// Both fields are plain numbers, not expressions, so nothing is evaluated and an event always
// results.
Ref<ClientEvent> CameraZoomTo::AsEvent(EventTriggerAdapter&, const EventArguments&) {
  return New<CameraZoomToEvent>(ZoomDistance, ZoomSpeedSec);
}

// ---- CameraRotateTo ----

CL_TYPE(CameraRotateTo, "CommonAI.Zone.ZoneEditor.EventTrigger.CameraRotateTo", ClientAction) {
  t.Attr<DescAttribute>("旋转镜头", "客户端 - 镜头变换");
  CL_FIELDS(t, RotateAngle, RotateSpeedSec);
  t.Member("RotateAngle").Attr<DescAttribute>("镜头旋转角度（0～360）");
  t.Member("RotateSpeedSec").Attr<DescAttribute>("镜头旋转速度(每秒角度)");
}

Str CameraRotateTo::ToString() const {
  return Str("旋转镜头到(") + RealText(RotateAngle) + Str(")");
}

// The angle goes out as stored, without wrapping: 360 is sent as 360, not as 0.
Ref<ClientEvent> CameraRotateTo::AsEvent(EventTriggerAdapter&, const EventArguments&) {
  return New<CameraRotateToEvent>(RotateAngle, RotateSpeedSec);
}

// ---- CameraReset ----

CL_TYPE(CameraReset, "CommonAI.Zone.ZoneEditor.EventTrigger.CameraReset", ClientAction) {
  t.Attr<DescAttribute>("重置镜头", "客户端 - 镜头变换");
}

Str CameraReset::ToString() const {
  return Str("重置镜头");
}

Ref<ClientEvent> CameraReset::AsEvent(EventTriggerAdapter&, const EventArguments&) {
  return New<CameraResetEvent>();
}

// A new kind must be added to this list as well as given its own type block. The abstract base is
// listed too, since ClientActionQueue names it as its element type.
void RegisterClientActionKinds(CommonLang::CodeModule& module) {
  module.Add<ClientAction, ClientActionQueue, ShowCheckPoint, ChangeTimeScale, GamePause,
             GameResume, CameraHold, CameraMoveTo, CameraMoveToByTime, CameraFocusUnit,
             CameraZoomTo, CameraRotateTo, CameraReset>();
}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
