// The scene-side unit actions: walks over units, chat, bubble talk, game
// over, client scripts, music, effects and game-server messages.

#include <vector>

#include "base/binding/desc_attributes.h"
#include "base/binding/type_of.h"
#include "zone/data/launch_effect.h"
#include "zone/editor/editor_attributes.h"
#include "zone/instance/instance_zone.h"
#include "zone/instance/zone_region.h"
#include "zone/messages/chat_messages.h"
#include "zone/messages/unit_events.h"
#include "zone/messages/zone_events.h"
#include "zone/space/collider.h"
#include "zone/triggers/event_arguments.h"
#include "zone/triggers/event_trigger_adapter.h"
#include "zone/triggers/flow_actions.h"
#include "zone/triggers/kind_type.h"
#include "zone/triggers/unit_actions.h"
#include "zone/units/instance_player.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

using CommonLang::DescAttribute;
using CommonLang::List;
using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;
using Instance::InstanceUnit;
using unit_actions_detail::ForceByte;
using unit_actions_detail::Show;

namespace {

// Runs `action` once per unit of the snapshot, each as the iterating unit
// of one copy of the arguments; the caller's arguments stay as they are.
void DoForEach(const Ref<AbstractAction>& action, const std::vector<Ref<InstanceUnit>>& units,
               EventTriggerAdapter& api, const EventArguments& args) {
  // The check comes before the loop, so a missing Action throws even when the walk has found no
  // units at all.
  if (action == nullptr) throw EventScriptException("Missing action: Action");
  // One clone serves the whole walk. A nested walk clones again from the copy it is given, so its
  // writes to IteratingUnit stay its own: if the outer walk is at unit A and an inner walk visits
  // X and Y, the outer copy still holds A when the inner one is done.
  const Ref<EventArguments> each = args.Clone();
  for (const Ref<InstanceUnit>& unit : units) {
    // Each unit takes a step of its own before its action runs, so a walk over 50 units takes 50
    // steps here, besides what the inner actions take. A throw from this call ends the walk before
    // the unit is handled.
    api.TakeStep();
    each->IteratingUnit = unit;
    action->DoAction(api, *each);
    // Drops the reference between rounds, so that the copy does not keep the last visited unit
    // alive after its turn.
    each->IteratingUnit = nullptr;
  }
}

// Passes disposal on to a walk's inner action. A null action is accepted here, whereas DoForEach
// throws on it.
void DisposeInner(const Ref<AbstractAction>& action) {
  if (action != nullptr) action->Dispose();
}

// Held units stay alive while the walk's inner actions remove them.
std::vector<Ref<InstanceUnit>> Held(const List<InstanceUnit*>& list) {
  // The copy also fixes the set to be walked: a unit that joins the region or range while the
  // inner actions run is not visited.
  std::vector<Ref<InstanceUnit>> units;
  units.reserve(static_cast<size_t>(list.Count()));
  for (int32_t i = 0; i < list.Count(); ++i) units.push_back(CommonLang::RefOf(list[i]));
  return units;
}

}  // namespace

// --- Walks over units ---

CL_TYPE(EveryForceUnitDoAction, "CommonAI.Zone.ZoneEditor.EventTrigger.EveryForceUnitDoAction",
        AbstractAction) {
  // The body describes the type to the binding layer: t.Field ties a name to a member, and
  // DescAttribute holds the label and, where given, the category.
  t.Attr<DescAttribute>("遍历某个阵营所有单位", "遍历单位组");
  t.Field("SelectForce", &EveryForceUnitDoAction::SelectForce).Attr<DescAttribute>("阵营");
  t.Field("Action", &EveryForceUnitDoAction::Action).Attr<DescAttribute>("动作");
}

// Neither field is null in a new object. That matters for Action, because DoForEach throws when it
// is null.
EveryForceUnitDoAction::EveryForceUnitDoAction()
    : SelectForce(New<IntegerValue::VALUE>(0)), Action(New<DoNoting>()) {}

