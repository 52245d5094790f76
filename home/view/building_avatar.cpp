/*
 * Puts together the look of a home building from a main picture, a floor, ornaments, crops and
 * effects. SetBuildingObj must come first, since it finds the container and the two fixed
 * renderers that the other methods work on; ChangeAvatar then fills them from the config of an
 * upgrade id. Ornament and crop sprites are borrowed from one pool shared by the avatars and go
 * back through ReturnSprites, while effects are made and destroyed by the building's host. Sorting
 * order, alpha and layer are spread over these parts by common helpers.
 */
#include "home/view/building_avatar.h"

#include <algorithm>
#include <array>
#include <utility>

#include "config/config_params.h"
#include "config/config_records.h"
#include "config/config_tools.h"
#include "home/building_location_comp.h"
#include "home/home_building_de.h"
#include "home/home_map_block_comp.h"
#include "home/player_home.h"
#include "home/view/home_building_obj.h"
#include "map/frame/map_main.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

namespace {

using Platform::Engine::SceneObject;
using Platform::Engine::SpriteRenderer;

using Platform::Engine::Vector3;

constexpr int32_t kBavBuildingTypeBuilding = 1;
constexpr int32_t kBavBuildingTypeDecorate = 2;
constexpr int32_t kBavSubPrayerAltar = 7;
constexpr int32_t kBavSubArena = 14;
constexpr int32_t kBavSubSmithy = 15;
constexpr int32_t kBavSubFishpond = 19;
constexpr int32_t kBavTravelBaseId = 31101000;

// State shared by the avatars: the pool itself and the material that CreateOrnament puts on new
// sprites.
struct BavPool {
  std::unique_ptr<BuildingAvatar::OrnamentPool> pool;
  std::shared_ptr<Platform::Engine::Material> material;
};

BavPool& BavPoolState() {
  static BavPool state;
  return state;
}

// Finds a descendant by a '/'-separated path.
Platform::Engine::Handle<Platform::Engine::Transform> BavFindPath(Platform::Engine::Transform& from, std::string_view path) {
  Platform::Engine::Handle<Platform::Engine::Transform> at = Platform::Engine::HandleOf(&from);
  // Takes one name per round: "Container/IconSprite" looks up "Container", then "IconSprite" below
  // it. On the last name `cut` is npos, so substr takes the rest and the path becomes empty. A
  // name that is not found empties the handle and ends the loop; an empty path gives back the
  // start.
  while (!path.empty() && at) {
    const size_t cut = path.find('/');
    at = at->Find(path.substr(0, cut));
    path = cut == std::string_view::npos ? std::string_view{} : path.substr(cut + 1);
  }
  return at;
}

void BavSetOrderOn(const BuildingAvatar::ObjectHandle& object, int32_t order) {
  if (!object) return;
  // An effect can be built from several renderers, so the order goes on each one found; otherwise
  // its parts could sort apart from the building.
  for (auto& renderer : object->GetComponentsInChildren<Platform::Engine::Renderer>(true)) {
    renderer->SetSortingLayerName(std::string(BuildingAvatar::SortingLayerName));
    renderer->SetSortingOrder(order);
  }
}

void BavSetAlpha(SpriteRenderer* sprite, float alpha) {
  if (sprite == nullptr) return;
  // Writes white along with the alpha, so a tint set on the sprite earlier is lost.
  sprite->SetColor({1, 1, 1, alpha});
}

}  // namespace

// ---- pool ----

void BuildingAvatar::CreateOrnamentPool(std::shared_ptr<Platform::Engine::Material> baseMaterial) {
  BavPool& state = BavPoolState();
  // The old pool is emptied and dropped before the material changes, so no sprite made with the
  // earlier material is handed out again.
  if (state.pool) state.pool->Clear();
  state.pool.reset();
  state.material = std::move(baseMaterial);
  // Without a cache root there is no pool. TakeSprite then returns empty handles, and ornaments
  // and crops are left out.
  if (!MapMain::CacheRoot) return;
  state.pool = std::make_unique<OrnamentPool>(&BuildingAvatar::CreateOrnament, &BuildingAvatar::ResetOrnament,
                                              MapMain::CacheRoot->GetTransform(), OrnamentPoolMax);
}

