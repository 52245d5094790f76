#pragma once

// EditorTemplatesData: a flat snapshot of a catalogue's templates, for
// editor tools and the localisation table.

#include <cstdint>

#include "base/binding/type_builder.h"
#include "base/containers/hash_map.h"
#include "base/lang/list.h"
#include "base/lang/object.h"
#include "zone/data/buff_template.h"
#include "zone/data/item_template.h"
#include "zone/data/skill_template.h"
#include "zone/data/spell_template.h"
#include "zone/data/terrain_definition_map.h"
#include "zone/data/unit_event_template.h"
#include "zone/data/unit_info.h"
#include "zone/data/unit_trigger_template.h"
#include "zone/editor/scene_data.h"

namespace CommonAI::Zone::ZoneEditor {

using CommonLang::HashMap;
using CommonLang::List;
using CommonLang::Ref;

class EditorTemplatesData : public CommonLang::Object {
  CL_REFLECT(EditorTemplatesData)
  EditorTemplatesData();
  // Each map is filled from its list by template id; a later entry with the
  // same id replaces an earlier one. Null lists leave their map empty.
  EditorTemplatesData(Ref<TerrainDefinitionMap> terrainDefinitions, const List<Ref<UnitInfo>>* units,
                      const List<Ref<SkillTemplate>>* skills, const List<Ref<SpellTemplate>>* spells,
                      const List<Ref<BuffTemplate>>* buffs, const List<Ref<ItemTemplate>>* items,
                      const List<Ref<UnitTriggerTemplate>>* unitTriggers,
                      const List<Ref<UnitEventTemplate>>* unitEvents, const List<Ref<SceneData>>* scenes);

  Ref<TerrainDefinitionMap> TerrainDefinitions;
  Ref<HashMap<int32_t, Ref<UnitInfo>>> Units;
  Ref<HashMap<int32_t, Ref<SkillTemplate>>> Skills;
  Ref<HashMap<int32_t, Ref<SpellTemplate>>> Spells;
  Ref<HashMap<int32_t, Ref<BuffTemplate>>> Buffs;
  Ref<HashMap<int32_t, Ref<ItemTemplate>>> Items;
  Ref<HashMap<int32_t, Ref<UnitTriggerTemplate>>> UnitTriggers;
  Ref<HashMap<int32_t, Ref<UnitEventTemplate>>> UnitEvents;
  Ref<HashMap<int32_t, Ref<SceneData>>> Scenes;

  // The sum of the sizes of the eight maps.
  int32_t FileCount() const;
  // Every template, sorted by full class name, then by ascending id.
  Ref<List<Ref<CommonLang::Object>>> AllTemplates() const;
  // The template of that class and id. False for a class that is not one of
  // the eight; an id the map lacks throws KeyNotFoundException.
  bool GetObjectByType(const CommonLang::TypeMeta& type, int32_t templateID, Ref<CommonLang::Object>& data) const;
};

}  // namespace CommonAI::Zone::ZoneEditor
