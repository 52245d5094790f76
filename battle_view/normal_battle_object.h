#pragma once

// NormalBattleObject: the battle view of a formation-against-formation
// battle (scene type 1). It draws the battle over one background picture
// on its "Scene" node, fits camera, background and object scale to the
// screen's aspect ratio (OnInitParam), and places effects, fly words and
// link lines in scene coordinates with its own constants. It has no drop
// rewards. A feature pauses every unit, the featuring one included.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "battle_view/base_battle_object.h"

namespace Platform::Engine {
class SpriteRenderer;
}

class NormalBattleObject : public BaseBattleObject {
 public:
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  static inline float ScaleOffsetZ = 0.1f;
  static inline float ScaleOffsetXY = 0.04f;
  // Replaced by OnInitParam; scripts may write it.
  static inline float ScaleObject = 0.06f;
  static constexpr const char* RenderUnitPath = "Prefabs/Battle/MapRenderUnit";
  static void ResetForTests();

  NormalBattleObject() = default;

  int32_t SceneType = 1;

  // ---- kinds ----
  void OnInitParam() override;
  void OnAwake() override;
  void OnStart() override {}
  void OnDispose() override {}
  Platform::Engine::Routine Load(std::function<void()> loadReadyAction) override;
  using BaseBattleObject::SetBackGround;
  void SetBackGround(const std::shared_ptr<Platform::Assets::Sprite>& sprite) override;
  void QuitMap() override;
  void SetVisible(bool visible) override;
  void Show() override;
  BaseRenderUnit* CreateRenderUnit(Platform::Engine::Transform* parent) override;
  void AppendRenderUnit(const std::shared_ptr<UnitDE>& unitDE) override;
  std::shared_ptr<SpellDE> AppendRenderSpell(CommonAIClient::ZoneSpell& zoneSpell) override;
  void RemoveRenderSpell(CommonAIClient::ZoneSpell& zoneSpell) override;
  float GetZ(float /*posX*/, float posY) const override { return posY; }
  void ShowDropReward(int32_t, int32_t, int32_t, int32_t, float) override {}
  void ShowDropRewardByUnit(BaseRenderUnit*, int32_t, int32_t, int32_t, float) override {}
  void UpdateByCoroutine(int32_t intervalMS, int32_t delayMS) override;
  void StartShake(int32_t time, float power) override;
  void StartFeature(BaseRenderUnit* unit, int32_t darkTime, int32_t featureSkillID) override;
  void StartUnitFeature(BaseRenderUnit* unit, int32_t timeMS, int32_t featureSkillId) override;
  void FinishUnitFeature() override;

  // ---- placement ----
  PlacementRules Placement() const override;
  // The normal battle scene's centre; false without one.
  bool SceneCentre(float& x, float& y) const override;
  BaseRenderSpell* AsOwnRenderSpell(RenderBase* renderBase) const override;

  Platform::Engine::Handle<Platform::Engine::SpriteRenderer> AddSceneRender(Platform::Engine::Transform& node);

  Platform::Engine::Handle<Platform::Engine::SpriteRenderer> sceneRender;
  // The units taken for the current step; empty between steps.
  std::vector<BaseRenderUnit*> needUpdateUnits;
};
