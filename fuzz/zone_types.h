#pragma once

// The fuzz targets that decode what the zone engine reads see its types and
// the plain instance-zone factory, as the engine's own tests do.

#include "base/binding/type_registry.h"
#include "zone/data/template_manager.h"
#include "zone/instance/instance_zone_factory.h"
#include "zone/instance/simple_instance_zone_factory.h"
#include "zone/zone_types.h"

namespace tolvane_fuzz {

inline void InstallZoneTypes() {
  auto& registry = CommonLang::TypeRegistry::Global();
  CommonLang::RegisterCommonLangTypes(registry);
  CommonAI::RegisterZoneTypes(registry);
  CommonAI::Zone::TemplateManager::setFactory(
      CommonAI::Zone::Instance::InstanceZoneFactory::Create<
          CommonAI::Zone::Instance::SimpleInstanceZoneFactory>());
}

}  // namespace tolvane_fuzz
