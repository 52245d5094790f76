#pragma once

// MapEffectObject: the component on a client effect placed on a tiled map.
// A scene effect stands on a cell (SetLocation); a bound effect follows a
// map item (BindObject), closing MoveTweenTime of the remaining distance
// each frame while the item is movable. The map view or the item owns it,
// counts its life down with UpdateLife and disposes it.
//
// The effect object itself goes with its effect component through the
// effect pool's destroy queue; Dispose only stops the effect and forgets
// the links.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "anim/effects/client_effect_comp.h"
#include "config/config_enums.h"
#include "platform/engine/component.h"

class IMapEffectItem;
class MapEffectMapObject;

// MapEffectLayerEnum, MapEffectTargetTypeEnum and SpellEffectTypeEnum are
// the config tables' own enums.
enum class EffectAnimationTypeEnum : int32_t { Animator = 0, Particels = 1, Line = 2 };

// How a map effect is shown; the script layer fills it.
struct EffectParam {
  std::string FileName;
  std::string FilePath;
  bool IsLoop = false;
  float Scale = 1;
  float OffX = 0;
  float OffY = 0;
  float LifeTime = 0;  // ms, when the request gives none
  int32_t Layer = 0;
  int32_t SpellEffectType = 0;
  int32_t TargetType = 0;
};

// A request to show a map effect.
struct LaunchMapEffect {
  std::string MapEffectId;
  std::shared_ptr<::EffectParam> EffectParam = std::make_shared<::EffectParam>();
  int32_t location = 0;
  int64_t bindItemId = 0;
  int64_t LifeMS = 0;  // below 1: the param's LifeTime applies

  bool IsLoop() const { return EffectParam->IsLoop; }
  float Scale() const { return EffectParam->Scale; }
  float OffX() const { return EffectParam->OffX; }
  float OffY() const { return EffectParam->OffY; }
  // Seconds of life the request gives; not positive means endless.
  float LifeSeconds() const;
};

class MapEffectObject : public Platform::Engine::Behaviour {
 public:
  static constexpr const char* kSortingLayer = "MapSorting";
  // Sorting orders of scene effects by their layer (0 for other layers).
  static int32_t SceneSortingOrder(int32_t layer);

  int32_t InstanceId = 0;
  bool IsDestroy = false;
  std::shared_ptr<LaunchMapEffect> mapEffect;
  EffectCompHandle effectComp;
  std::weak_ptr<MapEffectMapObject> mapObject;
  float lifeTime = 0;
  int32_t location = 0;
  std::weak_ptr<IMapEffectItem> bindObject;
  int64_t bindUnitId = 0;
  float bodyHeight = 0;
  float posZ = 0;

  // Returns true iff the life runs out in this frame.
  bool UpdateLife(float deltaTime);
  void Dispose();
  void SetLocation(int32_t location);
  void RenderEnable(bool enable);
  void BindObject(const std::shared_ptr<IMapEffectItem>& mapItemObj, int64_t id);
  void SetSortingOrder(int32_t sortingOrder);

 protected:
  // The follow step.
  void Update() override;
  void OnDestroy() override { IsDestroy = true; }
};