BuildingAvatar::OrnamentPool* BuildingAvatar::Pool() noexcept { return BavPoolState().pool.get(); }

BuildingAvatar::ObjectHandle BuildingAvatar::CreateOrnament(Platform::Engine::Transform* parent) {
  if (parent == nullptr) return {};
  ObjectHandle object = parent->GetSceneObject().GetRuntime().CreateObject("Ornament", parent);
  auto sprite = object->AddComponent<SpriteRenderer>();
  if (BavPoolState().material) sprite->SetSharedMaterial(BavPoolState().material);
  sprite->SetSortingLayerName(std::string(SortingLayerName));
  object->SetLayer(MapMain::Layer());
  // The pool deals in this component: ReturnSprites looks it up on the sprite's object to hand the
  // object back.
  object->AddComponent<LifecycleComp>();
  return object;
}

void BuildingAvatar::ResetOrnament(const OrnamentPool::Item& comp, Platform::Engine::Transform* parent) {
  // An item that was destroyed while lent out is skipped, as its transform can no longer be moved.
  if (comp && !comp->IsDestroy()) comp->GetTransform().SetParent(parent);
}

std::string BuildingAvatar::SpriteKey(std::string_view atlas, std::string_view name) {
  // An empty name gives an empty key instead of a bare "atlas/", so a look without a picture
  // clears the sprite. With a name the key reads "atlas/name".
  if (name.empty()) return {};
  std::string key(atlas);
  key += '/';
  key += name;
  return key;
}

// Borrows a sprite and hangs it under the container. Returns an empty handle when there is no pool
// or SetBuildingObj has not found a container, so callers test the result.
BuildingAvatar::SpriteHandle BuildingAvatar::TakeSprite() {
  OrnamentPool* pool = Pool();
  if (pool == nullptr || !transform) return {};
  const OrnamentPool::Item item = pool->Get(transform.Get());
  if (!item) return {};
  SpriteHandle sprite = item->GetSceneObject().GetComponent<SpriteRenderer>();
  if (!sprite) sprite = item->GetSceneObject().AddComponent<SpriteRenderer>();
  sprite->SetSortingLayerName(std::string(SortingLayerName));
  // A pooled object may still carry the layer that Hide gave it under its last building, so the
  // layer is set again on each loan.
  item->GetSceneObject().SetLayer(RootLayer());
  return sprite;
}

void BuildingAvatar::ReturnSprites(std::vector<SpriteHandle>& list) {
  OrnamentPool* pool = Pool();
  for (const SpriteHandle& sprite : list) {
    if (!sprite) continue;
    // The picture is dropped before the object goes back, so the next borrower does not briefly
    // show this building's ornament or crop.
    sprite->SetSprite({});
    auto comp = sprite->GetSceneObject().GetComponent<LifecycleComp>();
    if (pool != nullptr && comp) pool->Put(comp);
  }
  list.clear();
}

int32_t BuildingAvatar::RootLayer() const { return MapMain::Layer(); }

// ---- binding and look ----

void BuildingAvatar::SetBuildingObj(HomeBuildingObj* obj) {
  if (obj == nullptr) return;
  buildingObj = obj;
  Platform::Engine::Transform& root = obj->GetTransform();
  transform = root.Find("Container");
  // Looks up one fixed renderer and gives it its starting layer, order and scale. A missing node
  // or renderer yields an empty handle, which the other methods check before use.
  const auto setup = [this](std::string_view path, int32_t order, float scale) -> SpriteHandle {
    auto at = BavFindPath(buildingObj->GetTransform(), path);
    if (!at) return {};
    SpriteHandle sprite = at->GetSceneObject().GetComponent<SpriteRenderer>();
    if (!sprite) return {};
    sprite->SetSortingLayerName(std::string(SortingLayerName));
    at->GetSceneObject().SetLayer(RootLayer());
    sprite->SetSortingOrder(order);
    at->SetLocalScale({scale, scale, scale});
    return sprite;
  };
  buildingRenderer = setup("Container/IconSprite", HomeBuildingObj::OrderRest, ScaleBuildingAvatar);
  floorRenderer =
      setup("Container/BackSprite", HomeBuildingObj::OrderRest - HomeBuildingObj::FloorBelow, ScaleFloorObj);
}

