#pragma once

// MapRenderUnit: the render unit of battles on a tiled battle map. It
// stands at the zone unit's map point, drawn as deep as the map's cell
// there (force 0 just in front of force 1 at the same point), faces by
// mirroring its skeleton, glides 0.033 s to each position sync and shows
// the big-skill background of a feature from the battle effect pool.
//
// The map's depth is the view's GetZ (x, y → depth before scaling; the
// map view's is the map cell's), unless MapDepth is set in its place.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>

#include "battle_view/base_render_unit.h"
#include "platform/engine/tween.h"

namespace Platform::Engine {
class Canvas;
}

class MapRenderUnit : public BaseRenderUnit {
 public:
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);
  static constexpr float ScaleObject = 0.08f;
  static inline std::function<float(float x, float y)> MapDepth;
  static void ResetForTests() { MapDepth = nullptr; }

  void OnAwake() override;
  void SetBattleObject(BaseBattleObject* battleObject) override;
  FaceToEnum Face() const override;
  float Z() const override { return z; }
  bool SetPos() override;
  void FaceTo(FaceToEnum faceToEnum, float scale) override;
  void SetPosition() override;
  void OnSkelanLoaded(const GameObject& obj) override;
  void SetOrder(int32_t order) override;
  void OnDisplayerFeatureAction(int32_t featureSkillID) override;
  void OnFeatureAction(bool isFeature, int32_t featureSkillID) override;
  void PlayFeatureBg() override;
  void SetUIUnitHPSPSize() override;
  void SetFloatTextPosition();

  Platform::Engine::Handle<Platform::Engine::Canvas> uiCanvas;
  // The view that made this unit; its GetZ gives the depth.
  BaseBattleObject* mapBattleObj = nullptr;
  float z = 0;
  Platform::Engine::TweenHandle moveTween;

 protected:
  void OnDestroy() override;
};
