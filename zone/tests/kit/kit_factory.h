#pragma once

// KitFactory: the engine's default factory with three test hooks: the
// rules it hands out, the random source of every zone made while it is
// set, and the unit kind it builds. KitFactoryScope installs one for a
// test's scope and puts the engine's default back afterwards. Zones read
// the factory when they are made, so make them inside the scope.

#include <cstdint>
#include <functional>

#include "base/lang/object.h"
#include "base/math/random.h"
#include "zone/data/template_manager.h"
#include "zone/formula/i_formula.h"
#include "zone/instance/simple_instance_zone_factory.h"

namespace CommonAI::Zone::testing {

class KitFactory : public Instance::SimpleInstanceZoneFactory {
 public:
  using MakeUnit = std::function<CommonLang::Ref<Instance::InstanceUnit>(
      Instance::InstanceZone& zone, const CommonLang::Ref<UnitInfo>& info, const CommonLang::Str& name,
      uint8_t force, int32_t level)>;

  Zone::Formula::IFormula& Formula() override {
    return formula != nullptr ? *formula : SimpleInstanceZoneFactory::Formula();
  }
  CommonLang::Ref<CommonLang::Random> CreateRandom(int32_t seed) override {
    return random != nullptr ? random : SimpleInstanceZoneFactory::CreateRandom(seed);
  }
  CommonLang::Ref<Instance::InstanceUnit> CreateUnit(Instance::InstanceZone& zone,
                                                     const CommonLang::Ref<UnitInfo>& info,
                                                     const CommonLang::Str& name, uint8_t force,
                                                     int32_t level) override {
    ++unitsMade;
    if (makeUnit) return makeUnit(zone, info, name, force, level);
    return SimpleInstanceZoneFactory::CreateUnit(zone, info, name, force, level);
  }

  // Null: the default rules.
  CommonLang::Ref<Zone::Formula::IFormula> formula;
  // Null: the reference generator of the zone's seed.
  CommonLang::Ref<CommonLang::Random> random;
  // Empty: the engine's kind of the template's unit type.
  MakeUnit makeUnit;
  int32_t unitsMade = 0;
};

class KitFactoryScope {
 public:
  KitFactoryScope() : factory(Instance::InstanceZoneFactory::Create<KitFactory>()) {
    TemplateManager::setFactory(factory);
  }
  ~KitFactoryScope() {
    TemplateManager::setFactory(
        Instance::InstanceZoneFactory::Create<Instance::SimpleInstanceZoneFactory>());
  }
  KitFactoryScope(const KitFactoryScope&) = delete;
  KitFactoryScope& operator=(const KitFactoryScope&) = delete;

  CommonLang::Ref<KitFactory> factory;
};

}  // namespace CommonAI::Zone::testing
