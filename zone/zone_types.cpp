/*
 * Fills a type registry with the zone engine's data records, properties, editor messages, network
 * messages and server records, all under the module name CommonAI. The work is one chain of Add
 * calls run from a single function, followed by a hook through which the event-script kinds are
 * added later. The long include list serves that chain: each type is named as a template argument,
 * and a nested one such as UnitInfo::UnitType can be named only when its enclosing class is fully
 * defined. A new entry therefore usually needs its header here as well.
 */
#include "zone/zone_types.h"

#include <mutex>

#include "zone/data/config.h"
#include "zone/data/isn_data.h"
#include "zone/data/launch_effect.h"
#include "zone/data/template_records.h"
#include "zone/data/attack_prop.h"
#include "zone/data/base_key_frame.h"
#include "zone/data/buff_template.h"
#include "zone/data/item_template.h"
#include "zone/data/launch_spell.h"
#include "zone/data/skill_records.h"
#include "zone/data/skill_template.h"
#include "zone/data/spell_template.h"
#include "zone/data/unit_action_data.h"
#include "zone/data/trigger_events.h"
#include "zone/data/unit_event.h"
#include "zone/data/unit_event_template.h"
#include "zone/data/unit_info.h"
#include "zone/data/unit_trigger_template.h"
#include "zone/data/properties.h"
#include "zone/data/team_formation.h"
#include "zone/data/template_data.h"
#include "zone/data/terrain_definition_map.h"
#include "zone/data/zone_info.h"
#include "zone/data/zone_var.h"
#include "zone/editor/ability_data.h"
#include "zone/editor/area_data.h"
#include "zone/editor/decoration_data.h"
#include "zone/editor/editor_attributes.h"
#include "zone/editor/editor_messages.h"
#include "zone/editor/item_data.h"
#include "zone/editor/player_start_ability_data.h"
#include "zone/editor/point_data.h"
#include "zone/editor/region_data.h"
#include "zone/editor/scene_data.h"
#include "zone/editor/scene_object_data.h"
#include "zone/editor/spawn_item_ability_data.h"
#include "zone/editor/spawn_unit_ability_data.h"
#include "zone/editor/terrain_data.h"
#include "zone/editor/transport_ability_data.h"
#include "zone/editor/unit_data.h"
#include "zone/editor/zone_event.h"
#include "zone/formula/simple_formula.h"
#include "zone/messages/message_bases.h"
#include "zone/messages/chat_messages.h"
#include "zone/messages/client_actions.h"
#include "zone/messages/client_events.h"
#include "zone/messages/object_events.h"
#include "zone/messages/player_events.h"
#include "zone/messages/scene_events.h"
#include "zone/messages/sync_records.h"
#include "zone/messages/system_messages.h"
#include "zone/messages/unit_events.h"
#include "zone/messages/zone_events.h"
#include "zone/instance/simple_instance_zone_factory.h"
#include "zone/instance/simple_properties.h"
#include "zone/server/zone_server_messages.h"
#include "zone/server/zone_server_records.h"
#include "zone/triggers/abstract_action.h"
#include "zone/triggers/abstract_condition.h"
#include "zone/triggers/abstract_trigger.h"
#include "zone/triggers/condition_kinds.h"
#include "zone/triggers/flow_actions.h"
#include "zone/triggers/i_event_data_node.h"
#include "zone/triggers/kind_registration.h"
#include "zone/triggers/local_var.h"
#include "zone/triggers/trigger_kinds.h"
#include "zone/triggers/unit_actions.h"

