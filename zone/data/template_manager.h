#pragma once

// TemplateManager: the catalogue of one set of zone data (engine constants,
// the game's extension configuration, terrain brushes, and the templates of
// units, skills, spells, buffs, items, unit triggers, unit events and
// scenes, each keyed by template id), plus the serial-number index that
// lets messages name a template's record by number.
//
// Also the process-wide engine settings: the installed plug-in factory, the
// message type registry shared by every codec and binary data file, and the
// editor flag. Install the game's factory (setFactory) before making
// catalogues: each asks the installed factory for its extension
// configuration.
//
// Threading: a catalogue is filled on one thread before zones use it and is
// read-only afterwards; getters other than getBuff hand out the shared
// template, which callers must not change. The process-wide settings are
// set at start-up, before any zone exists.

#include <cstdint>
#include <typeindex>

#include "base/binding/message_factory_generator.h"
#include "base/binding/type_meta.h"
#include "base/containers/hash_map.h"
#include "base/lang/list.h"
#include "base/lang/object.h"
#include "base/lang/routine.h"
#include "zone/data/isn_data.h"
#include "zone/data/properties.h"
#include "zone/zone_fwd.h"

namespace CommonAI::Zone {

namespace Instance {
class InstanceZoneFactory;
}
namespace Formula {
class IFormula;
}
namespace ZoneEditor {
class SceneData;
}
class Config;
class TerrainDefinitionMap;
class UnitInfo;
class SkillTemplate;
class SpellTemplate;
class BuffTemplate;
class ItemTemplate;
class UnitTriggerTemplate;
class UnitEventTemplate;

using CommonLang::HashMap;
using CommonLang::List;
using CommonLang::Ref;
using CommonLang::Str;

class TemplateManager : public CommonLang::Object {
  CL_REFLECT(TemplateManager)
  TemplateManager();
  ~TemplateManager() override;

  // ---- Process-wide settings ----
  static bool IsEditor();
  static void IsEditor(bool value);
  static Instance::InstanceZoneFactory& Factory();
  // The installed factory itself, for a caller that puts it back later.
  static Ref<Instance::InstanceZoneFactory> InstalledFactory();
  // Installs a factory taken from InstalledFactory again; its message
  // classes and the field maps were made when it was first installed.
  static void PutBackFactory(Ref<Instance::InstanceZoneFactory> factory);
  static Formula::IFormula& Formula();
  static CommonLang::MessageFactoryGenerator& MessageCodec();

  // Installs the factory, registers every message class of the loaded
  // modules and builds the event triggers' field maps (once per process).
  static void setFactory(Ref<Instance::InstanceZoneFactory> factory);
  // The same in two resumable steps; the first yields the registry's own
  // stepwise registration.
  static CommonLang::CoRoutine SetFactoryAsync(Ref<Instance::InstanceZoneFactory> factory);
  // Makes the factory class of that full name (letter case ignored) and
  // installs it. Throws when the class is unknown, abstract or not a
  // factory; the installed factory is then unchanged.
  static Ref<Instance::InstanceZoneFactory> LoadFactory(const Str& plugin);

  // ---- Catalogue ----
  const Ref<Config>& CFG() const { return mConfig; }
  void CFG(Ref<Config> value) { mConfig = std::move(value); }
  const Ref<ICommonConfig>& ExtConfig() const { return mExtConfig; }
  void ExtConfig(Ref<ICommonConfig> value) { mExtConfig = std::move(value); }
  const Ref<TerrainDefinitionMap>& TerrainDefinition() const { return mTerrainDefinition; }
  void TerrainDefinition(Ref<TerrainDefinitionMap> value) { mTerrainDefinition = std::move(value); }
  Str ResourceVersion;

  // add: throws "ID=0不是一个有效的ID:" + the template's text for id 0;
  // otherwise stores it, replacing any template of that id.
  // get: the shared template, or null (getBuff: a fresh copy).
  // getAll: a snapshot in registry order.
  // getMany: id → template in list order; unknown ids skipped, a repeated
  // id keeps its first entry.
  void addUnit(const Ref<UnitInfo>& data);
  Ref<UnitInfo> getUnit(int32_t id) const;
  Ref<List<Ref<UnitInfo>>> getAllUnits() const;
  Ref<HashMap<int32_t, Ref<UnitInfo>>> getUnits(const List<int32_t>& ids) const;

