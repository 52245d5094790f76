#pragma once

// Unit actions: what event scripts do to units and to the zone: adding,
// cloning, killing and removing units, money, HP, buffs, items and unit
// triggers, spells and skills, moves, pauses and escapes, an inner action
// for each unit of a force, a circle or a region, switching sibling
// scripts on and off, and the messages to clients and the game server.
//
// Every action evaluates its expressions in field order (some only after
// an earlier one yielded something; the comments say when), because the
// expressions may draw from the zone's random source. A missing unit,
// item, template, position or flag makes the action do nothing, quietly.
// Script-command actions only queue their events for the clients.

#include <cstdint>
#include <initializer_list>

#include "base/binding/type_builder.h"
#include "base/binding/type_registry.h"
#include "base/lang/list.h"
#include "base/lang/str.h"
#include "zone/data/unit_info.h"
#include "zone/messages/chat_messages.h"
#include "zone/triggers/abstract_action.h"
#include "zone/triggers/values/boolean_value.h"
#include "zone/triggers/values/buff_template_value.h"
#include "zone/triggers/values/flag_value.h"
#include "zone/triggers/values/integer_value.h"
#include "zone/triggers/values/item_template_value.h"
#include "zone/triggers/values/position_value.h"
#include "zone/triggers/values/real_value.h"
#include "zone/triggers/values/string_value.h"
#include "zone/triggers/values/unit_value.h"

namespace CommonAI::Zone {
class LaunchSpell;
class LaunchSkill;
class LaunchEffect;
}  // namespace CommonAI::Zone

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

// --- Generic shapes, filled from the rows in the .cpp files ---

// Switches a sibling script of the collection on or off by name.
template <class Row>
class GroupSwitchAction : public AbstractAction {
  CL_REFLECT(GroupSwitchAction)
  GroupSwitchAction() = default;
  CommonLang::Str ToString() const override;
  void DoAction(EventTriggerAdapter& api, const EventArguments& args) override;

  CommonLang::Str EventName;
};

// One call on one unit.
template <class Row>
class UnitCallAction : public AbstractAction {
  CL_REFLECT(UnitCallAction)
  UnitCallAction();
  CommonLang::Str ToString() const override;
  void DoAction(EventTriggerAdapter& api, const EventArguments& args) override;

  CommonLang::Ref<UnitValue> Unit;
};

// An inventory call with an item template and a count: evaluates Item,
// Unit, Count; acts with both and a count above 0.
template <class Row>
class InventoryCountAction : public AbstractAction {
  CL_REFLECT(InventoryCountAction)
  InventoryCountAction();
  CommonLang::Str ToString() const override;
  void DoAction(EventTriggerAdapter& api, const EventArguments& args) override;

  CommonLang::Ref<UnitValue> Unit;
  CommonLang::Ref<ItemTemplateValue> Item;
  CommonLang::Ref<IntegerValue> Count;
};

// The inner action once for each unit of a region (those inside it, or
// those it spawned).
template <class Row>
class RegionUnitsDoAction : public AbstractAction {
  CL_REFLECT(RegionUnitsDoAction)
  RegionUnitsDoAction();
  CommonLang::Str ToString() const override;
  void DoAction(EventTriggerAdapter& api, const EventArguments& args) override;
  void Dispose() override;

  CommonLang::Ref<FlagValue> Region;
  CommonLang::Ref<AbstractAction> Action;
};

// A text the zone hands to the clients as a script.
template <class Row>
class ClientScriptAction : public AbstractAction {
  CL_REFLECT(ClientScriptAction)
  ClientScriptAction();
  CommonLang::Str ToString() const override;
  void DoAction(EventTriggerAdapter& api, const EventArguments& args) override;

  CommonLang::Ref<StringValue> Script;
};

namespace unit_action_rows {
struct UnitEventTriggerActive;
struct UnitEventTriggerDeactive;
struct EventTriggerActive;
struct EventTriggerDeactive;
struct KillUnit;
struct RemoveUnit;
struct CleanBuff;
struct AddInventoryItem;
struct DropInventoryItem;
struct UseInventoryItem;
struct UnitInRegion;
struct SpawnedUnitInRegion;
struct RunClientScriptFile;
struct RunScriptCode;
}  // namespace unit_action_rows

