/*
 * Decides which kind of battle a scene is and makes the objects that belong to it. The choice is
 * made once from the scene data, in ChooseScene; from then on units, spells and hate systems
 * follow the runtime type of the zone they are made for, so the two scene classes must stay
 * distinguishable by dynamic_cast. The remaining methods don't look at the scene and return a new
 * game-specific record or adapter on each call.
 */
#include "battle_rules/scenes/halvo_zone_factory.h"

#include <memory>

#include "base/lang/exceptions.h"
#include "battle_rules/rules/halvo_actor_prop.h"
#include "battle_rules/rules/halvo_config_prop.h"
#include "battle_rules/rules/halvo_attack_prop.h"
#include "battle_rules/rules/halvo_buff_prop.h"
#include "battle_rules/rules/halvo_item_prop.h"
#include "battle_rules/rules/halvo_scene_prop.h"
#include "battle_rules/rules/halvo_skill_prop.h"
#include "battle_rules/rules/halvo_spell_prop.h"
#include "battle_rules/rules/halvo_target_select_prop.h"
#include "battle_rules/rules/halvo_unit_trigger_prop.h"
#include "battle_rules/rules/halvo_unit_virtual.h"
#include "battle_rules/scenes/battle_unit_hate_system.h"
#include "battle_rules/scenes/halvo_random.h"
#include "battle_rules/scenes/map_battle_scene.h"
#include "battle_rules/scenes/map_battle_spell.h"
#include "battle_rules/scenes/map_battle_unit.h"
#include "battle_rules/scenes/map_unit_hate_system.h"
#include "battle_rules/scenes/normal_battle_scene.h"
#include "battle_rules/scenes/normal_battle_spell.h"
#include "battle_rules/scenes/normal_battle_unit.h"
#include "zone/editor/editor_scene.h"
#include "zone/editor/scene_data.h"
#include "zone/instance/simple_instance_zone_factory.h"
#include "zone/instance/simple_properties.h"
#include "zone/instance/zone_object_pool.h"

