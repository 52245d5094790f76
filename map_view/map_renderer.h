#pragma once

// MapRenderer: the map's shader parameters, one component on the map root
// (the map frame adds it on first use through its renderer slot). Each
// push sets one parameter on the map and unit base materials (a missing
// base material is skipped), the colours also on the cached unit
// materials, and every parameter on the property block of each unit
// registered for day-night colouring; a unit whose renderer is gone is
// dropped at that push.
//
// UnitDayNightRenderer: one such unit's renderer and its property block.
// IMapDayNightRenderer: what fills a registered unit's block with the
// map's lights (the home renderer does).
//
// Threading: main thread only; SetViewArea may run on any thread (it
// posts the material write to the main thread), as may the home lights'
// render-thread rebuild, which never touches this class.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "map/frame/map_main_slots.h"
#include "map_data/view_area.h"
#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"
#include "platform/engine/render/material_property_block.h"
#include "platform/engine/render/vector4.h"

namespace Platform::Engine {
class Material;
class Renderer;
}  // namespace Platform::Engine

class GameSkelanRes;
class MapObject;

struct UnitDayNightRenderer {
  Platform::Engine::Handle<Platform::Engine::Renderer> renderer;
  Platform::Engine::MaterialPropertyBlock propertyBlock;
};

class IMapDayNightRenderer {
 public:
  virtual ~IMapDayNightRenderer() = default;
  virtual void SetUnitDayNightLights(UnitDayNightRenderer& unitDayNightRenderer) = 0;
};

class MapRenderer : public Platform::Engine::Behaviour, public IMapRenderer {
 public:
  using Vector4 = Platform::Engine::Vector4;
  using MaterialPtr = std::shared_ptr<Platform::Engine::Material>;

  static constexpr std::string_view Tag_DynamicLightsArray = "_DynamicLightArray";
  static constexpr std::string_view Tag_StaticLightsArray = "_StaticLightArray";
  static constexpr std::string_view Tag_CloudLightsArray = "_CloudLightArray";
  static constexpr std::string_view Tag_StaticLightCount = "_StaticLightsCount";
  static constexpr std::string_view Tag_ColorLampType_1 = "_ColorLampType_1";
  static constexpr std::string_view Tag_ColorLampType_2 = "_ColorLampType_2";
  static constexpr std::string_view Tag_ColorLampType_3 = "_ColorLampType_3";
  static constexpr std::string_view StrViewPos = "_ViewPos";
  static constexpr std::string_view kMainTex = "_MainTex";

  // ---- IMapRenderer ----
  // Loads nothing: the base materials come through SetBaseMaterials.
  void LoadMaterial() override {}
  MaterialPtr mapBaseRendererMat() const override { return mMapBaseRendererMat; }

  const MaterialPtr& MapBaseRendererMat() const noexcept { return mMapBaseRendererMat; }
  const MaterialPtr& UnitBaseRendererMat() const noexcept { return mUnitBaseRendererMat; }
  void SetBaseMaterials(MaterialPtr mapMat, MaterialPtr unitMat);

  void SetLampColor(std::string_view tag, const Platform::Engine::Color& color);
  void SetStaticLightsCount(int32_t lightsCount);
  void SetStaticLightsArray(std::string_view tag, const std::vector<Vector4>& colors);
  void SetDynamicLightArray(std::string_view tag, const std::vector<Vector4>& colors);

  // The unit's record, made on first call with a copy of the renderer's
  // current property block.
  UnitDayNightRenderer* AppendUnitDayNight(int64_t unitId,
                                           Platform::Engine::Handle<Platform::Engine::Renderer> renderer);
  void RemoveUnitDayNight(int64_t unitId) { allRenderUnits.erase(unitId); }
  void RemoveUnitDayNightMat(int64_t unitId) { allRenderUnits.erase(unitId); }
  UnitDayNightRenderer* UnitDayNight(int64_t unitId) const;
  size_t UnitDayNightCount() const noexcept { return allRenderUnits.size(); }

  // A copy of the unit base material with "_MainTex" the file's first
  // texture, cached by file name.
  MaterialPtr GetUnitDayNightMat(const std::string& fileName, const GameSkelanRes& res);
  void RemoveUnitDayNightMat(const std::string& fileName) { allUnitMat.erase(fileName); }
  void OnOuterGame() { allUnitMat.clear(); }
  void OnEnterGame() {}

  // Stores a changed valid area and posts "_ViewPos" (its x and y bounds
  // on the map) to the map base material.
  void SetViewArea(MapObject* mapObject, ViewArea* viewArea);
  void SetMapViewAreaPos();
  Vector4 ViewPos() const;

 private:
  // Runs `onMaterial` on the base materials (and the unit materials when
  // `unitMaterials`), then `onBlock` on each day-night unit's block.
  template <class OnMaterial, class OnBlock>
  void PushEverywhere(bool unitMaterials, OnMaterial onMaterial, OnBlock onBlock);

  MaterialPtr mMapBaseRendererMat;
  MaterialPtr mUnitBaseRendererMat;
  std::map<std::string, MaterialPtr> allUnitMat;
  std::map<int64_t, std::unique_ptr<UnitDayNightRenderer>> allRenderUnits;
  mutable std::mutex mViewLock;  // guards currentViewArea and viewPos
  ViewArea currentViewArea;
  Vector4 viewPos{};
};

// Fills the map frame's renderer slot: a MapRenderer on the map root.
void InstallMapRendererSlot();
