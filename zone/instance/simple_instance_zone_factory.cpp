/*
 * Makes the default parts a zone asks its factory for. Each Create method returns a new object, so
 * two callers do not receive the same block, while the formula is one object that the factory
 * holds and hands out by reference.
 */
#include "zone/instance/simple_instance_zone_factory.h"

#include "zone/instance/simple_properties.h"

namespace CommonAI::Zone::Instance {

using CommonLang::New;

// The empty bodies add no attributes, unlike the property blocks, which attach a type id at this
// place.
CL_TYPE(SimpleQuestAdapter, "CommonAI.Zone.Instance.SimpleQuestAdapter", IQuestAdapter) {}
CL_TYPE(SimpleInstanceZoneFactory, "CommonAI.Zone.Instance.SimpleInstanceZoneFactory", InstanceZoneFactory) {}

// The adapter's request methods are empty, so a quest request made through it ends there and sends
// no answer to the zone.
Ref<IQuestAdapter> SimpleInstanceZoneFactory::CreateQuestAdapter(InstanceZone& zone) {
  return New<SimpleQuestAdapter>(&zone);
}
// SimpleCFG derives directly from Object and ICommonConfig, without the Clone override and type id
// that the property blocks below have.
Ref<ICommonConfig> SimpleInstanceZoneFactory::CreateCommonCFG() { return New<SimpleCFG>(); }
Ref<IUnitProperties> SimpleInstanceZoneFactory::CreateUnitProperties() { return New<SimpleUnitProperties>(); }
Ref<ISkillProperties> SimpleInstanceZoneFactory::CreateSkillProperties() { return New<SimpleSkillProperties>(); }
Ref<ISpellProperties> SimpleInstanceZoneFactory::CreateSpellProperties() { return New<SimpleSpellProperties>(); }
Ref<IBuffProperties> SimpleInstanceZoneFactory::CreateBuffProperties() { return New<SimpleBuffProperties>(); }
Ref<IItemProperties> SimpleInstanceZoneFactory::CreateItemProperties() { return New<SimpleItemProperties>(); }
Ref<IUnitTriggerProperties> SimpleInstanceZoneFactory::CreateTriggerProperties() {
  return New<SimpleUnitTriggerProperties>();
}
Ref<ISceneProperties> SimpleInstanceZoneFactory::CreateSceneProperties() { return New<SimpleSceneProperties>(); }
Ref<IAttackProperties> SimpleInstanceZoneFactory::CreateAttackProperties() {
  return New<SimpleAttackProperties>();
}
// The spelling matches the virtual it overrides; changing it here alone would not compile.
Ref<ITargetProperties> SimpleInstanceZoneFactory::CreateTargetProterties() {
  return New<SimpleTargetProperties>();
}

}  // namespace CommonAI::Zone::Instance
