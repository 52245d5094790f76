/*
 * Gives the factory its default behaviour: zones, spells, items, units and hate systems are built
 * from the engine's own classes, while the client objects come from a table of function pointers
 * installed at run time. Once a factory is constructed, InitData calls its property creators one
 * time and keeps the class of each result. The client creators share one atomic pointer to the
 * table, and until it is set they answer null, so callers have to handle a null result. A game's
 * factory can override any of the virtual creators separately.
 */
#include "zone/instance/instance_zone_factory.h"

#include <atomic>

#include "base/binding/type_of.h"
#include "base/ext/c_utils.h"
#include "zone/data/unit_info.h"
#include "zone/editor/editor_scene.h"
#include "zone/instance/instance_item.h"
#include "zone/instance/instance_spell.h"
#include "zone/instance/instance_zone.h"
#include "zone/instance/zone_object_pool.h"
#include "zone/instance/simple_hate_systems.h"
#include "zone/units/default_units.h"
#include "zone/units/instance_building.h"
#include "zone/units/instance_guard.h"
#include "zone/units/instance_manual.h"
#include "zone/units/instance_nature.h"
#include "zone/units/instance_pet.h"
#include "zone/units/instance_player.h"
#include "zone/units/instance_summon.h"
#include "zone/units/instance_trigger_unit.h"

