/*
 * Serves skeletal objects from data cached per file name. LoadSkelanAsync takes the cached data or
 * has LoadSkeletonData build it, raises the file's use count and creates the object, all before it
 * returns. The object carries its file name in a ClientSkelanComp, which is how
 * DestroySkelanObject finds the count again. When the count falls to zero, Release drops the data
 * and gives its four paths back to the loader. mDataPaths is kept in step with cacheDatas for that
 * purpose.
 */
#include "anim/skeleton/simple_skelan_animation_load.h"

#include <exception>

#include "anim/skeleton/client_skelan_comp.h"
#include "base/lang/composite_format.h"
#include "platform/assets/asset.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/skeleton/animation_state.h"
#include "platform/skeleton/skeleton_animation.h"
#include "platform/skeleton/skeleton_data.h"
#include "resources/asset_loader.h"

using Platform::Assets::MaterialAsset;
using Platform::Assets::TextAsset;
using Platform::Assets::Texture;
using Platform::Engine::Handle;
using Platform::Skeleton::SkeletonAnimation;
using Platform::Skeleton::SkeletonDataAsset;

namespace {

// Same scale as the pool's data, so a hero looks alike in the UI and on maps.
constexpr float kSimpleSkelanScale = 0.01f;

}  // namespace

SimpleSkelanAnimationLoad::SkeletonData SimpleSkelanAnimationLoad::LoadSkeletonData(const std::string& fileName) {
  // For "hero" this gives Role/hero/hero_SkeletonData.
  const std::string dataPath = CommonLang::Format(FormatSkAssetsPath, {fileName, fileName});
  const std::string base = "Role/" + fileName + "/" + fileName;
  const std::vector<std::string> paths = {dataPath, base + ".atlas", base, base + "_Material"};
  // An asset of another type casts to null and counts as missing, though its path is still
  // released below.
  const auto file = std::dynamic_pointer_cast<TextAsset>(assetLoader.LoadAssetSync(dataPath));
  const auto atlasText = assetLoader.LoadSync<TextAsset>(paths[1]);
  const auto texture = assetLoader.LoadSync<Texture>(paths[2]);
  const auto material = assetLoader.LoadSync<MaterialAsset>(paths[3]);
  SkeletonData data;
  if (file != nullptr && atlasText != nullptr && texture != nullptr && material != nullptr) {
    try {
      auto atlas = std::make_shared<Platform::Skeleton::Atlas>(
          atlasText->Text(), std::vector<std::shared_ptr<Texture>>{texture}, material->GetMaterial());
      data = SkeletonDataAsset::CreateRuntimeInstance(file->Text(), {std::move(atlas)}, true, kSimpleSkelanScale);
      data->SetName(fileName + "_SkeletonData");
    } catch (const std::exception& e) {
      Platform::Engine::EngineLog::Error("LoadSkeletonData Error : fileName = " + fileName + " " + e.what());
      data = nullptr;
    }
  }
  if (data == nullptr) {
    // Only paths the loader can find are given back. An entry cached by an earlier load stays as
    // it was.
    for (const std::string& path : paths)
      if (assetLoader.FindObjectRes(path) != nullptr) assetLoader.DestroyObjectByPath(path);
    return nullptr;
  }
  // The replaced entry's holders go back: the loader counted this load again.
  if (const auto old = mDataPaths.find(fileName); old != mDataPaths.end())
    for (const std::string& path : old->second) assetLoader.DestroyObjectByPath(path);
  cacheDatas[fileName] = data;
  // After two loads of one name each path was loaded twice and released once, which leaves the one
  // hold that Release gives back.
  mDataPaths[fileName] = paths;
  return data;
}

void SimpleSkelanAnimationLoad::LoadSkelanAsync(const std::string& fileName, const Parent& parent,
                                                const LoadCallback& callback) {
  SkeletonData data;
  if (const auto it = cacheDatas.find(fileName); it != cacheDatas.end()) data = it->second;
  if (data == nullptr) data = LoadSkeletonData(fileName);
  if (data == nullptr) {
    if (callback) callback({});
    Platform::Engine::EngineLog::Error("SkeletonDataAsset = null fileName = " + fileName);
    return;
  }
  // Counted before the callback, so a callback that destroys the object at once takes the count
  // from 1 to 0 and releases the data.
  ++useCounts[fileName];
  GameObject object = CreateSkelanObject(fileName, data, parent);
  if (callback) callback(object);
}

SimpleSkelanAnimationLoad::GameObject SimpleSkelanAnimationLoad::CreateSkelanObject(const std::string& fileName,
                                                                                  const SkeletonData& data,
                                                                                  const Parent& parent) {
  Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current();
  if (runtime == nullptr || data == nullptr) return {};
  Handle<SkeletonAnimation> animation = SkeletonAnimation::NewSkeletonAnimationGameObject(*runtime, data);
  if (!animation) return {};
  Platform::Engine::SceneObject& object = animation->GetSceneObject();
  object.SetName(fileName);
  if (Platform::Engine::Transform* to = parent.Get()) {
    object.GetTransform().SetParent(to);
    object.SetLayer(to->GetSceneObject().GetLayer());
  }
  object.AddComponent<ClientSkelanComp>()->fileName = fileName;
  const auto lock = animation->Lock();
  animation->Loop = true;
  if (auto* state = animation->GetAnimationState()) state->SetAnimation(0, "Idle", true);
  return Platform::Engine::HandleOf(&object);
}

void SimpleSkelanAnimationLoad::DestroySkelanObject(const GameObject& object) {
  if (!object) return;
  // Copied out, because the component goes away with the object.
  std::string fileName;
  bool counted = false;
  if (const auto comp = object->GetComponent<ClientSkelanComp>()) {
    fileName = comp->fileName;
    // Without this check the decrement below would create an entry and take it to -1, for example
    // for an object destroyed after Destroy has cleared the counts.
    counted = useCounts.count(fileName) != 0;
  }
  Platform::Engine::Runtime& runtime = object->GetRuntime();
  if (const auto animation = object->GetComponent<SkeletonAnimation>()) runtime.Destroy(animation.Get());
  assetLoader.DestroyGameObject(object, DespawnType::Destroy);
  if (!counted) return;
  // With two objects the first call goes from 2 to 1 and stops; the second reaches 0 and releases
  // the data.
  if (--useCounts[fileName] > 0) return;
  useCounts.erase(fileName);
  Release(fileName);
}

// fileName must not refer to a key inside cacheDatas, since it is still read after that entry is
// erased.
void SimpleSkelanAnimationLoad::Release(const std::string& fileName) {
  cacheDatas.erase(fileName);
  if (const auto it = mDataPaths.find(fileName); it != mDataPaths.end()) {
    for (const std::string& path : it->second) assetLoader.DestroyObjectByPath(path);
    mDataPaths.erase(it);
  }
}

void SimpleSkelanAnimationLoad::Destroy() {
  // Release erases from cacheDatas, so the names are copied first instead of walking the map while
  // it changes.
  std::vector<std::string> files;
  for (const auto& [fileName, data] : cacheDatas) files.push_back(fileName);
  for (const std::string& fileName : files) Release(fileName);
  cacheDatas.clear();
  useCounts.clear();
}