Str EveryForceUnitDoAction::ToString() const {
  // The braces are filled by position from the list: {0} takes the force and {1} the inner action.
  return Show("遍历所有阵营{0}的单位 DO {1}", {Text(SelectForce), Text(Action)});
}

void EveryForceUnitDoAction::DoAction(EventTriggerAdapter& api, const EventArguments& args) {
  // The force is evaluated once, before the walk. An inner action that changes what SelectForce
  // reads does not change which units this run visits.
  const uint8_t force = ForceByte(Eval(SelectForce, api, args, "SelectForce"));
  List<Ref<InstanceUnit>> list;
  // This query fills a list of owning references, unlike the range and region queries, which fill
  // plain pointers. The entries can therefore be copied over directly, without Held.
  api.ZoneAPI()->GetForceUnits(force, list);
  std::vector<Ref<InstanceUnit>> units;
  units.reserve(static_cast<size_t>(list.Count()));
  for (int32_t i = 0; i < list.Count(); ++i) units.push_back(list[i]);
  DoForEach(Action, units, api, args);
}

void EveryForceUnitDoAction::Dispose() {
  DisposeInner(Action);
}

CL_TYPE(EveryRangedUnitDoAction, "CommonAI.Zone.ZoneEditor.EventTrigger.EveryRangedUnitDoAction",
        AbstractAction) {
  t.Attr<DescAttribute>("遍历坐标半径范围内所有单位", "遍历单位组");
  t.Field("Position", &EveryRangedUnitDoAction::Position).Attr<DescAttribute>("坐标");
  t.Field("Range", &EveryRangedUnitDoAction::Range).Attr<DescAttribute>("半径");
  t.Field("Action", &EveryRangedUnitDoAction::Action).Attr<DescAttribute>("动作");
}

// Range is a plain number and not a value object, so it is the same for each firing, while
// Position is evaluated anew every time DoAction runs.
EveryRangedUnitDoAction::EveryRangedUnitDoAction()
    : Position(New<PositionValue::VALUE>(0.0f, 0.0f)), Action(New<DoNoting>()) {}

Str EveryRangedUnitDoAction::ToString() const {
  return Show("遍历坐标({0})半径({1})范围内的单位 DO {2}",
              {Text(Position), RealText(Range), Text(Action)});
}

void EveryRangedUnitDoAction::DoAction(EventTriggerAdapter& api, const EventArguments& args) {
  const Ref<CommonLang::Vector::Vector2> pos = Eval(Position, api, args, "Position");
  // With no position the action ends quietly. This comes before DoForEach, so a missing Action is
  // not reported in that case.
  if (pos == nullptr) return;
  List<InstanceUnit*> list;
  // The template argument limits the search to InstanceUnit, and the collider function passed in
  // is the test that decides which objects count as inside the circle around pos.
  api.ZoneAPI()->getObjectsRoundRange<InstanceUnit>(Helper::Collider::Object_Pos_IncludeInRound,
                                                    pos->X(), pos->Y(), Range, list);
  // Held runs in full before DoForEach starts, so every reference is taken before the first inner
  // action can remove a unit.
  DoForEach(Action, Held(list), api, args);
}

void EveryRangedUnitDoAction::Dispose() {
  DisposeInner(Action);
}

