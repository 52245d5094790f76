#pragma once

// MapUITextTitle: a title and name label over a unit view or a fixed
// point (the template "Prefabs/Map/UITextTitle", children "Title" and
// "Name"). Each frame it projects its point through the map camera,
// relative to the screen centre; following a unit it also rescales when
// the camera's size changes: 1 up to 1.5, 0.6 from 2.8, -0.43 a unit
// between (clamped).
//
// The unit view is reached as the engine component it is; only its
// position is read.
//
// Threading: main thread only.

#include <cstdint>
#include <string>

#include "game_utils/lifecycle_comp.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"

namespace Platform::Engine {
class ComponentRegistry;
class Transform;
}  // namespace Platform::Engine

class LangText;

class MapUITextTitle : public LifecycleComp {
 public:
  using Vector3 = Platform::Engine::Vector3;
  using UnitHandle = Platform::Engine::Handle<Platform::Engine::Component>;

  static constexpr const char* PrefabPath = "Prefabs/Map/UITextTitle";
  static constexpr float kTopRaise = 0.01f;
  static constexpr float kBelowDrop = 0.02f;

  // Registers "MapUITextTitle" ("Game.Map.MapUITextTitle").
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);
  // Serves PrefabPath from code.
  static void RegisterTemplate();

  // The template under `parent`; empty when it does not load.
  static Platform::Engine::Handle<MapUITextTitle> Create(Platform::Engine::Transform* parent);

  void ShowTitle(UnitHandle bindUnit, const std::string& title, const std::string& name, bool isTop,
                 bool layerVisible);
  void Visible(bool visible);
  void SyncPos();
  float ScaleUI() const;
  static float ScaleForSize(float size, float maxScale, float minScale, float maxCameraSize,
                            float minCameraSize);

  Platform::Engine::Handle<Platform::Engine::Transform> titleTrans;
  Platform::Engine::Handle<LangText> titleTxt;
  Platform::Engine::Handle<LangText> nameTxt;
  Platform::Engine::Handle<Platform::Engine::Transform> parent;
  int32_t visibleLayer = 0;
  Vector3 targetPos;
  bool isShowTop = false;
  UnitHandle bindUnit;
  bool layerVisible = false;
  float maxScale = 1;
  float minScale = 0.6f;
  float maxCameraSize = 2.8f;
  float minCameraSize = 1.5f;
  float scale = 0;
  float lastOrthographicSize = 0;
  Vector3 UIScale{1, 1, 1};
  Vector3 pos;

 protected:
  void OnCreate() override;
  void Update() override { SyncPos(); }

 private:
  // The title and name labels of the template, once its children exist.
  void FindParts();
  // The unit's position raised (top) or lowered.
  Vector3 UnitPoint(const Platform::Engine::Component& unit) const;
};
