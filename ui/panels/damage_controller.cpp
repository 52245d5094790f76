/*
 * Shows damage numbers from per-type pools that are copied from one hidden template. ShowDamage
 * makes sure the loader and template exist, finds or creates the pool of the type, and lets
 * ShowCacheDamage pick the next object, which is moved under the target and started. CacheDamage
 * parks the pooled objects between battles, and Release tears everything down. The state is
 * static, so pools reach the template through DamageController::cachePrefab.
 */
#include "ui/panels/damage_controller.h"

#include <utility>

#include "account/damage_stage.h"
#include "game_utils/externs.h"
#include "game_utils/transform_helper.h"
#include "platform/assets/asset.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "resources/asset_loader.h"

using Platform::Engine::Handle;
using Platform::Engine::SceneObject;
using Platform::Engine::Transform;

// The first object is handed in ready-made, so a new pool starts with one entry and its first
// number makes no further copy.
DamageCacheData::DamageCacheData(Stage first, std::shared_ptr<Platform::Assets::SpriteFont> font)
    : spriteAsset(std::move(font)) {
  damages.push_back(std::move(first));
  if (DamageStage* stage = damages.front().Get()) GiveSpriteAsset(*stage);
}

DamageCacheData::Stage DamageCacheData::CopyTemplate() const {
  SceneObject* source = DamageController::cachePrefab.Get();
  if (source == nullptr) return {};
  return Externs::Copy(*source)->GetComponent<DamageStage>();
}

// A missing font is passed on as an empty name.
void DamageCacheData::GiveSpriteAsset(DamageStage& stage) const {
  stage.SetDamageSpriteAsset(spriteAsset != nullptr ? CommonLang::Str(spriteAsset->GetName())
                                                    : CommonLang::Str());
}

void DamageCacheData::ShowCacheDamage(Transform& parentTrans, int32_t num, int32_t layer) {
  const size_t index = static_cast<size_t>(currentIndex);
  bool made = false;
  // The list grows only when the turn reaches its end. With a limit of 10, calls 1 to 10 use slots
  // 0 to 9, and call 11 wraps to slot 0 and reuses that object.
  if (index >= damages.size()) {
    damages.push_back(CopyTemplate());
    made = true;
  } else if (!damages[index]) {
    // Its object went down with a former parent; a fresh copy takes the slot.
    damages[index] = CopyTemplate();
    made = true;
  }
  DamageStage* stage = damages[index].Get();
  // Copies do not carry the font over, so a new object always gets it.
  if (stage != nullptr && (made || damages.size() < static_cast<size_t>(MaxCacheCount)))
    GiveSpriteAsset(*stage);
  if (stage != nullptr) {
    Transform& transform = stage->GetSceneObject().GetTransform();
    transform.SetParent(&parentTrans);
    TransformHelper::SetLayer(transform, layer);
    transform.SetLocalPosition({0, 0, 0});
    stage->ShowDamage(num);
  }
  // The turn moves on even when no object could be made, so an empty slot is tried again one round
  // later.
  currentIndex = (currentIndex + 1) % MaxCacheCount;
}

DamageController& DamageController::Instance() {
  static DamageController controller;
  return controller;
}

void DamageController::InitDamage(const Handle<Transform>& parent) {
  if (assetLoader == nullptr) assetLoader = std::make_shared<AssetLoader>();
  if (damageCaches == nullptr)
    damageCaches = std::make_unique<std::map<DamageType, std::shared_ptr<DamageCacheData>>>();
  // The handle tests false once its object is destroyed, so a template that went down with an
  // earlier parent is loaded again here, while existing pools stay.
  if (cachePrefab) return;
  cachePrefab = assetLoader->LoadGameObjectSync(kDamagePrefabPath, parent);
  // The template is only copied; it never shows a number itself.
  if (SceneObject* loaded = cachePrefab.Get()) loaded->SetActive(false);
}

void DamageController::ShowDamage(const Handle<Transform>& parent, int32_t damageNum, DamageType type) {
  if (isReleage) return;
  Transform* under = parent.Get();
  if (under == nullptr) return;
  InitDamage(parent);
  auto found = damageCaches->find(type);
  if (found == damageCaches->end()) {
    SceneObject* source = cachePrefab.Get();
    // Leaving before the pool is entered in the map lets the next call try the load again.
    if (source == nullptr) return;  // the failed load is logged by the loader
    auto font = std::dynamic_pointer_cast<Platform::Assets::SpriteFont>(
        assetLoader->LoadAssetSync(kDamageFontPath));
    Handle<DamageStage> first = Externs::Copy(*source)->GetComponent<DamageStage>();
    found = damageCaches->emplace(type, std::make_shared<DamageCacheData>(first, std::move(font))).first;
  }
  found->second->ShowCacheDamage(*under, damageNum, layer);
}

// Parked objects stay in their pools. Moving them away from the battle's transforms keeps them
// from being destroyed along with those, and the next number moves them under its own parent.
void DamageController::CacheDamage() {
  if (damageCaches == nullptr) return;
  Transform* root = DamageMapPort::Get()->CacheRoot().Get();
  if (root == nullptr) return;
  for (const auto& [type, pool] : *damageCaches)
    for (const Handle<DamageStage>& entry : pool->damages)
      if (DamageStage* stage = entry.Get()) stage->GetSceneObject().GetTransform().SetParent(root);
}

void DamageController::Release() {
  // While this flag is up ShowDamage returns at once, so nothing called from the teardown can load
  // or copy again.
  isReleage = true;
  if (SceneObject* prefab = cachePrefab.Get()) {
    if (damageCaches != nullptr) {
      for (const auto& [type, pool] : *damageCaches) {
        for (auto it = pool->damages.rbegin(); it != pool->damages.rend(); ++it) {
          DamageStage* stage = it->Get();
          if (stage == nullptr) continue;
          stage->Release();
          SceneObject& object = stage->GetSceneObject();
          // The template is left out here because the loader that made it destroys it below, which
          // has to happen before the loader itself goes.
          if (&object != prefab) object.GetRuntime().Destroy(&object);
        }
      }
    }
    if (assetLoader != nullptr) {
      assetLoader->DestroyGameObject(cachePrefab, DespawnType::Destroy);
      assetLoader->Destroy();
      assetLoader.reset();
    }
    cachePrefab = {};
    // The map object stays and only its pools go; InitDamage makes a map just when the pointer is
    // null.
    if (damageCaches != nullptr) damageCaches->clear();
  }
  isReleage = false;
}

void DamageController::TEST_Reset() {
  layer = 0;
  if (assetLoader != nullptr) assetLoader->Destroy();
  assetLoader.reset();
  cachePrefab = {};
  isReleage = false;
  damageCaches.reset();
}
