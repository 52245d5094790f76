/*
 * Builds one in-memory catalogue of templates and scenes from plain lists, indexing each list by
 * ID, and answers lookups, counts and a flat listing over it. The constructor turns the lists into
 * maps that hold the same objects, not copies, and the other methods read those maps without
 * checking them for null. Terrain definitions are carried along but take no part in the count, the
 * listing or the lookup.
 */
#include "zone/editor/editor_templates_data.h"

#include "base/binding/name_order.h"
#include "base/lang/exceptions.h"

namespace CommonAI::Zone::ZoneEditor {

using CommonLang::New;
using CommonLang::Object;

CL_TYPE(EditorTemplatesData, "CommonAI.Zone.ZoneEditor.EditorTemplatesData") {
  CL_FIELDS(t, TerrainDefinitions, Units, Skills, Spells, Buffs, Items, UnitTriggers, UnitEvents, Scenes);
}

namespace {

// A null list gives an empty map, never a null one, which the other methods rely on when they
// dereference the maps. List entries must not be null, since the ID is read from each. The key is
// taken once, so changing an object's ID later does not move it.
template <class T>
Ref<HashMap<int32_t, Ref<T>>> MapOf(const List<Ref<T>>* list) {
  auto map = New<HashMap<int32_t, Ref<T>>>();
  if (list != nullptr)
    for (int32_t i = 0; i < list->Count(); i++) map->Put((*list)[i]->ID, (*list)[i]);
  return map;
}

template <class T>
void Append(const HashMap<int32_t, Ref<T>>& map, List<Ref<Object>>& out) {
  for (const auto& value : map.Values()) out.Add(value);
}

// Never returns false: an absent ID throws, and the result is true otherwise.
template <class T>
bool Find(const HashMap<int32_t, Ref<T>>& map, int32_t id, Ref<Object>& data) {
  if (!map.ContainsKey(id))
    throw CommonLang::KeyNotFoundException("The given key '" + std::to_string(id) + "' was not present in the dictionary.");
  data = map.Get(id);
  return true;
}

// Data that is not an ITemplateData gets 0, so such objects tie when sorted within their type.
int32_t IdOf(const Object& data) {
  const auto* t = dynamic_cast<const ITemplateData*>(&data);
  return t != nullptr ? t->TemplateID() : 0;
}

}  // namespace

// Leaves the terrain definitions null, while the maps exist and are empty.
EditorTemplatesData::EditorTemplatesData() : EditorTemplatesData(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr) {}

EditorTemplatesData::EditorTemplatesData(Ref<TerrainDefinitionMap> terrainDefinitions, const List<Ref<UnitInfo>>* units,
                                         const List<Ref<SkillTemplate>>* skills,
                                         const List<Ref<SpellTemplate>>* spells,
                                         const List<Ref<BuffTemplate>>* buffs, const List<Ref<ItemTemplate>>* items,
                                         const List<Ref<UnitTriggerTemplate>>* unitTriggers,
                                         const List<Ref<UnitEventTemplate>>* unitEvents,
                                         const List<Ref<SceneData>>* scenes)
    : TerrainDefinitions(std::move(terrainDefinitions)),
      Units(MapOf(units)),
      Skills(MapOf(skills)),
      Spells(MapOf(spells)),
      Buffs(MapOf(buffs)),
      Items(MapOf(items)),
      UnitTriggers(MapOf(unitTriggers)),
      UnitEvents(MapOf(unitEvents)),
      Scenes(MapOf(scenes)) {}

int32_t EditorTemplatesData::FileCount() const {
  return Units->Count() + Skills->Count() + Spells->Count() + Buffs->Count() + Items->Count() +
         UnitTriggers->Count() + UnitEvents->Count() + Scenes->Count();
}

Ref<List<Ref<Object>>> EditorTemplatesData::AllTemplates() const {
  auto all = New<List<Ref<Object>>>();
  Append(*Units, *all);
  Append(*Skills, *all);
  Append(*Spells, *all);
  Append(*Buffs, *all);
  Append(*Items, *all);
  Append(*UnitTriggers, *all);
  Append(*UnitEvents, *all);
  Append(*Scenes, *all);
  // Orders by type name, then by ID, so the result does not depend on the maps' iteration order
  // where those two differ.
  all->Sort([](const Ref<Object>& a, const Ref<Object>& b) {
    const int c = CommonLang::CompareNames(a->GetTypeMeta().FullName(), b->GetTypeMeta().FullName());
    if (c != 0) return c;
    const int32_t x = IdOf(*a), y = IdOf(*b);
    // Compared rather than subtracted, because 2000000000 - (-2000000000) would overflow an
    // int32_t.
    return x < y ? -1 : (x > y ? 1 : 0);
  });
  return all;
}

bool EditorTemplatesData::GetObjectByType(const CommonLang::TypeMeta& type, int32_t templateID,
                                          Ref<Object>& data) const {
  // Cleared first, so the caller's reference is null both on a false return and when Find throws.
  data = nullptr;
  // Types match by descriptor identity, so a base or derived type falls through to false.
  if (&type == &UnitInfo::StaticType()) return Find(*Units, templateID, data);
  if (&type == &SkillTemplate::StaticType()) return Find(*Skills, templateID, data);
  if (&type == &SpellTemplate::StaticType()) return Find(*Spells, templateID, data);
  if (&type == &BuffTemplate::StaticType()) return Find(*Buffs, templateID, data);
  if (&type == &ItemTemplate::StaticType()) return Find(*Items, templateID, data);
  if (&type == &UnitTriggerTemplate::StaticType()) return Find(*UnitTriggers, templateID, data);
  if (&type == &UnitEventTemplate::StaticType()) return Find(*UnitEvents, templateID, data);
  if (&type == &SceneData::StaticType()) return Find(*Scenes, templateID, data);
  return false;
}

}  // namespace CommonAI::Zone::ZoneEditor
