#include "zone/instance/instance_zone.h"

#include "zone/data/template_manager.h"
#include "zone/instance/instance_zone_factory.h"

namespace CommonAI::Zone::Instance {

InstanceZone::InstanceZone(TemplateManager* templates, InstanceZoneListener* listener,
                           const CommonLang::Ref<ZoneEditor::SceneData>&, int32_t,
                           int32_t maxUnitCount, int32_t randomSeed)
    : mTemplates(templates),
      mListener(listener),
      mMaxUnitCount(maxUnitCount),
      random(TemplateManager::Factory().CreateRandom(randomSeed)) {}

}  // namespace CommonAI::Zone::Instance
