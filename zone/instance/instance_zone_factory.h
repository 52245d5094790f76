#pragma once

// InstanceZoneFactory: the plug-in point through which the game supplies its
// own classes. The engine never names a game class: every zone, unit, spell
// object, item, hate system, client mirror object, random source and
// template property block is made here, and every game rule is a hook of
// Formula().
//
// Two-phase construction: a constructor never calls a virtual method, so a
// factory is made with Create<F>(...), which builds the concrete factory and
// then records the classes its own creators return (InitData).
//
// The virtual slots keep their order; a game's factory overrides what it
// needs. Creators of classes that later libraries provide (the unit kinds
// aside) answer null until those libraries are linked in; the client
// mirror's install their defaults (SetClientMirrorCreators).

#include <cstdint>

#include "base/binding/type_builder.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "base/math/random.h"
#include "zone/data/properties.h"
#include "zone/zone_fwd.h"

namespace CommonAI::Zone {
class TemplateManager;
class SpellTemplate;
class ItemTemplate;
class UnitInfo;
class LaunchSpell;
class SyncUnitInfo;
class SyncSpellInfo;
class SyncItemInfo;
class AddSpellEvent;
class AddItemEvent;
class AddUnitEvent;
class LockActorEvent;
namespace Formula {
class IFormula;
}
namespace ZoneEditor {
class SceneData;
}
}  // namespace CommonAI::Zone

namespace CommonAI::Zone::Instance {

using CommonLang::Ref;
using CommonLang::Str;
using CommonLang::TypeMeta;

// The default creators of the client mirror's objects. The mirror's library
// sits above the engine, so it installs them here (InstallClientMirror);
// until then the defaults answer null. Installed once, from any thread.
struct ClientMirrorCreators {
  Ref<CommonAIClient::ZoneLayer> (*layer)(ZoneEditor::EditorTemplates& templates,
                                          CommonAIClient::ILayerClient* listener) = nullptr;
  Ref<CommonAIClient::ZoneSpell> (*spell)(CommonAIClient::ZoneLayer& parent, const Ref<SpellTemplate>& info,
                                          const Ref<SyncSpellInfo>& syn, const Ref<AddSpellEvent>& add) = nullptr;
  Ref<CommonAIClient::ZoneItem> (*item)(CommonAIClient::ZoneLayer& parent, const Ref<ItemTemplate>& info,
                                        const Ref<SyncItemInfo>& syn, const Ref<AddItemEvent>& add) = nullptr;
  Ref<CommonAIClient::ZoneUnit> (*unit)(CommonAIClient::ZoneLayer& parent, const Ref<UnitInfo>& info,
                                        const Ref<SyncUnitInfo>& syn, const Ref<AddUnitEvent>& add) = nullptr;
  Ref<CommonAIClient::ZoneActor> (*actor)(CommonAIClient::ZoneLayer& parent, const Ref<UnitInfo>& info,
                                          const Ref<LockActorEvent>& add) = nullptr;
};
// Keeps the first table it is given (`creators` must outlive the process's
// zones); later calls change nothing.
void SetClientMirrorCreators(const ClientMirrorCreators* creators);

class InstanceZoneFactory : public CommonLang::Object {
  CL_REFLECT(InstanceZoneFactory)
  ~InstanceZoneFactory() override = default;

  // Builds a factory of class F and records its property classes.
  template <class F, class... A>
  static Ref<F> Create(A&&... args) {
    auto factory = CommonLang::New<F>(std::forward<A>(args)...);
    factory->InitData();
    return factory;
  }

  // The classes the creators returned when the factory was made; the event
  // triggers map their fields.
  const TypeMeta* ExtConfigType = nullptr;
  const TypeMeta* ScenePropertiesType = nullptr;
  const TypeMeta* UnitPropertiesType = nullptr;
  const TypeMeta* BuffPropertiesType = nullptr;
  const TypeMeta* ItemPropertiesType = nullptr;
  const TypeMeta* SkillPropertiesType = nullptr;
  const TypeMeta* SpellPropertiesType = nullptr;
  const TypeMeta* UnitTriggerPropertiesType = nullptr;
  const TypeMeta* TargetPropertiesType = nullptr;