namespace unit_action_rows {
// A row holds what differs between the region walks: the type name, the labels and the way units
// are collected. RegionUnitsDoAction supplies the rest. A further region walk needs a row, an
// explicit instantiation below and an entry in RegisterZoneKinds.
struct UnitInRegion {
  static constexpr const char* kFullName =
      "CommonAI.Zone.ZoneEditor.EventTrigger.EveryUnitInRegionDoAction";
  static constexpr const char* kDesc = "遍历区域内所有单位";
  static constexpr const char* kDisplay = "遍历区域({0})内的单位 DO {1}";
  static void Collect(Instance::ZoneRegion& region, List<InstanceUnit*>& list) {
    region.getObjectsInRegion<InstanceUnit>(list);
  }
};
// Has the same shape as UnitInRegion, but Collect asks the region for the units it spawned instead
// of the units inside it.
struct SpawnedUnitInRegion {
  static constexpr const char* kFullName =
      "CommonAI.Zone.ZoneEditor.EventTrigger.EverySpawnedUnitInRegionDoAction";
  static constexpr const char* kDesc = "遍历区域产生的所有单位";
  static constexpr const char* kDisplay = "遍历区域({0})产生的单位 DO {1}";
  static void Collect(Instance::ZoneRegion& region, List<InstanceUnit*>& list) {
    region.getSpawnedObjectsInRegion<InstanceUnit>(list);
  }
};
}  // namespace unit_action_rows

// Each Row makes a type of its own, so the full name has to come from the row. The describing
// function is shared by both instances and reads its labels from the row too.
template <class Row>
const CommonLang::TypeMeta& RegionUnitsDoAction<Row>::StaticType() {
  return KindType<RegionUnitsDoAction<Row>, AbstractAction>(
      Row::kFullName, [](CommonLang::TypeBuilder<RegionUnitsDoAction<Row>>& t) {
        // The type of t depends on Row, so the word template is needed here; without it the
        // compiler would read the following angle bracket as a comparison.
        t.template Attr<DescAttribute>(Row::kDesc, "遍历单位组");
        t.Field("Region", &RegionUnitsDoAction::Region).template Attr<DescAttribute>("区域");
        t.Field("Action", &RegionUnitsDoAction::Action).template Attr<DescAttribute>("动作");
      });
}

template <class Row>
RegionUnitsDoAction<Row>::RegionUnitsDoAction()
    : Region(New<FlagValue::EditorRegion>()), Action(New<DoNoting>()) {}

template <class Row>
Str RegionUnitsDoAction<Row>::ToString() const {
  return Show(Row::kDisplay, {Text(Region), Text(Action)});
}

template <class Row>
void RegionUnitsDoAction<Row>::DoAction(EventTriggerAdapter& api, const EventArguments& args) {
  const Ref<Instance::InstanceFlag> flag = Eval(Region, api, args, "Region");
  // Region yields the general flag type, and only a ZoneRegion can be searched. The cast gives
  // null both for a missing flag and for a flag of another kind, so one check covers both. The
  // local flag reference holds the region until the walk is over.
  auto* region = dynamic_cast<Instance::ZoneRegion*>(flag.get());
  if (region == nullptr) return;
  List<InstanceUnit*> list;
  Row::Collect(*region, list);
  DoForEach(Action, Held(list), api, args);
}

template <class Row>
void RegionUnitsDoAction<Row>::Dispose() {
  DisposeInner(Action);
}

// The member definitions sit in this source file, so other sources can link to the two region
// walks only because they are instantiated here.
template class RegionUnitsDoAction<unit_action_rows::UnitInRegion>;
template class RegionUnitsDoAction<unit_action_rows::SpawnedUnitInRegion>;

// --- Chat and bubble talk ---

CL_TYPE(SendChatMessage, "CommonAI.Zone.ZoneEditor.EventTrigger.SendChatMessage", AbstractAction) {
  t.Attr<DescAttribute>("发送系统聊天消息", "场景");
  t.Field("Message", &SendChatMessage::Message).Attr<DescAttribute>("消息");
  t.Field("SendTo", &SendChatMessage::SendTo).Attr<DescAttribute>("消息类型");
  t.Field("ToForce", &SendChatMessage::ToForce).Attr<DescAttribute>("预计发送的阵营", "可选");
  t.Field("ToPlayer", &SendChatMessage::ToPlayer).Attr<DescAttribute>("预计发送的单位", "可选");
}