using UnitEventTriggerActive = GroupSwitchAction<unit_action_rows::UnitEventTriggerActive>;
using UnitEventTriggerDeactive = GroupSwitchAction<unit_action_rows::UnitEventTriggerDeactive>;
using EventTriggerActive = GroupSwitchAction<unit_action_rows::EventTriggerActive>;
using EventTriggerDeactive = GroupSwitchAction<unit_action_rows::EventTriggerDeactive>;
using KillUnitAction = UnitCallAction<unit_action_rows::KillUnit>;
using RemoveUnitAction = UnitCallAction<unit_action_rows::RemoveUnit>;
using UnitCleanBuffAction = UnitCallAction<unit_action_rows::CleanBuff>;
using UnitAddInventoryItemAction = InventoryCountAction<unit_action_rows::AddInventoryItem>;
using UnitDropInventoryItemAction = InventoryCountAction<unit_action_rows::DropInventoryItem>;
using UnitUseInventoryItemAction = InventoryCountAction<unit_action_rows::UseInventoryItem>;
using EveryUnitInRegionDoAction = RegionUnitsDoAction<unit_action_rows::UnitInRegion>;
using EverySpawnedUnitInRegionDoAction = RegionUnitsDoAction<unit_action_rows::SpawnedUnitInRegion>;
using RunClientScriptFileAction = ClientScriptAction<unit_action_rows::RunClientScriptFile>;
using RunScriptCodeAction = ClientScriptAction<unit_action_rows::RunScriptCode>;

// --- Kinds of their own ---

// Adds a unit of a catalogue template; a guard among them attacks along
// the way-point path from StartPoint.
class AddUnitAction : public AbstractAction {
  CL_REFLECT(AddUnitAction)
  AddUnitAction();
  CommonLang::Str ToString() const override;
  void DoAction(EventTriggerAdapter& api, const EventArguments& args) override;

  int32_t UnitTemplateID = 0;
  int32_t UnitLevel = 0;
  CommonLang::Ref<IntegerValue> Force;
  CommonLang::Str UnitName;
  CommonLang::Ref<PositionValue> Position;
  float Direction = 0.0f;
  CommonLang::Ref<FlagValue::EditorPoint> StartPoint;
};

// Evaluates Money, then Unit; 0 changes nothing, a negative sum lowers
// the money.
class UnitAddMoneyAction : public AbstractAction {
  CL_REFLECT(UnitAddMoneyAction)
  UnitAddMoneyAction();
  CommonLang::Str ToString() const override;
  void DoAction(EventTriggerAdapter& api, const EventArguments& args) override;

  CommonLang::Ref<UnitValue> Unit;
  CommonLang::Ref<IntegerValue> Money;
};

// The unit adds the buff of template BuffTemplateID, with itself as
// sender.
class UnitAddBuffAction : public AbstractAction {
  CL_REFLECT(UnitAddBuffAction)
  UnitAddBuffAction();
  CommonLang::Str ToString() const override;
  void DoAction(EventTriggerAdapter& api, const EventArguments& args) override;

  CommonLang::Ref<UnitValue> Unit;
  int32_t BuffTemplateID = 0;
};

// Evaluates Unit, then Buff; every state of the template ends.
class UnitRemoveBuffAction : public AbstractAction {
  CL_REFLECT(UnitRemoveBuffAction)
  UnitRemoveBuffAction();
  CommonLang::Str ToString() const override;
  void DoAction(EventTriggerAdapter& api, const EventArguments& args) override;

  CommonLang::Ref<UnitValue> Unit;
  CommonLang::Ref<BuffTemplateValue> Buff;
};

// Evaluates Item, then Unit; the unit uses the item itself, not from its
// inventory.
class UnitUseItemAction : public AbstractAction {
  CL_REFLECT(UnitUseItemAction)
  UnitUseItemAction();
  CommonLang::Str ToString() const override;
  void DoAction(EventTriggerAdapter& api, const EventArguments& args) override;

  CommonLang::Ref<UnitValue> Unit;
  CommonLang::Ref<ItemTemplateValue> Item;
};

// Evaluates Item, then Unit.
class UnitClearInventoryItemAction : public AbstractAction {
  CL_REFLECT(UnitClearInventoryItemAction)
  UnitClearInventoryItemAction();
  CommonLang::Str ToString() const override;
  void DoAction(EventTriggerAdapter& api, const EventArguments& args) override;

  CommonLang::Ref<UnitValue> Unit;
  CommonLang::Ref<ItemTemplateValue> Item;
};

// The zone launches the spell from the unit's position, at nothing.
class UnitLaunchSpellAction : public AbstractAction {
  CL_REFLECT(UnitLaunchSpellAction)
  UnitLaunchSpellAction();
  CommonLang::Str ToString() const override;
  void DoAction(EventTriggerAdapter& api, const EventArguments& args) override;

  CommonLang::Ref<UnitValue> Unit;
  CommonLang::Ref<LaunchSpell> Spell;
};

// The unit launches the skill, at nothing.
class UnitLaunchSkillAction : public AbstractAction {
  CL_REFLECT(UnitLaunchSkillAction)
  UnitLaunchSkillAction();
  CommonLang::Str ToString() const override;
  void DoAction(EventTriggerAdapter& api, const EventArguments& args) override;

