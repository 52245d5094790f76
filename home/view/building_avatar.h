#pragma once

// BuildingAvatar: the look of one home building, owned by its view
// (HomeBuildingObj): the image "Container/IconSprite" and floor
// "Container/BackSprite", the ornaments of its skin, the ornament effects of
// a few kinds, a farm's crops, an optional avatar effect, the map light,
// alpha and fades, and the sorting orders of all of these.
//
// Looks come from the ConfigTools hooks of the script layer. A sprite is
// recorded on its renderer as "<atlas>/<sprite name>"; an empty name
// blanks the renderer.
//
// Ornaments and crops are sprite objects of one shared pool, made by
// CreateOrnamentPool when the home view wakes. A change of look first hands
// back the earlier look's ornament sprites, so a level-up never piles them
// up.
//
// Ownership: the view is not owned; pooled sprite objects are lent by the
// pool and handed back by ClearOrnaments and Dispose.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game_utils/lifecycle_comp.h"
#include "game_utils/lifecycle_comp_pool.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/render/vector4.h"
#include "platform/engine/tween.h"

namespace Platform::Engine {
class Material;
class SceneObject;
class Transform;
}  // namespace Platform::Engine

class HomeBuildingObj;
struct RelatedPositionStruct;

// Filled by the script layer before each change of look.
class BuildingAvatarParam {
 public:
  int32_t skinCfgId = 0;
  int32_t buildingSubType = 0;
  // x, y: offset from the building centre; z: radius; w: light type (a
  // light exists when w > 0).
  Platform::Engine::Vector4 lightPos{0, 0, 0, 0};
  std::string effectFileName;
  std::string effectFilePath;
  // Counted from 1: the played kind is effectType - 1.
  int32_t effectType = 0;

  int32_t BuildingSub() const noexcept { return buildingSubType; }
};

class BuildingAvatar {
 public:
  using ObjectHandle = Platform::Engine::Handle<Platform::Engine::SceneObject>;
  using SpriteHandle = Platform::Engine::Handle<Platform::Engine::SpriteRenderer>;
  using OrnamentPool = LifecycleCompPool<LifecycleComp>;

  static constexpr float ScaleBuildingAvatar = 0.1f;
  static constexpr float ScaleFloorObj = 0.1f;
  static constexpr float ScaleCropObj = 0.2f;
  static constexpr float ScaleOrnamentObj = 0.1f;
  static constexpr std::string_view SortingLayerName = "MapSorting";
  static constexpr std::string_view BuildingAtlas = "HomeBuildingAtlas";
  static constexpr std::string_view DecorateAtlas = "HomeDecorateAtlas";
  static constexpr std::string_view PlantAtlas = "HomePlantAtlas";
  static constexpr int32_t CropCount = 4;
  static constexpr int32_t OrnamentPoolMax = 20;

  // Makes the shared pool under MapMain::CacheRoot (replacing an earlier
  // one, whose idle objects are destroyed); its sprites take
  // `baseMaterial`. Nothing without a cache root.
  static void CreateOrnamentPool(std::shared_ptr<Platform::Engine::Material> baseMaterial);
  // The pool; null before CreateOrnamentPool.
  static OrnamentPool* Pool() noexcept;
  // The pool's load function: a sprite object under `parent` (none without).
  static ObjectHandle CreateOrnament(Platform::Engine::Transform* parent);
  // The pool's reset function: a live reused object goes under `parent`.
  static void ResetOrnament(const OrnamentPool::Item& comp, Platform::Engine::Transform* parent);
  // "<atlas>/<name>", or "" for an empty name.
  static std::string SpriteKey(std::string_view atlas, std::string_view name);

  BuildingAvatar() = default;
  BuildingAvatar(const BuildingAvatar&) = delete;
  BuildingAvatar& operator=(const BuildingAvatar&) = delete;

  // Binds the view's "Container" children; ignored for null.
  void SetBuildingObj(HomeBuildingObj* obj);
  // Floor, image and ornaments of `upgradeCfgId`.
  void ChangeAvatar(int32_t upgradeCfgId);
  void ClearOrnaments();
  void PlayAvatarEffect();
  void SetAvatarEffectComp(const ObjectHandle& effect);