// ToForce and ToPlayer both get a default value object, though DoAction reads at most one of them,
// depending on SendTo.
SendChatMessage::SendChatMessage()
    : Message(New<StringValue::VALUE>(Str("你好世界!"))),
      ToForce(New<IntegerValue::VALUE>(0)),
      ToPlayer(New<UnitValue::NA>()) {}

Str SendChatMessage::ToString() const {
  return Show("发送聊天消息: \"{0}\"", {Text(Message)});
}

void SendChatMessage::DoAction(EventTriggerAdapter& api, const EventArguments& args) {
  const Str message = Eval(Message, api, args, "Message");
  // An empty message sends nothing, and the receiver fields are not evaluated either.
  if (message.IsNullOrEmpty()) return;
  auto evt = New<ChatEvent>(SendTo);
  evt->Message = message;
  // Only the field that fits SendTo is evaluated. For any other message type the event keeps the
  // receiver fields it was created with.
  if (SendTo == ChatMessageType::SystemToForce) {
    evt->Force = ForceByte(Eval(ToForce, api, args, "ToForce"));
  } else if (SendTo == ChatMessageType::SystemToPlayer) {
    const Ref<InstanceUnit> unit = Eval(ToPlayer, api, args, "ToPlayer");
    // The cast is null for a missing unit and for a unit that is no player. ToPlayerUUID then
    // keeps its initial value, and the event is still queued.
    if (auto* player = dynamic_cast<Instance::InstancePlayer*>(unit.get()))
      evt->ToPlayerUUID = player->PlayerUUID();
  }
  api.ZoneAPI()->queueEvent(evt);
}

// One line of a bubble talk. It is a described type of its own so that BubbleTalk can name it as
// the element type of its list; the plus sign in the full name is the .NET way to write a nested
// type.
CL_TYPE(BubbleTalk::TalkInfo, "CommonAI.Zone.ZoneEditor.EventTrigger.BubbleTalk+TalkInfo",
        CommonLang::Object) {
  t.Attr<DescAttribute>("聊天内容");
  t.Attr<CommonLang::ExpandableAttribute>();
  t.Field("TalkUnit", &BubbleTalk::TalkInfo::TalkUnit).Attr<DescAttribute>("单位 - 某个单位");
  t.Field("IsNarrator", &BubbleTalk::TalkInfo::IsNarrator).Attr<DescAttribute>("是否是旁边白");
  t.Field("TalkContent", &BubbleTalk::TalkInfo::TalkContent)
      .Attr<DescAttribute>("内容")
      .Attr<LocalizationTextAttribute>();
  t.Field("TalkActionType", &BubbleTalk::TalkInfo::TalkActionType).Attr<DescAttribute>("动作");
  t.Field("TalkDelayTimeMS", &BubbleTalk::TalkInfo::TalkDelayTimeMS)
      .Attr<DescAttribute>("延迟时间");
  t.Field("TalkKeepTimeMS", &BubbleTalk::TalkInfo::TalkKeepTimeMS).Attr<DescAttribute>("持续时间");
}

BubbleTalk::TalkInfo::TalkInfo() : TalkUnit(New<UnitValue::NA>()) {}

CL_TYPE(BubbleTalk, "CommonAI.Zone.ZoneEditor.EventTrigger.BubbleTalk", AbstractAction) {
  t.Attr<DescAttribute>("气泡聊天", "场景");
  t.Field("PauseBattle", &BubbleTalk::PauseBattle).Attr<DescAttribute>("是否暂停战斗");
  t.Field("Talks", &BubbleTalk::Talks)
      .Attr<DescAttribute>("内容")
      .Attr<CommonLang::ListAttribute>(&BubbleTalk::TalkInfo::StaticType());
}

// Talks starts as an empty list, but DoAction accepts a null list as well and treats it the same
// way.
BubbleTalk::BubbleTalk() : Talks(New<List<Ref<TalkInfo>>>()) {}