namespace CommonAI {

using namespace Zone;

// Names in the list are resolved from CommonAI with the Zone namespace opened by the using
// directive above, so Instance:: and ZoneEditor:: stand for the namespaces inside Zone. Nested
// enums and records have entries of their own beside the class that holds them, as with
// BuffTemplate and BuffTemplate::KeyFrame; adding a nested type to a class does not add it to this
// list. Place a new type with its family, after the families it builds on: the property
// interfaces, for example, come before the Simple classes that carry their names.
void RegisterZoneTypes(CommonLang::TypeRegistry& registry) {
  // The flag belongs to this function, not to a registry. The registry passed to the first
  // completed call receives the types; a later call returns without adding anything, whichever
  // registry it is given.
  static std::once_flag once;
  // Threads that arrive while the first call is still running wait here, so on return the whole
  // list has been added, whichever thread did it. If the body throws, the flag stays unset and the
  // next call runs the list again from the start. The body must not call RegisterZoneTypes itself,
  // since it would wait on its own flag. Capturing by reference is fine because the lambda runs
  // before call_once returns. The module name appears twice, in AddModule and in AddDeferred at
  // the end; both must stay equal for the script kinds to join this module. A few trigger,
  // condition and action kinds, such as AlwaysTrue, are listed directly instead.
  std::call_once(once, [&] {
    // One line per family, in dependency order.
    registry.AddModule("CommonAI")
        .Add<ISNData, ITemplateData>()
        .Add<ICommonConfig, IUnitProperties, ISkillProperties, ISpellProperties, IBuffProperties, IItemProperties,
             IUnitTriggerProperties, ISceneProperties, IAttackProperties, ITargetProperties>()
        .Add<Instance::SimpleCFG, Instance::SimpleUnitProperties, Instance::SimpleSkillProperties,
             Instance::SimpleSpellProperties, Instance::SimpleBuffProperties, Instance::SimpleItemProperties,
             Instance::SimpleUnitTriggerProperties, Instance::SimpleSceneProperties,
             Instance::SimpleAttackProperties, Instance::SimpleTargetProperties>()
        .Add<LaunchEffectTarget, LaunchEffectLayer, LinkEffectType, LaunchEffect>()
        .Add<LaunchBuff, SummonUnit, BlinkMove::BlinkMoveType, BlinkMove, StartMove, DropItem, DropItemList, UseItem,
             LaunchTrigger, InventoryItem>()
        .Add<BaseKeyFrame, SkillTemplate::CastTarget, SkillTemplate::SelectRange, SkillTemplate, UnitActionData,
             UnitActionData::KeyFrame, UnitActionData::StatusChange, UnitActionData::AttackShape::Shape,
             UnitActionData::AttackShape, UnitActionData::ThrowTarget, LaunchSkill, AttackProp::HitMoveType,
             AttackProp, EnergyProp>()
        .Add<SpellTemplate::MotionType, SpellTemplate::Shape, SpellTemplate::AoeMotionType,
             SpellTemplate::SeekingExpect, SpellTemplate, SpellTemplate::KeyFrame, LaunchSpell::PosType,
             LaunchSpell::LaunchSpllSenderUnit, LaunchSpell>()
        .Add<BuffTemplate, BuffTemplate::KeyFrame, ItemTemplate>()
        .Add<Formula::IFormula, Formula::SimpleFormula>()
        .Add<Instance::IQuestAdapter, Instance::SimpleQuestAdapter, Instance::InstanceZoneFactory,
             Instance::SimpleInstanceZoneFactory>()
        .Add<ZoneEditor::TemplateIDAttribute, ZoneEditor::TemplatesIDAttribute, ZoneEditor::TemplateLevelAttribute,
             ZoneEditor::ResourceIDAttribute, ZoneEditor::SceneObjectIDAttribute, ZoneEditor::SceneEventIDAttribute,
             ZoneEditor::SceneVarIDAttribute, ZoneEditor::LocalVarIDAttribute, ZoneEditor::SceneScriptIDAttribute,
             ZoneEditor::UnitEventIDAttribute, ZoneEditor::ObjectMemberNameAttribute,
             ZoneEditor::LocalizationTextAttribute, ZoneEditor::QuestIDAttribute, ZoneEditor::ColorValueAttribute,
             ZoneEditor::UnitTriggerEventTypeAttribute, ZoneEditor::EventTriggerDescAttribute>()
        .Add<ZoneEditor::EventTrigger::IEventDataNode, ZoneEditor::EventTrigger::LocalVar,
             ZoneEditor::EventTrigger::AbstractTrigger, ZoneEditor::EventTrigger::AbstractCondition,
             ZoneEditor::EventTrigger::AbstractAction, ZoneEditor::EventTrigger::SceneInitialized,
             ZoneEditor::EventTrigger::BindingUnitDamaged, ZoneEditor::EventTrigger::AlwaysTrue,
             ZoneEditor::EventTrigger::DoNoting, ZoneEditor::EventTrigger::UnitAddBuffAction>()
        .Add<AttackType, BaseTriggerEvent, OnDamageHpChanged, OnDamageHpPctChanged, OnDamageTrigger, OnAttackTrigger,
             OnMPChangedTrigger, OnUnitHasBuffTrigger, OnUnitLaunchSkillTrigger, UnitTriggerTemplate>()
        .Add<UnitEvent::UnitLocalVars, UnitEvent::UnitTriggers, UnitEvent::UnitConditions, UnitEvent::UnitActions,
             UnitEvent, UnitEventTemplate>()
        .Add<UnitInfo::UnitType, UnitInfo>()
        .Add<Config, TerrainDefinitionMap, TerrainDefinitionMap::MapBlockBrush, ZoneInfo, ZoneVar>()
        .Add<TeamFormation, TeamFormation::Formation>()
        .Add<ZoneEditor::RspEditorState, ZoneEditor::RspTerrainBrushChanged, ZoneEditor::RspOnObjectSelected,
             ZoneEditor::RspObjectPositionChanged, ZoneEditor::RspObjectSizeChanged,
             ZoneEditor::RspObjectDirectionChanged, ZoneEditor::RspPointLinkChanged, ZoneEditor::RspZoneFlagChanged,
             ZoneEditor::RspZoneFlagBathChanged, ZoneEditor::RspCameraChanged, ZoneEditor::MsgSetScene,
             ZoneEditor::MsgPutUnit, ZoneEditor::MsgPutItem, ZoneEditor::MsgPutPoint, ZoneEditor::MsgPutRegion, ZoneEditor::MsgPutDecoration, ZoneEditor::MsgPutArea,
             ZoneEditor::MsgRemoveObject, ZoneEditor::MsgRenameObject, ZoneEditor::MsgSelectObject,
             ZoneEditor::MsgShowTerrain, ZoneEditor::MsgLocateCamera, ZoneEditor::MsgSetTerrainBrush,
             ZoneEditor::MsgSetTerrainBrush::BrushType, ZoneEditor::MsgSetEditorMode>()
        .Add<ZoneEditor::AbilityData, ZoneEditor::SceneAbilityData, ZoneEditor::UnitAbilityData,
             ZoneEditor::ItemAbilityData, ZoneEditor::RegionAbilityData, ZoneEditor::DecorationAbilityData,
             ZoneEditor::PointAbilityData, ZoneEditor::AreaAbilityData, ZoneEditor::PlayerStartAbilityData,
             ZoneEditor::SpawnUnitAbilityData, ZoneEditor::SpawnUnitAbilityData::SpawnUnit,
             ZoneEditor::UnitTransportAbilityData, ZoneEditor::SceneTransportAbilityData,
             ZoneEditor::SpawnItemAbilityData, ZoneEditor::SpawnItemAbilityData::SpawnItem,
             ZoneEditor::SceneObjectData, ZoneEditor::RegionData, ZoneEditor::RegionData::Shape,
             ZoneEditor::PointData, ZoneEditor::DecorationData, ZoneEditor::DecorationData::Shape,
             ZoneEditor::UnitData, ZoneEditor::ItemData, ZoneEditor::AreaData, ZoneEditor::TerrainData>()
        .Add<ZoneEditor::EventLocalVars, ZoneEditor::EventTriggers, ZoneEditor::EventConditions,
             ZoneEditor::EventActions, ZoneEditor::ZoneEvent, ZoneEditor::SceneData>()
        .Add<BattleMessage, PositionMessage, ActorMessage, SystemMessage, Action, Event, ObjectAction, ObjectEvent,
             ActorRequest, ActorResponse, ZoneEvent, ClientEvent, PlayerEvent>()
        .Add<UnitFieldChangedEvent, UnitChantSkillEvent, UnitLaunchSkillEvent, UnitEffectEvent, UnitDoActionEvent,
             UnitHitEvent, UnitDeadEvent, UnitRebirthEvent, UnitDamageEvent, UnitSkillActionChangeEvent,
             UnitJumpEvent>()
        .Add<UnitLaunchBuffEvent, UnitStopBuffEvent, UnitBuffAddLifeTimeEvent, UnitBuffResetLifeTimeEvent,
             UnitSyncInventoryItemEvent, UnitUseItemEvent, UnitSyncMultiTimeLine, UnitStartPickObjectEvent,
             UnitStopPickObjectEvent, UnitGotInstanceItemEvent, UnitForceSyncPosEvent, ObjectForceSyncPosEvent,
             SpellLockTargetEvent, SpellPauseEvent>()
        .Add<ClientStruct::UnitBuffStatus, ClientStruct::UnitSkillStatus, ClientStruct::UnitItemStatus,
             ClientStruct::ZoneEnvironmentVar, IUnitVisibleData, SyncObjectInfo, SyncUnitInfo, SyncItemInfo,
             SyncSpellInfo>()
        .Add<UnitActionStatus, AddUnitEvent, AddItemEvent, AddEffectEvent, RemoveObjectEvent, AddSpellEvent,
             SyncPosEvent, SyncPosEvent::UnitPos, SyncPosEvent::UnitState, DoScriptEvent, ScriptCommandEvent,
             GameOverEvent, DecorationChangedEvent, SyncEnvironmentVarEvent, ChangeBGMEvent, FlagTagChangedEvent>()
        .Add<SyncObjectsEvent, LockActorEvent, ConnectToProxy, DisconnectFromProxy, SyncFlagsEvent,
             ClientEnterScene, PlayerLeaveScene>()
        .Add<SkillActiveState, PlayerCDEvent, PlayerSkillChangedEvent, PlayerSyncEnvironmentVarEvent,
             PlayerSkillStopEvent, PlayerSkillAddedEvent, PlayerSkillRemovedEvent, PlayerScriptCommandEvent,
             PlayerSkillActiveChangedEvent::State, PlayerSkillActiveChangedEvent, PlayerSkillTimeChangedEvent,
             PlayerFocuseTargetEvent, PlayerSkillBlockEvent>()
        .Add<LookAtEvent, ChangeTimeScaleEvent, GamePauseEvent, GameResumeEvent, CameraMoveToEvent,
             CameraFocusUnitEvent, CameraZoomToEvent, CameraRotateToEvent, CameraResetEvent, ClientEventQueue,
             CameraHoldEvent>()
        .Add<ChatMessageType, ChatAction, ChatEvent, BubbleTalkEvent::TalkInfo, BubbleTalkEvent>()
        .Add<Ping, Pong, PackEvent, TestMessageBox, ServerStatusB2C, ServerExceptionB2C>()
        .Add<SyncMode, UnitGuardAction, UnitMoveAction, UnitFaceToAction, UnitSlipAction, UnitFocuseTargetAction,
             UnitLaunchSkillAction, UnitAttackToAction, UnitAxisAction, UnitStopMoveAction, UnitUseItemAction,
             UnitPickObjectAction, UnitUpdatePosAction, UnitSetSyncModeAction, UnitCancelBuffAction,
             UnitStatisticData, UnitGetStatisticRequest, UnitGetStatisticResponse, UnitSetSubStateAction,
             UnitReadAction>()
        .Add<ZoneServer::CreateRoomInfoR2B, ZoneServer::CreateUnitInfoR2B, ZoneServer::RoomFinishInfoB2R,
             ZoneServer::RoomFinishInfoB2R::PlayerResult, ZoneServer::UnitKillMonsterB2R, ZoneServer::UnitGotItemB2R,
             ZoneServer::UnitGotMoneyB2R, ZoneServer::ClientCostRequestB2R, ZoneServer::ClientCostResponseR2B,
             ZoneServer::UnitUseItemB2R, ZoneServer::CloseRoomNotifyR2B, ZoneServer::SendMessageR2B,
             ZoneServer::SendMessageB2R, ZoneServer::SendEventB2R>();
    // The event-script kinds are most of the module and only event scripts
    // name them (none is a record class): they join it on first need.
    registry.AddDeferred("CommonAI", &ZoneEditor::EventTrigger::RegisterScriptKinds);
  });
}

}  // namespace CommonAI