// Applies the three parts of a look in turn. Ornaments come last because their effects may hang on
// the main picture.
void BuildingAvatar::ChangeAvatar(int32_t upgradeCfgId) {
  upgradeConfigId = upgradeCfgId;
  SetBuildingFloor(upgradeCfgId);
  SetBuildingAvatar(upgradeCfgId);
  SetBuildingOrnament(upgradeCfgId);
}

void BuildingAvatar::SetBuildingFloor(int32_t upgradeCfgId) {
  if (!floorRenderer) return;
  const CommonLang::Str name = ConfigTools::GetBuildingFloorByUpgradeId(upgradeCfgId);
  // A missing floor name becomes an empty key, which removes the floor picture of the earlier
  // level.
  floorRenderer->SetSprite(SpriteKey(BuildingAtlas, name.IsNullOrEmpty() ? std::string_view{} : name.view()));
}

void BuildingAvatar::SetBuildingAvatar(int32_t upgradeCfgId) {
  const auto base = ConfigTools::GetBuildingConfigByUpgradeCfgID(upgradeCfgId);
  // An unknown upgrade id leaves the current picture in place, unlike an empty name, which clears
  // it.
  if (base == nullptr || !buildingRenderer) return;
  const CommonLang::Str name = ConfigTools::GetBuildingAvatarByUpgradeId(upgradeCfgId);
  if (name.IsNullOrEmpty()) {
    buildingRenderer->SetSprite({});
  } else if (base->BuildingType == kBavBuildingTypeDecorate) {
    // The building type picks the atlas. A type other than these two keeps the picture it had.
    buildingRenderer->SetSprite(SpriteKey(DecorateAtlas, name.view()));
  } else if (base->BuildingType == kBavBuildingTypeBuilding) {
    buildingRenderer->SetSprite(SpriteKey(BuildingAtlas, name.view()));
  }
}

void BuildingAvatar::SetBuildingOrnament(int32_t upgradeCfgId) {
  const auto config = ConfigTools::GetBuildingOrnamentByUpgradeId(upgradeCfgId);
  if (config != nullptr && config->ornamentRes != nullptr && config->ornamentRes->Count() > 0) {
    // The earlier look's ornaments go first, so a new level never adds to
    // them; effects riding on those sprites go with them.
    IHomeBuildingHost* host = buildingObj != nullptr ? buildingObj->HomeMapObject() : nullptr;
    // Drops the effects whose parent is one of the ornament sprites. This has to happen before
    // ReturnSprites: a sprite that went back with an effect still under it would carry that effect
    // to the next building that borrows it. Effects under the main picture are kept.
    std::erase_if(ornamentEffectList, [this, host](const ObjectHandle& effect) {
      if (!effect) return true;
      const auto parent = effect->GetTransform().GetParent();
      for (const SpriteHandle& sprite : ornamentRendererList) {
        if (!sprite || parent.Get() != &sprite->GetTransform()) continue;
        if (host != nullptr) host->DestroyEffect(effect);
        return true;
      }
      return false;
    });
    ReturnSprites(ornamentRendererList);
    const auto& res = *config->ornamentRes;
    for (int32_t i = 0; i < res.Count(); ++i) {
      // The scale and position lists may be shorter than the ornament list. A missing scale counts
      // as 10000, which is a factor of 1, and a missing position is passed as null, which leaves
      // the sprite where the pool put it.
      const int32_t scale =
          config->scaleConfig != nullptr && i < config->scaleConfig->Count() ? (*config->scaleConfig)[i] : 10000;
      const RelatedPositionStruct* pos =
          config->relatedPos != nullptr && i < config->relatedPos->Count() ? (*config->relatedPos)[i].get() : nullptr;
      AddOrnament(res[i].str(), scale, pos);
    }
  } else if (avatarParam->BuildingSub() != kBavSubFishpond) {
    // With no ornaments configured, the sprites and effects of the earlier look go. The fishpond
    // is excepted and keeps its effect through such a change.
    ClearOrnaments();
  }
  // Children under the main picture mean that its effects are already loaded, so a further level
  // change does not stack a second set. The arena's effects hang on its first ornament instead, so
  // they do not trip this test and are loaded again with the new ornaments.
  if (buildingRenderer && buildingRenderer->GetTransform().ChildCount() > 0) return;
  LoadOrnamentEffects();
}