Str BubbleTalk::ToString() const {
  return Str("气泡聊天");
}

void BubbleTalk::DoAction(EventTriggerAdapter& api, const EventArguments& args) {
  // All lines travel in one event, in list order, each with its own delay and keep time. Nothing
  // is timed here.
  auto evt = New<BubbleTalkEvent>();
  evt->PauseBattle = PauseBattle;
  if (Talks != nullptr) {
    for (int32_t i = 0; i < Talks->Count(); ++i) {
      const Ref<TalkInfo>& talk = (*Talks)[i];
      if (talk == nullptr) continue;  // a stored list may hold an empty entry
      // A narrator line goes out with unit ID 0, and its TalkUnit is not evaluated.
      uint32_t unitID = 0;
      if (!talk->IsNarrator) {
        const Ref<InstanceUnit> unit = Eval(talk->TalkUnit, api, args, "TalkUnit");
        // A line whose speaker cannot be found is dropped without stopping the others: if the
        // second of three lines has no unit, the event holds the first and the third.
        if (unit == nullptr) continue;
        unitID = unit->ID();
      }
      evt->TalkInfos->Add(
          New<BubbleTalkEvent::TalkInfo>(unitID, talk->TalkContent, talk->TalkActionType,
                                         talk->TalkDelayTimeMS, talk->TalkKeepTimeMS));
    }
  }
  // The event is queued even when no line was added, so PauseBattle still reaches the receiver.
  api.ZoneAPI()->queueEvent(evt);
}

// --- Game over ---

CL_TYPE(GameOverAction, "CommonAI.Zone.ZoneEditor.EventTrigger.GameOverAction", AbstractAction) {
  t.Attr<DescAttribute>("游戏结束", "场景");
  t.Field("WinForce", &GameOverAction::WinForce).Attr<DescAttribute>("胜利方");
  t.Field("Message", &GameOverAction::Message).Attr<DescAttribute>("消息");
}

GameOverAction::GameOverAction() : WinForce(New<IntegerValue::VALUE>(0)) {}

Str GameOverAction::ToString() const {
  // Message is plain stored text in this kind, so it is shown as it stands, while WinForce is a
  // value object and goes through Text.
  return Show("游戏结束 胜利方:{0} 消息:\"{1}\"", {Text(WinForce), Message});
}

void GameOverAction::DoAction(EventTriggerAdapter& api, const EventArguments& args) {
  const uint8_t force = ForceByte(Eval(WinForce, api, args, "WinForce"));
  api.ZoneAPI()->send_game_over(force, Message);
}

// Differs from GameOverAction in that Message is a value object, evaluated when the action runs,
// so the closing text can depend on the arguments of the firing.
CL_TYPE(GameOverActionVar, "CommonAI.Zone.ZoneEditor.EventTrigger.GameOverActionVar",
        AbstractAction) {
  t.Attr<DescAttribute>("游戏结束(变量)", "场景");
  t.Field("WinForce", &GameOverActionVar::WinForce).Attr<DescAttribute>("胜利方");
  t.Field("Message", &GameOverActionVar::Message).Attr<DescAttribute>("消息");
}

GameOverActionVar::GameOverActionVar()
    : WinForce(New<IntegerValue::VALUE>(0)), Message(New<StringValue::VALUE>(Str(""))) {}

Str GameOverActionVar::ToString() const {
  return Show("游戏结束 胜利方:{0} 消息:\"{1}\"", {Text(WinForce), Text(Message)});
}

void GameOverActionVar::DoAction(EventTriggerAdapter& api, const EventArguments& args) {
  const uint8_t force = ForceByte(Eval(WinForce, api, args, "WinForce"));
  const Str message = Eval(Message, api, args, "Message");
  // Unlike a chat message, an empty text does not stop this action: the game over is sent in any
  // case.
  api.ZoneAPI()->send_game_over(force, message);
}

// --- Client scripts ---