namespace CommonAI::Zone::Instance {

CL_ABSTRACT_TYPE(InstanceZoneFactory, "CommonAI.Zone.Instance.InstanceZoneFactory") {}

namespace {

// Finds the run-time class of a created block, so a game's subclass is recorded and not the
// interface T. A null block gives a null class. The cast is to a reference, so a block that does
// not derive from Object throws std::bad_cast.
template <class T>
const TypeMeta* ClassOf(const Ref<T>& made) {
  if (made == nullptr) return nullptr;
  return &CommonLang::TypeOf(dynamic_cast<const CommonLang::Object&>(*made));
}

}  // namespace

// Each creator is called once just to learn its class; the sample block is a temporary whose
// reference ends with the statement. A creator that returns null leaves its field null.
// CreateAttackProperties is not called, as there is no field for its class.
void InstanceZoneFactory::InitData() {
  ExtConfigType = ClassOf(CreateCommonCFG());
  UnitPropertiesType = ClassOf(CreateUnitProperties());
  SkillPropertiesType = ClassOf(CreateSkillProperties());
  SpellPropertiesType = ClassOf(CreateSpellProperties());
  BuffPropertiesType = ClassOf(CreateBuffProperties());
  ItemPropertiesType = ClassOf(CreateItemProperties());
  UnitTriggerPropertiesType = ClassOf(CreateTriggerProperties());
  ScenePropertiesType = ClassOf(CreateSceneProperties());
  TargetPropertiesType = ClassOf(CreateTargetProterties());
}

// Each call makes a new generator, so two zones with the same seed do not draw from each other's
// sequence.
Ref<CommonLang::Random> InstanceZoneFactory::CreateRandom(int32_t seed) { return CommonLang::New<CommonLang::Random>(seed); }

int32_t InstanceZoneFactory::EditorSceneSeed(int32_t randomSeed) {
  // Any seed other than 0 is used unchanged, negative ones included, which makes a run repeatable.
  if (randomSeed != 0) return randomSeed;
  // The remainder keeps the last three digits: a time of 1700000000123 gives seed 123. It is taken
  // before the cast, so the large time value never has to fit in 32 bits. The result can itself be
  // 0.
  return static_cast<int32_t>(CommonLang::CUtils::CurrentTimeMS() % 1000);
}

Ref<ZoneEditor::EditorScene> InstanceZoneFactory::CreateEditorScene(TemplateManager& templates,
                                                                    InstanceZoneListener* listener,
                                                                    const Ref<ZoneEditor::SceneData>& data,
                                                                    int32_t randomSeed) {
  return CommonLang::New<ZoneEditor::EditorScene>(&templates, listener, data, 9, EditorSceneSeed(randomSeed));
}

Ref<InstanceSpell> InstanceZoneFactory::CreateSpell(InstanceZone& zone, const Ref<SpellTemplate>& data,
                                                    const Ref<LaunchSpell>& launch, InstanceUnit* launcher,
                                                    InstanceZoneObject* sender) {
  // Spells are made through the zone's object pool, whereas items below are allocated with a plain
  // New.
  return NewPooled<InstanceSpell>(zone.ObjectPool(), zone, data, launch, launcher, sender);
}

Ref<InstanceItem> InstanceZoneFactory::CreateItem(InstanceZone& zone, const Ref<ItemTemplate>& item, const Str& name,
                                                  uint8_t force, InstanceUnit* creater) {
  return CommonLang::New<InstanceItem>(zone, item, name, force, creater);
}

Ref<InstanceUnit> InstanceZoneFactory::CreateUnit(InstanceZone& zone, const Ref<UnitInfo>& info, const Str& name,
                                                  uint8_t force, int32_t level) {
  return CreateDefaultUnit(zone, info, name, force, level);
}

// Each owner gets a hate system of its own; nothing is shared between units.
Ref<HateSystem> InstanceZoneFactory::CreateHateSystem(InstanceUnit& owner) {
  return CommonLang::New<SimpleHateSystem>(owner);
}

// By default a unit has no companion, so callers must accept null.
Ref<IVirtualUnit> InstanceZoneFactory::CreateUnitVirtual(InstanceUnit&) { return nullptr; }

// The sync info is ignored, so units made from the same template show the same name unless a game
// overrides this.
Str InstanceZoneFactory::ToClientDisplayName(const UnitInfo& info, const SyncUnitInfo*) { return info.Name; }

namespace {
// Holds the address of the installed table, not a copy of it. Null means that nothing has been
// installed.
std::atomic<const ClientMirrorCreators*> g_client_mirror{nullptr};
}  // namespace

void SetClientMirrorCreators(const ClientMirrorCreators* creators) {
  const ClientMirrorCreators* expected = nullptr;
  // The exchange succeeds only while the slot is still null, so when two threads install at once
  // exactly one table stays. The outcome is not reported to the caller. The release half makes the
  // table's contents visible to the acquire loads in the creators below.
  g_client_mirror.compare_exchange_strong(expected, creators, std::memory_order_acq_rel);
}

// The client mirror's objects come with the client mirror library, through
// the table it installs.
Ref<CommonAIClient::ZoneLayer> InstanceZoneFactory::CreateClientZoneLayer(ZoneEditor::EditorTemplates& templates,
                                                                          CommonAIClient::ILayerClient* listener) {
  // Loaded once into a local, so the tests and the call use the same table even if another thread
  // installs one meanwhile.
  const ClientMirrorCreators* c = g_client_mirror.load(std::memory_order_acquire);
  // A table may leave single entries unset: a missing function gives null just as a missing table
  // does, and the other creators go on working.
  return c != nullptr && c->layer != nullptr ? c->layer(templates, listener) : nullptr;
}
Ref<CommonAIClient::ZoneSpell> InstanceZoneFactory::CreateClientSpell(CommonAIClient::ZoneLayer& parent,
                                                                      const Ref<SpellTemplate>& info,
                                                                      const Ref<SyncSpellInfo>& syn,
                                                                      const Ref<AddSpellEvent>& add) {
  const ClientMirrorCreators* c = g_client_mirror.load(std::memory_order_acquire);
  return c != nullptr && c->spell != nullptr ? c->spell(parent, info, syn, add) : nullptr;
}
Ref<CommonAIClient::ZoneItem> InstanceZoneFactory::CreateClientItem(CommonAIClient::ZoneLayer& parent,
                                                                    const Ref<ItemTemplate>& info,
                                                                    const Ref<SyncItemInfo>& syn,
                                                                    const Ref<AddItemEvent>& add) {
  const ClientMirrorCreators* c = g_client_mirror.load(std::memory_order_acquire);
  return c != nullptr && c->item != nullptr ? c->item(parent, info, syn, add) : nullptr;
}
Ref<CommonAIClient::ZoneUnit> InstanceZoneFactory::CreateClientUnit(CommonAIClient::ZoneLayer& parent,
                                                                    const Ref<UnitInfo>& info,
                                                                    const Ref<SyncUnitInfo>& syn,
                                                                    const Ref<AddUnitEvent>& add) {
  const ClientMirrorCreators* c = g_client_mirror.load(std::memory_order_acquire);
  return c != nullptr && c->unit != nullptr ? c->unit(parent, info, syn, add) : nullptr;
}
Ref<CommonAIClient::ZoneActor> InstanceZoneFactory::CreateClientActor(CommonAIClient::ZoneLayer& parent,
                                                                      const Ref<UnitInfo>& info,
                                                                      const Ref<LockActorEvent>& add) {
  // An actor is created from its lock event alone, with no separate sync info as for the other
  // units.
  const ClientMirrorCreators* c = g_client_mirror.load(std::memory_order_acquire);
  return c != nullptr && c->actor != nullptr ? c->actor(parent, info, add) : nullptr;
}
Ref<CommonAIClient::IVirtualClientUnit> InstanceZoneFactory::CreateClientUnitVirtual(CommonAIClient::ZoneUnit&) {
  // This one does not consult the table, so installing it changes nothing here; a game has to
  // override the method to supply a companion.
  return nullptr;
}

}  // namespace CommonAI::Zone::Instance
