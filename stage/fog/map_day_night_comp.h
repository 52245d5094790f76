#pragma once

// MapDayNightComp: gives the map, fog and unit day-and-night materials
// their parameter sets, hands the skeletal-animation pool per-file copies
// of the unit material, and keeps ten dynamic item slots (1 to 10) whose
// positions reach the shaders as "_DynamicPos<n>" vectors (x, y, radius,
// 0): on the materials, and on registered unit renderers through their
// property blocks so the unit material stays shared.
//
// While it lives it is the pool's day-and-night material supplier; its
// removal leaves the pool with none. LoadMaterials runs once per
// component. Unit records live until removed by unit id, material copies
// until removed by file name (not destroyed here).
//
// Threading: main thread only, except SetViewArea, which computes on the
// caller's thread and queues the material write for the main thread.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "base/lang/object.h"
#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/render/material_property_block.h"
#include "platform/engine/render/vector4.h"

class CVector3;
class GameSkelanRes;
class MapBasicData;
class MapObject;
class ViewArea;
namespace Platform::Assets {
class MaterialAsset;
}
namespace Platform::Engine {
class ComponentRegistry;
class MeshRenderer;
}  // namespace Platform::Engine

// Slot, validLayer, x, y, radius.
using FogDynamicSyncPosHandler = std::function<void(int32_t, int32_t, float, float, float)>;

// One registered unit renderer and its own property block.
class UnitDayNightComp {
 public:
  Platform::Engine::Handle<Platform::Engine::MeshRenderer> renderer;
  Platform::Engine::MaterialPropertyBlock propertyBlock;
};

class MapDayNightComp final : public Platform::Engine::Behaviour {
 public:
  using Material = std::shared_ptr<Platform::Assets::MaterialAsset>;
  using MaterialLoader = std::function<Material(const std::string& path)>;

  static constexpr int32_t UseDynamicLayer_Map = 1;
  static constexpr int32_t UseDynamicLayer_Fog = 2;
  static constexpr int32_t UseDynamicLayer_Cloud = 4;
  static constexpr int32_t UseDynamicLayer_Units = 8;
  static constexpr int32_t UseDynamicLayer_All = 15;
  static constexpr int32_t MAX_DYNAMIC_COUNT = 10;
  static constexpr int32_t Type_Map = 1;
  static constexpr int32_t Type_Fog = 2;
  static constexpr int32_t Type_Unit = 3;
  static constexpr std::string_view StrFormatDynamic = "_DynamicPos{0}";
  static constexpr std::string_view StrViewPos = "_ViewPos";

  // Slot → its shader name; the cloud and fog layers read it too.
  static inline std::map<int32_t, std::string> allDynamicStr;
  // How materials are loaded; empty means Resource::ResMain::LoadMaterial.
  static inline MaterialLoader LoadMaterial;

  // Registers the component as "MapDayNightComp".
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);
  // StrFormatDynamic with `slot` in place of "{0}".
  static std::string DynamicStr(int32_t slot);

  void Awake() override;
  void OnDestroy() override;

  void LoadMaterials();
  void ResetAllDynamicPos();
  Material GetMaterial(int32_t type) const;

  Material GetUnitDayNightMat(const std::string& fileName, GameSkelanRes& res);
  void RemoveUnitDayNightMat(const std::string& fileName);
  void RemoveUnitDayNightMat(int64_t unitId) { RemoveUnitDayNight(unitId); }
  void RemoveUnitDayNight(int64_t unitId);

  void RegistFogDynamicSyncPosHandler(FogDynamicSyncPosHandler handler) {
    fogDynamicSyncPosHandler = std::move(handler);
  }
  // Once per unit id; later calls keep the first record.
  void AppendUnitDayNight(int64_t unitId, const Platform::Engine::Handle<Platform::Engine::MeshRenderer>& renderer);
  void SetDayNightEnable(bool enable);

  int32_t GetDynamicItemIndex(int64_t id) const;
  int32_t RegistDynamicItem(int64_t id);
  void UnregistDynamicItem(int64_t id);
  // The item's slot, or -1 when it has none.
  int32_t SetMapDynamicPosition(int64_t id, int32_t validLayer, float x, float y, float r);

  // Nothing for a missing, invalid or unchanged area (same column, row,
  // columns and rows); else keeps a copy, computes viewPos from the map's
  // cells and queues the "_ViewPos" write for the main thread.
  void SetViewArea(MapObject* mapObject, ViewArea* viewArea);
  // As SetViewArea, with the map's data given; false when nothing changed.
  bool SetViewArea(const MapBasicData* basicData, ViewArea* viewArea);

  std::map<int32_t, Material> allDayNightMat;
  std::map<int32_t, int64_t> allDynamicItems;
  std::map<std::string, Material> allUnitMat;
  std::map<int64_t, UnitDayNightComp> allUnits;
  std::map<int32_t, CommonLang::Ref<CVector3>> allDynamicsPos;
  FogDynamicSyncPosHandler fogDynamicSyncPosHandler;
  std::shared_ptr<ViewArea> currentViewArea;
  Platform::Engine::Vector4 viewPos;

 private:
  Material Load(const std::string& path) const;
};