namespace HalvoCommon {

using CommonLang::New;
using CommonLang::Ref;
namespace Zone = CommonAI::Zone;

CL_TYPE(HalvoZoneFactory, "HalvoCommon.HalvoZoneFactory",
        CommonAI::Zone::Instance::InstanceZoneFactory) {}

HalvoZoneFactory::SceneChoice HalvoZoneFactory::ChooseScene(const Zone::ZoneEditor::SceneData& data,
                                                            int32_t randomSeed) {
  // The cast gives null both for missing properties and for properties of another type, so one
  // check covers the two cases.
  const auto* prop = dynamic_cast<const HalvoSceneProp*>(data.Properties.get());
  if (prop == nullptr)
    throw CommonLang::NotSupportedException(
        "scene data without a HalvoSceneProp is not supported by the game's zone factory");
  // A nonzero argument wins: with 77 passed and 5 in the property the seed is 77, with 0 passed it
  // is 5. If both are 0, the seed stays 0.
  return SceneChoice{randomSeed != 0 ? randomSeed : prop->randomSeed,
                     prop->IsMapBattle() ? SceneKind::Map : SceneKind::Formation};
}

// The seed is used as given; the meaning of 0 as "take the scene's own" is settled earlier, in
// ChooseScene.
Ref<CommonLang::Random> HalvoZoneFactory::CreateRandom(int32_t seed) {
  return New<HalvoRandom>(seed);
}

Ref<Zone::ZoneEditor::EditorScene> HalvoZoneFactory::CreateEditorScene(
    Zone::TemplateManager& templates, Zone::Instance::InstanceZoneListener* listener,
    const Ref<Zone::ZoneEditor::SceneData>& data, int32_t randomSeed) {
  // Must come before ChooseScene, which takes the data by reference and would otherwise be handed
  // a dereferenced null.
  if (data == nullptr) throw CommonLang::ArgumentNullException("data");
  // Both branches below pass choice.seed, not randomSeed, or a scene started with 0 would lose the
  // seed set in its properties.
  const SceneChoice choice = ChooseScene(*data, randomSeed);
  if (choice.kind == SceneKind::Map) return New<MapBattleScene>(&templates, listener, data, choice.seed);
  return New<NormalBattleScene>(&templates, listener, data, choice.seed);
}

// A map battle's own objects in a map battle scene, the formation battle's
// everywhere else.
Ref<Zone::Instance::InstanceUnit> HalvoZoneFactory::CreateUnit(Zone::Instance::InstanceZone& zone,
                                                               const Ref<Zone::UnitInfo>& info,
                                                               const CommonLang::Str& name, uint8_t force,
                                                               int32_t level) {
  // Tests the zone itself rather than its scene data, so a class derived from MapBattleScene gets
  // map units too. A new scene kind that isn't derived from it falls through to the formation
  // battle's unit.
  if (dynamic_cast<MapBattleScene*>(&zone) != nullptr)
    return Zone::Instance::InstanceUnit::Create<MapBattleUnit>(zone, info, name, force, level);
  return Zone::Instance::InstanceUnit::Create<NormalBattleUnit>(zone, info, name, force, level);
}

Ref<Zone::Instance::InstanceSpell> HalvoZoneFactory::CreateSpell(Zone::Instance::InstanceZone& zone,
                                                                 const Ref<Zone::SpellTemplate>& data,
                                                                 const Ref<Zone::LaunchSpell>& launch,
                                                                 Zone::Instance::InstanceUnit* launcher,
                                                                 Zone::Instance::InstanceZoneObject* sender) {
  using Zone::Instance::NewPooled;
  // Uses the same test as CreateUnit, and the two must agree, or a scene would mix units of one
  // battle kind with spells of the other. Spells come from the zone's own object pool, unlike the
  // hate systems, which are allocated with New.
  if (dynamic_cast<MapBattleScene*>(&zone) != nullptr)
    return NewPooled<MapBattleSpell>(zone.ObjectPool(), zone, data, launch, launcher, sender);
  return NewPooled<NormalBattleSpell>(zone.ObjectPool(), zone, data, launch, launcher, sender);
}

// No zone is passed in, so the battle kind is read from the owner's parent; the owner must already
// belong to its zone when this is called.
Ref<Zone::Instance::HateSystem> HalvoZoneFactory::CreateHateSystem(Zone::Instance::InstanceUnit& owner) {
  if (dynamic_cast<MapBattleScene*>(&owner.Parent()) != nullptr) return New<MapUnitHateSystem>(owner);
  return New<BattleUnitHateSystem>(owner);
}

// The adapter is the engine's simple one, bound to the zone by pointer, and is the same for both
// battle kinds.
Ref<Zone::Instance::IQuestAdapter> HalvoZoneFactory::CreateQuestAdapter(Zone::Instance::InstanceZone& zone) {
  return New<Zone::Instance::SimpleQuestAdapter>(&zone);
}

// The engine's plain configuration until the battle configuration exists.
Ref<Zone::ICommonConfig> HalvoZoneFactory::CreateCommonCFG() {
  return New<HalvoConfigProp>();
}

// The same type that HalvoUnitView reads back as its Prop, so a unit's template attributes and its
// slot attributes share one class.
Ref<Zone::IUnitProperties> HalvoZoneFactory::CreateUnitProperties() {
  return New<HalvoActorProp>();
}
// The virtual part is tied to the owner passed here and doesn't depend on the battle kind.
Ref<Zone::Instance::IVirtualUnit> HalvoZoneFactory::CreateUnitVirtual(Zone::Instance::InstanceUnit& owner) {
  return New<HalvoUnitVirtual>(owner);
}

Ref<Zone::ISkillProperties> HalvoZoneFactory::CreateSkillProperties() {
  return New<HalvoSkillProp>();
}
Ref<Zone::ISpellProperties> HalvoZoneFactory::CreateSpellProperties() {
  return New<HalvoSpellProp>();
}
Ref<Zone::IBuffProperties> HalvoZoneFactory::CreateBuffProperties() {
  return New<HalvoBuffProp>();
}
Ref<Zone::IItemProperties> HalvoZoneFactory::CreateItemProperties() {
  return New<HalvoItemProp>();
}
Ref<Zone::IUnitTriggerProperties> HalvoZoneFactory::CreateTriggerProperties() {
  return New<HalvoUnitTriggerProp>();
}
// ChooseScene casts scene properties to this very type. Returning another class here would make
// scene data built through this factory fail there with NotSupportedException.
Ref<Zone::ISceneProperties> HalvoZoneFactory::CreateSceneProperties() {
  return New<HalvoSceneProp>();
}
Ref<Zone::IAttackProperties> HalvoZoneFactory::CreateAttackProperties() {
  return New<HalvoAttackProp>();
}
// The spelling of the name is part of the override: correcting it here alone would no longer match
// the base method and would not compile.
Ref<Zone::ITargetProperties> HalvoZoneFactory::CreateTargetProterties() {
  return New<HalvoTargetSelectProp>();
}

}  // namespace HalvoCommon
