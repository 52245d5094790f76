/*
 * Keeps the day-and-night shader state of the map, fog and unit materials, together with a pool of
 * slots for moving items. LoadMaterials fills the materials and frees the slots; an id then takes
 * a slot with RegistDynamicItem, and SetMapDynamicPosition writes its position to the map material
 * and the units' property blocks by layer bit, passing it on through the fog handler. Units added
 * later are given the positions stored so far. From Awake to OnDestroy, the skeleton pool gets its
 * unit materials from this component.
 */
#include "stage/fog/map_day_night_comp.h"

#include <array>

#include "anim/skeleton/game_skelan_res.h"
#include "anim/skeleton/skelan_pool.h"
#include "game_utils/c_vector.h"
#include "game_utils/loom.h"
#include "map_data/map_basic_data.h"
#include "map_data/view_area.h"
#include "map_view/map_object.h"
#include "platform/assets/asset.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/renderer.h"
#include "resources/res_main.h"
#include "stage/fog/day_night_params.h"

using Platform::Engine::Vector4;

namespace {

struct MaterialEntry {
  const char* path;
  int32_t type;
  // Held as a pointer because the sets are statics of another translation unit and may not be
  // built yet when this table is; the values are read later, in LoadMaterials.
  const DayNightParams* params;
};

const std::array<MaterialEntry, 3> kMaterials = {{
    {"Materials/Map/MapDayNightMat", MapDayNightComp::Type_Map, &DayNightParams::MapParams},
    {"Materials/Map/MapFogRenderer", MapDayNightComp::Type_Fog, &DayNightParams::MapFogParams},
    {"Materials/Map/MapUnitDayNightMat", MapDayNightComp::Type_Unit, &DayNightParams::MapUnitParams},
}};

Vector4 SlotVector(const CVector3& pos) { return Vector4{pos.X(), pos.Y(), pos.Z(), 0}; }

}  // namespace

void MapDayNightComp::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<MapDayNightComp, Platform::Engine::Behaviour>("MapDayNightComp", "MapDayNightComp");
}

// StrFormatDynamic must contain {0}: without it find gives npos and replace throws
// std::out_of_range.
std::string MapDayNightComp::DynamicStr(int32_t slot) {
  std::string text(StrFormatDynamic);
  const size_t at = text.find("{0}");
  return text.replace(at, 3, std::to_string(slot));
}

void MapDayNightComp::Awake() {
  SkelanPool::RegistDayNightMatHandler(
      [this](const std::string& fileName, GameSkelanRes& res) { return GetUnitDayNightMat(fileName, res); },
      [this](const std::string& fileName) { RemoveUnitDayNightMat(fileName); });
}

// The handlers set in Awake capture a raw this, so they must be dropped before the component goes.
void MapDayNightComp::OnDestroy() { SkelanPool::RegistDayNightMatHandler(nullptr, nullptr); }

MapDayNightComp::Material MapDayNightComp::Load(const std::string& path) const {
  return LoadMaterial ? LoadMaterial(path) : Resource::ResMain::LoadMaterial(path);
}

// Running it again replaces the materials and frees every slot, so ids registered before must
// register again. A material that fails to load is stored as null, which the other methods treat
// as absent.
void MapDayNightComp::LoadMaterials() {
  for (const MaterialEntry& entry : kMaterials) {
    Material material = Load(entry.path);
    if (material != nullptr) entry.params->SetMaterial(*material->GetMaterial());
    allDayNightMat[entry.type] = std::move(material);
  }
  // Must follow the loop, since it zeroes the slot vectors of the materials stored there.
  ResetAllDynamicPos();
  allDynamicItems.clear();
  for (int32_t slot = 1; slot <= MAX_DYNAMIC_COUNT; ++slot) {
    allDynamicStr[slot] = DynamicStr(slot);
    allDynamicItems[slot] = -1;
  }
}

// Forgets the positions but not the slot owners, so registered ids keep their slots.
void MapDayNightComp::ResetAllDynamicPos() {
  allDynamicsPos.clear();
  for (const auto& [type, material] : allDayNightMat) {
    if (material == nullptr) continue;
    for (int32_t slot = 1; slot <= MAX_DYNAMIC_COUNT; ++slot)
      material->GetMaterial()->SetVector(DynamicStr(slot), Vector4{});
  }
}

MapDayNightComp::Material MapDayNightComp::GetMaterial(int32_t type) const {
  const auto found = allDayNightMat.find(type);
  return found == allDayNightMat.end() ? nullptr : found->second;
}

// Gives each file name one copy of the unit material, reused until RemoveUnitDayNightMat. The copy
// is needed because _MainTex differs by file; setting it on the common unit material would affect
// every user of it.
MapDayNightComp::Material MapDayNightComp::GetUnitDayNightMat(const std::string& fileName, GameSkelanRes& res) {
  if (const auto found = allUnitMat.find(fileName); found != allUnitMat.end()) return found->second;
  const Material unit = GetMaterial(Type_Unit);
  // Nothing is cached here, so a request made after the materials load can still succeed.
  if (unit == nullptr) return nullptr;
  Material copy = unit->Copy();
  if (!res.textures.empty()) copy->GetMaterial()->SetTexture("_MainTex", res.textures.front());
  allUnitMat[fileName] = copy;
  return copy;
}

void MapDayNightComp::RemoveUnitDayNightMat(const std::string& fileName) { allUnitMat.erase(fileName); }

void MapDayNightComp::RemoveUnitDayNight(int64_t unitId) { allUnits.erase(unitId); }