  // 1. The zone's random source; equal seeds give equal sequences.
  virtual Ref<CommonLang::Random> CreateRandom(int32_t seed);
  // 2. The game rules.
  virtual Zone::Formula::IFormula& Formula() = 0;
  // 3. A zone for one scene. A seed of 0 is replaced by the millisecond
  // part of the local time.
  virtual Ref<ZoneEditor::EditorScene> CreateEditorScene(TemplateManager& templates, InstanceZoneListener* listener,
                                                         const Ref<ZoneEditor::SceneData>& data, int32_t randomSeed);
  // 4.
  virtual Ref<InstanceSpell> CreateSpell(InstanceZone& zone, const Ref<SpellTemplate>& data,
                                         const Ref<LaunchSpell>& launch, InstanceUnit* launcher,
                                         InstanceZoneObject* sender);
  // 5.
  virtual Ref<InstanceItem> CreateItem(InstanceZone& zone, const Ref<ItemTemplate>& item, const Str& name,
                                       uint8_t force, InstanceUnit* creater);
  // 6. By the template's unit type; null leaves the choice to the zone.
  virtual Ref<InstanceUnit> CreateUnit(InstanceZone& zone, const Ref<UnitInfo>& info, const Str& name,
                                       uint8_t force, int32_t level);
  // 7.
  virtual Ref<HateSystem> CreateHateSystem(InstanceUnit& owner);
  // 8.
  virtual Ref<IQuestAdapter> CreateQuestAdapter(InstanceZone& zone) = 0;
  // 9. The game's companion of a unit, or null.
  virtual Ref<IVirtualUnit> CreateUnitVirtual(InstanceUnit& owner);
  // 10.
  virtual Str ToClientDisplayName(const UnitInfo& info, const SyncUnitInfo* syncInfo);
  // 11 to 16: the client mirror's objects.
  virtual Ref<CommonAIClient::ZoneLayer> CreateClientZoneLayer(ZoneEditor::EditorTemplates& templates,
                                                               CommonAIClient::ILayerClient* listener);
  virtual Ref<CommonAIClient::ZoneSpell> CreateClientSpell(CommonAIClient::ZoneLayer& parent,
                                                           const Ref<SpellTemplate>& info,
                                                           const Ref<SyncSpellInfo>& syn,
                                                           const Ref<AddSpellEvent>& add);
  virtual Ref<CommonAIClient::ZoneItem> CreateClientItem(CommonAIClient::ZoneLayer& parent,
                                                         const Ref<ItemTemplate>& info, const Ref<SyncItemInfo>& syn,
                                                         const Ref<AddItemEvent>& add);
  virtual Ref<CommonAIClient::ZoneUnit> CreateClientUnit(CommonAIClient::ZoneLayer& parent,
                                                         const Ref<UnitInfo>& info, const Ref<SyncUnitInfo>& syn,
                                                         const Ref<AddUnitEvent>& add);
  virtual Ref<CommonAIClient::ZoneActor> CreateClientActor(CommonAIClient::ZoneLayer& parent,
                                                           const Ref<UnitInfo>& info,
                                                           const Ref<LockActorEvent>& add);
  virtual Ref<CommonAIClient::IVirtualClientUnit> CreateClientUnitVirtual(CommonAIClient::ZoneUnit& owner);
  // 17 to 26: fresh, empty blocks of the game's classes.
  virtual Ref<ICommonConfig> CreateCommonCFG() = 0;
  virtual Ref<IUnitProperties> CreateUnitProperties() = 0;
  virtual Ref<ISkillProperties> CreateSkillProperties() = 0;
  virtual Ref<ISpellProperties> CreateSpellProperties() = 0;
  virtual Ref<IBuffProperties> CreateBuffProperties() = 0;
  virtual Ref<IItemProperties> CreateItemProperties() = 0;
  virtual Ref<IUnitTriggerProperties> CreateTriggerProperties() = 0;
  virtual Ref<ISceneProperties> CreateSceneProperties() = 0;
  virtual Ref<IAttackProperties> CreateAttackProperties() = 0;
  virtual Ref<ITargetProperties> CreateTargetProterties() = 0;

  // The seed CreateEditorScene uses for `randomSeed`.
  static int32_t EditorSceneSeed(int32_t randomSeed);

 protected:
  InstanceZoneFactory() = default;

 private:
  friend class Zone::TemplateManager;  // LoadFactory makes factories by name
  // Calls the creators in their fixed order and records each result's class.
  void InitData();
};

}  // namespace CommonAI::Zone::Instance
