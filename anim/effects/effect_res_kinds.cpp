/*
 * Turns spawned prefab objects into effect components for animator, particle and line effects, and
 * tracks the shared assets they use. A play loads the object, at once or over frames, then an
 * attach step adds the component, links it to the resource and calls AddRef. For particles and
 * lines the first attach also notes asset names and registers the assets with the current
 * GameUsedResComp; animator textures arrive through AppendTexture instead. DestroyRes uses those
 * names to release the assets, so each name noted must stand for one registration.
 */
#include "anim/effects/effect_res_kinds.h"

#include <algorithm>
#include <exception>

#include "anim/effects/animator_effect_comp.h"
#include "anim/effects/client_effect_res_pool.h"
#include "anim/effects/line_effect_comp.h"
#include "anim/effects/particels_effect_comp.h"
#include "game_utils/fun.h"
#include "platform/assets/asset.h"
#include "platform/engine/render/animator.h"
#include "platform/engine/render/line_renderer.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/playable_director.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/scene_object.h"
#include "resources/asset_loader.h"
#include "resources/game_used_res_comp.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::SceneObject;

// The name is the whole identity here: two different assets with the same name count as one.
bool EffectResKindsHas(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

void EffectResKindsRegisterMaterial(const std::shared_ptr<Platform::Engine::Material>& material) {
  if (GameUsedResComp* used = GameUsedResComp::Current())
    used->AppendUseMaterial(std::make_shared<Platform::Assets::MaterialAsset>(material));
}

void EffectResKindsRegisterTexture(const std::shared_ptr<Platform::Assets::Texture>& texture) {
  if (GameUsedResComp* used = GameUsedResComp::Current()) used->AppendUseTexture(texture);
}

// An unset list means nothing was recorded, so the call does nothing. The reset at the end makes a
// second call harmless and lets a later use record again.
void EffectResKindsUnloadTextures(std::optional<std::vector<std::string>>& names) {
  if (!names) return;
  if (GameUsedResComp* used = GameUsedResComp::Current())
    for (const std::string& name : *names) used->UnloadTexture(name);
  names.reset();
}

void EffectResKindsUnloadMaterials(std::optional<std::vector<std::string>>& names) {
  if (!names) return;
  if (GameUsedResComp* used = GameUsedResComp::Current())
    for (const std::string& name : *names) used->UnloadMaterial(name);
  names.reset();
}

// Records the first animator's controller and its clips.
void EffectResKindsRecordController(SceneObject& obj, AnimatorControllerPtr& ctrl,
                                    std::optional<std::vector<AnimationClipPtr>>& clips) {
  const Handle<Platform::Engine::Animator> animator = obj.GetComponentInChildren<Platform::Engine::Animator>(true);
  if (!animator) return;
  ctrl = animator->GetController();
  // Copies the list but shares the clips. With no controller the list stays as it was, so readers
  // have to test both values.
  if (ctrl != nullptr) clips = ctrl->animationClips;
}

// Spawns `path` under `parent` over frames and hands the object to
// `attach` on the resource `kind` (while it lives), then the component to
// `callback`. A missing object gives no callback (logged when `logMissing`).
template <class Kind, class Attach>
void EffectResKindsSpawnAsync(const std::shared_ptr<AClientEffectRes>& kind, AssetLoader& assetLoader,
                              const std::string& path, const std::string& localPath,
                              const AClientEffectRes::Parent& parent, bool logMissing, Attach attach,
                              AClientEffectRes::CompCallback callback) {
  // The pending load holds only a weak reference, so it does not keep a resource alive that its
  // other holders have dropped.
  std::weak_ptr<AClientEffectRes> weak = kind;
  assetLoader.LoadGameObjectASync(path, parent, [weak, localPath, logMissing, attach, callback](Handle<SceneObject> obj) {
    if (!obj) {
      if (logMissing) Fun::LogErr("LoadGameObjectASync Error path = " + localPath);
      return;
    }
    // The static cast relies on each caller passing its own type as Kind along with its own
    // shared_from_this(). An expired resource gives null, and then neither attach nor the callback
    // runs.
    const auto self = std::static_pointer_cast<Kind>(weak.lock());
    if (self == nullptr) return;
    const EffectCompHandle comp = attach(*self, *obj);
    // The handle can be empty here: the particle attach returns an empty one after an exception,
    // and the callback still gets it.
    if (callback) callback(comp);
  });
}

}  // namespace