  // True iff a light was added (light type above 0).
  bool LightOn();
  void LightOff();

  void SetSortingOrder(int32_t order);
  void SetSortingOrderToOrnamentAndCrops(int32_t order);
  // The image's order; 0 without an image renderer.
  int32_t SortingOrder() const;
  void SetAlpha(float alpha);
  void DoFade(float value, float duration);
  void StopFade();
  void DoFadeToOrnamentAndCrops(float value, float duration);

  void SetPlants(int32_t plantConfigId, int64_t remainTimePct);
  void SetPlantsPos(int32_t plantConfigId);
  void ClearCrops();
  void RefreshPosition();

  void Show();
  void Hide();
  void Dispose();

  // ---- state the view and tests read ----
  Platform::Engine::Transform* Transform() const { return transform.Get(); }
  Platform::Engine::SpriteRenderer* BuildingRenderer() const { return buildingRenderer.Get(); }
  Platform::Engine::SpriteRenderer* FloorRenderer() const { return floorRenderer.Get(); }
  // Shared with the script layer's skin hook, which fills it.
  const std::shared_ptr<BuildingAvatarParam>& AvararParam() const noexcept { return avatarParam; }
  const std::vector<SpriteHandle>& OrnamentRenderers() const noexcept { return ornamentRendererList; }
  const std::vector<SpriteHandle>& CropRenderers() const noexcept { return cropsRendererList; }
  const std::vector<ObjectHandle>& OrnamentEffects() const noexcept { return ornamentEffectList; }
  const ObjectHandle& AvatarEffect() const noexcept { return avatarEffectComp; }
  int32_t UpgradeConfigId() const noexcept { return upgradeConfigId; }
  int32_t PlantConfigId() const noexcept { return plantConfigId; }
  int32_t CurrentGrowStep() const noexcept { return currentGrowStep; }
  const std::string& CurrentPlantAvatar() const noexcept { return currentPlantAvatar; }
  size_t FadeCount() const noexcept { return fadeTweeners.size(); }

 private:
  void SetBuildingFloor(int32_t upgradeCfgId);
  void SetBuildingAvatar(int32_t upgradeCfgId);
  void SetBuildingOrnament(int32_t upgradeCfgId);
  void AddOrnament(const std::string& res, int32_t scale, const RelatedPositionStruct* relatedPos);
  void LoadOrnamentEffects();
  void LoadOrnamentEffect(const std::string& fileName, const std::string& filePath, Platform::Engine::Transform* parent,
                          bool isLoop, const Platform::Engine::Vector3& offsetPos, float scale);
  void DestroyAllOrnamentEffect();
  void RefreshPlantsPos(bool setLayers);
  SpriteHandle TakeSprite();
  void ReturnSprites(std::vector<SpriteHandle>& list);
  int32_t RootLayer() const;
  std::vector<Platform::Engine::SpriteRenderer*> AllSprites(bool withImageAndFloor) const;
  Platform::Engine::TweenHandle FadeSprite(Platform::Engine::SpriteRenderer& sprite, float value, float duration);

  std::shared_ptr<BuildingAvatarParam> avatarParam = std::make_shared<BuildingAvatarParam>();
  HomeBuildingObj* buildingObj = nullptr;
  SpriteHandle floorRenderer;
  SpriteHandle buildingRenderer;
  std::vector<SpriteHandle> ornamentRendererList;
  std::vector<SpriteHandle> cropsRendererList;
  std::vector<ObjectHandle> ornamentEffectList;
  ObjectHandle avatarEffectComp;
  Platform::Engine::Handle<Platform::Engine::Transform> transform;
  int32_t upgradeConfigId = 0;
  int32_t plantConfigId = 0;
  int32_t sortingOrder = 0;
  int32_t currentGrowStep = -1;
  std::string currentPlantAvatar;
  std::vector<Platform::Engine::TweenHandle> fadeTweeners;
};