  CommonLang::Ref<UnitValue> Unit;
  CommonLang::Ref<LaunchSkill> Skill;
};

class UnitAddTriggerAction : public AbstractAction {
  CL_REFLECT(UnitAddTriggerAction)
  UnitAddTriggerAction();
  CommonLang::Str ToString() const override;
  void DoAction(EventTriggerAdapter& api, const EventArguments& args) override;

  CommonLang::Ref<UnitValue> Unit;
  int32_t TriggerTemplateID = 0;
};

// Evaluates Unit, then (with a unit) AddHP; negative amounts remove.
class UnitAddHPAction : public AbstractAction {
  CL_REFLECT(UnitAddHPAction)
  UnitAddHPAction();
  CommonLang::Str ToString() const override;
  void DoAction(EventTriggerAdapter& api, const EventArguments& args) override;

  CommonLang::Ref<UnitValue> Unit;
  CommonLang::Ref<IntegerValue> AddHP;
};

// Evaluates Unit, then AddHPPct; a heal from the unit itself.
class UnitAddHPPctAction : public AbstractAction {
  CL_REFLECT(UnitAddHPPctAction)
  UnitAddHPPctAction();
  CommonLang::Str ToString() const override;
  void DoAction(EventTriggerAdapter& api, const EventArguments& args) override;

  CommonLang::Ref<UnitValue> Unit;
  CommonLang::Ref<RealValue> AddHPPct;
};

// Evaluates Unit, then Pos; the unit is there at once.
class UnitTransportAction : public AbstractAction {
  CL_REFLECT(UnitTransportAction)
  UnitTransportAction();
  CommonLang::Str ToString() const override;
  void DoAction(EventTriggerAdapter& api, const EventArguments& args) override;

  CommonLang::Ref<UnitValue> Unit;
  CommonLang::Ref<PositionValue> Pos;
};

// Evaluates Unit, Pause, PauseTimeMS.
class UnitPauseAction : public AbstractAction {
  CL_REFLECT(UnitPauseAction)
  UnitPauseAction();
  CommonLang::Str ToString() const override;
  void DoAction(EventTriggerAdapter& api, const EventArguments& args) override;

  CommonLang::Ref<UnitValue> Unit;
  CommonLang::Ref<BooleanValue> Pause;
  CommonLang::Ref<IntegerValue> PauseTimeMS;
};

// Evaluates Position, then SrcUnit, then (with both) NewForce; the copy
// of the source's template takes NewType, the new unit the source's
// facing and visible data.
class CloneUnitAction : public AbstractAction {
  CL_REFLECT(CloneUnitAction)
  CloneUnitAction();
  CommonLang::Str ToString() const override;
  void DoAction(EventTriggerAdapter& api, const EventArguments& args) override;

  CommonLang::Ref<UnitValue> SrcUnit;
  UnitInfo::UnitType NewType = UnitInfo::UnitType::TYPE_MANUAL;
  CommonLang::Str NewName = CommonLang::Str("Clone");
  CommonLang::Ref<IntegerValue> NewForce;
  int32_t NewLevel = 0;
  CommonLang::Ref<PositionValue> Position;
};

// Evaluates SrcUnit, then (with a unit) EscapeDistance, then KeepTimeMS.
class UnitEscapeAction : public AbstractAction {
  CL_REFLECT(UnitEscapeAction)
  UnitEscapeAction();
  CommonLang::Str ToString() const override;
  void DoAction(EventTriggerAdapter& api, const EventArguments& args) override;

  CommonLang::Ref<UnitValue> SrcUnit;
  CommonLang::Ref<IntegerValue> KeepTimeMS;
  CommonLang::Ref<RealValue> EscapeDistance;
};

// The inner action once for each unit of the force, in the zone's unit
// order. The walks take a snapshot first and hand each unit to the inner
// action as the iterating unit of one copy of the arguments.
class EveryForceUnitDoAction : public AbstractAction {
  CL_REFLECT(EveryForceUnitDoAction)
  EveryForceUnitDoAction();
  CommonLang::Str ToString() const override;
  void DoAction(EventTriggerAdapter& api, const EventArguments& args) override;
  void Dispose() override;

  CommonLang::Ref<IntegerValue> SelectForce;
  CommonLang::Ref<AbstractAction> Action;
};

// The inner action once for each unit whose position is inside the
// circle.
class EveryRangedUnitDoAction : public AbstractAction {
  CL_REFLECT(EveryRangedUnitDoAction)
  EveryRangedUnitDoAction();
  CommonLang::Str ToString() const override;
  void DoAction(EventTriggerAdapter& api, const EventArguments& args) override;
  void Dispose() override;