// ---- Animator kind

EffectCompHandle AnimatorEffectRes::Attach(SceneObject& obj, const Parent& parent, bool isLoop) {
  TakeParentLayer(obj, parent);
  // Recording is tried until a controller is found. After that the first controller serves later
  // components too, even if their objects carry another one.
  if (animCtrl == nullptr) EffectResKindsRecordController(obj, animCtrl, animClips);
  const Handle<AnimatorEffectComp> comp = obj.AddComponent<AnimatorEffectComp>();
  // The resource is set before Play, so the component already has it when playback starts.
  comp->SetRes(shared_from_this());
  comp->Play(isLoop);
  AddRef();
  return comp;
}

EffectCompHandle AnimatorEffectRes::PlayEffect(const std::string& rootPath, AssetLoader& assetLoader,
                                               const Parent& parent, bool isLoop) {
  const Handle<SceneObject> obj = assetLoader.LoadGameObjectSync(PrefabUrl(rootPath), parent);
  // A failed load returns before Attach, so no use is counted for it.
  if (!obj) return {};
  return Attach(*obj, parent, isLoop);
}

EffectCompHandle AnimatorEffectRes::PlayEffectByLocalPath(const std::string& localPath, AssetLoader& assetLoader,
                                                          const Parent& parent, bool isLoop) {
  const Handle<SceneObject> obj = assetLoader.LoadGameObjectSync(PrefabLocalUrl(localPath), parent);
  if (!obj) return {};
  return Attach(*obj, parent, isLoop);
}

void AnimatorEffectRes::ASyncPlayEffectByLocalPath(const std::string& localPath, AssetLoader& assetLoader,
                                                   const Parent& parent, bool isLoop, CompCallback callback) {
  // The parent and loop flag are copied into the lambda, because the load can finish after this
  // call has returned.
  EffectResKindsSpawnAsync<AnimatorEffectRes>(
      shared_from_this(), assetLoader, PrefabLocalUrl(localPath), localPath, parent, true,
      [parent, isLoop](AnimatorEffectRes& self, SceneObject& obj) { return self.Attach(obj, parent, isLoop); },
      std::move(callback));
}

AnimationClipPtr AnimatorEffectRes::GetAnimationClip(const std::string& clipName) const {
  if (animCtrl == nullptr || !animClips) return nullptr;
  // Null entries are skipped, and the first match in list order wins when names repeat.
  for (const AnimationClipPtr& clip : *animClips)
    if (clip != nullptr && clip->name == clipName) return clip;
  return nullptr;
}

int64_t AnimatorEffectRes::GetClipHash(const std::string& name) const {
  const AnimationClipPtr clip = GetAnimationClip(name);
  // The value is the clip's address, so it identifies the clip only while that clip exists and
  // only within this run. It must not be stored or compared across sessions.
  return clip != nullptr ? static_cast<int64_t>(reinterpret_cast<uintptr_t>(clip.get())) : 0;
}

float AnimatorEffectRes::animationTimeLength(const std::string& clipName) const {
  const AnimationClipPtr clip = GetAnimationClip(clipName);
  return clip != nullptr ? clip->length : 0;
}

void AnimatorEffectRes::AppendTexture(const std::shared_ptr<Platform::Assets::Texture>& texture) {
  if (texture == nullptr) return;
  if (!animTextures) animTextures.emplace();
  // Appending "spark", "spark" and "glow" leaves two names and two registrations, which DestroyRes
  // answers with two unloads.
  if (EffectResKindsHas(*animTextures, texture->GetName())) return;
  animTextures->push_back(texture->GetName());
  EffectResKindsRegisterTexture(texture);
}