namespace unit_action_rows {
// A row for ClientScriptAction. The two rows differ in labels and in the zone call that Send
// makes: this one hands the text to do_client_script, the other to send_script_command.
struct RunClientScriptFile {
  static constexpr const char* kFullName =
      "CommonAI.Zone.ZoneEditor.EventTrigger.RunClientScriptFileAction";
  static constexpr const char* kDesc = "客户端执行脚本文件";
  static constexpr const char* kFieldDesc = "脚本文件";
  static constexpr const char* kDisplay = "客户端执行脚本文件:{0}";
  static void Send(Instance::InstanceZone& zone, const Str& text) { zone.do_client_script(text); }
};
struct RunScriptCode {
  static constexpr const char* kFullName =
      "CommonAI.Zone.ZoneEditor.EventTrigger.RunScriptCodeAction";
  static constexpr const char* kDesc = "客户端执行脚本代码";
  static constexpr const char* kFieldDesc = "脚本代码";
  static constexpr const char* kDisplay = "客户端执行脚本代码:{0}";
  static void Send(Instance::InstanceZone& zone, const Str& text) {
    zone.send_script_command(text);
  }
};
}  // namespace unit_action_rows

template <class Row>
const CommonLang::TypeMeta& ClientScriptAction<Row>::StaticType() {
  return KindType<ClientScriptAction<Row>, AbstractAction>(
      Row::kFullName, [](CommonLang::TypeBuilder<ClientScriptAction<Row>>& t) {
        t.template Attr<DescAttribute>(Row::kDesc, "场景");
        t.Field("Script", &ClientScriptAction::Script)
            .template Attr<DescAttribute>(Row::kFieldDesc);
      });
}

// Script is a value object, so the file name or code can be worked out at run time.
template <class Row>
ClientScriptAction<Row>::ClientScriptAction() : Script(New<StringValue::NULL_>()) {}

template <class Row>
Str ClientScriptAction<Row>::ToString() const {
  return Show(Row::kDisplay, {Text(Script)});
}

template <class Row>
void ClientScriptAction<Row>::DoAction(EventTriggerAdapter& api, const EventArguments& args) {
  const Str text = Eval(Script, api, args, "Script");
  // Null or empty text is dropped here, so neither row's Send has to check for it.
  if (!text.IsNullOrEmpty()) Row::Send(*api.ZoneAPI(), text);
}

template class ClientScriptAction<unit_action_rows::RunClientScriptFile>;
template class ClientScriptAction<unit_action_rows::RunScriptCode>;

// --- Music, effects, the game server ---

CL_TYPE(ChangeBGMAction, "CommonAI.Zone.ZoneEditor.EventTrigger.ChangeBGMAction", AbstractAction) {
  t.Attr<DescAttribute>("改变背景音乐", "场景");
  t.Field("MusicFile", &ChangeBGMAction::MusicFile)
      .Attr<DescAttribute>("背景音乐文件")
      .Attr<ResourceIDAttribute>();
}

Str ChangeBGMAction::ToString() const {
  return Str("改变背景音乐");
}

// MusicFile is stored text and not an evaluated value, so the arguments are not needed and their
// parameter has no name.
void ChangeBGMAction::DoAction(EventTriggerAdapter& api, const EventArguments&) {
  api.ZoneAPI()->queueEvent(New<ChangeBGMEvent>(MusicFile));
}

CL_TYPE(AddZoneEffect, "CommonAI.Zone.ZoneEditor.EventTrigger.AddZoneEffect", AbstractAction) {
  t.Attr<DescAttribute>("在指定地点放一个特效", "特效表现");
  t.Field("Effect", &AddZoneEffect::Effect).Attr<DescAttribute>("特效");
  t.Field("Pos", &AddZoneEffect::Pos).Attr<DescAttribute>("位置");
  t.Field("Direction", &AddZoneEffect::Direction).Attr<DescAttribute>("方向");
}

