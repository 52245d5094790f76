#pragma once

// MoveLineObj: the short arrow showing a move direction (the template
// "Prefabs/Map/MoveLineObj": its arrow sprite and a finish-point sprite
// "FinishPoint"), rotated and stretched by facing and faded out on Hide.
// Shown while on engine layer 9; hidden ones sit on the cache root's
// layer.
//
// The map view's move-line scale and zoom factor come through ViewScales,
// which the map view installs; without it the scale is (1, 1, 1) and the
// zoom 1.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <optional>

#include "map/frame/map_main_slots.h"
#include "map_data/map_basic_data.h"
#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"
#include "platform/engine/tween.h"

namespace Platform::Engine {
class ComponentRegistry;
class SpriteRenderer;
class Transform;
}  // namespace Platform::Engine

class MoveLineObj : public Platform::Engine::Behaviour {
 public:
  using Vector3 = Platform::Engine::Vector3;
  using ForceEnum = MapBasicData::ForceEnum;
  enum class LineType : int32_t { None = 0, Self = 1, Ally = 2, Enemy = 3 };
  struct ViewScale {
    Vector3 scaleMoveLine{1, 1, 1};
    float zoomFactor = 1;
  };
  using ViewScalesPort = std::function<std::optional<ViewScale>(const MapViewObjectHandle&)>;

  static constexpr const char* PrefabPath = "Prefabs/Map/MoveLineObj";
  static constexpr int32_t kShownLayer = 9;
  static constexpr float kFadeTime = 0.5f;
  static inline ViewScalesPort ViewScales;

  // Registers "MoveLineObj" ("Game.Map.MoveLineObj").
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);
  static void RegisterTemplate();

  // The template under `parent`, bound to `mapObject`; empty when it does
  // not load.
  static Platform::Engine::Handle<MoveLineObj> Create(Platform::Engine::Transform* parent,
                                                      MapViewObjectHandle mapObject);

  // The rotation and x factor of forces 1 to 6; false for the others.
  static bool ForceTurn(ForceEnum force, float& rotation, float& factor);

  bool IsVisable() const;
  void ResetPos(const Vector3& pos, ForceEnum force);
  void Hide();
  void ResetLine(LineType /*type*/) {}
  void SetFinishPoint() {}

  Platform::Engine::Handle<Platform::Engine::SpriteRenderer> render;
  Platform::Engine::Handle<Platform::Engine::SpriteRenderer> finishPoint;
  Platform::Engine::TweenHandle tweener;
  MapViewObjectHandle mapObject;
  float rotation = 0;

 protected:
  void Awake() override;
  void Start() override;

 private:
  // The sprites of the template, once its children exist.
  void FindParts();
  ViewScale Scales() const;
  void SetAlpha(float alpha);
  void StopFade();
};