void BuildingAvatar::AddOrnament(const std::string& res, int32_t scale, const RelatedPositionStruct* relatedPos) {
  SpriteHandle sprite = TakeSprite();
  if (!sprite) return;
  HomeBuildingDE* building = buildingObj != nullptr ? buildingObj->GetHomeBuildingDE() : nullptr;
  // Without building data the type is 0, which matches neither atlas, and the sprite stays without
  // a picture.
  const int32_t type = building != nullptr ? building->BuildingType() : 0;
  if (type == kBavBuildingTypeBuilding)
    sprite->SetSprite(SpriteKey(BuildingAtlas, res));
  else if (type == kBavBuildingTypeDecorate)
    sprite->SetSprite(SpriteKey(DecorateAtlas, res));
  // Config scales are in ten-thousandths: 5000 gives half of ScaleOrnamentObj.
  const float s = static_cast<float>(scale) / 10000.0f * ScaleOrnamentObj;
  Platform::Engine::Transform& t = sprite->GetTransform();
  t.SetLocalScale({s, s, s});
  if (building != nullptr && relatedPos != nullptr) {
    // The config names a grid and sub-grid inside the building. This turns them into a logic cell
    // of the map, whose position is the base for the offsets below; without a map block the base
    // stays at zero.
    const int32_t logic = building->GetLogicByInsideConfigGrid(relatedPos->GridIndex, relatedPos->SubGridIndex);
    Vector3 pos{0, 0, 0};
    if (HomeMapBlockComp* block = building->GetPlayerHome().HomeBlockComp()) block->LogicPosition(logic, pos);
    const BuildingLocationComp* location = building->Location();
    const int32_t zOrder = location != nullptr ? location->ZOrder() : 0;
    const int32_t inside = location != nullptr ? location->GetIndexOfInBuildingLogicGridModel(logic) : 0;
    // Offsets are in ten-thousandths too, so 2500 moves the ornament by 0.25.
    pos.x += static_cast<float>(relatedPos->Offset_X) / 10000.0f;
    pos.y += static_cast<float>(relatedPos->Offset_Y) / 10000.0f;
    // Depth comes from the building's order and the cell's index inside it: zOrder 12 and index 3
    // give -(12 + 3 + 1) / 100000 = -0.00016. The added 1 keeps the value below zero even when
    // both are 0.
    pos.z = -static_cast<float>(zOrder + inside + 1) / 100000.0f;
    t.SetPosition(pos);
  }
  ornamentRendererList.push_back(sprite);
}

void BuildingAvatar::ClearOrnaments() {
  ReturnSprites(ornamentRendererList);
  DestroyAllOrnamentEffect();
}