void AnimatorEffectRes::DestroyRes(AssetLoader&) {
  // Controllers and clips are plain records in the engine stand-in; they go
  // with the last holder.
  animCtrl = nullptr;
  animClips.reset();
  // Also resets the list, so a texture appended later is registered afresh.
  EffectResKindsUnloadTextures(animTextures);
}

// ---- Particle kind

EffectCompHandle ParticelsEffectRes::CreateParticelsEffectComp(SceneObject& obj, const Parent& parent, bool isLoop,
                                                               bool withTimeline) {
  // The block covers preparation as well as the component, so a std::exception from either is
  // logged and becomes an empty handle for the caller.
  try {
    TakeParentLayer(obj, parent);
    // A set list marks the recording as done, even when it is empty. Later components of this
    // resource skip the scan and add no registrations.
    if (!allMaterials) {
      allMaterials.emplace();
      allTextures.emplace();
      for (const auto& renderer : obj.GetComponentsInChildren<Platform::Engine::ParticleSystemRenderer>(true)) {
        for (const auto& material : renderer->GetSharedMaterials()) {
          if (material == nullptr) continue;
          if (!EffectResKindsHas(*allMaterials, material->GetName())) {
            allMaterials->push_back(material->GetName());
            EffectResKindsRegisterMaterial(material);
          }
          // Tested apart from the material name, so a second material with a repeated name can
          // still add a new texture. If materials A, A and B all use texture T, the lists end as
          // {A, B} and {T}, with three registrations in all.
          const auto& texture = material->GetMainTexture();
          if (texture != nullptr && !EffectResKindsHas(*allTextures, texture->GetName())) {
            allTextures->push_back(texture->GetName());
            EffectResKindsRegisterTexture(texture);
          }
        }
      }
      EffectResKindsRecordController(obj, animCtrl, animClips);
      // The flag counts only for the component that does the recording; later ones never reach
      // this test.
      if (withTimeline) {
        const auto director = obj.GetComponentInChildren<Platform::Engine::PlayableDirector>();
        if (director && director->GetPlayableAsset() != nullptr) {
          // Only the name is kept, which is what DestroyRes needs to release the timeline.
          timelineAsset = director->GetPlayableAsset()->GetName();
          if (GameUsedResComp* used = GameUsedResComp::Current())
            used->AppendUseTimeline(director->GetPlayableAsset());
        }
      }
    }
    const Handle<ParticelsEffectComp> comp = obj.AddComponent<ParticelsEffectComp>();
    comp->SetRes(shared_from_this());
    comp->Play(isLoop);
    // Counted last, so an exception in an earlier step skips the count.
    AddRef();
    return comp;
  } catch (const std::exception& e) {
    Fun::LogErr("CreateParticelsEffectComp Error obj.name = " + obj.GetName());
    Fun::LogErr(std::string(e.what()));
    return {};
  }
}

EffectCompHandle ParticelsEffectRes::PlayEffect(const std::string& rootPath, AssetLoader& assetLoader,
                                                const Parent& parent, bool isLoop) {
  const Handle<SceneObject> obj = assetLoader.LoadGameObjectSync(PrefabUrl(rootPath), parent);
  if (!obj) return {};
  // Passes false, so a first play by this route records materials, textures and controller but no
  // timeline.
  return CreateParticelsEffectComp(*obj, parent, isLoop, false);
}

EffectCompHandle ParticelsEffectRes::PlayEffectByLocalPath(const std::string& localPath, AssetLoader& assetLoader,
                                                           const Parent& parent, bool isLoop) {
  const Handle<SceneObject> obj = assetLoader.LoadGameObjectSync(PrefabLocalUrl(localPath), parent);
  if (!obj) return {};
  // Leaves withTimeline at its default of true, so a first play by local path records the timeline
  // as well.
  return CreateParticelsEffectComp(*obj, parent, isLoop);
}

