#pragma once

// AClientEffectRes: the resource of one effect file, shared by every
// component played from it. It spawns the file's object, adds the effect
// component of its kind, counts the components that use it and releases
// the shared assets it registered with GameUsedResComp. The kinds:
// AnimatorEffectRes, ParticelsEffectRes and LineEffectRes (effect_res_kinds.h).
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "anim/effects/client_effect_comp.h"
#include "platform/engine/engine_object.h"

class AssetLoader;

namespace Platform::Engine {
class SceneObject;
class Transform;
}  // namespace Platform::Engine

class AClientEffectRes : public std::enable_shared_from_this<AClientEffectRes> {
 public:
  using Parent = Platform::Engine::Handle<Platform::Engine::Transform>;
  using CompCallback = std::function<void(const EffectCompHandle&)>;

  static constexpr std::string_view FormatPrefabUrl = "{0}{1}/{2}";
  static constexpr std::string_view FormatPrefabLocalUrl = "{0}/{1}";

  virtual ~AClientEffectRes() = default;
  AClientEffectRes(const AClientEffectRes&) = delete;
  AClientEffectRes& operator=(const AClientEffectRes&) = delete;

  // A new resource of the kind `effectType` (0 to 2); null for any other.
  static std::shared_ptr<AClientEffectRes> CreateRes(ClientEffectResPool* resPool,
                                                     std::string fileName, int32_t effectType);

  virtual void AddRef();
  // Takes one use away; true iff fewer than one is left.
  virtual bool ReduceRef();
  // Loads nothing; true.
  virtual bool LoadRes(const std::string& rootPath, AssetLoader& assetLoader);
  virtual void DestroyRes(AssetLoader& assetLoader) = 0;
  virtual EffectCompHandle PlayEffect(const std::string& rootPath, AssetLoader& assetLoader,
                                      const Parent& parent, bool isLoop) = 0;
  virtual EffectCompHandle PlayEffectByLocalPath(const std::string& localPath, AssetLoader& assetLoader,
                                                 const Parent& parent, bool isLoop) = 0;
  virtual void ASyncPlayEffectByLocalPath(const std::string& localPath, AssetLoader& assetLoader,
                                          const Parent& parent, bool isLoop, CompCallback callback) = 0;

  const std::string& FileName() const noexcept { return fileName; }
  AnimationTypeEnum AnimationType() const noexcept { return animationType; }
  float DestroyTime() const noexcept { return destroyTime; }
  void SetDestroyTime(float time) noexcept { destroyTime = time; }
  int32_t RefCount() const noexcept { return refCount; }
  // The owning pool; null once it is gone.
  ClientEffectResPool* ResPool() const;

 protected:
  AClientEffectRes(ClientEffectResPool* resPool, std::string fileName, AnimationTypeEnum type);

  // rootPath + fileName + "/" + fileName.
  std::string PrefabUrl(const std::string& rootPath) const;
  // localPath + "/" + fileName.
  std::string PrefabLocalUrl(const std::string& localPath) const;
  // Puts the spawned object's root on the layer of `parent`'s object.
  static void TakeParentLayer(Platform::Engine::SceneObject& obj, const Parent& parent);

  Platform::Engine::Handle<ClientEffectResPool> resPool;
  std::string fileName;
  AnimationTypeEnum animationType;
  int32_t refCount = 0;
  float destroyTime = 0;
};