// An id already recorded keeps its first renderer; call RemoveUnitDayNight before adding the id
// with another one.
void MapDayNightComp::AppendUnitDayNight(int64_t unitId,
                                         const Platform::Engine::Handle<Platform::Engine::MeshRenderer>& renderer) {
  if (allUnits.contains(unitId)) return;
  Platform::Engine::MeshRenderer* live = renderer.Get();
  if (live == nullptr) return;
  UnitDayNightComp record;
  record.renderer = renderer;
  // Starting from the renderer's present block carries its other overrides into the one set below.
  live->GetPropertyBlock(record.propertyBlock);
  for (const auto& [slot, pos] : allDynamicsPos) record.propertyBlock.SetVector(DynamicStr(slot), SlotVector(*pos));
  live->SetPropertyBlock(record.propertyBlock);
  allUnits.emplace(unitId, std::move(record));
}

void MapDayNightComp::SetDayNightEnable(bool enable) {
  const float value = enable ? 1.0f : 0.0f;
  for (const int32_t type : {Type_Map, Type_Fog})
    if (const Material material = GetMaterial(type)) material->GetMaterial()->SetFloat("_Enable", value);
  for (auto& [unitId, unit] : allUnits) {
    unit.propertyBlock.SetFloat("_Enable", value);
    if (Platform::Engine::MeshRenderer* live = unit.renderer.Get()) live->SetPropertyBlock(unit.propertyBlock);
  }
}

// The value -1 marks a free slot, so it cannot serve as an item id.
int32_t MapDayNightComp::GetDynamicItemIndex(int64_t id) const {
  for (const auto& [slot, item] : allDynamicItems)
    if (item == id) return slot;
  return -1;
}

int32_t MapDayNightComp::RegistDynamicItem(int64_t id) {
  // Registering an id twice returns the slot it already has rather than taking a second one.
  if (const int32_t slot = GetDynamicItemIndex(id); slot != -1) return slot;
  for (auto& [slot, item] : allDynamicItems) {
    if (item == -1) {
      item = id;
      return slot;
    }
  }
  return -1;
}

void MapDayNightComp::UnregistDynamicItem(int64_t id) {
  if (const int32_t slot = GetDynamicItemIndex(id); slot != -1) allDynamicItems[slot] = -1;
}

// An id without a slot changes nothing and returns -1. Otherwise the position is stored and a set
// fog handler is called whatever validLayer holds; the bits decide just the map material and the
// units, so a value with only the Units bit leaves the map material's vector alone.
int32_t MapDayNightComp::SetMapDynamicPosition(int64_t id, int32_t validLayer, float x, float y, float r) {
  const int32_t slot = GetDynamicItemIndex(id);
  if (slot == -1) return -1;
  CommonLang::Ref<CVector3>& pos = allDynamicsPos[slot];
  // A slot's first use has just created a null entry, which must be filled at once:
  // AppendUnitDayNight dereferences the stored pointers without a check.
  if (pos == nullptr) pos = std::make_shared<CVector3>();
  if (fogDynamicSyncPosHandler) fogDynamicSyncPosHandler(slot, validLayer, x, y, r);
  pos->Set(x, y, r);
  const std::string name = DynamicStr(slot);
  const Vector4 value{x, y, r, 0};
  if ((validLayer & UseDynamicLayer_Map) != 0)
    if (const Material map = GetMaterial(Type_Map)) map->GetMaterial()->SetVector(name, value);
  if ((validLayer & UseDynamicLayer_Units) != 0) {
    for (auto& [unitId, unit] : allUnits) {
      Platform::Engine::MeshRenderer* live = unit.renderer.Get();
      if (live == nullptr || !live->IsEnabled()) continue;
      unit.propertyBlock.SetVector(name, value);
      live->SetPropertyBlock(unit.propertyBlock);
    }
  }
  return slot;
}

void MapDayNightComp::SetViewArea(MapObject* mapObject, ViewArea* viewArea) {
  if (mapObject == nullptr) return;
  SetViewArea(mapObject->MapBasicData(), viewArea);
}

// Returns true just when a valid area differs from the last one applied; otherwise no material
// write is queued.
bool MapDayNightComp::SetViewArea(const MapBasicData* basicData, ViewArea* viewArea) {
  if (basicData == nullptr || viewArea == nullptr || !viewArea->IsValid()) return false;
  if (currentViewArea == nullptr) currentViewArea = std::make_shared<ViewArea>();
  if (currentViewArea->Equals(*viewArea)) return false;
  // Keeps a copy of the contents, so a caller that goes on changing its own ViewArea is still
  // compared with the area last applied.
  currentViewArea->Copy(*viewArea);
  const int32_t firstCol = viewArea->Col;
  const int32_t firstRow = viewArea->Row;
  const int32_t lastCol = viewArea->EndCol();
  const int32_t lastRow = viewArea->EndRow();
  constexpr bool kNoStagger = true;
  // The first two components are the map x of the first and last column, the other two the map y
  // of the last and first row.
  viewPos = Vector4{basicData->PosX(firstCol, lastRow, kNoStagger), basicData->PosX(lastCol, firstRow, kNoStagger),
                    basicData->PosY(lastCol, lastRow, kNoStagger), basicData->PosY(firstCol, firstRow, kNoStagger)};
  // The material is the main thread's: hand over the value, not the area.
  const Vector4 value = viewPos;
  // A handle, not this: the component may be destroyed before the queued call runs, and Get then
  // gives null.
  const Platform::Engine::Handle<MapDayNightComp> self = Platform::Engine::HandleOf(this);
  Loom::QueueOnMainThread([self, value] {
    if (MapDayNightComp* comp = self.Get())
      if (const Material map = comp->GetMaterial(Type_Map)) map->GetMaterial()->SetVector(StrViewPos, value);
  });
  return true;
}
