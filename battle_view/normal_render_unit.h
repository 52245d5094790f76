#pragma once

// NormalRenderUnit: the render unit of formation battles. Its depth is
// its y (a larger y is drawn behind; force 0 just in front), it faces by
// mirroring its skeleton at the formation view's ScaleObject, glides
// 0.033 s to each position sync and shows the big-skill background of a
// feature from the battle host's pool, stepping it every frame.
//
// Threading: main thread only.

#include <cstdint>

#include "battle_view/base_render_unit.h"
#include "platform/engine/tween.h"

class NormalBattleObject;

namespace Platform::Engine {
class Canvas;
}

class NormalRenderUnit : public BaseRenderUnit {
 public:
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);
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
  void PlayFinishedFeatureBg() override;
  void SetUIUnitHPSPSize() override;
  // Steps the shown feature background.
  void OnFrame();

  Platform::Engine::Handle<Platform::Engine::Canvas> uiCanvas;
  NormalBattleObject* normalBattleObject = nullptr;
  float z = 0;
  Platform::Engine::TweenHandle moveTween;

 protected:
  void Update() override { OnFrame(); }
  void OnDestroy() override;
};