void BuildingAvatar::LoadOrnamentEffects() {
  if (!buildingRenderer) return;
  Platform::Engine::Transform* image = &buildingRenderer->GetTransform();
  // The sub type chooses the effects, and the travel building is recognised by its base id once no
  // sub type has matched. Offsets are local to the parent sprite, with a z of -0.0001 to lift the
  // effect slightly off its plane.
  const int32_t sub = avatarParam->BuildingSub();
  const std::string prefix = "Prefabs/Effect/";
  if (sub == kBavSubPrayerAltar) {
    const std::string name = "BuildingOrnamentPrayerAltar";
    LoadOrnamentEffect(name, prefix + name, image, false, {-0.2f, 0.95f, -0.0001f}, 2.1f);
    LoadOrnamentEffect(name, prefix + name, image, false, {-1.37f, 1.53f, -0.0001f}, 2.1f);
  } else if (sub == kBavSubSmithy) {
    const std::string name = "BuildingOrnamentSmithy";
    LoadOrnamentEffect(name, prefix + name, image, false, {0.436f, 1.215f, -0.0001f}, 0.65f);
  } else if (sub == kBavSubFishpond) {
    const std::string name = "BuildingPond";
    LoadOrnamentEffect(name, prefix + name, image, false, {-0.535f, 1.8f, -0.0001f}, 3.0f);
  } else if (sub == kBavSubArena) {
    // These effects are placed relative to the first ornament, so without one there is nothing to
    // hang them on.
    if (ornamentRendererList.empty() || !ornamentRendererList.front()) return;
    Platform::Engine::Transform* first = &ornamentRendererList.front()->GetTransform();
    static constexpr std::array<std::array<float, 2>, 4> kArena{
        {{-0.089f, 1.487f}, {-0.29f, 1.528f}, {-0.004f, 2.664f}, {0.01f, 3.04f}}};
    for (size_t i = 0; i < kArena.size(); ++i) {
      // The index is part of the prefab name, so the four offsets belong to
      // "BuildingOrnamentArena_0" to "BuildingOrnamentArena_3" in this order.
      const std::string name = "BuildingOrnamentArena_" + std::to_string(i);
      LoadOrnamentEffect(name, prefix + name, first, false, {kArena[i][0], kArena[i][1], -0.0001f}, 2.1f);
    }
  } else if (buildingObj != nullptr && buildingObj->GetHomeBuildingDE() != nullptr &&
             buildingObj->GetHomeBuildingDE()->BuildingBaseCid() == kBavTravelBaseId) {
    const std::string name = "Home_Travel_Fire";
    LoadOrnamentEffect(name, prefix + name, image, false, {0.07f, 1.098f, -0.0001f}, 0.9f);
  }
}

void BuildingAvatar::LoadOrnamentEffect(const std::string& fileName, const std::string& filePath, Platform::Engine::Transform* parent,
                                        bool isLoop, const Vector3& offsetPos, float scale) {
  IHomeBuildingHost* host = buildingObj != nullptr ? buildingObj->HomeMapObject() : nullptr;
  if (host == nullptr || parent == nullptr) return;
  ObjectHandle effect = host->PlayEffect(fileName, filePath, parent, isLoop);
  if (!effect) return;
  Platform::Engine::Transform& t = effect->GetTransform();
  // The parent is set before the local position and scale, because both are measured against it.
  t.SetParent(parent);
  t.SetLocalPosition(offsetPos);
  t.SetLocalScale({scale, scale, scale});
  for (auto& renderer : effect->GetComponentsInChildren<Platform::Engine::Renderer>(true))
    renderer->SetSortingLayerName(std::string(SortingLayerName));
  // Recorded so that sorting, layer changes and the later destruction reach the effect.
  ornamentEffectList.push_back(effect);
}

void BuildingAvatar::DestroyAllOrnamentEffect() {
  IHomeBuildingHost* host = buildingObj != nullptr ? buildingObj->HomeMapObject() : nullptr;
  for (const ObjectHandle& effect : ornamentEffectList) {
    if (effect && host != nullptr) host->DestroyEffect(effect);
  }
  ornamentEffectList.clear();
}

void BuildingAvatar::PlayAvatarEffect() {
  // A filled handle means the effect is already shown, so repeated calls do not request a second
  // one.
  if (avatarParam->effectFileName.empty() || avatarEffectComp) return;
  IHomeBuildingHost* host = buildingObj != nullptr ? buildingObj->HomeMapObject() : nullptr;
  if (host == nullptr) return;
  host->RequestAvatarEffect(*avatarParam, [this](const ObjectHandle& effect) { SetAvatarEffectComp(effect); });
}