  void addSkill(const Ref<SkillTemplate>& data);
  Ref<SkillTemplate> getSkill(int32_t id) const;
  Ref<List<Ref<SkillTemplate>>> getAllSkills() const;
  Ref<HashMap<int32_t, Ref<SkillTemplate>>> getSkills(const List<int32_t>& ids) const;

  void addSpell(const Ref<SpellTemplate>& data);
  Ref<SpellTemplate> getSpell(int32_t id) const;
  Ref<List<Ref<SpellTemplate>>> getAllSpells() const;
  Ref<HashMap<int32_t, Ref<SpellTemplate>>> getSpells(const List<int32_t>& ids) const;

  void addBuff(const Ref<BuffTemplate>& data);
  Ref<BuffTemplate> getBuff(int32_t id) const;
  Ref<List<Ref<BuffTemplate>>> getAllBuffs() const;
  Ref<HashMap<int32_t, Ref<BuffTemplate>>> getBuffs(const List<int32_t>& ids) const;

  void addItem(const Ref<ItemTemplate>& data);
  Ref<ItemTemplate> getItem(int32_t id) const;
  Ref<List<Ref<ItemTemplate>>> getAllItems() const;
  Ref<HashMap<int32_t, Ref<ItemTemplate>>> getItems(const List<int32_t>& ids) const;

  void addUnitTrigger(const Ref<UnitTriggerTemplate>& data);
  Ref<UnitTriggerTemplate> getUnitTrigger(int32_t id) const;
  Ref<List<Ref<UnitTriggerTemplate>>> getAllUnitTriggers() const;
  Ref<HashMap<int32_t, Ref<UnitTriggerTemplate>>> getUnitTriggers(const List<int32_t>& ids) const;

  void addUnitEvent(const Ref<UnitEventTemplate>& data);
  Ref<UnitEventTemplate> getUnitEvent(int32_t id) const;
  Ref<List<Ref<UnitEventTemplate>>> getAllUnitEvents() const;
  Ref<HashMap<int32_t, Ref<UnitEventTemplate>>> getUnitEvents(const List<int32_t>& ids) const;

  void addSceneData(const Ref<ZoneEditor::SceneData>& data);
  Ref<ZoneEditor::SceneData> getSceneData(int32_t id) const;
  Ref<List<Ref<ZoneEditor::SceneData>>> getAllSceneDatas() const;

  // ---- Serial numbers ----
  // Indexes every serial-numbered record reachable from `data` under its
  // exact type. Throws "SerialNumber {0} already in use ! {1}" on a serial
  // already indexed for that type (records before it stay indexed).
  int32_t Rehash(const CommonLang::Dyn& data);
  // Clears the template index and indexes units, skills, spells and buffs.
  int32_t RehashAll();
  // Adds the records of these scenes to the template index.
  int32_t RehashAllScene(const CommonLang::Dyn& scenes);
  // Rebuilds the current scene's index from what `scene` reaches. Throws
  // "SerialNumber {0} already in use ! {1} @ {2}" on a repeated serial.
  int32_t RehashScene(const CommonLang::Dyn& scene);

  // The record of exactly type T with that serial in the template index,
  // else one that is a T in the current scene's index, else null.
  template <class T>
  Ref<T> GetSnData(uint32_t sn) const {
    return std::dynamic_pointer_cast<T>(GetSnData(T::StaticType(), sn));
  }
  Ref<ISNData> GetSnData(const CommonLang::TypeMeta& type, uint32_t sn) const;

 private:
  using SnMap = HashMap<uint32_t, Ref<ISNData>>;

  Ref<Config> mConfig;
  Ref<ICommonConfig> mExtConfig;
  Ref<TerrainDefinitionMap> mTerrainDefinition;
  Ref<HashMap<int32_t, Ref<UnitInfo>>> mUnits;
  Ref<HashMap<int32_t, Ref<SkillTemplate>>> mSkills;
  Ref<HashMap<int32_t, Ref<SpellTemplate>>> mSpells;
  Ref<HashMap<int32_t, Ref<BuffTemplate>>> mBuffs;
  Ref<HashMap<int32_t, Ref<ItemTemplate>>> mItems;
  Ref<HashMap<int32_t, Ref<UnitTriggerTemplate>>> mUnitTriggers;
  Ref<HashMap<int32_t, Ref<UnitEventTemplate>>> mUnitEvents;
  Ref<HashMap<int32_t, Ref<ZoneEditor::SceneData>>> mScenes;
  HashMap<const CommonLang::TypeMeta*, Ref<SnMap>> mSnDataMap;
  SnMap mCurrentSceneSnDataMap;
};

}  // namespace CommonAI::Zone