void ParticelsEffectRes::ASyncPlayEffectByLocalPath(const std::string& localPath, AssetLoader& assetLoader,
                                                    const Parent& parent, bool isLoop, CompCallback callback) {
  EffectResKindsSpawnAsync<ParticelsEffectRes>(
      shared_from_this(), assetLoader, PrefabLocalUrl(localPath), localPath, parent, true,
      [parent, isLoop](ParticelsEffectRes& self, SceneObject& obj) {
        // Errors are caught inside the call, so a std::exception does not escape into the loader's
        // callback.
        return self.CreateParticelsEffectComp(obj, parent, isLoop);
      },
      std::move(callback));
}

void ParticelsEffectRes::DestroyRes(AssetLoader&) {
  if (allMaterials && !allMaterials->empty()) EffectResKindsUnloadMaterials(allMaterials);
  EffectResKindsUnloadTextures(allTextures);
  animCtrl = nullptr;
  animClips.reset();
  if (timelineAsset) {
    if (GameUsedResComp* used = GameUsedResComp::Current()) used->UnloadTimeline(*timelineAsset);
    // Cleared after the release, so a repeated DestroyRes does not unload the timeline twice.
    timelineAsset.reset();
  }
}

// ---- Line kind

EffectCompHandle LineEffectRes::CreateLineEffectComp(SceneObject& obj, const Parent& parent, bool) {
  // The loop flag is unnamed and has no effect on a line. Unlike the other kinds, this one does
  // not call Play on its component.
  TakeParentLayer(obj, parent);
  if (!allMaterials) {
    allMaterials.emplace();
    allTextures.emplace();
    if (const auto line = obj.GetComponent<Platform::Engine::LineRenderer>()) {
      for (const auto& material : line->GetMaterials()) {
        if (material == nullptr) continue;
        if (!EffectResKindsHas(*allMaterials, material->GetName())) {
          allMaterials->push_back(material->GetName());
          EffectResKindsRegisterMaterial(material);
        }
        // Kept without a duplicate test: each entry is released once.
        if (const auto& texture = material->GetMainTexture()) {
          // Two materials sharing texture T give {T, T} and two registrations, and DestroyRes then
          // unloads T twice. Dropping duplicates on one side only would upset that balance.
          allTextures->push_back(texture->GetName());
          EffectResKindsRegisterTexture(texture);
        }
      }
    }
  }
  AddRef();
  const Handle<LineEffectComp> comp = obj.AddComponent<LineEffectComp>();
  comp->SetRes(shared_from_this());
  return comp;
}

EffectCompHandle LineEffectRes::PlayEffect(const std::string& rootPath, AssetLoader& assetLoader,
                                           const Parent& parent, bool isLoop) {
  const Handle<SceneObject> obj = assetLoader.LoadGameObjectSync(PrefabUrl(rootPath), parent);
  if (!obj) return {};
  return CreateLineEffectComp(*obj, parent, isLoop);
}

EffectCompHandle LineEffectRes::PlayEffectByLocalPath(const std::string& localPath, AssetLoader& assetLoader,
                                                      const Parent& parent, bool) {
  const Handle<SceneObject> obj = assetLoader.LoadGameObjectSync(PrefabLocalUrl(localPath), parent);
  if (!obj) return {};
  return CreateLineEffectComp(*obj, parent, false);
}

void LineEffectRes::ASyncPlayEffectByLocalPath(const std::string& localPath, AssetLoader& assetLoader,
                                               const Parent& parent, bool, CompCallback callback) {
  // Passes false for logMissing, so a line object that fails to load ends without a log entry or a
  // callback.
  EffectResKindsSpawnAsync<LineEffectRes>(
      shared_from_this(), assetLoader, PrefabLocalUrl(localPath), localPath, parent, false,
      [parent](LineEffectRes& self, SceneObject& obj) { return self.CreateLineEffectComp(obj, parent, false); },
      std::move(callback));
}

void LineEffectRes::DestroyRes(AssetLoader&) {
  // Both helpers accept unset lists, so this also works for a resource that never had a component.
  EffectResKindsUnloadMaterials(allMaterials);
  EffectResKindsUnloadTextures(allTextures);
}