void BuildingAvatar::SetAvatarEffectComp(const ObjectHandle& effect) {
  // An empty effect is stored as well, which leaves PlayAvatarEffect free to ask again.
  avatarEffectComp = effect;
  if (!effect || buildingObj == nullptr) return;
  Platform::Engine::Transform& t = effect->GetTransform();
  // Hangs under the building's root, not the container, so the offset and the very small scale are
  // relative to the root.
  t.SetParent(&buildingObj->GetTransform());
  t.SetLocalPosition({0, 0.055f, -0.002f});
  t.SetLocalScale({0.0005f, 0.0005f, 0.0005f});
  for (auto& renderer : effect->GetComponentsInChildren<Platform::Engine::Renderer>(true)) renderer->SetEnabled(true);
}

// ---- light ----

bool BuildingAvatar::LightOn() {
  // A `w` of 0 or less marks a building without a light. Otherwise x and y are offsets from the
  // building's centre, and `w` is cut to a whole number: 2.7 is passed as 2.
  if (avatarParam->lightPos.w <= 0 || buildingObj == nullptr) return false;
  IHomeBuildingHost* host = buildingObj->HomeMapObject();
  HomeBuildingDE* building = buildingObj->GetHomeBuildingDE();
  if (host == nullptr || building == nullptr) return false;
  host->AddOrUpdateStaticLight(building->InstanceId(), buildingObj->CenterPosX() + avatarParam->lightPos.x,
                               buildingObj->CenterPosY() + avatarParam->lightPos.y, avatarParam->lightPos.z,
                               static_cast<int32_t>(avatarParam->lightPos.w));
  return true;
}

void BuildingAvatar::LightOff() {
  // Same test as in LightOn, so a building that has no light does not ask for a removal. The
  // instance id is the key in both calls.
  if (avatarParam->lightPos.w <= 0 || buildingObj == nullptr) return;
  IHomeBuildingHost* host = buildingObj->HomeMapObject();
  HomeBuildingDE* building = buildingObj->GetHomeBuildingDE();
  if (host != nullptr && building != nullptr) host->RemoveStaticLight(building->InstanceId());
}

// ---- sorting and alpha ----

void BuildingAvatar::SetSortingOrder(int32_t order) {
  // Kept because crops may be planted later; RefreshPlantsPos gives them this order.
  sortingOrder = order;
  if (buildingRenderer) buildingRenderer->SetSortingOrder(order);
  // The floor stays FloorBelow under the picture, the same gap that SetBuildingObj sets up.
  if (floorRenderer) floorRenderer->SetSortingOrder(order - HomeBuildingObj::FloorBelow);
  SetSortingOrderToOrnamentAndCrops(order);
  BavSetOrderOn(avatarEffectComp, order);
}

void BuildingAvatar::SetSortingOrderToOrnamentAndCrops(int32_t order) {
  for (const SpriteHandle& sprite : ornamentRendererList)
    if (sprite) sprite->SetSortingOrder(order);
  for (const ObjectHandle& effect : ornamentEffectList) BavSetOrderOn(effect, order);
  for (const SpriteHandle& sprite : cropsRendererList)
    if (sprite) sprite->SetSortingOrder(order);
}

int32_t BuildingAvatar::SortingOrder() const {
  // Read back from the main renderer, not from the stored field, so it is 0 when that renderer is
  // missing.
  return buildingRenderer ? buildingRenderer->GetSortingOrder() : 0;
}

// Collects the sprites that are still alive. The raw pointers are meant for immediate use; code
// that runs later, such as a fade, takes handles instead.
std::vector<SpriteRenderer*> BuildingAvatar::AllSprites(bool withImageAndFloor) const {
  std::vector<SpriteRenderer*> all;
  if (withImageAndFloor) {
    if (buildingRenderer) all.push_back(buildingRenderer.Get());
    if (floorRenderer) all.push_back(floorRenderer.Get());
  }
  for (const SpriteHandle& s : ornamentRendererList)
    if (s) all.push_back(s.Get());
  for (const SpriteHandle& s : cropsRendererList)
    if (s) all.push_back(s.Get());
  return all;
}