AddZoneEffect::AddZoneEffect()
    : Effect(New<LaunchEffect>()),
      Pos(New<PositionValue::VALUE>(0.0f, 0.0f)),
      Direction(New<RealValue::VALUE>(20.0f)) {}

Str AddZoneEffect::ToString() const {
  return Show("在({0})位置添加特效({1})", {Text(Pos), Text(Effect)});
}

void AddZoneEffect::DoAction(EventTriggerAdapter& api, const EventArguments& args) {
  const Ref<CommonLang::Vector::Vector2> pos = Eval(Pos, api, args, "Pos");
  // Without a position there is no event, and Direction is not evaluated.
  if (pos == nullptr) return;
  const float direction = Eval(Direction, api, args, "Direction");
  api.ZoneAPI()->queueEvent(New<AddEffectEvent>(pos->X(), pos->Y(), direction, Effect));
}

CL_TYPE(AddUnitEffect, "CommonAI.Zone.ZoneEditor.EventTrigger.AddUnitEffect", AbstractAction) {
  t.Attr<DescAttribute>("在指定单位身上放一个特效", "特效表现");
  t.Field("Effect", &AddUnitEffect::Effect).Attr<DescAttribute>("特效");
  t.Field("Unit", &AddUnitEffect::Unit).Attr<DescAttribute>("单位 - 某个单位");
}

// Unit starts as UnitValue::Trigging, where the chat and bubble kinds start from NA.
AddUnitEffect::AddUnitEffect() : Effect(New<LaunchEffect>()), Unit(New<UnitValue::Trigging>()) {}

Str AddUnitEffect::ToString() const {
  return Show("在({0})添加特效({1})", {Text(Unit), Text(Effect)});
}

void AddUnitEffect::DoAction(EventTriggerAdapter& api, const EventArguments& args) {
  const Ref<InstanceUnit> unit = Eval(Unit, api, args, "Unit");
  // The event is queued on the unit itself and carries its ID, whereas AddZoneEffect queues on the
  // zone with coordinates. A missing unit means no effect and no error.
  if (unit != nullptr) unit->queueEvent(New<UnitEffectEvent>(unit->ID(), Effect));
}

CL_TYPE(SendMessageToGS, "CommonAI.Zone.ZoneEditor.EventTrigger.SendMessageToGS", AbstractAction) {
  t.Attr<DescAttribute>("发送消息到游戏服", "游戏服");
  t.Field("Message", &SendMessageToGS::Message).Attr<DescAttribute>("消息");
}

SendMessageToGS::SendMessageToGS() : Message(New<StringValue::VALUE>(Str("msg"))) {}

Str SendMessageToGS::ToString() const {
  return Show("发送消息到游戏服:{0}", {Text(Message)});
}

void SendMessageToGS::DoAction(EventTriggerAdapter& api, const EventArguments& args) {
  const Str message = Eval(Message, api, args, "Message");
  // Null or empty text is not sent, the same rule as for chat messages and client scripts.
  if (!message.IsNullOrEmpty()) api.ZoneAPI()->SendMessageToGameServer(message);
}

namespace unit_actions_detail {

void RegisterZoneKinds(CommonLang::CodeModule& module) {
  // Adds the kinds to the module by type. The region walks and client script kinds appear under
  // their alias names, one for each row instance, and BubbleTalk::TalkInfo is listed on its own
  // because it is a separate described type.
  module.Add<EveryForceUnitDoAction, EveryRangedUnitDoAction, EveryUnitInRegionDoAction,
             EverySpawnedUnitInRegionDoAction, SendChatMessage, GameOverAction, GameOverActionVar,
             RunClientScriptFileAction, RunScriptCodeAction, ChangeBGMAction, EventTriggerActive,
             EventTriggerDeactive, AddZoneEffect, AddUnitEffect, SendMessageToGS, BubbleTalk,
             BubbleTalk::TalkInfo>();
}

}  // namespace unit_actions_detail

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
