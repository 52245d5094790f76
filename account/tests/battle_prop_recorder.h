#pragma once

// Battle-side helpers of the report and formation tests: the program's
// battle types registered once (the message codec then knows Formation),
// and a property port that makes recognisable property sets and records
// every bonus given to each.

#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "account/ports/battle_prop_port.h"
#include "base/binding/type_registry.h"
#include "battle_rules/battle_rules_types.h"
#include "battle_rules/rules/halvo_actor_prop.h"
#include "battle_rules/scenes/halvo_zone_factory.h"
#include "zone/data/template_manager.h"
#include "zone/instance/instance_zone_factory.h"
#include "zone/zone_types.h"

inline void EnsureBattleTypesForReports() {
  static std::once_flag once;
  std::call_once(once, [] {
    auto& registry = CommonLang::TypeRegistry::Global();
    CommonLang::RegisterCommonLangTypes(registry);
    CommonAI::RegisterZoneTypes(registry);
    HalvoCommon::RegisterBattleRulesTypes(registry);
    using namespace CommonAI::Zone;
    TemplateManager::setFactory(Instance::InstanceZoneFactory::Create<HalvoCommon::HalvoZoneFactory>());
  });
}

// Hero sets carry DesNameWR "hero", pet sets "pet"; Lv, Quality, StarLv
// and StrongRate are the hook's arguments.
class RecordingPropPort final : public IBattlePropPort {
 public:
  using Bonuses = std::vector<std::pair<int32_t, int32_t>>;

  PropRef GetHeroProp(int32_t /*templateID*/, int32_t quality, int32_t level, int32_t starLevel,
                      int32_t strongRate) override {
    return Make("hero", quality, level, starLevel, strongRate);
  }
  PropRef GetPetProp(int32_t /*templateID*/, int32_t quality, int32_t level, int32_t starLevel,
                     int32_t strongRate) override {
    return Make("pet", quality, level, starLevel, strongRate);
  }
  void AddUnitViewProp(const PropRef& prop, int32_t passiveAttr, int32_t value) override {
    bonuses[prop.get()].emplace_back(passiveAttr, value);
  }
  // The bonuses given to `prop`, in order.
  Bonuses Of(const PropRef& prop) const {
    const auto it = bonuses.find(prop.get());
    return it != bonuses.end() ? it->second : Bonuses{};
  }

  std::map<const HalvoCommon::HalvoActorProp*, Bonuses> bonuses;

 private:
  static PropRef Make(const char* kind, int32_t quality, int32_t level, int32_t star, int32_t strong) {
    auto prop = CommonLang::New<HalvoCommon::HalvoActorProp>();
    prop->DesNameWR = kind;
    prop->Quality = quality;
    prop->Lv = level;
    prop->StarLv = star;
    prop->StrongRate = strong;
    return prop;
  }
};

// Installs a fresh recorder for the scope.
class ScopedPropRecorder {
 public:
  ScopedPropRecorder() : port(std::make_shared<RecordingPropPort>()) { BattlePropPort::Install(port); }
  ~ScopedPropRecorder() { BattlePropPort::Reset(); }
  ScopedPropRecorder(const ScopedPropRecorder&) = delete;
  ScopedPropRecorder& operator=(const ScopedPropRecorder&) = delete;
  std::shared_ptr<RecordingPropPort> port;
};