void BuildingAvatar::SetAlpha(float alpha) {
  for (SpriteRenderer* sprite : AllSprites(true)) BavSetAlpha(sprite, alpha);
}

Platform::Engine::TweenHandle BuildingAvatar::FadeSprite(SpriteRenderer& sprite, float value, float duration) {
  // The tween runs over later frames, when the sprite may be gone. Both callbacks therefore hold a
  // handle: for a dead sprite the getter reports 0 and the setter does nothing.
  const SpriteHandle handle = Platform::Engine::HandleOf(&sprite);
  return Platform::Engine::Tweens::To(
      [handle] { return handle ? handle->GetColor().a : 0.0f; },
      [handle](float a) {
        if (handle) BavSetAlpha(handle.Get(), a);
      },
      value, duration);
}

void BuildingAvatar::DoFade(float value, float duration) {
  // Ends the fades started earlier by this method, so two tweens do not write different alphas to
  // the same sprite.
  StopFade();
  for (SpriteRenderer* sprite : AllSprites(true)) fadeTweeners.push_back(FadeSprite(*sprite, value, duration));
}

void BuildingAvatar::StopFade() {
  for (const auto& tween : fadeTweeners)
    if (tween) tween->Kill();
  fadeTweeners.clear();
}

void BuildingAvatar::DoFadeToOrnamentAndCrops(float value, float duration) {
  // Passing false leaves the main picture and the floor at their present alpha.
  for (SpriteRenderer* sprite : AllSprites(false)) FadeSprite(*sprite, value, duration);
}

// ---- crops ----

void BuildingAvatar::SetPlants(int32_t plantId, int64_t remainTimePct) {
  plantConfigId = plantId;
  const int32_t step = ConfigTools::GetPlantGrowStep(plantId, remainTimePct);
  // -1 means there is no growth step to show, so the crops are blanked, as they are below for a
  // step without a picture.
  if (step == -1) {
    ClearCrops();
    return;
  }
  const CommonLang::Str name = ConfigTools::GetPlantAvatar(plantId, step);
  if (name.IsNullOrEmpty()) {
    ClearCrops();
    return;
  }
  // Scale and places are worked out again only when the step or the picture changes. ClearCrops
  // resets both fields, so planting the same crop after a clear passes this test.
  if (step == currentGrowStep && name.str() == currentPlantAvatar) return;
  currentGrowStep = step;
  currentPlantAvatar = name.str();
  const int32_t scale = ConfigTools::GetPlantScaleByRemainTimePercent(plantId, remainTimePct);
  // Sprites are borrowed once and then reused for later steps and plants, as ClearCrops blanks
  // them without giving them back.
  if (cropsRendererList.empty()) {
    for (int32_t i = 0; i < CropCount; ++i) {
      SpriteHandle sprite = TakeSprite();
      if (sprite) cropsRendererList.push_back(sprite);
    }
  }
  // A config scale of 8000 gives 0.8 of ScaleCropObj.
  const float s = static_cast<float>(scale) / 10000.0f * ScaleCropObj;
  for (const SpriteHandle& sprite : cropsRendererList) {
    if (!sprite) continue;
    sprite->SetSprite(SpriteKey(PlantAtlas, currentPlantAvatar));
    sprite->GetTransform().SetLocalScale({s, s, s});
  }
  SetPlantsPos(plantId);
}

void BuildingAvatar::SetPlantsPos(int32_t plantId) {
  if (cropsRendererList.empty()) return;
  // RefreshPlantsPos reads the plant from this field, so it is set before the call.
  plantConfigId = plantId;
  RefreshPlantsPos(true);
}

