/*
 * Turns an effect file name and kind into a resource record that spawns instances of the file's
 * prefab and tracks the assets they use. Create picks the concrete kind; its CreateObject spawns
 * through SpawnInstance, which ties the instance to the record through a marker component, and
 * then prepares it for its kind. Materials, textures and timelines are reported to the current
 * GameUsedResComp and remembered by name. DestroyRes hands those names back for unloading, so the
 * name lists have to stay intact until then.
 */
#include "battle_view/battle_effect_res.h"

#include <algorithm>

#include "battle_view/client_battle_effect_pool.h"
#include "platform/assets/asset.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/render/animator.h"
#include "platform/engine/render/line_renderer.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/playable_director.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "resources/asset_loader.h"
#include "resources/game_used_res_comp.h"

using Platform::Engine::EngineLog;
using Platform::Engine::Handle;
using Platform::Engine::SceneObject;
using Platform::Engine::Transform;

namespace {

bool EffectResHasName(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Records `name` in `names` when new; true iff it was new.
bool EffectResRecord(std::vector<std::string>& names, const std::string& name) {
  // The true result is what triggers a report, so with two materials both named "A" the first is
  // reported and the second is skipped.
  if (EffectResHasName(names, name)) return false;
  names.push_back(name);
  return true;
}

// Without a current GameUsedResComp nothing is reported. The material is wrapped in a new
// MaterialAsset because that is the form AppendUseMaterial takes.
void EffectResUseMaterial(const std::shared_ptr<Platform::Engine::Material>& material) {
  if (GameUsedResComp* used = GameUsedResComp::Current())
    used->AppendUseMaterial(std::make_shared<Platform::Assets::MaterialAsset>(material));
}

void EffectResUseTexture(const std::shared_ptr<Platform::Assets::Texture>& texture) {
  if (GameUsedResComp* used = GameUsedResComp::Current()) used->AppendUseTexture(texture);
}

// Unloading goes by name alone, so the caller needs to keep no pointer to the material itself.
void EffectResUnloadMaterials(const std::vector<std::string>& names) {
  if (GameUsedResComp* used = GameUsedResComp::Current())
    for (const std::string& name : names) used->UnloadMaterial(name);
}

void EffectResUnloadTextures(const std::vector<std::string>& names) {
  if (GameUsedResComp* used = GameUsedResComp::Current())
    for (const std::string& name : names) used->UnloadTexture(name);
}

}  // namespace

// ---- the entry

std::shared_ptr<BaseBattleEffectRes> BaseBattleEffectRes::Create(const std::string& fileName,
                                                                 EffectAnimationTypeEnum effectType) {
  // The kind decides which CreateObject and DestroyRes run later. A kind outside the three cases
  // yields null, which the caller has to check. The file name must be set before the first spawn,
  // because the prefab path is built from it.
  std::shared_ptr<BaseBattleEffectRes> res;
  switch (effectType) {
    case EffectAnimationTypeEnum::Line:
      res = std::make_shared<BattleEffectLineRes>();
      break;
    case EffectAnimationTypeEnum::Particels:
      res = std::make_shared<BattleEffectParticelsRes>();
      break;
    case EffectAnimationTypeEnum::Animator:
      res = std::make_shared<BattleEffectAnimatorRes>();
      break;
    default:
      return nullptr;
  }
  res->fileName = fileName;
  res->effectAnimationType = effectType;
  return res;
}

// The folder and the prefab share one name: "fire" becomes BaseEffectPath followed by "fire/fire".
// No separator is added after BaseEffectPath.
std::string BaseBattleEffectRes::PrefabUrl(std::string_view fileName) {
  std::string url(BaseEffectPath);
  url.append(fileName).append("/").append(fileName);
  return url;
}

// There is nothing to load ahead, so this reports success; the prefab is loaded synchronously by
// SpawnInstance.
bool BaseBattleEffectRes::LoadRes(AssetLoader&) { return true; }

BaseBattleEffectRes::GameObject BaseBattleEffectRes::SpawnInstance(AssetLoader& assetLoader, Transform* parent) {
  GameObject obj = assetLoader.LoadGameObjectSync(PrefabUrl(fileName), Platform::Engine::HandleOf(parent));
  SceneObject* object = obj.Get();
  if (object == nullptr) return {};
  // The instance takes its parent's layer; without a parent it keeps its own.
  if (parent != nullptr) object->SetLayer(parent->GetSceneObject().GetLayer());
  // A pooled spawn may come back with its marker from an earlier use.
  Handle<ClientBattleEffectResComp> marker = object->GetComponent<ClientBattleEffectResComp>();
  if (!marker) marker = object->AddComponent<ClientBattleEffectResComp>();
  // shared_from_this needs a shared_ptr that already owns this record, which Create provides. A
  // record built on the stack would throw here.
  marker->res = shared_from_this();
  marker->IsDestroy = false;
  return obj;
}

// ---- animator kind

BaseBattleEffectRes::GameObject BattleEffectAnimatorRes::CreateObject(AssetLoader& assetLoader, Transform* parent) {
  // Only a failed spawn returns empty. A missing animator, controller, clip or state just logs a
  // warning, and the instance is still counted and returned.
  GameObject obj = SpawnInstance(assetLoader, parent);
  SceneObject* object = obj.Get();
  if (object == nullptr) return {};
  const std::string& name = object->GetName();
  const Handle<Platform::Engine::Animator> animator = object->GetComponent<Platform::Engine::Animator>();
  if (!animator) {
    EngineLog::Warning(name +
                       " 上找到 Animator 组件。确保该对象上存在正确配置的 Animator 组件。在对象的Inspector中添加并配置Animator组件。");
  } else {
    // The controller and its clips are taken from the first instance that has one and reused for
    // later spawns. While it is still null, each spawn tries again.
    if (animCtrl == nullptr) {
      animCtrl = animator->GetController();
      if (animCtrl == nullptr) {
        EngineLog::Warning(name +
                           " 缺少 Animator Controller。Animator 组件中关联正确的 Animator Controller。在Animator组件的Controller字段中关联正确的Animator Controller。");
      } else {
        animClips = animCtrl->animationClips;
      }
    }
    // Only the first clip is played, and its state is looked up by the clip's name: a first clip
    // "idle" needs a state "idle" on layer 0. Playing from time 0 makes a reused instance start
    // over.
    if (!animClips.empty() && animClips.front() != nullptr) {
      const std::string& clipName = animClips.front()->name;
      const int32_t hash = Platform::Engine::Animator::StringToHash(clipName);
      if (animator->HasState(0, hash)) {
        animator->Play(hash, 0, 0);
      } else {
        EngineLog::Warning(" " + name + " Animator 中未找到动画状态 '" + clipName +
                           "'。检查 Animator Controller 中的状态是否正确设置。在Animator Controller的状态机中添加并配置正确的动画状态。");
      }
    } else {
      EngineLog::Warning(" " + name + " 动画剪辑，文件名: " + fileName +
                         "。确保 Animator Controller 中关联了至少一个动画剪辑。在Animator Controller中创建并关联至少一个Animation Clip。");
    }
  }
  // Reached only after a successful spawn, so failed ones add no reference.
  AddRefCount();
  return obj;
}

void BattleEffectAnimatorRes::SetTexture(const std::shared_ptr<Platform::Assets::Texture>& texture) {
  // Textures are told apart by name, so a second texture with a recorded name is ignored, as is
  // null.
  if (texture == nullptr || !EffectResRecord(animTextures, texture->GetName())) return;
  EffectResUseTexture(texture);
}

void BattleEffectAnimatorRes::DestroyRes(AssetLoader&) {
  // Controllers and clips are plain records of the engine, not loaded
  // assets: they go with their last holder.
  animCtrl = nullptr;
  animClips.clear();
  // Unload before clearing, since the list holds the only record of what to unload.
  EffectResUnloadTextures(animTextures);
  animTextures.clear();
}

// ---- the kinds recording materials

BaseBattleEffectRes::GameObject BattleEffectMaterialRes::SpawnRecorded(AssetLoader& assetLoader,
                                                                      Transform* parent,
                                                                      std::string_view kind) {
  // Set before the spawn so that the error below can name the path.
  resPath = PrefabUrl(fileName);
  GameObject obj = SpawnInstance(assetLoader, parent);
  if (!obj.Get()) {
    EngineLog::Error("Failed to create " + std::string(kind) + " object for resource: " + resPath);
    return {};
  }
  return obj;
}

void BattleEffectMaterialRes::DestroyRes(AssetLoader&) {
  EffectResUnloadMaterials(allMaterials);
  EffectResUnloadTextures(allTextures);
  allMaterials.clear();
  allTextures.clear();
}

// ---- line kind

BaseBattleEffectRes::GameObject BattleEffectLineRes::CreateObject(AssetLoader& assetLoader, Transform* parent) {
  GameObject obj = SpawnRecorded(assetLoader, parent, "BattleEffectLine");
  SceneObject* object = obj.Get();
  if (object == nullptr) return {};
  // This scan runs on every spawn; the name lists keep repeated materials and textures from being
  // reported again.
  if (const auto line = object->GetComponentInChildren<Platform::Engine::LineRenderer>(true)) {
    for (const auto& material : line->GetSharedMaterials()) {
      if (material == nullptr) continue;
      if (EffectResRecord(allMaterials, material->GetName())) EffectResUseMaterial(material);
      // The texture is checked even when the material's name is already known. Materials "A" and
      // "B" sharing texture "T" give two material reports and one texture report.
      const auto& texture = material->GetMainTexture();
      if (texture != nullptr && EffectResRecord(allTextures, texture->GetName())) EffectResUseTexture(texture);
    }
  }
  AddRefCount();
  return obj;
}

// ---- particle kind

BaseBattleEffectRes::GameObject BattleEffectParticelsRes::CreateObject(AssetLoader& assetLoader,
                                                                       Transform* parent) {
  GameObject obj = SpawnRecorded(assetLoader, parent, "BattleEffectParticles");
  SceneObject* object = obj.Get();
  if (object == nullptr) return {};
  // The renderers are scanned on the first successful spawn only; a failed spawn returns above and
  // leaves the flag unset. Materials are recorded here, not their textures.
  if (!mRecorded) {
    mRecorded = true;
    for (const auto& renderer : object->GetComponentsInChildren<Platform::Engine::ParticleSystemRenderer>(true))
      for (const auto& material : renderer->GetSharedMaterials())
        if (material != nullptr && EffectResRecord(allMaterials, material->GetName())) EffectResUseMaterial(material);
  }
  // An empty name means no timeline has been recorded yet, so each spawn looks again until a
  // director with a playable asset turns up.
  if (timelineAsset.empty()) {
    const auto director = object->GetComponentInChildren<Platform::Engine::PlayableDirector>(true);
    if (director && director->GetPlayableAsset() != nullptr) {
      timelineAsset = director->GetPlayableAsset()->GetName();
      if (GameUsedResComp* used = GameUsedResComp::Current()) used->AppendUseTimeline(director->GetPlayableAsset());
    }
  }
  AddRefCount();
  return obj;
}

void BattleEffectParticelsRes::DestroyRes(AssetLoader& assetLoader) {
  BattleEffectMaterialRes::DestroyRes(assetLoader);
  // The timeline is kept apart from the base class's lists, so it is unloaded here. Clearing the
  // name lets a later spawn record it again.
  if (!timelineAsset.empty()) {
    if (GameUsedResComp* used = GameUsedResComp::Current()) used->UnloadTimeline(timelineAsset);
    timelineAsset.clear();
  }
}
