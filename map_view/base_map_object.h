#pragma once

// BaseMapObject: the base of a map's view object: its script, its map
// controller, its camera layer (with the effect player under its child
// "EffectLayer", made on first use of the layer), its sorting layer and
// its effect player. A concrete map view supplies loading, the background
// and foreground switches and its map events.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "game_utils/lifecycle_comp.h"
#include "platform/engine/engine_object.h"

class GameBaseMap;
class IMapEffectItem;
class LuaScript;
class MapBasicData;
class MapBasicLayer;
class MapEffectObject;
class MapEffectPlay;
class MapViewData;
class SortingLayer;
class ViewArea;
struct LaunchMapEffect;

class BaseMapObject : public LifecycleComp {
 public:
  using Callback = std::function<void()>;

  static constexpr std::string_view LAYER_SORTING_MAP = "Map";
  static constexpr std::string_view LAYER_SORTING_MAPSORTING = "MapSorting";
  static constexpr std::string_view LAYER_SORTING_CONSTRUCTION = "Construction";
  static constexpr int32_t LAYER_SUFACE = 0;
  static constexpr int32_t LAYER_UP = 1;
  static constexpr int32_t LAYER_SORT = 0;
  static constexpr int32_t LAYER_EFFECT = 300;
  static constexpr int32_t LAYER_TOP = 310;
  static constexpr int32_t LAYER_FOG = 320;
  static constexpr int32_t LAYER_UP_FOG = 330;
  static constexpr const char* kEffectLayerChild = "EffectLayer";

  virtual void SetBaseMap(::GameBaseMap* baseMap) { map = baseMap; }
  virtual void LoadMapObject(Callback callback) = 0;
  virtual void ReloadMapObject(Callback callback) = 0;
  virtual void DestroyMapObject(Callback callback) = 0;
  virtual void ToBackGround(Callback callback) = 0;
  virtual void ToTopGround(Callback callback) = 0;
  virtual void Show() { ResgistMapEvent(); }
  virtual void Hide() { UnRegistMapEvent(); }
  virtual void ResgistMapEvent() = 0;
  virtual void UnRegistMapEvent() = 0;
  virtual void OnLaunchMapEffect(const std::shared_ptr<LaunchMapEffect>& /*launchEffect*/) {}

  ::GameBaseMap* Map() const noexcept { return map; }
  ::MapBasicData* MapBasicData() const;
  ::MapViewData* MapViewData() const;
  ::SortingLayer* SortingLayer() const noexcept { return sortingLayer; }
  ::LuaScript* LuaScript() const { return luaScript.Get(); }
  // Takes the object's camera layer on first use and makes the effect
  // player under "EffectLayer".
  ::MapBasicLayer* MapBasicLayer();
  bool IsBasicLayerReady();
  ::ViewArea* ViewArea();
  ::ViewArea* MoveToArea();
  const std::shared_ptr<::MapEffectPlay>& MapEffectPlay() const noexcept { return effectPlay; }

  // No effect in the base: each returns none.
  virtual MapEffectObject* ShowMapEffect(const std::shared_ptr<LaunchMapEffect>& launchEffect,
                                         const std::shared_ptr<IMapEffectItem>& itemObj);
  virtual MapEffectObject* ShowSceneEffect(const std::shared_ptr<LaunchMapEffect>& launchEffect);
  virtual MapEffectObject* ShowBindItemEffect(const std::shared_ptr<LaunchMapEffect>& launchEffect,
                                              const std::shared_ptr<IMapEffectItem>& itemObj);

 protected:
  void OnCreate() override;

  Platform::Engine::Handle<::LuaScript> luaScript;
  ::GameBaseMap* map = nullptr;
  Platform::Engine::Handle<::MapBasicLayer> basicLayer;
  ::SortingLayer* sortingLayer = nullptr;
  std::shared_ptr<::MapEffectPlay> effectPlay;
};
