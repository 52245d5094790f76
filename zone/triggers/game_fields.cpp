#include "zone/triggers/game_fields.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <span>

#include "zone/data/buff_template.h"
#include "zone/data/config.h"
#include "zone/data/item_template.h"
#include "zone/data/skill_template.h"
#include "zone/data/spell_template.h"
#include "zone/data/template_manager.h"
#include "zone/data/unit_info.h"
#include "zone/data/unit_trigger_template.h"
#include "zone/editor/editor_scene.h"
#include "zone/instance/instance_item.h"
#include "zone/instance/instance_zone_factory.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

using CommonLang::FieldManager;
using CommonLang::FieldsMap;
using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;
using CommonLang::TypeMeta;
using CommonLang::TypeOf;

namespace {

struct Registry {
  std::mutex lock;
  Ref<FieldManager> s_Manager;
  // The published registry for readers; set once, after it is complete,
  // and kept alive by s_Manager for the rest of the process.
  std::atomic<const FieldManager*> published{nullptr};
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

void AddMaps(FieldManager& manager, const TypeMeta& ownerType) {
  const auto add = [&](const TypeMeta& valueType, const std::vector<const TypeMeta*>& more) {
    manager.AddFieldsMap(
        New<FieldsMap>(ownerType, valueType, std::span<const TypeMeta* const>(more)));
  };
  add(TypeOf<int32_t>(), GameFields::s32_types());
  add(TypeOf<float>(), GameFields::f32_types());
  add(TypeOf<Str>(), {});
  add(TypeOf<bool>(), {});
}

}  // namespace

const std::vector<const TypeMeta*>& GameFields::s32_types() {
  static const std::vector<const TypeMeta*> types{&TypeOf<int32_t>(),  &TypeOf<int8_t>(),
                                                  &TypeOf<int16_t>(),  &TypeOf<uint8_t>(),
                                                  &TypeOf<uint16_t>(), &TypeOf<uint32_t>()};
  return types;
}

const std::vector<const TypeMeta*>& GameFields::f32_types() {
  static const std::vector<const TypeMeta*> types{&TypeOf<float>(), &TypeOf<double>()};
  return types;
}

void GameFields::InitFiledManager() {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> g(r.lock);
  if (r.s_Manager != nullptr) return;
  auto manager = New<FieldManager>();
  const TypeMeta* const owners[] = {
      &Config::StaticType(),        &Instance::InstanceUnit::StaticType(),
      &UnitInfo::StaticType(),      &Instance::InstanceItem::StaticType(),
      &ItemTemplate::StaticType(),  &SkillTemplate::StaticType(),
      &SpellTemplate::StaticType(), &BuffTemplate::StaticType(),
      &EditorScene::StaticType(),   &UnitTriggerTemplate::StaticType(),
  };
  for (const TypeMeta* owner : owners) AddMaps(*manager, *owner);
  // The classes of the factory installed right now; a factory whose
  // creator gave nothing has no class to map.
  const Instance::InstanceZoneFactory& factory = TemplateManager::Factory();
  const TypeMeta* const properties[] = {
      factory.ExtConfigType,       factory.UnitPropertiesType,        factory.SkillPropertiesType,
      factory.SpellPropertiesType, factory.ItemPropertiesType,        factory.BuffPropertiesType,
      factory.ScenePropertiesType, factory.UnitTriggerPropertiesType,
  };
  for (const TypeMeta* owner : properties)
    if (owner != nullptr) AddMaps(*manager, *owner);
  r.s_Manager = manager;
  r.published.store(manager.get(), std::memory_order_release);
}

void GameFields::AddObjectType(const TypeMeta& ownerType) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> g(r.lock);
  if (r.s_Manager != nullptr) AddMaps(*r.s_Manager, ownerType);
}

Ref<FieldManager> GameFields::Manager() {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> g(r.lock);
  return r.s_Manager;
}

const FieldsMap* GameFields::FindFields(const TypeMeta* ownerType, const TypeMeta& valueType) {
  if (ownerType == nullptr) return nullptr;
  const FieldManager* manager = TheRegistry().published.load(std::memory_order_acquire);
  if (manager == nullptr) return nullptr;
  return manager->GetFields(*ownerType, valueType).get();
}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
