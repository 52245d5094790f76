#include "zone/instance/instance_zone_factory.h"

#include "base/binding/type_of.h"
#include "base/ext/c_utils.h"

namespace CommonAI::Zone::Instance {

CL_ABSTRACT_TYPE(InstanceZoneFactory, "CommonAI.Zone.Instance.InstanceZoneFactory") {}

namespace {

template <class T>
const TypeMeta* ClassOf(const Ref<T>& made) {
  if (made == nullptr) return nullptr;
  return &CommonLang::TypeOf(dynamic_cast<const CommonLang::Object&>(*made));
}

}  // namespace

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

Ref<CommonLang::Random> InstanceZoneFactory::CreateRandom(int32_t seed) { return CommonLang::New<CommonLang::Random>(seed); }

int32_t InstanceZoneFactory::EditorSceneSeed(int32_t randomSeed) {
  if (randomSeed != 0) return randomSeed;
  return static_cast<int32_t>(CommonLang::CUtils::CurrentTimeMS() % 1000);
}

Ref<ZoneEditor::EditorScene> InstanceZoneFactory::CreateEditorScene(TemplateManager&, InstanceZoneListener*,
                                                                    const Ref<ZoneEditor::SceneData>&, int32_t) {
  return nullptr;  // the editor scene lands with the zone frame
}

Ref<InstanceSpell> InstanceZoneFactory::CreateSpell(InstanceZone&, const Ref<SpellTemplate>&, const Ref<LaunchSpell>&,
                                                    InstanceUnit*, InstanceZoneObject*) {
  return nullptr;
}

Ref<InstanceItem> InstanceZoneFactory::CreateItem(InstanceZone&, const Ref<ItemTemplate>&, const Str&, uint8_t,
                                                  InstanceUnit*) {
  return nullptr;
}

Ref<InstanceUnit> InstanceZoneFactory::CreateUnit(InstanceZone&, const Ref<UnitInfo>&, const Str&, uint8_t, int32_t) {
  return nullptr;
}

Ref<HateSystem> InstanceZoneFactory::CreateHateSystem(InstanceUnit&) { return nullptr; }

Ref<IVirtualUnit> InstanceZoneFactory::CreateUnitVirtual(InstanceUnit&) { return nullptr; }

Str InstanceZoneFactory::ToClientDisplayName(const UnitInfo&, const SyncUnitInfo*) { return Str(); }

// The client mirror's objects come with the client mirror library.
Ref<CommonAIClient::ZoneLayer> InstanceZoneFactory::CreateClientZoneLayer(ZoneEditor::EditorTemplates&,
                                                                          CommonAIClient::ILayerClient*) {
  return nullptr;
}
Ref<CommonAIClient::ZoneSpell> InstanceZoneFactory::CreateClientSpell(CommonAIClient::ZoneLayer&,
                                                                      const Ref<SpellTemplate>&,
                                                                      const Ref<SyncSpellInfo>&,
                                                                      const Ref<AddSpellEvent>&) {
  return nullptr;
}
Ref<CommonAIClient::ZoneItem> InstanceZoneFactory::CreateClientItem(CommonAIClient::ZoneLayer&,
                                                                    const Ref<ItemTemplate>&,
                                                                    const Ref<SyncItemInfo>&,
                                                                    const Ref<AddItemEvent>&) {
  return nullptr;
}
Ref<CommonAIClient::ZoneUnit> InstanceZoneFactory::CreateClientUnit(CommonAIClient::ZoneLayer&, const Ref<UnitInfo>&,
                                                                    const Ref<SyncUnitInfo>&,
                                                                    const Ref<AddUnitEvent>&) {
  return nullptr;
}
Ref<CommonAIClient::ZoneActor> InstanceZoneFactory::CreateClientActor(CommonAIClient::ZoneLayer&,
                                                                      const Ref<UnitInfo>&,
                                                                      const Ref<LockActorEvent>&) {
  return nullptr;
}
Ref<CommonAIClient::IVirtualClientUnit> InstanceZoneFactory::CreateClientUnitVirtual(CommonAIClient::ZoneUnit&) {
  return nullptr;
}

}  // namespace CommonAI::Zone::Instance