void BuildingAvatar::RefreshPlantsPos(bool setLayers) {
  HomeBuildingDE* building = buildingObj != nullptr ? buildingObj->GetHomeBuildingDE() : nullptr;
  HomeMapBlockComp* block = building != nullptr ? building->GetPlayerHome().HomeBlockComp() : nullptr;
  for (size_t i = 0; i < cropsRendererList.size(); ++i) {
    const SpriteHandle& sprite = cropsRendererList[i];
    if (!sprite) continue;
    if (block != nullptr) {
      // The sprite's index in the list selects its place in the plant's config. A crop without an
      // entry stays where it is.
      const auto pos = ConfigTools::GetPlantPositionConfig(plantConfigId, static_cast<int32_t>(i));
      if (pos != nullptr) {
        const int32_t logic = building->GetLogicByInsideConfigGrid(pos->GridIndex, pos->SubGridIndex);
        // LogicPos3's z is (-ZV - inside index) / 100000 of the cell.
        Vector3 at = block->LogicPos3(logic);
        // Only x and y are shifted, by ten-thousandths; z stays as the cell gave it, so the crop's
        // depth follows its cell.
        at.x += static_cast<float>(pos->Offset_X) / 10000.0f;
        at.y += static_cast<float>(pos->Offset_Y) / 10000.0f;
        sprite->GetTransform().SetPosition(at);
      }
    }
    // Set for a new planting and left out when the building merely moves. Setting the layer on a
    // move would bring the crops of a hidden building back into view.
    if (setLayers) {
      sprite->SetSortingLayerName(std::string(SortingLayerName));
      sprite->GetSceneObject().SetLayer(RootLayer());
      sprite->SetSortingOrder(sortingOrder);
    }
  }
}

void BuildingAvatar::RefreshPosition() {
  // Crops get absolute positions, so they are placed anew from the building's current cells.
  if (plantConfigId != 0 && !cropsRendererList.empty()) RefreshPlantsPos(false);
}

void BuildingAvatar::ClearCrops() {
  // -1 is no valid step, so the next SetPlants sees a change and redraws.
  currentGrowStep = -1;
  currentPlantAvatar.clear();
  for (const SpriteHandle& sprite : cropsRendererList)
    if (sprite) sprite->SetSprite({});
}

// ---- show, hide, dispose ----

void BuildingAvatar::Show() {
  const int32_t layer = RootLayer();
  for (SpriteRenderer* sprite : AllSprites(true)) sprite->GetSceneObject().SetLayer(layer);
  // AllSprites does not cover the ornament effects, so their layer is set separately, here and in
  // Hide.
  for (const ObjectHandle& effect : ornamentEffectList)
    if (effect) effect->SetLayer(layer);
}

void BuildingAvatar::Hide() {
  // Hiding moves the parts to another layer and leaves them active. NoVisibleLayer takes over when
  // there is no cache root.
  const int32_t layer = MapMain::CacheRoot ? MapMain::CacheRoot->GetLayer() : MapMain::NoVisibleLayer;
  for (SpriteRenderer* sprite : AllSprites(true)) sprite->GetSceneObject().SetLayer(layer);
  for (const ObjectHandle& effect : ornamentEffectList)
    if (effect) effect->SetLayer(layer);
}

void BuildingAvatar::Dispose() {
  // With the ids at zero, a later RefreshPosition finds no plant and does nothing.
  upgradeConfigId = 0;
  plantConfigId = 0;
  IHomeBuildingHost* host = buildingObj != nullptr ? buildingObj->HomeMapObject() : nullptr;
  // This effect was requested through the host, so it is returned there under its file name
  // instead of being destroyed. It must happen before the handle is cleared.
  if (avatarEffectComp && host != nullptr) host->ReturnAvatarEffect(avatarParam->effectFileName, avatarEffectComp);
  avatarEffectComp = {};
  ReturnSprites(ornamentRendererList);
  ReturnSprites(cropsRendererList);
  // Reset along with the sprites, so that planting the same crop and step again is not taken for
  // unchanged.
  currentGrowStep = -1;
  currentPlantAvatar.clear();
  DestroyAllOrnamentEffect();
  StopFade();
  if (OrnamentPool* pool = Pool()) pool->Clear();
}
