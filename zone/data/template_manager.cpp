#include "zone/data/template_manager.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "base/binding/parser.h"
#include "base/binding/property_util.h"
#include "base/binding/reflection_util.h"
#include "base/binding/type_registry.h"
#include "base/lang/composite_format.h"
#include "base/lang/exceptions.h"
#include "zone/data/buff_template.h"
#include "zone/data/config.h"
#include "zone/data/item_template.h"
#include "zone/data/skill_template.h"
#include "zone/data/spell_template.h"
#include "zone/data/terrain_definition_map.h"
#include "zone/data/unit_event_template.h"
#include "zone/data/unit_info.h"
#include "zone/data/unit_trigger_template.h"
#include "zone/editor/scene_data.h"
#include "zone/formula/i_formula.h"
#include "zone/triggers/game_fields.h"
#include "zone/instance/simple_instance_zone_factory.h"

namespace CommonAI::Zone {

namespace {

// The process-wide settings, made in this order on first use.
struct EngineSettings {
  std::atomic<bool> isEditor{false};
  std::mutex lock;
  Ref<Instance::InstanceZoneFactory> factory =
      Instance::InstanceZoneFactory::Create<Instance::SimpleInstanceZoneFactory>();
  // What `factory` points at, for Factory(): asked for at every object a
  // battle makes, on every battle's thread, it is read without the lock.
  std::atomic<Instance::InstanceZoneFactory*> current{factory.get()};
  CommonLang::MessageFactoryGenerator codec;
  // Factories replaced at run time stay alive: callers may still hold a
  // reference taken from Factory().
  std::vector<Ref<Instance::InstanceZoneFactory>> retired;
};

EngineSettings& Settings() {
  static EngineSettings settings;
  return settings;
}

}  // namespace

bool TemplateManager::IsEditor() { return Settings().isEditor; }
void TemplateManager::IsEditor(bool value) { Settings().isEditor = value; }

Instance::InstanceZoneFactory& TemplateManager::Factory() {
  return *Settings().current.load(std::memory_order_acquire);
}

Ref<Instance::InstanceZoneFactory> TemplateManager::InstalledFactory() {
  std::lock_guard<std::mutex> g(Settings().lock);
  return Settings().factory;
}

namespace {

void InstallFactory(Ref<Instance::InstanceZoneFactory> factory) {
  if (factory == nullptr) throw CommonLang::ArgumentNullException("factory");
  EngineSettings& settings = Settings();
  std::lock_guard<std::mutex> g(settings.lock);
  settings.retired.push_back(std::move(settings.factory));
  settings.factory = std::move(factory);
  settings.current.store(settings.factory.get(), std::memory_order_release);
}

void InitFieldMaps();

std::string TextOf(const CommonLang::Object& o) { return std::string(o.ToString().view()); }

std::string DynText(const CommonLang::Dyn& d) {
  if (d.ObjectRef() != nullptr) return TextOf(*d.ObjectRef());
  return std::string(CommonLang::Parser::ObjectToString(d).view());
}

}  // namespace

void TemplateManager::setFactory(Ref<Instance::InstanceZoneFactory> factory) {
  InstallFactory(std::move(factory));
  // A family still deferred holds no record class, so the numbering need
  // not wait for it.
  const auto modules = CommonLang::TypeRegistry::Global().ModulesRegisteredSoFar();
  MessageCodec().RegistAssembly(modules);
  InitFieldMaps();
}

void TemplateManager::PutBackFactory(Ref<Instance::InstanceZoneFactory> factory) {
  InstallFactory(std::move(factory));
}

CommonLang::CoRoutine TemplateManager::SetFactoryAsync(Ref<Instance::InstanceZoneFactory> factory) {
  InstallFactory(std::move(factory));
  const auto modules = CommonLang::TypeRegistry::Global().ModulesRegisteredSoFar();
  co_yield MessageCodec().RegistAssemblyASync(modules);
  InitFieldMaps();
}

Ref<Instance::InstanceZoneFactory> TemplateManager::LoadFactory(const Str& plugin) {
  // The class comes from a closed registry and must be a factory before
  // anything is constructed.
  const CommonLang::TypeMeta* type = CommonLang::ReflectionUtil::GetType(plugin.view());
  if (type == nullptr) throw CommonLang::Exception("Could not load type '" + std::string(plugin.view()) + "'.");
  if (!Instance::InstanceZoneFactory::StaticType().IsAssignableFrom(*type))
    throw CommonLang::InvalidCastException("The type '" + type->FullName() + "' is not a '" +
                                           Instance::InstanceZoneFactory::StaticType().FullName() + "'.");
  auto factory = CommonLang::ReflectionUtil::CreateInterface<Instance::InstanceZoneFactory>(type);
  factory->InitData();
  setFactory(factory);
  return factory;
}

Formula::IFormula& TemplateManager::Formula() { return Factory().Formula(); }

CommonLang::MessageFactoryGenerator& TemplateManager::MessageCodec() { return Settings().codec; }

namespace {

// Once per process: a factory installed later does not change the maps.
// Most runs read no member by name, so the maps wait for the first read.
void InitFieldMaps() { ZoneEditor::EventTrigger::GameFields::InitFiledManagerOnFirstRead(); }

}  // namespace

// ---- Catalogue ----

CL_TYPE(TemplateManager, "CommonAI.Zone.TemplateManager") {}

TemplateManager::TemplateManager()
    : mConfig(CommonLang::New<Config>()),
      mExtConfig(Factory().CreateCommonCFG()),
      mTerrainDefinition(CommonLang::New<TerrainDefinitionMap>()),
      mUnits(CommonLang::New<HashMap<int32_t, Ref<UnitInfo>>>()),
      mSkills(CommonLang::New<HashMap<int32_t, Ref<SkillTemplate>>>()),
      mSpells(CommonLang::New<HashMap<int32_t, Ref<SpellTemplate>>>()),
      mBuffs(CommonLang::New<HashMap<int32_t, Ref<BuffTemplate>>>()),
      mItems(CommonLang::New<HashMap<int32_t, Ref<ItemTemplate>>>()),
      mUnitTriggers(CommonLang::New<HashMap<int32_t, Ref<UnitTriggerTemplate>>>()),
      mUnitEvents(CommonLang::New<HashMap<int32_t, Ref<UnitEventTemplate>>>()),
      mScenes(CommonLang::New<HashMap<int32_t, Ref<ZoneEditor::SceneData>>>()) {}

TemplateManager::~TemplateManager() = default;

namespace {

template <class T>
void Add(HashMap<int32_t, Ref<T>>& map, const Ref<T>& data) {
  if (data == nullptr) throw CommonLang::ArgumentNullException("data");
  if (data->ID == 0) throw CommonLang::Exception("ID=0不是一个有效的ID:" + TextOf(*data));
  map.Put(data->ID, data);
}

template <class T>
Ref<List<Ref<T>>> All(const HashMap<int32_t, Ref<T>>& map) {
  auto all = CommonLang::New<List<Ref<T>>>();
  for (const auto& value : map.Values()) all->Add(value);
  return all;
}

// A stored template as the calling thread hands it out: the same object,
// owned through a holder of this thread's that owns the stored reference.
// Battles on many threads take the same templates at every launch and hit;
// copies of the stored reference counted on one shared block, whose cache
// line (next to the template's first fields) went from core to core. The
// holder keeps the template alive as long as any reference handed out
// from it, whatever becomes of the catalogue or the thread.
template <class T>
Ref<T> HeldByThisThread(const Ref<T>* found) {
  if (found == nullptr || *found == nullptr) return nullptr;
  const Ref<T>& stored = *found;
  struct Holder {
    std::shared_ptr<const void> stored;
  };
  // Keyed by the object, which its holder keeps alive, so a key never
  // stands for another object; emptied when full, so catalogues loaded
  // again and again do not pile up here (references out keep their holder).
  thread_local std::unordered_map<const void*, std::shared_ptr<const Holder>> holders;
  constexpr size_t kMaxHolders = 4096;
  const void* key = stored.get();
  auto it = holders.find(key);
  if (it == holders.end()) {
    if (holders.size() >= kMaxHolders) holders.clear();
    it = holders.emplace(key, std::make_shared<const Holder>(Holder{stored})).first;
  }
  return Ref<T>(it->second, stored.get());
}

template <class T, class Get>
Ref<HashMap<int32_t, Ref<T>>> Many(const List<int32_t>& ids, Get get) {
  auto found = CommonLang::New<HashMap<int32_t, Ref<T>>>();
  for (int32_t i = 0; i < ids.Count(); i++) {
    if (found->ContainsKey(ids[i])) continue;
    if (Ref<T> data = get(ids[i])) found->Put(ids[i], data);
  }
  return found;
}

}  // namespace

#define CL_TEMPLATE_REGISTRY(T, map, add, get, getAll, getMany)                                              \
  void TemplateManager::add(const Ref<T>& data) { Add(*map, data); }                                        \
  Ref<T> TemplateManager::get(int32_t id) const { return HeldByThisThread(map->Find(id)); }                 \
  Ref<List<Ref<T>>> TemplateManager::getAll() const { return All(*map); }                                   \
  Ref<HashMap<int32_t, Ref<T>>> TemplateManager::getMany(const List<int32_t>& ids) const {                 \
    return Many<T>(ids, [this](int32_t id) { return get(id); });                                            \
  }

CL_TEMPLATE_REGISTRY(UnitInfo, mUnits, addUnit, getUnit, getAllUnits, getUnits)
CL_TEMPLATE_REGISTRY(SkillTemplate, mSkills, addSkill, getSkill, getAllSkills, getSkills)
CL_TEMPLATE_REGISTRY(SpellTemplate, mSpells, addSpell, getSpell, getAllSpells, getSpells)
CL_TEMPLATE_REGISTRY(ItemTemplate, mItems, addItem, getItem, getAllItems, getItems)
CL_TEMPLATE_REGISTRY(UnitTriggerTemplate, mUnitTriggers, addUnitTrigger, getUnitTrigger, getAllUnitTriggers,
                     getUnitTriggers)
CL_TEMPLATE_REGISTRY(UnitEventTemplate, mUnitEvents, addUnitEvent, getUnitEvent, getAllUnitEvents, getUnitEvents)
#undef CL_TEMPLATE_REGISTRY

// Buffs are handed out as copies: a unit changes its own.
void TemplateManager::addBuff(const Ref<BuffTemplate>& data) { Add(*mBuffs, data); }
Ref<BuffTemplate> TemplateManager::getBuff(int32_t id) const {
  const Ref<BuffTemplate> stored = mBuffs->Get(id);
  return stored != nullptr ? stored->Clone() : nullptr;
}
Ref<List<Ref<BuffTemplate>>> TemplateManager::getAllBuffs() const { return All(*mBuffs); }
Ref<HashMap<int32_t, Ref<BuffTemplate>>> TemplateManager::getBuffs(const List<int32_t>& ids) const {
  return Many<BuffTemplate>(ids, [this](int32_t id) { return getBuff(id); });
}

void TemplateManager::addSceneData(const Ref<ZoneEditor::SceneData>& data) { Add(*mScenes, data); }
Ref<ZoneEditor::SceneData> TemplateManager::getSceneData(int32_t id) const { return mScenes->Get(id); }
Ref<List<Ref<ZoneEditor::SceneData>>> TemplateManager::getAllSceneDatas() const { return All(*mScenes); }

// ---- Serial numbers ----

int32_t TemplateManager::Rehash(const CommonLang::Dyn& data) {
  List<Ref<ISNData>> records;
  CommonLang::PropertyUtil::CollectFieldTypeValues<ISNData>(data, records);
  int32_t added = 0;
  for (int32_t i = 0; i < records.Count(); i++) {
    const Ref<ISNData>& record = records[i];
    const CommonLang::TypeMeta* type = &record->GetTypeMeta();
    Ref<SnMap> inner = mSnDataMap.Get(type);
    if (inner == nullptr) {
      inner = CommonLang::New<SnMap>();
      mSnDataMap.Put(type, inner);
    }
    if (inner->ContainsKey(record->SerialNumber()))
      throw CommonLang::Exception(
          CommonLang::Format("SerialNumber {0} already in use ! {1}", {record->SerialNumber(), TextOf(*record)}));
    inner->Put(record->SerialNumber(), record);
    added++;
  }
  return added;
}

int32_t TemplateManager::RehashAll() {
  mSnDataMap.Clear();
  return Rehash(CommonLang::ToDyn(mUnits)) + Rehash(CommonLang::ToDyn(mSkills)) + Rehash(CommonLang::ToDyn(mSpells)) +
         Rehash(CommonLang::ToDyn(mBuffs));
}

int32_t TemplateManager::RehashAllScene(const CommonLang::Dyn& scenes) { return Rehash(scenes); }

int32_t TemplateManager::RehashScene(const CommonLang::Dyn& scene) {
  mCurrentSceneSnDataMap.Clear();
  List<Ref<ISNData>> records;
  CommonLang::PropertyUtil::CollectFieldTypeValues<ISNData>(scene, records);
  int32_t added = 0;
  for (int32_t i = 0; i < records.Count(); i++) {
    const Ref<ISNData>& record = records[i];
    if (mCurrentSceneSnDataMap.ContainsKey(record->SerialNumber()))
      throw CommonLang::Exception(CommonLang::Format(
          "SerialNumber {0} already in use ! {1} @ {2}",
          {record->SerialNumber(), TextOf(*record), DynText(scene)}));
    mCurrentSceneSnDataMap.Put(record->SerialNumber(), record);
    added++;
  }
  return added;
}

Ref<ISNData> TemplateManager::GetSnData(const CommonLang::TypeMeta& type, uint32_t sn) const {
  if (const Ref<SnMap> inner = mSnDataMap.Get(&type); inner != nullptr) {
    if (Ref<ISNData> hit = inner->Get(sn); hit != nullptr && type.IsAssignableFrom(hit->GetTypeMeta())) return hit;
  }
  if (Ref<ISNData> hit = mCurrentSceneSnDataMap.Get(sn); hit != nullptr && type.IsAssignableFrom(hit->GetTypeMeta()))
    return hit;
  return nullptr;
}

}  // namespace CommonAI::Zone
