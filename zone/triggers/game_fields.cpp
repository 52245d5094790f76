/*
 * Builds one process-wide table of member maps and finds the map for an owner type and a value
 * type when a script reads a member. The table is built under a mutex, either at once or, when
 * deferred, by the first call that needs it. The finished table is published through an atomic
 * pointer, so later lookups take no lock. One of the two init calls must come first, or lookups
 * find nothing.
 */
#include "zone/triggers/game_fields.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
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

using PropertyTypes = std::array<const TypeMeta*, 8>;

// `lock` guards s_Manager and pendingProperties; the two atomics are also read without it.
// `awaited` stays true after the build, which is fine because readers test `published` first.
struct Registry {
  std::mutex lock;
  Ref<FieldManager> s_Manager;
  // The published registry for readers; set once, after it is complete,
  // and kept alive by s_Manager for the rest of the process.
  std::atomic<const FieldManager*> published{nullptr};
  // The factory classes a registry asked for on first read maps; set
  // once, before `awaited`.
  std::optional<PropertyTypes> pendingProperties;
  std::atomic<bool> awaited{false};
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
  // The list widens what a map accepts: a uint8_t member goes to the int32_t map, a double to the
  // float map. Text and bool add no further types.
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

namespace {

// The eight property classes of the factory installed right now; a
// factory whose creator gave nothing has no class to map.
PropertyTypes InstalledPropertyTypes() {
  const Instance::InstanceZoneFactory& factory = TemplateManager::Factory();
  return {factory.ExtConfigType,       factory.UnitPropertiesType,        factory.SkillPropertiesType,
          factory.SpellPropertiesType, factory.ItemPropertiesType,        factory.BuffPropertiesType,
          factory.ScenePropertiesType, factory.UnitTriggerPropertiesType};
}

// Builds the registry unless it exists. REQUIRES: r.lock held.
void BuildLocked(Registry& r) {
  // Keeps the build to one run: pendingProperties is never cleared, so BuildAwaitedLocked still
  // calls in here after the build.
  if (r.s_Manager != nullptr) return;
  // Classes noted at deferral win: if factory A was installed then and B replaces it before the
  // first read, A's classes are mapped.
  const PropertyTypes properties = r.pendingProperties ? *r.pendingProperties : InstalledPropertyTypes();
  auto manager = New<FieldManager>();
  const TypeMeta* const owners[] = {
      &Config::StaticType(),        &Instance::InstanceUnit::StaticType(),
      &UnitInfo::StaticType(),      &Instance::InstanceItem::StaticType(),
      &ItemTemplate::StaticType(),  &SkillTemplate::StaticType(),
      &SpellTemplate::StaticType(), &BuffTemplate::StaticType(),
      &EditorScene::StaticType(),   &UnitTriggerTemplate::StaticType(),
  };
  for (const TypeMeta* owner : owners) AddMaps(*manager, *owner);
  for (const TypeMeta* owner : properties)
    if (owner != nullptr) AddMaps(*manager, *owner);
  r.s_Manager = manager;
  // Must come last: this release store pairs with the acquire load in FindFields, so a reader that
  // sees the pointer also sees the maps added above.
  r.published.store(manager.get(), std::memory_order_release);
}

// Builds the registry now when one was asked for on first read.
// REQUIRES: r.lock held.
void BuildAwaitedLocked(Registry& r) {
  if (r.pendingProperties) BuildLocked(r);
}

}  // namespace

void GameFields::InitFiledManager() {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> g(r.lock);
  BuildLocked(r);
}

void GameFields::InitFiledManagerOnFirstRead() {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> g(r.lock);
  // The first request wins; a second call must not swap in the classes of a later factory.
  if (r.s_Manager != nullptr || r.pendingProperties) return;
  r.pendingProperties = InstalledPropertyTypes();
  // Without this flag FindFields would take a null `published` for "no registry" and never start
  // the deferred build.
  r.awaited.store(true, std::memory_order_release);
}

void GameFields::AddObjectType(const TypeMeta& ownerType) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> g(r.lock);
  BuildAwaitedLocked(r);
  // If neither init call has been made, the type is dropped, not remembered for a later build.
  if (r.s_Manager != nullptr) AddMaps(*r.s_Manager, ownerType);
}

Ref<FieldManager> GameFields::Manager() {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> g(r.lock);
  BuildAwaitedLocked(r);
  return r.s_Manager;
}

const FieldsMap* GameFields::FindFields(const TypeMeta* ownerType, const TypeMeta& valueType) {
  if (ownerType == nullptr) return nullptr;
  Registry& r = TheRegistry();
  const FieldManager* manager = r.published.load(std::memory_order_acquire);
  if (manager == nullptr && r.awaited.load(std::memory_order_acquire)) {
    std::lock_guard<std::mutex> g(r.lock);
    BuildAwaitedLocked(r);
    // Loaded again because the build may have just happened, here or in another thread that held
    // the lock first.
    manager = r.published.load(std::memory_order_acquire);
  }
  if (manager == nullptr) return nullptr;
  // The caller gets a bare pointer that holds no reference, so it relies on the registry to keep
  // the map.
  return manager->GetFields(*ownerType, valueType).get();
}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
