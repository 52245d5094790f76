#pragma once

// HomeBonfireObject: a tappable bonfire the tutorial places on the home
// map. It shows an idle fire, can be lit with a lamp kind (a bigger fire
// that grows in, and a static point light in the home renderer) and then
// flies its rewards to the UI. Bonfires are copies of one model object
// (CreateObject); the script layer places and lights them.
//
// Taps: a choice kind of its own (HomeGuideBonfire), on its one cell.
//
// Ownership: the host is not owned; the effects are the effect pool's,
// borrowed while shown.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "anim/effects/client_effect_comp.h"
#include "game_utils/lifecycle_comp.h"
#include "map_view/choice_map_item_type.h"
#include "map_view/i_choice_map_item.h"
#include "platform/engine/placement.h"
#include "platform/engine/tween.h"

namespace Platform::Engine {
class ComponentRegistry;
class SpriteRenderer;
class Transform;
}  // namespace Platform::Engine

class IHomePropHost;
class RewardData;
class ViewVertexArea;

class HomeBonfireObject : public LifecycleComp, public IChoiceMapItem {
 public:
  using Vector3 = Platform::Engine::Vector3;
  using ObjectHandle = Platform::Engine::Handle<Platform::Engine::SceneObject>;
  // Null: nothing to fly.
  using Rewards = std::shared_ptr<std::vector<std::shared_ptr<RewardData>>>;

  static constexpr Vector3 FireEffectLocalPos{0, 0, -0.002f};
  static constexpr Vector3 FireEffectLocalScale{0.005f, 0.005f, 0.01f};
  static constexpr Vector3 DefaultEffectLocalPos{0, 0.14f, -0.001f};
  static constexpr int32_t kSortingOrder = 320;
  static constexpr float kShrinkTime = 0.2f;

  static void RegisterType(Platform::Engine::ComponentRegistry& registry);
  // The shared model bonfire; empty until the first CreateObject.
  static ObjectHandle ModuleObject();
  // A copy of the model under `parent` on the view's layer; null without
  // a host or a running engine.
  static HomeBonfireObject* CreateObject(IHomePropHost* homeMapObj, Platform::Engine::Transform* parent);
  static void CreateModuleObject(IHomePropHost* homeMapObj);

  void SetBonfireData(int64_t bonfireId, int32_t mapLocation, float radio);
  void SetStageObject(IHomePropHost* homeMapObject) { this->homeMapObject = homeMapObject; }
  void ShowDefaultBonfire();
  void ShowLightBonfire(int32_t lastLampType, Rewards rewards);
  void AlightBonfire(bool useTween, Rewards rewards);
  void AddLightToRenderer();
  void HideDefaultEffectComp();
  void HideLightEffectComp();
  // Before the view destroys it: light removed, effects hidden.
  void Dispose() override;

  // The map position; set by the script layer.
  const Vector3& Pos() const noexcept { return pos; }
  void Pos(const Vector3& value) noexcept { pos = value; }
  float X() const noexcept { return pos.x; }
  float Y() const noexcept { return pos.y; }
  float Radio() const noexcept { return radio; }
  int32_t LampType() const noexcept { return lampType; }
  void LampType(int32_t value) noexcept { lampType = value; }
  Platform::Engine::SpriteRenderer* SpRender() const;
  const std::shared_ptr<ViewVertexArea>& VertexArea() const noexcept { return vertexArea; }
  IClientEffectComp* DefaultEffectComp() const { return defaultEffectComp.Get(); }
  IClientEffectComp* LightEffectComp() const { return lightEffectComp.Get(); }
  bool IsInViewArea() const noexcept { return isInViewArea; }

  float lightFireTime = 0.5f;
  float rewardWaitTime = 0.5f;

  // ---- IChoiceMapItem ----
  bool IsDestroy() const override { return LifecycleComp::IsDestroy(); }
  int64_t ChoiceMapItemId() const override { return choiceMapItemId; }
  float MapZ() const override { return pos.z; }
  float ItemW() const override { return itemW; }
  void ItemW(float width) override { itemW = width; }
  float ItemH() const override { return itemH; }
  void ItemH(float height) override { itemH = height; }
  bool IsInChoiceRange(float mapPosX, float mapPosY) override;
  int32_t ItemType() const override { return ChoiceMapItemType::HomeGuideBonfire; }
  int32_t MapLocation() const override { return mapLocation; }
  ObjectHandle ItemObject() const override;

  Platform::Engine::Vector2Int tempGrid{};

 protected:
  void OnCreate() override;
  void OnRemoved() override;

 private:
  // Borrows `effect`'s object under the bonfire, local values kept.
  void Adopt(IClientEffectComp& effect);
  void FlyRewards(const Rewards& rewards);
  void ReleaseEffects();

  IHomePropHost* homeMapObject = nullptr;
  std::shared_ptr<ViewVertexArea> vertexArea;
  Platform::Engine::Handle<Platform::Engine::SpriteRenderer> spRenderer;
  EffectCompHandle defaultEffectComp;
  EffectCompHandle lightEffectComp;
  Vector3 pos{};
  float itemW = 0, itemH = 0;
  bool isInViewArea = false;
  int64_t choiceMapItemId = 0;
  int32_t mapLocation = 0;
  float radio = 0;
  int32_t lampType = 1;
  int32_t rbGridIndex = 0, rbGridCol = 0, rbGridRow = 0;
  int32_t pivotGridCol = 0, pivotGridRow = 0;
  Platform::Engine::TweenHandle scaleTween;
  Platform::Engine::TweenHandle rewardTween;
};