  CommonLang::Ref<PositionValue> Position;
  float Range = 10.0f;
  CommonLang::Ref<AbstractAction> Action;
};

// Evaluates Message (nothing for an empty one); the force and the player
// are read only for the message types that use them.
class SendChatMessage : public AbstractAction {
  CL_REFLECT(SendChatMessage)
  SendChatMessage();
  CommonLang::Str ToString() const override;
  void DoAction(EventTriggerAdapter& api, const EventArguments& args) override;

  CommonLang::Ref<StringValue> Message;
  ChatMessageType SendTo = ChatMessageType::SystemToAll;
  CommonLang::Ref<IntegerValue> ToForce;
  CommonLang::Ref<UnitValue> ToPlayer;
};

// The zone ends the game with the winning force (OnGameOver); the event
// is queued unless the zone's queue is closed.
class GameOverAction : public AbstractAction {
  CL_REFLECT(GameOverAction)
  GameOverAction();
  CommonLang::Str ToString() const override;
  void DoAction(EventTriggerAdapter& api, const EventArguments& args) override;

  CommonLang::Ref<IntegerValue> WinForce;
  CommonLang::Str Message;
};

// The same with the message evaluated (after WinForce).
class GameOverActionVar : public AbstractAction {
  CL_REFLECT(GameOverActionVar)
  GameOverActionVar();
  CommonLang::Str ToString() const override;
  void DoAction(EventTriggerAdapter& api, const EventArguments& args) override;

  CommonLang::Ref<IntegerValue> WinForce;
  CommonLang::Ref<StringValue> Message;
};

class ChangeBGMAction : public AbstractAction {
  CL_REFLECT(ChangeBGMAction)
  ChangeBGMAction() = default;
  CommonLang::Str ToString() const override;
  void DoAction(EventTriggerAdapter& api, const EventArguments& args) override;

  CommonLang::Str MusicFile;
};

// Evaluates Pos (nothing when none), then Direction.
class AddZoneEffect : public AbstractAction {
  CL_REFLECT(AddZoneEffect)
  AddZoneEffect();
  CommonLang::Str ToString() const override;
  void DoAction(EventTriggerAdapter& api, const EventArguments& args) override;

  CommonLang::Ref<LaunchEffect> Effect;
  CommonLang::Ref<PositionValue> Pos;
  CommonLang::Ref<RealValue> Direction;
};

// The effect is queued on the unit.
class AddUnitEffect : public AbstractAction {
  CL_REFLECT(AddUnitEffect)
  AddUnitEffect();
  CommonLang::Str ToString() const override;
  void DoAction(EventTriggerAdapter& api, const EventArguments& args) override;

  CommonLang::Ref<LaunchEffect> Effect;
  CommonLang::Ref<UnitValue> Unit;
};

class SendMessageToGS : public AbstractAction {
  CL_REFLECT(SendMessageToGS)
  SendMessageToGS();
  CommonLang::Str ToString() const override;
  void DoAction(EventTriggerAdapter& api, const EventArguments& args) override;

  CommonLang::Ref<StringValue> Message;
};

// Speech bubbles, one per talk in order; a narrator speaks as unit 0, and
// a talk whose unit yields nothing is left out.
class BubbleTalk : public AbstractAction {
  CL_REFLECT(BubbleTalk)
  class TalkInfo;
  BubbleTalk();
  CommonLang::Str ToString() const override;
  void DoAction(EventTriggerAdapter& api, const EventArguments& args) override;

  bool PauseBattle = false;
  CommonLang::Ref<CommonLang::List<CommonLang::Ref<TalkInfo>>> Talks;
};

class BubbleTalk::TalkInfo : public CommonLang::Object {
  CL_REFLECT(TalkInfo)
  TalkInfo();

  CommonLang::Ref<UnitValue> TalkUnit;
  bool IsNarrator = false;
  CommonLang::Str TalkContent;
  CommonLang::Str TalkActionType;
  int32_t TalkDelayTimeMS = 0;
  int32_t TalkKeepTimeMS = 0;
};

// Shared by the unit actions' sources.
namespace unit_actions_detail {
// `pattern` with {0}, {1}, {2} filled by `parts`.
CommonLang::Str Show(const char* pattern, std::initializer_list<CommonLang::Str> parts);
CommonLang::Str Number(int32_t value);
// Forces travel as their low 8 bits.
inline uint8_t ForceByte(int32_t value) {
  return static_cast<uint8_t>(value & 0xff);
}
// The scene-side kinds (unit_actions_zone.cpp).
void RegisterZoneKinds(CommonLang::CodeModule& module);
}  // namespace unit_actions_detail

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
